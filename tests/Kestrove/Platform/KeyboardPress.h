#pragma once

// A control pressed as a keyboard user presses it: its window active, the keyboard on it, Space.
// What a screen reader reads next follows the focus, so a test of what the press leads to looks
// at where the focus is afterwards.

#include "Kestrove/Platform/BusyHold.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {

inline ::testing::AssertionResult pressWithKeyboard(QAbstractButton& control)
{
    QWidget* window = control.window();
    window->show();
    // On a display without a window manager (the screen reader's bus) the window asks for the
    // keyboard itself, once it is there to take it.
    if (!QTest::qWaitForWindowExposed(window)) return ::testing::AssertionFailure() << "the window is not shown";
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return ::testing::AssertionFailure() << "the window is not active";
    control.setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != &control)
        return ::testing::AssertionFailure() << "the keyboard cannot reach " << control.objectName().toStdString();
    QTest::keyClick(&control, Qt::Key_Space);
    return ::testing::AssertionSuccess();
}

// Whether the keyboard is still on `control`, heard and drawn as `busy` says, or else as `available`
// says: where a screen reader that pressed it reads what the press led to.
inline ::testing::AssertionResult keyboardKeptOn(QWidget& control, bool busy, bool available = true)
{
    if (QApplication::focusWidget() != &control)
        return ::testing::AssertionFailure() << "the keyboard went to "
                                             << (QApplication::focusWidget()
                                                     ? QApplication::focusWidget()->objectName().toStdString()
                                                     : std::string("nothing"));
    const QAccessible::State heard = QAccessible::queryAccessibleInterface(&control)->state();
    const bool looks = app::looksEnabled(control);
    if (bool(heard.busy) != busy || looks != (!busy && available) || bool(heard.disabled) != (!busy && !available))
        return ::testing::AssertionFailure() << "heard busy " << heard.busy << ", heard unavailable " << heard.disabled
                                             << ", drawn enabled " << looks;
    return ::testing::AssertionSuccess();
}

} // namespace kestrove::test
