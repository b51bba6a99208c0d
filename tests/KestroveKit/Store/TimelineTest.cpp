/*
 * Checks the life of a Project's timeline in the store: a visit loads the first page, stores it
 * and then sends a read mark, while earlier pages are appended by following the stored cursor.
 * Requests are held by the transport and answered one at a time, so a test can slip a newer visit,
 * a reset or a reload in between and see whether the late answer is dropped. Visits are counted
 * per Project, and reading earlier pages leaves both that count and the read mark alone.
 */
#include "tests/KestroveKit/Records/TimelineFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// Loading and marking as read share this path, so the tests tell the two apart by method: get for
// pages, patch for the read mark.
const std::string path = "projects/17/timeline";

std::vector<EntrySpec> specs(const std::vector<std::int64_t>& taskIds)
{
    std::vector<EntrySpec> out;
    for (auto id : taskIds) out.push_back(EntrySpec{.taskId = id});
    return out;
}

// The cursor names the next earlier page, and none means there is nothing earlier. The generation
// time is what a visit sends back as its read mark.
ProjectTimeline timeline(const std::vector<std::int64_t>& taskIds, std::optional<std::string> cursor,
                         const char* generatedAt = "2026-03-10T00:00:00Z")
{
    auto built = timelineOf(specs(taskIds), nullptr, std::move(cursor));
    built.generatedAt = instantOf(generatedAt);
    return built;
}

HTTPResponse pageAnswer(const ProjectTimeline& page)
{
    return HTTPResponse{200, encodeJSON(page)};
}

class TimelineTest : public OperationsTest {
protected:
    // Writes the table directly, replacing what was there. No request is sent and no visit is
    // counted, so tests can start from a held timeline.
    void hold(ProjectTimeline held)
    {
        store->editTimelines([&](IdTable<ProjectTimeline>& table) { table.insert_or_assign(17, std::move(held)); });
    }
    const ProjectTimeline& shown() const { return store->timelines().at(17); }
    // A failed ASSERT here leaves only this helper, not the test that called it, so later checks
    // still run.
    void respond(HTTPMethod method, const HTTPResponse& response)
    {
        ASSERT_TRUE(transport->respond(method, path, response)) << "nothing held";
        run();
    }
    // Counts the read marks sent so far, answered ones included.
    std::size_t readMarks() const { return transport->requests(HTTPMethod::patch, path).size(); }
};

