#include "Kestrove/Controls/Hairline.h"

#include "Kestrove/Controls/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

namespace kestrove::app {

Hairline::Hairline(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::line, *this));
}

} // namespace kestrove::app
