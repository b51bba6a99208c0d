#pragma once

// The stages a person hid from their own board, folded into a strip after the columns: one row per
// hidden stage with its count and what waits on the user, a peek that lists the stage's Tasks
// without showing the column, and drops that move cards into a hidden stage. Hiding is personal:
// the team still sees every column.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Controls/ControlButton.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskSummary.h"
#endif

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class QMimeData;
class QVBoxLayout;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class KeyedRows;
class LayoutMotion;
class ThemedLabel;
template <class K> class KeyedTask;

// ---- What the strip shows ------------------------------------------------------------------------

// One hidden stage: its Tasks in column order, the completed ones the board did not load, and
// those of its Tasks that wait on the user.
struct HiddenRowModel {
    Stage stage;
    std::vector<TaskSummary> cards;
    std::int64_t omitted = 0;
    std::vector<TaskSummary> waiting;

    std::int64_t count() const noexcept { return static_cast<std::int64_t>(cards.size()) + omitted; }
};

// A row per stage, in the given order; only a complete stage adds `omittedComplete`.
std::vector<HiddenRowModel> hiddenRows(const std::vector<Stage>& stages, const std::vector<TaskSummary>& tasks,
                                       const std::unordered_set<std::int64_t>& inboxTaskIds,
                                       std::int64_t omittedComplete);

struct HiddenRowLook {
    std::string name;
    // A stage with cards has a solid ring and its name in text1; an empty one a dashed ring in
    // text4 and its name in text3.
    bool dashedRing = false;
    ThemedColor ringColour;
    ThemedColor nameColour;
    // The number of waiting Tasks; none when nothing waits.
    std::optional<std::string> badge;
    std::string count;
    // The row's help text and spoken label.
    std::string label;

    friend bool operator==(const HiddenRowLook&, const HiddenRowLook&) = default;
};
HiddenRowLook hiddenRowLook(const HiddenRowModel& row);

// The row's fill and the opacity of its edge: a target or an open peek is tinted and edged, a
// hovered row washed.
struct HiddenRowLight {
    ThemedColor fill;
    double edgeOpacity = 0;

    friend bool operator==(const HiddenRowLight&, const HiddenRowLight&) = default;
};
HiddenRowLight hiddenRowLight(bool targeted, bool peeking, bool hovered);

struct HiddenPeekLook {
    std::string title;
    std::string countLine;
    // "Waits on you", drawn in capitals, over the waiting Tasks, shown as full cards; none when nothing waits.
    std::optional<std::string> waitingLabel;
    std::vector<TaskSummary> waiting;
    // "Everything else · <n>", drawn in capitals, only beside a waiting section.
    std::optional<std::string> restLabel;
    std::vector<TaskSummary> lines;
    std::optional<std::string> more;
    std::optional<std::string> empty;
};
// At most `lines` of the Tasks that do not wait; the rest are counted in the "more" line.
HiddenPeekLook hiddenPeekLook(const HiddenRowModel& row, std::size_t lines = 8);

// ---- Drops ---------------------------------------------------------------------------------------

// What a row needs of the board's drag state, which only the board's own drags fill.
struct HiddenStageDrag {
    // A drag that began on this board is under way.
    std::function<bool()> pending;
    // The Tasks that move together, in the order given when the drag began.
    std::function<std::vector<std::int64_t>()> taskIds;
    // Takes the drop (false when refused) and ends the drag whatever it answers; later, on the
    // main thread, calls `perform` with the id the dropped item names when it is the dragged Task.
    std::function<bool(const QMimeData& data, std::function<void(std::int64_t)> perform)> receive;
};

// The drop rules of one row: valid while enabled, with a drag of this board under way and a Task
// item among the dropped data.
class HiddenRowDrop {
public:
    HiddenRowDrop(bool enabled, HiddenStageDrag drag, std::function<void(bool)> targeted,
                  std::function<void(std::vector<std::int64_t>)> drop);

    bool isValid(const QMimeData& data) const;
    // Each tells `targeted`; `entered` and `moved` answer whether the move is proposed.
    bool entered(const QMimeData& data) const;
    bool moved(const QMimeData& data) const { return isValid(data); }
    void left() const;
    // The ids are read before the drag state ends.
    bool dropped(const QMimeData& data) const;

    bool enabled() const noexcept { return enabled_; }

private:
    bool enabled_;
    HiddenStageDrag drag_;
    std::function<void(bool)> targeted_;
    std::function<void(std::vector<std::int64_t>)> drop_;
};

// ---- Views ---------------------------------------------------------------------------------------

// What the board does for the strip. Each runs after the event that asked for it, so the board may
// take the strip away in it.
struct HiddenStripActions {
    std::function<void(const Stage&)> show;
    std::function<void()> showAll;
    std::function<void(std::int64_t)> open;
    std::function<void(std::vector<std::int64_t>, const Stage&)> drop;
    // The full card of a Task that waits on the user (the board's Task card for the Project, with
    // its code); the peek opens the Task when it is clicked.
    std::function<QWidget*(const TaskSummary&, QWidget* parent)> card;
};

