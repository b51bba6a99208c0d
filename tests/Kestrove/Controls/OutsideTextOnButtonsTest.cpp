#include "Kestrove/Board/HiddenStages.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/SourceCitation.h"
#include "Kestrove/Navigation/Sidebar.h"
#include "Kestrove/Views/LabelViews.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QtTest/QTest>

#include <initializer_list>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const QString outside = QStringLiteral("R&D");

TaskLabel outsideLabel()
{
    TaskLabel label;
    label.id = 1;
    label.name = outside.toStdString();
    return label;
}

// A name from outside on a button shows as written, and its '&' gives the button no Alt+D.
TEST(OutsideTextOnButtons, AnAmpersandShowsAsItselfAndMakesNoShortcut)
{
    TaskSummary task;
    task.title = outside.toStdString();
    task.identifier = "KST-1";
    KnowledgeCitation citation;
    citation.sourceTitle = outside.toStdString();
    const struct {
        const char* name;
        std::function<std::unique_ptr<QAbstractButton>()> make;
    } buttons[] = {
        {"label chip", [] { return std::make_unique<app::LabelChip>(outsideLabel()); }},
        {"peek line", [&] { return std::make_unique<app::PeekLine>(task); }},
        {"source citation", [&] { return std::make_unique<app::SourceCitation>(citation, [] {}); }},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        const auto button = b.make();
        EXPECT_EQ(button->text(), outside);
        EXPECT_TRUE(button->shortcut().isEmpty()) << button->shortcut().toString().toStdString();
    }
}

// The shared buttons take a text as written wherever it comes from; only the app's own text
// marked for it gives a button its Alt key, and is drawn without the mark.
TEST(OutsideTextOnButtons, TheSharedButtonsAnswerOnlyToTheAppsOwnKeys)
{
    QWidget window;
    auto* literal = new app::StyledButton(app::SecondaryButtonStyle{}, &window);
    literal->setText(QStringLiteral("Move to R&D"));
    auto* pastSetText = new app::StyledButton(app::SecondaryButtonStyle{}, &window);
    static_cast<QAbstractButton*>(pastSetText)->setText(QStringLiteral("R&F"));
    auto* marked = new app::StyledButton(app::PrimaryButtonStyle{}, &window);
    marked->setText(QStringLiteral("&Save"));
    marked->setMnemonicText(QStringLiteral("&Save"));
    auto* icon = new app::IconButton(app::IconButtonStyle{}, &window);
    icon->setText(QStringLiteral("Q&A"));
    int pressed = 0;
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{literal, pastSetText, marked, icon})
        QObject::connect(button, &QAbstractButton::clicked, [&pressed] { ++pressed; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A key's click is animated: the button goes down at once and clicks a moment later.
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_F, Qt::Key_A}) QTest::keyClick(&window, key, Qt::AltModifier);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{literal, pastSetText, icon})
        EXPECT_FALSE(button->isDown()) << button->text().toStdString();
    EXPECT_EQ(literal->shownText(), QStringLiteral("Move to R&D"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(literal)->text(QAccessible::Name), QStringLiteral("Move to R&D"));

    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(pressed, 1);
    EXPECT_EQ(marked->shownText(), QStringLiteral("Save"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marked)->text(QAccessible::Name), QStringLiteral("Save"));
    marked->setText(QStringLiteral("&Save"));
    EXPECT_TRUE(marked->shortcut().isEmpty()) << "a text set again as written marks nothing";
}

// A menu shows an item's text without its '&'s (and answers to the letter after one): one from
// outside keeps its '&' and answers to nothing.
void expectLiteralItems(const QMenu& menu, int count)
{
    ASSERT_EQ(menu.actions().size(), count);
    for (const QAction* action : menu.actions()) {
        EXPECT_EQ(action->iconText(), outside);
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
    }
}

TEST(OutsideTextOnButtons, MenuItemsShowAnAmpersandAsItself)
{
    QMenu labels;
    app::addLabelMenuItems(labels, {outsideLabel()}, std::nullopt, [](const TaskLabel&) {});
    expectLiteralItems(labels, 1);

    using Entry = app::SidebarMenuEntry;
    const std::string name = outside.toStdString();
    const auto entry = [&](Entry::Kind kind) {
        Entry made;
        made.kind = kind;
        made.title = name;
        return made;
    };
    Entry submenu = entry(Entry::Kind::submenu);
    submenu.entries = {entry(Entry::Kind::action)};
    QMenu sidebar;
    app::fillSidebarMenu(sidebar, {entry(Entry::Kind::text), entry(Entry::Kind::action), submenu},
                         [](const app::SidebarCommand&) {});
    expectLiteralItems(sidebar, 3);
    ASSERT_NE(sidebar.actions().last()->menu(), nullptr);
    expectLiteralItems(*sidebar.actions().last()->menu(), 1);
}

} // namespace
} // namespace kestrove::test
