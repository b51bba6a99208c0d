/*
 * Runs the real application object over a fake update framework and walks it through its screens,
 * checking the model, the widgets and single painted pixels. An environment built for each app
 * puts settings, secrets and the XDG data folder in a temporary folder, so one test's choices do
 * not reach the next through them. The app works on Qt's own event loop, so a result that arrives
 * later is waited for with QTest::qWaitFor. Each app lives in an inner block, after the folder and
 * the updater's log it uses, and is destroyed before them. The chosen appearance belongs to the
 * whole application, so the two tests that choose one at launch set it back to the system's at
 * their end.
 */
#include "Kestrove/Shell/KestroveApp.h"

#include "Kestrove/Shell/AboutKestrove.h"
#include "kestrove/BuildConfig.h"

#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/ProjectScreen/ProjectControlsRow.h"
#include "Kestrove/ProjectScreen/ProjectView.h"
#include "Kestrove/ProjectScreen/TaskFilterMenu.h"
#include "Kestrove/Settings/SettingsView.h"
#include "KestroveKit/Records/TaskViewFilter.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/Tokens.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Platform/QtExecutor.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Shell/KestroveCommands.h"
#include "Kestrove/Brief/MenuBarPanel.h"
#include "Kestrove/Shell/MenuBarExtra.h"
#include "Kestrove/Navigation/CommandBar.h"
#include "Kestrove/Shell/RootView.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Platform/Keyring.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QProxyStyle>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrove::test {
namespace {

// Each screen passed on the way is audited for what it tells assistive technologies, and
// scripts/screenshots asks for pictures of them.
void saveScreenshot(QWidget& window, const char* name)
{
    // Comes before the folder is looked at, so that what the audit finds does not depend on
    // whether pictures are wanted.
    auditStagedScreen(window, QLatin1String(name));
    const QString folder = qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR");
    // Leaving here also skips the wait of 1.5 s below, which would otherwise be paid for every
    // screen of an ordinary run.
    if (folder.isEmpty()) return;
    QTest::qWait(1500); // lets the screen's entrance settle
    // Qt takes the picture's format from the suffix in `name`. It makes no folder: one that is
    // missing fails the expectation.
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/") + QLatin1String(name)));
}

// The real app's environment, over settings, keyring and snapshots in `folder`.
app::AppModelEnvironment appEnvironment(const TemporaryFolder& folder, std::string_view appearance = {})
{
    // A string of its own, which the lambda below captures by value: it stays valid when the
    // lambda is called after this function has returned.
    const auto data = (folder.path() / "data").string();
    auto executor = std::make_shared<app::QtExecutor>();
    auto environment = app::AppModel::standardEnvironment(executor);
    auto defaults = std::make_shared<app::QSettingsUserDefaults>(folder.path() / "settings");
    // Written before the app exists, as a choice kept from an earlier run would be. Without the
    // argument the key stays unset.
    if (!appearance.empty()) defaults->setText("appearance", appearance);
    environment.defaults = defaults;
    environment.secrets = std::make_shared<platform::FileSecretStore>(folder.path() / "keyring");
    // Set after the defaults and the secrets, since it is handed both: set sooner, it would get
    // the standard ones. The lambda answers for environment variables: XDG_DATA_HOME gives the
    // `data` folder, and any other name an empty string.
    environment.makeStore = app::AppModel::networkStores(
        executor, environment.defaults, environment.secrets,
        [data](const std::string& name) { return name == "XDG_DATA_HOME" ? data : std::string(); });
    return environment;
}

// Every text the window holds is set in the registered faces.
void expectRegisteredFaces(const QWidget& window, const char* screen)
{
    const QStringList registered{app::appFamily(), app::appFamily(true)};
    // The search goes down through the whole tree and takes in hidden widgets, but not the window
    // itself. It sees only what exists at the call, so it is called again as further screens come
    // up.
    for (const auto* widget : window.findChildren<QWidget*>()) {
        // QFontInfo tells the face Qt really found. The font's own family() would only repeat what
        // was asked for and hide a fallback.
        const auto family = QFontInfo(widget->font()).family();
        EXPECT_TRUE(registered.contains(family))
            << screen << ": " << widget->metaObject()->className() << " " << widget->objectName().toStdString()
            << " in " << family.toStdString();
    }
}

// The real app, on its own event loop and the network stores, over settings, keyring and
// snapshots of the test's own: from launch to the sample workspace and out again, printing no
// Qt warning on the way.
// Every test starts on the application as the app prepares it, whichever tests ran before: a view
// made in Qt's own style and font lays out otherwise, and one without the app's screens shows less.
// Each test takes the screens out; whichever runs second still starts with them.
class PreparedApplication : public ::testing::TestWithParam<int> {};

TEST_P(PreparedApplication, TheAppsStyleFontPaletteAndScreens)
{
    EXPECT_EQ(QApplication::font().family().toStdString(), app::appFamily().toStdString());
    // Qt's built-in styles are no QProxyStyle, so the cast gives null when a default style is in
    // place.
    EXPECT_NE(dynamic_cast<QProxyStyle*>(QApplication::style()), nullptr);
    // Compared as text such as "#rrggbb", which a failure prints readably.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name().toStdString(),
              app::appPalette(Appearance::light).color(QPalette::Window).name().toStdString());
    EXPECT_TRUE(app::DiscussionSlots::installed().composer);
    EXPECT_TRUE(app::DiscussionSlots::installed().files);
    // Leaves the application spoiled on purpose: unless the slots are filled again before the next
    // test, the two expectations above fail there.
    app::DiscussionSlots::installed() = {};
}

