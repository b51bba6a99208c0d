/*
 * Checks which move a drop becomes and how a running move reports its outcome: as a toast, a
 * shake, spoken text or a hold notice. A move is started on the board context, the fake transport
 * holds its request until the test answers it, run() lets queued work continue and advance() moves
 * the time on for the delayed effects. The usual order is start, run, respond, run, because an
 * answer needs a request that has already been sent. Results are then read from the session state,
 * the toasts and the spoken list.
 */
#include "Kestrove/Board/BoardMoves.h"

#include "Kestrove/Board/BoardSelection.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::BoardDropRoute;

// The route depends on three things: how many known cards are carried, whether one of them stands
// outside the target stage, and whether a place is given. Cards 1 and 3 dropped on Doing become
// moveCards although 3 is already there, since 1 still has to change stage.
TEST(BoardMoves, ADropRoutesToTheOneMoveItStands)
{
    const std::vector<TaskSummary> tasks{boardCard(1, boardBacklog), boardCard(2, boardBacklog),
                                         boardCard(3, boardDoing)};
    // In the case that carries 2 and 1 this place is anchored on card 2, one of the carried cards,
    // and the drop is still routed as placeCards.
    const auto place = TaskPlace::above(2);
    const struct {
        const char* name;
        std::vector<std::int64_t> ids;
        std::optional<TaskPlace> place;
        Stage target;
        BoardDropRoute route;
        std::vector<std::int64_t> cards;
    } cases[] = {
        {"one card in its own column, no place", {1}, std::nullopt, boardBacklog, BoardDropRoute::none, {1}},
        {"one card in its own column at a place", {1}, place, boardBacklog, BoardDropRoute::placeCard, {1}},
        {"one card to another stage", {3}, std::nullopt, boardBacklog, BoardDropRoute::moveCard, {3}},
        {"two cards, one already there", {1, 3}, std::nullopt, boardDoing, BoardDropRoute::moveCards, {1, 3}},
        {"two cards of the column at a place", {2, 1}, place, boardBacklog, BoardDropRoute::placeCards, {2, 1}},
        {"two cards of the column, no place", {2, 1}, std::nullopt, boardBacklog, BoardDropRoute::none, {2, 1}},
        {"ids naming nothing are left out", {42, 3, 43}, std::nullopt, boardBacklog, BoardDropRoute::moveCard, {3}},
        {"nothing named", {42}, place, boardBacklog, BoardDropRoute::none, {}},
    };
    // The cards are compared for route none as well: a drop that goes nowhere still lists the
    // cards it found, in the order of the ids and not of the task list.
    for (const auto& c : cases) {
        const auto plan = app::routeDrop(c.ids, c.place, c.target, tasks);
        EXPECT_EQ(plan.route, c.route) << c.name;
        std::vector<std::int64_t> ids;
        for (const auto& card : plan.cards) ids.push_back(card.id);
        EXPECT_EQ(ids, c.cards) << c.name;
    }
}

class BoardMovesTest : public BoardModelTest {
protected:
    // Cards 1, 2 and 3 stand in Backlog and 4 in Doing. Card 3 lacks readiness approval, which
    // makes it the one the local rules keep out of Doing. The ids have to run from 1 in list
    // order, because card() turns an id into an index.
    void SetUp() override
    {
        BoardModelTest::SetUp();
        TaskSummary unready = boardCard(3, boardBacklog, 2);
        unready.readinessStatus = ReadinessStatus::notApproved;
        load({boardCard(1, boardBacklog, 0), boardCard(2, boardBacklog, 1), unready, boardCard(4, boardDoing, 0)});
    }

    void start(Task<void> move) { app::startBoardMove(context(), std::move(move)); }
    // Id 3 reads index 2. An id of 0 or one past the last card throws from at() instead of reading
    // a wrong card.
    const TaskSummary& card(std::int64_t id) const { return tasks.at(static_cast<std::size_t>(id - 1)); }
    std::optional<std::string> holdTitle() const
    {
        return session->state.hold ? std::optional(session->state.hold->title) : std::nullopt;
    }
};

