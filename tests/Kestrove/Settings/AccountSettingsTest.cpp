/*
 * Checks the account settings pane at two levels: accountSettingsFace, called directly on
 * hand-built inputs, and a live AccountSettings pane driven through the fixture's model, store and
 * transport. The pane tests share one order: enter the workspace, put an account in the store,
 * build the pane on the model, act on a control, then call run() before looking at what was sent.
 * A reply or failure is then fed in through the transport, and it takes another run() before the
 * pane shows its outcome. The store's account is the saved truth, while the pane holds what was
 * asked for until the answer comes.
 */
#include "Kestrove/Settings/AccountSettings.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <chrono>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Settings can be missing at two levels: nullopt gives an account with no settings at all, while a
// PersonalSettings may still lack its placement, the second value. The tests use both to decide
// which rows appear.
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
    // The inputs take the account and the company by address, so each is a named local that
    // outlives the inputs pointing at it.
    const std::optional<Account> none;
    const std::optional<Account> bare = accountTestAccount(std::nullopt);
    const std::optional<Account> clarifyOnly = accountTestAccount(PersonalSettings{true, std::nullopt, std::nullopt});
    // Clarify is stored off and the placement is unknown, so that the cases below can tell a
    // stored value from an asked one and see how an unknown placement is shown.
    const std::optional<Account> full =
        accountTestAccount(PersonalSettings{false, NewTaskPlacement::unknown, std::nullopt});
    CompanyRef company;
    company.name = "Larkfield";
    company.role = CompanyRole::admin;
    const std::optional<CompanyRef> admin = company;
    const std::optional<CompanyRef> noCompany;

    // With no account there is no name and no button, but the server is still shown, since the
    // foot text explains how to change it.
    app::AccountSettingsInputs signedOut{&none, &noCompany, false, "https://k.example.test", app::AppPhase::signedOut};
    const auto out = app::accountSettingsFace(signedOut);
    EXPECT_FALSE(out.name);
    EXPECT_EQ(out.server, "https://k.example.test");
    EXPECT_EQ(out.footText, "To use another server, sign out and choose it on the sign-in screen.");
    EXPECT_FALSE(out.button);

    // The full account shows both rows when it is not sample data, as the table below proves, so
    // their absence here comes from the sample flag alone. The flag also replaces the server
    // address that was passed in.
    app::AccountSettingsInputs sample{&full, &admin, true, "https://sample", app::AppPhase::workspace};
    const auto shownSample = app::accountSettingsFace(sample);
    EXPECT_EQ(shownSample.server, "Sample data");
    EXPECT_FALSE(shownSample.showsClarify);
    EXPECT_FALSE(shownSample.showsPlacement);
    EXPECT_EQ(shownSample.footText, "Sample data is read-only.");
    EXPECT_EQ(shownSample.button, "Leave sample data");

    // A row appears when its setting is present, whatever its value: no settings give neither row,
    // clarify without a placement gives one, and clarify off with an unknown placement still gives
    // both.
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
    // An unknown placement is shown as top, so the picker always has a choice to mark.
    app::AccountSettingsInputs unknown{&full, &admin, false, "https://k", app::AppPhase::workspace};
    EXPECT_EQ(app::accountSettingsFace(unknown).placement, NewTaskPlacement::top);
    EXPECT_EQ(app::accountSettingsFace(unknown).access, "Company admin \u00B7 Larkfield");

    // The switch and the picker show what was asked for while it is saved, the stored value otherwise.
    const struct {
        // In the first row the asked values are on and bottom but nothing is being saved, so the
        // stored off and unknown show as off and top. The second row asks for the same while
        // saving, and the asked values show. In the third they match the stored ones, so only the
        // busy flags tell that a save is running.
        bool saving;
        bool askedClarify;
        NewTaskPlacement askedPlacement;
        bool clarify;
        NewTaskPlacement placement;
    } saving[] = {{false, true, NewTaskPlacement::bottom, false, NewTaskPlacement::top},
                  {true, true, NewTaskPlacement::bottom, true, NewTaskPlacement::bottom},
                  {true, false, NewTaskPlacement::top, false, NewTaskPlacement::top}};
    for (const auto& c : saving) {
        // Each setting has its own saving flag ahead of its asked value, so c.saving is passed
        // twice.
        app::AccountSettingsInputs inputs{&full,    &admin,         false,    "https://k", app::AppPhase::workspace,
                                          c.saving, c.askedClarify, c.saving, c.askedPlacement};
        const auto face = app::accountSettingsFace(inputs);
        EXPECT_EQ(face.clarify, c.clarify) << c.saving;
        EXPECT_EQ(face.placement, c.placement) << c.saving;
        EXPECT_EQ(face.clarifyBusy, c.saving);
        EXPECT_EQ(face.placementBusy, c.saving);
    }
}

