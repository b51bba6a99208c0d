/*
 * Turns counts into optional sidebar texts, so a count of zero or less gives no value instead of a
 * "0".
 */
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"

namespace kestrove::Copy::Sidebar {

std::optional<std::string> countBadge(std::int64_t count)
{
    if (count < 1)
        return std::nullopt;
    return std::to_string(count);
}

std::optional<std::string> inReview(std::int64_t tasksInReview)
{
    if (tasksInReview < 1)
        return std::nullopt;
    return std::to_string(tasksInReview) + " in Review";
}

} // namespace kestrove::Copy::Sidebar