TEST_F(BoardMovesTest, AMoveThatGoesThroughSaysSoAndClearsTheCardsHold)
{
    // Puts a hold on card 1 beforehand, so that its absence at the end shows the move cleared it.
    session->state.hold = app::HoldNotice{};
    session->state.hold->taskId = 1;
    start(app::moveCard(context(), card(1), boardDoing, TaskPlace::above(4)));
    run();
    const auto request = transport->heldRequest(HTTPMethod::put, "tasks/1/stage");
    ASSERT_TRUE(request);
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 200, boardTaskAnswer(card(1), boardDoing)));
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"KV-1 moved to Doing."}));
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    EXPECT_FALSE(session->state.hold);
    // Success is reported by the toast alone, without a shake or spoken text.
    EXPECT_TRUE(session->state.shakes.empty());
    EXPECT_TRUE(spoken.empty());
}

TEST_F(BoardMovesTest, ALocalRefusalShakesAtOnceAndShowsItsNoticeAfterTheShake)
{
    start(app::moveCard(context(), card(3), boardDoing, std::nullopt));
    run();
    // The store looks at a fresh copy once before it refuses.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/3", 200, "{\"task\":" + encodeJSON(boardDetail(card(3))) + "}"));
    run();
    // The map goes from card id to number of shakes, so this is one shake, for card 3 only.
    EXPECT_EQ(session->state.shakes, (std::map<std::int64_t, std::int64_t>{{3, 1}}));
    EXPECT_FALSE(session->state.hold);
    ASSERT_EQ(spoken.size(), 1u);
    // rfind from position 0 can match only at the start, which makes this a prefix check; the
    // reason that follows is left open.
    EXPECT_EQ(spoken.front().rfind("Not moved to Doing. ", 0), 0u) << spoken.front();
    // The notice is due 260 ms after the shake: still absent at 259 ms, present one millisecond
    // later.
    advance(259ms);
    EXPECT_FALSE(session->state.hold);
    advance(1ms);
    ASSERT_TRUE(session->state.hold);
    EXPECT_EQ(session->state.hold->taskId, 3);
    // No stage request was sent, so the card has no journey back to report, unlike after a refusal
    // by the server.
    EXPECT_FALSE(session->state.hold->travelledBack);
    EXPECT_EQ(session->state.hold->target, boardDoing);
    EXPECT_EQ(transport->requests(HTTPMethod::put, "tasks/3/stage").size(), 0u);
    EXPECT_TRUE(toastTexts().empty());
}

// Who may settle a hold is the model's rule, and approving from the board goes through the
// model: a member who does not own the Task is offered no approval, a lead is, and the approved
// notice offers the move.
TEST_F(BoardMovesTest, AReadinessHoldOffersApprovalOnlyToALeadAndApprovingReoffersTheMove)
{
    // Tries the same move each time it is called. The fetch of a fresh copy is answered only if
    // one is waiting, so the helper works whether or not the store asks again, and the full second
    // outlasts the 260 ms before the notice.
    const auto refuse = [&] {
        start(app::moveCard(context(), card(3), boardDoing, std::nullopt));
        run();
        if (transport->isHeld(HTTPMethod::get, "tasks/3")) {
            ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/3", 200,
                                           "{\"task\":" + encodeJSON(boardDetail(card(3))) + "}"));
        }
        run();
        advance(1s);
    };
    refuse();
    ASSERT_TRUE(session->state.hold);
    EXPECT_NE(session->state.hold->action, app::HoldNotice::Action::approveReadiness);

    // The role changes in the fixture's project and in the store. The move is then refused a
    // second time to get a notice made under the lead role, as the first one was made for a
    // member.
    project = boardProject(ProjectRole::lead);
    model->store()->storeProjectDetail(project);
    refuse();
    ASSERT_TRUE(session->state.hold);
    ASSERT_EQ(session->state.hold->action, app::HoldNotice::Action::approveReadiness);

    const app::BoardHoldContext hold{context(), tasks};
    spawn(executor, app::performHoldAction(hold, *session->state.hold, app::HoldNotice::Action::approveReadiness));
    run();
    // The answer leaves card 3 in Backlog: approving does not move it. The notice stays up with
    // Doing as its target and now offers the move as a separate step.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/3/readiness_approval", 200,
                                   boardTaskAnswer(card(3), boardBacklog)));
    run();
    ASSERT_TRUE(session->state.hold);
    EXPECT_EQ(session->state.hold->heading, "Readiness approved");
    EXPECT_EQ(session->state.hold->action, app::HoldNotice::Action::move);
    EXPECT_EQ(session->state.hold->target, boardDoing);
}

