/*
 * Carries out card drops on the board and shows how they ended. receiveDrop has routeDrop choose a
 * route, then starts the matching coroutine on the model's executor. Reordering within a column
 * goes through the model's perform, while stage moves call the store directly so that a failure
 * can be turned into a notice, a toast or an error. Notices pass to presentHolds, which writes the
 * shakes and the hold into the shared session and notifies it. The coroutines take their arguments
 * by value, since they may resume after the caller has returned.
 */
#include "Kestrove/Board/BoardMoves.h"

#include "Kestrove/Model/HoldNotice.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <exception>

namespace kestrove::app {
namespace {

// How a failed stage move ended for the board.
struct BoardMoveFailure {
    // Empty when the session ended or the failure was no WorkspaceError; those are reported
    // through the model instead.
    std::optional<HoldNotice> notice;
};

// Also true for an empty list, so routeDrop must check for cards separately before it places
// anything.
bool movesOnlyWithinTarget(const std::vector<TaskSummary>& cards, const Stage& target)
{
    return std::all_of(cards.begin(), cards.end(), [&](const TaskSummary& card) { return card.stage.id == target.id; });
}

// Without a model or a project the person counts as not allowed to decide.
HoldNotice buildBoardNotice(const BoardMoveContext& context, const WorkspaceError& error, const TaskSummary& card,
                            const Stage& target, const std::optional<TaskPlace>& place)
{
    const bool mayDecide = context.model && context.project && context.model->isOwnerOrLead(card, *context.project);
    return HoldNotice::forRefusal(error, card, target, place, mayDecide);
}

// Step 6 of a failed stage move: signs out, builds a notice (and says it), or shows a toast.
BoardMoveFailure boardMoveFailed(const BoardMoveContext& context, std::exception_ptr failure, const TaskSummary& card,
                                 const Stage& target, const std::optional<TaskPlace>& place, bool allowedLocally)
{
    // Rethrowing sorts the failure by type. Handlers are tried from top to bottom, so the specific
    // ones must stay above std::exception.
    try {
        std::rethrow_exception(failure);
    } catch (const WorkspaceError& error) {
        if (error.code() == "session_ended") {
            if (context.model) context.model->showError(error);
            return {};
        }
        HoldNotice notice = buildBoardNotice(context, error, card, target, place);
        // Set when the store had no objection before the attempt; presentHolds then waits for the
        // card's flight back before shaking it.
        notice.travelledBack = allowedLocally;
        // Must come before the return, which moves the notice away.
        if (context.announce) context.announce(notice.spoken());
        return {std::move(notice)};
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        if (context.model) context.model->showToast(error.what(), Tone::error, "exclamationmark.octagon");
    } catch (...) {
        if (context.model)
            context.model->showToast("The operation could not be completed.", Tone::error, "exclamationmark.octagon");
    }
    return {};
}

// Clears the hold of one of the cards after it moved (or failed without a notice).
void clearBoardHoldOf(BoardSession& session, const std::vector<std::int64_t>& taskIds)
{
    auto& hold = session.state.hold;
    // A hold on another card stays: with a hold on task 7 and ids 4 and 9, nothing changes and
    // nobody is notified.
    if (hold && std::find(taskIds.begin(), taskIds.end(), hold->taskId) != taskIds.end()) {
        hold.reset();
        session.notify();
    }
}

// The stage move of one card; the failure when it failed.
Task<std::exception_ptr> attemptStageMove(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                                          std::int64_t stageId, std::optional<TaskPlace> place)
{
    // The failure is returned as a value because co_await is not allowed inside a catch handler,
    // and the callers still have to await presentHolds. Cancellation is not turned into a value:
    // it ends the caller too.
    std::exception_ptr failure;
    try {
        static_cast<void>(co_await store->moveTask(taskId, stageId, place));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return failure;
}

// The operation owns its ids and its hold on the store, so it does not depend on the caller's
// locals. A single id uses placeTask; callers never pass an empty list.
AppModel::Operation boardPlaceOperation(std::shared_ptr<WorkspaceStore> store, std::vector<std::int64_t> ids,
                                   TaskPlace place)
{
    return [store = std::move(store), ids = std::move(ids), place]() -> Task<void> {
        if (ids.size() == 1) return store->placeTask(ids.front(), place);
        return store->placeTasks(ids, place);
    };
}

} // namespace

BoardDropPlan routeDrop(const std::vector<std::int64_t>& ids, const std::optional<TaskPlace>& place,
                        const Stage& target, const std::vector<TaskSummary>& tasks)
{
    BoardDropPlan plan;
    // The cards follow the order of `ids`, not of `tasks`. An id with no matching task is skipped,
    // so three dropped ids can end up as a single-card route.
    for (const std::int64_t id : ids) {
        const auto found = std::find_if(tasks.begin(), tasks.end(), [&](const TaskSummary& task) { return task.id == id; });
        if (found != tasks.end()) plan.cards.push_back(*found);
    }
    // One card outside the target is moved; one already there is placed, or ignored without a
    // place. With several cards, a single one outside is enough for moveCards, which also handles
    // those already there. If all are there, they are placed together when a place is given.
    const bool allInTarget = movesOnlyWithinTarget(plan.cards, target);
    if (plan.cards.size() == 1)
        plan.route = allInTarget ? (place ? BoardDropRoute::placeCard : BoardDropRoute::none) : BoardDropRoute::moveCard;
    else if (plan.cards.size() >= 2 && !allInTarget)
        plan.route = BoardDropRoute::moveCards;
    else
        plan.route = place && !plan.cards.empty() ? BoardDropRoute::placeCards : BoardDropRoute::none;
    return plan;
}

// Without a model there is no executor, so the move is not started.
void startBoardMove(const BoardMoveContext& context, Task<void> move)
{
    if (!context.model) return;
    spawn(context.model->executor(), std::move(move));
}

// The place routes may dereference `place` because routeDrop picks them only when one is given.
// Keep that condition if the routing changes.
void receiveDrop(const BoardMoveContext& context, const std::vector<std::int64_t>& ids,
                 std::optional<TaskPlace> place, const Stage& target, const std::vector<TaskSummary>& tasks)
{
    BoardDropPlan plan = routeDrop(ids, place, target, tasks);
    switch (plan.route) {
    case BoardDropRoute::none:
        return;
    case BoardDropRoute::placeCard:
        startBoardMove(context, placeCard(context, plan.cards.front(), *place));
        return;
    case BoardDropRoute::moveCard:
        startBoardMove(context, moveCard(context, plan.cards.front(), target, place));
        return;
    case BoardDropRoute::moveCards:
        startBoardMove(context, moveCards(context, std::move(plan.cards), target, place));
        return;
    case BoardDropRoute::placeCards:
        startBoardMove(context, placeCards(context, std::move(plan.cards), *place));
        return;
    }
}

Task<void> placeCard(BoardMoveContext context, TaskSummary card, TaskPlace place)
{
    if (!context.model || !context.store) co_return;
    std::vector<std::int64_t> ids{card.id};
    co_await context.model->perform(std::nullopt, boardPlaceOperation(context.store, std::move(ids), place));
}

Task<void> placeCards(BoardMoveContext context, std::vector<TaskSummary> cards, TaskPlace place)
{
    if (!context.model || !context.store || cards.empty()) co_return;
    std::vector<std::int64_t> ids;
    for (const TaskSummary& card : cards) ids.push_back(card.id);
    co_await context.model->perform(std::nullopt, boardPlaceOperation(context.store, std::move(ids), place));
}

Task<void> moveCard(BoardMoveContext context, TaskSummary card, Stage target, std::optional<TaskPlace> place)
{
    if (!context.store) co_return;
    // Asked before the attempt, so the answer reflects the store as it was before the move.
    const bool allowedLocally = !context.store->moveRefusal(card.id, target.id);
    const std::exception_ptr failure = co_await attemptStageMove(context.store, card.id, target.id, place);
    std::optional<HoldNotice> notice;
    if (!failure) {
        if (context.model)
            context.model->showToast(Copy::Moves::movedTo(card.identifier, target.name), Tone::positive,
                                     "checkmark.circle");
    } else {
        notice = boardMoveFailed(context, failure, card, target, place, allowedLocally).notice;
    }
    if (notice) {
        std::vector<HoldNotice> notices;
        notices.push_back(std::move(*notice));
        co_await presentHolds(context, std::move(notices));
    } else {
        // Reached after a success and after a failure without a notice; either way an older hold
        // on this card no longer applies. `context.session` must be set.
        const std::vector<std::int64_t> ids{card.id};
        clearBoardHoldOf(*context.session, ids);
    }
}

Task<void> moveCards(BoardMoveContext context, std::vector<TaskSummary> cards, Stage target,
                     std::optional<TaskPlace> place)
{
    if (!context.store) co_return;
    // Cards are handled one at a time because each place refers to the card before. Dropping 4, 7
    // and 9 at a given place asks for that place, then below 4, then below 7.
    std::optional<TaskPlace> next = place;
    std::vector<HoldNotice> held;
    // Counted from the moves that went through, so a failure that leaves no notice (an ended
    // session, an unexpected error, each reported on its own) is never summed up as moved.
    std::int64_t moved = 0;
    for (const TaskSummary& card : cards) {
        // Already in the target, so the card is only reordered and not counted in `moved`. If it
        // comes first and no place was given, it stays where it is.
        if (card.stage.id == target.id) {
            if (next && context.model) {
                std::vector<std::int64_t> ids{card.id};
                co_await context.model->perform(std::nullopt, boardPlaceOperation(context.store, std::move(ids), *next));
            }
        } else {
            const bool allowedLocally = !context.store->moveRefusal(card.id, target.id);
            const std::exception_ptr failure = co_await attemptStageMove(context.store, card.id, target.id, next);
            if (!failure)
                ++moved;
            else if (auto notice = boardMoveFailed(context, failure, card, target, next, allowedLocally).notice)
                held.push_back(std::move(*notice));
        }
        next = TaskPlace::below(card.id);
    }
    // Collected before `held` is moved into presentHolds.
    std::vector<std::string> heldIdentifiers;
    for (const HoldNotice& notice : held) heldIdentifiers.push_back(notice.identifier);
    // Pure reordering shows no summary. If two of three cards move and one is held, the toast gets
    // a count of 2, one identifier and the neutral tone.
    if (context.model && (moved > 0 || !held.empty())) {
        const bool clean = held.empty();
        context.model->showToast(Copy::Moves::movedSentence(moved, target.name, heldIdentifiers),
                                 clean ? Tone::positive : Tone::neutral, clean ? "checkmark.circle" : "circle.dashed");
    }
    if (!held.empty()) {
        co_await presentHolds(context, std::move(held));
    } else {
        std::vector<std::int64_t> ids;
        for (const TaskSummary& card : cards) ids.push_back(card.id);
        clearBoardHoldOf(*context.session, ids);
    }
}

// Shakes are counted rather than flagged, so a second refusal of the same card still changes the
// value. The session is notified once for the whole batch.
void shakeCards(BoardSession& session, const std::vector<HoldNotice>& notices)
{
    for (const HoldNotice& notice : notices) ++session.state.shakes[notice.taskId];
    session.notify();
}

// All the noticed cards shake, but only the first notice becomes the session's hold, replacing any
// earlier one. Under Reduce Motion both waits and the shake are skipped and the hold appears at
// once.
Task<void> presentHolds(BoardMoveContext context, std::vector<HoldNotice> notices)
{
    if (notices.empty()) co_return;
    auto& session = *context.session;
    if (!context.reduceMotion) {
        const bool flewBack =
            std::any_of(notices.begin(), notices.end(), [](const HoldNotice& notice) { return notice.travelledBack; });
        // One wait covers the whole batch, even if only one of the cards flew back.
        if (flewBack) co_await sleepIgnoringCancellation(BoardHoldTiming::flyBack);
        shakeCards(session, notices);
        co_await sleepIgnoringCancellation(BoardHoldTiming::beforeNotice);
    }
    // Moved out last, because shakeCards still reads each notice's task id.
    session.state.hold = std::move(notices.front());
    session.notify();
}

} // namespace kestrove::app
