#pragma once

// The app's one focus mark, read from what a control draws: the focus colour along its edge,
// shown when the keyboard brought the focus there and not when a click did.

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace kestrove::test {

// Whether `control` draws the focus mark: its top row, halfway along, is the focus colour.
inline bool drawsFocusMark(QWidget& control)
{
    const QImage drawn = control.grab().toImage();
    return drawn.pixelColor(drawn.width() / 2, 0) == app::resolve(Tokens::Palette::focus, control);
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

} // namespace kestrove::test
