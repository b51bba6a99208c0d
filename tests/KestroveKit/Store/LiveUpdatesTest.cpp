#include "tests/KestroveKit/Store/LiveTestSupport.h"

#include "KestroveKit/Records/Account.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class LiveUpdatesTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // Reloads answer at once, so that they never hold up the jobs under test.
        for (const char* path : {"me", "agent_connections", "overview", "inbox", "projects", "project_categories",
                                 "users", "transcripts"}) {
            HTTPResponse unavailable;
            unavailable.status = 503;
            transport->answerAlways(HTTPMethod::get, path, unavailable);
        }
        // Channels stay open until a test ends them.
        auto timings = store->liveTimings();
        timings.staleAfter = std::chrono::hours(1);
        store->setLiveTimings(timings);
        store->setCallTranscripts(std::vector<CallTranscript>{});
    }

    // Only the poll's attention reload asks for the (loaded) call transcripts; the workspace
    // reload never does.
    std::size_t polls() const { return sentCount(HTTPMethod::get, "transcripts"); }

    std::shared_ptr<InMemoryWebSocket> socket(std::size_t index) const { return sockets->sockets().at(index); }

    // Opens are counted by the transport, failed ones included.
    std::size_t opens() const { return sockets->requests().size(); }

    void goLive(const std::shared_ptr<InMemoryWebSocket>& live, std::int64_t companyId = 7)
    {
        live->pushText(liveWelcome);
        live->pushText(liveFrame("confirm_subscription", companyId));
        run();
    }
};

TEST_F(LiveUpdatesTest, NothingConnectsWithoutTransportSessionOrCompany)
{
    struct Case {
        const char* name;
        bool transport;
        bool token;
        bool company;
        bool polls;
    };
    const Case cases[] = {
        {"no live transport", false, true, true, false},
        {"no session token", true, false, true, true},
        {"no company", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = makeStore(std::nullopt, c.transport ? sockets : nullptr);
        store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
        if (c.company) store->setCurrentCompany(companyNamed(7));
        if (!c.token) store->editClient([](APIClient& client) { client.token.reset(); });
        store->setCallTranscripts(std::vector<CallTranscript>{});
        const auto generation = store->liveGeneration();
        const auto pollsBefore = polls();

        store->startLiveUpdates();
        run();
        EXPECT_TRUE(store->wantsLiveUpdates());
        EXPECT_EQ(store->liveGeneration(), generation + 1);
        EXPECT_FALSE(store->liveTask());
        EXPECT_FALSE(store->liveCompanyId());
        EXPECT_EQ(opens(), 0u);
        EXPECT_EQ(store->pollTask().has_value(), c.polls);

        // Polling skips its refresh without a company; without a token it refreshes (the loads
        // themselves meet the ended session).
        advance(20s);
        EXPECT_EQ(polls() - pollsBefore, c.company && c.polls ? 1u : 0u);
        store->stopLiveUpdates();
        LiveTest::TearDown();
    }
}

TEST_F(LiveUpdatesTest, ConnectsToTheCompanysChannelAndGoesLiveOnConfirmation)
{
    NotificationRecorder recorder(store);
    store->startLiveUpdates();
    run();
    ASSERT_EQ(opens(), 1u);
    const auto& request = sockets->requests()[0];
    EXPECT_EQ(request.url, "wss://127.0.0.1:8443/cable");
    EXPECT_EQ(request.headers.at("Authorization"), "Bearer token-1");
    EXPECT_EQ(store->liveCompanyId(), 7);
    EXPECT_FALSE(store->isLive());

    goLive(socket(0));
    ASSERT_EQ(socket(0)->sent().size(), 1u);
    EXPECT_NE(socket(0)->sent()[0].find(R"(company_id\":7)"), std::string::npos);
    EXPECT_TRUE(store->isLive());
    EXPECT_FALSE(store->liveUnavailable());
    // The first confirmation of a run reloads nothing.
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 0u);

    // Announcements reach the store in the order they come.
    socket(0)->pushText(liveChange(R"({"project_id":4,"task_id":9})"));
    socket(0)->pushText(liveChange(R"({"project_id":5})"));
    run();
    ASSERT_EQ(store->announcedChanges().size(), 2u);
    EXPECT_EQ(store->announcedChanges()[0], (WorkspaceChange{4, 9, std::nullopt}));
    EXPECT_EQ(store->announcedChanges()[1], (WorkspaceChange{5, std::nullopt, std::nullopt}));
    EXPECT_TRUE(store->catchingUp());
}