struct HiddenStripInput {
    std::vector<Stage> stages;
    std::vector<TaskSummary> tasks;
    std::unordered_set<std::int64_t> inboxTaskIds;
    // False for a guest of the Project.
    bool acceptsDrops = true;
    std::int64_t omittedComplete = 0;
};

// The dashed stop at the top of the strip, where the route runs on to.
class HiddenKestrove final : public QWidget {
public:
    explicit HiddenKestrove(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One line of a peek: the identifier and the title; opens the Task.
class PeekLine final : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    PeekLine(const TaskSummary& task, QWidget* parent = nullptr);
    std::int64_t taskId() const noexcept { return taskId_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override { return 6; }
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t taskId_;
};

// The popover of a row: the stage's Tasks without showing its column.
class HiddenPeek final : public QWidget {
    Q_OBJECT

public:
    static constexpr int peekWidth = 332;
    static constexpr int maxListHeight = 460;

    HiddenPeek(const HiddenPeekLook& look, std::function<QWidget*(const TaskSummary&, QWidget*)> card,
               std::function<void()> show, std::function<void(std::int64_t)> open, QWidget* parent = nullptr);

    // The row's data changed while the peek is open.
    void apply(const HiddenPeekLook& look);
    const HiddenPeekLook& look() const noexcept { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the look's cards and lines; `was`, the look shown before, tells which of them stay.
    void fill(const HiddenPeekLook* was = nullptr);

    HiddenPeekLook look_;
    std::function<QWidget*(const TaskSummary&, QWidget*)> card_;
    std::function<void()> show_;
    std::function<void(std::int64_t)> open_;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* countLine_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* body_ = nullptr;
    // The labels, cards and lines of the lists: a refill keeps the view of a Task that is as it was.
    KeyedRows* rows_ = nullptr;
    // The waiting cards, by Task id.
    std::map<QObject*, std::int64_t> cardIds_;
};

// One hidden stage; a click opens its peek.
class HiddenRow final : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    static constexpr int rowHeight = 32;

    HiddenRow(HiddenRowModel row, bool acceptsDrops, HiddenStageDrag drag, HiddenStripActions actions,
              std::shared_ptr<Executor> executor, QWidget* parent = nullptr);
    ~HiddenRow() override;

    void apply(HiddenRowModel row, bool acceptsDrops);

    const HiddenRowModel& row() const noexcept { return row_; }
    const HiddenRowLook& look() const noexcept { return look_; }
    bool peeking() const noexcept { return peeking_; }
    bool targeted() const noexcept { return targeted_; }
    void setPeeking(bool peeking);
    // The open peek; null while none is.
    HiddenPeek* peek() const noexcept { return peek_; }
    const HiddenRowDrop& dropRules() const noexcept { return drop_; }
    // Made by the row's peek task each time the row is clicked.
    HiddenPeek* openPeek();

    QSize sizeHint() const override;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override { return 7; }
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    HiddenRowDrop makeDrop(bool acceptsDrops);
    void setTargeted(bool targeted);
    // Runs `action` after the current event.
    void later(std::function<void()> action) const;
    // "Show column", from the context menu or a screen reader's action.
    void showColumn();

    HiddenRowModel row_;
    HiddenRowLook look_;
    HiddenStageDrag drag_;
    HiddenStripActions actions_;
    std::shared_ptr<Executor> executor_;
    HiddenRowDrop drop_;
    bool peeking_ = false;
    bool targeted_ = false;
    QPointer<HiddenPeek> peek_;
    KeyedTask<bool>* peekTask_ = nullptr;
};

// The strip after the board's columns: the dashed stop, "HIDDEN · Only you", the rows and
// "Show all columns".
class HiddenStrip final : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripWidth = 200;

    HiddenStrip(const HiddenStripInput& input, HiddenStageDrag drag, HiddenStripActions actions,
                std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    // Rows of stages still hidden keep their peek and hover.
    void apply(const HiddenStripInput& input);
    const std::vector<HiddenRow*>& rows() const noexcept { return rows_; }
    QAbstractButton& showAllButton() const noexcept { return *showAll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HiddenStageDrag drag_;
    HiddenStripActions actions_;
    std::shared_ptr<Executor> executor_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QWidget* rowsBox_ = nullptr;
    QWidget* foot_ = nullptr;
    std::vector<HiddenRow*> rows_;
    QAbstractButton* showAll_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

// Where the keyboard goes once a column shown again from the strip has come, its row having left:
// the column's first Tab stop that a screen reader names; where it has none, the strip's row of
// `nextRow`; else `board` itself, so that it never stays on a row that went.
QWidget* keyboardAfterShownColumn(QWidget& column, const HiddenStrip* strip, std::optional<std::int64_t> nextRow,
                                  QWidget& board);

} // namespace kestrove::app
