#include "Kestrove/Route/RouteLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrove::app {

RouteLineGeometry routeLineGeometry(const RouteLineInput& input, double width)
{
    RouteLineGeometry geometry;
    geometry.cellWidth = input.endsSlim ? input.slimWidth
                                        : (width - input.spacing * std::max(input.stops - 1, 0) -
                                           input.slimWidth * input.slimStops) /
                                              std::max(input.stops - input.slimStops, 1);
    geometry.length = std::max(width - geometry.cellWidth, 0.0);
    if (input.runsOn > 0) {
        geometry.dashesFrom = geometry.length + 24;
        geometry.dashesTo = width + input.runsOn;
    }
    return geometry;
}

RouteLine::RouteLine(const RouteLineInput& input, QWidget* parent) : QWidget(parent), input_(input)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(bandHeight);
    AccessibleActions::on(*this).hidden();
}

void RouteLine::apply(const RouteLineInput& input)
{
    if (input == input_) return;
    input_ = input;
    update();
}

void RouteLine::setRowWidth(double width)
{
    if (width == rowWidth_) return;
    rowWidth_ = width;
    update();
}

void RouteLine::showOnWay(const RouteLineGeometry& from, double progress, std::function<std::optional<double>()> endAt)
{
    if (progress >= 1) endAt = {};
    // Following a stop, the line is drawn again with every frame of its glide.
    if (from == from_ && progress == progress_ && !endAt && !endAt_) return;
    from_ = from;
    progress_ = progress;
    endAt_ = std::move(endAt);
    update();
}

RouteLineGeometry RouteLine::shown() const
{
    RouteLineGeometry to = routeLineGeometry(input_, rowWidth_);
    if (progress_ >= 1) return to;
    RouteLineGeometry from = from_;
    // Dashes that come or go run out of the row's end or back into it.
    for (RouteLineGeometry* end : {&from, &to})
        if (end->dashesTo <= end->dashesFrom) {
            end->dashesFrom = end->length + 24;
            end->dashesTo = end->length + end->cellWidth;
        }
    const auto between = [this](double start, double end) { return start + (end - start) * progress_; };
    RouteLineGeometry onWay{between(from.cellWidth, to.cellWidth), between(from.length, to.length),
                            between(from.dashesFrom, to.dashesFrom), between(from.dashesTo, to.dashesTo)};
    if (const auto endAt = endAt_ ? endAt_() : std::nullopt) {
        // The capsule starts at the first stop's centre, 12 points in.
        const double moved = std::max(*endAt - 12, 0.0) - onWay.length;
        onWay.length += moved;
        onWay.dashesFrom += moved;
    }
    return onWay;
}

void RouteLine::paintEvent(QPaintEvent*)
{
    const RouteLineGeometry geometry = shown();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (geometry.length > 0) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(12, 10, geometry.length, 4), 2, 2);
        painter.fillPath(capsule, toQColor(Tokens::Route::color(input_.route)));
    }
    if (geometry.dashesTo > geometry.dashesFrom) {
        QColor dashes = resolve(Tokens::Palette::lineStrong, *this);
        dashes.setAlphaF(dashes.alphaF() * 0.7);
        QPen pen(dashes, 2, Qt::CustomDashLine, Qt::FlatCap);
        // The pattern is in pen widths: 4 on, 4 off.
        pen.setDashPattern({2, 2});
        painter.setPen(pen);
        painter.drawLine(QPointF(geometry.dashesFrom, 12), QPointF(geometry.dashesTo, 12));
    }
}

} // namespace kestrove::app
