#pragma once

// How the board's cards are selected, opened and dragged, and what the board does with the
// actions of the hold notice shown at a card.

#include "Kestrove/Board/BoardMoves.h"
#include "KestroveKit/Records/CardSelection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

// The modifier keys held when a click is handled; `command` is this platform's Ctrl.
struct CardClickKeys {
    bool command = false;
    bool shift = false;
};

// A click on a card: Command toggles it, Shift extends the range within its column (`columnIds`,
// the column's cards in order), a plain click clears the selection and returns the Task to open.
std::optional<std::int64_t> clickCard(CardSelection& selection, std::int64_t taskId, CardClickKeys keys,
                                      const std::vector<std::int64_t>& columnIds);

// What a drag from a card carries: every selected card in board order when the card is one of
// them, else the card alone, which first empties the selection.
struct BoardDragStart {
    std::vector<std::int64_t> ids;
    bool clearsSelection = false;
    friend bool operator==(const BoardDragStart&, const BoardDragStart&) = default;
};
BoardDragStart boardDragStart(std::int64_t taskId, const std::vector<std::int64_t>& selectedInBoardOrder);

// Escape clears the selection only while something is selected and the command bar is closed
// (Escape closes the command bar first).
bool offersDeselectAll(const CardSelection& selection, bool commandBarPresented);

// What the hold actions work with beyond a move's context.
struct BoardHoldContext {
    BoardMoveContext moves;
    // The board's Tasks, as the board has them when the action starts.
    std::vector<TaskSummary> tasks;
};

// Runs a notice's offer for the card's Task (the notice shown in the session's hold).
Task<void> performHoldAction(BoardHoldContext context, HoldNotice notice, HoldNotice::Action action);

// Opens the prerequisite with this identifier: on the board, else in the store's list of the
// Project; otherwise a toast says the filters hide it.
void openPrerequisite(AppModel& model, const std::string& identifier, const std::vector<TaskSummary>& boardTasks,
                      const std::vector<TaskSummary>* storeTasks);

// Clears the hold only while it is still the notice being dismissed.
void dismissHold(BoardSession& session, const std::string& noticeId);

} // namespace kestrove::app
