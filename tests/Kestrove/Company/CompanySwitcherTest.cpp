/*
 * Checks the company switcher in two layers. First come the free functions that turn an optional
 * company and a count of companies into a tile's initial, name, role and spoken words; then the
 * widget itself, built over the model. The widget tests sign in or change the store, call run() so
 * the change arrives, and only then read the face, the tooltip and what QAccessible reports. The
 * last of them also opens the menu through the accessible interface and moves the focus inside a
 * shown, active window.
 */
#include "Kestrove/Company/CompanySwitcher.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The id is fixed at 3, so companies made here differ by name and role alone; a test that needs
// two distinct ids has to set one afterwards.
CompanyRef switcherCompany(std::string name, CompanyRole role)
{
    CompanyRef company;
    company.id = 3;
    company.name = std::move(name);
    company.role = role;
    return company;
}

TEST(CompanySwitcherModel, TheTileNameRoleAndTooltip)
{
    // Without a company the label is the name by itself, with no role after it, and the initial is
    // an en dash.
    const auto none = app::companySwitcherFace(std::nullopt, 0);
    EXPECT_EQ(none.initial, "\u2013");
    EXPECT_EQ(none.name, "No company");
    EXPECT_EQ(none.roleWord, std::nullopt);
    EXPECT_EQ(none.accessibleLabel, "No company");
    EXPECT_EQ(none.tooltip, "Company");

    struct Case {
        const char* name;
        std::string initial;
    };
    // Leading blanks are skipped and the letter is upper-cased. An emoji joined from several code
    // points counts as one character, "ß" grows to the two letters "SS", and a name of blanks
    // falls back to the dash.
    const Case cases[] = {{"  \tlarkfield", "L"}, {"👩‍💻 Studio", "👩‍💻"}, {"ßeta", "SS"}, {" \t ", "\u2013"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::companyInitial(switcherCompany(c.name, CompanyRole::member)), c.initial);
    }

    const auto guest = app::companySwitcherFace(switcherCompany("Larkfield", CompanyRole::guest), 1);
    EXPECT_EQ(guest.roleWord, "Guest");
    EXPECT_EQ(guest.accessibleLabel, "Larkfield, Guest");
    EXPECT_EQ(guest.tooltip, "Company");
    EXPECT_EQ(guest.accessibleHint, "") << "heard already in its label";
    // The second argument decides the tooltip: 0 and 1 above give "Company", while 2 gives "Switch
    // company" and the same words as the hint.
    const auto admin = app::companySwitcherFace(switcherCompany("Larkfield", CompanyRole::admin), 2);
    EXPECT_EQ(admin.roleWord, "Company admin");
    EXPECT_EQ(admin.tooltip, "Switch company");
    EXPECT_EQ(admin.accessibleHint, "Switch company");
}

class CompanySwitcherTest : public AppModelTest {};

TEST_F(CompanySwitcherTest, FollowsTheStoresCompanyAndAccount)
{
    QWidget host;
    // The host owns the switcher as its parent, and as a local it is destroyed with it at the end
    // of the test body, before the fixture is torn down.
    auto* switcher = new app::CompanySwitcher(*model, &host);
    EXPECT_EQ(switcher->face().name, "No company");
    EXPECT_EQ(switcher->height(), 40);

    signIn(9, 3, CompanyRole::admin);
    run();
    EXPECT_EQ(switcher->face().name, "Company");
    EXPECT_EQ(switcher->face().roleWord, "Company admin");
    EXPECT_EQ(switcher->menuButton()->toolTip(), QStringLiteral("Company"));
    EXPECT_EQ(switcher->accessibleName(), QStringLiteral("Company, Company admin"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(switcher)->text(QAccessible::Description), QString());

    // The account is copied, given a second company and set back, so the count goes from one to
    // two while the company shown stays the same.
    auto account = *model->store()->account();
    account.companies.push_back(switcherCompany("Other", CompanyRole::member));
    model->store()->setAccount(account);
    run();
    EXPECT_EQ(switcher->menuButton()->toolTip(), QStringLiteral("Switch company"));
    // A screen reader hears the chevron's tooltip too, as what the element does.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(switcher)->text(QAccessible::Description),
              QStringLiteral("Switch company"));
    // With this policy Qt emits a signal on a right click instead of calling the widget's own
    // context menu handler.
    EXPECT_EQ(switcher->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(CompanySwitcherTest, IsReadAsOneElementThatStillOpensItsMenu)
{
    QWidget host;
    auto* switcher = new app::CompanySwitcher(*model, &host);
    signIn(9, 3, CompanyRole::admin);
    run();
    host.show();
    EXPECT_EQ(accessibleReading(*switcher), "menu button: Company, Company admin, children not read");
    // The action names are compared as a whole list, so an added action or another order fails
    // here as well.
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(switcher)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The chevron opens the same menu: it is not offered again under its tooltip.
    ASSERT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::setFocusAction()}));
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    auto* menu = host.findChild<QMenu*>(QStringLiteral("companyMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // An open popup takes the keyboard input, so the menu is closed before the focus is tried.
    menu->close();
    // Tab lands on the chevron, which is no element of its own: the switcher is where the keyboard is.
    auto* chevron = switcher->findChild<QWidget*>(QStringLiteral("switcherMenuButton"));
    ASSERT_NE(chevron, nullptr);
    // A widget gets the focus only while its window is active; in an inactive window setFocus() is
    // merely remembered and hasFocus() stays false.
    QApplication::setActiveWindow(&host);
    chevron->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chevron->hasFocus());
    const QAccessible::State state = QAccessible::queryAccessibleInterface(switcher)->state();
    EXPECT_TRUE(state.focusable);
    EXPECT_TRUE(state.focused);
}

} // namespace
} // namespace kestrove::test
