#include "Kestrove/Controls/ScreenSnapshot.h"

#include "Kestrove/Controls/Motion.h"

#include <QPainter>
#include <QPointer>

namespace kestrove::app {

ScreenSnapshot::ScreenSnapshot(QWidget& screen, QWidget* parent)
    : QWidget(parent)
    , pixmap_(screen.grab())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(screen.geometry());
}

void ScreenSnapshot::setOpacity(double opacity)
{
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void ScreenSnapshot::setScale(double scale)
{
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void ScreenSnapshot::paintEvent(QPaintEvent*)
{
    if (opacity_ <= 0 || pixmap_.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    if (scale_ != 1) {
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale_, scale_);
        painter.translate(-centre);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawPixmap(0, 0, pixmap_);
}

ScreenSnapshot* fadeOutSnapshot(QWidget& leaving, QWidget& parent, const Animation& animation)
{
    auto* snapshot = new ScreenSnapshot(leaving, &parent);
    snapshot->show();
    snapshot->raise();
    const QPointer<ScreenSnapshot> fading(snapshot);
    animate(
        snapshot, animation, 0, 1, 0,
        [fading](double opacity) {
            if (fading) fading->setOpacity(opacity);
        },
        [fading] {
            if (!fading) return;
            fading->hide();
            fading->deleteLater();
        });
    return snapshot;
}

} // namespace kestrove::app