class AccountSettingsTest : public AppModelTest {};

TEST_F(AccountSettingsTest, TheShownPlacementSendsNothingAnOfflineClarifySpringsBack)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(PersonalSettings{true, NewTaskPlacement::unknown, std::nullopt}));
    app::AccountSettings pane(*model);
    // The stored placement is unknown but shows as top, so choosing top asks for what is already
    // on screen: no save starts and no patch is sent.
    pane.choosePlacement(NewTaskPlacement::top);
    EXPECT_FALSE(pane.savingPlacement());
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "me"), 0U);

    // Pressed, the switch flips, its knob gliding, and stays dimmed while the change is saved.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    pane.show();
    app::KestroveSwitch& toggle = *pane.clarifySwitch();
    ASSERT_TRUE(toggle.isChecked());
    // Frames are played by hand, 16 ms each, so three frames are 48 ms: enough for the knob to
    // have left one end without reaching the other.
    AnimationClock clock(*executor);
    const auto advanceFrames = [this, &clock](int frames) {
        for (int frame = 0; frame < frames; ++frame) playFrame(*executor, clock, std::chrono::milliseconds(16));
    };
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(pane.savingClarify());
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(app::looksEnabled(toggle));
    EXPECT_EQ(toggle.fade().running(), app::ControlTransitions::quick);
    advanceFrames(3);
    // Travel is 1 with the switch on and 0 with it off. This midway value is kept as the mark that
    // the way back is measured against.
    const double away = toggle.fade().current().travel;
    EXPECT_GT(away, 0);
    EXPECT_LT(away, 1);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "me"), 1U);
    // Offline, the change is refused: the saved value springs back, the knob gliding from where it is.
    ASSERT_TRUE(transport->fail(HTTPMethod::patch, "me", "offline"));
    run();
    EXPECT_FALSE(pane.savingClarify());
    EXPECT_TRUE(toggle.isChecked()) << "the stored value shows again";
    EXPECT_TRUE(app::looksEnabled(toggle));
    EXPECT_EQ(toggle.fade().running(), app::ControlTransitions::quick);
    // The bound follows the knob rather than the switch's state: with away at 0.5, a travel of up
    // to 0.7 passes, while a jump straight to 1 before the glide fails.
    EXPECT_LE(toggle.fade().current().travel, away + 0.2) << "from where the knob stood";
    advanceFrames(3);
    EXPECT_GT(toggle.fade().current().travel, away);
    EXPECT_LT(toggle.fade().current().travel, 1);
    // Thirty more frames, 480 ms, let the glide end, after which travel is exactly 1 and no
    // transition is left running.
    advanceFrames(30);
    EXPECT_EQ(toggle.fade().current().travel, 1);
    EXPECT_EQ(toggle.fade().running(), std::nullopt);
    EXPECT_FALSE(toastTexts().empty());
}

// The clarify row is heard once, as its switch: the title is its name and the note its
// description, neither read again as a text beside it, and its state is the shown one. A screen
// reader's toggle saves the change as a click does.
TEST_F(AccountSettingsTest, TheClarifyRowIsHeardAsItsSwitchWhoseToggleSavesAsAClickDoes)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(PersonalSettings{true, NewTaskPlacement::top, std::nullopt}));
    app::AccountSettings pane(*model);
    pane.resize(520, 480);
    pane.show();
    app::KestroveSwitch& toggle = *pane.clarifySwitch();
    const QString title = app::qt(Copy::Clarify::settingTitle);
    const QString note = app::qt(Copy::Clarify::settingDetail);
    const AccessibleRead read = accessibleRead(toggle);
    EXPECT_EQ(read.role, QAccessible::CheckBox);
    EXPECT_EQ(read.name, title);
    EXPECT_EQ(read.description, note);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&toggle)->state().checked);
    const QStringList heard = heardInOrder(pane);
    // Counting the title over the whole pane catches a label that is read beside the switch, which
    // the switch's own name could not show.
    EXPECT_EQ(heard.count(title), 1) << heard.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(heard.contains(note)) << "the note is heard with the switch, as its description";

    accessibleToggle(toggle);
    EXPECT_TRUE(pane.savingClarify());
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&toggle)->state().checked);
    run();
    const auto patches = transport->requests(HTTPMethod::patch, "me");
    ASSERT_EQ(patches.size(), 1U);
    // The body carries the changed setting alone, although the account has a placement stored too.
    EXPECT_EQ(patches.front().body.value_or(""), R"({"clarify_tasks":false})");
}

