#include "Kestrove/Controls/HoverFade.h"

#include <QEasingCurve>
#include <QPointF>
#include <QVariantAnimation>

namespace kestrove::app {

HoverFade::HoverFade(QObject* owner, std::function<void()> changed)
    : QObject(owner), changed_(std::move(changed)), animation_(new QVariantAnimation(this))
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 1), QPointF(0.5, 1), QPointF(1, 1));
    animation_->setEasingCurve(curve);
    animation_->setDuration(120);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        level_ = value.toDouble();
        if (changed_) changed_();
    });
}

void HoverFade::setOn(bool on)
{
    if (on == on_) return;
    on_ = on;
    // From wherever the last fade stood.
    animation_->stop();
    animation_->setStartValue(level_);
    animation_->setEndValue(on ? 1.0 : 0.0);
    animation_->start();
}

} // namespace kestrove::app
