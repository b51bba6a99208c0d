/*
 * Marks Tasks, whole boards and Project hubs as seen, showing the result in the store before the
 * server has answered. Board marks change the held feed and then go through sendBoardSeen, which
 * raises the board's revision and stores the feed the server returns. A hub mark sends its own
 * request and puts the former hub back if that fails. The last two methods send Task changes and
 * drop the detail that comes back.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <exception>
#include <string>

namespace kestrove {
namespace {

// Writes without a check of epoch or revision, which fits its callers: they use it before any
// suspension, on a feed just read from the store.
void showBoardChanges(WorkspaceStore& store, std::int64_t projectId, BoardChanges feed)
{
    const auto& held = store.boardChanges();
    if (auto found = held.find(projectId); found != held.end() && found->second == feed) return;
    store.editBoardChanges([&](IdTable<BoardChanges>& table) { table.insert_or_assign(projectId, std::move(feed)); });
}

void showHub(WorkspaceStore& store, std::int64_t projectId, ProjectHub hub)
{
    const auto& held = store.projectHubs();
    if (auto found = held.find(projectId); found != held.end() && found->second == hub) return;
    store.editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(projectId, std::move(hub)); });
}

Task<void> tasksSeenMark(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, IdSet taskIds)
{
    // An empty set would make a request that marks nothing, and a board known to have no changes
    // has nothing to mark.
    if (taskIds.empty() || store->boardsWithoutChanges().contains(projectId)) co_return;
    // The feed is changed only if one is held, but the mark is sent either way, so Tasks can be
    // marked before the board's changes were ever loaded.
    if (auto held = store->boardChanges().find(projectId); held != store->boardChanges().end())
        showBoardChanges(*store, projectId, held->second.removing(taskIds));
    auto mark = API::markBoardChangesSeen(idRef(projectId), taskIds);
    co_await store->sendBoardSeen(std::move(mark), projectId);
}

// A mark is sent per board, so the Task's Project must be known first. If neither a detail nor a
// list row tells it, the Task is loaded and the question asked once more; if it is still unknown,
// nothing is marked.
Task<void> taskSeenMark(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    auto projectId = store->projectOfTask(taskId);
    if (!projectId) {
        co_await store->loadTask(taskId);
        projectId = store->projectOfTask(taskId);
        if (!projectId) co_return;
    }
    IdSet taskIds;
    taskIds.insert(taskId);
    co_await store->markTasksSeen(*projectId, std::move(taskIds));
}

Task<void> allBoardChangesSeenMark(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    const auto held = store->boardChanges().find(projectId);
    // Without a held feed there is no time to mark up to, so no request is made.
    if (held == store->boardChanges().end()) co_return;
    // The feed's own time, not the clock's: changes after it stay unseen on the server.
    const auto at = held->second.generatedAt;
    showBoardChanges(*store, projectId, held->second.allSeen());
    auto mark = API::markAllBoardChangesSeen(idRef(projectId), at);
    co_await store->sendBoardSeen(std::move(mark), projectId);
}

Task<void> hubSeenMark(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    const auto held = store->projectHubs().find(projectId);
    if (held == store->projectHubs().end()) co_return;
    // A copy, not a reference: the table is changed below and may change again during the request,
    // and the failure path needs the hub as it was.
    const ProjectHub before = held->second;
    const auto at = before.generatedAt;
    // seenHubs keeps the generatedAt last marked for each Project. A hub marked at one time isn't
    // marked again until a load brings one with another time.
    if (auto seen = store->seenHubs().find(projectId); seen != store->seenHubs().end() && seen->second == at)
        co_return;
    const auto epoch = store->companyEpoch();
    // Entered before the request, so that a second call made while the first is waiting returns
    // early.
    store->seenHubs().insert_or_assign(projectId, at);
    const auto revision = store->raiseHubRevision(projectId);
    const auto generation = store->sessionGeneration();
    showHub(*store, projectId, before.markedSeen());

    auto mark = API::markProjectHubSeen(projectId, at);
    std::exception_ptr failure;
    try {
        co_await store->request(std::move(mark));
    } catch (...) {
        failure = std::current_exception();
    }
    // After a change of company the hub tables no longer belong to this mark, so nothing is put
    // back.
    if (!failure || store->companyEpoch() != epoch) co_return;
    // Forgotten, so that the next call marks again.
    if (auto seen = store->seenHubs().find(projectId); seen != store->seenHubs().end() && seen->second == at)
        store->seenHubs().erase(seen);
    // A load or mark started since decides what shows.
    if (auto current = store->hubRevisions().find(projectId);
        current != store->hubRevisions().end() && current->second == revision)
        showHub(*store, projectId, before);
    store->handleHubFailure(WorkspaceError::from(failure), projectId, generation);
}

// Turns a Task with a detail into one without a value; a failure still reaches the caller. The
// request is taken by value so that it lives in this frame, as the temporary passed in is gone
// once the calling method returns.
Task<void> withoutAnswer(Task<TaskDetail> request)
{
    co_await std::move(request);
}

} // namespace

Task<void> WorkspaceStore::markTasksSeen(std::int64_t projectId, IdSet taskIds)
{
    return tasksSeenMark(shared_from_this(), projectId, std::move(taskIds));
}

Task<void> WorkspaceStore::markTaskSeen(std::int64_t taskId)
{
    return taskSeenMark(shared_from_this(), taskId);
}

Task<void> WorkspaceStore::markAllBoardChangesSeen(std::int64_t projectId)
{
    return allBoardChangesSeenMark(shared_from_this(), projectId);
}

// Looks at the loaded detail first and falls back on the Task's row in a list. It makes no
// request, so nullopt means only that the store doesn't hold the Task.
std::optional<std::int64_t> WorkspaceStore::projectOfTask(std::int64_t taskId) const
{
    if (auto detail = taskDetails().find(taskId); detail != taskDetails().end()) return detail->second.projectId;
    if (auto row = summaryOfTask(taskId)) return row->projectId;
    return std::nullopt;
}

Task<void> WorkspaceStore::markHubSeen(std::int64_t projectId)
{
    return hubSeenMark(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::revertClarification(std::int64_t taskId)
{
    return withoutAnswer(sendTaskRequest(API::clearClarification(idRef(taskId)), true));
}

// Both dates travel in one edit, so a change of the two is a single request through editTask. A
// date given as nullopt is handed on as nullopt.
Task<void> WorkspaceStore::setPlannedDates(std::int64_t taskId, std::optional<DateChange> startsOn,
                                           std::optional<DateChange> dueOn)
{
    TaskChanges changes;
    changes.startsOn = startsOn;
    changes.dueOn = dueOn;
    return withoutAnswer(editTask(taskId, std::move(changes)));
}

} // namespace kestrove
