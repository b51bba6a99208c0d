/*
 * Drives the store's checklist changes (add, tick, untick, remove) against a transport that holds
 * requests until the test answers them. An operation begins with start(), moves on with run(), and
 * its effect is read through shown(), shownRow() and localEdits() while the request is held and
 * again after the answer. An added step carries a negative temporary id until the server gives it
 * a real one, and several tests follow a change made under such an id to the request it ends in.
 * Temporary ids count on through a whole test, so tables that name them depend on their order.
 */
#include "tests/KestroveKit/Store/TaskOperationsTestSupport.h"

#include "KestroveKit/Records/Account.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

using Paths = std::vector<std::string>;

// Steps made here are never done, so a tick that shows on one after the answer comes from a local
// edit and not from the server.
json stepJSON(std::int64_t id, const std::string& title, std::int64_t position)
{
    return {{"id", id}, {"title", title}, {"position", position}, {"done", false}};
}

// KV-42 as the server answers it, with these steps after its own two.
json answerWithSteps(const std::vector<json>& steps)
{
    return taskAnswer([&](json& task) {
        for (const auto& step : steps) task["checklist_steps"].push_back(step);
    });
}

std::vector<std::int64_t> stepIds(const TaskDetail& task)
{
    std::vector<std::int64_t> ids;
    for (const auto& step : task.checklistSteps) ids.push_back(step.id);
    return ids;
}

const ChecklistStep* stepOf(const TaskDetail& task, std::int64_t id)
{
    for (const auto& step : task.checklistSteps)
        if (step.id == id) return &step;
    return nullptr;
}

class ChecklistTest : public TaskOperationsTest {
protected:
    void SetUp() override
    {
        TaskOperationsTest::SetUp();
        // The tick case expects completedBy to be a Person built from these same four values, so
        // the two places change together.
        Account signedIn;
        signedIn.id = 40;
        signedIn.name = "Mara Quint";
        signedIn.initials = "MQ";
        signedIn.kind = ActorKind::human;
        store->setAccount(signedIn);
    }

    // No request ever names a step by a temporary id.
    void expectNoUnsentIdSent() const
    {
        // Goes through all recorded requests, answered or held. Temporary ids are negative, so
        // step -1 would show up as checklist_steps/-1 in a path.
        for (const auto& request : transport->requests())
            EXPECT_EQ(apiPath(request).find("checklist_steps/-"), std::string::npos) << apiPath(request);
    }

    static void expectRefusedAsNotSaved(const std::optional<WorkspaceError>& error)
    {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), "step_not_saved");
        EXPECT_EQ(error->message(), "This checklist step was not saved, so it can't be ticked or removed.");
    }
};

