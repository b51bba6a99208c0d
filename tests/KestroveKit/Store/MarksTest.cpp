/*
 * Checks the marks that tell the server what the user has seen on a board or in a Project hub,
 * then reverting a clarification and setting planned dates of a Task. A mark changes the shown
 * data before its PATCH is answered. A board takes the answered feed over and stays marked after a
 * server error, while a hub keeps its local marking on success and is put back on such an error.
 * Answers overtaken by a newer mark or a reset must not change what is shown. The tests start an
 * operation, call run() so its request is held, look at the store, then answer.
 */
#include "tests/KestroveKit/Store/TaskOperationsTestSupport.h"

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const std::string marksChangesPath = "projects/17/board/changes";
const std::string hubPath = "projects/17/overview";

// The changes differ in nothing but the Task id, so a list of ids is enough to tell which feed is
// shown. An empty list gives a feed without changes.
json feedJSON(const std::vector<std::int64_t>& taskIds, const std::string& generatedAt = "2026-03-02T12:00:00Z")
{
    json changes = json::array();
    for (auto id : taskIds)
        changes.push_back({{"task_id", id}, {"word", "moved"}, {"occurred_at", "2026-03-02T11:00:00Z"}});
    return {{"generated_at", generatedAt}, {"since", "2026-03-01T12:00:00Z"}, {"changes", changes}};
}

HTTPResponse ok(const json& body)
{
    return HTTPResponse{200, body.dump()};
}

// Of all failures of a mark, only a session end shows: the user is signed out and told why.
void expectSessionEndedOnlyWhen(const WorkspaceStore& store, bool ended)
{
    // Compared with the flag in both directions: a failure that must stay quiet also fails here if
    // it signs the user out.
    EXPECT_EQ(store.connection() == ConnectionState::signedOut(), ended);
    EXPECT_EQ(store.lastError(), ended ? std::optional(WorkspaceError::sessionEnded()) : std::nullopt);
}

class BoardMarksTest : public OperationsTest {
protected:
    // Writes the table directly, with no request and without raising the board's revision, so the
    // revisions checked later come from marks alone.
    void holdFeed(std::int64_t projectId, const json& feed)
    {
        store->editBoardChanges([&](IdTable<BoardChanges>& table) {
            table.insert_or_assign(projectId, decodeJSON<BoardChanges>(feed.dump()));
        });
    }
    // Keeps the feed's order. A missing feed throws at at(), so a test that expects none has to
    // ask contains() instead.
    std::vector<std::int64_t> changedIds(std::int64_t projectId = 17) const
    {
        std::vector<std::int64_t> ids;
        for (const auto& change : store->boardChanges().at(projectId).changes) ids.push_back(change.taskId);
        return ids;
    }
    // Counts the requests sent so far, answered ones included, not just those still held.
    std::size_t marksSent(std::int64_t projectId = 17) const
    {
        return transport->requests(HTTPMethod::patch, "projects/" + std::to_string(projectId) + "/board/changes")
            .size();
    }
};

TEST_F(BoardMarksTest, TaskMarksShowAtOnceThenTakeTheServersFeed)
{
    holdFeed(17, feedJSON({3, 12, 30}));
    const auto connection = store->connection();

    // An empty list of Tasks ends at once: there is nothing to tell the server.
    auto none = start(store->markTasksSeen(17, {}));
    run();
    EXPECT_TRUE(none.done());
    EXPECT_TRUE(transport->requests().empty());

    auto mark = start(store->markTasksSeen(17, {30, 12}));
    run();
    EXPECT_EQ(changedIds(), (std::vector<std::int64_t>{3}));
    // The ids were given as 30, 12 and leave sorted as 12, 30, so the body does not depend on the
    // caller's order.
    EXPECT_EQ(sentBody(HTTPMethod::patch, marksChangesPath), R"({"seen":{"task_ids":[12,30]}})");
    EXPECT_EQ(store->activeRequests(), 1);
    answer(HTTPMethod::patch, marksChangesPath, 200, feedJSON({3, 44}, "2026-03-02T13:00:00Z"));
    EXPECT_TRUE(mark.done());
    // The answer replaces the feed as a whole, which is how 44, unknown before the mark, gets in.
    EXPECT_EQ(changedIds(), (std::vector<std::int64_t>{3, 44}));
    EXPECT_EQ(store->activeRequests(), 0);
    EXPECT_EQ(store->connection(), connection);

    // Without a feed held the mark is still sent, and its answer becomes the feed.
    auto unheld = start(store->markTasksSeen(18, {5}));
    run();
    answer(HTTPMethod::patch, "projects/18/board/changes", 200, feedJSON({6}));
    EXPECT_TRUE(unheld.done());
    EXPECT_EQ(changedIds(18), (std::vector<std::int64_t>{6}));
}

