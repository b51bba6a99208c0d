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

// sendTaskRequest takes the answer over; the answer carries the Task but not the list order, so
// a requested place is confirmed on top while the company is still the same. The endpoint is
// awaited first: it may wait for something else (a step's add) before it exists.
Task<TaskDetail> sendAndPlace(std::shared_ptr<WorkspaceStore> store, Task<Endpoint<TaskDetail>> endpoint,
                              std::optional<TaskPlace> place)
{
    const auto epoch = store->companyEpoch();
    auto request = co_await std::move(endpoint);
    auto answer = co_await store->sendTaskRequest(std::move(request), true);
    if (place && store->companyEpoch() == epoch) store->confirmPlacement(answer.id, *place, answer.projectId);
    co_return answer;
}

Task<TaskDetail> shownTaskRequest(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                                  std::vector<TaskEdit> edits, Task<Endpoint<TaskDetail>> endpoint,
                                  std::optional<TaskPlace> place)
{
    const auto projectId = edits.empty() && !place ? std::nullopt : store->projectOfTask(taskId);
    if (!projectId) co_return co_await sendAndPlace(store, std::move(endpoint), place);

    const auto editId = platform::makeUuid();
    store->addLocalEdit(LocalEdit{editId, taskId, *projectId, std::move(edits), place});
    std::optional<TaskDetail> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await sendAndPlace(store, std::move(endpoint), place));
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

Task<TaskDetail> WorkspaceStore::sendShownTaskRequest(std::int64_t taskId, std::vector<TaskEdit> edits,
                                                      Endpoint<TaskDetail> endpoint, std::optional<TaskPlace> place)
{
    return shownTaskRequest(shared_from_this(), taskId, std::move(edits), given(std::move(endpoint)),
                            std::move(place));
}

Task<TaskDetail> WorkspaceStore::sendShownTaskRequest(std::int64_t taskId, std::vector<TaskEdit> edits,
                                                      Task<Endpoint<TaskDetail>> endpoint)
{
    return shownTaskRequest(shared_from_this(), taskId, std::move(edits), std::move(endpoint), std::nullopt);
}

Task<TaskDetail> WorkspaceStore::sendTaskEdit(Endpoint<TaskDetail> endpoint, bool reloadHistory)
{
    return sendTaskRequest(std::move(endpoint), reloadHistory);
}

Task<TaskDetail> WorkspaceStore::editTask(std::int64_t taskId, TaskChanges changes)
{
    auto edits = taskEditsForChanges(changes, taskId);
    return sendShownTaskRequest(taskId, std::move(edits), API::updateTask(idRef(taskId), changes), std::nullopt);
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
    return sendShownTaskRequest(taskId, std::move(edits), API::addCoOwner(idRef(taskId), personId), std::nullopt);
}

Task<TaskDetail> WorkspaceStore::removeCoOwner(std::int64_t taskId, std::int64_t personId)
{
    return sendShownTaskRequest(taskId, {TaskEdit::removeCoOwner(personId)},
                            API::removeCoOwner(idRef(taskId), personId), std::nullopt);
}

Task<TaskDetail> WorkspaceStore::approveReadiness(std::int64_t taskId, std::optional<std::string> scope)
{
    return sendTaskRequest(API::approveReadiness(idRef(taskId), platform::trimmedOrNone(scope)), true);
}

Task<TaskDetail> WorkspaceStore::withdrawReadiness(std::int64_t taskId, std::optional<std::string> reason)
{
    return sendTaskRequest(API::withdrawReadiness(idRef(taskId), platform::trimmedOrNone(reason)), true);
}

Task<TaskDetail> WorkspaceStore::addHumanUpdate(std::int64_t taskId, HumanUpdateKind kind, std::string body)
{
    return sendTaskRequest(API::addHumanUpdate(idRef(taskId), kind, body), true);
}

Task<TaskDetail> WorkspaceStore::addBlocker(std::int64_t taskId, std::string description)
{
    return sendTaskRequest(API::raiseBlocker(idRef(taskId), description), true);
}

} // namespace kestrove
