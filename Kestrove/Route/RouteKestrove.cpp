#include "Kestrove/Route/RouteKestrove.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrove::app {

namespace {
// How far a figure travels as it rolls in or out.
constexpr double numberRise = 8;
} // namespace

RouteKestrove::RouteKestrove(std::int64_t count, RouteColour route, QWidget* parent)
    : QWidget(parent), count_(count), previous_(count), route_(route)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its screen says what the stop holds.
    AccessibleActions::on(*this).hidden();
}

void RouteKestrove::apply(std::int64_t count, RouteColour route, const Animation* roll)
{
    if (count == count_ && route == route_) return;
    // The figures roll between counts, and the empty ring and the disc cross-fade on the same roll.
    if (roll && count != count_) {
        previous_ = count_;
        roll_.start(*this, count_, count, *roll);
    } else if (count != count_) {
        previous_ = count;
        roll_.stop();
    }
    count_ = count;
    route_ = route;
    update();
}

void RouteKestrove::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (roll_.rolling() && (previous_ < 1) != (count_ < 1)) {
        painter.setOpacity(1 - roll_.progress());
        paintFace(painter, previous_, false);
        painter.setOpacity(roll_.progress());
        paintFace(painter, count_, false);
        return;
    }
    paintFace(painter, count_, roll_.rolling());
}

void RouteKestrove::paintFace(QPainter& painter, std::int64_t count, bool figuresRoll) const
{
    const QColor routeColour = toQColor(Tokens::Route::color(route_));
    const QRectF frame(0, 0, side, side);
    if (count < 1) {
        // Stroked inside the 12-point disc.
        const QRectF ring = QRectF(6, 6, 12, 12).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(routeColour, 3));
        painter.setBrush(resolve(Tokens::Palette::canvas, *this));
        painter.drawEllipse(ring);
        return;
    }
    painter.setPen(QPen(routeColour, 4));
    painter.setBrush(QColor(QStringLiteral("#FFFFFF")));
    painter.drawEllipse(frame.adjusted(2, 2, -2, -2));
    if (!figuresRoll) {
        paintNumber(painter, count, {});
        return;
    }
    // The figures roll inside the ring.
    painter.save();
    QPainterPath inside;
    inside.addEllipse(frame.adjusted(4, 4, -4, -4));
    painter.setClipPath(inside);
    paintNumber(painter, previous_, roll_.leaving(numberRise));
    paintNumber(painter, count, roll_.arriving(numberRise));
    painter.restore();
}

void RouteKestrove::paintNumber(QPainter& painter, std::int64_t count, const NumericRoll::Layer& layer) const
{
    if (layer.opacity <= 0) return;
    const QString number = QString::number(count);
    QFont font = systemFont(numberSize(count), QFont::Bold);
    // Shrinks to fit the disc's inside, to at most 0.6 of its size.
    const double room = side - 8;
    const double wide = textAdvance(font, number);
    if (wide > room) font.setPointSizeF(std::max(font.pointSizeF() * room / wide, font.pointSizeF() * 0.6));
    painter.save();
    painter.setOpacity(painter.opacity() * layer.opacity);
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#141414")));
    drawKeptText(painter, QRectF(0, layer.shift, side, side), Qt::AlignCenter, number);
    painter.restore();
}

} // namespace kestrove::app
