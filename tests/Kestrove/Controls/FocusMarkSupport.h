#pragma once

// The app's one focus mark, read from what a control draws: the focus colour along its edge,
// shown when the keyboard brought the focus there and not when a click did.

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace kestrove::test {

// Whether `control` draws the focus mark: its top row, halfway along, is the focus colour, and
// just inside the 2-point ring it is not (a fill of the focus colour is no mark).
inline bool drawsFocusMark(QWidget& control)
{
    const QImage drawn = control.grab().toImage();
    const QColor focus = app::resolve(Tokens::Palette::focus, control);
    return drawn.pixelColor(drawn.width() / 2, 0) == focus && drawn.pixelColor(drawn.width() / 2, 2) != focus;
}

// `control`, in an active window, shows the mark when Tab brings the focus, none when a click does,
// and none once the focus has gone; the window coming back (after a dialog it opened, say) hands
// the focus back as it was, marked or not. It is left with the focus Tab brings.
inline void expectFocusMarkOnlyFromTheKeyboard(QWidget& control)
{
    const struct {
        Qt::FocusReason reason;
        bool marked;
    } ways[] = {{Qt::MouseFocusReason, false},        {Qt::ActiveWindowFocusReason, false},
                {Qt::TabFocusReason, true},           {Qt::ActiveWindowFocusReason, true},
                {Qt::BacktabFocusReason, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.reason);
        control.clearFocus();
        EXPECT_FALSE(drawsFocusMark(control));
        control.setFocus(way.reason);
        ASSERT_TRUE(control.hasFocus());
        EXPECT_EQ(drawsFocusMark(control), way.marked);
    }
}

// The same for the control `make` puts in a window of its own, shown and active, the control at its
// preferred size.
inline void expectFocusMarkOnlyFromTheKeyboardIn(const std::function<QWidget*(QWidget& window)>& make)
{
    QWidget window;
    QWidget* control = make(window);
    const QSize preferred = control->sizeHint();
    control->setGeometry(8, 8, std::max(preferred.width(), 160), std::max(preferred.height(), 24));
    window.resize(control->width() + 16, control->height() + 16);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(window.isActiveWindow());
    expectFocusMarkOnlyFromTheKeyboard(*control);
}

// The contrast of the mark `control` draws, as `drawn` (it or a view it lies in) shows it, with
// what lies just inside the mark's ring at the middle of its top edge: the control's fill, or the
// line that parts the mark from a fill it would not be seen on.
inline double focusMarkContrastInside(QWidget& drawn, QWidget& control)
{
    const QImage picture = drawn.grab().toImage();
    const QPoint top = control.mapTo(&drawn, QPoint(control.width() / 2, 0));
    const auto rgba = [](const QColor& colour) { return RGBA(colour.redF(), colour.greenF(), colour.blueF(), 1); };
    return Contrast::ratio(rgba(picture.pixelColor(top)), rgba(picture.pixelColor(top + QPoint(0, 2))));
}

} // namespace kestrove::test