// The body does not read the values 1 and 2; they are there to run it twice, so that in one
// process the second run meets what the first took out.
INSTANTIATE_TEST_SUITE_P(EachTest, PreparedApplication, ::testing::Values(1, 2));

// One long walk on a single app, in which each stage relies on the state the last one left. The
// loops over the appearances that open a Project therefore end by undoing their changes and going
// back to the overview. An ASSERT_ that fails ends the whole walk, as the lines after it use what
// it checked.
TEST(KestroveApp, OpensTheSampleWorkspaceFromSignInAndQuitsCleanly)
{
    // Declared first, so it outlives the app: warnings printed while the app is taken down are
    // still there for the last check.
    QtMessageGuard qtMessages;
    TemporaryFolder folder;
    // The fake framework keeps only a reference to this log, so the log has to outlive the app
    // that owns the framework.
    app::FakeFramework::Log updates;
    {
        app::KestroveApp kestrove(appEnvironment(folder), std::make_unique<app::FakeFramework>(updates));
        // Read before the window opens: constructing the app is what starts the updater, and it
        // does so once.
        EXPECT_EQ(updates.starts, 1);
        auto& window = kestrove.mainWindow();
        EXPECT_EQ(window.objectName(), "main");
        EXPECT_EQ(window.windowTitle(), "Kestrove");
        EXPECT_EQ(window.minimumSize(), QSize(980, 640));
        kestrove.openMainWindow();

        // The phase is the model's and the screen is the view's, which may follow later, so each
        // has its own wait: 10 s for the launch, then Qt's default of 5 s.
        ASSERT_TRUE(QTest::qWaitFor([&] { return kestrove.model().phase() == app::AppPhase::signedOut; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return kestrove.rootView().screen() == app::RootScreen::signIn; }));
        // The same action is expected to be enabled once the workspace shows, so its state is
        // checked on both sides of the change.
        EXPECT_FALSE(kestrove.commands().action(app::MenuCommand::refresh)->isEnabled());
        expectRegisteredFaces(window, "sign-in");
        saveScreenshot(window, "sign-in.png");

        auto* sample = kestrove.rootView().findChild<QAbstractButton*>(QStringLiteral("sampleData"));
        ASSERT_NE(sample, nullptr);
        sample->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return kestrove.model().phase() == app::AppPhase::workspace &&
                       kestrove.rootView().screen() == app::RootScreen::workspace;
            },
            10000));
        EXPECT_TRUE(kestrove.model().isSample());
        EXPECT_TRUE(QTest::qWaitFor([&] { return kestrove.commands().action(app::MenuCommand::refresh)->isEnabled(); }));
        // Through the screen's entrance, painted on screen and into an image.
        QTest::qWait(800);
        EXPECT_FALSE(window.grab().isNull());
        // Checked here as well as at the end, to tell a warning of the launch or the entrance from
        // one of the screens that follow.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        expectRegisteredFaces(window, "workspace");
        // The sidebar's gear opens the Settings window, as the app menu's item does.
        auto* gear = kestrove.rootView().findChild<QAbstractButton*>(QStringLiteral("settingsButton"));
        ASSERT_NE(gear, nullptr);
        gear->click();
        EXPECT_TRUE(kestrove.settingsWindow().isVisible());
        kestrove.settingsWindow().close();
        saveScreenshot(window, "workspace.png");

        // The command bar from its menu item: the sample Tasks load, a query finds them, Escape closes.
        kestrove.commands().action(app::MenuCommand::searchOrJump)->trigger();
        // Read with no wait after the trigger, so the menu item has to make the bar at once.
        auto* bar = kestrove.rootView().commandBar();
        ASSERT_NE(bar, nullptr);
        QTest::keyClicks(bar->field(), QStringLiteral("kv-"));
        // A threshold and not an exact count: nine entries or more will do, so a few more sample
        // Tasks do not break it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->visibleCommands().size() > 8; }, 5000));
        expectRegisteredFaces(window, "command bar");
        // The bar has to be gone when this call returns, as the two checks below do not wait.
        // `bar` is not used again after it.
        QTest::keyClick(bar->field(), Qt::Key_Escape);
        EXPECT_FALSE(kestrove.model().isCommandBarPresented());
        EXPECT_EQ(kestrove.rootView().commandBar(), nullptr);
        // A Project opened on its board shows the sample Tasks in their columns.
        kestrove.model().setProjectMode(app::ProjectMode::board, 1);
        // The mode is set before this, so the Project opens on its board straight away.
        kestrove.model().navigate(app::Destination::project(1));
        // Looks the screen up anew at each call, as navigation may replace it and a kept pointer
        // could dangle. The result is null while no ProjectView is shown or the one shown has no
        // board.
        const auto shownBoard = [&]() -> app::ProjectBoard* {
            auto* screen = shownChild<app::ProjectView>(kestrove.rootView());
            return screen ? screen->board() : nullptr;
        };
        // A board may stand before its Tasks have come, so the wait asks for both.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownBoard() && !shownBoard()->tasks().empty(); }, 10000));
        EXPECT_EQ(shownBoard()->board().columns.size(), 5u);
        kestrove.model().navigate(app::Destination::overview());
        // The same screens, the panel and a message sheet: audited in one appearance, since both
        // show the same views, and pictured in both when pictures are asked for.
        std::vector<std::pair<app::AppearancePreference, const char*>> appearances{{app::AppearancePreference::light, "light"}};
        // Without the folder the loops below run once, in light; with it they run twice, light and
        // then dark.
        if (!qEnvironmentVariableIsEmpty("KESTROVE_SCREENSHOTS_DIR")) appearances.emplace_back(app::AppearancePreference::dark, "dark");
        {
            for (const auto& [preference, suffix] : appearances) {
                kestrove.model().setAppearance(preference);
                // The joined name, "workspace-light.png" in the first round, is a temporary that
                // lives until this statement ends, so the pointer from c_str() is good for the
                // whole call.
                saveScreenshot(window, (std::string("workspace-") + suffix + ".png").c_str());
                auto& panel = kestrove.menuBarExtra().panel();
                // The middle of the window, 40 pixels below its top, in screen coordinates: in a
                // window 980 wide that is the point (490, 40) of the window.
                panel.popUp(window.mapToGlobal(QPoint(window.width() / 2, 40)));
                saveScreenshot(panel, (std::string("panel-") + suffix + ".png").c_str());
                panel.hide();
                auto* sheet = app::showMessageSheet(&window, "Check for Updates", "Kestrove is up to date.");
                saveScreenshot(*sheet, (std::string("update-sheet-") + suffix + ".png").c_str());
                sheet->accept();
                // The command bar: as it opens, with a query that finds entries of several sections,
                // and with one that finds nothing.
                kestrove.model().setIsCommandBarPresented(true);
                // Fetched again in each round, since closing the bar leaves commandBar() null, as
                // checked after Escape above.
                auto* shown = kestrove.rootView().commandBar();
                ASSERT_NE(shown, nullptr);
                saveScreenshot(window, (std::string("command-bar-") + suffix + ".png").c_str());
                QTest::keyClicks(shown->field(), QStringLiteral("da"));
                saveScreenshot(window, (std::string("command-bar-search-") + suffix + ".png").c_str());
                // Selected so that the next query replaces this one; otherwise the field would
                // hold "dazebra".
                shown->field()->selectAll();
                QTest::keyClicks(shown->field(), QStringLiteral("zebra"));
                saveScreenshot(window, (std::string("command-bar-empty-") + suffix + ".png").c_str());
                kestrove.model().setIsCommandBarPresented(false);
                QTest::qWait(400);
            }
            // The sidebar with a Project open (its Deliverables shown), then as an admin of real
            // data sees it while naming a new category: every category, the empty one's hint.
            auto& model = kestrove.model();
            for (const auto& [preference, suffix] : appearances) {
                model.setAppearance(preference);
                model.navigate(app::Destination::project(1));
                saveScreenshot(window, (std::string("sidebar-") + suffix + ".png").c_str());
                // Only the flag changes and the sample stays loaded. The draft is cleared while
                // the flag is still off, and the flag is on again before the walk navigates on.
                model.setIsSample(false);
                model.startNewCategory(std::nullopt);
                saveScreenshot(window, (std::string("sidebar-admin-") + suffix + ".png").c_str());
                model.setCategoryDraft(std::nullopt);
                model.setIsSample(true);
                model.navigate(app::Destination::overview());
            }
            // The sample Project's board, then with two cards selected and a hold notice at a card.
            for (const auto& [preference, suffix] : appearances) {
                model.setAppearance(preference);
                model.navigate(app::Destination::project(1));
                ASSERT_TRUE(QTest::qWaitFor([&] { return shownBoard() && !shownBoard()->tasks().empty(); }, 10000));
                QTest::qWait(300);
                saveScreenshot(window, (std::string("board-") + suffix + ".png").c_str());
                auto* board = shownBoard();
                const auto& cards = board->tasks();
                auto& session = *board->session();
                // The state is written directly, without a click or a drag, and notify() announces
                // it. The selection and the hold are both set first, so one call shows them
                // together: cards 0 and 1 are selected and the notice stands at card 2.
                session.state.selection.ids = {cards[0].id, cards[1].id};
                app::HoldNotice notice;
                notice.id = "screenshot";
                notice.taskId = cards[2].id;
                notice.identifier = cards[2].identifier;
                notice.target = board->board().columns.back().stage;
                notice.symbol = "hand.raised";
                // Needs the target set above: with a last column named Done it reads "Not moved to
                // Done".
                notice.heading = "Not moved to " + notice.target.name;
                notice.title = "Waiting for Readiness Approval";
                notice.detail = "Approve readiness to confirm the Task is defined well enough.";
                session.state.hold = notice;
                session.notify();
                saveScreenshot(window, (std::string("board-hold-") + suffix + ".png").c_str());
                // A fresh state drops the selection and the hold together, so the next picture
                // shows neither.
                session.state = {};
                session.notify();
                // With the Review stage hidden: the strip after the columns.
                const ProjectDetail shownProject = board->project();
                // Found by its category, so renaming the stage does not matter; if several share
                // the category, the first is taken.
                const auto review = std::find_if(shownProject.stages.begin(), shownProject.stages.end(),
                                                 [](const Stage& stage) { return stage.category == StageCategory::review; });
                // Must hold before `review` is dereferenced below, as the end iterator points at
                // no stage.
                ASSERT_NE(review, shownProject.stages.end());
                model.setHiddenColumns(shownProject, app::HiddenColumnsChange::hide(review->id));
                QTest::qWait(300);
                saveScreenshot(window, (std::string("board-hidden-") + suffix + ".png").c_str());
                // Replacing the hidden columns with an empty set brings Review back. Left hidden,
                // it would be missing from the board pictures that follow.
                model.setHiddenColumns(shownProject, app::HiddenColumnsChange::replace({}));
                model.navigate(app::Destination::overview());
            }
            // The Project screen's header with filters chosen: a Deliverable, a label, "Mine" and, in
            // list mode, a status chip; then the filter menu open over it.
            for (const auto& [preference, suffix] : appearances) {
                model.setAppearance(preference);
                model.navigate(app::Destination::project(1));
                ASSERT_TRUE(QTest::qWaitFor([&] { return shownBoard() && !shownBoard()->tasks().empty(); }, 10000));
                // Not null here, as the wait above succeeded only because a ProjectView with a
                // board was shown.
                auto* screen = shownChild<app::ProjectView>(kestrove.rootView());
                // A copy, so that the id, labels and Deliverables used below stay the same
                // whatever the screen does as filters and modes change.
                const ProjectDetail shownProject = *screen->project();
                // Put back at the end of the round. With the first round's filter still in place,
                // toggling the same label in the second would take it away.
                const auto before = model.taskViewFilter();
                auto filter = before;
                filter.statuses = {StageCategory::inProgress};
                const auto labels = shownProject.sortedLabels();
                if (!labels.empty()) filter.toggleLabel(labels.front().name);
                model.setTaskViewFilter(filter);
                model.setProjectMode(app::ProjectMode::list, shownProject.id);
                QTest::qWait(400);
                saveScreenshot(window, (std::string("project-header-") + suffix + ".png").c_str());
                if (!shownProject.deliverables.empty())
                    model.setDeliverableFilter(shownProject.deliverables.front().id, shownProject.id);
                // Pictured with the Deliverable filter, and also what the next round needs, since
                // it begins by waiting for a board.
                model.setProjectMode(app::ProjectMode::board, shownProject.id);
                QTest::qWait(400);
                saveScreenshot(window, (std::string("project-filtered-board-") + suffix + ".png").c_str());
                auto* menu = screen->controlsRow()->filterMenu();
                ASSERT_NE(menu, nullptr);
                // Filled by hand, because the menu is opened below by a direct call and not by a
                // click on its button.
                menu->rebuildMenu();
                // popup() returns at once, where exec() would hold the test until the menu closed.
                // The point (0, height) puts the menu at the button's lower left corner.
                menu->filterMenu()->popup(menu->mapToGlobal(QPoint(0, menu->height())));
                // The menu is a window of its own, so grabbing the main window would leave it out.
                saveScreenshot(*menu->filterMenu(), (std::string("project-filter-menu-") + suffix + ".png").c_str());
                menu->filterMenu()->hide();
                model.setDeliverableFilter(std::nullopt, shownProject.id);
                model.setTaskViewFilter(before);
                model.navigate(app::Destination::overview());
            }
        }

        // Closing the window leaves the app and its model running.
        window.close();
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
        // With no link to follow, the call still has to bring the closed window back, and at once,
        // as the next line does not wait.
        kestrove.openURL(QString());
        EXPECT_TRUE(window.isVisible());
    }
    // Handles what was still queued when the app went, while the guard listens, so that a warning
    // from it counts in the check below.
    QApplication::processEvents();
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// Gives the expected pixel colour from the design token itself, so that a new canvas colour needs
// no change in the tests that compare with it.
QColor canvas(Appearance appearance)
{
    return app::toQColor(Tokens::Palette::canvas.resolved(appearance));
}

