#include "Kestrove/Route/RouteKestrove.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace kestrove::app {

RouteKestrove::RouteKestrove(std::int64_t count, RouteColour route, QWidget* parent)
    : QWidget(parent), count_(count), route_(route)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RouteKestrove::apply(std::int64_t count, RouteColour route)
{
    if (count == count_ && route == route_) return;
    count_ = count;
    route_ = route;
    update();
}

void RouteKestrove::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor routeColour = toQColor(Tokens::Route::color(route_));
    const QRectF frame(0, 0, side, side);
    if (count_ < 1) {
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
    const QString number = QString::number(count_);
    QFont font = systemFont(numberSize(count_), QFont::Bold);
    // Shrinks to fit the disc's inside, to at most 0.6 of its size.
    const double room = side - 8;
    const double wide = QFontMetricsF(font).horizontalAdvance(number);
    if (wide > room) font.setPointSizeF(std::max(font.pointSizeF() * room / wide, font.pointSizeF() * 0.6));
    painter.setFont(font);
    painter.setPen(QColor(QStringLiteral("#141414")));
    painter.drawText(frame, Qt::AlignCenter, number);
}

} // namespace kestrove::app