TEST_F(LiveUpdatesTest, FailuresInARowWaitOneTwoFiveTenThenThirtySeconds)
{
    for (int failure = 0; failure < 7; ++failure) sockets->failNextOpen("no route to host");
    store->startLiveUpdates();
    run();
    ASSERT_EQ(opens(), 1u);
    // The first failure only clears isLive; the second in a row makes the channel unavailable.
    EXPECT_FALSE(store->isLive());
    EXPECT_FALSE(store->liveUnavailable());

    const Duration waits[] = {1s, 2s, 5s, 10s, 30s, 30s, 30s};
    for (std::size_t index = 0; index < std::size(waits); ++index) {
        SCOPED_TRACE(index);
        advance(waits[index] - 1ms);
        EXPECT_EQ(opens(), index + 1);
        advance(1ms);
        EXPECT_EQ(opens(), index + 2);
        EXPECT_TRUE(store->liveUnavailable());
    }

    // The eighth attempt got a socket: a confirmation clears the flag and starts the waits again.
    goLive(socket(0));
    EXPECT_TRUE(store->isLive());
    EXPECT_FALSE(store->liveUnavailable());
    socket(0)->disconnect("connection reset");
    run();
    EXPECT_TRUE(socket(0)->isClosed());
    EXPECT_FALSE(store->isLive());
    EXPECT_FALSE(store->liveUnavailable());
    advance(1s - 1ms);
    EXPECT_EQ(opens(), 8u);
    advance(1ms);
    EXPECT_EQ(opens(), 9u);
}

TEST_F(LiveUpdatesTest, EveryConfirmationButARunsFirstReloadsTheWorkspace)
{
    store->startLiveUpdates();
    run();
    goLive(socket(0));
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 0u);

    socket(0)->disconnect("connection reset");
    run();
    advance(1s);
    goLive(socket(1));
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 1u);

    socket(1)->pushText(R"({"type":"disconnect","reconnect":true})");
    run();
    advance(1s);
    goLive(socket(2));
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 2u);

    // A restart begins a new run, whose first confirmation is a first one again.
    store->startLiveUpdates();
    run();
    EXPECT_TRUE(socket(2)->isClosed());
    goLive(socket(3));
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 2u);
}

TEST_F(LiveUpdatesTest, ARefusalReloadsOnceEndsTheJobAndLeavesItToPolling)
{
    store->startLiveUpdates();
    run();
    socket(0)->pushText(liveWelcome);
    socket(0)->pushText(liveFrame("reject_subscription"));
    run();
    EXPECT_FALSE(store->isLive());
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 1u);
    ASSERT_TRUE(store->liveTask());
    EXPECT_TRUE(store->liveTask()->handle.done());
    EXPECT_EQ(store->liveCompanyId(), 7);

    // No retry; polling keeps the store current every 20 s while the channel is down.
    advance(20s - 1ms);
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(polls(), 0u);
    advance(1ms);
    EXPECT_EQ(polls(), 1u);
    advance(20s);
    EXPECT_EQ(polls(), 2u);
    EXPECT_EQ(opens(), 1u);
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), 1u);
}

// A run whose generation has been passed by may still hear its channel refuse before it ends: it
// reloads the workspace all the same, and leaves the flags to the run that replaced it.
TEST_F(LiveUpdatesTest, AReplacedRunThatIsRefusedStillReloads)
{
    store->startLiveUpdates();
    run();
    goLive(socket(0));
    store->setLiveGeneration(store->liveGeneration() + 1);
    const auto reloadsBefore = sentCount(HTTPMethod::get, "me");

    socket(0)->pushText(liveFrame("reject_subscription"));
    run();
    EXPECT_EQ(sentCount(HTTPMethod::get, "me"), reloadsBefore + 1);
    EXPECT_TRUE(store->isLive());
    EXPECT_TRUE(store->liveTask()->handle.done());
}

