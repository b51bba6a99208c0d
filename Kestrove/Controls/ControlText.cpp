#include "Kestrove/Controls/ControlText.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace kestrove::app {

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void setInk(QWidget& widget, const QColor& colour)
{
    if (widget.palette().color(QPalette::WindowText) == colour && widget.palette().color(QPalette::ButtonText) == colour)
        return;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

} // namespace kestrove::app
