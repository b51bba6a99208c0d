/*
 * Checks the store's shared way of loading an endpoint: show a saved snapshot if asked, send the
 * request, then apply and save the answer, or on failure fall back on the snapshot, report the
 * error or drop the outcome. The loads built here write what they apply into a shared log, so the
 * log's order is the order in which values arrived. Calling reset() while a request is out makes
 * its company the one left behind, and resetSession() does so for the session; the tests differ
 * mostly in what happens between the request and its outcome.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include "KestroveKit/Async/OffMain.h"
#include "Platform/Files.h"

#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Options for one load, starting from the overview key with nothing shown first. The methods
// change a copy and return it, so they can be chained on a temporary and leave the original as it
// was.
struct LoadOptions {
    std::optional<SnapshotKey> key = SnapshotKey::overview();
    bool showCached = false;
    bool handleNotFound = false;
    std::optional<Named> notFoundValue;

    LoadOptions withKey(std::optional<SnapshotKey> k) const { auto o = *this; o.key = std::move(k); return o; }
    LoadOptions shown() const { auto o = *this; o.showCached = true; return o; }
    LoadOptions handled() const { auto o = *this; o.handleNotFound = true; return o; }
    LoadOptions standingFor(std::string name) const { auto o = *this; o.notFoundValue = Named{std::move(name)}; return o; }
};

// The parameters are taken by value because a coroutine outlives the call that made it: its frame
// needs its own store pointer, options and log.
Task<void> loadNamed(std::shared_ptr<WorkspaceStore> store, LoadOptions options, Log log)
{
    CachedLoad<Named> load;
    load.endpoint = namedEndpoint("things");
    load.cacheKey = options.key;
    load.showCached = options.showCached;
    load.notFoundValue = options.notFoundValue;
    // The callback is set just when asked for, since having one at all changes what a 404 means to
    // the load.
    if (options.handleNotFound) load.onNotFound = [log] { log->push_back("not found"); };
    // Logging the number of active requests shows when a value is applied: 0 means the load's own
    // request was not yet counted, or was already counted off.
    load.apply = [log, store](Named value) {
        log->push_back(value.name + " with " + std::to_string(store->activeRequests()) + " in flight");
    };
    co_await store->loadCached(std::move(load));
}

Task<void> quietLoad(std::shared_ptr<WorkspaceStore> store, LoadOptions options, Log log)
{
    // Quietness is not a field of the load. It is a value in force while the inner task runs, so
    // the same load can be tried both ways.
    co_await WorkspaceStore::quietLoads.withValue(true, loadNamed(store, options, log));
}

class CachedLoaderTest : public StoreTest {
protected:
    // Loads get copies of this handle to one shared list, so entries keep coming in when a test
    // replaces the store.
    Log log = makeLog();

    TaskHandle<void> load(LoadOptions options = {}) { return start(loadNamed(store, options, log)); }
    TaskHandle<void> loadQuietly(LoadOptions options = {}) { return start(quietLoad(store, options, log)); }

    // Answers one held request for the path. With two loads out, a second call is needed for the
    // other one.
    void answer(int status, std::string body = {})
    {
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "things", status, std::move(body)));
        run();
    }
    void failTransport()
    {
        run();
        ASSERT_TRUE(transport->fail(HTTPMethod::get, "things", "no connection"));
        run();
    }
    // Writes to the cache behind the store's back: the store has not applied this value and knows
    // nothing of its sync time.
    void storeSnapshot(const std::string& name, const char* time, SnapshotKey key = SnapshotKey::overview())
    {
        cache.save(namedBody(name), key, at(time));
    }
    // A load of the overview's snapshot that counts its decodings and logs what it applies.
    CachedLoad<Named> countingLoad(std::shared_ptr<int> decodes)
    {
        CachedLoad<Named> counted;
        counted.endpoint = namedEndpoint("things");
        // The original decode is copied into the capture before the member is replaced; calling
        // the member from inside instead would make the function call itself.
        counted.endpoint.decode = [decodes, decode = counted.endpoint.decode](std::string_view body) {
            ++*decodes;
            return decode(body);
        };
        counted.cacheKey = SnapshotKey::overview();
        counted.apply = [log = log](Named value) { log->push_back(value.name); };
        return counted;
    }
    // Reads from disk rather than from the store, so it shows what was saved. A missing snapshot
    // gives an empty optional.
    std::optional<Snapshot<Named>> snapshot(SnapshotKey key = SnapshotKey::overview())
    {
        return cache.load(key, namedEndpoint());
    }
};

TEST_F(CachedLoaderTest, ShowsTheSnapshotFirstWhenAskedThenTheAnswerAndSavesIt)
{
    storeSnapshot("stored", "2026-03-01T09:00:00Z");
    NotificationRecorder recorder(store);
    load(LoadOptions().shown());
    answer(200, namedBody("fresh"));
    // Both entries say 0 because the snapshot comes before the request is counted and the answer
    // after it is counted off.
    EXPECT_EQ(*log, (std::vector<std::string>{"stored with 0 in flight", "fresh with 0 in flight"}));
    const auto now = at("2026-03-01T10:00:00Z");
    EXPECT_EQ(store->connection(), ConnectionState::online(now));
    ASSERT_TRUE(snapshot());
    EXPECT_EQ(snapshot()->value.name, "fresh");
    EXPECT_EQ(snapshot()->syncedAt, now);
    // This pins the file's form: the answer's body as received, in base64, next to the sync time
    // with milliseconds.
    EXPECT_EQ(platform::readFile(cache.fileOf(SnapshotKey::overview())),
              "{\"payload\":\"" + base64Encoded(namedBody("fresh")) + "\",\"syncedAt\":\"2026-03-01T10:00:00.000Z\"}");
}

TEST_F(CachedLoaderTest, NothingIsShownFirstWithoutAskingOrWithoutAReadableSnapshot)
{
    // This file stays in place throughout, so it is there to be shown, first to a load that does
    // not ask for it and finally to a store that has no cache.
    storeSnapshot("stored", "2026-03-01T09:00:00Z");
    load(LoadOptions());
    answer(200, namedBody("a"));
    // This key has no file, and the next one has a file that cannot be read. Both simply go on to
    // the request without an error.
    load(LoadOptions().withKey(SnapshotKey::task(5)).shown());
    answer(200, namedBody("b"));
    platform::writeFileAtomically(cache.fileOf(SnapshotKey::inbox()), "garbage");
    load(LoadOptions().withKey(SnapshotKey::inbox()).shown());
    answer(200, namedBody("c"));
    // This store has no cache at all, so nothing is shown first although the overview's file
    // exists.
    store = makeStore(std::nullopt);
    load(LoadOptions().shown());
    answer(200, namedBody("d"));
    EXPECT_EQ(*log, (std::vector<std::string>{"a with 0 in flight", "b with 0 in flight", "c with 0 in flight",
                                              "d with 0 in flight"}));
}

TEST_F(CachedLoaderTest, AnAnswerForACompanyLeftBehindIsDropped)
{
    storeSnapshot("earlier", "2026-03-01T09:00:00Z");
    store->setConnection(ConnectionState::connecting());
    load();
    run();
    // The request is already out when the company changes. Its answer must leave three things
    // alone: the log, the saved snapshot and the connection.
    store->reset();
    answer(200, namedBody("late"));
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(snapshot()->value.name, "earlier");
    EXPECT_EQ(store->connection(), ConnectionState::connecting());
}

// A view cancels its load when it leaves or asks again for a new key; the load still finishes
// with whatever its request gives, as any other load does.
TEST_F(CachedLoaderTest, ACancelledLoadStillAppliesItsOutcome)
{
    storeSnapshot("earlier", "2026-03-01T09:00:00Z");
    store->setConnection(ConnectionState::connecting());
    auto loading = load();
    run();
    loading.cancel();
    answer(200, namedBody("late"));
    EXPECT_EQ(*log, std::vector<std::string>{"late with 0 in flight"});
    EXPECT_EQ(snapshot()->value.name, "late");
    EXPECT_TRUE(store->connection().isOnline());

    // The 401 has to come last because it signs out, and the check after the loop relies on that
    // state. The cancelled loads still report both failures.
    for (const auto& [status, kind] : std::vector<std::pair<int, WorkspaceError::Case>>{
             {500, WorkspaceError::Case::api}, {401, WorkspaceError::Case::sessionEnded}}) {
        SCOPED_TRACE(status);
        loading = load();
        run();
        loading.cancel();
        answer(status);
        ASSERT_TRUE(store->lastError());
        EXPECT_EQ(store->lastError()->kind(), kind);
    }
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
}

TEST_F(CachedLoaderTest, WithoutAKeyOrWithAFailedSaveTheStoreStillGoesOnline)
{
    store->setLastError(WorkspaceError::offline());
    load(LoadOptions().withKey(std::nullopt));
    answer(200, namedBody("a"));
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:00Z")));
    // Without a key nothing is saved, so the cache's directory has not even been created.
    EXPECT_FALSE(std::filesystem::exists(cache.directory()));

    // An ordinary file stands where the cache would need a directory, so the save must fail.
    platform::writeFileAtomically(folder.path() / "blocked", "x");
    store = makeStore(SnapshotCache(folder.path() / "blocked" / "cache", serverAddress));
    // Moves the clock so that the online time of the second load, 10:00:01, cannot be mistaken for
    // the first one's.
    wall->advance(std::chrono::seconds(1));
    load();
    answer(200, namedBody("b"));
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:01Z")));
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(log->size(), 2u);
}

TEST_F(CachedLoaderTest, ASuccessLeavesAnEarlierError)
{
    store->setLastError(WorkspaceError::offline());
    load();
    answer(200, namedBody("a"));
    // The earlier error survives the successful answer: this load does not clear lastError by
    // itself.
    EXPECT_EQ(store->lastError(), WorkspaceError::offline());
}

TEST_F(CachedLoaderTest, A401OfThisSessionEndsItWhateverTheEpochAndTheQuietFlag)
{
    storeSnapshot("kept", "2026-03-01T09:00:00Z");
    loadQuietly();
    run();
    // This moves the epoch but keeps the session, so the two are told apart: other outcomes would
    // now be dropped, but a 401 concerns the session and still counts.
    store->reset();
    answer(401);
    EXPECT_EQ(store->lastError(), WorkspaceError::sessionEnded());
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
    // Ending the session removes the saved token, the client's token and the whole cache
    // directory, along with the snapshot stored above.
    EXPECT_EQ(tokens->load(), std::nullopt);
    EXPECT_EQ(store->client().token, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(cache.directory()));
    EXPECT_TRUE(log->empty());
}

TEST_F(CachedLoaderTest, A401FromASessionAlreadyLeftIsDropped)
{
    load();
    run();
    // Signed out and in again while the request was out.
    store->resetSession();
    store->editClient([](APIClient& client) { client.token = "token-2"; });
    tokens->save("token-2");
    store->setConnection(ConnectionState::online(at("2026-03-01T09:30:00Z")));
    // Acting on this 401 would delete token-2 and sign out the new session, which the server has
    // not refused. The outcome is therefore matched to the session that sent the request.
    answer(401);
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(tokens->load(), "token-2");
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T09:30:00Z")));
}

TEST_F(CachedLoaderTest, OfflineShowsTheSnapshotWithTheLaterOfTheTwoSyncTimes)
{
    struct Row {
        const char* what;
        ConnectionState before;
        // Empty means that no snapshot is written for the row, which is different from a row
        // without a key, where the file exists but the load does not name it.
        std::optional<const char*> snapshotTime;
        std::optional<SnapshotKey> key;
        ConnectionState after;
        std::vector<std::string> applied;
    };
    const auto ten = at("2026-03-01T10:00:00Z");
    // The offline time is the later of the last contact and the snapshot's sync: 10:00 against
    // 09:00 gives 10:00, and against 10:05 gives 10:05. While connecting there is no contact time,
    // so the snapshot's counts alone, and without a key there is no time at all.
    const Row rows[] = {
        {"older snapshot", ConnectionState::online(ten), "2026-03-01T09:00:00Z", SnapshotKey::overview(),
         ConnectionState::offline(ten), {"stored with 0 in flight"}},
        {"newer snapshot", ConnectionState::online(ten), "2026-03-01T10:05:00Z", SnapshotKey::overview(),
         ConnectionState::offline(at("2026-03-01T10:05:00Z")), {"stored with 0 in flight"}},
        {"snapshot while connecting", ConnectionState::connecting(), "2026-03-01T09:00:00Z", SnapshotKey::overview(),
         ConnectionState::offline(at("2026-03-01T09:00:00Z")), {"stored with 0 in flight"}},
        {"no key while connecting", ConnectionState::connecting(), "2026-03-01T09:00:00Z", std::nullopt,
         ConnectionState::offline(std::nullopt), {}},
        {"offline keeps its time", ConnectionState::offline(ten), std::nullopt, SnapshotKey::overview(),
         ConnectionState::offline(ten), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        log->clear();
        // Folder and store are both made anew for each row. A store remembers which snapshot it
        // has applied, and that memory would change what the next row applies.
        cache.removeFolder();
        if (row.snapshotTime) storeSnapshot("stored", *row.snapshotTime);
        store = makeStore(cache);
        store->setConnection(row.before);
        load(LoadOptions().withKey(row.key));
        failTransport();
        EXPECT_EQ(store->connection(), row.after);
        EXPECT_EQ(*log, row.applied);
        EXPECT_FALSE(store->lastError());
    }
}

TEST_F(CachedLoaderTest, OfflineAppliesTheSnapshotShownFirstAgainAndReadsItOnlyWhenItWasRewritten)
{
    auto decodes = std::make_shared<int>(0);
    // Starts a load that shows the snapshot first and stops with its request out, so a test can
    // change the file before the request fails.
    const auto loadCounting = [&] {
        auto counted = countingLoad(decodes);
        counted.showCached = true;
        start(store->loadCached(std::move(counted)));
        run();
    };

    storeSnapshot("stored", "2026-03-01T09:00:00Z");
    loadCounting();
    failTransport();
    // The value is applied twice but decoded once: the failure reuses the value decoded at the
    // start, since the file is still the same.
    EXPECT_EQ(*log, (std::vector<std::string>{"stored", "stored"}));
    EXPECT_EQ(*decodes, 1) << "the file was not read again";

    log->clear();
    *decodes = 0;
    loadCounting();
    // The sync time is the same as before, so noticing this rewrite cannot rest on that time
    // alone.
    storeSnapshot("rewritten", "2026-03-01T09:00:00Z");
    failTransport();
    EXPECT_EQ(*log, (std::vector<std::string>{"stored", "rewritten"}));
    // One decoding for the value shown first and one for the rewritten file.
    EXPECT_EQ(*decodes, 2);

    log->clear();
    loadCounting();
    // The file goes away after its value was shown. The load must not apply the value it still has
    // in hand, because the cache no longer vouches for it.
    cache.remove(SnapshotKey::overview());
    failTransport();
    EXPECT_EQ(*log, (std::vector<std::string>{"rewritten"})) << "a removed snapshot is not put back";
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:00:00Z")));
}

TEST_F(CachedLoaderTest, OfflineDecodesTheSnapshotAgainOnlyWhenItOrWhatItFilledChanged)
{
    auto decodes = std::make_shared<int>(0);
    // The loads refer to this list instead of copying it, so a step can change what the load says
    // it fills.
    std::vector<StoreProperty> fills{StoreProperty::people};
    const auto loadFailing = [&] {
        auto counted = countingLoad(decodes);
        counted.fills = [&fills] { return fills; };
        start(store->loadCached(std::move(counted)));
        *decodes = 0;
        // Cleared before the failure is delivered, so the step's expectations cover what the
        // offline fallback does and nothing from earlier steps.
        log->clear();
        failTransport();
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        int decodes;
        std::vector<std::string> applied;
        // Rows that leave this out expect the first snapshot's time; after the rewrite they give
        // 09:30.
        const char* syncedAt = "2026-03-01T09:00:00Z";
    };
    // The order of the steps matters, as each builds on the one before. An unchanged file is
    // skipped while the properties it fills are untouched. The empty edit of people counts as a
    // change although no value differs, whereas an edit of the company members has no effect here.
    // A load that names no properties gives nothing to compare, so it decodes every time. The
    // removed file is not decoded, yet the sync time stays at 09:30.
    const Step steps[] = {
        {"first failure", [] {}, 1, {"stored"}},
        {"nothing changed", [] {}, 0, {}},
        {"what it fills changed", [&] { store->editPeople([](std::vector<Person>&) {}); }, 1, {"stored"}},
        {"something else changed", [&] { store->editCompanyMembers([](std::vector<CompanyMember>&) {}); }, 0, {}},
        {"the file was rewritten", [&] { storeSnapshot("rewritten", "2026-03-01T09:30:00Z"); }, 1, {"rewritten"}, "2026-03-01T09:30:00Z"},
        {"the company was left", [&] { store->reset(); }, 1, {"rewritten"}, "2026-03-01T09:30:00Z"},
        {"it names nothing it fills", [&] { fills.clear(); }, 1, {"rewritten"}, "2026-03-01T09:30:00Z"},
        {"still naming nothing", [] {}, 1, {"rewritten"}, "2026-03-01T09:30:00Z"},
        {"the file was removed", [&] { fills = {StoreProperty::people}; cache.remove(SnapshotKey::overview()); }, 0,
         {}, "2026-03-01T09:30:00Z"},
    };
    storeSnapshot("stored", "2026-03-01T09:00:00Z");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        loadFailing();
        EXPECT_EQ(*decodes, step.decodes);
        EXPECT_EQ(*log, step.applied);
        EXPECT_EQ(store->connection(), ConnectionState::offline(at(step.syncedAt)));
    }
}

TEST_F(CachedLoaderTest, OfflineKeepsACopyHeldFromANewerSync)
{
    load();
    answer(200, namedBody("fresh"));
    // The file is now older, synced at 09:00, than the copy the store got at 10:00. Applying it on
    // a failure would put old data on screen.
    storeSnapshot("older", "2026-03-01T09:00:00Z");
    wall->advance(std::chrono::minutes(1));
    load();
    failTransport();
    EXPECT_EQ(*log, (std::vector<std::string>{"fresh with 0 in flight"}));
    // The offline time is that of the last sync, 10:00, and not that of the failure a minute
    // later.
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T10:00:00Z")));

    // Once the company's data is emptied, the snapshot is all there is.
    store->reset();
    load();
    failTransport();
    // The reset took away the newer copy, so the same file that was passed over before is now
    // applied.
    EXPECT_EQ(log->back(), "older with 0 in flight");
}

// Read on a worker, the snapshot lands after the load has started: only what still holds then is
// shown. The worker's decoding waits at a gate the test opens.
TEST_F(CachedLoaderTest, ASnapshotReadOffMainIsShownUnlessTheCompanyLeftOrANewerCopyCameMeanwhile)
{
    struct Case {
        const char* what;
        // Runs while the worker is stopped inside decode, after it has read the file and before
        // its value comes back.
        std::function<void(TaskHandle<void>&)> meanwhile;
        std::vector<std::string> applied;
    };
    const Case cases[] = {
        {"nothing", [](TaskHandle<void>&) {}, {"stored", "fresh"}},
        {"the load was cancelled", [](TaskHandle<void>& loading) { loading.cancel(); }, {"stored", "fresh"}},
        {"the company was left", [&](TaskHandle<void>&) { store->reset(); }, {}},
        {"a newer copy came",
         [&](TaskHandle<void>&) {
             // This load does not show a snapshot, so its request goes out at once. It is the one
             // that is answered here, because the first load has sent nothing yet.
             auto plain = countingLoad(std::make_shared<int>(0));
             start(store->loadCached(std::move(plain)));
             answer(200, namedBody("newer"));
         },
         {"newer", "fresh"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        store = makeStore(cache);
        // Set on each new store, since the flag belongs to the store and the loop replaces it.
        store->readsSnapshotsOffMain() = true;
        log->clear();
        storeSnapshot("stored", "2026-03-01T09:00:00Z");
        std::promise<void> gate;
        // The worker has read the file once it decodes: what happens meanwhile comes after the read.
        auto reached = std::make_shared<std::promise<void>>();
        // The answer is decoded by the same function, and setting a promise a second time throws,
        // so the first call alone may signal.
        auto reachedOnce = std::make_shared<std::atomic<bool>>(false);
        auto decoding = reached->get_future();
        auto load = countingLoad(std::make_shared<int>(0));
        load.showCached = true;
        // The future is shared so that the lambda can be copied into the decode function. Once the
        // gate is open, waiting on it returns at once for the answer's decoding.
        load.endpoint.decode = [opened = gate.get_future().share(), reached, reachedOnce,
                                decode = load.endpoint.decode](std::string_view body) {
            if (!reachedOnce->exchange(true)) reached->set_value();
            opened.wait();
            return decode(body);
        };
        auto loading = start(store->loadCached(std::move(load)));
        run();
        // Blocks the test until the worker is inside decode. Without it, the step below could
        // change things before the file was read.
        decoding.wait();
        EXPECT_EQ(transport->heldCount(), 0U) << "the request waits for the snapshot";
        testCase.meanwhile(loading);
        gate.set_value();
        // Keeps the executor going until the worker is done; a plain run could return while the
        // decoding is still under way.
        executor->runUntil([] { return offMainWorkInFlight() == 0; });
        run();
        // The helper asserts that a request is held, so it is called just when there is one.
        if (transport->heldCount() > 0) answer(200, namedBody("fresh"));
        EXPECT_EQ(*log, testCase.applied);
    }
}

// Offline, a snapshot that must be decoded again is read on a worker too.
TEST_F(CachedLoaderTest, ASnapshotReadOffMainIsAlsoReadAgainOffMainWhenOffline)
{
    store->readsSnapshotsOffMain() = true;
    const auto mainThread = std::this_thread::get_id();
    // These counters are atomic because decode runs on a worker while the test reads them on the
    // main thread.
    auto decodes = std::make_shared<std::atomic<int>>(0);
    auto onMain = std::make_shared<std::atomic<int>>(0);
    auto load = countingLoad(std::make_shared<int>(0));
    load.showCached = true;
    load.endpoint.decode = [decodes, onMain, mainThread, decode = load.endpoint.decode](std::string_view body) {
        ++*decodes;
        if (std::this_thread::get_id() == mainThread) ++*onMain;
        return decode(body);
    };
    // Waits for the worker first and then runs what its result set off on the main thread.
    const auto settle = [&] {
        executor->runUntil([] { return offMainWorkInFlight() == 0; });
        run();
    };
    storeSnapshot("stored", "2026-03-01T09:00:00Z");
    start(store->loadCached(std::move(load)));
    settle();
    // The file changes after its first value was shown, so the failure has to decode again: two
    // decodings, and none of them on the main thread.
    storeSnapshot("rewritten", "2026-03-01T09:30:00Z");
    failTransport();
    settle();
    EXPECT_EQ(*log, (std::vector<std::string>{"stored", "rewritten"}));
    EXPECT_EQ(*decodes, 2);
    EXPECT_EQ(*onMain, 0);
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:30:00Z")));
}

TEST_F(CachedLoaderTest, FailuresForACompanyLeftBehindAreDropped)
{
    storeSnapshot("stored", "2026-03-01T09:00:00Z");
    store->setConnection(ConnectionState::online(at("2026-03-01T09:30:00Z")));
    load();
    // Two loads are out before the reset, so one can fail in the transport and the other with a
    // 500. Unless dropped, the first would turn the connection offline and the second would set
    // lastError.
    load();
    run();
    store->reset();
    failTransport();
    answer(500);
    EXPECT_TRUE(log->empty());
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T09:30:00Z")));
}

TEST_F(CachedLoaderTest, NotFoundMeansWhatTheCallerSays)
{
    load(LoadOptions().handled().standingFor("empty"));
    answer(404);
    load(LoadOptions().standingFor("empty"));
    answer(404);
    // With both a callback and a value given, the callback alone runs. A value without a callback
    // goes through apply like any answer.
    EXPECT_EQ(*log, (std::vector<std::string>{"not found", "empty with 0 in flight"}));
    EXPECT_FALSE(store->lastError());

    load();
    answer(404);
    ASSERT_TRUE(store->lastError());
    // With neither given, the 404 is an error like others and is reported.
    EXPECT_EQ(store->lastError()->apiError()->status(), 404);
}

TEST_F(CachedLoaderTest, OtherFailuresReportUnlessQuiet)
{
    const auto online = ConnectionState::online(at("2026-03-01T09:00:00Z"));
    store->setConnection(online);
    loadQuietly();
    answer(500);
    loadQuietly();
    // A 200 whose body cannot be decoded is a failure too, and the quiet flag silences it like the
    // 500.
    answer(200, "{\"nom\":1}");
    EXPECT_FALSE(store->lastError());

    load();
    answer(500);
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->code(), "server_error");
    load();
    answer(200, "{\"nom\":1}");
    // The newer failure replaces the code of the earlier one.
    EXPECT_EQ(store->lastError()->code(), "unreadable_response");
    // The server did answer in these cases, even if uselessly, so the connection stays online with
    // its old time.
    EXPECT_EQ(store->connection(), online);
    EXPECT_TRUE(log->empty());
}

} // namespace
} // namespace kestrove::test
