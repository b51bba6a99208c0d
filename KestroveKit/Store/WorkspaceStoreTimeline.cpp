#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <exception>

namespace kestrove {
namespace {

std::optional<std::int64_t> visitOf(const WorkspaceStore& store, std::int64_t projectId)
{
    const auto& visits = store.timelineVisits();
    if (auto found = visits.find(projectId); found != visits.end()) return found->second;
    return std::nullopt;
}

void showTimeline(WorkspaceStore& store, std::int64_t projectId, ProjectTimeline timeline)
{
    const auto& held = store.timelines();
    if (auto found = held.find(projectId); found != held.end() && coding::valueEquals(found->second, timeline)) return;
    store.editTimelines(
        [&](IdTable<ProjectTimeline>& table) { table.insert_or_assign(projectId, std::move(timeline)); });
}

Task<bool> timelineLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    const auto epoch = store->companyEpoch();
    const auto visit = ++store->timelineVisits()[projectId];
    // Filled while this frame waits for the load.
    std::optional<platform::Instant> loadedAt;
    auto load = cachedLoadInto(*store, API::projectTimeline(projectId, std::nullopt), std::nullopt,
                               [projectId, visit, &loadedAt](WorkspaceStore& held, ProjectTimeline timeline) {
                                   // A newer visit loads its own copy.
                                   if (visitOf(held, projectId) != visit) return;
                                   loadedAt = timeline.generatedAt;
                                   showTimeline(held, projectId, std::move(timeline));
                               });
    co_await store->loadCached(std::move(load));
    if (!loadedAt || store->companyEpoch() != epoch) co_return false;

    // Read up to what the server put into the page, not up to the local clock.
    const auto generation = store->sessionGeneration();
    auto mark = API::markTimelineRead(projectId, *loadedAt);
    std::exception_ptr failure;
    try {
        co_await store->request(std::move(mark));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const auto error = WorkspaceError::from(failure);
        if (error.kind() == WorkspaceError::Case::sessionEnded && store->endSessionIfCurrent(generation))
            store->setLastError(error);
    }
    co_return true;
}

Task<void> earlierTimelineLoad(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    const auto held = store->timelines().find(projectId);
    if (held == store->timelines().end() || !held->second.nextBefore) co_return;
    const auto cursor = *held->second.nextBefore;
    const auto visit = visitOf(*store, projectId);
    // The cached loader without a snapshot key: pages are never saved, and the loader's epoch
    // check, online marking and failure rules are those of this load.
    auto load = cachedLoadInto(
        *store, API::projectTimeline(projectId, cursor), std::nullopt,
        [projectId, visit, cursor](WorkspaceStore& target, ProjectTimeline page) {
            if (visitOf(target, projectId) != visit) return;
            const auto stored = target.timelines().find(projectId);
            // A reload of the first page meanwhile moved the cursor: the page no longer follows.
            if (stored == target.timelines().end() || stored->second.nextBefore != cursor) return;
            showTimeline(target, projectId, stored->second.appending(page));
        });
    co_await store->loadCached(std::move(load));
}

} // namespace

Task<bool> WorkspaceStore::loadTimeline(std::int64_t projectId)
{
    return timelineLoad(shared_from_this(), projectId);
}

Task<void> WorkspaceStore::loadEarlierTimeline(std::int64_t projectId)
{
    return earlierTimelineLoad(shared_from_this(), projectId);
}

} // namespace kestrove
