/*
 * Draws the settings panes and their building blocks in the light and the dark appearance and
 * saves a picture of each. A test first fills the model, then for each appearance applies it,
 * builds a fresh view, picks a tab through the model, lets the work settle, answers the reads that
 * are held, settles again and grabs the picture. The model lives through both passes, so what a
 * pass leaves in it is there for the next. A Qt message caught on the way fails the test as it is
 * torn down.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Controls/SecretsNotice.h"
#include "Kestrove/Views/SettingsBlocks.h"
#include "Kestrove/Settings/SettingsView.h"
#include "KestroveKit/Records/Account.h"
#include "tests/Kestrove/Settings/AgentSettingsFixtures.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::SettingsTab;

// Gives the toast's action a task to return that ends at once, so the button can be drawn with
// nothing behind it.
Task<void> galleryNothing()
{
    co_return;
}

class SettingsWindowGallery : public AppModelTest {
protected:
    // A member of the fixture, so it listens from before SetUp until after TearDown has read what
    // it caught.
    QtMessageGuard qtMessages;

    // The order matters. The appearance goes back to the system's so the next test does not start
    // in the last one drawn, then the pending deleteLater calls run, so that messages from those
    // destructors are caught before the list is compared with an empty one. The base class comes
    // down last.
    void TearDown() override
    {
        app::applyAppearance(app::AppearancePreference::system);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // Sets the choice in the model and applies it to the app as well. The tests call it before
    // they build a view, so that the view is made in the appearance it is drawn in.
    void useAppearance(Appearance appearance)
    {
        const auto preference =
            appearance == Appearance::dark ? app::AppearancePreference::dark : app::AppearancePreference::light;
        model->setAppearance(preference);
        app::applyAppearance(preference);
    }

    // Account and company are copied out, changed and set back whole, so the fields not named here
    // keep what enterWorkspace gave them. It has to run first, as both are dereferenced without a
    // check.
    void signInAsAdmin()
    {
        enterWorkspace(9, 3, CompanyRole::admin);
        Account account = *model->store()->account();
        account.name = "Ada Lovelace";
        account.emailAddress = "ada@larkfield.example";
        account.settings = PersonalSettings{true, NewTaskPlacement::bottom, ProjectTab::board};
        model->store()->setAccount(account);
        auto company = *model->store()->currentCompany();
        company.name = "Larkfield Software";
        model->store()->setCurrentCompany(company);
    }

    // One view serves all the tabs of an appearance, and the tab changes through the model as it
    // does in use. A failed ASSERT returns from this helper alone, not from the test, so the tests
    // call it as their last step.
    void shootPanes(const QString& who, const std::vector<SettingsTab>& tabs)
    {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            useAppearance(appearance);
            app::SettingsView view(*model);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            for (const auto tab : tabs) {
                model->setSettingsTab(tab);
                // Without this, a tab the role is not offered would save some other pane's picture
                // under its name.
                ASSERT_EQ(view.shownTab(), tab);
                settleGallery(*executor, 80);
                answerHeldReads(200);
                settleGallery(*executor, 80);
                // Indexed by the number of the enum value, so the names must stand in the order of
                // SettingsTab: the tab numbered 2 is saved as "brief".
                static const char* names[] = {"general", "account", "brief", "company", "ai", "concourse", "agents"};
                saveGalleryShot(view.grab().toImage(), QStringLiteral("settings-") + who + QStringLiteral("-"),
                                QString::fromLatin1(names[static_cast<int>(tab)]), appearance);
            }
        }
    }
};

TEST_F(SettingsWindowGallery, EachPaneAsAMemberOfTheSampleData)
{
    start(model->enterSampleData(false));
    run();
    // run() has to finish entering the sample data before this line, which dereferences the
    // company.
    auto company = *model->store()->currentCompany();
    company.role = CompanyRole::member;
    model->store()->setCurrentCompany(company);
    shootPanes(QStringLiteral("sample-member"),
               {SettingsTab::general, SettingsTab::account, SettingsTab::brief, SettingsTab::agents});
}

TEST_F(SettingsWindowGallery, EachPaneAsASignedInAdmin)
{
    signInAsAdmin();
    showAgentSettingsConnections(*model->store(), wall->now());
    shootPanes(QStringLiteral("admin"), {SettingsTab::general, SettingsTab::account, SettingsTab::agents});
}

// The brief's e-mail settings as the server sends them: both sections, the next brief in the footer.
TEST_F(SettingsWindowGallery, TheBriefPaneAsASignedInAdmin)
{
    signInAsAdmin();
    const std::string settings =
        R"({"email":true,"time":"07:30","quiet":"short","time_zone":"Europe/London",)"
        R"("next_at":"2026-12-15T07:30:00Z","shipped_in_review":false,"shipped_completed":true})";
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        useAppearance(appearance);
        app::SettingsView view(*model);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        model->setSettingsTab(SettingsTab::brief);
        ASSERT_EQ(view.shownTab(), SettingsTab::brief);
        settleGallery(*executor, 80);
        // This read gets its own body before the remaining ones are answered together. The assert
        // needs the request to be waiting already, which is what the settling above is for.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "brief/settings", 200, settings));
        answerHeldReads(200);
        settleGallery(*executor, 80);
        saveGalleryShot(view.grab().toImage(), QStringLiteral("settings-admin-"), QStringLiteral("brief"), appearance);
    }
}

// A placement choice the keyboard reaches shows the app's focus mark on its edge.
TEST_F(SettingsWindowGallery, APlacementChoiceShowsTheFocusMarkOnlyFromTheKeyboard)
{
    signInAsAdmin();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        useAppearance(appearance);
        app::SettingsView view(*model);
        view.show();
        view.activateWindow();
        // Exposed is not enough here: the focus checks below need an active window, since only
        // that one has the keyboard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        model->setSettingsTab(SettingsTab::account);
        settleGallery(*executor, 80);
        auto* top = view.findChild<app::GroupedFormRadio*>(QStringLiteral("accountPlacementTop"));
        auto* bottom = view.findChild<app::GroupedFormRadio*>(QStringLiteral("accountPlacementBottom"));
        // findChild gives null when the name or the type does not match, and both pointers are
        // dereferenced next.
        ASSERT_TRUE(top && bottom);
        for (auto* choice : {top, bottom}) expectFocusMarkOnlyFromTheKeyboard(*choice);
        saveGalleryShot(view.grab().toImage(), QStringLiteral("settings-"), QStringLiteral("placement-focus"),
                        appearance);
    }
}

// A toast over the Account pane's foot, as a setting that did not save shows it, in both appearances.
TEST_F(SettingsWindowGallery, AToastOverThePane)
{
    start(model->enterSampleData(false));
    run();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        useAppearance(appearance);
        app::SettingsView view(*model);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        model->setSettingsTab(SettingsTab::account);
        settleGallery(*executor, 80);
        answerHeldReads(200);
        settleGallery(*executor, 80);
        model->showToast("Your setting was not saved. The server did not answer.", app::Tone::attention, std::nullopt,
                         app::ToastAction{"Try again", [] { return galleryNothing(); }});
        settleGallery(*executor);
        // Also guards the front() below, which needs a list that is not empty.
        ASSERT_EQ(model->toasts().size(), 1u);
        saveGalleryShot(view.grab().toImage(), QStringLiteral("settings-"), QStringLiteral("toast"), appearance);
        // The toast belongs to the model, not to the view, so it would still be there in the dark
        // pass, where exactly one is expected again.
        model->dismissToast(model->toasts().front().id);
        settleGallery(*executor);
    }
}

TEST_F(SettingsWindowGallery, TheBuildingBlocks)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        canvas.setFixedWidth(480);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(18);
        auto* box = app::settingsBox(nullptr);
        // The three rows differ in one thing each: a button at the end, a detail under the label,
        // and the quiet look.
        box->addRow(app::settingsRow("Default for new Tasks", app::settingsAddButton("Add", nullptr), false, nullptr));
        box->addRow(app::settingsRow("Let AI work on Harbour Kiosk",
                                     std::string("Agents on the server use Larkfield’s Claude key."), nullptr, false,
                                     nullptr));
        box->addRow(app::settingsRow("Quiet row", nullptr, true, nullptr));
        column->addWidget(app::settingsGroup("Labels", app::settingsAddButton("Add label", nullptr), box,
                                             "Labels show on every Task card.", &canvas));
        column->addWidget(
            app::settingsGroup("Guests", nullptr, app::settingsEmptyRow("No guests yet", nullptr), "", &canvas));
        // The wording comes from the function passed in, so a fixed text is drawn here.
        column->addWidget(new app::SecretsNotice(
            *model,
            [] {
                return std::optional<std::string>(
                    "No unlocked keyring is available, so secrets are kept in "
                    "/home/ada/.local/share/Kestrove/Keyring/secrets, a file readable only by you.");
            },
            &canvas));
        column->addWidget(app::settingsGroup("", nullptr,
                                             app::settingsEmptyNote("Nothing here yet. Fields you add show on "
                                                                    "every Task of the Project, in this order.",
                                                                    nullptr),
                                             "", &canvas));
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        settleGallery(*executor, 50);
        // The width is fixed at 480, so this changes the height alone. It waits until the blocks
        // have settled, so that wrapped text is counted.
        canvas.adjustSize();
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("settings-"), QStringLiteral("blocks"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
