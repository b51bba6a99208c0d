/*
 * Exercises the two ways a Task is moved on the board: to another stage, sent as a PUT, and to
 * another place in the order, sent as a PATCH. Each test starts an operation and runs the executor
 * until its request is held by the transport, checks what the store already shows, then answers or
 * fails the request and checks what remains. A stage move is laid over the server's records as a
 * local edit and can be taken back by itself. A priority move changes the shown order directly and
 * relies on a reload of the list to settle it. Requests have to be answered in the order the store
 * releases them, because a later one may not exist until an earlier one has ended.
 */
#include "tests/KestroveKit/Store/MovesTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

using Shown = std::vector<std::string>;
using Paths = std::vector<std::string>;
using Case = WorkspaceError::Case;

std::string movePath(std::int64_t id)
{
    return "tasks/" + std::to_string(id) + "/stage";
}

std::string priorityPath(std::int64_t id)
{
    return "tasks/" + std::to_string(id) + "/priority";
}

// Three Tasks are on the board, but just Task 1 is also loaded whole. Tasks 2 and 3 are known from
// their rows, and several tests depend on that difference.
class StageMoveTest : public BoardTest {
protected:
    void hold() override
    {
        holdBoard(3);
        holdDetail(boardTask(1));
    }

    // Returns with the request normally still held, so a test can look at the board before the
    // answer. A move that needs no request is already done here.
    TaskHandle<TaskDetail> move(std::int64_t taskId, std::int64_t stageId, std::optional<TaskPlace> place)
    {
        auto handle = start(store->moveTask(taskId, stageId, place));
        run();
        return handle;
    }
};

TEST_F(StageMoveTest, AMoveShowsAtOnceAndTheAnswerWithItsPlaceBecomesTheBoard)
{
    NotificationRecorder recorder(store);
    auto moved = move(3, 501, TaskPlace::above(1));
    EXPECT_EQ(shownList(), (Shown{"3@0 Ready", "1@1 Backlog", "2@2 Backlog"}));
    EXPECT_EQ(heldPaths(), (Paths{"PUT tasks/3/stage"}));
    EXPECT_EQ(sentBody(HTTPMethod::put, movePath(3)), R"({"before_task_id":1,"stage_id":501})");
    EXPECT_EQ(store->localEdits().size(), 1u);
    // The edit list names just the new stage, stamped with the wall clock; the requested place is
    // not among the edits.
    EXPECT_EQ(store->localEdits()[0].edits, std::vector{TaskEdit::stage(readyStage, wall->now())});

    // The answer carries the Task but not the order.
    answer(HTTPMethod::put, movePath(3), 200, taskAnswer(boardTask(3, readyStage, 2)));
    ASSERT_TRUE(moved.done());
    EXPECT_EQ(moved.result(), boardTask(3, readyStage, 2));
    // The answer said position 2, yet the row stays at 0: the place that was asked for is kept
    // until the list is loaded again.
    EXPECT_EQ(shownList(), (Shown{"3@0 Ready", "1@1 Backlog", "2@2 Backlog"}));
    EXPECT_EQ(store->taskDetails().at(3), boardTask(3, readyStage, 2));
    EXPECT_TRUE(store->localEdits().empty());
    // With no edit left pending, no separate server copy of the list is kept beneath the shown
    // one.
    EXPECT_TRUE(store->confirmedLists().empty());
    EXPECT_EQ(store->ownChanges().at(3), executor->now());
    EXPECT_TRUE(cache.load(SnapshotKey::task(3), API::task("3")));
    // Compared as a multiset because the order in which these follow-up loads start does not
    // matter.
    EXPECT_EQ(heldSet(), (std::multiset<std::string>{"GET overview", "GET inbox", "GET projects/17/tasks"}));
}

