/*
 * Fills its fixed rectangle with a colour resolved at each paint, and hides itself from screen
 * readers when it is made.
 */
#include "Kestrove/Controls/UprightRule.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

namespace kestrove::app {

UprightRule::UprightRule(QWidget* parent) : QWidget(parent)
{
    setFixedSize(1, 18);
    AccessibleActions::on(*this).hidden();
}

void UprightRule::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::lineSoft, *this));
}

} // namespace kestrove::app
