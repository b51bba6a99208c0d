#pragma once

// The chevron of a fold: it points right while folded and turns a quarter down as the fold opens
// (or, given a sweep, turns its own symbol by its own angle), and back as it closes, with the
// fold's animation; under Reduce Motion it cross-fades between the two instead. It stays the same
// widget both ways, so the turn is seen and the button around it keeps the keyboard. Drawn for the
// eye only: the fold's button says whether it is open.

#ifndef Q_MOC_RUN
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Design/RGBA.h"
#endif

#include <QWidget>

#include <optional>

namespace kestrove::app {

class DisclosureChevron final : public QWidget {
    Q_OBJECT

public:
    // What it draws folded, and how far it turns as it unfolds.
    struct Sweep {
        const char* symbol = "chevron.right";
        double degrees = 90;
    };

    // `side` points square, centred in the widget; `weight` as `drawSymbol` takes it.
    DisclosureChevron(double side, ThemedColor colour, double weight = 1, QWidget* parent = nullptr);
    DisclosureChevron(double side, ThemedColor colour, double weight, Sweep sweep, QWidget* parent);

    // Turns with `animation` (0.26 s on the standard curve unless the fold names its own), on the
    // short ease-in-out under Reduce Motion; at once while it is not shown.
    void setUnfolded(bool unfolded, const Animation& animation = Animation::gentle());
    // At its end at once, whatever turn was under way.
    void setUnfoldedAtOnce(bool unfolded);
    // For a chevron made anew in a fold drawn again: it starts where `before` stood and turns on
    // to its own state.
    void turnOnFrom(const DisclosureChevron& before, const Animation& animation = Animation::gentle());
    bool unfolded() const noexcept { return unfolded_; }
    // A fold whose chevron is lit while open: the ink eases to `colour` as it turns down.
    void setUnfoldedColour(ThemedColor colour);
    // 0 folded, 1 turned by the whole sweep.
    double turn() const noexcept { return turn_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double side_;
    ThemedColor colour_;
    std::optional<ThemedColor> unfoldedColour_;
    double weight_;
    Sweep sweep_;
    bool unfolded_ = false;
    double turn_ = 0;
    // The turn under way is a cross-fade between its ends (Reduce Motion at its start).
    bool crosses_ = false;

    void turnTo(double to, const Animation& animation);
};

} // namespace kestrove::app
