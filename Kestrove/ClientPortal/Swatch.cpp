/*
 * Draws a small rounded square filled with a colour given as text, or a dashed outline when there
 * is none, and repaints only when that colour changes.
 */
#include "Kestrove/ClientPortal/Swatch.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrove::app {

namespace P = Tokens::Palette;

Swatch::Swatch(std::optional<std::string> hex, int size, double radius, QWidget* parent)
    : QWidget(parent), hex_(std::move(hex)), size_(size), radius_(radius)
{
    setFixedSize(size, size);
    // Clicks pass through to the widget the swatch sits in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button or text it sits in names the colour.
    AccessibleActions::on(*this).hidden();
}

void Swatch::setHex(std::optional<std::string> hex)
{
    if (hex == hex_) return;
    hex_ = std::move(hex);
    update();
}

void Swatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (hex_) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(path, toQColor(RGBA(*hex_, 1)));
        painter.setPen(QPen(withOpacity(resolve(P::text1, *this), 0.12), 1));
        painter.drawRoundedRect(box, radius_ - 0.5, radius_ - 0.5);
        return;
    }
    QPen pen(resolve(P::lineStrong, *this), 1);
    // Dashes are counted in pen widths, here 3 drawn and 2 left out.
    pen.setDashPattern({3, 2});
    painter.setPen(pen);
    painter.drawRoundedRect(box, radius_ - 0.5, radius_ - 0.5);
}

} // namespace kestrove::app
