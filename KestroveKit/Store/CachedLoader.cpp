/*
 * Keeps the store's snapshots, sync times, connection state and load failures in step. Snapshots
 * are saved through the current company's view of the cache, and a note of each applied one lets a
 * later load see whether its data still stands. A failed load brings the session generation and
 * company epoch it started with, so a late failure does not disturb a newer session or company.
 */
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>

namespace kestrove {

std::optional<SnapshotCache> detail::companySnapshots(const WorkspaceStore& store)
{
    const auto& held = store.cache();
    if (!held) return std::nullopt;
    // A missing company is passed on as an absent id; it does not end the lookup.
    const auto& company = store.currentCompany();
    return held->forCompany(company ? std::optional<std::int64_t>(company->id) : std::nullopt);
}

void WorkspaceStore::saveSnapshot(const SnapshotKey& key, std::string_view body, platform::Instant syncedAt)
{
    const auto held = detail::companySnapshots(*this);
    if (!held) return;
    try {
        held->save(body, key, syncedAt);
    } catch (const std::exception&) {
        // Best effort: the answer is shown from memory and the next success writes again.
    }
}

void WorkspaceStore::saveSnapshot(const SnapshotKey& key, std::string_view body)
{
    saveSnapshot(key, body, state_->clock());
}

std::optional<platform::Instant> WorkspaceStore::heldSyncedAt(const SnapshotKey& key) const
{
    const auto found = state_->heldSyncs.find(key);
    if (found == state_->heldSyncs.end()) return std::nullopt;
    return found->second;
}

void WorkspaceStore::noteHeldSync(const SnapshotKey& key, platform::Instant syncedAt)
{
    // Replaces any earlier time for the key, even with an older one.
    state_->heldSyncs[key] = syncedAt;
}

namespace {

// The cache is counted too: another cache's file may carry the same version.
std::vector<std::pair<StoreProperty, std::uint64_t>> changeCountsOf(const StoreObservation& observation,
                                                                    const std::vector<StoreProperty>& fills)
{
    // The cache comes first, then the fills in the order given. Counts are compared by position,
    // so noting and checking must pass the same properties in the same order.
    std::vector<std::pair<StoreProperty, std::uint64_t>> counts;
    counts.reserve(fills.size() + 1);
    counts.emplace_back(StoreProperty::cache, observation.changeCount(StoreProperty::cache));
    for (auto property : fills) counts.emplace_back(property, observation.changeCount(property));
    return counts;
}

} // namespace

void WorkspaceStore::noteAppliedSnapshot(const SnapshotKey& key, const SnapshotVersion& version,
                                         platform::Instant syncedAt, const std::vector<StoreProperty>& fills)
{
    // With no properties to watch, a later change could not be noticed, so an earlier note for the
    // key is dropped as well.
    if (fills.empty()) {
        state_->appliedSnapshots.erase(key);
        return;
    }
    // The counts are read at this moment, so call this after the properties are filled; otherwise
    // the filling itself would make the note look outdated.
    state_->appliedSnapshots.insert_or_assign(
        key, State::AppliedSnapshot{version, syncedAt, changeCountsOf(observation_, fills)});
}

std::optional<platform::Instant> WorkspaceStore::appliedSnapshotSyncedAt(const SnapshotKey& key,
                                                                         const SnapshotVersion& version,
                                                                         const std::vector<StoreProperty>& fills) const
{
    if (fills.empty()) return std::nullopt;
    const auto found = state_->appliedSnapshots.find(key);
    if (found == state_->appliedSnapshots.end() || !(found->second.version == version)) return std::nullopt;
    // If a property stood at 4 when noted and stands at 5 now, something has written to it since,
    // and the snapshot no longer counts as applied.
    if (found->second.changeCounts != changeCountsOf(observation_, fills)) return std::nullopt;
    return found->second.syncedAt;
}

void WorkspaceStore::markOnline()
{
    setConnection(ConnectionState::online(state_->clock()));
}

void WorkspaceStore::markOffline(std::optional<platform::Instant> snapshotSyncedAt)
{
    auto lastSynced = connection().lastSyncedAt();
    // Keeps the later time, so an old snapshot cannot set the last sync back: 10:00 known and
    // 09:00 from the snapshot stays 10:00. With neither, the time is absent.
    if (snapshotSyncedAt) lastSynced = lastSynced ? std::max(*lastSynced, *snapshotSyncedAt) : *snapshotSyncedAt;
    setConnection(ConnectionState::offline(lastSynced));
}

bool WorkspaceStore::endSessionIfCurrent(std::int64_t generation)
{
    // A load begun under an earlier session must not end the present one.
    if (generation != state_->sessionGeneration) return false;
    resetSession();
    return true;
}

void WorkspaceStore::handleLoadFailure(const WorkspaceError& error, std::int64_t startEpoch, std::int64_t generation,
                                       const std::function<std::optional<platform::Instant>()>& reapplySnapshot,
                                       const std::function<bool()>& handleNotFound)
{
    using Case = WorkspaceError::Case;
    if (error.kind() == Case::sessionEnded) {
        // Tested before the company epoch, because a session's end matters even if the company has
        // changed meanwhile. The error is set after the reset and only if the reset took place.
        if (endSessionIfCurrent(generation)) setLastError(error);
        return;
    }
    // The company has changed since the load began, so its failure is dropped without a trace.
    if (companyEpoch() != startEpoch) return;
    if (const auto* apiError = error.apiError(); apiError && apiError->status() == 404) {
        // A handler that returns false lets the 404 go on to the general handling below.
        if (handleNotFound && handleNotFound()) return;
    }
    if (error.kind() == Case::offline) {
        // The snapshot is reapplied only when offline, and its sync time feeds the connection
        // state. No last error is set on this path.
        markOffline(reapplySnapshot ? reapplySnapshot() : std::nullopt);
        return;
    }
    // During quiet loads the failure is not reported; the session and offline handling above still
    // applies to them.
    if (!quietLoads.get()) setLastError(error);
}

} // namespace kestrove