// The chosen appearance is in place before the first frame is drawn.
TEST(KestroveApp, TheFirstFrameIsInTheChosenAppearance)
{
    for (const auto& [chosen, appearance] : {std::pair{"dark", Appearance::dark}, std::pair{"light", Appearance::light}}) {
        // A new folder for each round, so the second app finds nothing the first one saved.
        TemporaryFolder folder;
        app::FakeFramework::Log updates;
        {
            app::KestroveApp kestrove(appEnvironment(folder, chosen), std::make_unique<app::FakeFramework>(updates));
            kestrove.openMainWindow();
            // No event is processed between opening and grabbing, so an appearance put right one
            // turn of the event loop later would fail here.
            const QImage first = kestrove.mainWindow().grab().toImage();
            // Four pixels in from the lower right corner, at (976, 636) in an image of 980 by 640.
            // It is measured from the image and not the window, so it also holds on a scaled
            // display.
            EXPECT_EQ(first.pixelColor(first.width() - 4, first.height() - 4), canvas(appearance)) << chosen;
            EXPECT_EQ(app::appearanceOf(kestrove.rootView()), appearance) << chosen;
            kestrove.mainWindow().close();
        }
        QApplication::processEvents();
    }
    // The appearance outlives the app destroyed above; without this the next test would start in
    // the one the loop chose last.
    app::applyAppearance(app::AppearancePreference::system);
}