TEST_F(StageMoveTest, WhatIsShownAndSentForEachKindOfTarget)
{
    struct Row {
        const char* name;
        std::int64_t taskId;
        std::int64_t stageId;
        std::optional<TaskPlace> place;
        std::string body;
        Shown shownAtOnce;
        // The number of edits pending while the request is held. It is 0 where there is nothing to
        // show: an unlisted stage without a place, or a Task that is in no loaded record.
        std::size_t localEdits;
    };
    const Row rows[] = {
        // Only the board's row is loaded: the same column is still sent.
        {"same column, row only", 2, 500, std::nullopt, R"({"stage_id":500})",
         {"1@0 Backlog", "2@1 Backlog", "3@2 Backlog"}, 1},
        {"below a neighbour", 1, 501, TaskPlace::below(3), R"({"after_task_id":3,"stage_id":501})",
         {"2@0 Backlog", "3@1 Backlog", "1@2 Ready"}, 1},
        // A stage the loaded Project does not list: only the placement shows.
        {"unlisted stage with a place", 2, 999, TaskPlace::above(1), R"({"before_task_id":1,"stage_id":999})",
         {"2@0 Backlog", "1@1 Backlog", "3@2 Backlog"}, 1},
        {"unlisted stage", 2, 999, std::nullopt, R"({"stage_id":999})",
         {"1@0 Backlog", "2@1 Backlog", "3@2 Backlog"}, 0},
        // A Task in no loaded record is sent without a local edit.
        {"unloaded Task", 50, 501, TaskPlace::above(1), R"({"before_task_id":1,"stage_id":501})",
         {"1@0 Backlog", "2@1 Backlog", "3@2 Backlog"}, 0},
    };
    // The rows share one store, so each ends with a 503 that has to restore the starting board
    // before the next row begins.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto handle = move(row.taskId, row.stageId, row.place);
        EXPECT_EQ(sentBody(HTTPMethod::put, movePath(row.taskId)), row.body);
        EXPECT_EQ(shownList(), row.shownAtOnce);
        EXPECT_EQ(store->localEdits().size(), row.localEdits);
        answer(HTTPMethod::put, movePath(row.taskId), 503);
        EXPECT_EQ(failureCase(handle), Case::api);
        EXPECT_EQ(shownList(), (Shown{"1@0 Backlog", "2@1 Backlog", "3@2 Backlog"}));
    }

    // The same column with the whole Task loaded is no move at all.
    auto unmoved = move(1, 500, std::nullopt);
    ASSERT_TRUE(unmoved.done());
    EXPECT_EQ(unmoved.result(), boardTask(1));
    // Five rows made five requests. Any further one would mean that the unmoved Task was sent
    // after all, or that a failure had triggered a reload.
    EXPECT_EQ(transport->requests().size(), std::size(rows));
}

TEST_F(StageMoveTest, APlaceIsConfirmedForATaskTheStoreDidNotHold)
{
    // Nothing can be shown for Task 50 until the answer brings its record. It then enters directly
    // above Task 2, at position 1, although the answer itself says 9.
    auto moved = move(50, 501, TaskPlace::above(2));
    answer(HTTPMethod::put, movePath(50), 200, taskAnswer(boardTask(50, readyStage, 9)));
    ASSERT_TRUE(moved.done());
    EXPECT_EQ(shownList(), (Shown{"1@0 Backlog", "50@1 Ready", "2@2 Backlog", "3@3 Backlog"}));
}

TEST_F(StageMoveTest, ARefusalIsJudgedAgainOnAFreshCopyOnce)
{
    auto unapproved = boardTask(1);
    unapproved.readinessStatus = ReadinessStatus::notApproved;
    for (const bool approvedMeanwhile : {true, false}) {
        SCOPED_TRACE(approvedMeanwhile);
        // A successful move leaves its follow-up loads held. They have to be ended here, or they
        // would appear among the held paths of the next pass.
        drain();
        restart();
        holdDetail(unapproved);
        // The transport and its request log outlive the restart, so the later check counts from
        // here.
        const auto sentBefore = transport->requests().size();

        auto handle = move(1, 501, std::nullopt);
        // The held copy refuses the move, so the Task is fetched first and the board stays as it
        // was. The PUT follows only if the fresh copy allows it.
        EXPECT_EQ(heldPaths(), (Paths{"GET tasks/1"}));
        EXPECT_EQ(shownList()[0], "1@0 Backlog");
        answer(HTTPMethod::get, "tasks/1", 200, taskAnswer(approvedMeanwhile ? boardTask(1) : unapproved));
        if (approvedMeanwhile) {
            EXPECT_EQ(heldPaths(), (Paths{"PUT tasks/1/stage"}));
            EXPECT_EQ(shownList()[0], "1@0 Ready");
            answer(HTTPMethod::put, movePath(1), 200, taskAnswer(boardTask(1, readyStage)));
            EXPECT_FALSE(failureOf(handle));
        } else {
            const auto error = failureOf(handle);
            ASSERT_TRUE(error && error->apiError());
            EXPECT_EQ(error->code(), "readiness_required");
            EXPECT_EQ(error->message(), "Readiness Approval is needed before this Task can be Ready.");
            // The fetch is the single request: a second refusal is final and is reported without
            // asking again.
            EXPECT_EQ(transport->requests().size(), sentBefore + 1);
            EXPECT_TRUE(store->localEdits().empty());
        }
    }
}