TEST_F(BoardMarksTest, OnlyTheLastMarkStartedDecidesTheFeed)
{
    holdFeed(17, feedJSON({3, 12, 30}));
    // All three are started before run(), so they are held together in this order: the load at
    // index 0, the mark of 3 at 1, the mark of 12 at 2.
    auto load = start(store->loadBoardChanges(17));
    auto first = start(store->markTasksSeen(17, {3}));
    auto second = start(store->markTasksSeen(17, {12}));
    run();
    ASSERT_EQ(heldPaths(), (std::vector<std::string>{"GET " + marksChangesPath, "PATCH " + marksChangesPath,
                                                      "PATCH " + marksChangesPath}));
    // Both marks work on the shown feed one after the other: 3, 12, 30 loses 3, then 12.
    EXPECT_EQ(changedIds(), (std::vector<std::int64_t>{30}));
    // Raised once by each mark and not by the load. The load began at a lower revision, so its
    // answer can be told to be out of date.
    EXPECT_EQ(store->boardRevisions().at(17), 2);

    const auto latest = feedJSON({30, 50}, "2026-03-02T14:00:00Z");
    // Answered from the back, so the indices of the two requests still held do not shift.
    ASSERT_TRUE(transport->respondAt(2, ok(latest)));
    run();
    EXPECT_EQ(changedIds(), (std::vector<std::int64_t>{30, 50}));
    // The earlier mark and the load that began before both marks answer last: both are dropped.
    ASSERT_TRUE(transport->respondAt(1, ok(feedJSON({1}, "2026-03-02T13:00:00Z"))));
    // This feed's time, 15:00, is later than the 14:00 shown, and it is dropped all the same: the
    // order in which the work started decides, not the server's time.
    ASSERT_TRUE(transport->respondAt(0, ok(feedJSON({2}, "2026-03-02T15:00:00Z"))));
    run();
    EXPECT_TRUE(load.done() && first.done() && second.done());
    EXPECT_EQ(changedIds(), (std::vector<std::int64_t>{30, 50}));

    // A mark of a Task without changes, answered by the feed already shown, notifies nobody.
    NotificationRecorder recorder(store);
    // Task 99 is not in the shown feed 30, 50, so the local step changes nothing, and the answer
    // equals what is there.
    auto unchanged = start(store->markTasksSeen(17, {99}));
    run();
    answer(HTTPMethod::patch, marksChangesPath, 200, latest);
    EXPECT_TRUE(unchanged.done());
    EXPECT_EQ(recorder.count(StoreProperty::boardChanges), 0u);

    // An answer for a company left behind is dropped.
    auto switched = start(store->markTasksSeen(17, {30}));
    run();
    // Reset while the mark is held. It has emptied the feeds, and the late answer must not bring
    // this one back.
    store->reset();
    answer(HTTPMethod::patch, marksChangesPath, 200, latest);
    EXPECT_TRUE(switched.done());
    EXPECT_FALSE(store->boardChanges().contains(17));
}