// On the live sign-in screen the toggle turns the whole window at once, each way, and always
// offers the other appearance.
TEST(KestroveApp, TheAppearanceToggleTurnsEveryViewAtOnce)
{
    TemporaryFolder folder;
    app::FakeFramework::Log updates;
    {
        app::KestroveApp kestrove(appEnvironment(folder, "dark"), std::make_unique<app::FakeFramework>(updates));
        kestrove.openMainWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return kestrove.rootView().screen() == app::RootScreen::signIn; }, 10000));
        QTest::qWait(600);
        auto* toggle = shownChild<QAbstractButton>(kestrove.rootView(), "appearanceToggle");
        ASSERT_NE(toggle, nullptr);
        auto* form = toggle->parentWidget();
        auto* email = shownChild<QWidget>(kestrove.rootView(), "email");
        ASSERT_NE(email, nullptr);
        // The app starts dark, so three clicks give light, dark and light again: both directions,
        // and the first once more from a state the toggle itself made. The symbol and the offer
        // name the opposite of `after`: once light, "moon" and the switch to dark.
        const struct {
            Appearance after;
            const char* symbol;
            const char* offer;
        } steps[] = {{Appearance::light, "moon", "Switch to dark appearance"},
                     {Appearance::dark, "sun.max", "Switch to light appearance"},
                     {Appearance::light, "moon", "Switch to dark appearance"}};
        for (const auto& step : steps) {
            toggle->click();
            // Handles what is pending and waits for nothing more, so a view that turned only after
            // a delay would be caught.
            QApplication::processEvents();
            EXPECT_EQ(kestrove.model().appearance(), step.after == Appearance::dark ? app::AppearancePreference::dark
                                                                                    : app::AppearancePreference::light);
            EXPECT_EQ(app::appearanceOf(*form), step.after);
            EXPECT_EQ(qobject_cast<app::StyledButton*>(toggle)->trailingSymbol(), step.symbol);
            EXPECT_EQ(toggle->accessibleName(), step.offer);
            // The form's own ground, beside the toggle, is drawn in the new appearance's canvas.
            const QImage image = form->grab().toImage();
            EXPECT_EQ(image.pixelColor(4, 4), canvas(step.after));
            EXPECT_EQ(app::appearanceOf(*email), step.after);
            // This test has not opened the Settings window, yet it has to turn with the rest.
            EXPECT_EQ(app::appearanceOf(kestrove.settingsWindow()), step.after);
            // Three rounds share two names, so the third writes the light picture again over the
            // first.
            saveScreenshot(kestrove.mainWindow(),
                           step.after == Appearance::dark ? "sign-in-dark.png" : "sign-in-light.png");
        }
        kestrove.mainWindow().close();
    }
    QApplication::processEvents();
    app::applyAppearance(app::AppearancePreference::system);
}