// Two delays follow one another here: 336 ms for the flight back, then 260 ms from the shake to
// the notice, 596 ms in all.
TEST_F(BoardMovesTest, AServerRefusalWaitsForTheCardToFlyBackBeforeItShakes)
{
    start(app::moveCard(context(), card(1), boardDoing, std::nullopt));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 422, boardRefusal("invalid", "Not now.")));
    run();
    EXPECT_TRUE(session->state.shakes.empty());
    advance(335ms);
    EXPECT_TRUE(session->state.shakes.empty());
    // Completes the 336 ms. The shake is counted now while the notice is still held back.
    advance(1ms);
    EXPECT_EQ(session->state.shakes[1], 1);
    EXPECT_FALSE(session->state.hold);
    advance(260ms);
    ASSERT_TRUE(session->state.hold);
    EXPECT_TRUE(session->state.hold->travelledBack);
    // The server's own message becomes the notice's detail.
    EXPECT_EQ(session->state.hold->detail, "Not now.");
}

TEST_F(BoardMovesTest, UnderReduceMotionTheNoticeShowsAtOnceWithoutAShake)
{
    // The reduce motion flag goes into both contexts, the one that runs the move and the one the
    // move itself uses.
    app::startBoardMove(context(true), app::moveCard(context(true), card(1), boardDoing, std::nullopt));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 422, boardRefusal("invalid", "Not now.")));
    run();
    // Time is not advanced in this test, so the notice has to be there without the flight or the
    // shake delay.
    EXPECT_TRUE(session->state.hold);
    EXPECT_TRUE(session->state.shakes.empty());
}

TEST_F(BoardMovesTest, AnEndedSessionSignsOutWithoutANoticeAndOtherFailuresBecomeToasts)
{
    // The hold set here must be gone at the end, and the phase starts as workspace so that
    // signedOut is a real change.
    session->state.hold = app::HoldNotice{};
    session->state.hold->taskId = 1;
    model->setPhase(app::AppPhase::workspace);
    start(app::moveCard(context(), card(1), boardDoing, std::nullopt));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 401, boardRefusal("unauthorized", "Sign in.")));
    run();
    // One second is longer than the 596 ms a refused move needs for its shake and notice, so a
    // late one would show up in the checks below.
    advance(1s);
    EXPECT_FALSE(session->state.hold);
    EXPECT_TRUE(session->state.shakes.empty());
    EXPECT_TRUE(spoken.empty());
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
}

TEST_F(BoardMovesTest, ABulkMoveSendsOneAfterAnotherAndSumsUpWhatStayed)
{
    // 1 goes through; 4 already stands in Doing and is only placed; 3 is refused by the local rules.
    start(app::moveCards(context(), {card(1), card(4), card(3)}, boardDoing, std::nullopt));
    run();
    const auto first = transport->heldRequest(HTTPMethod::put, "tasks/1/stage");
    ASSERT_TRUE(first);
    // The first card is sent without a neighbour, because the caller gave no place.
    EXPECT_EQ(first->body.value_or("").find("task_id"), std::string::npos) << first->body.value_or("");
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 200, boardTaskAnswer(card(1), boardDoing)));
    run();
    // The card already there lands below the one before it.
    const auto placing = transport->heldRequest(HTTPMethod::patch, "tasks/4/priority");
    ASSERT_TRUE(placing) << ::testing::PrintToString(heldRequests());
    EXPECT_NE(placing->body.value_or("").find("\"after_task_id\":1"), std::string::npos) << placing->body.value_or("");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/4/priority", 200, boardTaskAnswer(card(4), boardDoing)));
    run();
    // Answers the reloads first; the local check of card 3 then waits for its own fresh copy.
    answerTaskReloads();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/3", 200, "{\"task\":" + encodeJSON(boardDetail(card(3))) + "}"));
    run();
    // Card 4 was already in Doing and is left out of the sum: of cards 1 and 3, which had to
    // change stage, one moved.
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"1 of 2 Tasks moved to Doing. KV-3 stays where it is."}));
    EXPECT_EQ(model->toasts().back().tone, app::Tone::neutral);
    EXPECT_EQ(spoken.size(), 1u);
    EXPECT_EQ(session->state.shakes, (std::map<std::int64_t, std::int64_t>{{3, 1}}));
    advance(260ms);
    ASSERT_TRUE(session->state.hold);
    EXPECT_EQ(session->state.hold->taskId, 3);
    // The place follows the chain of the bulk move: 4 went below 1, so 3 would have gone below 4,
    // and the notice keeps that place although the caller gave none.
    EXPECT_EQ(session->state.hold->place, TaskPlace::below(4));
}

