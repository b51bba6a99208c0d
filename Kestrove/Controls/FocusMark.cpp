#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/ControlLook.h"

#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace kestrove::app {

void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, frame, radius, control, ControlPalette::clear, ControlPalette::focusRing, 2);
}

void FocusShown::focusIn(const QFocusEvent& event)
{
    // A window coming back, or a menu closing, hands back the focus as it was.
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) return;
    shown_ = event.reason() != Qt::MouseFocusReason;
}

bool FocusShown::operator()(const QWidget& control) const
{
    return shown_ && control.hasFocus();
}

} // namespace kestrove::app
