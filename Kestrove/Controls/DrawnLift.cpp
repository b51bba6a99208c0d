#include "Kestrove/Controls/DrawnLift.h"

#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cmath>

namespace kestrove::app {
namespace {

class LiftEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setLift(double lift)
    {
        if (lift == lift_) return;
        lift_ = lift;
        updateBoundingRect();
        update();
    }
    double lift() const noexcept { return lift_; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.united(rect.translated(0, -lift_)); }
    void draw(QPainter* painter) override
    {
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, NoPad);
        drawBetweenPixels(*painter, QPointF(origin) - QPointF(0, lift_), picture);
    }

private:
    double lift_ = 0;
};

} // namespace

bool setDrawnLift(QWidget& view, double lift)
{
    auto* effect = dynamic_cast<LiftEffect*>(view.graphicsEffect());
    if (!effect && view.graphicsEffect()) return false;
    if (lift == 0) {
        if (effect) view.setGraphicsEffect(nullptr);
        return true;
    }
    if (!effect) {
        effect = new LiftEffect(&view);
        view.setGraphicsEffect(effect);
    }
    effect->setLift(lift);
    return true;
}

double drawnLift(const QWidget& view)
{
    const auto* effect = dynamic_cast<const LiftEffect*>(view.graphicsEffect());
    return effect ? effect->lift() : 0;
}

void drawBetweenPixels(QPainter& painter, const QPointF& at, const QPixmap& picture)
{
    const QRectF target(at, picture.deviceIndependentSize());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF device = painter.transform().map(at) * ratio;
    if (device.x() != std::round(device.x()) || device.y() != std::round(device.y())) {
        // A scale too small to change a pixel's size takes the picture off the rounding path.
        const QPointF centre = target.center();
        painter.translate(centre);
        painter.scale(1, 1 + 1e-9);
        painter.translate(-centre);
    }
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    painter.restore();
}

} // namespace kestrove::app