TEST_F(StageMoveTest, AFailedMoveGoesBackToWhereTheServerLastPutIt)
{
    for (const auto kind : {Case::api, Case::offline, Case::sessionEnded}) {
        SCOPED_TRACE(static_cast<int>(kind));
        restart();
        auto moved = move(1, 501, TaskPlace::below(2));
        // Placing 1 below 2 in the order 1, 2, 3 gives 2, 1, 3, and the rows are renumbered from
        // 0.
        EXPECT_EQ(shownList(), (Shown{"2@0 Backlog", "1@1 Ready", "3@2 Backlog"}));
        EXPECT_EQ(store->taskDetails().at(1).stage, readyStage);
        failWith(kind, HTTPMethod::put, movePath(1));
        EXPECT_EQ(failureCase(moved), kind);
        EXPECT_TRUE(store->localEdits().empty());
        EXPECT_TRUE(store->confirmedDetails().empty());
        EXPECT_TRUE(store->ownChanges().empty());
        EXPECT_EQ(transport->heldCount(), 0u);
        // An ended session has emptied the lists, so there is no earlier board left to compare
        // with.
        if (checkFailureMarks(kind)) continue;
        EXPECT_EQ(shownList(), (Shown{"1@0 Backlog", "2@1 Backlog", "3@2 Backlog"}));
        EXPECT_EQ(store->taskDetails().at(1), boardTask(1));
    }
}

