#pragma once

// A stage's stop on a Project's route, 24 points square: a white disc ringed in the route colour
// with the count, or a small ring on the canvas when nothing waits there. Silent to assistive
// technologies.

#include "Kestrove/Controls/NumericRoll.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

#include <cstdint>

class QPainter;

namespace kestrove::app {

struct Animation;

class RouteKestrove final : public QWidget {
public:
    static constexpr int side = 24;

    RouteKestrove(std::int64_t count, RouteColour route, QWidget* parent = nullptr);

    // With `roll`, a new count rolls its digits in on it, or the empty ring and the disc cross-fade
    // on it; without, it shows at once.
    void apply(std::int64_t count, RouteColour route, const Animation* roll = nullptr);
    std::int64_t count() const noexcept { return count_; }
    // The count drawn on the way out while its digits roll or its face fades.
    std::int64_t leavingCount() const noexcept { return previous_; }
    bool rolling() const noexcept { return roll_.rolling(); }

    // The count's size in points: 11 below 100, 8 from there on.
    static double numberSize(std::int64_t count) noexcept { return count < 100 ? 11 : 8; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The ring for no count, the disc with its figures otherwise, its figures rolling or still.
    void paintFace(QPainter& painter, std::int64_t count, bool figuresRoll) const;
    void paintNumber(QPainter& painter, std::int64_t count, const NumericRoll::Layer& layer) const;

    std::int64_t count_;
    std::int64_t previous_;
    RouteColour route_;
    NumericRoll roll_;
};

} // namespace kestrove::app
