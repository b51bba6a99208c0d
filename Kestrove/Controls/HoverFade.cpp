/*
 * Turns an on/off state into a level between 0 and 1 that an owner reads while painting. A state
 * change starts the animation, each of its steps stores the level and then runs the owner's
 * callback, and the owner mixes its colours at that level. The free functions tell whether the
 * focus is within a view and report when that changes.
 */
#include "Kestrove/Controls/HoverFade.h"

#include "Kestrove/Controls/Motion.h"

#include <QApplication>
#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

HoverFade::HoverFade(QObject* owner, std::function<void()> changed)
    : QObject(owner), changed_(std::move(changed)), animation_(new QVariantAnimation(this))
{
    // Hover and focus ease whatever the Reduce Motion setting.
    animation_->setEasingCurve(easingCurve(Animation::quick()));
    animation_->setDuration(durationMs(Animation::quick()));
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        level_ = value.toDouble();
        if (changed_) changed_();
    });
}

// `on_` flips at once and `level_` follows, so isOn() tells where the fade is heading, not how far
// it has come.
void HoverFade::setOn(bool on)
{
    if (on == on_) return;
    on_ = on;
    // From wherever the last fade stood.
    animation_->stop();
    // Turned off at level 0.3, the fade runs from 0.3 to 0 over the full duration, without a jump.
    animation_->setStartValue(level_);
    animation_->setEndValue(on ? 1.0 : 0.0);
    animation_->start();
}

void HoverFade::jump(bool on)
{
    animation_->stop();
    on_ = on;
    level_ = on ? 1 : 0;
    if (changed_) changed_();
}

bool keyboardIsIn(const QWidget& view)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &view || view.isAncestorOf(focus));
}

void watchKeyboardIn(QWidget& view, std::function<void()> changed)
{
    QObject::connect(qApp, &QApplication::focusChanged, &view,
                     [at = QPointer<QWidget>(&view), changed = std::move(changed)](QWidget* old, QWidget* now) {
                         const auto inside = [&at](const QWidget* focus) {
                             return focus && (focus == at || at->isAncestorOf(focus));
                         };
                         // Focus moving between two children of the view is inside before and
                         // after, so it is not reported.
                         if (at && inside(old) != inside(now)) changed();
                     });
}

QColor mixedColour(const QColor& from, const QColor& to, double level)
{
    if (level <= 0) return from;
    if (level >= 1) return to;
    // Mixed premultiplied: two see-through colours mixed straight pass, drawn over a ground, through
    // shades neither of them shows there.
    const auto mix = [level](double a, double b) { return a + (b - a) * level; };
    const double alpha = mix(from.alphaF(), to.alphaF());
    if (alpha <= 0) return QColor::fromRgbF(0, 0, 0, 0);
    const auto component = [&](double one, double other) {
        // Dividing by the mixed alpha undoes the premultiplying: from clear to opaque red at 0.25,
        // alpha is 0.25 and red 0.25 / 0.25 = 1.
        return static_cast<float>(std::clamp(mix(one * from.alphaF(), other * to.alphaF()) / alpha, 0.0, 1.0));
    };
    return QColor::fromRgbF(component(from.redF(), to.redF()), component(from.greenF(), to.greenF()),
                            component(from.blueF(), to.blueF()), static_cast<float>(alpha));
}

} // namespace kestrove::app
