#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrove {

// A group under which the sidebar files a company's Projects; a Project's `categoryId` names it.
struct ProjectCategory {
    std::int64_t id = 0;
    std::string name;
    std::int64_t position = 0;

    // Where the category `movedId` stands after a drop in the gap before `dropIndex` (0 before the
    // first, the list's length after the last; clamped); none when it stays or is not listed.
    static std::optional<std::int64_t> destinationIndex(std::int64_t movedId, std::int64_t dropIndex,
                                                        std::span<const ProjectCategory> categories) noexcept;
};
KESTROVE_RECORD(ProjectCategory, (id, name, position));

// The list keeps the server's order; callers sort for display.
KESTROVE_ENVELOPE(ProjectCategoriesEnvelope, categories, std::vector<ProjectCategory>);
KESTROVE_ENVELOPE(ProjectCategoryEnvelope, category, ProjectCategory);

} // namespace kestrove
