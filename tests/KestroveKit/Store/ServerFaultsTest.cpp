/*
 * Puts a WorkspaceStore through two kinds of server trouble and checks that what it held
 * beforehand survives. The first test uses a real loopback connection: after one good load, each
 * case swaps the answer for the project list, loads again and compares connection, last error,
 * shown names and snapshot bytes with the state before. The second runs on a virtual clock with
 * held requests: it answers each one with 503, samples the running totals of connects and requests
 * once a second, and reads the schedule from the seconds at which a total rises.
 */
#include "tests/KestroveKit/Store/LiveTestSupport.h"

#include "KestroveKit/API/URLSessionTransport.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "Platform/Files.h"
#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

std::string projectList(std::int64_t id, const std::string& name)
{
    return nlohmann::json{{"projects", nlohmann::json::array({{{"id", id},
                                                               {"name", name},
                                                               {"key", "KV"},
                                                               {"route_colour", "blue"},
                                                               {"ongoing", false},
                                                               {"role", "lead"}}})}}
        .dump();
}

// The content type is JSON whatever the body holds, so the HTML case below differs from a good
// answer in its body alone, not in a header.
CannedResponse answering(std::string body, int status = 200)
{
    CannedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

// The store of a signed-in user over the real network transport, its requests going to a
// loopback server and its snapshots to a temporary folder.
class StoreServerFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        APIClient client(server.baseUrl(), "token-1", std::make_shared<URLSessionTransport>(noProgressLimit));
        client.companyId = 7;
        // The clock lambda holds its own shared pointer to the wall clock, so the store reads the
        // time the test advances, and the clock lives as long as the lambda does.
        store = WorkspaceStore::make(executor, std::move(client), std::make_shared<InMemoryTokenStore>("token-1"),
                                     cache, [wall = wall] { return wall->now(); },
                                     std::make_shared<InMemoryCompanyMemory>(7), nullptr);
    }

    void loadProjects()
    {
        // The real transport finishes in its own time, so the executor is run until the task is
        // done, for 60 seconds at most. A failed assertion here leaves this helper but not the
        // calling test.
        auto running = spawn(executor, store->loadProjects());
        ASSERT_TRUE(executor->runUntil([&] { return running.done(); }, 60s)) << "the load never ended";
    }

    std::vector<std::string> shownNames() const
    {
        std::vector<std::string> names;
        for (const auto& project : store->projects()) names.push_back(project.name);
        return names;
    }

    // Seconds without progress before the transport gives up; short, the cases outlast it.
    static constexpr double noProgressLimit = 0.3;
    FakeServer server;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<platform::FixedWallClock> wall =
        std::make_shared<platform::FixedWallClock>(at("2026-03-01T10:00:00Z"));
    TemporaryFolder folder;
    // Must stay below server and folder: members are initialised in the order they are declared,
    // and this initialiser reads both. The store comes last and is therefore destroyed before
    // them.
    SnapshotCache cache{folder.path() / "snapshots", server.baseUrl()};
    std::shared_ptr<WorkspaceStore> store;
};

