/*
 * Exercises the company menu at three levels: the item list computed from plain inputs, the effect
 * of running an item on the model, and the QMenu that fillCompanyMenu builds. The first test
 * passes its inputs by hand. The fixture tests take them from a live model through
 * companyMenuInputs, after twoCompanies has set the account, the current company and the workspace
 * phase. Work the model starts goes on only as run() is called, so state that depends on it is
 * read after that.
 */
#include "Kestrove/Company/CompanyMenu.h"

#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::CompanyMenuItem;
using CompanyMenuKind = app::CompanyMenuItem::Kind;

// The default role has no bearing on the table below: its "a member" row uses it too, and the
// separate admin flag decides there.
CompanyRef menuCompany(std::int64_t id, std::string name, CompanyRole role = CompanyRole::admin)
{
    CompanyRef company;
    company.id = id;
    company.name = std::move(name);
    company.role = role;
    return company;
}

// Flattens a menu to strings so that one comparison covers titles, order, dividers and the check
// mark. A divider reads "—" whatever its title, and a checked item gets "✓ " in front.
std::vector<std::string> menuTitles(const std::vector<CompanyMenuItem>& items)
{
    std::vector<std::string> titles;
    for (const auto& item : items)
        titles.push_back(item.kind == CompanyMenuKind::divider ? "—" : (item.checked ? "✓ " : "") + item.title);
    return titles;
}

