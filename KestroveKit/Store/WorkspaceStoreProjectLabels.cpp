#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Store/WorkspaceStore.h"

namespace kestrove {
namespace {

std::string ref(std::int64_t projectId)
{
    return std::to_string(projectId);
}

} // namespace

Task<TaskLabelList> WorkspaceStore::createLabel(std::int64_t projectId, std::string name, RouteColour colour)
{
    return sendTaskLabelListThenCatchUp(projectId, API::createLabel(ref(projectId), name, colour));
}

Task<TaskLabelList> WorkspaceStore::updateLabel(std::int64_t projectId, std::int64_t labelId, TaskLabelChanges changes)
{
    return sendTaskLabelListThenCatchUp(projectId, API::updateLabel(ref(projectId), labelId, changes));
}

Task<TaskLabelList> WorkspaceStore::deleteLabel(std::int64_t projectId, std::int64_t labelId)
{
    return sendTaskLabelListThenCatchUp(projectId, API::deleteLabel(ref(projectId), labelId));
}

Task<TaskFieldList> WorkspaceStore::createField(std::int64_t projectId, std::string name, TaskFieldKind kind,
                                                std::vector<std::string> options)
{
    return sendTaskFieldListThenCatchUp(projectId, API::createField(ref(projectId), name, kind, options));
}

Task<TaskFieldList> WorkspaceStore::updateField(std::int64_t projectId, std::int64_t fieldId, TaskFieldChanges changes)
{
    return sendTaskFieldListThenCatchUp(projectId, API::updateField(ref(projectId), fieldId, changes));
}

Task<TaskFieldList> WorkspaceStore::deleteField(std::int64_t projectId, std::int64_t fieldId)
{
    return sendTaskFieldListThenCatchUp(projectId, API::deleteField(ref(projectId), fieldId));
}

} // namespace kestrove
