#pragma once

// The board mode of the Project screen: one horizontally scrolling row of stage columns holding
// the cards of the Tasks in each stage. Its decisions are BoardState's; its moves BoardMoves';
// its clicks, keys and menus BoardSelection's and BoardMenus'. The widget lays them out, paints
// them and starts the work they name.

#include "Kestrove/Board/BoardMoves.h"
#include "Kestrove/Board/BoardState.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QScrollArea;
class QAction;

namespace kestrove::app {

class AppModel;
class BoardChangesStrip;
class BoardColumn;
class CardFlights;
class DeleteTaskConfirmation;
class FlightLayer;
class HiddenStrip;
class HoldCallout;
class PriorityDrag;
struct BoardMenuEntry;
struct CardClock;
struct TaskCardInputs;

class ProjectBoard final : public QWidget {
    Q_OBJECT

public:
    // What the Project screen hands the board besides its records.
    struct Actions {
        // Opens the capture of a new Task; the columns offer none without it.
        std::function<void()> newTask;
        std::function<void(const Capture&)> editCapture;
    };

    // Tasks its screen keeps as well come shared: a large Project's are not copied for the board.
    using SharedTasks = std::shared_ptr<const std::vector<TaskSummary>>;

    ProjectBoard(AppModel& model, ProjectDetail project, SharedTasks tasks, Actions actions = {},
                 QWidget* parent = nullptr);
    ProjectBoard(AppModel& model, ProjectDetail project, std::vector<TaskSummary> tasks, Actions actions = {},
                 QWidget* parent = nullptr);
    ~ProjectBoard() override;

    // The Project and the Tasks its screen's filters let through, in the store's order.
    void setInputs(ProjectDetail project, SharedTasks tasks);
    void setInputs(ProjectDetail project, std::vector<TaskSummary> tasks);

    const ProjectDetail& project() const noexcept { return *project_; }
    const std::vector<TaskSummary>& tasks() const noexcept { return *tasks_; }
    const BoardModel& board() const noexcept { return *board_; }
    const BoardViewState& viewState() const noexcept { return session_->state; }
    const std::shared_ptr<BoardSession>& session() const noexcept { return session_; }
    // What a move started now works with.
    BoardMoveContext moveContext() const;

    // The board's one entry for dropped cards.
    void receiveDrop(const std::vector<std::int64_t>& ids, std::optional<TaskPlace> place, const Stage& target);
    // Runs a menu entry's command for a card (none for a column entry) in a column.
    void runCommand(const BoardMenuEntry& entry, const TaskSummary* card, const Stage& stage);
    // The menus as the board builds them now.
    std::vector<BoardMenuEntry> cardMenuFor(const TaskSummary& card) const;
    std::vector<BoardMenuEntry> columnMenuFor(const Stage& stage) const;
    // Handles a click on a card with the modifier keys held.
    void clickCard(std::int64_t taskId, Qt::KeyboardModifiers modifiers);
    void clearSelection();
    // What a drag from the card would carry; starting it empties the selection when it must.
    std::vector<std::int64_t> beginCardDrag(std::int64_t taskId);
    void setTargeted(std::optional<std::int64_t> stageId);
    void toggleShowsAllComplete();
    // The hold actions of the notice shown at a card.
    void performHoldAction(HoldNotice::Action action);
    void dismissHold(const std::string& noticeId);
    void openPrerequisite(const std::string& identifier);

    QScrollArea* scrollArea() const noexcept { return scroll_; }
    // The row of columns and the hidden strip: the board's own coordinate space.
    QWidget* canvas() const noexcept;
    // A card's frame and a column's frame (without the wash's bleed) in the canvas; empty for one
    // not shown.
    QRect cardRect(std::int64_t taskId) const;
    QRect columnRect(std::int64_t stageId) const;
    // The views the board shows now; none for one it does not show.
    BoardColumn* columnView(std::int64_t stageId) const;
    // The Task's card or complete row.
    QWidget* cardView(std::int64_t taskId) const;
    HoldCallout* holdCallout() const;
    HiddenStrip* hiddenStrip() const;
    BoardChangesStrip* changesStrip() const;
    FlightLayer& flightLayer() const;
    PriorityDrag& drag() const;
    CardFlights& flights() const;
    // The invisible "Deselect All": enabled while Escape would clear the selection.
    QAction* deselectAllAction() const noexcept { return deselectAll_; }
    DeleteTaskConfirmation* deleteConfirmation() const noexcept { return deleteConfirmation_; }