TEST_F(LiveUpdatesTest, PollingRefreshesOnlyWhileDownAndSignedIn)
{
    store->startLiveUpdates();
    run();
    advance(20s);
    EXPECT_EQ(polls(), 1u);

    // Live: the refreshes stop.
    goLive(socket(0));
    advance(40s);
    EXPECT_EQ(polls(), 1u);

    // Down again: they come back at the poll's own pace, but not while signed out.
    socket(0)->disconnect("gone");
    run();
    store->setConnection(ConnectionState::signedOut());
    advance(20s);
    EXPECT_EQ(polls(), 1u);
    store->setConnection(ConnectionState::offline(std::nullopt));
    advance(20s);
    EXPECT_EQ(polls(), 2u);
}

TEST_F(LiveUpdatesTest, StartRestartsTheLiveJobKeepsPollingAndStopEndsBoth)
{
    sockets->failNextOpen("refused");
    sockets->failNextOpen("refused");
    store->startLiveUpdates();
    run();
    advance(1s);
    EXPECT_TRUE(store->liveUnavailable());
    const auto firstJob = *store->liveTask();
    const auto polling = *store->pollTask();

    store->startLiveUpdates();
    run();
    EXPECT_TRUE(firstJob.handle.done());
    EXPECT_FALSE(*store->liveTask() == firstJob);
    EXPECT_TRUE(*store->pollTask() == polling);
    // The flag waits for the new run's confirmation.
    EXPECT_TRUE(store->liveUnavailable());
    goLive(socket(0));
    EXPECT_FALSE(store->liveUnavailable());

    const auto secondJob = *store->liveTask();
    store->stopLiveUpdates();
    run();
    EXPECT_FALSE(store->wantsLiveUpdates());
    EXPECT_FALSE(store->isLive());
    EXPECT_FALSE(store->liveTask());
    EXPECT_FALSE(store->pollTask());
    EXPECT_FALSE(store->liveCompanyId());
    EXPECT_TRUE(secondJob.handle.done());
    EXPECT_TRUE(polling.handle.done());
    EXPECT_TRUE(socket(0)->isClosed());

    store->startLiveUpdates();
    run();
    ASSERT_TRUE(store->pollTask());
    EXPECT_FALSE(*store->pollTask() == polling);
}

TEST_F(LiveUpdatesTest, ACompanySwitchOrSignOutStopsTheOldJob)
{
    Account account;
    account.companies = {companyNamed(7), companyNamed(8)};
    store->setAccount(account);
    store->startLiveUpdates();
    run();
    goLive(socket(0));
    const auto oldJob = *store->liveTask();

    auto choosing = start(store->chooseCompany(8));
    run();
    EXPECT_TRUE(oldJob.handle.done());
    EXPECT_TRUE(socket(0)->isClosed());
    EXPECT_EQ(store->liveCompanyId(), 8);
    goLive(socket(1), 8);
    EXPECT_NE(socket(1)->sent().at(0).find(R"(company_id\":8)"), std::string::npos);
    EXPECT_TRUE(store->isLive());

    // What the old company's channel still says is ignored, its end too.
    socket(0)->pushText(liveChange(R"({"project_id":4})"));
    socket(0)->disconnect("gone");
    run();
    EXPECT_TRUE(store->announcedChanges().empty());
    EXPECT_TRUE(store->isLive());
    EXPECT_FALSE(store->liveUnavailable());

    HTTPResponse done;
    done.status = 204;
    transport->answerAlways(HTTPMethod::delete_, "session", done);
    const auto companyJob = *store->liveTask();
    auto signingOut = start(store->signOut());
    run();
    EXPECT_TRUE(signingOut.done());
    EXPECT_TRUE(companyJob.handle.done());
    EXPECT_TRUE(socket(1)->isClosed());
    EXPECT_FALSE(store->liveTask());
    EXPECT_FALSE(store->isLive());
    advance(60s);
    EXPECT_EQ(opens(), 2u);
}

TEST_F(LiveUpdatesTest, AStoreLetGoStopsItsOwnPolling)
{
    store->setCurrentCompany(std::nullopt);
    store->startLiveUpdates();
    run();
    ASSERT_TRUE(store->pollTask());
    const auto polling = *store->pollTask();
    store.reset();
    advance(20s);
    EXPECT_TRUE(polling.handle.done());
}

} // namespace
} // namespace kestrove::test