TEST(KestroveApp, TheAppMenuOpensWithAboutKestroveBeforeCheckForUpdates)
{
    TemporaryFolder folder;
    app::FakeFramework::Log updates;
    {
        app::KestroveApp kestrove(appEnvironment(folder), std::make_unique<app::FakeFramework>(updates));
        const auto actions = kestrove.commands().menu(app::MenuGroup::update)->actions();
        // Must hold before at(0) and at(1), which may not be asked for an entry beyond the end.
        ASSERT_GE(actions.size(), 2);
        EXPECT_EQ(actions.at(0)->text(), QStringLiteral("About Kestrove"));
        // The ending is the single ellipsis character, not three full stops.
        EXPECT_EQ(actions.at(1)->text(), QStringLiteral("Check for Updates\u2026"));
        kestrove.openMainWindow();
        actions.at(0)->trigger();
        // The sheet is looked for under the main window by the same constant the app provides, so
        // the name is not written out a second time here.
        auto* sheet = kestrove.mainWindow().findChild<app::MessageSheet*>(QString::fromLatin1(app::aboutActionName));
        ASSERT_NE(sheet, nullptr);
        auto* words = sheet->findChild<QLabel*>(QStringLiteral("message"));
        ASSERT_NE(words, nullptr);
        // Three lines put together from the app's own constants, so a new version number needs no
        // change here.
        EXPECT_EQ(words->text().toStdString(), "Kestrove " + std::string(build::version) + "\n" +
                                                   std::string(app::aboutCopyright) + "\n" +
                                                   std::string(app::aboutLicence));
        sheet->close();
        kestrove.mainWindow().close();
    }
    QApplication::processEvents();
}

