/*
 * Creates projects, saves which stages a board hides and makes recording keys. Both project calls
 * store the answer only if the company epoch is unchanged, yet return it in either case. A made
 * recording key is not kept in the store here, only returned.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <string>
#include <utility>

namespace kestrove {
namespace {

// The creation's own snapshot is not written: the list and overview reloads save theirs.
Task<ProjectDetail> newProject(std::shared_ptr<WorkspaceStore> store, ProjectChanges changes)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::createProject(changes));
    if (store->companyEpoch() == epoch) {
        // Stored ahead of the reloads, so the new project's detail is already held while they run.
        store->storeProjectDetail(answer.value);
        // In turn, never side by side: the caller resumes once both are back.
        co_await store->loadProjects();
        co_await store->loadOverview();
    }
    // The move is needed: a member of a local variable is not moved implicitly on return.
    co_return std::move(answer.value);
}

Task<ProjectDetail> savedBoard(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                               std::vector<std::int64_t> hiddenStageIds)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(API::saveBoard(std::to_string(projectId), hiddenStageIds));
    if (store->companyEpoch() == epoch) {
        store->storeProjectDetail(answer.value);
        // The snapshot takes the answer's body, not the decoded value. It stays inside the epoch
        // check because after a switch the answer belongs to the previous company.
        store->saveSnapshot(SnapshotKey::project(projectId), answer.body);
    }
    co_return std::move(answer.value);
}

} // namespace

Task<ProjectDetail> WorkspaceStore::createProject(ProjectChanges changes)
{
    return newProject(shared_from_this(), std::move(changes));
}

Task<ProjectDetail> WorkspaceStore::setHiddenStages(std::int64_t projectId, std::vector<std::int64_t> hiddenStageIds)
{
    return savedBoard(shared_from_this(), projectId, std::move(hiddenStageIds));
}

Task<MadeRecordingKey> WorkspaceStore::makeRecordingKey(std::string name)
{
    return detail::sentAnswer(shared_from_this(), API::makeRecordingKey(name));
}

} // namespace kestrove
