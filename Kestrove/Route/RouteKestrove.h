#pragma once

// A stage's stop on a Project's route, 24 points square: a white disc ringed in the route colour
// with the count, or a small ring on the canvas when nothing waits there. Silent to assistive
// technologies.

#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

#include <cstdint>

namespace kestrove::app {

class RouteKestrove final : public QWidget {
public:
    static constexpr int side = 24;

    RouteKestrove(std::int64_t count, RouteColour route, QWidget* parent = nullptr);

    void apply(std::int64_t count, RouteColour route);
    std::int64_t count() const noexcept { return count_; }

    // The count's size in points: 11 below 100, 8 from there on.
    static double numberSize(std::int64_t count) noexcept { return count < 100 ? 11 : 8; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t count_;
    RouteColour route_;
};

} // namespace kestrove::app
