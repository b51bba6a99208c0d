/*
 * Moves Tasks between stages, places them in the priority order and deletes them; the
 * WorkspaceStore methods at the end pass shared_from_this() to free coroutines, which keeps the
 * store alive across their awaits. Placements form a queue: each waits for the job held in
 * priorityChanges() and leaves its own there as the new tail. pendingPriorityChanges() counts the
 * placements under way, so that a successful one reloads the list only when no other is left.
 * Placements and deletions note companyEpoch() before sending and leave the store alone if it has
 * changed by the time the answer is in.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Uuid.h"

#include <algorithm>

namespace kestrove {
namespace {

// The Task as shown: its whole record's row when loaded, else its row in a loaded list.
std::optional<TaskSummary> shownRow(const WorkspaceStore& store, std::int64_t taskId)
{
    if (const auto detail = store.taskDetails().find(taskId); detail != store.taskDetails().end())
        return detail->second.summary();
    return store.summaryOfTask(taskId);
}

// Hands back a copy, so the result stays valid when the table changes later. Empty both when the
// project's detail is not loaded and when it has no such stage.
std::optional<Stage> loadedStage(const WorkspaceStore& store, std::int64_t projectId, std::int64_t stageId)
{
    const auto project = store.projectDetails().find(projectId);
    if (project == store.projectDetails().end()) return std::nullopt;
    const auto& stages = project->second.stages;
    const auto found = std::find_if(stages.begin(), stages.end(), [&](const Stage& s) { return s.id == stageId; });
    if (found == stages.end()) return std::nullopt;
    return *found;
}

Task<TaskDetail> stageMove(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t stageId,
                           std::optional<TaskPlace> place)
{
    if (store->moveRefusal(taskId, stageId)) {
        // The refusal may rest on a stale copy: judge once more on a fresh one, and only once.
        co_await store->loadTask(taskId);
        // The first refusal is dropped; only one that still stands after the reload reaches the
        // caller.
        if (auto refusal = store->moveRefusal(taskId, stageId)) throw std::move(*refusal);
    }
    // Read after the possible reload, so the comparison below sees the fresh row.
    const auto row = shownRow(*store, taskId);
    // Already in the stage with no place asked for: the held record is the answer and nothing is
    // sent. If only a list row is known, the request goes out all the same, because a whole
    // TaskDetail has to be returned.
    if (row && row->stage.id == stageId && !place)
        if (const auto detail = store->taskDetails().find(taskId); detail != store->taskDetails().end())
            co_return detail->second;

    std::vector<TaskEdit> edits;
    // The edit needs the whole Stage record, not just its id. Without a known row or a loaded
    // project the edits stay empty and the request is sent regardless.
    if (row)
        if (auto stage = loadedStage(*store, row->projectId, stageId))
            edits.push_back(TaskEdit::stage(std::move(*stage), store->clock()()));
    co_return co_await store->sendShownTaskRequest(taskId, std::move(edits),
                                                   API::moveTask(std::to_string(taskId), stageId, place), place);
}

// One priority move's requests, sent one at a time once the previous move's requests have ended;
// the first failure ends the move.
Task<std::vector<TaskDetail>> priorityRequests(std::shared_ptr<WorkspaceStore> store,
                                               std::optional<JobHandle> previous, std::vector<std::int64_t> ids,
                                               std::vector<TaskPlace> places)
{
    // This is the job made by endOf, which ends normally even when the earlier move failed, so
    // that failure does not stop this one.
    if (previous) co_await previous->handle;
    std::vector<TaskDetail> answers;
    // ids and places run in parallel and must have the same length. The order matters, since each
    // later place names the Task sent just before it. A failure at the third leaves the first two
    // already placed on the server.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto answer = co_await store->send(API::setTaskPriority(std::to_string(ids[i]), places[i]));
        answers.push_back(std::move(answer.value));
    }
    co_return answers;
}

// The queue's tail: ends with the move's requests, whatever their outcome.
Task<void> endOf(TaskHandle<std::vector<TaskDetail>> requests)
{
    // The failure is not lost here: priorityMove awaits the same handle and reports it.
    try {
        co_await requests;
    } catch (...) {
    }
}

// The type behind an exception_ptr can only be told by rethrowing and catching it. The pointer
// must not be null, which the caller checks first.
bool isCancellation(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void storePriorityAnswer(WorkspaceStore& store, TaskDetail answer)
{
    // Copied first, because answer is moved from below and the id is needed again after that.
    const auto taskId = answer.id;
    // While a local edit of the Task is pending, the answer goes to the confirmed copy and the
    // shown record keeps the edit.
    if (store.hasLocalEditOfTask(taskId))
        store.confirmedDetails().insert_or_assign(taskId, std::move(answer));
    else
        store.editTaskDetails(
            [&](IdTable<TaskDetail>& details) { details.insert_or_assign(taskId, std::move(answer)); });
    store.ownChanges()[taskId] = store.executor()->now();
}

Task<void> priorityMove(std::shared_ptr<WorkspaceStore> store, std::vector<std::int64_t> ids, TaskPlace place)
{
    // The calls to ids.front() below need at least one id.
    if (ids.empty()) co_return;
    const auto epoch = store->companyEpoch();
    // The first Task's project stands for the whole batch. If it is not known, the requests still
    // go out, but neither the placement on screen nor the list reloads take place.
    std::optional<std::int64_t> projectId;
    if (const auto row = store->summaryOfTask(ids.front()))
        projectId = row->projectId;
    else if (const auto detail = store->taskDetails().find(ids.front()); detail != store->taskDetails().end())
        projectId = detail->second.projectId;
    if (projectId) store->confirmPlacement(ids, place, *projectId);

    // Only the first Task takes the given place; the rest chain below one another. For ids 4, 8, 6
    // the places are: place, below 4, below 8, which keeps the given order.
    std::vector<TaskPlace> places{place};
    for (std::size_t i = 1; i < ids.size(); ++i) places.push_back(TaskPlace::below(ids[i - 1]));
    auto requests =
        spawn(store->executor(), priorityRequests(store, store->priorityChanges(), ids, std::move(places)));
    // No co_await lies between reading the old tail and setting the new one, so this coroutine
    // cannot be suspended with the queue half updated.
    store->priorityChanges() = JobHandle::of(spawn(store->executor(), endOf(requests)));

    ++store->pendingPriorityChanges();
    std::optional<std::vector<TaskDetail>> answers;
    // Kept for later because co_await is not allowed inside a catch handler, and the failure path
    // has a reload to await.
    std::exception_ptr failure;
    try {
        answers.emplace(co_await requests);
    } catch (...) {
        failure = std::current_exception();
    }
    // Counted out on every way, or the burst's reload would never come again.
    --store->pendingPriorityChanges();
    // A cancelled move is passed on at once, without a reload.
    if (failure && isCancellation(failure)) std::rethrow_exception(failure);
    if (store->companyEpoch() != epoch) co_return;

    if (failure) {
        // Some of the requests may have succeeded before the failure, so the list is fetched again
        // before the caller hears of it.
        if (projectId) co_await store->loadTasks(*projectId);
        std::rethrow_exception(failure);
    }
    for (auto& answer : *answers) {
        const auto taskId = answer.id;
        // A Task deleted meanwhile stays forgotten; after a company switch during a history
        // reload nothing more belongs to this store.
        if (store->companyEpoch() != epoch) co_return;
        if (store->forgottenTasks().contains(taskId)) continue;
        storePriorityAnswer(*store, std::move(answer));
        if (store->histories().contains(HistoryScope::task(taskId)))
            co_await store->loadHistory(HistoryScope::task(taskId), false);
    }
    // If the first of three queued moves ends while two still wait, it reads 2 here and leaves the
    // reload to a later one.
    if (projectId && store->pendingPriorityChanges() == 0 && store->companyEpoch() == epoch)
        co_await store->loadTasks(*projectId);
}

// Spawned, not awaited: the deletion ends without waiting for these loads. With no known project
// only the inbox and the overview are loaded.
void refreshAfterDeletion(std::shared_ptr<WorkspaceStore> store, std::optional<std::int64_t> projectId)
{
    std::vector<Task<void>> loads;
    if (projectId) loads.push_back(store->catchUp(*projectId, {}, false));
    loads.push_back(store->loadInbox());
    loads.push_back(store->loadOverview());
    spawn(store->executor(), store->runTogether(std::move(loads)));
}

Task<void> deletion(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    // Read before the removal, while the row can still be found.
    std::optional<std::int64_t> projectId;
    if (const auto row = shownRow(*store, taskId)) projectId = row->projectId;
    auto request = API::deleteTask(std::to_string(taskId));
    const auto epoch = store->companyEpoch();
    co_await store->send(std::move(request));
    if (store->companyEpoch() != epoch) co_return;
    // Reached only once the server has accepted the deletion; a failed send throws before it and
    // the Task stays.
    store->removeTask(taskId, true);
    refreshAfterDeletion(store, projectId);
}

} // namespace

Task<TaskDetail> WorkspaceStore::moveTask(std::int64_t taskId, std::int64_t targetStageId,
                                          std::optional<TaskPlace> place)
{
    return stageMove(shared_from_this(), taskId, targetStageId, place);
}

// The Tasks end up in the order of taskIds, the first one at place.
Task<void> WorkspaceStore::placeTasks(std::vector<std::int64_t> taskIds, TaskPlace place)
{
    return priorityMove(shared_from_this(), std::move(taskIds), place);
}

// Goes through placeTasks, so a single Task waits in the same queue as a batch.
Task<void> WorkspaceStore::placeTask(std::int64_t taskId, TaskPlace place)
{
    return placeTasks({taskId}, place);
}

Task<void> WorkspaceStore::deleteTask(std::int64_t taskId)
{
    return deletion(shared_from_this(), taskId);
}

} // namespace kestrove
