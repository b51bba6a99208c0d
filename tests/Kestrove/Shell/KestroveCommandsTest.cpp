/*
 * Runs the menu commands against a real model and updater, with only the update framework faked. A
 * test changes the model or the updater, fetches the item through action(), which lets pending
 * events run first, and then reads the item's state or triggers it. Effects are read back from the
 * model, or from the log the fake writes to. Commands are built last and destroyed first, since
 * they work on the model, the updater and the bar.
 */
#include "Kestrove/Shell/KestroveCommands.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

namespace kestrove::test {
namespace {

using app::MenuCommand;

class KestroveCommandsTest : public AppModelTest {
protected:
    // Declared ahead of updater, whose fake framework writes to it: members are destroyed in
    // reverse order, so the log outlives its writer.
    app::FakeFramework::Log log;
    std::unique_ptr<app::AppUpdater> updater;
    QMenuBar bar;
    std::unique_ptr<app::KestroveCommands> commands;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // A disabled QAction emits nothing on trigger(), so checking has to be allowed for a
        // triggered check to show up in log.checks.
        log.canCheck = true;
        updater = std::make_unique<app::AppUpdater>(std::make_unique<app::FakeFramework>(log),
                                                    [] { return std::optional<std::filesystem::path>(); });
        updater->start();
        commands = std::make_unique<app::KestroveCommands>(*model, *updater, bar);
    }
    void TearDown() override
    {
        // The commands were given references to the updater and the model, so they go first; the
        // model belongs to the base fixture, whose TearDown() therefore comes last.
        commands.reset();
        updater.reset();
        AppModelTest::TearDown();
    }

    // The menus follow the state on the next turn of the event loop.
    QAction& action(MenuCommand command)
    {
        QCoreApplication::processEvents();
        return *commands->action(command);
    }
};

TEST_F(KestroveCommandsTest, ItemsFollowTheSessionAndTheRole)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool refresh, newProject, dailyBrief, dashboard;
    };
    // The rows share one model and run in order, each starting from the state the row before left.
    // The last row thus begins as a guest in the workspace: dailyBrief goes from false back to
    // true, so the guest limit must not outlast the session.
    const std::vector<Case> cases{
        {"launching", [] {}, false, false, true, true},
        {"member in the workspace", [&] { enterWorkspace(); }, true, true, true, true},
        {"guest in the workspace", [&] { enterWorkspace(9, 4, CompanyRole::guest); }, true, false, false, true},
        {"signed out again",
         [&] {
             model->store()->setCurrentCompany(std::nullopt);
             model->setPhase(app::AppPhase::signedOut);
         },
         false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(action(MenuCommand::refresh).isEnabled(), c.refresh);
        EXPECT_EQ(action(MenuCommand::newProject).isEnabled(), c.newProject);
        EXPECT_EQ(action(MenuCommand::dailyBrief).isEnabled(), c.dailyBrief);
        EXPECT_EQ(action(MenuCommand::dashboard).isEnabled(), c.dashboard);
    }
}

TEST_F(KestroveCommandsTest, AnUpdateWaitingForQuitTurnsTheCheckIntoARestart)
{
    action(MenuCommand::checkForUpdates).trigger();
    EXPECT_EQ(log.checks, 1);
    EXPECT_FALSE(action(MenuCommand::restartToUpdate).isVisible());

    std::vector<std::string> installed;
    updater->updateWillInstallOnQuit("2.0", [&] { installed.push_back("2.0"); });
    // A later version takes the place of the waiting one: after 2.0 and then 2.1, the restart runs
    // only the 2.1 handler, and installed holds that single entry.
    updater->updateWillInstallOnQuit("2.1", [&] { installed.push_back("2.1"); });
    EXPECT_FALSE(action(MenuCommand::checkForUpdates).isVisible());
    ASSERT_TRUE(action(MenuCommand::restartToUpdate).isVisible());
    action(MenuCommand::restartToUpdate).trigger();
    EXPECT_EQ(installed, std::vector<std::string>{"2.1"});
}

TEST_F(KestroveCommandsTest, CommandsActOnTheModel)
{
    enterWorkspace();
    // Back drops the last route, so {1, 2} becomes {1}. The remaining route then shows that
    // waitingOnYou empties the path as well as changing the destination.
    model->setPath({app::TaskRoute{1}, app::TaskRoute{2}});
    action(MenuCommand::back).trigger();
    EXPECT_EQ(model->path(), std::vector<app::TaskRoute>{app::TaskRoute{1}});

    action(MenuCommand::waitingOnYou).trigger();
    EXPECT_EQ(model->destination(), app::Destination::decisions());
    EXPECT_TRUE(model->path().empty());
    // Greyed out now; a shortcut that still reaches it does nothing.
    commands->perform(MenuCommand::back);
    EXPECT_TRUE(model->path().empty());

    model->setIsInspectorPresented(true);
    EXPECT_EQ(action(MenuCommand::toggleInspector).text(), "Hide Inspector");
    action(MenuCommand::toggleInspector).trigger();
    EXPECT_FALSE(model->isInspectorPresented());
    EXPECT_EQ(action(MenuCommand::toggleInspector).text(), "Show Inspector");

    action(MenuCommand::newProject).trigger();
    ASSERT_TRUE(model->sheet());
    EXPECT_EQ(*model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::NewProject{}});
    action(MenuCommand::searchOrJump).trigger();
    EXPECT_TRUE(model->isCommandBarPresented());
}

} // namespace
} // namespace kestrove::test