TEST_F(TimelineTest, AVisitStoresItsTimelineThenMarksItReadUpToItsOwnTime)
{
    auto visit = start(store->loadTimeline(17));
    run();
    EXPECT_EQ(queryItems(transport->held().back()), (std::vector<QueryItem>{{"with_review", "1"}}));
    // The visit is counted when it starts, before any answer.
    EXPECT_EQ(store->timelineVisits().at(17), 1);

    // The clock is set apart from the page's own time. The connection then takes the clock's 11
    // March 09:00, while the read mark carries the page's 10 March 08:15:30.500 with its
    // milliseconds.
    wall->set(at("2026-03-11T09:00:00Z"));
    respond(HTTPMethod::get, pageAnswer(timeline({1, 2}, "c1", "2026-03-10T08:15:30.500Z")));
    EXPECT_EQ(taskIds(shown().entries), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-11T09:00:00Z")));
    // The page is already shown, but the visit ends only when the read mark has been answered, and
    // until then it counts as an active request.
    EXPECT_FALSE(visit.done());
    EXPECT_EQ(sentBody(HTTPMethod::patch, path), R"({"read":{"at":"2026-03-10T08:15:30.500Z"}})");
    EXPECT_EQ(store->activeRequests(), 1);

    // Created after the page was stored, so it counts only what the read mark's answer causes.
    NotificationRecorder recorder(store);
    wall->set(at("2026-03-11T10:00:00Z"));
    respond(HTTPMethod::patch, HTTPResponse{200, R"({"read_at":"2026-03-10T08:15:30Z"})"});
    ASSERT_TRUE(visit.done());
    EXPECT_TRUE(visit.result());
    // The read mark's answer is not kept and marks nothing online.
    EXPECT_EQ(recorder.count(StoreProperty::timelines), 0u);
    EXPECT_EQ(recorder.count(StoreProperty::connection), 0u);
    EXPECT_FALSE(shown().readAt);
}

TEST_F(TimelineTest, AReadMarkFailureStillCountsAsLoaded)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        bool signedOut;
    };
    // The cases share one store, so the ended session has to come last: it leaves the store signed
    // out with an error set, and the other cases expect no error.
    const Case cases[] = {
        {"server error", [&] { transport->respond(HTTPMethod::patch, path, 500); }, false},
        {"no connection", [&] { transport->fail(HTTPMethod::patch, path, "offline"); }, false},
        {"session ended", [&] { transport->respond(HTTPMethod::patch, path, 401); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto visit = start(store->loadTimeline(17));
        run();
        respond(HTTPMethod::get, pageAnswer(timeline({1}, std::nullopt)));
        // Taken after the page's answer and before the failure, so it holds the state that the
        // failed read mark must not disturb.
        const auto connection = store->connection();
        c.fail();
        run();
        ASSERT_TRUE(visit.done());
        EXPECT_TRUE(visit.result());
        if (c.signedOut) {
            EXPECT_EQ(store->connection(), ConnectionState::signedOut());
            EXPECT_EQ(store->lastError(), WorkspaceError::sessionEnded());
        } else {
            EXPECT_EQ(store->connection(), connection);
            EXPECT_FALSE(store->lastError());
        }
    }
}

TEST_F(TimelineTest, ANewerVisitOrACompanySwitchVoidsALoadAndItsReadMark)
{
    auto first = start(store->loadTimeline(17));
    auto second = start(store->loadTimeline(17));
    run();
    EXPECT_EQ(store->timelineVisits().at(17), 2);
    // Both loads wait on the same method and path, so the answer is given by position: 0 is the
    // older visit. Its page is dropped, it reports false and it sends no read mark.
    ASSERT_TRUE(transport->respondAt(0, pageAnswer(timeline({1}, std::nullopt))));
    run();
    ASSERT_TRUE(first.done());
    EXPECT_FALSE(first.result());
    EXPECT_FALSE(store->timelines().contains(17));
    EXPECT_EQ(readMarks(), 0u);

    respond(HTTPMethod::get, pageAnswer(timeline({2}, std::nullopt)));
    EXPECT_EQ(taskIds(shown().entries), (std::vector<std::int64_t>{2}));
    respond(HTTPMethod::patch, HTTPResponse{200, "{}"});
    ASSERT_TRUE(second.done());
    EXPECT_TRUE(second.result());

    auto switched = start(store->loadTimeline(17));
    run();
    store->reset();
    respond(HTTPMethod::get, pageAnswer(timeline({3}, std::nullopt)));
    ASSERT_TRUE(switched.done());
    EXPECT_FALSE(switched.result());
    EXPECT_FALSE(store->timelines().contains(17));
    // The one mark belongs to the second visit; the load cut off by the reset added none.
    EXPECT_EQ(readMarks(), 1u);

    // Visits are counted afresh after a reset.
    auto fresh = start(store->loadTimeline(17));
    run();
    EXPECT_EQ(store->timelineVisits().at(17), 1);
}

TEST_F(TimelineTest, AFailedLoadKeepsTheHeldTimelineAndReportsTheFailure)
{
    // Even a 404 leaves the held timeline in place.
    for (int status : {404, 500}) {
        SCOPED_TRACE(status);
        // Clears the error of the previous round, so the checks below see only this one's.
        store->setLastError(std::nullopt);
        hold(timeline({1}, "c1"));
        auto visit = start(store->loadTimeline(17));
        run();
        respond(HTTPMethod::get, HTTPResponse{status, ""});
        ASSERT_TRUE(visit.done());
        EXPECT_FALSE(visit.result());
        EXPECT_EQ(taskIds(shown().entries), (std::vector<std::int64_t>{1}));
        ASSERT_TRUE(store->lastError() && store->lastError()->apiError());
        EXPECT_EQ(store->lastError()->apiError()->status(), status);
        EXPECT_EQ(readMarks(), 0u);
    }
}

TEST_F(TimelineTest, EarlierPagesFollowTheStoredCursorUntilAPageAddsNothing)
{
    auto nothingHeld = start(store->loadEarlierTimeline(17));
    hold(timeline({1, 2}, std::nullopt));
    auto noCursor = start(store->loadEarlierTimeline(17));
    run();
    // Without a held timeline, or with one that has no cursor, there is no page to ask for, and
    // both calls end without a request.
    EXPECT_TRUE(nothingHeld.done() && noCursor.done());
    EXPECT_TRUE(transport->requests().empty());

    hold(timeline({1, 2}, "c1"));
    auto earlier = start(store->loadEarlierTimeline(17));
    run();
    EXPECT_EQ(queryItems(transport->held().back()),
              (std::vector<QueryItem>{{"with_review", "1"}, {"before", "c1"}}));
    // The page overlaps the held entries: 2 is there already and is skipped, 3 and 4 are appended,
    // and the cursor moves from c1 to c2.
    respond(HTTPMethod::get, pageAnswer(timeline({2, 3, 4}, "c2", "2026-03-12T00:00:00Z")));
    EXPECT_TRUE(earlier.done());
    EXPECT_EQ(taskIds(shown().entries), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(shown().nextBefore, "c2");
    // Only the entries come from an earlier page.
    EXPECT_EQ(shown().generatedAt, instantOf("2026-03-10T00:00:00Z"));
    EXPECT_FALSE(store->timelineVisits().contains(17));
    EXPECT_EQ(readMarks(), 0u);

    auto nothingNew = start(store->loadEarlierTimeline(17));
    run();
    // Entries 3 and 4 are both held already. Although the page offers c3, the cursor is cleared,
    // which stops further requests for pages that bring nothing new.
    respond(HTTPMethod::get, pageAnswer(timeline({3, 4}, "c3")));
    EXPECT_TRUE(nothingNew.done());
    EXPECT_EQ(taskIds(shown().entries), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_FALSE(shown().nextBefore);
}

TEST_F(TimelineTest, AnEarlierPageIsDroppedOnceItNoLongerFollowsTheStoredTimeline)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"a visit began", [&] { ++store->timelineVisits()[17]; }},
        {"the first page was reloaded", [&] { hold(timeline({1}, "c9")); }},
        {"the timeline is gone", [&] { store->editTimelines([](IdTable<ProjectTimeline>& t) { t.erase(17); }); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting offline makes the online check at the end meaningful: only the answer of this
        // round can have changed it.
        store->setConnection(ConnectionState::offline(std::nullopt));
        hold(timeline({1}, "c1"));
        auto earlier = start(store->loadEarlierTimeline(17));
        run();
        c.meanwhile();
        // Copied after the interruption and before the answer, so any trace of the late page shows
        // as a difference.
        const auto before = store->timelines();
        respond(HTTPMethod::get, pageAnswer(timeline({2}, "c2")));
        EXPECT_TRUE(earlier.done());
        // A timeline that has gone must not be created again from an earlier page alone.
        EXPECT_EQ(store->timelines().contains(17), before.contains(17));
        if (before.contains(17)) {
            EXPECT_TRUE(coding::valueEquals(shown(), before.at(17)));
        }
        // The answer still shows the server is reachable.
        EXPECT_TRUE(store->connection().isOnline());
    }

    // A failure keeps the cursor, so the page can be asked for again.
    hold(timeline({1}, "c1"));
    auto failed = start(store->loadEarlierTimeline(17));
    run();
    respond(HTTPMethod::get, HTTPResponse{500, ""});
    EXPECT_TRUE(failed.done());
    EXPECT_EQ(shown().nextBefore, "c1");
    ASSERT_TRUE(store->lastError());
}

} // namespace
} // namespace kestrove::test
