#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>

namespace kestrove {

void WorkspaceStore::saveSnapshot(const SnapshotKey& key, std::string_view body, platform::Instant syncedAt)
{
    const auto& held = cache();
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
    state_->heldSyncs[key] = syncedAt;
}

void WorkspaceStore::markOnline()
{
    setConnection(ConnectionState::online(state_->clock()));
}

void WorkspaceStore::markOffline(std::optional<platform::Instant> snapshotSyncedAt)
{
    auto lastSynced = connection().lastSyncedAt();
    if (snapshotSyncedAt) lastSynced = lastSynced ? std::max(*lastSynced, *snapshotSyncedAt) : *snapshotSyncedAt;
    setConnection(ConnectionState::offline(lastSynced));
}

bool WorkspaceStore::endSessionIfCurrent(std::int64_t generation)
{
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
        if (endSessionIfCurrent(generation)) setLastError(error);
        return;
    }
    if (companyEpoch() != startEpoch) return;
    if (const auto* apiError = error.apiError(); apiError && apiError->status() == 404) {
        if (handleNotFound && handleNotFound()) return;
    }
    if (error.kind() == Case::offline) {
        markOffline(reapplySnapshot ? reapplySnapshot() : std::nullopt);
        return;
    }
    if (!quietLoads.get()) setLastError(error);
}

} // namespace kestrove
