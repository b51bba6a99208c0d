/*
 * Drives AppUpdater through a fake update framework and reads UpdateCard as a screen reader would.
 * The fake writes to a Log owned by the test, declared before the updater so that it outlives it;
 * the Log counts starts and holds the handler through which a test plays the framework's changes.
 * Announced updates travel the other way, through updateWillInstallOnQuit with a callback that
 * installNow later runs.
 */
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Navigation/UpdateCard.h"
#include "tests/Kestrove/Shell/FakeUpdateFramework.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

TEST(AppUpdater, ScreenshotModeStartsNothing)
{
    FakeFramework::Log log;
    log.canCheck = true;
    // The Log says checking is possible, so the false answer below shows that a given screenshot
    // folder keeps the framework from being started or observed at all.
    AppUpdater updater(std::make_unique<FakeFramework>(log), [] { return std::optional<std::filesystem::path>("/tmp/shots"); });
    updater.start();
    EXPECT_EQ(log.starts, 0);
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(log.handler);
}

TEST(AppUpdater, FollowsTheCanCheckFlagFromItsFirstValue)
{
    FakeFramework::Log log;
    log.canCheck = true;
    AppUpdater updater(std::make_unique<FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    int announced = 0;
    QObject::connect(&updater, &AppUpdater::canCheckForUpdatesChanged, [&] { ++announced; });
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.start();
    EXPECT_EQ(log.starts, 1);
    EXPECT_TRUE(updater.canCheckForUpdates());
    // The count stands at 1 from start(), which turned the flag from false to true. Another true
    // leaves it at 1; the false that follows makes it 2.
    log.handler(true);
    EXPECT_EQ(announced, 1) << "an unchanged value announces nothing";
    log.handler(false);
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_EQ(announced, 2);
}

TEST(AppUpdater, ObservationOutlivingTheUpdaterChangesNothing)
{
    FakeFramework::Log log;
    {
        AppUpdater updater(std::make_unique<FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
        updater.start();
    }
    // The handler stays in the Log after the updater is gone; an empty one would make the call
    // below throw instead of testing anything.
    ASSERT_TRUE(log.handler);
    log.handler(true); // must not touch the destroyed updater (ASan would report it)
}

TEST(AppUpdater, LaterAnnouncementReplacesAndRestartRunsTheNewest)
{
    FakeFramework::Log log;
    AppUpdater updater(std::make_unique<FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    std::vector<std::string> installed;
    updater.installNow(); // nothing pending: nothing happens
    EXPECT_TRUE(updater.updateWillInstallOnQuit("2.1", [&] { installed.push_back("2.1"); }));
    // Both announcements are accepted, but one update is pending at a time: 2.2 takes the place of
    // 2.1, whose callback never runs.
    EXPECT_TRUE(updater.updateWillInstallOnQuit("2.2", [&] { installed.push_back("2.2"); }));
    ASSERT_TRUE(updater.pending());
    EXPECT_EQ(updater.pending()->version, "2.2");
    updater.installNow();
    EXPECT_EQ(installed, std::vector<std::string>{"2.2"});
}

TEST(UpdateCard, IsReadAsItsTwoLinesInOneAndTheRestartButton)
{
    FakeFramework::Log log;
    AppUpdater updater(std::make_unique<FakeFramework>(log), [] { return std::optional<std::filesystem::path>(); });
    UpdateCard card(updater, "2.2");
    card.show(); // a view not on screen reads as invisible whatever it is
    auto* read = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(read, nullptr);
    std::vector<std::string> heard;
    for (int i = 0; i < read->childCount(); ++i) {
        auto* child = read->child(i);
        if (!child->state().invisible) heard.push_back(child->text(QAccessible::Name).toStdString());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Update ready, version 2.2", "Restart to update"}));
}

TEST(PackageManagerUpdates, CheckingSaysUpdatesComeFromThePackageManager)
{
    std::vector<std::string> told;
    AppUpdater updater(std::make_unique<PackageManagerUpdates>([&](const std::string& text) { told.push_back(text); }),
                       [] { return std::optional<std::filesystem::path>(); });
    updater.start();
    EXPECT_TRUE(updater.canCheckForUpdates());
    updater.controller().checkForUpdates();
    EXPECT_EQ(told, std::vector<std::string>{PackageManagerUpdates::message()});
}

} // namespace
} // namespace kestrove::app
