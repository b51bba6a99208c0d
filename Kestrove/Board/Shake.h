#pragma once

// The sideways shake of a card whose move was refused: the board raises the card's shake count by
// one over 0.42 seconds, linearly, and the card swings twice each way by up to 6 points.

#include <QObject>
#include <QPoint>

class QWidget;

namespace kestrove::app {

class Shake final : public QObject {
    Q_OBJECT

public:
    static constexpr double duration = 0.42;
    static constexpr double reach = 6;

    // The horizontal offset at `amount`: 6 × sin(4π × amount); none at any whole amount.
    static double offset(double amount);

    // Plays one shake of `card` from the count `from` to `from + 1`. The card is moved, not laid
    // out again: its layout keeps its place, and a card laid out anew meanwhile swings on from
    // there.
    static Shake* play(QWidget& card, double from);

    double amount() const noexcept { return amount_; }
    double appliedOffset() const noexcept { return applied_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Shake(QWidget& card, double from);
    void apply(double amount);
    void place();

    QWidget& card_;
    double amount_;
    double applied_ = 0;
    // Where the card rests, and where the shake last put it.
    QPoint rest_;
    QPoint placed_;
    bool placing_ = false;
};

} // namespace kestrove::app
