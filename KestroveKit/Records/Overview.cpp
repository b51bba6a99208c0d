/*
 * Maps a stage category to its counter; `unknown` gives 0.
 */
#include "KestroveKit/Records/Overview.h"

namespace kestrove {

std::int64_t StageCounts::count(StageCategory category) const noexcept
{
    switch (category) {
    case StageCategory::backlog: return backlog;
    case StageCategory::ready: return ready;
    case StageCategory::inProgress: return inProgress;
    case StageCategory::review: return review;
    case StageCategory::complete: return complete;
    case StageCategory::unknown: return 0;
    }
    // Reached only when `category` holds a value outside the enumerators handled above.
    return 0;
}

} // namespace kestrove
