/*
 * Turns a drop gap in the category list into the moved category's final index.
 */
#include "KestroveKit/Records/ProjectCategory.h"

#include <algorithm>

namespace kestrove {

std::optional<std::int64_t> ProjectCategory::destinationIndex(std::int64_t movedId, std::int64_t dropIndex,
                                                              std::span<const ProjectCategory> categories) noexcept
{
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const ProjectCategory& category) { return category.id == movedId; });
    if (found == categories.end())
        return std::nullopt;
    const auto index = static_cast<std::int64_t>(found - categories.begin());
    std::int64_t destination = std::clamp<std::int64_t>(dropIndex, 0, static_cast<std::int64_t>(categories.size()));
    // Taking the category out shifts later gaps down by one. Of four categories, moving index 1 to
    // gap 3 gives 2; gaps 1 and 2 both give 1, so nothing moves.
    if (index < destination)
        --destination;
    if (destination == index)
        return std::nullopt;
    return destination;
}

} // namespace kestrove
