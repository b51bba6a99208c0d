#pragma once

// What the board does once the user has said where cards go: a reorder within a column goes to
// the store's priority operations through AppModel::perform; a move to another stage goes
// straight to the store's stage move, and a refusal or failure comes back to its card as a hold
// notice with a shake and a spoken announcement. Each move is a task on the app's executor that
// the board starts and never awaits; it captures what it works on when it starts.

#include "Kestrove/Board/BoardState.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskPlace.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
class WorkspaceStore;
} // namespace kestrove

namespace kestrove::app {

class AppModel;

// What a move works with. Copied into each move at its start.
struct BoardMoveContext {
    QPointer<AppModel> model;
    // The store held when the move starts.
    std::shared_ptr<WorkspaceStore> store;
    std::shared_ptr<BoardSession> session;
    std::shared_ptr<const ProjectDetail> project;
    // The board's Reduce Motion: no waits, no shakes, the notice at once.
    bool reduceMotion = false;
    // Speaks a notice; set by the view (nothing is said after it went away).
    std::function<void(const std::string&)> announce;
};

// The move a drop starts.
enum class BoardDropRoute { none, placeCard, moveCard, moveCards, placeCards };

struct BoardDropPlan {
    BoardDropRoute route = BoardDropRoute::none;
    // The dropped Tasks in the order of the ids; ids naming no Task of the board are left out.
    std::vector<TaskSummary> cards;

    friend bool operator==(const BoardDropPlan&, const BoardDropPlan&) = default;
};

// The routing rule of a drop of `ids` on `target` at `place`.
BoardDropPlan routeDrop(const std::vector<std::int64_t>& ids, const std::optional<TaskPlace>& place,
                        const Stage& target, const std::vector<TaskSummary>& tasks);

// Starts the move the drop routes to (none for a drop that changes nothing).
void receiveDrop(const BoardMoveContext& context, const std::vector<std::int64_t>& ids,
                 std::optional<TaskPlace> place, const Stage& target, const std::vector<TaskSummary>& tasks);

// The moves themselves, each awaited by the task that runs it.
Task<void> placeCard(BoardMoveContext context, TaskSummary card, TaskPlace place);
Task<void> placeCards(BoardMoveContext context, std::vector<TaskSummary> cards, TaskPlace place);
Task<void> moveCard(BoardMoveContext context, TaskSummary card, Stage target, std::optional<TaskPlace> place);
Task<void> moveCards(BoardMoveContext context, std::vector<TaskSummary> cards, Stage target,
                     std::optional<TaskPlace> place);
// Shows refused moves at their cards: shakes them all, then shows the first notice.
Task<void> presentHolds(BoardMoveContext context, std::vector<HoldNotice> notices);

// Starts one of the moves above as a task on the model's executor.
void startBoardMove(const BoardMoveContext& context, Task<void> move);

// Every notice's card shakes once more.
void shakeCards(BoardSession& session, const std::vector<HoldNotice>& notices);

// The waits of a refusal: the card flies back, shakes, then the notice shows.
namespace BoardHoldTiming {
inline constexpr Duration flyBack = std::chrono::milliseconds(336);
inline constexpr Duration shake = std::chrono::milliseconds(420);
inline constexpr Duration beforeNotice = std::chrono::milliseconds(260);
} // namespace BoardHoldTiming

} // namespace kestrove::app
