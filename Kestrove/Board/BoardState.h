#pragma once

// The Project board's view state and the decisions drawn from it: which stages show as columns,
// which cards each column holds and in what order, their widths, counts and notes. Plain values
// computed by pure functions from the records, the store's state and the clock, so the board's
// rules test as tables; the widget only lays them out.

#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/BoardChanges.h"
#include "KestroveKit/Records/CardSelection.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "Platform/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrove {
struct Inbox;
struct ProjectDetail;
struct PersonalSettings;
struct TaskCode;
struct TaskDetail;
} // namespace kestrove

namespace kestrove::app {

// The layout numbers of the board.
namespace BoardMetrics {
inline constexpr double spacing = 16;
inline constexpr double inset = 40;
inline constexpr double slimWidth = 96;
inline constexpr double minimumColumnWidth = 192;
// Kept for the hidden-stage strip beside the columns.
inline constexpr double hiddenStripWidth = 200;
// The complete column's window.
inline constexpr std::int64_t recentSeconds = 604800;
} // namespace BoardMetrics

// What the board keeps between redraws besides its records.
struct BoardViewState {
    // The column a drag from another column hovers over.
    std::optional<std::int64_t> targeted;
    // Per Task, how many refusal shakes were played; a card shakes on each increase.
    std::map<std::int64_t, std::int64_t> shakes;
    // The one hold notice shown at a card.
    std::optional<HoldNotice> hold;
    // The Task whose deletion waits for the user's confirmation.
    std::optional<TaskToDelete> deleting;
    // The column highlighted because another screen asked for a stage category.
    std::optional<std::int64_t> focused;
    CardSelection selection;
    // The complete column shows every completed Task, not only the last seven days.
    bool showsAllComplete = false;

    friend bool operator==(const BoardViewState&, const BoardViewState&) = default;
};

// The board's view state, shared by the view and the work it starts (moves, hold actions), which
// may end after the view: they keep writing here, and nobody redraws.
struct BoardSession {
    BoardViewState state;
    // The view redraws; the view clears it when it goes away.
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
};

// Everything the board's decisions read, by reference; the caller keeps the values alive.
struct BoardInputs {
    const ProjectDetail* project = nullptr;
    // As the Project screen's filters let them through, in the store's order.
    const std::vector<TaskSummary>* tasks = nullptr;
    // The store's whole Task list of the Project, before any filter; none when it has none.
    const std::vector<TaskSummary>* storedTasks = nullptr;
    // The stages the person hides on this board.
    std::unordered_set<std::int64_t> hiddenIds;
    const Inbox* inbox = nullptr;
    // The Project's quick captures, in the order they were made.
    const std::vector<Capture>* captures = nullptr;
    const BoardChanges* changes = nullptr;
    // The completed Tasks the server did not send (hiddenCompleteCountIfListed).
    std::int64_t omittedComplete = 0;
    // The signed-in account's own settings, when it has them.
    const PersonalSettings* settings = nullptr;
    Instant now;
    // The width of the board's visible area.
    double visibleWidth = 0;
};

// One stage column as the board hands it to its column view.
struct BoardColumnModel {
    Stage stage;
    // Position among the visible columns, from 0.
    int index = 0;
    // The cards shown, in the order shown.
    std::vector<TaskSummary> cards;
    // The quick captures of the column, in the order shown (only the first Backlog column has any).
    std::vector<Capture> captures;
    bool capturesOnTop = false;
    std::int64_t count = 0;
    // "<n> this week" on a complete column.
    std::optional<std::string> note;
    std::int64_t arrivals = 0;
    bool isTargeted = false;
    bool isFocused = false;
    bool isSlim = false;
    // The column offers a new Task.
    bool offersNewTask = false;
    // "board-column-<stage id>".
    std::string space;
    double width = 0;
    // A complete column's foot: "Nothing completed this week." when no card shows, and the
    // toggle between the week and every completed Task.
    std::optional<std::string> emptyWeekText;
    std::optional<std::string> completeToggle;
    // The width of a complete row's identifier.
    double identifierWidth = 0;

    bool isComplete() const noexcept { return stage.category == StageCategory::complete; }
};

struct BoardModel {
    std::vector<Stage> sortedStages;
    std::vector<Stage> visibleStages;
    std::vector<Stage> hiddenStages;
    double hiddenReserve = 0;
    std::set<std::int64_t> slimIds;
    // Tasks named by an inbox item.
    std::unordered_set<std::int64_t> waitingIds;
    // The card that offers review.
    std::optional<std::int64_t> reviewTaskId;
    std::vector<BoardColumnModel> columns;
    // What a drag of a selected card carries; empty while nothing is selected.
    std::vector<std::int64_t> selectedInBoardOrder;
    // The board changes that mark cards; the changes strip shows while there are any.
    std::vector<BoardChange> marks;
    bool isGuest = false;
    bool newTasksOnTop = false;
    // The route line runs on towards the hidden strip.
    double routeRunsOn = 0;
    // Per Task in order, "<task id>-<stage id>": a change of it is a move on the board.
    std::vector<std::string> stageTexts;

    const BoardColumnModel* column(std::int64_t stageId) const;
    // The shown cards' ids of one column, in order (empty for a stage that is not shown).
    std::vector<std::int64_t> cardIds(std::int64_t stageId) const;
};

// The board's decisions for one evaluation.
BoardModel boardModel(const BoardInputs& inputs, const BoardViewState& state);

// A column's width: slim ones 96, the others share what is left of the visible width equally,
// never narrower than 192.
double boardColumnWidth(bool slim, double visibleWidth, std::size_t visibleCount, std::size_t slimCount,
                        double hiddenReserve);

// New Tasks go on top: the person's own placement (unless a guest) when set, else the Project's.
bool newTasksOnTop(const ProjectDetail& project, const PersonalSettings* settings);

// The Task's own code summary, else the one of its stored detail.
std::optional<TaskCode> boardTaskCode(const TaskSummary& task, const std::unordered_map<std::int64_t, TaskDetail>& details);

// The width of a complete row's identifier: 34.5 without cards, else 6.7 per character of the
// longest shown identifier, plus 1.
double completeIdentifierWidth(const std::vector<TaskSummary>& cards);

// The first stage of the category in board order, for a focus request; none when there is none.
std::optional<std::int64_t> focusStage(const ProjectDetail& project, StageCategory category);

// The injected hold the board takes: one whose Task is on the board.
bool takesInjectedHold(const std::optional<HoldNotice>& injected, const std::vector<TaskSummary>& tasks);

} // namespace kestrove::app
