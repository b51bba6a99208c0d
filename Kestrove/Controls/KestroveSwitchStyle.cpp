/*
 * Turns a button's checked and enabled state into a look, and paints whatever look the fade has
 * reached. A flip or a change of enabled state goes to follow(), which sends the fade towards the
 * new look; the fade's callback repaints the switch. pressing_ decides whether a flip is given a
 * transition: asPress() holds it true while a release, a click or glideTo() runs.
 */
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <utility>

namespace kestrove::app {

ControlLook KestroveSwitchStyle::look(bool on, bool enabled)
{
    ControlLook look;
    look.fill = on ? Tokens::Palette::accent : ControlPalette::muted;
    look.ink = Tokens::Palette::white;
    look.travel = on ? 1 : 0;
    look.opacity = enabled ? 1 : 0.45;
    return look;
}

ControlTransition KestroveSwitchStyle::transition(bool reduceMotion)
{
    return reduceMotion ? ControlTransitions::reduced : ControlTransitions::quick;
}

QRectF KestroveSwitchStyle::knobFrame(double travel)
{
    // The span is 32 - 14 - 2 * 2 = 14, so the knob's left edge runs from 2 at travel 0 to 16 at
    // travel 1, with 2 left clear at either end.
    const double span = trackWidth - knob - 2 * inset;
    return QRectF(inset + span * travel, inset, knob, knob);
}

KestroveSwitch::KestroveSwitch(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
{
    new FocusMarkOver(*this, 9);
    setCheckable(true);
    setLiteralText(*this, label);
    setAccessibleName(label);
    // A switch that shows its owner's value must not flip behind the owner's back.
    toggleByClicking(*this);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    fade_ = new ControlFade(KestroveSwitchStyle::look(false, looksEnabled(*this)), [this] { update(); }, this);
    connect(this, &QAbstractButton::toggled, this, [this] {
        // A setChecked() made by code outside a press passes no transition.
        follow(pressing_ ? std::optional(KestroveSwitchStyle::transition(reducesMotion())) : std::nullopt);
    });
}

QSize KestroveSwitch::sizeHint() const
{
    return QSize(static_cast<int>(KestroveSwitchStyle::trackWidth), static_cast<int>(KestroveSwitchStyle::trackHeight));
}

template <class Release> void KestroveSwitch::asPress(Release release)
{
    // The owner may rebuild what holds the switch in its answer.
    const QPointer<KestroveSwitch> self(this);
    // Presses nest: the base class's release handler calls nextCheckState() before it emits
    // clicked. Putting back the earlier value, not false, keeps the flag up for the clicked
    // handlers that run afterwards.
    const bool was = std::exchange(pressing_, true);
    release();
    if (self) pressing_ = was;
}

void KestroveSwitch::nextCheckState()
{
    // The base class still emits clicked after this, so an owner that calls setChecked() in its
    // handler does so within the release's press.
    if (showsOwnerValue_) return;
    asPress([this] { QAbstractButton::nextCheckState(); });
}

void KestroveSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    asPress([this, event] { QAbstractButton::mouseReleaseEvent(event); });
}

void KestroveSwitch::keyReleaseEvent(QKeyEvent* event)
{
    asPress([this, event] { QAbstractButton::keyReleaseEvent(event); });
}

void KestroveSwitch::glideTo(bool on)
{
    asPress([this, on] { setChecked(on); });
}

void KestroveSwitch::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // Dimmed or lit while the knob glides (a press that starts a save), the change joins the glide.
    if (event->type() == QEvent::EnabledChange && fade_ != nullptr) follow(fade_->running());
}

void KestroveSwitch::follow(std::optional<ControlTransition> transition)
{
    fade_->moveTo(KestroveSwitchStyle::look(isChecked(), looksEnabled(*this)), transition);
}

void KestroveSwitch::paintEvent(QPaintEvent*)
{
    const auto& look = fade_->current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look.opacity);
    const QRectF track(0, 0, KestroveSwitchStyle::trackWidth, KestroveSwitchStyle::trackHeight);
    // Half of 18 is 9, which makes both ends of the track half circles.
    const double radius = track.height() / 2;
    paintRoundedBody(painter, track, radius, *this, look.fill, ControlPalette::clear, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(look.ink, *this));
    painter.drawEllipse(KestroveSwitchStyle::knobFrame(look.travel));
}

} // namespace kestrove::app
