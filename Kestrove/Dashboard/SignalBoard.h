#pragma once

// The dashboard's dark signal board: four split-flap counts of the company's board, then the
// agents cell. Clicking a count puts its signal in focus; a yellow bar slides under it.

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Dashboard/OverviewSignal.h"
#include "KestroveKit/Design/RGBA.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QPainter;

namespace kestrove {
struct Board;
}

namespace kestrove::app {

class AgentsCell;
class AppModel;
class FlapDisplay;
class SignalBoard;

inline constexpr std::array<OverviewSignal, 4> overviewSignals{OverviewSignal::decisions, OverviewSignal::inReview,
                                                               OverviewSignal::blocked, OverviewSignal::unconfirmed};

std::string_view rawValue(OverviewSignal signal) noexcept;
// Exact match of the raw value only.
std::optional<OverviewSignal> overviewSignalFromRawValue(std::string_view raw) noexcept;
// The signal's count on the board; none without a board.
std::optional<std::int64_t> signalCount(const std::optional<Board>& board, OverviewSignal signal);

// What one cell shows for its count.
struct SignalCellFace {
    std::string name;    // "IN REVIEW"
    std::string label;   // "In Review", spoken for the count
    std::string caption; // "awaiting review"
    std::string digits;  // empty while loading
    std::size_t length = 1;
    bool loading = false;
    bool zero = false; // hollow dot, dimmed count and name
    RGBA colour;

    friend bool operator==(const SignalCellFace&, const SignalCellFace&) = default;
};
SignalCellFace signalCellFace(OverviewSignal signal, std::optional<std::int64_t> count);

// The text on one line, shrunk down to `minimum` of its size before it is cut.
void drawFitted(QPainter& painter, QFont font, const QRectF& box, const QString& text, double minimum);

// Fades a board cell's hover wash, `hover`, towards `to` with the hover motion.
void fadeHover(QWidget& cell, double& hover, double to);

class SignalCell final : public QAbstractButton {
public:
    SignalCell(OverviewSignal signal, SignalBoard& board);

    void setCount(std::optional<std::int64_t> count);
    void setSelected(bool selected);
    OverviewSignal signal() const noexcept { return signal_; }
    bool selected() const noexcept { return selected_; }
    // How much of the selected wash is drawn, from none to all: it fades on the bar's motion.
    double selectedWash() const noexcept { return selectedWash_; }
    void showSelectedWash(double shown);
    const SignalCellFace& face() const noexcept { return face_; }
    FlapDisplay* display() const noexcept { return display_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The tiles stand at the leading edge, centred in the cell's height.
    void placeDisplay();

    SignalBoard& board_;
    OverviewSignal signal_;
    SignalCellFace face_;
    FlapDisplay* display_ = nullptr;
    // The width the tiles are drawn at: it follows the curve to a count of more or fewer digits,
    // the name and caption beside them moving with it.
    double displayWidth_ = 0;
    bool selected_ = false;
    double selectedWash_ = 0;
    double hover_ = 0;
    FocusShown focusShown_;
};

class SignalBoard final : public QWidget {
public:
    static constexpr int agentsWidth = 222;

    explicit SignalBoard(AppModel& model, QWidget* parent = nullptr);

    void setBoard(const std::optional<Board>& board);
    // Moves the bar; `animated` glides it there.
    void setFocusSignal(OverviewSignal signal, bool animated = true);
    OverviewSignal focusSignal() const noexcept { return focus_; }
    SignalCell* cell(OverviewSignal signal) const { return cells_[static_cast<std::size_t>(signal)]; }
    AgentsCell* agentsCell() const noexcept { return agents_; }
    // The selection bar where it is drawn now, in the board's coordinates.
    QRectF shownBar() const;
    // Under Reduce Motion the bar does not glide: it fades in at its new place as it fades out
    // where it stood (`leavingBar`, drawn at the rest of the opacity).
    double barOpacity() const noexcept { return barOpacity_; }
    std::optional<QRectF> leavingBar() const noexcept { return leavingBar_; }
    // The board's rounded outline in `child`'s coordinates: cells clip their washes to it.
    QPainterPath outlineFor(const QWidget& child) const;

    // A cell was clicked: the dashboard puts its signal in focus.
    std::function<void(OverviewSignal)> focusChosen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF barRect(OverviewSignal signal) const;
    void updateCells();
    // Each cell's selected wash, `t` of the way from where it stood at the change to where it goes.
    void fadeWashes(const std::array<double, 4>& from, double t);
    // A glide whose end moved (the cells resized under it) goes on from where the bar is drawn to `to`.
    void glideOnTo(const QRectF& to);

    std::array<SignalCell*, 4> cells_{};
    AgentsCell* agents_ = nullptr;
    OverviewSignal focus_ = OverviewSignal::decisions;
    std::optional<QRectF> bar_; // while gliding
    QRectF glideFrom_;
    QRectF glideTo_;
    double glideAt_ = 0;
    double barOpacity_ = 1;
    std::optional<QRectF> leavingBar_; // while fading under Reduce Motion
    // The cell the leaving bar stood under at rest: it fades there as the cells resize.
    std::optional<OverviewSignal> leavingUnder_;
};

} // namespace kestrove::app
