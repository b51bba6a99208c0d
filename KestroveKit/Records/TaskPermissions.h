#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>

namespace kestrove {

// The signed-in user's rights on one Task, as the server works them out. An absent optional
// right differs from a false one.
struct TaskPermissions {
    bool canEdit = false;
    std::optional<bool> canRevise;
    bool canApproveReadiness = false;
    bool canConfirmCompletion = false;
    bool canAssignExecutionOwner = false;
    bool canTakeExecution = false;
    std::optional<bool> canAsk;

    // May revise the Task's content (images, the inspector's facts): canRevise when the server
    // says, else canEdit.
    bool mayRevise() const noexcept { return canRevise.value_or(canEdit); }
};
KESTROVE_RECORD(TaskPermissions, (canEdit, canRevise, canApproveReadiness, canConfirmCompletion,
                                  canAssignExecutionOwner, canTakeExecution, canAsk));

} // namespace kestrove
