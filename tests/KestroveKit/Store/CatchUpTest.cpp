/*
 * Checks which requests the store sends to bring a project up to date: what it already holds is
 * loaded again, and what it doesn't hold is left alone. The tests put empty or minimal records
 * into the store's tables, start a catch-up, call run() and compare the held requests with the
 * expected paths. Answers given after that show which failures reach lastError() and when a late
 * answer is dropped. A table entry counts as held by its key, even if its value is empty.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/support/kit/TaskFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// Has no entries, so generated_at is what tells a stored answer from the default timeline of
// holdTimeline().
const std::string emptyTimelineBody = R"({"generated_at":"2026-03-02T12:00:00Z","entries":[]})";

// The project is written into the record as well, because a catch-up of a project picks the held
// details by the project they belong to.
TaskDetail detailIn(std::int64_t taskId, std::int64_t projectId)
{
    auto task = taskDetailFixture();
    task["id"] = taskId;
    task["project_id"] = projectId;
    return decodeJSON<TaskDetail>(task.dump());
}

ConcourseRequest requestIn(std::int64_t requestId, std::int64_t projectId)
{
    ConcourseRequest request;
    request.id = requestId;
    request.projectId = projectId;
    return request;
}

class CatchUpTest : public LoadsTest {
protected:
    // Lists the unanswered requests in the order they were sent, which lets a test check order and
    // completeness in one comparison.
    std::vector<std::string> heldPaths() const
    {
        std::vector<std::string> paths;
        for (auto& request : transport->held()) paths.push_back(apiPath(request));
        return paths;
    }
    void holdList(std::int64_t projectId)
    {
        store->editTaskLists([projectId](IdTable<std::vector<TaskSummary>>& lists) { lists[projectId] = {}; });
    }
    void holdDetail(std::int64_t taskId, std::int64_t projectId)
    {
        store->editTaskDetails(
            [&](IdTable<TaskDetail>& details) { details.insert_or_assign(taskId, detailIn(taskId, projectId)); });
    }
    void holdRequest(std::int64_t requestId, std::int64_t projectId)
    {
        store->storeConcourseRequestDetail(requestIn(requestId, projectId), requestId);
    }
    // The default timeline has generatedAt at Instant{}, the value a test finds when an answer was
    // not stored.
    void holdTimeline(std::int64_t projectId)
    {
        store->editTimelines([projectId](IdTable<ProjectTimeline>& timelines) { timelines[projectId] = {}; });
    }
};

// Task ids are given as 7, 3, 5, 77 but loaded as 3, 5, 7; 77 isn't held and is passed over. Each
// task is followed by its own extras, if held: history for 3, code for 5, share for 7. Client
// requests 2 and 4 go in ascending order, and 9 stays out as it belongs to project 9.
TEST_F(CatchUpTest, ReloadsEverythingHeldInItsOrderAndNothingElse)
{
    holdList(17);
    store->editHistories([](HistoryTable& table) {
        table[HistoryScope::project(17)] = {};
        table[HistoryScope::task(3)] = {};
    });
    holdTimeline(17);
    // The hub is what leads to the reload of projects/17/overview.
    store->editProjectHubs([](IdTable<ProjectHub>& hubs) { hubs[17] = {}; });
    // Held, though empty.
    store->editKnowledgeItems([](IdTable<std::vector<KnowledgeItem>>& items) { items[17] = {}; });
    for (auto taskId : {7, 3, 5}) holdDetail(taskId, 17);
    store->editTaskCommits([](IdTable<TaskCommits>& table) { table[5] = {}; });
    store->editConcourseShares([](IdTable<ConcourseShare>& table) { table[7] = {}; });
    store->editConcourseRequests([](IdTable<ConcourseRequestList>& table) { table[17] = {}; });
    holdRequest(4, 17);
    holdRequest(9, 9);
    holdRequest(2, 17);
    // Held for another Project, or for a Task not named: left alone.
    holdDetail(8, 17);
    store->editTaskCommits([](IdTable<TaskCommits>& table) { table[8] = {}; });

    auto handle = start(store->catchUp(17, {7, 3, 5, 77}, false));
    run();
    // Knowledge loads its two lists as children of its own, so they start last.
    EXPECT_EQ(heldPaths(), (std::vector<std::string>{
                               "projects/17/tasks", "projects/17/history", "projects/17/timeline",
                               "projects/17/overview", "tasks/3", "tasks/3/history", "tasks/5", "tasks/5/code",
                               "tasks/7", "tasks/7/concourse_share", "projects/17/concourse_requests",
                               "concourse_requests/2", "concourse_requests/4", "projects/17/knowledge/sources",
                               "projects/17/knowledge/items"}));
}

// Task 3 is named but not held, so naming it is not enough to load it.
TEST_F(CatchUpTest, WithNothingHeldOnlyTheBoardStepRuns)
{
    // The board step alone asks for nothing either, and a list of one load is simply awaited.
    auto handle = start(store->catchUp(17, {3}, false));
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_TRUE(transport->requests().empty());
}

// The held list has one task and the page adds task 55. With fromChanges, on a watched board, that
// leads to a PATCH of the board changes; without it, to a GET of the same path.
TEST_F(CatchUpTest, HandsFromChangesToTheBoardStep)
{
    store->editBoardChanges([](IdTable<BoardChanges>& table) { table[17] = {}; });
    store->isWatchingBoard() = [](std::int64_t) { return true; };
    auto moved = taskSummaryFixture();
    moved["id"] = 55;
    const std::string page = json{{"tasks", {taskSummaryFixture(), moved}}}.dump();
    const std::string feed = R"({"generated_at":"2026-03-02T12:00:00Z","since":"2026-03-01T12:00:00Z","changes":[]})";
    // Watched and from the live channel: the moved Task is marked seen; otherwise the feed reloads.
    for (const bool fromChanges : {true, false}) {
        SCOPED_TRACE(fromChanges);
        // Sets the list back to one task in each pass; after the first pass it would already
        // contain 55, and the second would find nothing new.
        store->editTaskLists([](IdTable<std::vector<TaskSummary>>& lists) {
            lists[17] = {decodeJSON<TaskSummary>(taskSummaryFixture().dump())};
        });
        auto handle = start(store->catchUp(17, {}, fromChanges));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks", 200, page));
        run();
        const auto feedMethod = fromChanges ? HTTPMethod::patch : HTTPMethod::get;
        // Exactly one request may follow the list, so the PATCH and the GET never go out together.
        EXPECT_EQ(transport->heldCount(), 1u);
        ASSERT_TRUE(transport->respond(feedMethod, "projects/17/board/changes", 200, feed));
        run();
        EXPECT_TRUE(handle.done());
    }
}

// All three client portal loads fail with 500, and still the catch-up finishes, no error is
// reported and the held entries stay.
TEST_F(CatchUpTest, ClientPortalReloadsStayQuiet)
{
    store->editConcourseRequests([](IdTable<ConcourseRequestList>& table) { table[17] = {}; });
    store->editConcourseShares([](IdTable<ConcourseShare>& table) { table[7] = {}; });
    holdRequest(2, 17);
    auto handle = start(store->catchUp(17, {7}, false));
    run();
    for (auto path : {"projects/17/concourse_requests", "tasks/7/concourse_share", "concourse_requests/2"})
        EXPECT_TRUE(transport->respond(HTTPMethod::get, path, 500)) << path;
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_FALSE(store->lastError());
    // Still held as before.
    EXPECT_TRUE(store->concourseRequests().contains(17));
    EXPECT_TRUE(store->concourseShares().contains(7));
}

// Task 8 is held for project 9 and so isn't asked for. Project 4 has nothing held, so its catch-up
// ends at once.
TEST_F(CatchUpTest, CatchUpOfAProjectNamesItsHeldTaskDetailsOnly)
{
    holdDetail(3, 17);
    holdDetail(8, 9);
    auto handle = start(store->catchUpProject(17));
    run();
    EXPECT_EQ(heldPaths(), (std::vector<std::string>{"tasks/3"}));

    auto none = start(store->catchUpProject(4));
    run();
    EXPECT_TRUE(none.done());
    // Counts every request so far: the one for task 3 and none for project 4.
    EXPECT_EQ(transport->requests().size(), 1u);
}

// Project 2 counts through its record and is asked for both record and list; project 5 counts
// through its list and is asked for that alone. Project 6 holds only a timeline and stays out.
TEST_F(CatchUpTest, LoadedProjectsAreThoseWithARecordOrAList)
{
    auto nothing = start(store->catchUpLoadedProjects());
    run();
    EXPECT_TRUE(nothing.done());
    EXPECT_TRUE(transport->requests().empty());

    auto project = projectDetailFixture();
    project["id"] = 2;
    store->storeProjectDetail(decodeJSON<ProjectDetail>(project.dump()));
    holdList(5);
    // Held, but neither a record nor a list: not caught up.
    holdTimeline(6);
    auto handle = start(store->catchUpLoadedProjects());
    run();
    auto paths = heldPaths();
    // Sorted because the test leaves the order between projects open.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"projects/2", "projects/2/tasks", "projects/5/tasks"}));
}

// Failed loads of the client requests stay silent, while the failed inbox load is reported, and
// neither keeps the refresh from finishing.
TEST_F(CatchUpTest, RefreshAfterAClientRequestIsQuietForTheRequestsOnly)
{
    store->editConcourseRequests([](IdTable<ConcourseRequestList>& table) { table[17] = {}; });
    auto handle = start(store->refreshAfterClientRequest(17));
    run();
    // The list, the inbox, then the catch-up's own reload of the held list.
    EXPECT_EQ(heldPaths(), (std::vector<std::string>{"projects/17/concourse_requests", "inbox",
                                                     "projects/17/concourse_requests"}));
    // respond() returns false once no request is held for the path, so the loop fails both loads
    // of the list, including one that starts only after the first is answered.
    while (transport->respond(HTTPMethod::get, "projects/17/concourse_requests", 500)) {
    }
    run();
    EXPECT_FALSE(store->lastError());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "inbox", 500));
    run();
    EXPECT_TRUE(handle.done());
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 500);
}

// The visit number works as a check on late answers. The first reload starts at visit 1 and is
// answered at visit 2, so its timeline is dropped. The second starts and ends at 2 and is stored,
// and the number is still 2 because a reload is no visit.
TEST_F(CatchUpTest, ATimelineReloadCountsNoVisitAndYieldsToANewerOne)
{
    holdTimeline(17);
    store->timelineVisits()[17] = 1;
    auto overtaken = start(store->reloadTimeline(17));
    run();
    EXPECT_EQ(queryItems(transport->held().back()), (std::vector<QueryItem>{{"with_review", "1"}}));
    store->timelineVisits()[17] = 2;
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/timeline", 200, emptyTimelineBody));
    run();
    EXPECT_EQ(store->timelines().at(17).generatedAt, Instant{});

    auto stored = start(store->reloadTimeline(17));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/timeline", 200, emptyTimelineBody));
    run();
    EXPECT_EQ(store->timelines().at(17).generatedAt, at("2026-03-02T12:00:00Z"));
    EXPECT_EQ(store->timelineVisits().at(17), 2);
    // No read mark.
    EXPECT_TRUE(transport->requests(HTTPMethod::patch, "projects/17/timeline").empty());

    // A company left behind keeps nothing.
    auto dropped = start(store->reloadTimeline(17));
    run();
    // The reset comes while the request is open; its answer must not create the entry for project
    // 17 again.
    store->reset();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/timeline", 200, emptyTimelineBody));
    run();
    EXPECT_FALSE(store->timelines().contains(17));
}

// Passing quietly as true silences the load whatever the caller does; passing false is no order to
// report, but leaves the caller's setting in force. So {true, false} stays silent and only {false,
// false} reports the 422.
TEST_F(CatchUpTest, ClientRequestListLoadsKeepTheCallersQuietnessUnlessAskedToBeQuiet)
{
    struct Case {
        bool callerQuiet;
        bool quietly;
        bool reported;
    };
    for (const Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.callerQuiet << c.quietly);
        // Clears the error of the pass before, which would otherwise count as reported here.
        store->setLastError(std::nullopt);
        auto handle =
            start(WorkspaceStore::quietLoads.withValue(c.callerQuiet, store->loadConcourseRequests(17, c.quietly)));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/concourse_requests", 422));
        run();
        EXPECT_EQ(store->lastError().has_value(), c.reported);
    }
    auto loaded = start(store->loadConcourseRequests(17, false));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/concourse_requests", 200,
                                   R"({"requests":[],"answered_this_month":{"accepted":2,"joined":0,"declined":1}})"));
    run();
    ASSERT_TRUE(store->concourseRequests().contains(17));
    EXPECT_EQ(store->concourseRequests().at(17).answeredThisMonth.accepted, 2);
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:00Z")));
}

} // namespace
} // namespace kestrove::test
