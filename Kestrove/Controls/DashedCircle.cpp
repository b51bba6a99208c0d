#include "Kestrove/Controls/DashedCircle.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include <QPainter>

namespace kestrove::app {

DashedCircle::DashedCircle(const Look& look, QSize frame, QWidget* parent) : QWidget(parent), look_(look)
{
    setFixedSize(frame);
    AccessibleActions::on(*this).hidden();
}

void DashedCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(look_.colour, *this), look_.line);
    // Qt counts dashes in pen widths.
    pen.setDashPattern({look_.dash / look_.line, look_.gap / look_.line});
    painter.setPen(pen);
    // Stroked inside its side.
    const double inset = look_.line / 2;
    const QRectF bounds((width() - look_.side) / 2, (height() - look_.side) / 2, look_.side, look_.side);
    painter.drawEllipse(bounds.adjusted(inset, inset, -inset, -inset));
}

} // namespace kestrove::app
