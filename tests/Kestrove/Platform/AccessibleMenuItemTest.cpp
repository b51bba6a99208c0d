/*
 * Checks how menu items are read through Qt's accessibility interfaces once they have been given a
 * spoken name or a help text. The tests build real QMenus, change their actions through the
 * functions under test, then fetch each item's interface from the menu and query it as a screen
 * reader would. Where possible, the expected value comes from an untouched twin action in the same
 * menu, so the tests follow Qt's own behaviour instead of fixed values. Items are looked up again
 * after a name or help changes, because the change may put another interface in place of the
 * earlier one.
 */
#include "Kestrove/Platform/AccessibleMenuItem.h"

#include "Kestrove/Controls/LiteralText.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace kestrove::test {
namespace {

using namespace app;

// Relies on a menu's accessible children standing in the same order as its actions, so the
// action's index is also the child's index. Gives null when the menu has no interface or the
// action is not in the menu, where indexOf returns -1.
QAccessibleInterface* menuItemRead(QMenu& menu, QAction& item)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&menu);
    const int index = int(menu.actions().indexOf(&item));
    return read && index >= 0 ? read->child(index) : nullptr;
}

// An item given a name of its own tells everything else as Qt tells it of a twin it reads itself:
// its role, state, key, place, actions and submenu, shown or not, as the keyboard comes to each.
TEST(AccessibleMenuItem, AnItemNamedForTheEarTellsAllElseAsQtTellsItsTwin)
{
    const struct Case {
        const char* what;
        std::function<void(QAction&)> make;
    } cases[] = {
        {"plain", [](QAction&) {}},
        {"disabled", [](QAction& item) { item.setEnabled(false); }},
        {"checked", [](QAction& item) {
             item.setCheckable(true);
             item.setChecked(true);
         }},
        {"with a shortcut", [](QAction& item) { item.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K)); }},
        {"with a submenu", [](QAction& item) {
             // QAction::setMenu does not take ownership, so the submenu is parented to the
             // action's parent, here the menu that created it, and is destroyed with it.
             item.setMenu(new QMenu(QStringLiteral("Move to"), qobject_cast<QWidget*>(item.parent())));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMenu menu;
        // The order of adding matters: the twin becomes child 0 and the named item child 1, which
        // the indexOfChild check below relies on.
        QAction* twin = menu.addAction(QStringLiteral("Larkfield Software \u00B7 Company admin"));
        QAction* ours = menu.addAction(QStringLiteral("Larkfield Software \u00B7 Company admin"));
        c.make(*twin);
        c.make(*ours);
        // Called after the case's setup, on one of two otherwise equal actions, so the spoken name
        // is the only intended difference between them.
        speakMenuItemAs(*ours, QStringLiteral("Larkfield Software, Company admin"));
        QAccessibleInterface* menuRead = QAccessible::queryAccessibleInterface(&menu);
        // The hidden pass has to come first, while the menu has not yet been popped up.
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(shown ? "shown" : "not shown");
            if (shown) {
                menu.popup(QPoint(200, 200));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
            }
            for (QAction* active : {twin, ours}) {
                if (shown) menu.setActiveAction(active);
                QAccessibleInterface* qtRead = menuItemRead(menu, *twin);
                QAccessibleInterface* read = menuItemRead(menu, *ours);
                ASSERT_TRUE(qtRead && read);
                // Guards against comparing an interface with itself, which would make the equality
                // checks below pass for nothing.
                ASSERT_NE(qtRead, read);
                EXPECT_EQ(read->object(), ours);
                EXPECT_EQ(qtRead->text(QAccessible::Name), QStringLiteral("Larkfield Software \u00B7 Company admin"));
                EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Larkfield Software, Company admin"));
                EXPECT_EQ(read->role(), qtRead->role());
                EXPECT_EQ(read->text(QAccessible::Accelerator), qtRead->text(QAccessible::Accelerator));
                QAccessible::State state = read->state();
                QAccessible::State qtState = qtRead->state();
                // The keyboard lands on neither while it is disabled.
                EXPECT_EQ(menu.activeAction() == active, shown && active->isEnabled());
                // With the plain pair shown and the named item active, its focused bit is set and
                // the twin's is clear; in the disabled case both stay clear.
                EXPECT_EQ(bool(state.focused), shown && menu.activeAction() == ours);
                EXPECT_EQ(bool(qtState.focused), shown && menu.activeAction() == twin);
                // Focus rightly differs between the two and has just been checked, so it is
                // cleared before the remaining bits are compared.
                state.focused = qtState.focused = false;
                quint64 bits = 0;
                quint64 qtBits = 0;
                // State is a struct of bit-fields without a comparison of its own, so its bits are
                // copied into integers. On failure the XOR prints just the differing bits: 0x5
                // against 0x4 gives 1.
                std::memcpy(&bits, &state, sizeof bits);
                std::memcpy(&qtBits, &qtState, sizeof qtBits);
                EXPECT_EQ(bits, qtBits) << std::hex << "these differ: " << (bits ^ qtBits);
                // Only the sizes can match, since the two items sit at different places in the
                // menu. The position is checked against the item's own geometry, and only once
                // shown.
                EXPECT_EQ(read->rect().size(), qtRead->rect().size());
                if (shown) EXPECT_EQ(read->rect().topLeft(), menu.mapToGlobal(menu.actionGeometry(ours).topLeft()));
                EXPECT_EQ(read->parent()->object(), &menu);
                EXPECT_EQ(menuRead->indexOfChild(read), 1);
                EXPECT_EQ(read->childCount(), qtRead->childCount());
                if (ours->menu()) EXPECT_EQ(read->child(0)->object(), ours->menu());
                ASSERT_TRUE(read->actionInterface() && qtRead->actionInterface());
                EXPECT_EQ(read->actionInterface()->actionNames(), qtRead->actionInterface()->actionNames());
            }
            menu.hide();
        }
    }
}

