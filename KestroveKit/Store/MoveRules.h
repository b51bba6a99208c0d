#pragma once

// The stage-move rules the server enforces, checked before a move is shown or sent so that a
// refused drag never lands and the person reads why at once. A refusal has the form of the
// server's own.

#include "KestroveKit/API/APIError.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

struct Stage;
struct TaskDetail;
struct TaskSummary;

namespace MoveRules {

// The first rule that refuses moving `task` to the target stage, or none. `detail` is the whole
// Task when loaded (null otherwise): without it the completion right is not checked and no
// prerequisite counts as open.
std::optional<APIError> refusal(const TaskSummary& task, const TaskDetail* detail, std::int64_t targetStageId,
                                StageCategory targetCategory);
std::optional<APIError> refusal(const TaskSummary& task, const TaskDetail* detail, const Stage& target);

// "A", "A and B", "A, B, and C".
std::string joinedList(const std::vector<std::string>& texts);

} // namespace MoveRules
} // namespace kestrove
