/*
 * Exercises how the store loads history feeds and project hubs: folding pages into a feed,
 * choosing the cursor, and turning failures into a connection state or a reported error. Most
 * tests start a load, run the executor until its request is held, answer it, and run again so that
 * the result lands. Both runs are needed, because a load moves on only while the executor runs. A
 * reset between request and answer stands for a company switch in the middle of a load.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

std::vector<WorkHistoryEntry> entries(std::vector<std::int64_t> ids)
{
    std::vector<WorkHistoryEntry> out;
    for (auto id : ids) {
        WorkHistoryEntry entry;
        entry.id = id;
        out.push_back(entry);
    }
    return out;
}

std::vector<std::int64_t> ids(const HistoryFeed& feed)
{
    std::vector<std::int64_t> out;
    for (auto& entry : feed.entries) out.push_back(entry.id);
    return out;
}

const HistoryScope scope = HistoryScope::project(17);

class HistoryLoadsTest : public LoadsTest {
protected:
    // Passing false replaces whatever the scope held, so every row of a table starts from its own
    // feed.
    void hold(std::vector<std::int64_t> held, std::optional<std::int64_t> cursor)
    {
        store->storeHistoryPage(HistoryPage{entries(std::move(held)), cursor}, false, std::nullopt, scope);
    }
    // Throws when the scope has no feed, so a test must hold one or finish a load first.
    const HistoryFeed& feed() const { return store->histories().at(scope); }
};

TEST_F(HistoryLoadsTest, FoldingPagesIntoTheFeed)
{
    struct Case {
        std::vector<std::int64_t> held;
        std::optional<std::int64_t> heldCursor;
        bool newest; // a catch-up's newest page, else an older page
        std::vector<std::int64_t> page;
        std::optional<std::int64_t> pageCursor;
        std::vector<std::int64_t> expected;
        std::optional<std::int64_t> expectedCursor;
    };
    // Older pages: in the first row 5 comes twice and is kept once; in the second the page brings
    // nothing new, so the cursor is dropped and paging ends, although the page offered 3. Newest
    // pages: 12 to 9 overlaps the held 10 and 9, so 8 and 7 stay with their cursor 7. In the
    // fourth row the page covers all that was held, so its own cursor 9 counts. In the last,
    // entries may be missing between 19 and 10, so the held ones are dropped rather than joined
    // across a gap.
    const std::vector<Case> cases{
        {{9, 8, 7, 5}, 5, false, {5, 4, 3}, 3, {9, 8, 7, 5, 4, 3}, 3},
        {{9, 8}, 8, false, {9, 8}, 3, {9, 8}, std::nullopt},
        {{10, 9, 8, 7}, 7, true, {12, 11, 10, 9}, 9, {12, 11, 10, 9, 8, 7}, 7},
        {{10, 9}, 7, true, {12, 11, 10, 9}, 9, {12, 11, 10, 9}, 9},
        {{10, 9}, 7, true, {20, 19}, 19, {20, 19}, 19},
    };
    for (const auto& c : cases) {
        hold(c.held, c.heldCursor);
        if (c.newest)
            store->mergeNewestHistoryPage(HistoryPage{entries(c.page), c.pageCursor}, scope);
        else
            store->storeHistoryPage(HistoryPage{entries(c.page), c.pageCursor}, true, entries(c.held), scope);
        EXPECT_EQ(ids(feed()), c.expected);
        EXPECT_EQ(feed().nextBefore, c.expectedCursor);
    }
}

TEST_F(HistoryLoadsTest, LoadsAskWithTheCursorOnlyForOlderPages)
{
    // Without a held feed there is no cursor to page from, so the load ends without a request.
    auto nothingToPage = start(store->loadHistory(scope, true));
    run();
    EXPECT_TRUE(nothingToPage.done());
    EXPECT_TRUE(transport->requests().empty());

    hold({9, 8}, 8);
    auto newest = start(store->loadHistory(scope, false));
    run();
    EXPECT_TRUE(queryItems(transport->requests().back()).empty());
    transport->respond(HTTPMethod::get, "projects/17/history", 200, R"({"entries":[],"next_before":null})");
    run();
    // An empty answer clears the held 9 and 8 instead of being merged into them.
    EXPECT_TRUE(feed().entries.empty());
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:00Z")));

    hold({9, 8}, 8);
    auto older = start(store->loadHistory(scope, true));
    run();
    EXPECT_EQ(queryItems(transport->requests().back()), (std::vector<QueryItem>{{"before", "8"}}));
}

TEST_F(HistoryLoadsTest, ReloadFailures)
{
    hold({9}, std::nullopt);
    // Set an hour before the test clock's time, so the check below can tell a kept time from a
    // fresh one.
    store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
    auto lost = start(store->reloadProjectHistory(17));
    run();
    transport->fail(HTTPMethod::get, "projects/17/history", "no connection");
    run();
    // Going offline keeps the 09:00 of the last contact, and a lost connection shows in this state
    // alone, not as an error.
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T09:00:00Z")));
    EXPECT_FALSE(store->lastError());

    // The flag covers the wrapped load only: the task history load after it meets the same 500 and
    // does report it.
    auto quiet = start(WorkspaceStore::quietLoads.withValue(true, store->reloadProjectHistory(17)));
    run();
    transport->respond(HTTPMethod::get, "projects/17/history", 500);
    run();
    EXPECT_FALSE(store->lastError());

    auto loud = start(store->reloadTaskHistory(4));
    run();
    transport->respond(HTTPMethod::get, "tasks/4/history", 500);
    run();
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 500);

    // A session end is acted on even for a company left behind.
    auto ended = start(store->reloadProjectHistory(17));
    run();
    store->reset();
    transport->respond(HTTPMethod::get, "projects/17/history", 401);
    run();
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
    EXPECT_EQ(store->lastError(), WorkspaceError::sessionEnded());
}

TEST_F(HistoryLoadsTest, HubLoadsSkipGuestsAndRememberAbsence)
{
    {
        CompanyRef company;
        company.id = 7;
        company.role = CompanyRole::guest;
        store->setCurrentCompany(company);
    }
    auto guest = start(store->loadHub(17));
    run();
    EXPECT_TRUE(guest.done());
    EXPECT_TRUE(transport->requests().empty());

    {
        CompanyRef company;
        company.id = 7;
        company.role = CompanyRole::member;
        store->setCurrentCompany(company);
    }
    auto first = start(store->loadHub(17));
    // Started before the first has an answer, so neither knows yet that the hub is missing and
    // both requests go out.
    auto second = start(store->loadHub(17));
    run();
    ASSERT_EQ(transport->heldCount(), 2u);
    // A missing hub is remembered; other failures of a hub load are not reported.
    transport->respondAt(1, HTTPResponse{404, {}});
    run();
    EXPECT_TRUE(store->projectsWithoutHub().contains(17));
    transport->respondAt(0, HTTPResponse{500, {}});
    run();
    EXPECT_FALSE(store->lastError());

    // Project 17 is now known to have no hub, so this load ends at once and the request count
    // stays at 2.
    auto skipped = start(store->loadHub(17));
    run();
    EXPECT_TRUE(skipped.done());
    EXPECT_EQ(transport->requests().size(), 2u);
}

TEST_F(HistoryLoadsTest, AMissingHubAnsweredForACompanyLeftBehindIsNotRemembered)
{
    auto late = start(store->loadHub(17));
    run();
    // The reset falls between the request and its 404, so the answer speaks of a project of the
    // company just left.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/overview", 404));
    run();
    EXPECT_TRUE(late.done());
    EXPECT_TRUE(store->projectsWithoutHub().empty());

    // Had 17 been remembered, this load would be skipped; a held request shows that the new
    // company asks for itself.
    auto again = start(store->loadHub(17));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17/overview"));
}

} // namespace
} // namespace kestrove::test
