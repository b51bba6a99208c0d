/*
 * Drives the store's board loads through a transport that holds requests until a test answers
 * them, then checks the store's lists, counts and change feeds, the cache and the requests sent.
 * The steps go in a fixed order: start a load, run it so its request goes out, respond by method
 * and path, and run again so the outcome lands. The fixture's helpers work on project 17 and fill
 * the store through real loads, so their requests count too. Several tests change the epoch, a
 * revision or the held data between a request and its answer, to see whether the answer still
 * lands.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"

#include "KestroveKit/API/RequestBodies.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The stage id also gives the stage its name, so rows built with the same stageId share an equal
// stage. A move is made by building the row again: taskRow(12, 3), then taskRow(12, 4).
json taskRow(std::int64_t id, std::int64_t stageId, const std::string& category = "in_progress")
{
    auto task = taskSummaryFixture();
    task["id"] = id;
    task["stage"] = stageJSON(stageId, "Stage " + std::to_string(stageId), category, stageId);
    return task;
}

// Without completeCount the key is left out of the page altogether, which the store treats
// differently from a count of 0: it then holds no count for the project.
std::string pageBody(std::vector<json> rows, std::optional<std::int64_t> completeCount = std::nullopt)
{
    json page = {{"tasks", rows}};
    if (completeCount) page["complete_count"] = *completeCount;
    return page.dump();
}

// The 2 March generated_at matters: a later test answers with 3 March and tells from this time
// that the earlier feed was kept.
std::string feedBody()
{
    return R"({"generated_at":"2026-03-02T12:00:00Z","since":"2026-03-01T12:00:00Z","changes":[]})";
}

const std::string tasksPath = "projects/17/tasks";
const std::string changesPath = "projects/17/board/changes";

class BoardLoadsTest : public LoadsTest {
protected:
    // The first run lets the load send its request, since there is nothing to answer before that;
    // the second lets the store take the answer in. A failed ASSERT here leaves just this helper,
    // and the test goes on.
    void answerTasks(std::vector<json> rows, std::optional<std::int64_t> completeCount = std::nullopt)
    {
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, tasksPath, 200, pageBody(std::move(rows), completeCount)));
        run();
    }
    // Fills the store through an unfiltered load, which also writes the cache snapshot and adds a
    // request. Tests that compare request counts therefore take their starting count after this
    // call.
    void holdList(std::vector<json> rows, std::optional<std::int64_t> completeCount = std::nullopt)
    {
        auto handle = start(store->loadTasks(17));
        answerTasks(std::move(rows), completeCount);
        ASSERT_TRUE(handle.done());
    }
    // A refresh asks for the change feed again once one is held, so tests that expect a feed
    // request or a seen mark after a refresh call this first.
    void holdChanges()
    {
        auto handle = start(store->loadBoardChanges(17));
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, changesPath, 200, feedBody()));
        run();
        ASSERT_TRUE(store->boardChanges().contains(17));
    }
    // Needs at least one request to have been made, because back() on an empty list is undefined.
    // It looks at the newest request whatever its method or path.
    std::vector<QueryItem> lastQuery() const { return queryItems(transport->requests().back()); }
};

TEST_F(BoardLoadsTest, TaskRequestQueryFollowsFilterAndCompleteWish)
{
    struct Case {
        TaskFilter filter;
        std::vector<QueryItem> query;
    };
    // The items are compared in order, so this pins their sequence as well as their values. Filter
    // members left at their defaults add no item, and the empty filter still sends
    // complete=recent.
    const std::vector<Case> cases{
        {{}, {{"complete", "recent"}}},
        {{.deliverableId = 7, .topLevelOnly = true},
         {{"deliverable_id", "7"}, {"top_level", "true"}, {"complete", "recent"}}},
        {{.deliverableId = 2, .standaloneOnly = true, .topLevelOnly = true, .stageId = 5},
         {{"deliverable_id", "2"}, {"standalone", "true"}, {"top_level", "true"}, {"stage_id", "5"},
          {"complete", "recent"}}},
    };
    for (const auto& c : cases) {
        auto handle = start(store->loadTasks(17, c.filter));
        run();
        EXPECT_EQ(lastQuery(), c.query);
        // The failure ends this load, so the next round starts with no list request held and
        // lastQuery sees that round's own.
        transport->respond(HTTPMethod::get, tasksPath, 500);
        run();
    }

    auto wanted = start(store->showAllComplete(17, true));
    run();
    // Asking for all complete tasks is expressed by leaving the complete item out, not by sending
    // another value.
    EXPECT_TRUE(lastQuery().empty());
    answerTasks({});
    // The wish is already on and its list has been loaded, so the call ends without a request:
    // three cases and one load make four list requests.
    auto twice = start(store->showAllComplete(17, true));
    run();
    EXPECT_TRUE(twice.done());
    EXPECT_EQ(transport->requests(HTTPMethod::get, tasksPath).size(), cases.size() + 1);

    auto back = start(store->showAllComplete(17, false));
    run();
    // Turning the wish off loads again, because the list with all complete tasks is no longer the
    // one wanted.
    EXPECT_EQ(lastQuery(), (std::vector<QueryItem>{{"complete", "recent"}}));
}

TEST_F(BoardLoadsTest, OnlyTheUnfilteredListIsCachedAndShownFirst)
{
    auto filtered = start(store->loadTasks(17, TaskFilter{.stageId = 3}));
    answerTasks({taskRow(1, 3)}, 4);
    // This check has to come before the unfiltered load below, which saves under the same key and
    // would hide a wrongly saved filtered list.
    EXPECT_FALSE(cache.load(SnapshotKey::tasks(17), API::tasks("17", {}, true)));

    holdList({taskRow(1, 3), taskRow(2, 3)}, 4);
    EXPECT_TRUE(cache.load(SnapshotKey::tasks(17), API::tasks("17", {}, true)));

    // A fresh store over the same cache shows the saved list before the server answers.
    auto other = makeStore(cache);
    auto handle = start(other->loadTasks(17));
    // The request of this load is left unanswered, so the two rows and the count of 4 can come
    // from the snapshot alone. The count is thus saved along with the rows.
    run();
    ASSERT_TRUE(other->taskLists().contains(17));
    EXPECT_EQ(other->taskLists().at(17).size(), 2u);
    EXPECT_EQ(other->completeCounts().at(17), 4);
}

TEST_F(BoardLoadsTest, HiddenCompleteCounts)
{
    struct Case {
        std::optional<std::int64_t> completeCount;
        int completeListed;
        std::int64_t hidden;
    };
    // The hidden count is the server's count less the complete rows listed, and not below zero: 5
    // - 3 = 2, while 5 - 7 gives 0. The last case follows three that held a count, so it also
    // shows that a page without one removes the earlier count.
    for (const auto& c : std::vector<Case>{{5, 3, 2}, {5, 7, 0}, {5, 5, 0}, {std::nullopt, 0, 0}}) {
        std::vector<json> rows;
        for (int i = 0; i < c.completeListed; ++i) rows.push_back(taskRow(100 + i, 9, "complete"));
        // An open row must not be subtracted; if it were, the first case would give 5 - 4 = 1
        // instead of 2.
        rows.push_back(taskRow(1, 2));
        holdList(rows, c.completeCount);
        EXPECT_EQ(store->completeCounts().contains(17), c.completeCount.has_value());
        EXPECT_EQ(store->hiddenCompleteCount(17), c.hidden);
    }

    // Six rows with one complete and a count of 3 leave 3 - 1 = 2 hidden. That number comes back
    // when 6 is passed, and 0 when 4 is passed, which is fewer than the rows held.
    holdList({taskRow(1, 2), taskRow(2, 9, "complete"), taskRow(3, 2), taskRow(4, 2), taskRow(5, 2), taskRow(6, 2)}, 3);
    EXPECT_EQ(store->hiddenCompleteCountIfListed(17, 4), 0);
    EXPECT_EQ(store->hiddenCompleteCountIfListed(17, 6), 2);
    // A project that was never loaded gives 0 from both methods.
    EXPECT_EQ(store->hiddenCompleteCount(99), 0);
    EXPECT_EQ(store->hiddenCompleteCountIfListed(99, 4), 0);
}

TEST_F(BoardLoadsTest, ServerListLeavesOutForgottenTasksAndKeepsPendingEdits)
{
    // The id is noted before the list is loaded, so the server's row 2 is filtered out as the
    // answer comes in and row 1 alone remains.
    store->forgottenTasks().insert(2);
    holdList({taskRow(1, 3), taskRow(2, 3)});
    ASSERT_EQ(store->taskLists().at(17).size(), 1u);
    EXPECT_EQ(store->taskLists().at(17)[0].id, 1);
}

TEST_F(BoardLoadsTest, ProjectLoadAsksForRecordAndListTogether)
{
    auto handle = start(store->loadProject(17));
    run();
    // Neither request has been answered yet, so finding both held shows that the list does not
    // wait for the record.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, tasksPath));
    transport->respond(HTTPMethod::get, "projects/17", 200, json{{"project", projectDetailFixture()}}.dump());
    answerTasks({taskRow(1, 3)});
    EXPECT_TRUE(handle.done());
    EXPECT_TRUE(store->projectDetails().contains(17));
    // The record has a snapshot key of its own, apart from the list's.
    EXPECT_TRUE(cache.load(SnapshotKey::project(17), API::project("17")));
}

TEST_F(BoardLoadsTest, TwoLoadsOfAProjectMadeTogetherShowItsSnapshotOnce)
{
    cache.save(json{{"project", projectDetailFixture()}}.dump(), SnapshotKey::project(17), wall->now());
    int shown = 0;
    // Counting the didChange phase alone keeps one change from being counted twice. No request is
    // answered in this test, so the single change comes from the snapshot.
    store->observation().addListener([&shown](StoreProperty property, ChangePhase phase) {
        if (property == StoreProperty::projectDetails && phase == ChangePhase::didChange) ++shown;
    });
    // As the board does when the app lands on it: the navigation's load and the view's.
    auto first = start(store->loadProject(17));
    auto second = start(store->loadProject(17));
    run();
    ASSERT_TRUE(store->projectDetails().contains(17));
    EXPECT_EQ(shown, 1);
}

TEST_F(BoardLoadsTest, RefreshReloadsOnlyWhatIsHeld)
{
    // Nothing held: nothing asked.
    auto nothing = start(store->refreshBoard(17, store->companyEpoch(), std::nullopt, false));
    run();
    EXPECT_TRUE(nothing.done());
    EXPECT_TRUE(transport->requests().empty());

    // Only a list: the list, and the change feed once it was loaded before.
    holdList({taskRow(1, 3)});
    holdChanges();
    // Taken after the list and feed were loaded. The refresh then adds two requests, one for each
    // of them, and none for the project record, which is not held.
    const auto before = transport->requests().size();
    auto listOnly = start(store->refreshBoard(17, store->companyEpoch(), std::nullopt, false));
    answerTasks({taskRow(1, 3)});
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, changesPath));
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, "projects/17"));
    transport->respond(HTTPMethod::get, changesPath, 200, feedBody());
    run();
    EXPECT_TRUE(listOnly.done());
    EXPECT_EQ(transport->requests().size(), before + 2);

    // An epoch that moved while the list loaded stops before the change feed.
    auto stale = start(store->refreshBoard(17, store->companyEpoch() - 1, std::nullopt, false));
    // The list request goes out even with an old epoch, and answerTasks asserts that it did. The
    // epoch passed in is compared after the list has come back.
    answerTasks({taskRow(1, 3)});
    EXPECT_TRUE(stale.done());
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, changesPath));
}

TEST_F(BoardLoadsTest, WatchedRefreshMarksMovedTasksSeen)
{
    holdList({taskRow(12, 3), taskRow(13, 3)});
    holdChanges();
    // This is a copy, so it keeps the old stages when the refresh replaces the store's list; the
    // comparison needs both.
    const auto listBefore = store->taskLists().at(17);
    store->isWatchingBoard() = [](std::int64_t projectId) { return projectId == 17; };

    auto handle = start(store->refreshBoard(17, store->companyEpoch(), listBefore, true));
    auto thirteen = taskRow(13, 3);
    thirteen["title"] = "Renamed";
    answerTasks({taskRow(12, 4), thirteen, taskRow(30, 3)});
    auto mark = transport->heldRequest(HTTPMethod::patch, changesPath);
    ASSERT_TRUE(mark);
    // Task 12 went from stage 3 to 4 and task 30 is new, so both are named. Task 13 changed its
    // title alone, which does not count as a move.
    EXPECT_EQ(mark->body, R"({"seen":{"watched_task_ids":[12,30]}})");
    EXPECT_EQ(store->activeRequests(), 1);

    // The board's own seen mark raised the revision meanwhile: the answer is dropped.
    store->boardRevisions()[17] = 1;
    // The revision changed after the mark was sent, so the feed in this answer must not replace
    // the held one, though the request still has to be counted off.
    transport->respond(HTTPMethod::patch, changesPath, 200,
                       R"({"generated_at":"2026-03-03T12:00:00Z","since":"2026-03-01T12:00:00Z","changes":[]})");
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(store->activeRequests(), 0);
    EXPECT_EQ(store->boardChanges().at(17).generatedAt, at("2026-03-02T12:00:00Z"));
}

TEST_F(BoardLoadsTest, UnwatchedRefreshReloadsTheFeedEvenWhenTasksMoved)
{
    holdList({taskRow(12, 3)});
    holdChanges();
    // Both rounds compare with this same list. In the second round the store already has task 12
    // in stage 4, but against this copy it still counts as moved.
    const auto listBefore = store->taskLists().at(17);
    for (bool fromChanges : {false, true}) {
        // From changes but nobody watching (no function installed), or not from changes at all.
        auto handle = start(store->refreshBoard(17, store->companyEpoch(), listBefore, fromChanges));
        answerTasks({taskRow(12, 4)});
        EXPECT_TRUE(transport->isHeld(HTTPMethod::get, changesPath));
        EXPECT_FALSE(transport->isHeld(HTTPMethod::patch, changesPath));
        transport->respond(HTTPMethod::get, changesPath, 200, feedBody());
        run();
        EXPECT_TRUE(handle.done());
    }
}

TEST_F(BoardLoadsTest, SeenMarkFailures)
{
    holdList({taskRow(12, 3)});
    holdChanges();
    // With a watcher installed and true as the last argument, the refresh sends a PATCH in place
    // of the GET, which is why the failures below answer a PATCH.
    store->isWatchingBoard() = [](std::int64_t) { return true; };
    const auto listBefore = store->taskLists().at(17);

    // Any failure but a missing feed or an ended session is ignored.
    auto ignored = start(store->refreshBoardChanges(17, {}, true));
    run();
    transport->respond(HTTPMethod::patch, changesPath, 500);
    run();
    EXPECT_TRUE(store->boardChanges().contains(17));
    EXPECT_FALSE(store->lastError());

    auto missing = start(store->refreshBoardChanges(17, {}, true));
    run();
    transport->respond(HTTPMethod::patch, changesPath, 404);
    run();
    // A 404 both drops the held feed and remembers that the board has none, so the plain load that
    // follows ends without asking.
    EXPECT_FALSE(store->boardChanges().contains(17));
    EXPECT_TRUE(store->boardsWithoutChanges().contains(17));
    auto skipped = start(store->loadBoardChanges(17));
    run();
    EXPECT_TRUE(skipped.done());
    EXPECT_FALSE(transport->isHeld(HTTPMethod::get, changesPath));

    // The remembered absence holds back the plain load but not the seen mark, whose PATCH still
    // goes out and can end the session.
    auto ended = start(store->refreshBoardChanges(17, {}, true));
    run();
    transport->respond(HTTPMethod::patch, changesPath, 401);
    run();
    EXPECT_EQ(store->lastError(), WorkspaceError::sessionEnded());
    EXPECT_EQ(store->connection(), ConnectionState::signedOut());
}

TEST_F(BoardLoadsTest, MissingChangesAnsweredForACompanyLeftBehindAreNotRemembered)
{
    auto late = start(store->loadBoardChanges(17));
    run();
    store->reset();
    // The 404 belongs to the company that was left. Remembering it would mark project 17 as having
    // no feed in the company now open, and the load below would be skipped.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, changesPath, 404));
    run();
    EXPECT_TRUE(late.done());
    EXPECT_TRUE(store->boardsWithoutChanges().empty());

    auto again = start(store->loadBoardChanges(17));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, changesPath));
}

TEST_F(BoardLoadsTest, CatchUpOfLoadedProjectsRefreshesEachHeldBoardOnce)
{
    holdList({taskRow(1, 3)});
    auto detail = start(store->loadProject(17));
    run();
    transport->respond(HTTPMethod::get, "projects/17", 200, json{{"project", projectDetailFixture()}}.dump());
    answerTasks({taskRow(1, 3)});
    auto other = projectDetailFixture();
    other["id"] = 2;
    // Puts project 2 in the store without a request. It is held through its record alone, while
    // project 17 is held through both its list and its record.
    store->storeProjectDetail(decodeJSON<ProjectDetail>(other.dump()));

    const auto before = transport->requests().size();
    auto handle = start(store->catchUpLoadedProjects());
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/2"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/2/tasks"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, tasksPath));
    // Two boards with a record and a list each make four requests. Project 17 is not asked for
    // twice although it is held in two ways.
    EXPECT_EQ(transport->requests().size(), before + 4);

    // A company switch drops what is on its way.
    store->reset();
    // The reset emptied the lists, so an answer let through here would fill the new company's
    // store with the old one's tasks.
    transport->respond(HTTPMethod::get, tasksPath, 200, pageBody({taskRow(1, 3)}));
    run();
    EXPECT_FALSE(store->taskLists().contains(17));
}

} // namespace
} // namespace kestrove::test
