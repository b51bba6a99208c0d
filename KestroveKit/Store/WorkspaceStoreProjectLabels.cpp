/*
 * Creates, changes and deletes the labels and fields of a project. Each method builds one endpoint
 * and gives it to sendTaskLabelListThenCatchUp or sendTaskFieldListThenCatchUp, which send it,
 * catch the project up and return the answer.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"

namespace kestrove {

Task<TaskLabelList> WorkspaceStore::createLabel(std::int64_t projectId, std::string name, RouteColour colour)
{
    return sendTaskLabelListThenCatchUp(projectId, API::createLabel(idRef(projectId), name, colour));
}

Task<TaskLabelList> WorkspaceStore::updateLabel(std::int64_t projectId, std::int64_t labelId, TaskLabelChanges changes)
{
    return sendTaskLabelListThenCatchUp(projectId, API::updateLabel(idRef(projectId), labelId, changes));
}

// Answers with a TaskLabelList like the other label calls, once the catch-up of the project and
// its loaded Tasks has ended.
Task<TaskLabelList> WorkspaceStore::deleteLabel(std::int64_t projectId, std::int64_t labelId)
{
    return sendTaskLabelListThenCatchUp(projectId, API::deleteLabel(idRef(projectId), labelId));
}

Task<TaskFieldList> WorkspaceStore::createField(std::int64_t projectId, std::string name, TaskFieldKind kind,
                                                std::vector<std::string> options)
{
    return sendTaskFieldListThenCatchUp(projectId, API::createField(idRef(projectId), name, kind, options));
}

Task<TaskFieldList> WorkspaceStore::updateField(std::int64_t projectId, std::int64_t fieldId, TaskFieldChanges changes)
{
    return sendTaskFieldListThenCatchUp(projectId, API::updateField(idRef(projectId), fieldId, changes));
}

// A request that fails throws before the catch-up, so none runs then.
Task<TaskFieldList> WorkspaceStore::deleteField(std::int64_t projectId, std::int64_t fieldId)
{
    return sendTaskFieldListThenCatchUp(projectId, API::deleteField(idRef(projectId), fieldId));
}

} // namespace kestrove