// The placement choices are heard as one choice of two, in a group named by the setting's title,
// the one shown checked; a screen reader's toggle saves the other as a click does.
TEST_F(AccountSettingsTest, ThePlacementChoicesAreHeardAsRadioButtonsWhoseToggleSavesAsAClickDoes)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(PersonalSettings{true, NewTaskPlacement::top, std::nullopt}));
    app::AccountSettings pane(*model);
    pane.resize(520, 640);
    pane.show();
    QWidget& top = *pane.placementChoice(NewTaskPlacement::top);
    QWidget& bottom = *pane.placementChoice(NewTaskPlacement::bottom);
    // The group is the direct parent of both choices, so it is reached from either one.
    QAccessibleInterface* choices = QAccessible::queryAccessibleInterface(top.parentWidget());
    EXPECT_EQ(choices->role(), QAccessible::Grouping);
    EXPECT_EQ(choices->text(QAccessible::Name), app::qt(Copy::Priority::myPlacementLabel));
    // QAccessible::State is a snapshot returned by value, so it is asked for again at each check;
    // one kept from before the toggle would still show the old choice.
    const auto state = [](QWidget& choice) { return QAccessible::queryAccessibleInterface(&choice)->state(); };
    for (const auto& [choice, taken] : {std::pair{&top, true}, std::pair{&bottom, false}}) {
        EXPECT_EQ(accessibleRead(*choice).role, QAccessible::RadioButton);
        EXPECT_TRUE(state(*choice).checkable);
        EXPECT_EQ(bool(state(*choice).checked), taken);
    }

    accessibleToggle(bottom);
    EXPECT_TRUE(pane.savingPlacement());
    // No reply has come yet: the choice moves on what was asked, and the two buttons change
    // together so that one alone is checked.
    EXPECT_TRUE(state(bottom).checked);
    EXPECT_FALSE(state(top).checked);
    run();
    const auto patches = transport->requests(HTTPMethod::patch, "me");
    ASSERT_EQ(patches.size(), 1U);
    EXPECT_EQ(patches.front().body.value_or(""), R"({"new_task_placement":"bottom"})");
}

// The clarify switch and a placement choice pressed from the keyboard keep it while the change is
// saved, heard busy and taking no press; refused, the keyboard is still there, taking presses again.
TEST_F(AccountSettingsTest, AChangePressedFromTheKeyboardKeepsItWhileItIsSaved)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(PersonalSettings{true, NewTaskPlacement::top, std::nullopt}));
    app::AccountSettings pane(*model);
    pane.resize(520, 640);
    const struct {
        const char* name;
        QAbstractButton* control;
    } presses[] = {
        {"the clarify switch", pane.clarifySwitch()},
        {"the bottom placement", pane.placementChoice(NewTaskPlacement::bottom)},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        // Taken afresh for each control, so that the switch's save is not counted against the
        // placement's.
        const std::size_t before = sent(HTTPMethod::patch, "me");
        ASSERT_TRUE(pressWithKeyboard(*press.control));
        run();
        ASSERT_EQ(sent(HTTPMethod::patch, "me"), before + 1);
        EXPECT_TRUE(keyboardKeptOn(*press.control, true));
        // A second press while the first save is unanswered must be swallowed, though the control
        // still has the keyboard.
        QTest::keyClick(press.control, Qt::Key_Space);
        run();
        EXPECT_EQ(sent(HTTPMethod::patch, "me"), before + 1) << "saved again";
        // The refusal also ends this save before the next control is pressed, so the two never
        // overlap.
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "me", 503));
        run();
        EXPECT_TRUE(keyboardKeptOn(*press.control, false));
    }
}

TEST_F(AccountSettingsTest, SignOutEndsTheSessionOfTheStoreShown)
{
    enterWorkspace();
    model->store()->setAccount(accountTestAccount(std::nullopt));
    app::AccountSettings pane(*model);
    // The pane is never shown, so isVisible would be false for every child; isHidden tells only
    // whether the button itself was hidden.
    ASSERT_FALSE(pane.signOutButton()->isHidden());
    EXPECT_EQ(pane.signOutButton()->text(), "Sign out");
    pane.signOutButton()->click();
    run();
    // The model is signed out before the server has answered the delete; the 204 comes afterwards.
    EXPECT_EQ(model->phase(), app::AppPhase::signedOut);
    ASSERT_EQ(sent(HTTPMethod::delete_, "session"), 1U);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "session", 204));
    run();
    EXPECT_TRUE(pane.signOutButton()->isHidden());
    EXPECT_FALSE(pane.face().name);
}

} // namespace
} // namespace kestrove::test
