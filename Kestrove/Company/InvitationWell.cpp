/*
 * Paints the well as one rounded rectangle, inset by half a pixel so that its 1 wide edge stays
 * whole, with the colours resolved afresh at each paint.
 */
#include "Kestrove/Company/InvitationWell.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

namespace kestrove::app {

void InvitationWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
    painter.setBrush(resolve(Tokens::Palette::sunken, *this));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

} // namespace kestrove::app
