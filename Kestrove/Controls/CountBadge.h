#pragma once

// A small count in a capsule that turns over like a split-flap leaf when the count changes.

#include "Kestrove/Controls/NumericRoll.h"

#include <QWidget>

#include <optional>

namespace kestrove::app {

// The badge's turn, apart from drawing: which number shows and whether a turn runs. The widget
// tells it when each half of the turn ends.
class CountBadgeTurn {
public:
    enum class Arrival { roll, turn };

    explicit CountBadgeTurn(int count) : count_(count) {}

    // A new count: a turn starts only when flips are wanted, split-flap motion is on and no turn
    // runs; otherwise the number rolls (also while a turn runs, where the new number shows from the
    // half-way point).
    Arrival countChanged(int count, bool flips, bool flapMotion);
    // The badge is edge-on: the new number shows from here.
    void halfway() { turning_.reset(); }
    void finished() { flipping_ = false; }

    int count() const noexcept { return count_; }
    int shown() const noexcept { return turning_.value_or(count_); }
    bool flipping() const noexcept { return flipping_; }

private:
    int count_;
    std::optional<int> turning_;
    bool flipping_ = false;
};

class CountBadge final : public QWidget {
public:
    CountBadge(int count, bool prominent, bool flips, QWidget* parent = nullptr);

    void setCount(int count);
    // Whether the next changes of the count turn the badge over; a turn or roll under way goes on.
    void setFlips(bool flips) { flips_ = flips; }
    // The app's split-flap motion switch; on unless set.

    int count() const noexcept { return turn_.count(); }
    int shownNumber() const noexcept { return turn_.shown(); }
    bool flipping() const noexcept { return turn_.flipping(); }
    // Degrees about the horizontal axis.
    double angle() const noexcept { return angle_; }
    // The whole badge faded, for a badge that comes and goes.
    double opacity() const noexcept { return opacity_; }
    void setOpacity(double opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void runTurn();
    void paintNumber(QPainter& painter, int number, double offset, double opacity);

    CountBadgeTurn turn_;
    bool prominent_;
    bool flips_;
    double angle_ = 0;
    double opacity_ = 1;
    // The number rolling out, and its roll.
    std::optional<int> rollingFrom_;
    NumericRoll roll_;
};

} // namespace kestrove::app