TEST_F(StageMoveTest, AnAnswerAfterACompanySwitchIsOnlyReturned)
{
    auto moved = move(3, 501, TaskPlace::above(1));
    // The reset happens while the PUT is held. The caller still gets the answer, but neither the
    // store nor the cache may take it in, and no follow-up load may start.
    store->reset();
    answer(HTTPMethod::put, movePath(3), 200, taskAnswer(boardTask(3, readyStage)));
    ASSERT_TRUE(moved.done());
    EXPECT_EQ(moved.result(), boardTask(3, readyStage));
    EXPECT_TRUE(store->taskDetails().empty());
    EXPECT_TRUE(store->taskLists().empty());
    EXPECT_TRUE(store->localEdits().empty());
    EXPECT_TRUE(store->ownChanges().empty());
    EXPECT_FALSE(cache.load(SnapshotKey::task(3), API::task("3")));
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(StageMoveTest, AnswersOutOfOrderEachTakeOnlyTheirOwnMoveBack)
{
    auto first = move(3, 501, TaskPlace::above(1));
    auto second = move(2, 501, std::nullopt);
    EXPECT_EQ(shownList(), (Shown{"3@0 Ready", "1@1 Backlog", "2@2 Ready"}));

    // Index 1 is the second held request, the move of Task 2, so the later move is answered first.
    ASSERT_TRUE(transport->respondAt(1, HTTPResponse{200, taskAnswer(boardTask(2, readyStage, 1)).dump()}));
    run();
    ASSERT_TRUE(second.done());
    EXPECT_EQ(store->localEdits().size(), 1u);
    EXPECT_EQ(shownList(), (Shown{"3@0 Ready", "1@1 Backlog", "2@2 Ready"}));

    answer(HTTPMethod::put, movePath(3), 422, refusal("invalid", "Not now."));
    EXPECT_EQ(failureCase(first), Case::api);
    // Rolling back Task 3 restores the order 1, 2, 3 but keeps Task 2 in Ready, since that move
    // was already confirmed.
    EXPECT_EQ(shownList(), (Shown{"1@0 Backlog", "2@1 Ready", "3@2 Backlog"}));
    EXPECT_TRUE(store->confirmedLists().empty());
}

// The board holds five rows and no whole Task, so unless a test loads one itself, a Task found in
// taskDetails came from an answer.
class PriorityMoveTest : public BoardTest {
protected:
    void hold() override { holdBoard(5); }

    TaskHandle<void> place(std::vector<std::int64_t> ids, TaskPlace place)
    {
        auto handle = start(store->placeTasks(std::move(ids), place));
        run();
        return handle;
    }

    // The answer carries position 0 whichever Task it is for, so the final order can't be read
    // from it.
    void answerPriority(std::int64_t id)
    {
        answer(HTTPMethod::patch, priorityPath(id), 200, taskAnswer(boardTask(id)));
    }

    std::size_t listLoads() const { return transport->requests(HTTPMethod::get, "projects/17/tasks").size(); }
};

TEST_F(PriorityMoveTest, ASelectionShowsTogetherAndIsSentAsAChainThenTheListIsReloaded)
{
    // The ids are deliberately not in numeric order: the selection keeps the order given. Task 4
    // goes above 1, then 5 below 4 and 3 below 5, each request waiting for the answer to the one
    // before.
    auto moved = place({4, 5, 3}, TaskPlace::above(1));
    EXPECT_EQ(shownList(), (Shown{"4@0 Backlog", "5@1 Backlog", "3@2 Backlog", "1@3 Backlog", "2@4 Backlog"}));
    EXPECT_EQ(heldPaths(), (Paths{"PATCH tasks/4/priority"}));
    EXPECT_EQ(sentBody(HTTPMethod::patch, priorityPath(4)), R"({"before_task_id":1})");
    answerPriority(4);
    EXPECT_EQ(sentBody(HTTPMethod::patch, priorityPath(5)), R"({"after_task_id":4})");
    answerPriority(5);
    EXPECT_EQ(sentBody(HTTPMethod::patch, priorityPath(3)), R"({"after_task_id":5})");
    answerPriority(3);

    for (const std::int64_t id : {4, 5, 3}) {
        EXPECT_EQ(store->taskDetails().at(id), boardTask(id));
        EXPECT_EQ(store->ownChanges().at(id), executor->now());
    }
    EXPECT_EQ(heldPaths(), (Paths{"GET projects/17/tasks"}));
    EXPECT_FALSE(moved.done());
    // The server's order differs from the shown one, with 1 ahead of 3, which proves that the
    // reloaded list replaces the local guess. The move is not done until this load has ended.
    answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({4, 5, 1, 3, 2}));
    ASSERT_TRUE(moved.done());
    EXPECT_FALSE(failureOf(moved));
    EXPECT_EQ(shownList(), (Shown{"4@0 Backlog", "5@1 Backlog", "1@2 Backlog", "3@3 Backlog", "2@4 Backlog"}));

    // An empty selection is done at once and sends nothing.
    auto none = place({}, TaskPlace::above(1));
    EXPECT_TRUE(none.done());
    EXPECT_EQ(transport->heldCount(), 0u);
}

TEST_F(PriorityMoveTest, ABurstSendsOneMoveAfterAnotherAndReloadsTheListOnce)
{
    NotificationRecorder recorder(store);
    // Already there: nothing changes on the board, the request still goes.
    auto first = place({2}, TaskPlace::below(1));
    EXPECT_EQ(recorder.count(StoreProperty::taskLists), 0u);
    auto second = start(store->placeTask(3, TaskPlace::above(1)));
    run();
    EXPECT_EQ(shownList()[0], "3@0 Backlog");
    EXPECT_EQ(store->pendingPriorityChanges(), 2);
    EXPECT_EQ(heldPaths(), (Paths{"PATCH tasks/2/priority"}));

    answerPriority(2);
    // The first move ends without a reload because another is still pending; the last move of the
    // burst loads the list for both.
    ASSERT_TRUE(first.done());
    EXPECT_EQ(heldPaths(), (Paths{"PATCH tasks/3/priority"}));
    EXPECT_EQ(listLoads(), 0u);

    answerPriority(3);
    EXPECT_EQ(heldPaths(), (Paths{"GET projects/17/tasks"}));
    answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({3, 1, 2, 4, 5}));
    ASSERT_TRUE(second.done());
    EXPECT_EQ(listLoads(), 1u);
    EXPECT_EQ(store->pendingPriorityChanges(), 0);
}

