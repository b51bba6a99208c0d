/*
 * Deletes Tasks from a held board and checks when the store forgets them: after the server
 * confirms, not when the request is sent. The forgotten ids are kept so that a list requested
 * earlier cannot restore a deleted Task. A background refresh follows a confirmed deletion, but
 * not a failed one or one confirmed after a reset.
 */
#include "tests/KestroveKit/Store/MovesTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

using Shown = std::vector<std::string>;
using Held = std::multiset<std::string>;
using Case = WorkspaceError::Case;

class DeletionTest : public BoardTest {
protected:
    // Three rows are on the board, but only Task 1 is also held as a whole record. The refresh
    // test relies on this: 2 is known from its row alone and 99 not at all.
    void hold() override
    {
        holdBoard(3);
        holdDetail(boardTask(1));
    }

    TaskHandle<void> remove(std::int64_t taskId)
    {
        auto handle = start(store->deleteTask(taskId));
        run();
        return handle;
    }
};

TEST_F(DeletionTest, TheTaskIsForgottenOnceConfirmedAndAnEarlierListCannotBringItBack)
{
    // A saved snapshot lets the test see that the deletion clears the cache as well as memory.
    store->saveSnapshot(SnapshotKey::task(1), taskAnswer(boardTask(1)).dump());
    // The list has to be requested before the deletion, so that its later answer still names Task
    // 1.
    auto listed = start(store->loadTasks(17));
    auto deleted = remove(1);
    EXPECT_EQ(sentBody(HTTPMethod::delete_, "tasks/1"), "");
    EXPECT_TRUE(store->taskDetails().contains(1));
    EXPECT_EQ(shownList().size(), 3u);

    answer(HTTPMethod::delete_, "tasks/1", 204);
    ASSERT_TRUE(deleted.done());
    EXPECT_FALSE(failureOf(deleted));
    EXPECT_FALSE(store->taskDetails().contains(1));
    EXPECT_EQ(shownList(), (Shown{"2@1 Backlog", "3@2 Backlog"}));
    EXPECT_TRUE(store->forgottenTasks().contains(1));
    EXPECT_FALSE(cache.load(SnapshotKey::task(1), API::task("1")));

    // The list asked for before the deletion arrives after it.
    answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({1, 2, 3}));
    ASSERT_TRUE(listed.done());
    EXPECT_EQ(shownList(), (Shown{"2@1 Backlog", "3@2 Backlog"}));
}

TEST_F(DeletionTest, TheBackgroundRefreshCoversTheProjectOnlyWhenItIsKnown)
{
    struct Row {
        const char* name;
        std::int64_t taskId;
        Held refreshed;
    };
    // The Project is found through the whole record or the board row. For 99 there is neither,
    // leaving just the inbox and the overview.
    const Row rows[] = {
        {"whole Task", 1, {"GET projects/17", "GET projects/17/tasks", "GET inbox", "GET overview"}},
        {"board row only", 2, {"GET projects/17", "GET projects/17/tasks", "GET inbox", "GET overview"}},
        {"in no loaded record", 99, {"GET inbox", "GET overview"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto deleted = remove(row.taskId);
        answer(HTTPMethod::delete_, "tasks/" + std::to_string(row.taskId), 204);
        // The deletion does not wait for the refresh.
        ASSERT_TRUE(deleted.done());
        EXPECT_TRUE(store->forgottenTasks().contains(row.taskId));
        EXPECT_EQ(heldSet(), row.refreshed);
        // Clears this row's reloads, which would otherwise be counted with the next row's.
        drain();
    }
}

TEST_F(DeletionTest, AFailedDeletionLeavesTheTaskWhereItWas)
{
    for (const auto kind : {Case::api, Case::offline, Case::sessionEnded}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each failure starts from a fresh store, because an ended session leaves marks the next
        // kind must not inherit.
        restart();
        auto deleted = remove(1);
        failWith(kind, HTTPMethod::delete_, "tasks/1");
        EXPECT_EQ(failureCase(deleted), kind);
        EXPECT_TRUE(store->forgottenTasks().empty());
        EXPECT_EQ(transport->heldCount(), 0u);
        if (checkFailureMarks(kind)) continue;
        EXPECT_EQ(store->taskDetails().at(1), boardTask(1));
        EXPECT_EQ(shownList().size(), 3u);
    }
}

TEST_F(DeletionTest, ADeletionConfirmedAfterACompanySwitchChangesNothing)
{
    auto deleted = remove(1);
    // With the reset before the confirmation, the deletion still succeeds for its caller, but no
    // id is remembered and no refresh starts.
    store->reset();
    answer(HTTPMethod::delete_, "tasks/1", 204);
    ASSERT_TRUE(deleted.done());
    EXPECT_FALSE(failureOf(deleted));
    EXPECT_TRUE(store->forgottenTasks().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
