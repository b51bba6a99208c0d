#include "Kestrove/Navigation/CategoryHeader.h"
#include "Kestrove/Navigation/SidebarRow.h"

#include "KestroveKit/Records/SharedEnums.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::CategoryHeader;

TEST(CategoryHeaderAccess, TheTitleOffersNewProjectInTheCategoryOnlyWhereAProjectMayBeAdded)
{
    struct Case {
        const char* name;
        bool folds;
        bool adds;
        QStringList actions;
    };
    const QString press = QAccessibleActionInterface::pressAction();
    const QString add = QStringLiteral("New Project in Clients");
    const std::vector<Case> cases = {
        {"an editor's category", true, true, {press, add}},
        {"a reader's category", true, false, {press}},
        {"Uncategorised", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int folded = 0;
        int added = 0;
        CategoryHeader::Content content;
        content.title = c.folds ? "Clients" : "Uncategorised";
        if (c.folds) content.onToggle = [&folded] { ++folded; };
        if (c.adds) content.add = CategoryHeader::Add{add.toStdString(), [&added] { ++added; }};
        CategoryHeader header(std::move(content));
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(header.titleButton());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->role(), QAccessible::Heading);
        ASSERT_NE(title->actionInterface(), nullptr);
        EXPECT_EQ(title->actionInterface()->actionNames(), c.actions);
        for (const auto& action : c.actions) title->actionInterface()->doAction(action);
        EXPECT_EQ(added, c.adds ? 1 : 0);
        EXPECT_EQ(folded, c.folds ? 1 : 0);
    }
}

// The sidebar applies every category's content again on each refresh: content that changes nothing
// draws the header nothing again (inside the fading workspace at the start, it drew the whole
// workspace again), while the hover wash it paints itself still comes.
TEST(CategoryHeaderPaint, ContentThatChangesNothingDrawsNothingAgain)
{
    const auto content = [] {
        CategoryHeader::Content made;
        made.title = "Clients";
        made.onToggle = [] {};
        return made;
    };
    QWidget window;
    window.resize(240, 40);
    auto* header = new CategoryHeader(content(), &window);
    header->setGeometry(0, 0, 240, 28);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto draw = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    draw();
    EventCount paints(QEvent::Paint, {header});
    header->apply(content());
    draw();
    EXPECT_EQ(paints.count, 0);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(header, &enter);
    draw();
    EXPECT_GE(paints.count, 1) << "the hover wash is drawn";
}

// The title is one heading that tells its fold as expanded or collapsed, the state a screen reader
// hears (its value it does not); the chevron beside it, which folds too,
// is not read again, folded or not.
TEST(CategoryHeaderAccess, TheTitleIsOneHeadingAndTheChevronIsNotRead)
{
    for (const bool folded : {false, true}) {
        SCOPED_TRACE(folded ? "folded" : "unfolded");
        CategoryHeader::Content content;
        content.title = "Clients";
        content.routes = {RouteColour::blue, RouteColour::red, RouteColour::green};
        content.isFolded = folded;
        content.onToggle = [] {};
        CategoryHeader header(std::move(content));
        header.show();
        const AccessibleRead title = accessibleRead(*header.titleButton());
        EXPECT_EQ(title.role, QAccessible::Heading);
        // Its fold is heard once, as its state.
        EXPECT_EQ(title.name, folded ? "Clients, 3 Projects" : "Clients");
        EXPECT_EQ(title.value, folded ? "" : "Unfolded");
        const QAccessible::State state = QAccessible::queryAccessibleInterface(header.titleButton())->state();
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(bool(state.expanded), !folded);
        EXPECT_EQ(bool(state.collapsed), folded);
        EXPECT_EQ(title.description, "");
        EXPECT_EQ(title.children, 0);
        EXPECT_EQ(header.chevron()->isVisible(), folded);
        EXPECT_TRUE(accessibleRead(*header.chevron()).hidden);
    }
}

} // namespace
} // namespace kestrove::test