TEST_F(PriorityMoveTest, ACallerThatStopsWaitingLeavesTheBurstsReloadInPlace)
{
    auto abandoned = place({2}, TaskPlace::above(1));
    abandoned.cancel();
    run();
    ASSERT_TRUE(abandoned.done());
    EXPECT_THROW(abandoned.result(), Cancelled);
    // A cancelled move stops counting as pending at once, although its request is still held and
    // has yet to be answered.
    EXPECT_EQ(store->pendingPriorityChanges(), 0);

    auto next = place({3}, TaskPlace::above(2));
    // The abandoned move's request still goes first.
    answerPriority(2);
    answerPriority(3);
    answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({3, 2, 1, 4, 5}));
    ASSERT_TRUE(next.done());
    EXPECT_FALSE(failureOf(next));
}

TEST_F(PriorityMoveTest, AFailedMoveReloadsAtOnceAndTheQueuedMoveStillGoes)
{
    for (const auto kind : {Case::api, Case::offline}) {
        SCOPED_TRACE(static_cast<int>(kind));
        drain();
        restart();
        auto failed = place({3, 4}, TaskPlace::above(1));
        // Shown as 5, 3, 4, 1, 2 at this point, before either move has been answered.
        auto queued = place({5}, TaskPlace::above(3));
        EXPECT_EQ(shownList()[0], "5@0 Backlog");

        failWith(kind, HTTPMethod::patch, priorityPath(3));
        // The rest of the failed move is not sent; the next one is.
        EXPECT_EQ(heldSet(), (std::multiset<std::string>{"GET projects/17/tasks", "PATCH tasks/5/priority"}));
        // The caller learns of the failure after the reload, when the board shows the server's
        // order again.
        EXPECT_FALSE(failed.done());
        checkFailureMarks(kind);
        answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({1, 2, 3, 4, 5}));
        EXPECT_EQ(failureCase(failed), kind);
        // The reload also wipes out the shown place of Task 5, whose move is still pending:
        // priority moves are not laid over a loaded list. The reload after its own answer puts it
        // back on top.
        EXPECT_EQ(shownList()[0], "1@0 Backlog");

        answerPriority(5);
        EXPECT_EQ(heldPaths(), (Paths{"GET projects/17/tasks"}));
        answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({5, 1, 2, 3, 4}));
        EXPECT_FALSE(failureOf(queued));
        EXPECT_TRUE(transport->requests(HTTPMethod::patch, priorityPath(4)).empty());
    }
}

TEST_F(PriorityMoveTest, AMoveEndsQuietlyWhenTheCompanyChangedOnTheWay)
{
    // The two endings are a reset before the answer arrives and a 401 that ends the session. Each
    // looks up the store when it is called, so it acts on the one that restart has just made.
    const std::function<void()> endings[] = {
        [&] {
            store->reset();
            answerPriority(3);
        },
        [&] { failWith(Case::sessionEnded, HTTPMethod::patch, priorityPath(3)); },
    };
    for (const auto& end : endings) {
        restart();
        auto moved = place({3}, TaskPlace::above(1));
        end();
        ASSERT_TRUE(moved.done());
        // Even the ended session is not reported to the caller here, whereas a stage move reports
        // it as a failure.
        EXPECT_FALSE(failureOf(moved));
        EXPECT_TRUE(store->taskDetails().empty());
        EXPECT_TRUE(store->ownChanges().empty());
        EXPECT_EQ(transport->heldCount(), 0u);
        EXPECT_EQ(store->pendingPriorityChanges(), 0);
    }
}