TEST(KestroveAppCommandLine, VersionAndHelpAnswerAndAnythingElseStartsTheApp)
{
    using Arguments = std::vector<std::string_view>;
    // The same three lines as in the About sheet, with a line break at the end for the terminal.
    const std::string version = "Kestrove " + std::string(build::version) + "\n" + std::string(app::aboutCopyright) +
                                "\n" + std::string(app::aboutLicence) + "\n";
    // An absent answer means that the app should start. "--versions" shows that a longer word is
    // no match, "-platform xcb --version" that the option is found behind others, and "-h
    // --version" that help is given when it comes before the version.
    const struct {
        Arguments arguments;
        std::optional<std::string> answer;
    } cases[] = {
        {{}, std::nullopt},
        {{"kestrove://open"}, std::nullopt},
        {{"-platform", "offscreen"}, std::nullopt},
        {{"--versions"}, std::nullopt},
        {{"--version"}, version},
        {{"-platform", "xcb", "--version"}, version},
        {{"--help"}, app::aboutHelpText()},
        {{"-h", "--version"}, app::aboutHelpText()},
    };
    for (const auto& c : cases) {
        const auto answer = app::answerWithoutDisplay(c.arguments);
        // Reduced to an optional text, so that "no answer" compares like any other result. The
        // message tests for an empty list first, because back() needs at least one element.
        EXPECT_EQ(answer ? std::optional(answer->text) : std::nullopt, c.answer)
            << (c.arguments.empty() ? "" : c.arguments.back());
        if (answer) EXPECT_EQ(answer->exitCode, 0);
    }
    EXPECT_TRUE(app::aboutHelpText().starts_with("Usage: Kestrove [OPTION]... [LINK]...\n"));
}

