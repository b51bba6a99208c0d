#pragma once

// The store's request routes and its cached loader. Every route works on a copy of `client`
// taken as the request starts, so a later change of token or company never reaches a request in
// flight; the copies share the transport and the memory of sent request ids.
//
//  request   counted: activeRequests +1 before the send and -1 after it, on every way out; gives
//            the decoded answer with the body as received; errors pass through unchanged.
//  counted   the same counting around a job that sends by itself.
//  send      online-marking, for changes: request, then connection online; a failure becomes a
//            WorkspaceError (a 401 of the current session resets it and is sessionEnded; a 401
//            of a session already left changes nothing and stays the server's `api` refusal;
//            no connection marks the store offline) and is thrown. An outcome for a session
//            already left leaves connection alone. No epoch check, never lastError.
//  loadCached  for loads: never throws; see below.

#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Store/SnapshotCache.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace kestrove {

// What the cached loader is asked to do.
template <class Value>
struct CachedLoad {
    // The request; its decoding step also reads the snapshot back.
    Endpoint<Value> endpoint;
    // The resource's snapshot; none: nothing is read, shown or saved.
    std::optional<SnapshotKey> cacheKey;
    // What a 404 stands for; none: a 404 is an ordinary failure.
    std::optional<Value> notFoundValue;
    // Show the snapshot before asking (callers ask only while nothing of the resource is held).
    bool showCached = false;
    // Runs on a 404, before notFoundValue is considered.
    std::function<void()> onNotFound;
    // Puts a value into the store, on the store's thread.
    std::function<void(Value)> apply;
    // The observed properties apply writes, asked as a snapshot is applied: only when apply writes
    // nothing else, and leaves them unnotified for a value equal to the one held. While the file
    // and these properties stay unchanged, an offline failure skips decoding the snapshot again.
    // None, or an empty list: it is decoded and applied again each time.
    std::function<std::vector<StoreProperty>()> fills;
};

// The common shape of a load: `put(store, value)` applies the value while the store lives; no
// snapshot shown first, no meaning for a 404.
template <class Value, class Put>
CachedLoad<Value> cachedLoadInto(WorkspaceStore& store, Endpoint<Value> endpoint,
                                 std::optional<SnapshotKey> cacheKey, Put put)
{
    CachedLoad<Value> load;
    load.endpoint = std::move(endpoint);
    load.cacheKey = std::move(cacheKey);
    load.apply = [weak = store.weak_from_this(), put = std::move(put)](Value value) {
        if (auto held = weak.lock()) put(*held, std::move(value));
    };
    return load;
}

// The same, with `missing(store)` taking the place of a 404 failure.
template <class Value, class Put, class Missing>
CachedLoad<Value> cachedLoadInto(WorkspaceStore& store, Endpoint<Value> endpoint,
                                 std::optional<SnapshotKey> cacheKey, Put put, Missing missing)
{
    auto load = cachedLoadInto(store, std::move(endpoint), std::move(cacheKey), std::move(put));
    load.onNotFound = [weak = store.weak_from_this(), missing = std::move(missing)] {
        if (auto held = weak.lock()) missing(*held);
    };
    return load;
}

namespace detail {

// The store's cache as its current company's (or as no company's while none is chosen): it reads
// only the snapshots saved for that company and names it in those it saves. None without a cache.
std::optional<SnapshotCache> companySnapshots(const WorkspaceStore& store);

template <class T>
Task<Answered<T>> countedRequest(std::shared_ptr<WorkspaceStore> store, Endpoint<T> endpoint)
{
    store->setActiveRequests(store->activeRequests() + 1);
    std::optional<Answered<T>> answer;
    std::exception_ptr failure;
    try {
        const APIClient client = store->client();
        HTTPRequest request = client.makeRequest(endpoint);
        std::string body = co_await successfulAnswerBody(client.transport(), std::move(request));
        T value = decodeAnswer(endpoint.decode, body);
        answer.emplace(Answered<T>{std::move(value), std::move(body)});
    } catch (...) {
        failure = std::current_exception();
    }
    store->setActiveRequests(store->activeRequests() - 1);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*answer);
}

// Runs `job`, then `settle` with whether it succeeded, on either way out; the job's value or
// error passes through unchanged.
template <class R>
Task<R> settledJob(Task<R> job, std::function<void(bool)> settle)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<R>) {
        try {
            co_await std::move(job);
        } catch (...) {
            failure = std::current_exception();
        }
        settle(!failure);
        if (failure) std::rethrow_exception(failure);
    } else {
        std::optional<R> value;
        try {
            value.emplace(co_await std::move(job));
        } catch (...) {
            failure = std::current_exception();
        }
        settle(!failure);
        if (failure) std::rethrow_exception(failure);
        co_return std::move(*value);
    }
}