TEST_F(PriorityMoveTest, AnAnswerNeverBringsBackATaskDeletedMeanwhile)
{
    holdDetail(boardTask(3, backlogStage, 2));
    auto moved = place({3}, TaskPlace::above(1));
    // The deletion does not queue behind the priority move. Both requests are held together, so
    // the deletion can be answered first.
    auto deleted = start(store->deleteTask(3));
    run();
    answer(HTTPMethod::delete_, "tasks/3", 204);
    ASSERT_TRUE(deleted.done());

    answerPriority(3);
    EXPECT_FALSE(store->taskDetails().contains(3));
    EXPECT_FALSE(store->confirmedDetails().contains(3));
    EXPECT_FALSE(store->ownChanges().contains(3));
    drain();
    EXPECT_FALSE(failureOf(moved));
    EXPECT_FALSE(store->taskDetails().contains(3));
}

TEST_F(PriorityMoveTest, APendingStageMoveStaysShownOverTheNewOrder)
{
    holdDetail(boardTask(3, backlogStage, 2));
    auto staged = start(store->moveTask(3, 501, std::nullopt));
    run();
    auto moved = place({3}, TaskPlace::above(1));
    EXPECT_EQ(shownList(), (Shown{"3@0 Ready", "1@1 Backlog", "2@2 Backlog", "4@3 Backlog", "5@4 Backlog"}));
    // The new order goes into the server copy beneath the pending edit, so taking back the stage
    // later does not undo the place.
    EXPECT_EQ(store->confirmedLists().at(17)[0].id, 3);

    answerPriority(3);
    // The answer is the server's copy; the pending stage edit still shows over it.
    EXPECT_EQ(store->confirmedDetails().at(3), boardTask(3));
    EXPECT_EQ(store->taskDetails().at(3).stage, readyStage);
    answer(HTTPMethod::get, "projects/17/tasks", 200, listAnswer({3, 1, 2, 4, 5}));
    EXPECT_EQ(shownList()[0], "3@0 Ready");
    EXPECT_FALSE(failureOf(moved));

    answer(HTTPMethod::put, movePath(3), 422, refusal("invalid", "Not now."));
    EXPECT_EQ(failureCase(staged), Case::api);
    // Just the stage returns to Backlog; Task 3 stays first because its priority move succeeded.
    EXPECT_EQ(shownList()[0], "3@0 Backlog");
    EXPECT_EQ(store->taskDetails().at(3), boardTask(3));
}

TEST_F(PriorityMoveTest, ALoadedHistoryIsReloadedBeforeTheListAndNothingAfterACompanySwitch)
{
    // Gives Task 4 a loaded, empty history, while Task 5 has none. That is why a single history
    // request is expected below.
    store->editHistories([](HistoryTable& histories) { histories[HistoryScope::task(4)] = HistoryFeed{}; });
    auto moved = place({4, 5}, TaskPlace::above(1));
    answerPriority(4);
    answerPriority(5);
    EXPECT_EQ(heldPaths(), (Paths{"GET tasks/4/history"}));
    // The answer for Task 5 has arrived but is applied only after the history of Task 4 has ended,
    // since the Tasks are taken in one after another.
    EXPECT_FALSE(store->taskDetails().contains(5));
    answer(HTTPMethod::get, "tasks/4/history", 200, json{{"entries", json::array()}});
    EXPECT_TRUE(store->taskDetails().contains(5));
    EXPECT_EQ(heldPaths(), (Paths{"GET projects/17/tasks"}));
    answer(HTTPMethod::get, "projects/17/tasks", 503);
    // A failed reload of the list still lets the move finish.
    EXPECT_TRUE(moved.done());

    // A switch during the history reload: the later answers belong to the old company.
    auto late = place({4, 5}, TaskPlace::above(1));
    answerPriority(4);
    answerPriority(5);
    store->reset();
    answer(HTTPMethod::get, "tasks/4/history", 503);
    ASSERT_TRUE(late.done());
    // The answer for Task 5 arrived before the reset but had not been applied yet. It is dropped,
    // and the list is not reloaded.
    EXPECT_TRUE(store->taskDetails().empty());
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
