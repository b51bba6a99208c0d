/*
 * Brings projects already held in the store up to date. A catch-up checks the store's tables for
 * entries of the project, gathers one load for each match and runs them together; the wider
 * refreshes are built on that same catch-up. The timeline, request list and share loads use a
 * common cached-load step without a snapshot key, and their apply functions replace the table
 * entry for the project or Task.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <set>

namespace kestrove {
namespace {

// Returned by value, so a caller can keep it across a wait and compare it with the visit held
// then.
std::optional<std::int64_t> timelineVisit(WorkspaceStore& store, std::int64_t projectId)
{
    const auto& visits = store.timelineVisits();
    auto found = visits.find(projectId);
    if (found == visits.end()) return std::nullopt;
    return found->second;
}

// Reloads only what the store holds: a catch-up never loads anything no view asked for.
Task<void> projectCatchUp(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, IdSet taskIds,
                          bool fromChanges)
{
    const auto epoch = store->companyEpoch();
    // A copy of the list as it stood before the refresh, or no value when none was held.
    std::optional<std::vector<TaskSummary>> listBefore;
    if (auto found = store->taskLists().find(projectId); found != store->taskLists().end())
        listBefore = found->second;
    std::vector<Task<void>> loads;
    // The board refresh is added without a check, while the loads below depend on a matching table
    // entry.
    loads.push_back(store->refreshBoard(projectId, epoch, std::move(listBefore), fromChanges));
    if (store->histories().contains(HistoryScope::project(projectId)))
        loads.push_back(store->reloadProjectHistory(projectId));
    if (store->timelines().contains(projectId)) loads.push_back(store->reloadTimeline(projectId));
    if (store->projectHubs().contains(projectId)) loads.push_back(store->loadHub(projectId));
    if (store->knowledgeItems().contains(projectId)) loads.push_back(store->loadKnowledge(projectId));
    // Put in order, so Tasks 7 and 3 are queued as 3, then 7.
    const std::set<std::int64_t> tasks(taskIds.begin(), taskIds.end());
    for (auto taskId : tasks) {
        // Each table is checked by itself: a Task with a held detail but no held commits gets its
        // detail reloaded and its commits left alone.
        if (store->taskDetails().contains(taskId)) loads.push_back(store->loadTask(taskId));
        if (store->histories().contains(HistoryScope::task(taskId))) loads.push_back(store->reloadTaskHistory(taskId));
        if (store->taskCommits().contains(taskId)) loads.push_back(store->loadTaskCommits(taskId));
        if (store->concourseShares().contains(taskId)) loads.push_back(store->loadConcourseShare(taskId));
    }
    if (store->concourseRequests().contains(projectId)) loads.push_back(store->loadConcourseRequests(projectId, true));
    // The ids are collected first, so no reload is created while the table it concerns is being
    // walked.
    std::set<std::int64_t> requests;
    for (const auto& [requestId, request] : store->concourseRequestDetails())
        if (request.projectId == projectId) requests.insert(requestId);
    for (auto requestId : requests) loads.push_back(store->reloadConcourseRequest(requestId));
    co_await store->runTogether(std::move(loads));
}

// Finds the Tasks by their held details. With details of Tasks 4 and 9 in project 2 and Task 5 in
// project 3, catching up project 2 passes 4 and 9. A Task with only a history or commits held is
// not found this way.
Task<void> heldTasksCatchUp(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    IdSet tasks;
    for (const auto& [taskId, detail] : store->taskDetails())
        if (detail.projectId == projectId) tasks.insert(taskId);
    co_await store->catchUp(projectId, std::move(tasks), false);
}

Task<void> catchUpIfSameEpoch(std::shared_ptr<WorkspaceStore> store, std::int64_t epoch, std::int64_t projectId)
{
    // Compared when this coroutine runs, not when it was created, so projects of a company left in
    // between are skipped.
    if (store->companyEpoch() != epoch) co_return;
    // The empty set means that no Task details, histories, commits or shares are reloaded here.
    co_await store->catchUp(projectId, {}, false);
}

Task<void> loadedProjectsCatchUp(std::shared_ptr<WorkspaceStore> store)
{
    const auto epoch = store->companyEpoch();
    // A set, because a project can be in both tables: details for 1 and 2 and lists for 2 and 3
    // give one catch-up each for 1, 2 and 3.
    std::set<std::int64_t> ids;
    for (auto& [id, detail] : store->projectDetails()) ids.insert(id);
    for (auto& [id, list] : store->taskLists()) ids.insert(id);
    std::vector<Task<void>> loads;
    for (auto id : ids) loads.push_back(catchUpIfSameEpoch(store, epoch, id));
    co_await store->runTogether(std::move(loads));
}

Task<void> clientRequestRefresh(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    std::vector<Task<void>> loads;
    // Requested whether or not a list is held, whereas the catch-up below reloads it only if it
    // is.
    loads.push_back(store->loadConcourseRequests(projectId, true));
    loads.push_back(store->catchUp(projectId, {}, false));
    loads.push_back(store->loadInbox());
    co_await store->runTogether(std::move(loads));
}

Task<void> timelineReload(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    // Read before the request goes out. If it was 4 then and is 5 when the answer is applied, the
    // answer is dropped; a visit that has ended counts as a difference too.
    const auto visit = timelineVisit(*store, projectId);
    co_await store->loadCached(cachedLoadInto(*store, API::projectTimeline(projectId, std::nullopt), std::nullopt,
                                              [projectId, visit](WorkspaceStore& held, ProjectTimeline timeline) {
                                                  // A visit started meanwhile loads its own copy.
                                                  if (timelineVisit(held, projectId) != visit) return;
                                                  held.editTimelines([&](IdTable<ProjectTimeline>& table) {
                                                      table.insert_or_assign(projectId, std::move(timeline));
                                                  });
                                              }));
}

Task<void> concourseRequestsLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    co_await store->loadCached(cachedLoadInto(*store, API::concourseRequests(projectId), std::nullopt,
                                              [projectId](WorkspaceStore& held, ConcourseRequestList list) {
                                                  // No visit is compared here, unlike for the
                                                  // timeline: an applied answer replaces the project's
                                                  // whole list.
                                                  held.editConcourseRequests([&](IdTable<ConcourseRequestList>& table) {
                                                      table.insert_or_assign(projectId, std::move(list));
                                                  });
                                              }));
}

Task<void> concourseShareLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    co_await store->loadCached(cachedLoadInto(*store, API::concourseShare(taskId), std::nullopt,
                                              [taskId](WorkspaceStore& held, ConcourseShare share) {
                                                  // Keyed by Task, while the request lists are keyed
                                                  // by project.
                                                  held.editConcourseShares([&](IdTable<ConcourseShare>& table) {
                                                      table.insert_or_assign(taskId, std::move(share));
                                                  });
                                              }));
}

} // namespace

// Reloads Task data only for the ids passed in; catchUpProject works out the ids from the held
// details.
Task<void> WorkspaceStore::catchUp(std::int64_t projectId, IdSet taskIds, bool fromChanges)
{
    return projectCatchUp(shared_from_this(), projectId, std::move(taskIds), fromChanges);
}

Task<void> WorkspaceStore::catchUpProject(std::int64_t projectId)
{
    return heldTasksCatchUp(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::catchUpLoadedProjects()
{
    return loadedProjectsCatchUp(shared_from_this());
}

Task<void> WorkspaceStore::refreshAfterClientRequest(std::int64_t projectId)
{
    return clientRequestRefresh(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::reloadTimeline(std::int64_t projectId)
{
    return timelineReload(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadConcourseRequests(std::int64_t projectId, bool quietly)
{
    auto load = concourseRequestsLoad(shared_from_this(), projectId);
    // The load is the same either way; this only runs it with quietLoads set to true.
    if (quietly) return quietLoads.withValue(true, std::move(load));
    return load;
}

Task<void> WorkspaceStore::loadConcourseShare(std::int64_t taskId)
{
    // Shares have no loud variant: this load runs with quietLoads set for every caller.
    return quietLoads.withValue(true, concourseShareLoad(shared_from_this(), taskId));
}

} // namespace kestrove
