#include "Kestrove/Settings/AccountSettings.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

Account accountTestAccount(std::optional<PersonalSettings> settings)
{
    Account account;
    account.id = 9;
    account.name = "Ada Lovelace";
    account.emailAddress = "ada@example.test";
    account.settings = std::move(settings);
    return account;
}

TEST(AccountSettingsFace, RowsAndSectionsFollowTheAccountAndTheSampleData)
{
    const std::optional<Account> none;
    const std::optional<Account> bare = accountTestAccount(std::nullopt);
    const std::optional<Account> clarifyOnly = accountTestAccount(PersonalSettings{true, std::nullopt, std::nullopt});
    const std::optional<Account> full =
        accountTestAccount(PersonalSettings{false, NewTaskPlacement::unknown, std::nullopt});
    CompanyRef company;
    company.name = "Larkfield";
    company.role = CompanyRole::admin;
    const std::optional<CompanyRef> admin = company;
    const std::optional<CompanyRef> noCompany;

    app::AccountSettingsInputs signedOut{&none, &noCompany, false, "https://k.example.test", app::AppPhase::signedOut};
    const auto out = app::accountSettingsFace(signedOut);
    EXPECT_FALSE(out.name);
    EXPECT_EQ(out.server, "https://k.example.test");
    EXPECT_EQ(out.footText, "To use another server, sign out and choose it on the sign-in screen.");
    EXPECT_FALSE(out.button);

    app::AccountSettingsInputs sample{&full, &admin, true, "https://sample", app::AppPhase::workspace};
    const auto shownSample = app::accountSettingsFace(sample);
    EXPECT_EQ(shownSample.server, "Sample data");
    EXPECT_FALSE(shownSample.showsClarify);
    EXPECT_FALSE(shownSample.showsPlacement);
    EXPECT_EQ(shownSample.footText, "Sample data is read-only.");
    EXPECT_EQ(shownSample.button, "Leave sample data");

    const struct {
        const std::optional<Account>* account;
        bool clarify;
        bool placement;
    } sections[] = {{&bare, false, false}, {&clarifyOnly, true, false}, {&full, true, true}};
    for (const auto& c : sections) {
        app::AccountSettingsInputs inputs{c.account, &noCompany, false, "https://k", app::AppPhase::workspace};
        const auto face = app::accountSettingsFace(inputs);
        EXPECT_EQ(face.showsClarify, c.clarify);
        EXPECT_EQ(face.showsPlacement, c.placement);
        EXPECT_EQ(face.access, "No company");
        EXPECT_EQ(face.button, "Sign out");
    }
    app::AccountSettingsInputs unknown{&full, &admin, false, "https://k", app::AppPhase::workspace};
    EXPECT_EQ(app::accountSettingsFace(unknown).placement, NewTaskPlacement::top);
    EXPECT_EQ(app::accountSettingsFace(unknown).access, "Company admin \u00B7 Larkfield");
}

class AccountSettingsTest : public AppModelTest {};

TEST_F(AccountSettingsTest, TheShownPlacementSendsNothingAnOfflineClarifySpringsBack)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(PersonalSettings{true, NewTaskPlacement::unknown, std::nullopt}));
    app::AccountSettings pane(*model);
    pane.choosePlacement(NewTaskPlacement::top);
    EXPECT_FALSE(pane.savingPlacement());
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "me"), 0U);

    pane.setClarify(false);
    EXPECT_TRUE(pane.savingClarify());
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "me"), 1U);
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "me", 503));
    run();
    EXPECT_FALSE(pane.savingClarify());
    EXPECT_TRUE(pane.face().clarify) << "the stored value shows again";
    EXPECT_FALSE(toastTexts().empty());
}

TEST_F(AccountSettingsTest, SignOutEndsTheSessionOfTheStoreShown)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(std::nullopt));
    app::AccountSettings pane(*model);
    ASSERT_FALSE(pane.signOutButton()->isHidden());
    EXPECT_EQ(pane.signOutButton()->text(), "Sign out");
    pane.signOutButton()->click();
    run();
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    ASSERT_EQ(sent(HTTPMethod::delete_, "session"), 1U);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "session", 204));
    run();
    EXPECT_TRUE(pane.signOutButton()->isHidden());
    EXPECT_FALSE(pane.face().name);
}

} // namespace
} // namespace kestrove::test