// A screen reader's press runs the item, as a click does; its "Show menu" opens the submenu.
TEST(AccessibleMenuItem, APressRunsTheItemAndShowMenuOpensItsSubmenu)
{
    QMenu menu;
    // No speakMenuItemAs call follows: the spoken name checked below, with a comma in place of the
    // middle dot, comes from addLiteralMenuItem itself.
    QAction* item = addLiteralMenuItem(menu, QStringLiteral("A \u00B7 Board and capture"));
    QMenu* submenu = addLiteralSubmenu(menu, QStringLiteral("Move to \u00B7 Kestrove"));
    submenu->addAction(QStringLiteral("Top"));
    int runs = 0;
    QObject::connect(item, &QAction::triggered, [&runs] { ++runs; });
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QAccessibleInterface* read = menuItemRead(menu, *item);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("A, Board and capture"));
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The count is read straight after doAction, so the press has to trigger the action before it
    // returns.
    EXPECT_EQ(runs, 1);
    // A submenu stands in its parent menu as its menuAction(), so that is the action to look up.
    QAccessibleInterface* opens = menuItemRead(menu, *submenu->menuAction());
    ASSERT_NE(opens, nullptr);
    EXPECT_EQ(opens->text(QAccessible::Name), QStringLiteral("Move to, Kestrove"));
    opens->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Polls instead of checking at once, so the submenu may also open from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([submenu] { return submenu->isVisible(); }));
    item->setEnabled(false);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(runs, 1) << "a disabled item does nothing";
    menu.hide();
}

// An item whose words need no help keeps Qt's own reading; a name given after Qt read the item
// takes its place, and taken back, leaves Qt's again.
TEST(AccessibleMenuItem, OnlyAnItemGivenANameIsReadByIt)
{
    QMenu menu;
    QAction* plain = addLiteralMenuItem(menu, QStringLiteral("Sign out"));
    EXPECT_TRUE(spokenMenuItemName(*plain).isEmpty());
    QAction* late = menu.addAction(QStringLiteral("KV \u00B7 Kestrove"));
    // This read must come before the name is given; without it, the test would not cover replacing
    // a reading that Qt has already handed out.
    EXPECT_EQ(menuItemRead(menu, *late)->text(QAccessible::Name), QStringLiteral("KV \u00B7 Kestrove"));
    speakMenuItemAs(*late, QStringLiteral("KV, Kestrove"));
    EXPECT_EQ(menuItemRead(menu, *late)->text(QAccessible::Name), QStringLiteral("KV, Kestrove"));
    speakMenuItemAs(*late, QString());
    EXPECT_EQ(menuItemRead(menu, *late)->text(QAccessible::Name), QStringLiteral("KV \u00B7 Kestrove"));
}

// The help a greyed-out item shows as its tooltip is told as its description; its name stays the
// one Qt reads from its text, or the one it was given.
TEST(AccessibleMenuItem, AnItemGivenHelpTellsItAndKeepsItsName)
{
    QMenu menu;
    // In action text a single & marks the mnemonic and && stands for a literal ampersand.
    // Comparing with the twin's name shows that adding help leaves Qt's handling of both intact.
    QAction* twin = menu.addAction(QStringLiteral("Hide &\u201CBacklog\u201D && more"));
    QAction* ours = menu.addAction(twin->text());
    QAction* named = menu.addAction(QStringLiteral("KV \u00B7 Kestrove"));
    for (QAction* item : {twin, ours, named}) item->setEnabled(false);
    const QString help = QStringLiteral("One column always stays in view.");
    // Read once before, so the help takes the place of Qt's reading.
    ASSERT_NE(menuItemRead(menu, *ours), nullptr);
    describeMenuItem(*ours, help);
    // Name first, then help, so the checks below would catch help that wipes out an earlier name.
    speakMenuItemAs(*named, QStringLiteral("KV, Kestrove"));
    describeMenuItem(*named, help);
    EXPECT_EQ(menuItemHelp(*ours), help);
    EXPECT_EQ(menuItemRead(menu, *ours)->text(QAccessible::Name), menuItemRead(menu, *twin)->text(QAccessible::Name));
    EXPECT_EQ(menuItemRead(menu, *ours)->text(QAccessible::Description), help);
    EXPECT_TRUE(menuItemRead(menu, *ours)->state().disabled);
    // The twin is disabled too but was given no help, so a description comes from the help and not
    // from being disabled.
    EXPECT_TRUE(menuItemRead(menu, *twin)->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(menuItemRead(menu, *named)->text(QAccessible::Name), QStringLiteral("KV, Kestrove"));
    EXPECT_EQ(menuItemRead(menu, *named)->text(QAccessible::Description), help);
    // Its name taken back, it keeps its help.
    speakMenuItemAs(*named, QString());
    EXPECT_EQ(menuItemRead(menu, *named)->text(QAccessible::Name), QStringLiteral("KV \u00B7 Kestrove"));
    EXPECT_EQ(menuItemRead(menu, *named)->text(QAccessible::Description), help);
}

} // namespace
} // namespace kestrove::test
