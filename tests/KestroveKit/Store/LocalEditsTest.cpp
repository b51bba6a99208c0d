/*
 * Checks how the store shows Tasks while edits wait for the server's answer. What is shown is the
 * server's state with the pending edits replayed over it; the bare server state sits in
 * confirmedDetails and confirmedLists until the last edit is gone. sendEdit takes one edit through
 * that path, and the tests choose the order in which the held requests are answered. After each
 * answer, run() lets the waiting coroutine go on; before that the store still shows the old state.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskEdit.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const Stage backlog{500, "Backlog", StageCategory::backlog, 0};
const Stage ready{501, "Ready", StageCategory::ready, 0};
const CalendarDate march9{2026, 3, 9};

// The number repeats the id and the title is built from it, so row 2 is "Task 2" in Backlog.
// Expectations can then be written from id and position alone.
TaskSummary rowOf(std::int64_t id, std::int64_t position)
{
    TaskSummary row;
    row.id = id;
    row.projectId = 17;
    row.number = id;
    row.title = "Task " + std::to_string(id);
    row.stage = backlog;
    row.position = position;
    return row;
}

TaskDetail wholeOf(std::int64_t id, const std::string& title, std::optional<CalendarDate> dueOn = std::nullopt)
{
    TaskDetail detail;
    detail.id = id;
    detail.projectId = 17;
    detail.number = id;
    detail.title = title;
    detail.stage = backlog;
    detail.dueOn = dueOn;
    return detail;
}

// Encoded from a TaskDetail rather than written by hand, so the stored answer can be compared with
// the same record by ==.
HTTPResponse answering(const TaskDetail& detail)
{
    return HTTPResponse{200, "{\"task\":" + encodeJSON(detail) + "}"};
}

// sendEdit passes this on to its caller as a WorkspaceError.
HTTPResponse refused()
{
    return HTTPResponse{422, R"({"error":{"code":"invalid","message":"No."}})"};
}

// A Task change as the store's edit operations send one: shown at once, then confirmed by the
// server's answer, or rolled back.
Task<void> sendEdit(std::shared_ptr<WorkspaceStore> store, LocalEdit edit)
{
    // These are copied before the edit is moved into the store; after that move the parameter can
    // no longer be relied on.
    const auto editId = edit.id;
    const auto taskId = edit.taskId;
    const auto projectId = edit.projectId;
    const auto place = edit.place;
    store->addLocalEdit(std::move(edit));
    std::exception_ptr failure;
    try {
        // The changes sent are empty: what the server has taken over is decided by the answer a
        // test gives, not by this request.
        auto answer = co_await store->send(API::updateTask(std::to_string(taskId), TaskChanges{}));
        store->storeServerTask(std::move(answer.value));
        // The answer has no list order, so a confirmed place is written separately. Both happen
        // before the edit is dropped; the other way round, the replay on dropping would show the
        // old state for a moment.
        if (place) store->confirmPlacement(taskId, *place, projectId);
    } catch (...) {
        // Kept rather than thrown on, so that the edit is dropped after a failure as well as after
        // an answer.
        failure = std::current_exception();
    }
    store->dropLocalEdit(editId);
    if (failure) std::rethrow_exception(failure);
}

// Gives one line per row, such as "3@0 Ready Task 3", so order, position, stage and title are
// compared together.
std::vector<std::string> shownRows(const std::vector<TaskSummary>& list)
{
    std::vector<std::string> out;
    for (const auto& row : list)
        out.push_back(std::to_string(row.id) + "@" + std::to_string(row.position) + " " + row.stage.name + " " +
                      row.title);
    return out;
}

class LocalEditsTest : public LoadsTest {
protected:
    void SetUp() override
    {
        LoadsTest::SetUp();
        store->storeServerList({rowOf(1, 0), rowOf(2, 1), rowOf(3, 2)}, 17);
        // Task 1 alone gets a whole record. Tasks 2 and 3 exist just as rows, which the tests on
        // absent details depend on.
        store->storeServerTask(wholeOf(1, "Task 1"));
    }

    // Runs until the request is held, so the edit already shows on return and requests are held in
    // the order of these calls.
    TaskHandle<void> edit(std::string id, std::int64_t taskId, std::vector<TaskEdit> edits,
                          std::optional<TaskPlace> place = std::nullopt)
    {
        auto handle = start(sendEdit(store, LocalEdit{std::move(id), taskId, 17, std::move(edits), place}));
        run();
        return handle;
    }
    const TaskDetail& shown(std::int64_t taskId) { return store->taskDetails().at(taskId); }
    std::vector<std::string> shownList() { return shownRows(store->taskLists().at(17)); }
};

TEST_F(LocalEditsTest, AnswersOutOfOrderLeaveTheServersCopyWithTheEditsStillPending)
{
    edit("rename", 1, {TaskEdit::title("Renamed")});
    edit("due", 1, {TaskEdit::dates(std::nullopt, march9)});
    EXPECT_EQ(shown(1).title, "Renamed");
    EXPECT_EQ(shown(1).dueOn, march9);
    // The server's copy has neither edit, though both show. It is what a rollback goes back to.
    EXPECT_EQ(store->confirmedDetails().at(1), wholeOf(1, "Task 1"));
    EXPECT_EQ(shownList()[0], "1@0 Backlog Renamed");

    // The second answer first: the server has the date but not yet the title; the rename still shows.
    ASSERT_TRUE(transport->respondAt(1, answering(wholeOf(1, "Task 1", march9))));
    run();
    EXPECT_EQ(store->confirmedDetails().at(1), wholeOf(1, "Task 1", march9));
    EXPECT_EQ(shown(1).title, "Renamed");
    // The date edit is dropped by now, so this date comes from the server's copy; the title still
    // comes from the pending rename.
    EXPECT_EQ(shown(1).dueOn, march9);

    // The answered request has left the held ones, so index 0 is the rename.
    ASSERT_TRUE(transport->respondAt(0, answering(wholeOf(1, "Renamed", march9))));
    run();
    EXPECT_EQ(shown(1), wholeOf(1, "Renamed", march9));
    EXPECT_TRUE(store->localEdits().empty());
    // With no edit pending, what is shown is the server's state itself, and the separate copies
    // are given up.
    EXPECT_TRUE(store->confirmedDetails().empty());
    EXPECT_TRUE(store->confirmedLists().empty());
}

TEST_F(LocalEditsTest, AFailedFirstEditRollsBackAloneAndTheSecondStillShows)
{
    auto rename = edit("rename", 1, {TaskEdit::title("Renamed")});
    edit("due", 1, {TaskEdit::dates(std::nullopt, march9)});

    ASSERT_TRUE(transport->respondAt(0, refused()));
    run();
    ASSERT_TRUE(rename.done());
    EXPECT_THROW(rename.result(), WorkspaceError);
    // The title is not undone by a stored old value: the list and detail are rebuilt from the
    // server's copy with the date edit alone replayed.
    EXPECT_EQ(shown(1).title, "Task 1");
    EXPECT_EQ(shown(1).dueOn, march9);
    EXPECT_EQ(shownList()[0], "1@0 Backlog Task 1");
    // One edit is still pending, so the copies must stay for its own rollback.
    EXPECT_TRUE(store->confirmedDetails().contains(1));
    EXPECT_TRUE(store->confirmedLists().contains(17));

    ASSERT_TRUE(transport->respondAt(0, refused()));
    run();
    EXPECT_EQ(shown(1), wholeOf(1, "Task 1"));
    EXPECT_EQ(shownList(), shownRows({rowOf(1, 0), rowOf(2, 1), rowOf(3, 2)}));
    EXPECT_TRUE(store->confirmedDetails().empty());
    EXPECT_TRUE(store->confirmedLists().empty());
}

TEST_F(LocalEditsTest, PlacedMovesSurviveServerListsAndBecomeTheListOnceConfirmed)
{
    const auto at = platform::Instant{};
    edit("move", 3, {TaskEdit::stage(ready, at)}, TaskPlace::above(1));
    // Task 3 goes from index 2 to 0 and the rows are renumbered: Task 1 from 0 to 1, Task 2 from 1
    // to 2.
    EXPECT_EQ(shownList(), (std::vector<std::string>{"3@0 Ready Task 3", "1@1 Backlog Task 1", "2@2 Backlog Task 2"}));
    // No whole record of Task 3 was loaded, and an edit does not make one up.
    EXPECT_FALSE(store->confirmedDetails().contains(3));
    EXPECT_FALSE(store->taskDetails().contains(3));

    // A server list arriving meanwhile is shown with the move replayed over it.
    store->storeServerList({rowOf(1, 0), rowOf(2, 1), rowOf(3, 2), rowOf(4, 3)}, 17);
    EXPECT_EQ(shownList(), (std::vector<std::string>{"3@0 Ready Task 3", "1@1 Backlog Task 1", "2@2 Backlog Task 2",
                                                     "4@3 Backlog Task 4"}));

    // A neighbour that is not listed leaves the order, not the stage.
    edit("lost", 2, {TaskEdit::stage(ready, at)}, TaskPlace::below(99));
    EXPECT_EQ(shownList()[2], "2@2 Ready Task 2");
    // Index 1 is the "lost" edit. Its refusal puts Task 2 back in Backlog, as the last list below
    // shows, while the move of Task 3 stays pending.
    ASSERT_TRUE(transport->respondAt(1, refused()));
    run();

    auto moved = wholeOf(3, "Task 3");
    moved.stage = ready;
    moved.position = 2; // the answer carries the Task, not the list order
    ASSERT_TRUE(transport->respondAt(0, answering(moved)));
    run();
    EXPECT_TRUE(store->confirmedLists().empty());
    // Task 3 stays at 0 although the answer said 2: the confirmed place orders the list, and Task
    // 4 from the later server list is kept.
    EXPECT_EQ(shownList(), (std::vector<std::string>{"3@0 Ready Task 3", "1@1 Backlog Task 1", "2@2 Backlog Task 2",
                                                     "4@3 Backlog Task 4"}));
}

TEST_F(LocalEditsTest, ConfirmedPlacementsWithoutPendingEdits)
{
    // Nothing is pending, so the place goes straight into the shown list: 1, 2, 3 becomes 2, 3, 1,
    // numbered from 0.
    store->confirmPlacement(1, TaskPlace::below(3), 17);
    EXPECT_EQ(shownList(), (std::vector<std::string>{"2@0 Backlog Task 2", "3@1 Backlog Task 3", "1@2 Backlog Task 1"}));

    // Created after the first placement, so it records just the two calls that must change
    // nothing.
    NotificationRecorder recorder(store);
    store->confirmPlacement(1, TaskPlace::below(3), 17); // already there
    store->confirmPlacement(1, TaskPlace::above(2), 30); // no list
    EXPECT_FALSE(store->taskLists().contains(30));
    EXPECT_TRUE(recorder.changes().empty());
}

TEST_F(LocalEditsTest, EachReplayRedrawsOnceAndAnUnknownDropNotAtAll)
{
    NotificationRecorder recorder(store);
    store->addLocalEdit(LocalEdit{"rename", 1, 17, {TaskEdit::title("Renamed")}, std::nullopt});
    // The rename touches both the detail and the row of Task 1, with one notification for each
    // table.
    EXPECT_EQ(recorder.count(StoreProperty::taskDetails), 1u);
    EXPECT_EQ(recorder.count(StoreProperty::taskLists), 1u);

    recorder.clear();
    store->dropLocalEdit("not-pending");
    EXPECT_TRUE(recorder.changes().empty());
    EXPECT_EQ(store->localEdits().size(), 1u);

    // A Task whose whole record is not loaded: its row changes, no detail appears.
    store->addLocalEdit(LocalEdit{"rename-2", 2, 17, {TaskEdit::title("Two")}, std::nullopt});
    // The rename of Task 1 is still pending here, yet adding an edit to Task 2 does not announce
    // the details again.
    EXPECT_EQ(recorder.count(StoreProperty::taskDetails), 0u);
    EXPECT_FALSE(store->taskDetails().contains(2));
    EXPECT_EQ(shownList()[1], "2@1 Backlog Two");

    store->dropLocalEdit("rename");
    store->dropLocalEdit("rename-2");
    EXPECT_EQ(shown(1), wholeOf(1, "Task 1"));
    EXPECT_EQ(shownList(), shownRows({rowOf(1, 0), rowOf(2, 1), rowOf(3, 2)}));
}

} // namespace
} // namespace kestrove::test