TEST_F(BoardMarksTest, MarkingAllSendsTheFeedsOwnTimeAndNeedsAFeed)
{
    // The time to send comes from the feed, so without one there is no request to make.
    auto nothing = start(store->markAllBoardChangesSeen(17));
    run();
    EXPECT_TRUE(nothing.done());
    EXPECT_TRUE(transport->requests().empty());

    // The quarter second is there to show that the feed's time goes back unshortened. Cut to
    // 12:00:00, the mark would name a moment before the feed was made.
    holdFeed(17, feedJSON({3, 12}, "2026-03-02T12:00:00.250Z"));
    auto all = start(store->markAllBoardChangesSeen(17));
    run();
    EXPECT_TRUE(store->boardChanges().at(17).changes.empty());
    // Just the changes are cleared; the feed itself and its time remain.
    EXPECT_EQ(store->boardChanges().at(17).generatedAt, at("2026-03-02T12:00:00.250Z"));
    EXPECT_EQ(sentBody(HTTPMethod::patch, marksChangesPath), R"({"seen":{"all":true,"at":"2026-03-02T12:00:00.250Z"}})");

    // A failure leaves the cleared feed and the raised revision; nobody is told.
    answer(HTTPMethod::patch, marksChangesPath, 500, json::object());
    EXPECT_TRUE(all.done());
    EXPECT_TRUE(store->boardChanges().at(17).changes.empty());
    // One mark was started, hence 1. The failure does not take the revision back.
    EXPECT_EQ(store->boardRevisions().at(17), 1);
    EXPECT_FALSE(store->lastError());
}

TEST_F(BoardMarksTest, OneTaskIsMarkedInTheProjectItBelongsTo)
{
    // Both fixtures are the same Task, 4201, put in different Projects: 19 in the whole record, 18
    // in the row. The path of the PATCH then tells which one was used.
    auto detail = taskDetailFixture();
    detail["project_id"] = 19;
    auto row = taskSummaryFixture();
    row["project_id"] = 18;
    const auto rowTask = decodeJSON<TaskSummary>(row.dump());
    const auto detailTask = decodeJSON<TaskDetail>(detail.dump());

    // The whole record wins over a list row.
    store->storeServerTask(detailTask);
    store->storeServerList({rowTask}, 18);
    EXPECT_EQ(store->projectOfTask(4201), 19);
    // With the whole record gone, the row is the next place to look, and the Project changes from
    // 19 to 18.
    store->editTaskDetails([](IdTable<TaskDetail>& details) { details.erase(4201); });
    EXPECT_EQ(store->projectOfTask(4201), 18);
    auto fromList = start(store->markTaskSeen(4201));
    run();
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/18/board/changes"), R"({"seen":{"task_ids":[4201]}})");
    answer(HTTPMethod::patch, "projects/18/board/changes", 500);
    EXPECT_TRUE(fromList.done());

    // Known nowhere: the Task is loaded first, and a failed load sends nothing.
    store->editTaskLists([](IdTable<std::vector<TaskSummary>>& lists) { lists.clear(); });
    auto unknown = start(store->markTaskSeen(4201));
    run();
    // The path of a mark needs the Project, so nothing is sent to a board until the Task is known.
    EXPECT_EQ(heldPaths(), std::vector<std::string>{"GET tasks/4201"});
    answer(HTTPMethod::get, "tasks/4201", 500);
    EXPECT_TRUE(unknown.done());
    EXPECT_TRUE(transport->held().empty());
    EXPECT_EQ(marksSent(19), 0u);

    auto loaded = start(store->markTaskSeen(4201));
    run();
    answer(HTTPMethod::get, "tasks/4201", 200, json{{"task", detail}});
    // Its Project is loaded too; the mark waits for that.
    answer(HTTPMethod::get, "projects/19", 500);
    // The failed load of the Project does not stop the mark, since the id 19 is already in the
    // loaded Task.
    EXPECT_EQ(sentBody(HTTPMethod::patch, "projects/19/board/changes"), R"({"seen":{"task_ids":[4201]}})");
    answer(HTTPMethod::patch, "projects/19/board/changes", 200, feedJSON({}));
    EXPECT_TRUE(loaded.done());
}