TEST(KestroveApp, SettingsWindowReadsAsAWindowAndClosesWithEscapeAndCtrlW)
{
    TemporaryFolder folder;
    app::FakeFramework::Log updates;
    {
        app::KestroveApp kestrove(appEnvironment(folder), std::make_unique<app::FakeFramework>(updates));
        auto& settings = kestrove.settingsWindow();
        // Its panes are made when it first opens, once.
        EXPECT_EQ(settings.findChildren<app::SettingsView*>().size(), 0);
        const std::pair<Qt::Key, Qt::KeyboardModifiers> closers[] = {{Qt::Key_Escape, Qt::NoModifier},
                                                                     {Qt::Key_W, Qt::ControlModifier}};
        for (const auto& [key, modifiers] : closers) {
            kestrove.openSettings();
            // Qt matches shortcuts only in the active window, so a key sent before this could go
            // unheard.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
            // Heard as a window of its title, as the main window is.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&settings);
            ASSERT_TRUE(face);
            EXPECT_EQ(face->role(), QAccessible::Window);
            EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Settings"));
            QTest::keyClick(&settings, key, modifiers);
            // Both keys have to close the window at once. A failure names the one that did not,
            // such as "Ctrl+W".
            EXPECT_FALSE(settings.isVisible()) << QKeySequence(key | modifiers).toString().toStdString();
        }
        // Other keys leave it open.
        kestrove.openSettings();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
        // The same key as above without Control, which shows that the modifier counts.
        QTest::keyClick(&settings, Qt::Key_W);
        EXPECT_TRUE(settings.isVisible());
        // The window has now been opened three times, twice in the loop and once after it, and
        // still holds one set of panes.
        EXPECT_EQ(settings.findChildren<app::SettingsView*>().size(), 1);
        settings.close();
    }
    QApplication::processEvents();
}

} // namespace
} // namespace kestrove::test
