/*
 * Updates a project and stores the detail that comes back, with shortcuts for the timeline options
 * and for switching one agent app. Both shortcuts fill a ProjectChanges and go through
 * updateProject, so they share its check that the company has not changed during the request.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <string>

namespace kestrove {
namespace {

Task<ProjectDetail> projectUpdate(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                  ProjectChanges changes)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::updateProject(std::to_string(projectId), changes));
    // After a company switch the detail is returned but not stored.
    if (store->companyEpoch() == epoch) store->storeProjectDetail(answer.value);
    co_return std::move(answer.value);
}

Task<ProjectDetail> timelineOptions(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                    std::optional<bool> inReview, std::optional<bool> completed)
{
    ProjectChanges changes;
    // An option passed as nullopt stays unset in the changes, so one can be changed without naming
    // the other.
    changes.timelineInReview = inReview;
    changes.timelineCompleted = completed;
    // Awaited before the reload, which would otherwise fetch the timeline under the old options. A
    // failure here throws and skips the reload.
    auto detail = co_await store->updateProject(projectId, std::move(changes));
    // What the timeline shows depends on the options.
    if (store->timelines().contains(projectId)) co_await store->reloadTimeline(projectId);
    co_return detail;
}

} // namespace

Task<ProjectDetail> WorkspaceStore::updateProject(std::int64_t projectId, ProjectChanges changes)
{
    return projectUpdate(shared_from_this(), projectId, std::move(changes));
}

Task<ProjectDetail> WorkspaceStore::setTimelineOptions(std::int64_t projectId, std::optional<bool> inReview,
                                                       std::optional<bool> completed)
{
    return timelineOptions(shared_from_this(), projectId, inReview, completed);
}

Task<ProjectDetail> WorkspaceStore::setAgentApp(std::int64_t projectId, std::string appKey, bool enabled)
{
    ProjectChanges changes;
    // The map names just the one app: a key k switched off is sent as k = false, with no entry for
    // other apps.
    changes.agentApps = std::map<std::string, bool>{{std::move(appKey), enabled}};
    return updateProject(projectId, std::move(changes));
}

} // namespace kestrove
