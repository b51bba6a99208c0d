/*
 * Loads the commits of a Task, with one load at a time for each Task. A request that comes during
 * a load is noted in commitReloads, and the running load fetches once more for it. Both coroutines
 * take the store as a shared_ptr, which keeps it alive while they wait.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <exception>
#include <string>

namespace kestrove {
namespace {

Task<void> commitsLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    // The second caller returns without waiting, so its commits may not be there yet when it
    // resumes.
    if (store->commitLoads().contains(taskId)) {
        store->editCommitReloads([taskId](IdSet& reloads) { reloads.insert(taskId); });
        co_return;
    }
    store->editCommitLoads([taskId](IdSet& loads) { loads.insert(taskId); });
    if (store->commitReloads().contains(taskId))
        store->editCommitReloads([taskId](IdSet& reloads) { reloads.erase(taskId); });
    // Fetches never throw; one that gives false leaves a pending repeat for the next load.
    bool repeat = co_await store->fetchTaskCommits(taskId);
    while (repeat && store->commitReloads().contains(taskId)) {
        // Cleared before the fetch, not after: a request arriving during the fetch then sets it
        // again and gets its own round.
        store->editCommitReloads([taskId](IdSet& reloads) { reloads.erase(taskId); });
        repeat = co_await store->fetchTaskCommits(taskId);
    }
    store->editCommitLoads([taskId](IdSet& loads) { loads.erase(taskId); });
}

Task<bool> commitsFetch(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    const auto epoch = store->companyEpoch();
    const auto generation = store->sessionGeneration();
    std::optional<Answered<TaskCommits>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(API::taskCode(std::to_string(taskId))));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        // False ends the repeats: the company has changed, so the answer must not enter the new
        // company's table.
        if (store->companyEpoch() != epoch) co_return false;
        store->editTaskCommits(
            [&](IdTable<TaskCommits>& table) { table.insert_or_assign(taskId, std::move(answer->value)); });
        co_return true;
    }
    const auto error = WorkspaceError::from(failure);
    if (error.kind() == WorkspaceError::Case::sessionEnded) {
        if (store->endSessionIfCurrent(generation)) store->setLastError(error);
        co_return false;
    }
    if (store->companyEpoch() != epoch) co_return false;
    // A Task the user may not see, or without code, shows no code rather than an older record.
    if (const auto* refusal = error.apiError(); refusal && (refusal->status() == 403 || refusal->status() == 404))
        store->editTaskCommits(
            [taskId](IdTable<TaskCommits>& table) { table.insert_or_assign(taskId, TaskCommits::empty()); });
    // Also reached after failures such as a 500, which leave the table alone; true lets a noted
    // repeat try again.
    co_return true;
}

} // namespace

Task<void> WorkspaceStore::loadTaskCommits(std::int64_t taskId)
{
    return commitsLoad(shared_from_this(), taskId);
}

Task<bool> WorkspaceStore::fetchTaskCommits(std::int64_t taskId)
{
    return commitsFetch(shared_from_this(), taskId);
}

} // namespace kestrove
