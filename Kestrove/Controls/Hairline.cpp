/*
 * Fixes one dimension of a widget at 1 and lets the other expand, then fills its rectangle with
 * one colour; the shorter constructors delegate to the last, which does the setup.
 */
#include "Kestrove/Controls/Hairline.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

namespace kestrove::app {

Hairline::Hairline(QWidget* parent) : Hairline(Qt::Horizontal, parent) {}

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent) : Hairline(Tokens::Palette::line, parent, orientation) {}

Hairline::Hairline(ThemedColor colour, QWidget* parent, Qt::Orientation orientation) : QWidget(parent), colour_(colour)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    AccessibleActions::on(*this).hidden();
}

void Hairline::paintEvent(QPaintEvent*)
{
    // The themed colour is resolved at each paint, so a repaint is enough to follow a new
    // appearance.
    QPainter(this).fillRect(rect(), resolve(colour_, *this));
}

} // namespace kestrove::app