TEST_F(BoardMarksTest, FailureRule)
{
    struct Case {
        const char* name;
        int status;
        // Whether a feed for the board is still in the table afterwards, in its marked form.
        bool feedKept;
        // Whether the board is remembered as having no feed, which stops later loads and marks of
        // it.
        bool withoutFeed;
        bool signedOut;
    };
    const Case cases[] = {
        {"server error", 500, true, false, false},
        {"no feed for this board", 404, false, true, false},
        // Signing out empties every table.
        {"session ended", 401, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->reset();
        // Set anew in each round, so a sign-out seen below comes from this round's answer.
        store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
        holdFeed(17, feedJSON({3, 12}));
        auto mark = start(store->markTasksSeen(17, {3}));
        run();
        answer(HTTPMethod::patch, marksChangesPath, c.status, json::object());
        EXPECT_TRUE(mark.done());
        EXPECT_EQ(store->boardChanges().contains(17), c.feedKept);
        // The feed marked at once is not put back.
        if (c.feedKept) {
            // The feed held was 3, 12, and 3 stays marked although the server refused.
            EXPECT_EQ(changedIds(), (std::vector<std::int64_t>{12}));
        }
        EXPECT_EQ(store->boardsWithoutChanges().contains(17), c.withoutFeed);
        expectSessionEndedOnlyWhen(*store, c.signedOut);
    }

    // A board without a feed is neither loaded nor marked again until the store is reset.
    store->reset();
    // Entered by hand, as the 404 case above leaves it.
    store->boardsWithoutChanges().insert(17);
    // The transport remembers the requests of the cases above, so the check compares with this
    // count instead of zero.
    const auto sent = transport->requests().size();
    auto load = start(store->loadBoardChanges(17));
    auto mark = start(store->markTasksSeen(17, {3}));
    run();
    EXPECT_TRUE(load.done() && mark.done());
    EXPECT_EQ(transport->requests().size(), sent);
    // The reset forgets that the board had no feed, so the same load is now sent.
    store->reset();
    auto again = start(store->loadBoardChanges(17));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, marksChangesPath));
}

json hubJSON(const std::string& generatedAt, int lineCount)
{
    json lines = json::array();
    for (int i = 0; i < lineCount; ++i)
        lines.push_back({{"kind", "new"},
                         {"occurred_at", "2026-03-05T0" + std::to_string(i) + ":00:00Z"},
                         {"stage", "Backlog"},
                         {"task", {{"id", 4300 + i}, {"identifier", "KV-" + std::to_string(50 + i)}, {"title", "T"}}}});
    return {{"generated_at", generatedAt},
            {"since", "2026-03-04T08:00:00Z"},
            {"moved_count", 9},
            {"latest", false},
            {"blocked", {{"count", 2}, {"oldest_at", "2026-03-01T10:00:00Z"}, {"oldest_stage", "in_progress"}}},
            {"lines", lines}};
}

class HubMarksTest : public OperationsTest {
protected:
    // Returns its own copy, which stays as it was when the mark changes the hub in the table. The
    // record of seen hubs is left alone. Five lines are more than a seen hub keeps, so the
    // shortening can be checked.
    ProjectHub holdHub(const std::string& generatedAt, int lineCount = 5)
    {
        auto hub = decodeJSON<ProjectHub>(hubJSON(generatedAt, lineCount).dump());
        store->editProjectHubs([&](IdTable<ProjectHub>& hubs) { hubs.insert_or_assign(17, hub); });
        return hub;
    }
    const ProjectHub& shownHub() const { return store->projectHubs().at(17); }
};

TEST_F(HubMarksTest, TheSeenHubShowsAtOnceAndEachHubIsMarkedOnce)
{
    auto nothing = start(store->markHubSeen(17));
    run();
    EXPECT_TRUE(nothing.done());
    EXPECT_TRUE(transport->requests().empty());

    const auto before = holdHub("2026-03-05T08:00:00Z");
    auto mark = start(store->markHubSeen(17));
    run();
    // Marking keeps 3 of the 5 lines, sets the moved count from 9 to 0 and lets the next span
    // begin at this hub's own time. What is blocked stays, as seeing it changes nothing about it.
    EXPECT_EQ(shownHub().lines.size(), 3u);
    EXPECT_EQ(shownHub().movedCount, 0);
    EXPECT_TRUE(shownHub().latest);
    EXPECT_EQ(shownHub().since, before.generatedAt);
    EXPECT_EQ(shownHub().blocked, before.blocked);
    // The hub's own time is sent, not the time of the call, so news that came after this hub was
    // made is not counted as seen.
    EXPECT_EQ(sentBody(HTTPMethod::patch, hubPath), R"({"seen":{"at":"2026-03-05T08:00:00.000Z"}})");
    EXPECT_EQ(store->activeRequests(), 1);

    // The first mark is still unanswered: the hub counts as marked from the start of the mark, not
    // from its answer.
    auto twice = start(store->markHubSeen(17));
    run();
    EXPECT_TRUE(twice.done());
    answer(HTTPMethod::patch, hubPath, 200, json{{"since", "2026-03-05T08:00:00Z"}});
    EXPECT_TRUE(mark.done());
    // This answer has just a time and no hub, so the locally marked one stays, unlike a board's
    // feed.
    EXPECT_EQ(shownHub(), before.markedSeen());
    auto afterAnswer = start(store->markHubSeen(17));
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::patch, hubPath).size(), 1u);

    // A newer hub is marked again.
    holdHub("2026-03-05T09:00:00Z");
    auto newer = start(store->markHubSeen(17));
    run();
    // Marks are remembered by the hub's time. 09:00 differs from the 08:00 already marked, so a
    // second request goes out.
    EXPECT_EQ(sentBody(HTTPMethod::patch, hubPath), R"({"seen":{"at":"2026-03-05T09:00:00.000Z"}})");
}

