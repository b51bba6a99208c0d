/*
 * Loads the daily brief and its settings, marks the brief as seen and brings the settings' time
 * zone in line with a given one. In the loads a 404 becomes an empty value, and the apply step
 * stores it together with an "unavailable" flag, so "not loaded" and "the server has none" stay
 * distinct. The coroutines that change or match settings compare the session generation after
 * waiting and write to the store only if it is unchanged.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <exception>
#include <utility>

namespace kestrove {
namespace {

Task<void> markSeen(std::shared_ptr<WorkspaceStore> store)
{
    const auto& shown = store->brief();
    if (!shown) co_return;
    const auto generatedAt = shown->generatedAt;
    // A reference into the store, so the assignment below is what the next call compares against.
    auto& marked = store->markedBriefAt();
    if (marked == generatedAt) co_return;
    // Noted before sending, so a failed mark is not tried again for the same brief.
    marked = generatedAt;
    try {
        co_await store->request(API::markBriefSeen(generatedAt));
    } catch (...) {
        // The mark is a courtesy to the server; nothing shows its failure.
    }
}

// Settings answered for a session already left belong to another user and are dropped; a change
// of company keeps them.
Task<BriefSettings> changeSettings(std::shared_ptr<WorkspaceStore> store, BriefSettingsChange change)
{
    const auto generation = store->sessionGeneration();
    auto answer = co_await store->send(API::updateBriefSettings(change));
    if (store->sessionGeneration() == generation) {
        store->setBriefSettings(answer.value);
        store->setBriefSettingsUnavailable(false);
    }
    // The caller gets the answer even when the session has changed; only the store is left alone.
    co_return std::move(answer.value);
}

Task<void> matchTimeZone(std::shared_ptr<WorkspaceStore> store, std::string timeZone)
{
    std::optional<BriefSettings> settings = store->briefSettings();
    if (!settings) {
        // An earlier 404 ends the matching here without asking again, until a later load or update
        // clears the flag.
        if (store->briefSettingsUnavailable()) co_return;
        const auto generation = store->sessionGeneration();
        std::optional<Answered<BriefSettings>> answer;
        bool missing = false;
        try {
            answer.emplace(co_await store->send(API::briefSettings()));
        } catch (const WorkspaceError& error) {
            const auto* refusal = error.apiError();
            // Other workspace errors leave this false, so the flag is not raised and a later call
            // asks the server again.
            missing = refusal && refusal->status() == 404;
        }
        // Comes before both outcomes are written, so neither settings nor a 404 from the old
        // session reaches the new one.
        if (store->sessionGeneration() != generation) co_return;
        if (!answer) {
            if (missing) store->setBriefSettingsUnavailable(true);
            co_return;
        }
        store->setBriefSettings(answer->value);
        // The store is given the value first, because this move empties the answer.
        settings = std::move(answer->value);
    }
    // Zones are compared as plain strings: "Europe/Oslo" held and "Europe/Oslo" passed sends
    // nothing.
    if (settings->timeZone == timeZone) co_return;
    BriefSettingsChange change;
    change.timeZone = std::move(timeZone);
    try {
        co_await store->updateBriefSettings(std::move(change));
    } catch (...) {
        // Tried again after the next sign-in.
    }
}

// A load whose 404 means "the server has none", applied through the same step as an answer.
template <class T>
CachedLoad<std::optional<T>> missingAsNone(WorkspaceStore& store, const Endpoint<T>& endpoint,
                                           std::optional<SnapshotKey> cacheKey,
                                           void (WorkspaceStore::*apply)(std::optional<T>))
{
    auto load = cachedLoadInto(store, endpoint.optional(), std::move(cacheKey),
                               [apply](WorkspaceStore& held, std::optional<T> value) { (held.*apply)(std::move(value)); });
    // The outer optional says that a 404 has a value, and the empty inner one is that value.
    // Assigning nullopt here would clear the outer one instead.
    load.notFoundValue.emplace(std::nullopt);
    return load;
}

} // namespace

Task<void> WorkspaceStore::loadBrief()
{
    auto load = missingAsNone(*this, API::brief(), SnapshotKey::brief(), &WorkspaceStore::applyBrief);
    // A cached copy is wanted only while nothing is known yet; otherwise it could replace a newer
    // brief or a known absence.
    load.showCached = !brief() && !briefUnavailable();
    return loadCached(std::move(load));
}

// Keeps the pair consistent: a brief clears the flag, and no value empties the brief and raises
// it.
void WorkspaceStore::applyBrief(std::optional<DailyBrief> value)
{
    const bool missing = !value;
    setBrief(std::move(value));
    setBriefUnavailable(missing);
}

Task<void> WorkspaceStore::markBriefSeen()
{
    return markSeen(shared_from_this());
}

Task<void> WorkspaceStore::loadBriefSettings()
{
    // No snapshot key is given, unlike for the brief.
    return loadCached(missingAsNone(*this, API::briefSettings(), std::nullopt, &WorkspaceStore::applyBriefSettings));
}

void WorkspaceStore::applyBriefSettings(std::optional<BriefSettings> value)
{
    const bool missing = !value;
    setBriefSettings(std::move(value));
    setBriefSettingsUnavailable(missing);
}

Task<BriefSettings> WorkspaceStore::updateBriefSettings(BriefSettingsChange change)
{
    return changeSettings(shared_from_this(), std::move(change));
}

Task<void> WorkspaceStore::matchBriefTimeZone(std::string timeZone)
{
    return matchTimeZone(shared_from_this(), std::move(timeZone));
}

} // namespace kestrove
