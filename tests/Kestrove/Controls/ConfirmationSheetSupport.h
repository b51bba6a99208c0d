#pragma once

// Presses as a screen reader gives them, which leave the keyboard where it was, and the ways a
// confirmation sheet is answered.

#include <QDialog>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrove::test {

// Shows `control`'s menu as a screen reader does and presses the item whose spoken name begins
// with `item` in it, the menu still open: what it opens is opened from within that press. A menu
// that runs its own loop is chosen from within it.
inline void accessibleChoose(QWidget& control, const QString& item)
{
    bool chosen = false;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        looked = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
        for (int at = 0; list && at < list->childCount() && !chosen; ++at) {
            QAccessibleInterface* entry = list->child(at);
            if (!entry || !entry->text(QAccessible::Name).startsWith(item) || !entry->actionInterface()) continue;
            entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            chosen = true;
        }
        menu->close();
    });
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
    ASSERT_TRUE(face && face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    while (!looked) QCoreApplication::processEvents();
    EXPECT_TRUE(chosen) << "no menu item " << item.toStdString();
}

enum class SheetAnswer { confirm, cancel, escape };

inline const char* sheetAnswerName(SheetAnswer answer)
{
    switch (answer) {
    case SheetAnswer::confirm:
        return "confirmed";
    case SheetAnswer::cancel:
        return "cancelled";
    case SheetAnswer::escape:
        return "closed with Escape";
    }
    return "";
}

// Answers `sheet` from the keyboard, its window active as the system makes a sheet's; once it went,
// the window `under` it is active again.
inline void answerSheet(QDialog& sheet, SheetAnswer answer, QWidget& under)
{
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    if (answer == SheetAnswer::escape) {
        QTest::keyClick(&sheet, Qt::Key_Escape);
    } else {
        auto* button = sheet.findChild<QAbstractButton*>(answer == SheetAnswer::confirm ? QStringLiteral("confirmButton")
                                                                                        : QStringLiteral("cancelButton"));
        ASSERT_TRUE(button);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    ASSERT_FALSE(sheet.isVisible());
    QApplication::setActiveWindow(under.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(under.window()));
}

} // namespace kestrove::test