    // The room above and below the row of columns.
    static constexpr double canvasTopPadding = 10;
    static constexpr double canvasBottomPadding = 12;

signals:
    // After every recomputation of the board's decisions.
    void boardChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Row;
    struct Views;

    void recompute();
    void applyViews();
    // Under Reduce Motion a change that takes columns or the strip from the row fades them first,
    // the pass waiting until they have faded: true while it waits.
    bool fadesFirst();
    void applyColumns();
    void applyStrips();
    void applyFlights();
    void placeInsertionLines();
    void recordCardFrames();
    // Lays the leaving and flight layers over the whole row.
    void placeLayers();
    // Builds and lets go of cards in a pass of their own, soon; after the next frame when the
    // entrance spreads the first screen over frames.
    void buildLater(bool nextFrame = false);
    void columnScrolled(std::int64_t stageId);
    // How much of a column's list a pass counts as its view.
    int columnViewHeight(const QScrollArea& list) const;
    void recordCardFrame(std::int64_t taskId);
    void recordUnbuiltMiddles();
    void watchInputs();
    void takeInjectedHold();
    void scrollToFocused();
    void scrollToCaptures();
    // Glides the row of columns to `x` (clamped) on the standard motion.
    void scrollAcrossTo(int x);
    void restartKeyedTasks();
    // Where a card shows: only a column's card offers review, shows the selection and its change.
    enum class CardUse { column, dragPreview, peek };
    QWidget* makeCard(const TaskSummary& task, CardUse use, QWidget* parent);
    // With the clock of the pass that builds many cards: each clock reads the time zone again.
    QWidget* makeCard(const TaskSummary& task, CardUse use, QWidget* parent, const CardClock& clock);
    TaskCardInputs cardInputs(const TaskSummary& task, CardUse use);
    // The first of the board's Tasks with this id.
    const TaskSummary* findTask(std::int64_t taskId) const;
    // The hold action on the notice shown now; nothing without one.
    Task<void> holdAction(HoldNotice::Action action);

    AppModel& model_;
    std::shared_ptr<const ProjectDetail> project_;
    SharedTasks tasks_;
    Actions actions_;
    std::shared_ptr<BoardSession> session_;
    // Shared with the columns' drop handlers, which read their cards from it.
    std::shared_ptr<const BoardModel> board_ = std::make_shared<const BoardModel>();
    std::optional<std::int64_t> scrolledFocus_;
    // Another screen asked for the focused column: the keyboard goes there once the board shows,
    // so a screen reader tells which column was meant, not only the eye.
    bool keyboardToFocused_ = false;
    void putKeyboardOnFocused();
    // A stage shown again from the hidden strip while the keyboard was there, and the strip's row
    // after it: its row leaves the strip, so the keyboard goes to the column as it shows, or to
    // that row where the column takes no focus, or to the board.
    struct ShownFromStrip {
        std::int64_t stage = 0;
        std::optional<std::int64_t> nextRow;
    };
    std::optional<ShownFromStrip> shownFromStrip_;
    // `rowsStay` false: every row leaves the strip with it ("Show all columns").
    void noteShownFromStrip(std::int64_t stageId, bool rowsStay = true);
    void focusShownFromStrip();
    bool keyboardAwayFromStrip() const;
    // Owns the running scroll of the row of columns.
    QPointer<QObject> acrossScroll_;
    // A resize lays the cards out again without sliding them.
    bool resizing_ = false;
    // The width the board was last worked out for: its height only decides how many cards a pass builds.
    int computedWidth_ = -1;
    QScrollArea* scroll_ = nullptr;
    QAction* deselectAll_ = nullptr;
    DeleteTaskConfirmation* deleteConfirmation_ = nullptr;
    std::unique_ptr<Views> views_;
    struct Keyed;
    std::unique_ptr<Keyed> keyed_;
};

} // namespace kestrove::app
