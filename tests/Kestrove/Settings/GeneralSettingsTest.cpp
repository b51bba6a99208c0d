/*
 * Checks the General settings at two levels: the function that works out what the pane shows,
 * called with plain values, and the pane itself over a model whose requests the test answers. The
 * pane's tests act on a picker or switch, call run() where a choice has queued work, then compare
 * the control with the model, the stored defaults or the requests sent. Those about the Project
 * view enter the workspace and store an account first, because the row is shown only for an
 * account that names a tab.
 */
#include "Kestrove/Settings/GeneralSettings.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Settings/SettingsPaneParts.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::AppearancePreference;
using app::ProjectMode;

// With `settings` false the account has no settings at all, which is a different case from
// settings that are there but name no tab; the table below tries both.
Account generalTestAccount(std::optional<ProjectTab> tab, bool settings = true)
{
    Account account;
    account.id = 9;
    account.name = "Person";
    if (settings) account.settings = PersonalSettings{true, NewTaskPlacement::top, tab};
    return account;
}

TEST(GeneralSettingsFace, TheProjectViewRowNeedsARealAccountThatNamesATab)
{
    // The first four cases each miss one condition: no account, no settings, no tab, and an
    // account that is only a sample. The last meets them all and is the only one that shows the
    // row.
    const struct {
        std::optional<Account> account;
        bool isSample;
        bool shows;
    } cases[] = {
        {std::nullopt, false, false},
        {generalTestAccount(ProjectTab::board, false), false, false},
        {generalTestAccount(std::nullopt), false, false},
        {generalTestAccount(ProjectTab::board), true, false},
        {generalTestAccount(ProjectTab::board), false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::generalSettingsFace(AppearancePreference::dark, true, c.isSample, c.account, ProjectMode::board,
                                           false)
                      .showsProjectMode,
                  c.shows);
    // The last argument says that a choice is being saved. The table passed false; true here must
    // come back as projectModeBusy.
    const auto saving = app::generalSettingsFace(AppearancePreference::light, false, false,
                                                 generalTestAccount(ProjectTab::list), ProjectMode::list, true);
    EXPECT_TRUE(saving.projectModeBusy);
    EXPECT_EQ(saving.appearance, AppearancePreference::light);
    EXPECT_EQ(app::generalProjectModeOptions().size(), 5U);
    EXPECT_EQ(app::generalProjectModeOptions().front(), ProjectMode::overview);
}

class GeneralSettingsTest : public AppModelTest {};

TEST_F(GeneralSettingsTest, ChoosingAnAppearanceOrMotionStoresIt)
{
    app::GeneralSettings pane(*model);
    pane.appearancePicker()->pick(1);
    // One pick has to reach three places: the model, the stored text and the picker's own caption.
    // Index 1 is dark and index 0 is the system's choice, stored as "system" but shown in words.
    EXPECT_EQ(model->appearance(), AppearancePreference::dark);
    EXPECT_EQ(defaults->text("appearance"), "dark");
    EXPECT_EQ(pane.appearancePicker()->text(), "Dark");
    pane.appearancePicker()->pick(0);
    EXPECT_EQ(defaults->text("appearance"), "system");
    EXPECT_EQ(pane.appearancePicker()->text(), "Match the system");

    // The switch starts on, so a single click turns it off.
    pane.flapMotionSwitch()->click();
    EXPECT_EQ(model->flapMotion(), !true);
    EXPECT_EQ(defaults->boolean("flapMotion"), false);
    EXPECT_FALSE(pane.flapMotionSwitch()->isChecked());
}

TEST_F(GeneralSettingsTest, ThePaneSpeaksOfTheLinuxDesktopsSettings)
{
    app::GeneralSettings pane(*model);
    QStringList texts;
    // Only the text of QLabels is gathered, so captions of buttons and pickers are not covered.
    // The line break between texts keeps a phrase from matching across two labels.
    for (const auto* label : pane.findChildren<QLabel*>()) texts << label->text();
    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("With animations turned off in the desktop's settings, they always fade.")))
        << all.toStdString();
    for (const char* word : {"System Settings", "Reduce Motion", "Finder", "Keychain", "\u2318"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(word))) << word;
}

TEST_F(GeneralSettingsTest, TheProjectViewIsSavedOnceAndAFailureGivesThePickerBack)
{
    enterWorkspace();
    model->store()->setAccount(generalTestAccount(ProjectTab::board));
    app::GeneralSettings pane(*model);
    EXPECT_FALSE(pane.projectModeRow()->isHidden());
    EXPECT_EQ(pane.projectModePicker()->text(), "Board");

    // Choosing the view already stored disables the picker at once, which can be seen only before
    // run(). Afterwards it is available again and no PATCH has gone out.
    pane.chooseProjectMode(ProjectMode::board);
    EXPECT_FALSE(pane.projectModePicker()->isEnabled()) << "greyed out even for the same view";
    run();
    EXPECT_TRUE(pane.projectModePicker()->isEnabled());
    EXPECT_EQ(sent(HTTPMethod::patch, "me"), 0U);

    // A different view keeps the picker disabled for as long as the PATCH is unanswered. The 503
    // makes it available again, puts back "Board" from the stored account and raises a toast.
    pane.chooseProjectMode(ProjectMode::timeline);
    run();
    EXPECT_FALSE(pane.projectModePicker()->isEnabled());
    ASSERT_EQ(sent(HTTPMethod::patch, "me"), 1U);
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "me", 503));
    run();
    EXPECT_TRUE(pane.projectModePicker()->isEnabled());
    EXPECT_EQ(pane.projectModePicker()->text(), "Board");
    EXPECT_FALSE(toastTexts().empty());
}

// A view chosen from the picker's menu with the keyboard leaves the keyboard on the picker while it
// is saved, heard busy and opening no menu; refused, the keyboard is still there, the picker available.
TEST_F(GeneralSettingsTest, TheProjectViewPickerKeepsTheKeyboardWhileItsChoiceIsSaved)
{
    enterWorkspace();
    model->store()->setAccount(generalTestAccount(ProjectTab::board));
    app::GeneralSettings pane(*model);
    app::SettingsMenuPicker& picker = *pane.projectModePicker();
    pane.show();
    // Qt reports a focus widget only within the active window, so the pane is shown, activated and
    // waited for before the picker is given the keyboard.
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    picker.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &picker);
    pane.chooseProjectMode(ProjectMode::timeline);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "me"), 1U);
    EXPECT_TRUE(keyboardKeptOn(picker, true));
    // Pressed while the PATCH is still held, since the picker is busy only until the answer
    // arrives.
    QTest::keyClick(&picker, Qt::Key_Space);
    EXPECT_FALSE(QApplication::activePopupWidget()) << "a busy picker opens no menu";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "me", 503));
    run();
    EXPECT_TRUE(keyboardKeptOn(picker, false));
}

} // namespace
} // namespace kestrove::test