// Summing up only the held cards would call a move that failed without a notice "moved".
TEST_F(BoardMovesTest, ABulkMoveCutShortByAnEndedSessionClaimsNothingMoved)
{
    start(app::moveCards(context(), {card(1), card(2)}, boardDoing, std::nullopt));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 401, boardRefusal("unauthorized", "Sign in.")));
    run();
    // Whether the second card is still sent after the first 401 is left open; each request that
    // does appear gets the same answer.
    while (transport->isHeld(HTTPMethod::put, "tasks/2/stage")) {
        ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/2/stage", 401, boardRefusal("unauthorized", "Sign in.")));
        run();
    }
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    // Other toasts are allowed here, just none that claims a move.
    for (const auto& text : toastTexts()) EXPECT_EQ(text.find("moved to"), std::string::npos) << text;
    EXPECT_FALSE(session->state.hold);
}

TEST_F(BoardMovesTest, AFailedReorderIsReportedAsAToastAndNoNotice)
{
    start(app::placeCard(context(), card(2), TaskPlace::above(1)));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/2/priority", 422, boardRefusal("invalid", "Not now.")));
    run();
    // The failed reorder reloads the column before it reports.
    answerTaskReloads();
    // A refused reorder has the same 422 status as a refused stage move, yet it ends in a toast
    // with the server's message instead of a shake and notice.
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Not now."}));
    EXPECT_FALSE(session->state.hold);
    EXPECT_TRUE(session->state.shakes.empty());
}

TEST_F(BoardMovesTest, HoldActionsOpenMoveAgainOrKeepANewerNotice)
{
    app::HoldNotice notice;
    notice.id = "n1";
    notice.taskId = 1;
    notice.identifier = "KV-1";
    notice.target = boardDoing;
    session->state.hold = notice;

    // A dismissal of an older notice leaves the newer one.
    app::dismissHold(*session, "n0");
    EXPECT_TRUE(session->state.hold);
    app::dismissHold(*session, "n1");
    EXPECT_FALSE(session->state.hold);

    session->state.hold = notice;
    const app::BoardHoldContext hold{context(), tasks};
    // Opening the task removes the notice and puts card 1 on the model's path.
    spawn(executor, app::performHoldAction(hold, notice, app::HoldNotice::Action::openTask));
    run();
    EXPECT_FALSE(session->state.hold);
    ASSERT_EQ(model->path().size(), 1u);
    EXPECT_EQ(model->path().front().id, 1);

    session->state.hold = notice;
    spawn(executor, app::performHoldAction(hold, notice, app::HoldNotice::Action::move));
    run();
    // The notice goes as soon as the move starts again, before the server has answered; the target
    // comes from the notice.
    EXPECT_FALSE(session->state.hold);
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/1/stage", 200, boardTaskAnswer(card(1), boardDoing)));
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"KV-1 moved to Doing."}));
}

TEST_F(BoardMovesTest, APrerequisiteOpensFromTheBoardOrTheStoreElseAToastSaysWhere)
{
    // The shown list stands for a filtered board with card 1 only, while the second list has all
    // four cards. KV-4 is therefore found only in the second, and KV-77 in neither.
    const std::vector<TaskSummary> shown{card(1)};
    app::openPrerequisite(*model, "KV-1", shown, &tasks);
    app::openPrerequisite(*model, "KV-4", shown, &tasks);
    ASSERT_EQ(model->path().size(), 2u);
    EXPECT_EQ(model->path().back().id, 4);
    app::openPrerequisite(*model, "KV-77", shown, &tasks);
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"KV-77 is not in this view. Clear the filters to find it."}));
    EXPECT_EQ(model->toasts().back().tone, app::Tone::neutral);
    // The toast has to be gone once 3.5 seconds have passed.
    advance(3500ms);
    EXPECT_TRUE(model->toasts().empty());
}

} // namespace
} // namespace kestrove::test