TEST_F(HubMarksTest, AFailedMarkPutsTheHubBackUnlessNewerWorkStarted)
{
    struct Case {
        const char* name;
        int status;
        // What shows afterwards: the hub as before the mark, or none.
        bool hubBack;
        // Whether the Project is remembered as having no hub.
        bool withoutHub;
        bool signedOut;
    };
    const Case cases[] = {
        {"server error", 500, true, false, false},
        {"no hub", 404, false, true, false},
        {"session ended", 401, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->reset();
        store->setConnection(ConnectionState::online(at("2026-03-01T09:00:00Z")));
        const auto before = holdHub("2026-03-05T08:00:00Z");
        auto mark = start(store->markHubSeen(17));
        run();
        answer(HTTPMethod::patch, hubPath, c.status, json::object());
        EXPECT_TRUE(mark.done());
        EXPECT_EQ(store->projectHubs().contains(17), c.hubBack);
        if (c.hubBack) {
            // The hub returns whole, with its five lines and the count of 9. A board's feed would
            // have stayed marked.
            EXPECT_EQ(shownHub(), before);
        }
        // The mark is forgotten after each of the three failures, even where no hub is left to
        // mark.
        EXPECT_FALSE(store->seenHubs().contains(17));
        EXPECT_EQ(store->projectsWithoutHub().contains(17), c.withoutHub);
        expectSessionEndedOnlyWhen(*store, c.signedOut);
        if (c.hubBack) {
            // Forgotten, so the next call marks again.
            auto again = start(store->markHubSeen(17));
            run();
            EXPECT_TRUE(transport->isHeld(HTTPMethod::patch, hubPath));
            // Answered within the round, so no old request for the same path is held when the next
            // case answers its own.
            answer(HTTPMethod::patch, hubPath, 500, json::object());
        }
    }
}

TEST_F(HubMarksTest, ALoadStartedAfterTheMarkOrACompanySwitchOutlivesItsFailure)
{
    const auto before = holdHub("2026-03-05T08:00:00Z");
    auto mark = start(store->markHubSeen(17));
    run();
    // Started while the mark is held. From here on the hub belongs to the load, and the mark's
    // failure may no longer put the earlier hub back.
    auto load = start(store->loadHub(17));
    run();
    answer(HTTPMethod::patch, hubPath, 500, json::object());
    EXPECT_EQ(shownHub(), before.markedSeen());
    // Not putting the hub back does not mean that it was marked: the record is still removed, so a
    // later mark can be sent.
    EXPECT_FALSE(store->seenHubs().contains(17));
    answer(HTTPMethod::get, hubPath, 200, json{{"overview", hubJSON("2026-03-05T10:00:00Z", 1)}});
    EXPECT_TRUE(mark.done() && load.done());
    EXPECT_EQ(shownHub().generatedAt, at("2026-03-05T10:00:00Z"));

    // A failure for a company left behind touches nothing, not even a hub of the new one.
    auto left = start(store->markHubSeen(17));
    run();
    store->reset();
    const auto current = holdHub("2026-03-06T08:00:00Z");
    // A record for the new hub, so the check below would notice if the old failure removed it. The
    // 404 would otherwise also take the hub away and note the Project as having none.
    store->seenHubs()[17] = current.generatedAt;
    answer(HTTPMethod::patch, hubPath, 404, json::object());
    EXPECT_TRUE(left.done());
    EXPECT_EQ(shownHub(), current);
    EXPECT_EQ(store->seenHubs().at(17), current.generatedAt);
    EXPECT_FALSE(store->projectsWithoutHub().contains(17));
}

// Sends one of the two Task operations, then gives the Task as shown.
Task<TaskDetail> shownAfter(std::shared_ptr<WorkspaceStore> store, Task<void> operation)
{
    // The operation is a by-value parameter and so lives as long as this coroutine. If it throws,
    // the Task is not read and the failure goes to the caller.
    co_await std::move(operation);
    co_return store->taskDetails().at(4201);
}

class TaskClarificationAndDatesTest : public TaskOperationsTest {};

TEST_F(TaskClarificationAndDatesTest, EachSendsItsRequestAndTakesTheAnswerOver)
{
    // In setPlannedDates the start comes first, then the due date. A nullopt leaves its key out of
    // the body, clear() sends null and set() sends the date; the keys are written in alphabetical
    // order, due_on before starts_on.
    const TaskRequestCase cases[] = {
        {"revert", [&] { return shownAfter(store, store->revertClarification(4201)); }, HTTPMethod::delete_,
         "tasks/4201/clarification", ""},
        {"due date cleared, start kept",
         [&] { return shownAfter(store, store->setPlannedDates(4201, std::nullopt, DateChange::clear())); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"due_on":null}})"},
        {"both dates set",
         [&] {
             return shownAfter(store, store->setPlannedDates(4201, DateChange::set({2026, 3, 9}),
                                                             DateChange::set({2026, 3, 20})));
         },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"due_on":"2026-03-20","starts_on":"2026-03-09"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left 4201 in here, and without clearing it the check below would
        // pass whether or not this operation noted its own change.
        store->ownChanges().clear();
        // No operation here changes the title, so the new one can have come from nowhere but the
        // answer.
        const auto shownTask = runRequestCase(c, taskAnswer([](json& t) { t["title"] = "From the server"; }));
        EXPECT_EQ(shownTask.title, "From the server");
        EXPECT_TRUE(store->localEdits().empty());
        EXPECT_TRUE(store->ownChanges().contains(4201));
        settle();
    }
}

TEST_F(TaskClarificationAndDatesTest, DatesShowAtOnceAndGoBackWhenRefused)
{
    // A copy from before the change, to compare with both during the edit and after the rollback.
    const auto before = shown();
    auto change = start(store->setPlannedDates(4201, DateChange::set({2027, 1, 4}), std::nullopt));
    run();
    EXPECT_EQ(shown().startsOn, (CalendarDate{2027, 1, 4}));
    EXPECT_EQ(shown().dueOn, before.dueOn);
    answer(HTTPMethod::patch, "tasks/4201", 422, json{{"error", {{"code", "invalid"}, {"message", "No"}}}});
    // Unlike a failed mark, which ends quietly, a refused edit reaches the caller as an error.
    EXPECT_EQ(failureCase(change), WorkspaceError::Case::api);
    EXPECT_EQ(shown().startsOn, before.startsOn);
}

TEST_F(TaskClarificationAndDatesTest, ARevertAnsweredAfterACompanySwitchKeepsNothing)
{
    auto revert = start(store->revertClarification(4201));
    run();
    // The DELETE has already been sent, so its answer still arrives, for a store that has been
    // emptied.
    store->reset();
    answer(HTTPMethod::delete_, "tasks/4201/clarification", 200,
           taskAnswer([](json& t) { t["title"] = "From the server"; }));
    EXPECT_TRUE(revert.done());
    // The operation ends without an error although its answer is not used: the Task is not stored,
    // no further request follows and no follow-up Task is set.
    EXPECT_FALSE(failureOf(revert));
    EXPECT_FALSE(store->taskDetails().contains(4201));
    EXPECT_TRUE(transport->held().empty());
    EXPECT_FALSE(store->followUpTask());
}

} // namespace
} // namespace kestrove::test
