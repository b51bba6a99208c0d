#include "Kestrove/Controls/DrawnLift.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace kestrove::app {
namespace {

constexpr const char* liftProperty = "kestroveDrawnLift";

// The lift `view` is given, drawn or not.
double givenLift(const QWidget& view) { return view.property(liftProperty).toDouble(); }

// The lift alone.
class LiftEffect final : public LiftingEffect {
public:
    using LiftingEffect::LiftingEffect;

protected:
    void draw(QPainter* painter) override
    {
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, NoPad);
        drawLifted(*painter, QPointF(origin), picture);
    }
};

} // namespace

void LiftingEffect::liftChanged()
{
    updateBoundingRect();
    update();
}

double LiftingEffect::lift() const
{
    const auto* view = qobject_cast<const QWidget*>(parent());
    return view ? givenLift(*view) : 0;
}

QRectF LiftingEffect::lifted(const QRectF& bounds) const
{
    return bounds.united(bounds.translated(0, -lift()));
}

void LiftingEffect::drawLifted(QPainter& painter, const QPointF& at, const QPixmap& picture) const
{
    drawBetweenPixels(painter, at - QPointF(0, lift()), picture);
}

bool setDrawnLift(QWidget& view, double lift)
{
    const double before = givenLift(view);
    view.setProperty(liftProperty, lift == 0 ? QVariant() : QVariant(lift));
    QGraphicsEffect* effect = view.graphicsEffect();
    if (!effect) {
        if (lift != 0) view.setGraphicsEffect(new LiftEffect(&view));
        return true;
    }
    if (lift == 0 && dynamic_cast<LiftEffect*>(effect)) {
        view.setGraphicsEffect(nullptr);
        return true;
    }
    auto* lifting = dynamic_cast<LiftingEffect*>(effect);
    if (lifting && lift != before) lifting->liftChanged();
    return lifting != nullptr;
}

double drawnLift(const QWidget& view)
{
    return dynamic_cast<const LiftingEffect*>(view.graphicsEffect()) ? givenLift(view) : 0;
}

bool drawnPlain(const QWidget& view)
{
    return !view.graphicsEffect() || dynamic_cast<const LiftEffect*>(view.graphicsEffect());
}

void dropEffect(QWidget& view)
{
    if (dynamic_cast<const LiftEffect*>(view.graphicsEffect())) return;
    const double lift = givenLift(view);
    view.setGraphicsEffect(lift == 0 ? nullptr : new LiftEffect(&view));
}

void drawBetweenPixels(QPainter& painter, const QPointF& at, const QPixmap& picture)
{
    drawBetweenPixels(painter, QRectF(at, picture.deviceIndependentSize()), picture);
}

void drawBetweenPixels(QPainter& painter, const QRectF& target, const QPixmap& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF device = painter.transform().map(target.topLeft()) * ratio;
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