TEST(CompanyMenuModel, TheItemsFollowTheCompaniesTheCurrentOneAndTheAdminTest)
{
    struct Case {
        const char* what;
        // In order: the companies, the id of the current one (nullopt for none), and the admin
        // flag.
        app::CompanyMenuInputs inputs;
        std::vector<std::string> titles;
    };
    const std::vector<CompanyRef> two{menuCompany(3, "Northwind"), menuCompany(8, "Harbour Labs")};
    // Names are listed only when there are two companies to choose between, inviting needs the
    // admin flag, and the settings item needs a current company. Dividers stand between groups, so
    // a sole company with an admin starts at "Invite people…" and has one divider, while two
    // companies with an admin give eight entries, two of them dividers.
    const Case cases[] = {
        {"signed out", {}, {"Join another company…", "Start a new company…"}},
        {"one company, a member", {{menuCompany(3, "Northwind")}, 3, false},
         {"Join another company…", "Start a new company…", "Company settings…"}},
        {"one company, its admin", {{menuCompany(3, "Northwind")}, 3, true},
         {"Invite people…", "—", "Join another company…", "Start a new company…", "Company settings…"}},
        {"two companies, the second current", {two, 8, true},
         {"Northwind", "✓ Harbour Labs", "—", "Invite people…", "—", "Join another company…", "Start a new company…",
          "Company settings…"}},
        {"two companies, none current", {two, std::nullopt, false},
         {"Northwind", "Harbour Labs", "—", "Join another company…", "Start a new company…"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(menuTitles(app::companyMenuItems(c.inputs)), c.titles);
    }
}

class CompanyMenuTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    // Gives both companies the same role and makes the first, id 3, current, which leaves 8 as the
    // one to switch to. It can be called again within a test, as the loop over roles does.
    void twoCompanies(CompanyRole role)
    {
        Account account;
        account.id = 9;
        account.name = "Person";
        account.companies = {menuCompany(3, "Northwind", role), menuCompany(8, "Harbour Labs", role)};
        model->store()->setAccount(account);
        model->store()->setCurrentCompany(account.companies.front());
        model->setPhase(app::AppPhase::workspace);
    }
    void TearDown() override
    {
        // The base goes first so that messages Qt logs during its teardown count as well; a single
        // one fails the test.
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

TEST_F(CompanyMenuTest, InvitingIsOfferedOnlyToAnAdminOfRealData)
{
    for (const auto role : {CompanyRole::admin, CompanyRole::member, CompanyRole::guest}) {
        twoCompanies(role);
        const auto items = app::companyMenuItems(app::companyMenuInputs(*model));
        const bool offered = std::any_of(items.begin(), items.end(),
                                         [](const CompanyMenuItem& item) { return item.kind == CompanyMenuKind::invite; });
        EXPECT_EQ(offered, role == CompanyRole::admin);
    }
    start(model->enterSampleData(false));
    run();
    // The inputs are a snapshot of the model, so they are taken anew once the sample data is in.
    const auto sample = app::companyMenuItems(app::companyMenuInputs(*model));
    EXPECT_TRUE(std::none_of(sample.begin(), sample.end(),
                             [](const CompanyMenuItem& item) { return item.kind == CompanyMenuKind::invite; }));
}

TEST_F(CompanyMenuTest, TheItemsRouteToTheSheetsTheSettingsAndTheCompanySwitch)
{
    twoCompanies(CompanyRole::admin);
    int opened = 0;
    const auto openSettings = [&opened] { ++opened; };
    const auto items = app::companyMenuItems(app::companyMenuInputs(*model));
    // Finds an item by kind, and by company id for company items; the others are expected to carry
    // 0. The result is dereferenced unchecked, so ask only for items this admin's menu holds.
    const auto item = [&items](CompanyMenuKind kind, std::int64_t company = 0) {
        return *std::find_if(items.begin(), items.end(), [&](const CompanyMenuItem& entry) {
            return entry.kind == kind && entry.companyId == company;
        });
    };

    app::runCompanyMenuItem(*model, item(CompanyMenuKind::invite), openSettings);
    EXPECT_EQ(model->sheet(), (app::WorkspaceSheet{app::WorkspaceSheet::Invite{}}));
    app::runCompanyMenuItem(*model, item(CompanyMenuKind::joinAnother), openSettings);
    EXPECT_EQ(model->sheet(), (app::WorkspaceSheet{app::WorkspaceSheet::JoinCompany{}}));
    app::runCompanyMenuItem(*model, item(CompanyMenuKind::startAnother), openSettings);
    EXPECT_EQ(model->sheet(), (app::WorkspaceSheet{app::WorkspaceSheet::StartCompany{}}));

    // From ai the tab has to change; from company it is right already, and the callback must still
    // run.
    for (const auto tab : {app::SettingsTab::ai, app::SettingsTab::company}) {
        model->setSettingsTab(tab);
        app::runCompanyMenuItem(*model, item(CompanyMenuKind::settings), openSettings);
        EXPECT_EQ(model->settingsTab(), app::SettingsTab::company);
    }
    EXPECT_EQ(opened, 2) << "the window comes forward also when it shows the company tab already";

    // The marked company: nothing is sent and nothing moves.
    model->navigate(app::Destination::decisions());
    // Lets the navigation finish first, so that its own requests are not counted against the menu
    // item.
    run();
    const auto before = transport->requests().size();
    app::runCompanyMenuItem(*model, item(CompanyMenuKind::company, 3), openSettings);
    run();
    EXPECT_EQ(transport->requests().size(), before);
    EXPECT_EQ(model->destination(), app::Destination::decisions());

    app::runCompanyMenuItem(*model, item(CompanyMenuKind::company, 8), openSettings);
    run();
    // The switch waits on its requests; the run() after this lets the answers take effect.
    answerEveryHeldRequest(*transport, *executor);
    run();
    EXPECT_EQ(model->destination(), app::Destination::overview());
    ASSERT_TRUE(model->store()->currentCompany());
    EXPECT_EQ(model->store()->currentCompany()->id, 8);
}

TEST_F(CompanyMenuTest, TheMenuIsFilledWithCheckableCompaniesAndDividers)
{
    twoCompanies(CompanyRole::member);
    QWidget origin;
    QMenu menu;
    app::fillCompanyMenu(menu, *model, origin);
    const auto actions = menu.actions();
    // A member has no invite item and no divider for it: two companies, a separator, join, start
    // and settings make six, with join at index 3.
    ASSERT_EQ(actions.size(), 6);
    EXPECT_TRUE(actions[0]->isCheckable());
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    actions[3]->trigger();
    EXPECT_EQ(model->sheet(), (app::WorkspaceSheet{app::WorkspaceSheet::JoinCompany{}}));
}

} // namespace
} // namespace kestrove::test