TEST_F(ChecklistTest, EachStepChangeShowsAtOnceAndTheServersCopyReplacesIt)
{
    const auto rowCount = [&](ChecklistCount count) { EXPECT_EQ(shownRow().checklist, count); };
    // The counts start from a row at {2, 3}, done and total, with step 1 done and step 2 open.
    // Adding gives {2, 4}, ticking step 2 {3, 3}, unticking step 1 {1, 3}, and removing the done
    // step 1 lowers both to {1, 2}. The row counts three steps while the detail lists two, so the
    // edit adjusts the row's own numbers instead of recounting the detail.
    const TaskRequestCase cases[] = {
        {"add", [&] { return store->addChecklistStep(4201, " Mount the screen "); }, HTTPMethod::post,
         "tasks/4201/checklist_steps", R"({"title":" Mount the screen "})", true,
         [&] {
             EXPECT_EQ(stepIds(shown()), (std::vector<std::int64_t>{1, 2, -1}));
             // The title keeps its spaces, both here and in the request body. Position 2 is one
             // above the highest of the two steps already there.
             EXPECT_EQ(shown().checklistSteps.back(), newChecklistStep(-1, " Mount the screen ", 2));
             rowCount({2, 4});
         }},
        {"tick", [&] { return store->setChecklistStepDone(4201, 2, true); }, HTTPMethod::patch,
         "tasks/4201/checklist_steps/2", R"({"done":true})", true,
         [&] {
             const auto* step = stepOf(shown(), 2);
             ASSERT_TRUE(step);
             EXPECT_TRUE(step->done);
             EXPECT_EQ(step->completedAt, wall->now());
             EXPECT_EQ(step->completedBy, (Person{40, "Mara Quint", "MQ", ActorKind::human}));
             rowCount({3, 3});
         }},
        {"untick", [&] { return store->setChecklistStepDone(4201, 1, false); }, HTTPMethod::patch,
         "tasks/4201/checklist_steps/1", R"({"done":false})", true,
         [&] {
             const auto* step = stepOf(shown(), 1);
             ASSERT_TRUE(step);
             EXPECT_FALSE(step->done);
             EXPECT_FALSE(step->completedAt);
             EXPECT_FALSE(step->completedBy);
             rowCount({1, 3});
         }},
        {"remove", [&] { return store->removeChecklistStep(4201, 1); }, HTTPMethod::delete_,
         "tasks/4201/checklist_steps/1", "", true,
         [&] {
             EXPECT_EQ(stepIds(shown()), (std::vector<std::int64_t>{2}));
             rowCount({1, 2});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Step 7 is something no local edit here would produce, and in the remove case the answer
        // still lists step 1. Matching this answer therefore proves that the server's copy took
        // over, rather than the local guess being kept.
        const auto server = answerWithSteps({stepJSON(7, "From the server", 5)});
        const auto result = runRequestCase(c, server);
        EXPECT_EQ(result, decodeJSON<TaskDetail>(server["task"].dump()));
        EXPECT_EQ(shown(), result);
        EXPECT_TRUE(store->localEdits().empty());
        settle();
    }
}

TEST_F(ChecklistTest, ARefusedChangeLeavesTheChecklistExactlyAsItWas)
{
    const std::function<Task<TaskDetail>()> operations[] = {
        [&] { return store->addChecklistStep(4201, "Mount the screen"); },
        [&] { return store->setChecklistStepDone(4201, 2, true); },
        [&] { return store->setChecklistStepDone(4201, 1, false); },
        [&] { return store->removeChecklistStep(4201, 1); },
    };
    // Copies, not references, so the later edits can't change what the rollback is measured
    // against.
    const auto before = shown();
    const auto rowBefore = shownRow();
    for (const auto& operation : operations) {
        auto handle = start(operation());
        run();
        // Without this check an edit that never showed would pass the rollback check too.
        EXPECT_NE(shown(), before);
        refuseAndExpectRolledBack(handle, before, rowBefore);
        EXPECT_EQ(transport->heldCount(), 0u);
    }
}

TEST_F(ChecklistTest, TemporaryIdsCountDownForTheStoresLifeAndPositionsFollowTheHighest)
{
    auto first = start(store->addChecklistStep(4201, "Mount"));
    auto second = start(store->addChecklistStep(4201, "Wire"));
    run();
    ASSERT_EQ(shown().checklistSteps.size(), 4u);
    EXPECT_EQ(shown().checklistSteps[2], newChecklistStep(-1, "Mount", 2));
    EXPECT_EQ(shown().checklistSteps[3], newChecklistStep(-2, "Wire", 3));
    answerEveryHeldRequest(*transport, *executor);

    // Signing out and in again hands out no temporary id twice.
    store->resetSession();
    struct Case {
        std::vector<std::int64_t> positions;
        ChecklistStep expected;
    };
    // Positions 0, 1 and 5 lead to 6, the highest plus one, where the number of steps would give
    // 3; an empty list starts at 0. The ids -3 and -4 carry on from the two adds above, across the
    // reset.
    const Case cases[] = {
        {{0, 1, 5}, newChecklistStep(-3, "Next", 6)},
        {{}, newChecklistStep(-4, "Next", 0)},
    };
    for (const auto& c : cases) {
        auto task = serverTask();
        task.checklistSteps.clear();
        for (const auto position : c.positions) task.checklistSteps.push_back(newChecklistStep(position + 10, "S", position));
        store->storeServerTask(task);
        auto adding = start(store->addChecklistStep(4201, "Next"));
        run();
        ASSERT_FALSE(shown().checklistSteps.empty());
        EXPECT_EQ(shown().checklistSteps.back(), c.expected);
        answerEveryHeldRequest(*transport, *executor);
    }
}

TEST_F(ChecklistTest, AStepOfARowOnlyTaskCountsFromTheFlagsTheEditAssumes)
{
    // KV-42 is shown as its list row alone: no step is known, so a tick assumes the step was not
    // done and an untick that it was, and a removal that it was not done.
    store->editTaskDetails([](IdTable<TaskDetail>& details) { details.erase(4201); });
    struct Case {
        std::string name;
        std::function<Task<TaskDetail>()> operation;
        ChecklistCount rowCount;
    };
    // From {2, 3}, a tick assumed to hit an open step gives {3, 3}, an untick of a done one {1,
    // 3}, and a removal of an open one {2, 2}, which lowers the total alone.
    const Case cases[] = {
        {"tick", [&] { return store->setChecklistStepDone(4201, 5, true); }, {3, 3}},
        {"untick", [&] { return store->setChecklistStepDone(4201, 5, false); }, {1, 3}},
        {"remove", [&] { return store->removeChecklistStep(4201, 5); }, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = start(c.operation());
        run();
        EXPECT_EQ(transport->heldCount(), 1u);
        EXPECT_EQ(shownRow().checklist, c.rowCount);
        // The failed answer brings the row back to {2, 3}, which is also where the next case has
        // to start.
        ASSERT_TRUE(transport->respondAt(0, HTTPResponse{503, ""}));
        run();
        EXPECT_EQ(shownRow().checklist, (ChecklistCount{2, 3}));
    }
}

TEST_F(ChecklistTest, ATaskShownNowhereChangesOnlyByTheServersAnswer)
{
    auto handle = start(store->setChecklistStepDone(999, 5, true));
    run();
    EXPECT_TRUE(store->localEdits().empty());
    // The count stays at one, so no placeholder was made for 999.
    EXPECT_EQ(store->taskDetails().size(), 1u);
    EXPECT_EQ(sentBody(HTTPMethod::patch, "tasks/999/checklist_steps/5"), R"({"done":true})");
    answer(HTTPMethod::patch, "tasks/999/checklist_steps/5", 200, taskAnswer([](json& t) { t["id"] = 999; }));
    ASSERT_TRUE(handle.done());
    EXPECT_TRUE(store->taskDetails().contains(999));
}

TEST_F(ChecklistTest, AStepStillBeingAddedIsChangedUnderTheIdTheServerGaveIt)
{
    struct Case {
        std::string name;
        std::function<Task<TaskDetail>()> operation;
        HTTPMethod method;
        std::string path;
        std::vector<std::int64_t> shownIds;
    };
    // The tick runs first and gets temporary id -1 and server id 7; the removal's add then gets -2
    // and 8. Swapping the cases would break these numbers.
    const Case cases[] = {
        {"tick", [&] { return store->setChecklistStepDone(4201, -1, true); }, HTTPMethod::patch,
         "tasks/4201/checklist_steps/7", {1, 2, 7}},
        {"remove", [&] { return store->removeChecklistStep(4201, -2); }, HTTPMethod::delete_,
         "tasks/4201/checklist_steps/8", {1, 2}},
    };
    std::int64_t nextId = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto add = start(store->addChecklistStep(4201, "Mount"));
        run();
        auto change = start(c.operation());
        run();
        // The change shows on the unsent step, and waits.
        EXPECT_EQ(heldPaths(), Paths{"POST tasks/4201/checklist_steps"});
        if (c.method == HTTPMethod::patch) {
            EXPECT_TRUE(shown().checklistSteps.back().done);
        } else {
            EXPECT_EQ(stepIds(shown()), (std::vector<std::int64_t>{1, 2}));
        }

        const auto id = nextId++;
        answer(HTTPMethod::post, "tasks/4201/checklist_steps", 200, answerWithSteps({stepJSON(id, "Mount", 2)}));
        ASSERT_TRUE(add.done());
        EXPECT_TRUE(transport->isHeld(c.method, c.path));
        // The change stays shown on the saved step while its own request is on its way.
        EXPECT_EQ(stepIds(shown()), c.shownIds);
        // In the remove case the answer lists step 8, yet the ids shown are still 1 and 2: the
        // removal made under -2 now hides 8.
        if (c.method == HTTPMethod::patch) {
            ASSERT_TRUE(stepOf(shown(), id));
            EXPECT_TRUE(stepOf(shown(), id)->done);
        }
        expectNoUnsentIdSent();

        answer(c.method, c.path, 200, taskAnswer());
        ASSERT_TRUE(change.done());
        EXPECT_FALSE(failureOf(change));
        EXPECT_TRUE(store->localEdits().empty());
        settle();
    }
}

TEST_F(ChecklistTest, AStepWhoseAddFailedOrThatWasNeverHandedOutIsRefusedWithoutAsking)
{
    const auto before = shown();
    auto add = start(store->addChecklistStep(4201, "Mount"));
    run();
    auto tick = start(store->setChecklistStepDone(4201, -1, true));
    auto removal = start(store->removeChecklistStep(4201, -1));
    run();
    answer(HTTPMethod::post, "tasks/4201/checklist_steps", 422,
           json{{"error", {{"code", "invalid"}, {"message", "Name the step."}}}});
    // One refused add settles three operations, since the tick and the removal were waiting for
    // the id it would have brought.
    ASSERT_TRUE(add.done() && tick.done() && removal.done());
    expectRefusedAsNotSaved(failureOf(tick));
    expectRefusedAsNotSaved(failureOf(removal));

    auto stranger = start(store->setChecklistStepDone(4201, -99, true));
    run();
    expectRefusedAsNotSaved(failureOf(stranger));

    // The add is the single request sent; the tick, the removal and the change of -99 were refused
    // inside the store.
    EXPECT_EQ(transport->requests().size(), 1u);
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(store->localEdits().empty());
    EXPECT_TRUE(store->confirmedDetails().empty());
}

TEST_F(ChecklistTest, TwoAddsOfOneTitleAnsweredOutOfOrderEachFindTheirOwnStep)
{
    auto first = start(store->addChecklistStep(4201, "Mount"));
    auto second = start(store->addChecklistStep(4201, "Mount"));
    run();
    // The server made step 7 for the first add and 8 for the second; the second's answer, listing
    // both, arrives first.
    const auto both = answerWithSteps({stepJSON(7, "Mount", 2), stepJSON(8, "Mount", 3)});
    // Index 1 is the add started second, so its answer overtakes the first's, which stays at index
    // 0.
    ASSERT_TRUE(transport->respondAt(1, HTTPResponse{200, both.dump()}));
    run();
    ASSERT_TRUE(transport->respondAt(0, HTTPResponse{200, both.dump()}));
    run();
    ASSERT_TRUE(first.done() && second.done());
    settle();

    // The temporary ids still work after both adds are saved. The titles are equal, so they can't
    // tell the steps apart; if both ids led to one server step, one of the two paths below would
    // not be held.
    auto tickFirst = start(store->setChecklistStepDone(4201, -1, true));
    auto tickSecond = start(store->setChecklistStepDone(4201, -2, true));
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::patch, "tasks/4201/checklist_steps/7"));
    EXPECT_TRUE(transport->isHeld(HTTPMethod::patch, "tasks/4201/checklist_steps/8"));
}

} // namespace
} // namespace kestrove::test
