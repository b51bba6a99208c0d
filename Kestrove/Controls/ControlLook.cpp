#include "Kestrove/Controls/ControlLook.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

ThemedColor withOpacity(const ThemedColor& colour, double factor)
{
    auto scaled = colour;
    scaled.dark.alpha *= factor;
    scaled.light.alpha *= factor;
    return scaled;
}

RGBA mix(const RGBA& from, const RGBA& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double alpha = from.alpha + (to.alpha - from.alpha) * t;
    if (alpha <= 0) return RGBA{0, 0, 0, 0};
    const auto channel = [&](double a, double b) { return (a * from.alpha + (b * to.alpha - a * from.alpha) * t) / alpha; };
    return RGBA{channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue), alpha};
}

ThemedColor mix(const ThemedColor& from, const ThemedColor& to, double t)
{
    return ThemedColor{mix(from.dark, to.dark, t), mix(from.light, to.light, t)};
}

std::optional<ControlTransition> transitionFor(ControlChange change)
{
    switch (change) {
    case ControlChange::press: return std::nullopt;
    case ControlChange::hover:
    case ControlChange::release:
    case ControlChange::focus: return ControlTransitions::hover;
    case ControlChange::enabled: return ControlTransitions::quick;
    }
    return std::nullopt;
}

ControlLook mix(const ControlLook& from, const ControlLook& to, double t)
{
    const auto between = [t](double a, double b) { return a + (b - a) * t; };
    return ControlLook{mix(from.fill, to.fill, t),
                       mix(from.ink, to.ink, t),
                       mix(from.border, to.border, t),
                       between(from.borderWidth, to.borderWidth),
                       between(from.opacity, to.opacity),
                       between(from.travel, to.travel)};
}

ControlFade::ControlFade(ControlLook initial, std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , from_(initial)
    , to_(initial)
    , current_(initial)
    , changed_(std::move(changed))
{
}

std::optional<ControlTransition> ControlFade::running() const
{
    if (animation_ == nullptr || animation_->state() != QAbstractAnimation::Running) return std::nullopt;
    return transition_;
}

void ControlFade::moveTo(const ControlLook& target, std::optional<ControlTransition> transition)
{
    if (target == to_ && (transition || !running())) return;
    // A control not on screen takes its new look at once: a fade from a look nobody saw (a button
    // built enabled and disabled before its first frame) would show on its first frames.
    if (const auto* control = qobject_cast<const QWidget*>(parent()); control && !control->isVisible())
        transition.reset();
    if (animation_ != nullptr) animation_->stop();
    from_ = current_;
    to_ = target;
    transition_ = transition;
    if (!transition || transition->duration <= 0 || from_ == to_) {
        step(1);
        return;
    }
    if (animation_ == nullptr) {
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { step(value.toDouble()); });
    }
    animation_->setDuration(std::max(1, static_cast<int>(std::lround(transition->duration * 1000))));
    animation_->setEasingCurve(easingCurve(transition->curve));
    animation_->start();
}

void ControlFade::finish()
{
    if (animation_ != nullptr) animation_->stop();
    step(1);
}

void ControlFade::step(double progress)
{
    current_ = progress >= 1 ? to_ : mix(from_, to_, progress);
    if (changed_) changed_();
}

void paintRoundedBody(QPainter& painter, const QRectF& rect, double radius, const QWidget& widget,
                      const ThemedColor& fill, const ThemedColor& border, double borderWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto fillColour = resolve(fill, widget);
    if (fillColour.alpha() > 0) {
        painter.setBrush(fillColour);
        painter.drawRoundedRect(rect, radius, radius);
    }
    const auto borderColour = resolve(border, widget);
    if (borderColour.alpha() > 0 && borderWidth > 0) {
        // Inside the bounds: the stroke's centre line sits half its width in.
        const double inset = borderWidth / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(borderColour, borderWidth));
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
                                std::max(0.0, radius - inset));
    }
    painter.restore();
}

QPainterPath capsulePath(const QRectF& frame)
{
    QPainterPath path;
    const double radius = frame.height() / 2;
    path.addRoundedRect(frame, radius, radius);
    return path;
}

} // namespace kestrove::app
