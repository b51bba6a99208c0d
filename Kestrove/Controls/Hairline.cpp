#include "Kestrove/Controls/Hairline.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>

namespace kestrove::app {

Hairline::Hairline(QWidget* parent) : Hairline(Qt::Horizontal, parent) {}

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::line, *this));
}

} // namespace kestrove::app
