#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kestrove::app {

namespace {

RGBA rgbaOf(const QColor& colour)
{
    return {colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
}

} // namespace

void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, frame, radius, control, ControlPalette::clear, ControlPalette::focusRing, 2);
}

void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius,
                    const ThemedColor& fill)
{
    paintFocusMark(painter, control, frame, radius);
    // A fill the ring hardly stands out on (a primary button in the dark look, the focus colour
    // itself; an ink button, near white or near black) hides it: a line of the window's colour
    // inside it parts it from the fill. What the ring needs is contrast, not another hue.
    const QColor under = resolve(fill, control);
    const QColor ring = resolve(ControlPalette::focusRing, control);
    constexpr double seenApart = 3;
    if (under.alpha() < 128 || Contrast::ratio(rgbaOf(under), rgbaOf(ring)) >= seenApart) return;
    constexpr double ringWidth = 2;
    paintRoundedBody(painter, frame.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth),
                     std::max(0.0, radius - ringWidth), control, ControlPalette::clear, Tokens::Palette::canvas, 1.5);
}

void FocusShown::focusIn(const QFocusEvent& event)
{
    if (!focusInBringsTheKeyboard()) return;
    // Moved on by Qt from a control that went, as the app moves it on.
    if (focusInMovesOn()) {
        shown_ = !tabbedOnly_ && keyboardBroughtFocus();
        return;
    }
    // A window coming back, or a menu closing, hands back the focus as it was; a click since (in the
    // menu, or on a control that went and handed its focus on) leaves it unmarked.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        shown_ = shown_ && keyboardBroughtFocus();
        return;
    }
    shown_ = tabbedOnly_ ? event.reason() == Qt::TabFocusReason || event.reason() == Qt::BacktabFocusReason
                         : event.reason() != Qt::MouseFocusReason;
}

bool FocusShown::operator()(const QWidget& control) const
{
    return shown_ && control.hasFocus();
}

FocusMarkOver::FocusMarkOver(QWidget& control, double radius, bool tabbedOnly)
    : QWidget(&control), control_(control), radius_(radius), shown_(tabbedOnly)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    AccessibleActions::on(*this).hidden();
    hide();
    control.installEventFilter(this);
}

FocusMarkOver::FocusMarkOver(QWidget& control, double radius, const ThemedColor& fill) : FocusMarkOver(control, radius)
{
    fill_ = fill;
}

bool FocusMarkOver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &control_) {
        switch (event->type()) {
        case QEvent::FocusIn: shown_.focusIn(*static_cast<QFocusEvent*>(event)); [[fallthrough]];
        case QEvent::FocusOut:
        case QEvent::Resize: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMarkOver::follow()
{
    const bool shown = shown_(control_);
    setGeometry(control_.rect());
    setVisible(shown);
    if (shown) raise();
}

void FocusMarkOver::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fill_)
        paintFocusMark(painter, *this, QRectF(rect()), radius_, *fill_);
    else
        paintFocusMark(painter, *this, QRectF(rect()), radius_);
}

} // namespace kestrove::app
