#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrove {

// One column of a Project's board. Every Task names the stage it stands in.
struct Stage {
    std::int64_t id = 0;
    std::string name;
    StageCategory category = StageCategory::unknown;
    // Compared only between stages of the same category (see boardOrderBefore).
    std::int64_t position = 0;
};
KESTROVE_RECORD(Stage, (id, name, category, position));

// The one order in which stages are shown: category rank (boardRank: a category the app does
// not know ranks -1, ahead of the backlog), then position, then id.
bool boardOrderBefore(const Stage& a, const Stage& b) noexcept;

// Stable: only stages equal in all three keys keep their given order.
std::vector<Stage> inBoardOrder(std::vector<Stage> stages);

} // namespace kestrove
