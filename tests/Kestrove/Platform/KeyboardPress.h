#pragma once

// A control pressed as a keyboard user presses it: its window active, the keyboard on it, Space.
// What a screen reader reads next follows the focus, so a test of what the press leads to looks
// at where the focus is afterwards.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {

inline ::testing::AssertionResult pressWithKeyboard(QAbstractButton& control)
{
    QWidget* window = control.window();
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return ::testing::AssertionFailure() << "the window is not active";
    control.setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != &control)
        return ::testing::AssertionFailure() << "the keyboard cannot reach " << control.objectName().toStdString();
    QTest::keyClick(&control, Qt::Key_Space);
    return ::testing::AssertionSuccess();
}

} // namespace kestrove::test
