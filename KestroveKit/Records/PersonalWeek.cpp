/*
 * Tests for a current week, read on Friday, with completions.
 */
#include "KestroveKit/Records/PersonalWeek.h"

namespace kestrove {

bool PersonalWeek::isFridayWithCompletions() const noexcept
{
    // Numbering that puts Sunday at 1.
    constexpr int friday = 6;
    return weeksAgo == 0 && today.weekday() == friday && !completed.empty();
}

} // namespace kestrove