template <class R>
Task<R> countedJob(std::shared_ptr<WorkspaceStore> store, Task<R> job)
{
    store->setActiveRequests(store->activeRequests() + 1);
    std::function<void(bool)> settle = [store](bool) { store->setActiveRequests(store->activeRequests() - 1); };
    co_return co_await settledJob<R>(std::move(job), std::move(settle));
}

template <class T>
Task<Answered<T>> onlineMarkingSend(std::shared_ptr<WorkspaceStore> store, Endpoint<T> endpoint)
{
    const auto generation = store->sessionGeneration();
    std::optional<Answered<T>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(std::move(endpoint)));
    } catch (...) {
        failure = std::current_exception();
    }
    // An outcome that arrives after its session ended (signed out, or another token since) says
    // nothing about the session now held: it must not bring a signed-out store back to online.
    const bool sameSession = store->sessionGeneration() == generation;
    if (answer) {
        if (sameSession) store->markOnline();
        co_return std::move(*answer);
    }
    auto error = WorkspaceError::from(failure);
    if (error.kind() == WorkspaceError::Case::sessionEnded && !store->endSessionIfCurrent(generation)) {
        // The session it answers was already left: report the refusal as the server's own, so
        // that nobody signs the current session out for it.
        try {
            std::rethrow_exception(failure);
        } catch (const APIError& refusal) {
            throw WorkspaceError::api(refusal);
        } catch (...) {
        }
    }
    if (error.kind() == WorkspaceError::Case::offline && sameSession) store->markOffline();
    throw error;
}

template <class Value>
struct ReadSnapshot {
    Snapshot<Value> snapshot;
    SnapshotCache::Version version;
};

// Everything it touches is its own copy, so it may run on a worker.
template <class Value>
std::optional<ReadSnapshot<Value>> readSnapshot(SnapshotCache cache, SnapshotKey key, DecodeStep<Value> decode)
{
    SnapshotCache::Version version;
    auto snapshot = cache.load<Value>(key, decode, &version);
    if (!snapshot) return std::nullopt;
    return ReadSnapshot<Value>{std::move(*snapshot), version};
}

// readSnapshot on the worker lane of local work. A cancelled load still applies what it reads, as
// it does its answer.
template <class Value>
Task<std::optional<ReadSnapshot<Value>>> readSnapshotOffMain(SnapshotCache cache, SnapshotKey key,
                                                             DecodeStep<Value> decode)
{
    Task<std::optional<ReadSnapshot<Value>>> reading =
        offMainOn(OffMainLane::local, &readSnapshot<Value>, std::move(cache), std::move(key), std::move(decode));
    co_return co_await unaffectedByCancellation(std::move(reading));
}

