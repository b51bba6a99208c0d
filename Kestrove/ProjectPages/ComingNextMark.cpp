#include "Kestrove/ProjectPages/ComingNextMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include <QPainter>

#include <cmath>

namespace kestrove::app {

ComingNextMark::ComingNextMark(ComingNextItem item, double size, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), size_(size)
{
    setObjectName(QStringLiteral("comingNextMark"));
    const int side = static_cast<int>(std::ceil(size_));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row or line it stands in says what it marks.
    AccessibleActions::on(*this).hidden();
}

void ComingNextMark::setItem(ComingNextItem item)
{
    item_ = std::move(item);
    update();
}

void ComingNextMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto shown = look();
    const QColor colour = resolve(shown.colour, *this);
    const QRectF square((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    if (shown.filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(square);
        return;
    }
    // Stroked inside the square, as an inset ring.
    const double half = shown.lineWidth / 2;
    painter.setPen(QPen(colour, shown.lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.adjusted(half, half, -half, -half));
}

} // namespace kestrove::app
