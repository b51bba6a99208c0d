/*
 * Checks how the store takes in server data with no request involved: lists, task pages, single
 * Tasks and Projects are handed straight to it, and the tests then read its tables or count the
 * change notices it sends. Records are built by overwriting a few fields of a JSON fixture and
 * decoding the result. Pending edits are pushed directly into the store, so a test can compare
 * what is shown, with the edits on top, against the confirmed copies kept underneath.
 */
#include "tests/support/kit/TaskFixtures.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"

#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskEdit.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrove::test {
namespace {

TaskDetail detailOf(std::int64_t id, std::int64_t projectId, const std::string& title)
{
    auto task = taskDetailFixture();
    task["id"] = id;
    task["project_id"] = projectId;
    task["title"] = title;
    return decodeJSON<TaskDetail>(task.dump());
}

// Fields other than these three keep the fixture's values, so two rows built from the same
// arguments are equal. The tests for unchanged reloads rely on that.
TaskSummary rowOf(std::int64_t id, std::int64_t projectId, const std::string& title)
{
    auto task = taskSummaryFixture();
    task["id"] = id;
    task["project_id"] = projectId;
    task["title"] = title;
    return decodeJSON<TaskSummary>(task.dump());
}

// Flattens each row to its id and title, such as 2:two, so that one comparison covers membership,
// order and wording.
std::vector<std::string> titles(const std::vector<TaskSummary>& list)
{
    std::vector<std::string> out;
    for (auto& row : list) out.push_back(std::to_string(row.id) + ":" + row.title);
    return out;
}

class TaskIntakeTest : public LoadsTest {
protected:
    void holdList(std::int64_t projectId, std::vector<TaskSummary> rows) { store->storeServerList(std::move(rows), projectId); }
    // Only appends the edit and sends nothing. Tests then store a list or a Task and look for the
    // edit in the result. The edit's id is derived from the Task's, so a second edit of the same
    // Task would carry the same id.
    void editTitle(std::int64_t taskId, std::int64_t projectId, const std::string& title)
    {
        store->localEdits().push_back(LocalEdit{"edit-" + std::to_string(taskId), taskId, projectId,
                                                {TaskEdit::title(title)}, std::nullopt});
    }
};

TEST_F(TaskIntakeTest, RowsAreReplacedInPlaceOrAppendedAndNoListIsCreated)
{
    holdList(17, {rowOf(1, 17, "one"), rowOf(2, 17, "two"), rowOf(3, 17, "three")});
    // Task 2 has a row already and keeps its middle position; Task 4 below has none and goes to
    // the end.
    store->storeServerTask(detailOf(2, 17, "two, renamed"));
    store->storeServerTask(detailOf(4, 17, "four"));
    EXPECT_EQ(titles(store->taskLists().at(17)),
              (std::vector<std::string>{"1:one", "2:two, renamed", "3:three", "4:four"}));
    EXPECT_EQ(store->taskDetails().at(2).title, "two, renamed");

    // No list is held for Project 30. The detail is kept, but a list with this single row would
    // look like a loaded one.
    store->storeServerTask(detailOf(5, 30, "elsewhere"));
    EXPECT_FALSE(store->taskLists().contains(30));
    EXPECT_EQ(store->taskDetails().at(5).title, "elsewhere");
}

TEST_F(TaskIntakeTest, APageReadAgainUnchangedTellsNobody)
{
    std::vector<StoreProperty> heard;
    store->observation().addListener([&heard](StoreProperty property, ChangePhase phase) {
        if (phase == ChangePhase::didChange &&
            (property == StoreProperty::taskLists || property == StoreProperty::completeCounts))
            heard.push_back(property);
    });
    const std::vector<TaskSummary> rows{rowOf(1, 17, "one"), rowOf(2, 17, "two")};
    store->applyTaskPage(TaskPage{rows, 9, std::nullopt}, 17);
    // The order matters too: the list is announced before the count.
    EXPECT_EQ(heard, (std::vector{StoreProperty::taskLists, StoreProperty::completeCounts}));

    heard.clear();
    store->applyTaskPage(TaskPage{rows, 9, std::nullopt}, 17);
    EXPECT_TRUE(heard.empty());

    // The list or the count changed is heard, alone.
    store->applyTaskPage(TaskPage{rows, 10, std::nullopt}, 17);
    EXPECT_EQ(heard, std::vector{StoreProperty::completeCounts});
    heard.clear();
    store->applyTaskPage(TaskPage{{rowOf(1, 17, "one, renamed"), rowOf(2, 17, "two")}, 10, std::nullopt}, 17);
    EXPECT_EQ(heard, std::vector{StoreProperty::taskLists});
    heard.clear();
    // The rows equal the ones held, so the list stays silent. A page without a count removes the
    // held 10 instead of keeping it.
    store->applyTaskPage(TaskPage{{rowOf(1, 17, "one, renamed"), rowOf(2, 17, "two")}, std::nullopt, std::nullopt}, 17);
    EXPECT_EQ(heard, std::vector{StoreProperty::completeCounts});
    EXPECT_FALSE(store->completeCounts().contains(17));
}

TEST_F(TaskIntakeTest, AProjectReadAgainUnchangedTellsNobody)
{
    int heard = 0;
    store->observation().addListener([&heard](StoreProperty property, ChangePhase phase) {
        if (phase == ChangePhase::didChange && property == StoreProperty::projectDetails) ++heard;
    });
    auto project = decodeJSON<ProjectDetail>(projectDetailFixture().dump());
    store->storeProjectDetail(project);
    store->storeProjectDetail(project);
    EXPECT_EQ(heard, 1);

    project.name += ", renamed";
    store->storeProjectDetail(project);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(store->projectDetails().at(project.id).name, project.name);
}

TEST_F(TaskIntakeTest, AnEditedListOrTaskReadAgainUnchangedTellsNobody)
{
    std::map<StoreProperty, int> heard;
    store->observation().addListener([&heard](StoreProperty property, ChangePhase phase) {
        if (phase == ChangePhase::didChange) ++heard[property];
    });
    // With the edit in place, the shown row 1 says "mine" while the server keeps sending "one".
    // Comparing an incoming row with the shown one would find a difference on each reload and
    // announce a change that nobody can see.
    editTitle(1, 17, "mine");
    const std::vector rows{rowOf(1, 17, "one"), rowOf(2, 17, "two")};
    holdList(17, rows);
    holdList(17, rows);
    store->storeServerTask(detailOf(1, 17, "server"));
    store->storeServerTask(detailOf(1, 17, "server"));
    // The detail titled "server" does not count here either: the shown row still reads "mine", so
    // the list looks the same as before.
    EXPECT_EQ(heard[StoreProperty::taskLists], 1);
    EXPECT_EQ(heard[StoreProperty::taskDetails], 1);

    holdList(17, {rowOf(1, 17, "one"), rowOf(2, 17, "two, renamed")});
    EXPECT_EQ(heard[StoreProperty::taskLists], 2);
    EXPECT_EQ(titles(store->taskLists().at(17)), (std::vector<std::string>{"1:mine", "2:two, renamed"}));
}

TEST_F(TaskIntakeTest, PendingEditsStayAppliedOverTheServersCopies)
{
    editTitle(1, 17, "mine");
    holdList(17, {rowOf(1, 17, "one"), rowOf(2, 17, "two")});
    EXPECT_EQ(titles(store->taskLists().at(17)), (std::vector<std::string>{"1:mine", "2:two"}));
    store->storeServerTask(detailOf(1, 17, "server"));
    EXPECT_EQ(store->confirmedDetails().at(1).title, "server");
    EXPECT_EQ(store->taskDetails().at(1).title, "mine");

    // Another Task of the same Project: its row joins the server's list, the edit of Task 1 stays.
    store->storeServerTask(detailOf(2, 17, "two, renamed"));
    EXPECT_EQ(store->taskDetails().at(2).title, "two, renamed");
    // Task 2 has no pending edit, so its detail needs no confirmed copy beside the shown one. The
    // Project's list does keep one, because the edit of Task 1 touches it.
    EXPECT_FALSE(store->confirmedDetails().contains(2));
    EXPECT_EQ(titles(store->confirmedLists().at(17)), (std::vector<std::string>{"1:server", "2:two, renamed"}));
    EXPECT_EQ(titles(store->taskLists().at(17)), (std::vector<std::string>{"1:mine", "2:two, renamed"}));

    // A fresh list from the server is replayed as well.
    holdList(17, {rowOf(2, 17, "two"), rowOf(1, 17, "server again")});
    EXPECT_EQ(titles(store->taskLists().at(17)), (std::vector<std::string>{"2:two", "1:mine"}));
}

TEST_F(TaskIntakeTest, RemovedTasksLeaveEveryTableAndForgottenOnesNeverReturn)
{
    holdList(17, {rowOf(1, 17, "one"), rowOf(2, 17, "two")});
    // The row names Project 17 but sits in the list of Project 30, so removing the Task has to go
    // through other lists than that of its own Project.
    holdList(30, {rowOf(2, 17, "two, moved")});
    editTitle(2, 17, "mine");
    // Storing the list and the detail again while the edit is pending gives both a confirmed copy,
    // which the removal must clean up as well.
    holdList(17, {rowOf(1, 17, "one"), rowOf(2, 17, "two")});
    store->storeServerTask(detailOf(2, 17, "two"));
    cache.save(taskDetailFixture().dump(), SnapshotKey::task(2), at("2026-03-01T09:00:00Z"));

    store->removeTask(2, true);
    EXPECT_FALSE(store->taskDetails().contains(2));
    EXPECT_FALSE(store->confirmedDetails().contains(2));
    EXPECT_TRUE(store->localEdits().empty());
    EXPECT_EQ(titles(store->taskLists().at(17)), (std::vector<std::string>{"1:one"}));
    EXPECT_TRUE(store->taskLists().at(30).empty());
    EXPECT_EQ(titles(store->confirmedLists().at(17)), (std::vector<std::string>{"1:one"}));
    EXPECT_FALSE(cache.load(SnapshotKey::task(2), API::task("2")));

    // After a removal with true, later server copies of Task 2 are ignored, both as a detail and
    // as a row. The other row of the same list is still taken.
    store->storeServerTask(detailOf(2, 17, "back"));
    holdList(17, {rowOf(1, 17, "one"), rowOf(2, 17, "back")});
    EXPECT_FALSE(store->taskDetails().contains(2));
    EXPECT_EQ(titles(store->taskLists().at(17)), (std::vector<std::string>{"1:one"}));

    // With false the Task is removed but its id is not recorded as forgotten.
    store->removeTask(1, false);
    EXPECT_FALSE(store->forgottenTasks().contains(1));
}

} // namespace
} // namespace kestrove::test