template <class Value>
Task<void> cachedLoad(std::shared_ptr<WorkspaceStore> store, CachedLoad<Value> load)
{
    const auto epoch = store->companyEpoch();
    // The snapshot shown first, with the version of the file it came from. Offline, the request
    // fails and the snapshot is applied again: while the file is still that version, the copy
    // kept here is what reading and decoding it a second time would give.
    std::optional<Snapshot<Value>> shown;
    std::optional<SnapshotCache::Version> shownVersion;
    const auto fills = [&load] { return load.fills ? load.fills() : std::vector<StoreProperty>{}; };
    if (load.showCached && load.cacheKey && store->cache()) {
        const auto readGeneration = store->sessionGeneration();
        std::optional<ReadSnapshot<Value>> read;
        if (store->readsSnapshotsOffMain()) {
            read = co_await readSnapshotOffMain<Value>(*companySnapshots(*store), *load.cacheKey, load.endpoint.decode);
        } else {
            read = readSnapshot<Value>(*companySnapshots(*store), *load.cacheKey, load.endpoint.decode);
        }
        // A read on a worker can come back after the company or the session changed. Either way
        // a copy held from a newer sync stays.
        const auto held = read ? store->heldSyncedAt(*load.cacheKey) : std::nullopt;
        if (read && store->companyEpoch() == epoch && store->sessionGeneration() == readGeneration &&
            !(held && *held > read->snapshot.syncedAt)) {
            store->noteHeldSync(*load.cacheKey, read->snapshot.syncedAt);
            shown = read->snapshot;
            shownVersion = read->version;
            load.apply(std::move(read->snapshot.value));
            store->noteAppliedSnapshot(*load.cacheKey, read->version, shown->syncedAt, fills());
        }
    }
    const auto generation = store->sessionGeneration();
    std::optional<Answered<Value>> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->request(load.endpoint));
    } catch (...) {
        failure = std::current_exception();
    }
    if (answer) {
        if (store->companyEpoch() != epoch) co_return;
        load.apply(std::move(answer->value));
        const auto now = store->clock()();
        if (load.cacheKey) {
            store->noteHeldSync(*load.cacheKey, now);
            store->saveSnapshot(*load.cacheKey, answer->body, now);
        }
        store->setConnection(ConnectionState::online(now));
        co_return;
    }
    const auto error = WorkspaceError::from(failure);
    // Offline, the snapshot is applied again: one that must be decoded again is read on a worker
    // first, as the first one was.
    std::optional<ReadSnapshot<Value>> reread;
    if (store->readsSnapshotsOffMain() && error.kind() == WorkspaceError::Case::offline && load.cacheKey &&
        store->cache() && store->companyEpoch() == epoch) {
        const auto version = store->cache()->versionOf(*load.cacheKey);
        if (version && !(shown && version == shownVersion) &&
            !store->appliedSnapshotSyncedAt(*load.cacheKey, *version, fills())) {
            reread = co_await readSnapshotOffMain<Value>(*companySnapshots(*store), *load.cacheKey, load.endpoint.decode);
        }
    }
    const std::function<std::optional<platform::Instant>()> reapplySnapshot =
        [&load, &store, &shown, &shownVersion, &reread, &fills]() -> std::optional<platform::Instant> {
        if (!load.cacheKey || !store->cache()) return std::nullopt;
        const auto& key = *load.cacheKey;
        const auto version = store->cache()->versionOf(key);
        const auto filled = fills();
        std::optional<Snapshot<Value>> snapshot;
        SnapshotCache::Version readVersion;
        std::optional<platform::Instant> syncedAt;
        if (version) syncedAt = store->appliedSnapshotSyncedAt(key, *version, filled);
        if (!syncedAt) {
            if (shown && version == shownVersion) {
                snapshot = std::move(shown);
                readVersion = *shownVersion;
            } else if (reread && version == reread->version) {
                snapshot = std::move(reread->snapshot);
                readVersion = reread->version;
            } else {
                snapshot = companySnapshots(*store)->template load<Value>(key, load.endpoint, &readVersion);
            }
            if (!snapshot) return std::nullopt;
            syncedAt = snapshot->syncedAt;
        }
        // A copy held from a newer sync than the snapshot's stays.
        const auto held = store->heldSyncedAt(key);
        if (held && *held > *syncedAt) return syncedAt;
        store->noteHeldSync(key, *syncedAt);
        if (snapshot) {
            load.apply(std::move(snapshot->value));
            store->noteAppliedSnapshot(key, readVersion, *syncedAt, filled);
        }
        return syncedAt;
    };
    const std::function<bool()> handleNotFound = [&load]() {
        if (load.onNotFound) {
            load.onNotFound();
            return true;
        }
        if (load.notFoundValue) {
            load.apply(*load.notFoundValue);
            return true;
        }
        return false;
    };
    store->handleLoadFailure(error, epoch, generation, reapplySnapshot, handleNotFound);
}

// The send's decoded answer alone, for operations that keep nothing of it.
template <class T>
Task<T> sentAnswer(std::shared_ptr<WorkspaceStore> store, Endpoint<T> endpoint)
{
    auto answer = co_await store->send(std::move(endpoint));
    co_return std::move(answer.value);
}

} // namespace detail

template <class T>
Task<Answered<T>> WorkspaceStore::request(Endpoint<T> endpoint)
{
    return detail::countedRequest<T>(shared_from_this(), std::move(endpoint));
}

template <class R>
Task<R> WorkspaceStore::counted(Task<R> job)
{
    return detail::countedJob<R>(shared_from_this(), std::move(job));
}

template <class T>
Task<Answered<T>> WorkspaceStore::send(Endpoint<T> endpoint)
{
    return detail::onlineMarkingSend<T>(shared_from_this(), std::move(endpoint));
}

// The cached loader: never throws; its caller learns the outcome from the store.
//  1. Notes companyEpoch. With showCached, a key and a cache: applies the key's snapshot, read
//     on a worker with readsSnapshotsOffMain, unless the epoch or the session moved meanwhile or
//     the store holds the resource from a newer sync.
//  2. Sends the endpoint as a counted request.
//  3. A load cancelled meanwhile: its answer and every failure but sessionEnded dropped.
//     Answer: dropped when the epoch moved; else applied, the body saved as the key's snapshot
//     (a failed save is ignored), connection online, all with one reading of the clock.
//  4. Failure, as a WorkspaceError, first match:
//     sessionEnded  resets the session and sets lastError, whatever the epoch and quietLoads,
//                   but only when it answered a request of the current session;
//     epoch moved   nothing;
//     api 404       onNotFound, else notFoundValue applied, else as below;
//     offline       the key's snapshot applied again when there is one (not even decoded while
//                   its file and what it fills are unchanged since it was applied; decoded on a
//                   worker first with readsSnapshotsOffMain), unless the
//                   store holds the resource from a newer sync; connection offline with the later of the
//                   last known sync and the snapshot's time;
//     otherwise     lastError, unless quietLoads.
template <class Value>
Task<void> WorkspaceStore::loadCached(CachedLoad<Value> load)
{
    return detail::cachedLoad<Value>(shared_from_this(), std::move(load));
}

} // namespace kestrove
