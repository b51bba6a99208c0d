#pragma once

// The line of a Project's route behind a row of stops, each stop at the leading edge of its cell:
// a capsule in the route colour from the first stop's centre to the last's, and, when the route
// runs on past the row, dashes beyond the trailing edge. Silent to assistive technologies.

#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kestrove::app {

struct RouteLineInput {
    int stops = 0;
    RouteColour route = RouteColour::unknown;
    double spacing = 0;
    int slimStops = 0;
    double slimWidth = 0;
    bool endsSlim = false;
    double runsOn = 0;

    friend bool operator==(const RouteLineInput&, const RouteLineInput&) = default;
};

// Where the line lies in a row `width` wide: the capsule's length from x = 12, and the dashes'
// ends (equal when there are none).
struct RouteLineGeometry {
    double cellWidth = 0;
    double length = 0;
    double dashesFrom = 0;
    double dashesTo = 0;

    friend bool operator==(const RouteLineGeometry&, const RouteLineGeometry&) = default;
};
RouteLineGeometry routeLineGeometry(const RouteLineInput& input, double width);

class RouteLine final : public QWidget {
public:
    static constexpr int bandHeight = 24;

    // The dashes reach `runsOn` past the widget's width: give it that much more room.
    explicit RouteLine(const RouteLineInput& input, QWidget* parent = nullptr);

    void apply(const RouteLineInput& input);
    const RouteLineInput& input() const noexcept { return input_; }
    // The row's width the line is laid out for; the widget may be wider for the dashes.
    void setRowWidth(double width);
    // Draws the line `progress` of the way from `from` to where its input and row width put it,
    // as the stops glide there; 1 draws it there. With `endAt`, its capsule ends where that says
    // (the last stop's centre, asked as the line is drawn, after the stops' glides of the frame),
    // its dashes moved with it.
    void showOnWay(const RouteLineGeometry& from, double progress,
                   std::function<std::optional<double>()> endAt = {});
    // Where the line is drawn now.
    RouteLineGeometry shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RouteLineInput input_;
    double rowWidth_ = 0;
    RouteLineGeometry from_;
    double progress_ = 1;
    std::function<std::optional<double>()> endAt_;
};

} // namespace kestrove::app
