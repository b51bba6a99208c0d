#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

namespace kestrove {

bool WorkspaceStore::isSendingInboxAnswer(const std::string& key) const
{
    return sendingInboxKeys().contains(key);
}

void WorkspaceStore::beginInboxAnswer(const std::string& key)
{
    if (sendingInboxKeys().contains(key))
        throw WorkspaceError::api(APIError(409, "already_sending", "That answer is already on its way."));
    editSendingInboxKeys([&](KeySet& keys) { keys.insert(key); });
}

void WorkspaceStore::endInboxAnswer(const std::string& key, bool succeeded, std::int64_t startEpoch)
{
    // After a change of company the keys were emptied; the same key may name another company's item.
    if (companyEpoch() != startEpoch) return;
    editSendingInboxKeys([&](KeySet& keys) { keys.erase(key); });
    if (!succeeded) return;
    const auto answeredAt = executor()->now();
    editAnsweredInboxKeys([&](KeyMoments& moments) { moments.insert_or_assign(key, answeredAt); });
    scheduleFollowUps({}, std::nullopt, std::nullopt);
}

Task<void> WorkspaceStore::loadInbox()
{
    const auto startedAt = executor()->now();
    const auto put = [startedAt](WorkspaceStore& store, Inbox value) {
        store.setReceivedInbox(std::move(value));
        // An answer given after this load began may still be listed in what it brought.
        auto kept = store.answeredInboxKeys();
        std::erase_if(kept, [&](const auto& entry) { return entry.second <= startedAt; });
        store.setAnsweredInboxKeys(std::move(kept));
    };
    return loadCached(cachedLoadInto(*this, API::inbox(), SnapshotKey::inbox(), put));
}

} // namespace kestrove