TEST_F(StoreServerFaultsTest, EachBrokenAnswerEndsInItsErrorAndKeepsWhatWasShownAndStored)
{
    const std::string good = projectList(17, "Kestrel Vista");
    server.on("GET", "/api/v1/projects", answering(good));
    loadProjects();
    ASSERT_EQ(shownNames(), std::vector<std::string>{"Kestrel Vista"});
    // The wall clock's starting time, and so the time of the one good sync. Every offline state
    // below has to carry it on.
    const auto synced = at("2026-03-01T10:00:00Z");
    const auto storedBefore = platform::readFile(cache.fileOf(SnapshotKey::projects()));
    ASSERT_TRUE(storedBefore);

    // The body runs past 4000 bytes, so a cut at 100 or a stall at 10 falls inside it. Its id and
    // name differ from the good answer's, so a broken answer that was applied would show.
    const std::string longer = projectList(18, "Osprey Ridge " + std::string(4000, 'x'));
    struct Case {
        const char* name;
        CannedResponse response;
        const char* error;  // the code the store reports
    };
    std::vector<Case> cases;
    {
        CannedResponse cut = answering(longer);
        cut.cutAfterBytes = 100;
        cases.push_back({"cut off mid-body", cut, "offline"});
        CannedResponse reset = answering(longer);
        reset.resetConnection = true;
        cases.push_back({"reset before the answer", reset, "offline"});
        CannedResponse resetMidBody = answering(longer);
        resetMidBody.cutAfterBytes = 100;
        resetMidBody.resetConnection = true;
        cases.push_back({"reset mid-body", resetMidBody, "offline"});
        CannedResponse trickle = answering(longer);
        trickle.trickleChunk = 1;
        // One byte every 2 seconds against a limit of 0.3: data does keep coming, but each gap
        // alone is long enough to end the request.
        trickle.trickleInterval = 2s;
        cases.push_back({"a trickle slower than the no-progress limit", trickle, "offline"});
        CannedResponse stalled = answering(longer);
        stalled.stallAfterBytes = 10;
        cases.push_back({"a body that stops", stalled, "offline"});
        // From here on the transfer succeeds and the reading fails: an object where a list
        // belongs, text that does not parse, and a list without its "projects" key.
        cases.push_back({"a 200 of the wrong shape", answering(R"({"projects":{"id":18}})"), "unreadable_response"});
        cases.push_back({"a 200 that is no JSON", answering("<html>Welcome</html>"), "unreadable_response"});
        cases.push_back({"a 200 without its envelope", answering(R"([{"id":18}])"), "unreadable_response"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the last case left. Without this an offline state or an error from the case
        // before could satisfy the checks of this one.
        store->setConnection(ConnectionState::online(synced));
        store->setLastError(std::nullopt);
        // Moves the clock off the sync time, so a store that stamped the failure with the current
        // time would no longer match synced.
        wall->advance(1min);
        server.on("GET", "/api/v1/projects", c.response);
        loadProjects();
        if (std::string(c.error) == "offline") {
            // Offline is shown by the connection line, with the time of the last sync kept.
            EXPECT_EQ(store->connection(), ConnectionState::offline(synced));
            EXPECT_FALSE(store->lastError());
        } else {
            ASSERT_TRUE(store->lastError());
            EXPECT_EQ(store->lastError()->code(), c.error);
            EXPECT_EQ(store->connection(), ConnectionState::online(synced));
        }
        EXPECT_EQ(shownNames(), std::vector<std::string>{"Kestrel Vista"});
        // Compares the whole file, so even a rewrite of the same project with a new time in it
        // would be noticed.
        EXPECT_EQ(platform::readFile(cache.fileOf(SnapshotKey::projects())), storedBefore);
    }
    // The server well again, the next load takes over.
    server.on("GET", "/api/v1/projects", answering(longer));
    loadProjects();
    ASSERT_EQ(store->projects().size(), 1u);
    EXPECT_EQ(store->projects()[0].id, 18);
    // Eight cases moved the clock a minute each, so the sync time expected here is 10:08, no
    // longer the 10:00 of synced.
    EXPECT_EQ(store->connection(), ConnectionState::online(wall->now()));
}

// A minute of 5xx answers on the virtual clock, with the live channel down throughout: the store
// reconnects after 1, 2, 5, 10 and 30 seconds and polls every 20 seconds, and nothing more.
class StoreErrorStormTest : public LiveTest {};

TEST_F(StoreErrorStormTest, AMinuteOfServerErrorsRetriesOnlyOnItsScheduleAndChangesNothing)
{
    store->setProjects({});
    // Twenty refusals are queued although six attempts are expected, so a store that retried too
    // often would still be refused and be caught by its count.
    for (int failure = 0; failure < 20; ++failure) sockets->failNextOpen("The server answered 503.");
    store->startLiveUpdates();
    HTTPResponse unavailable;
    unavailable.status = 503;
    unavailable.body = R"({"error":{"code":"server_error","message":"Down."}})";
    std::vector<std::size_t> connects;
    std::vector<std::size_t> requests;
    // Takes 61 samples, so that an index is also the second it was taken at. Each second's work is
    // run and answered before its sample, and the clock does not move after the last one.
    for (int second = 0; second <= 60; ++second) {
        run();
        // Every request the storm meets is answered at once.
        while (transport->heldCount() > 0) {
            ASSERT_TRUE(transport->respondAt(0, unavailable));
            run();
        }
        connects.push_back(sockets->requests().size());
        requests.push_back(transport->requests().size());
        if (second < 60) advance(1s);
    }
    // Connection attempts at 0, 1, 3, 8, 18 and 48 seconds.
    std::vector<int> connectedAt;
    // The samples are running totals, so an attempt shows as a rise over the second before; second
    // 0 has none before it and is compared with 0. The waits add up to the expected times: 1,
    // 1+2=3, 3+5=8, 8+10=18, 18+30=48.
    for (int second = 0; second <= 60; ++second)
        if (connects[second] > (second == 0 ? 0 : connects[second - 1])) connectedAt.push_back(second);
    EXPECT_EQ(connectedAt, (std::vector<int>{0, 1, 3, 8, 18, 48}));
    // Requests only when a poll is due, each poll the same, none repeated after its 503.
    std::vector<int> polledAt;
    for (int second = 1; second <= 60; ++second)
        if (requests[second] > requests[second - 1]) polledAt.push_back(second);
    EXPECT_EQ(polledAt, (std::vector<int>{20, 40, 60}));
    ASSERT_GT(requests[20], 0u);
    // Polls of equal size n make the totals n, 2n and 3n. A request sent at second 0 would be
    // counted in both totals and upset the threefold, which matters because the loop above starts
    // at second 1.
    EXPECT_EQ(requests[60], 3 * requests[20]);
    EXPECT_TRUE(store->projects().empty());
    EXPECT_FALSE(store->isLive());
    EXPECT_TRUE(store->liveUnavailable());
}

} // namespace
} // namespace kestrove::test
