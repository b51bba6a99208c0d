/*
 * Grabs a widget's picture once, at construction, then paints it at an adjustable opacity,
 * whatever the widget does later.
 */
#include "Kestrove/Shell/ScreenSnapshot.h"

#include <QPainter>

namespace kestrove::app {

ScreenSnapshot::ScreenSnapshot(QWidget& screen, QWidget* parent)
    : QWidget(parent)
    , pixmap_(screen.grab())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Parent-relative coordinates: the picture covers the source only where both share a parent.
    setGeometry(screen.geometry());
}

void ScreenSnapshot::setOpacity(double opacity)
{
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void ScreenSnapshot::paintEvent(QPaintEvent*)
{
    if (opacity_ <= 0 || pixmap_.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(0, 0, pixmap_);
}

} // namespace kestrove::app
