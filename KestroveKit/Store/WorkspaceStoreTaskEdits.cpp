#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"
#include "Platform/Uuid.h"

#include <exception>

namespace kestrove {
namespace {

std::string taskRef(std::int64_t taskId)
{
    return std::to_string(taskId);
}

// The endpoint is awaited inside the shown edits: it may wait for something else first.
Task<TaskDetail> shownTaskRequest(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                                  std::vector<TaskEdit> edits, Task<Endpoint<TaskDetail>> endpoint)
{
    const auto projectId = edits.empty() ? std::nullopt : store->projectOfShownTask(taskId);
    if (!projectId) {
        auto request = co_await std::move(endpoint);
        co_return co_await store->sendTaskRequest(std::move(request), true);
    }

    const auto editId = platform::makeUuid();
    store->addLocalEdit(LocalEdit{editId, taskId, *projectId, std::move(edits), std::nullopt});
    std::optional<TaskDetail> answer;
    std::exception_ptr failure;
    try {
        auto request = co_await std::move(endpoint);
        answer.emplace(co_await store->sendTaskRequest(std::move(request), true));
    } catch (...) {
        failure = std::current_exception();
    }
    // Confirmed or refused, the edit goes: the shown Task is the server's copy with the other
    // pending edits over it.
    store->dropLocalEdit(editId);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*answer);
}

Task<Endpoint<TaskDetail>> given(Endpoint<TaskDetail> endpoint)
{
    co_return endpoint;
}

} // namespace

Task<TaskDetail> WorkspaceStore::sendTaskEdit(Endpoint<TaskDetail> endpoint, bool reloadHistory)
{
    return sendTaskRequest(std::move(endpoint), reloadHistory);
}

std::optional<std::int64_t> WorkspaceStore::projectOfShownTask(std::int64_t taskId) const
{
    if (const auto detail = taskDetails().find(taskId); detail != taskDetails().end()) return detail->second.projectId;
    if (const auto row = summaryOfTask(taskId)) return row->projectId;
    return std::nullopt;
}

Task<TaskDetail> WorkspaceStore::sendShownTaskRequest(std::int64_t taskId, std::vector<TaskEdit> edits,
                                                      Task<Endpoint<TaskDetail>> endpoint)
{
    return shownTaskRequest(shared_from_this(), taskId, std::move(edits), std::move(endpoint));
}

Task<TaskDetail> WorkspaceStore::editTask(std::int64_t taskId, TaskChanges changes)
{
    auto edits = taskEditsForChanges(changes, taskId);
    return sendShownTaskRequest(taskId, std::move(edits), given(API::updateTask(taskRef(taskId), changes)));
}

Task<TaskDetail> WorkspaceStore::setExecutionOwner(std::int64_t taskId, std::optional<std::int64_t> personId)
{
    TaskChanges changes;
    changes.executionOwner = personId ? Assignment::id(*personId) : Assignment::none();
    return editTask(taskId, std::move(changes));
}

Task<TaskDetail> WorkspaceStore::addCoOwner(std::int64_t taskId, std::int64_t personId)
{
    std::vector<TaskEdit> edits;
    if (auto person = knownPerson(personId, taskId)) edits.push_back(TaskEdit::addCoOwner(std::move(*person)));
    return sendShownTaskRequest(taskId, std::move(edits), given(API::addCoOwner(taskRef(taskId), personId)));
}

Task<TaskDetail> WorkspaceStore::removeCoOwner(std::int64_t taskId, std::int64_t personId)
{
    return sendShownTaskRequest(taskId, {TaskEdit::removeCoOwner(personId)},
                                given(API::removeCoOwner(taskRef(taskId), personId)));
}

Task<TaskDetail> WorkspaceStore::approveReadiness(std::int64_t taskId, std::optional<std::string> scope)
{
    return sendTaskRequest(API::approveReadiness(taskRef(taskId), platform::trimmedOrNone(scope)), true);
}

Task<TaskDetail> WorkspaceStore::withdrawReadiness(std::int64_t taskId, std::optional<std::string> reason)
{
    return sendTaskRequest(API::withdrawReadiness(taskRef(taskId), platform::trimmedOrNone(reason)), true);
}

Task<TaskDetail> WorkspaceStore::addHumanUpdate(std::int64_t taskId, HumanUpdateKind kind, std::string body)
{
    return sendTaskRequest(API::addHumanUpdate(taskRef(taskId), kind, body), true);
}

Task<TaskDetail> WorkspaceStore::addBlocker(std::int64_t taskId, std::string description)
{
    return sendTaskRequest(API::raiseBlocker(taskRef(taskId), description), true);
}

} // namespace kestrove
