#include "Kestrove/Shell/KestroveApp.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Platform/QtExecutor.h"
#include "Kestrove/Shell/KestroveCommands.h"
#include "Kestrove/Shell/RootView.h"
#include "Platform/Keyring.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// scripts/screenshots asks for pictures of the screens passed on the way.
void saveScreenshot(QWidget& window, const char* name)
{
    const QString folder = qEnvironmentVariable("KESTROVE_SCREENSHOTS_DIR");
    if (folder.isEmpty()) return;
    QTest::qWait(1500); // lets the screen's entrance settle
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/") + QLatin1String(name)));
}

// The real app, on its own event loop and the network stores, over settings, keyring and
// snapshots of the test's own: from launch to the sample workspace and out again.
TEST(KestroveApp, OpensTheSampleWorkspaceFromSignInAndQuitsCleanly)
{
    TemporaryFolder folder;
    const auto data = (folder.path() / "data").string();
    auto executor = std::make_shared<app::QtExecutor>();
    auto environment = app::AppModel::standardEnvironment(executor);
    environment.defaults = std::make_shared<app::QSettingsUserDefaults>(folder.path() / "settings");
    environment.secrets = std::make_shared<platform::FileSecretStore>(folder.path() / "keyring");
    environment.makeStore = app::AppModel::networkStores(
        executor, environment.defaults, environment.secrets,
        [data](const std::string& name) { return name == "XDG_DATA_HOME" ? data : std::string(); });
    app::FakeFramework::Log updates;
    {
        app::KestroveApp kestrove(std::move(environment), std::make_unique<app::FakeFramework>(updates));
        EXPECT_EQ(updates.starts, 1);
        auto& window = kestrove.mainWindow();
        EXPECT_EQ(window.objectName(), "main");
        EXPECT_EQ(window.windowTitle(), "Kestrove");
        EXPECT_EQ(window.minimumSize(), QSize(980, 640));
        kestrove.openMainWindow();

        ASSERT_TRUE(QTest::qWaitFor([&] { return kestrove.model().phase() == app::AppPhase::signedOut; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return kestrove.rootView().screen() == app::RootScreen::signIn; }));
        EXPECT_FALSE(kestrove.commands().action(app::MenuCommand::refresh)->isEnabled());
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
        saveScreenshot(window, "workspace.png");

        // Closing the window leaves the app and its model running.
        window.close();
        QApplication::processEvents();
        EXPECT_FALSE(window.isVisible());
        kestrove.openURL(QString());
        EXPECT_TRUE(window.isVisible());
    }
    QApplication::processEvents();
}

} // namespace
} // namespace kestrove::test
