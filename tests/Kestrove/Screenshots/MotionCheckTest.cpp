// Watches the motion of every screen the screenshot mode stages, frame by frame on the virtual
// clock, as a user would see it.

#include "tests/Kestrove/Screenshots/ScreenshotModeHarness.h"
#include "tests/Kestrove/Shell/MotionWatch.h"

#include "Kestrove/Platform/ReduceMotion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// What the watch finds that is known, each with its reason. An entry that matches nothing fails
// the check, so that the table stays true.
const std::vector<KnownMotion>& knownMotion()
{
    static const std::vector<KnownMotion> known = {
        {"replaced", "kestrove::app::Sidebar#sidebar", true, "23-guests-of-a-project-",
         "entering the sample company as its guest shows another workspace"},
        {"jumps", "kestrove::app::Sidebar#sidebar", true, "23-guests-of-a-project-",
         "entering the sample company as its guest resets the workspace, which changes without motion: the "
         "sidebar takes the guest's rows at once while the overview comes in beside it"},
        {"jumps", "QMainWindow#main > QMenuBar", false, "after start",
         "the screenshot mode gives the window its picture size as the first screen fades in"},
        {"jumps", "QMainWindow#main > kestrove::app::RootView", false, "after start",
         "the screenshot mode gives the window its picture size as the first screen fades in"},
        {"frozen", "kestrove::app::BoardColumn", false, "30-board-hidden-columns",
         "the run's own order: when the watch grabs the frame of a column shown again, a layout and a paint its "
         "widening set off after the frame was painted still wait (sent first, the screen shows what a fresh "
         "drawing does); an event loop runs them before the next frame"},
    };
    return known;
}

// What the watch finds under Reduce Motion that is known, each with its reason.
const std::vector<KnownMotion>& knownReducedMotion()
{
    static const std::vector<KnownMotion> known = {
        {"replaced", "kestrove::app::Sidebar#sidebar", true, "23-guests-of-a-project-",
         "entering the sample company as its guest shows another workspace"},
    };
    return known;
}

class ScreenshotMotionTest : public ScreenshotModeTest {
protected:
    // The dark pass of the screenshot mode in frames of 16 ms, watched against `table`; under Reduce
    // Motion the app starts with the setting on and the watch judges what it leaves of each change.
    void watchDarkPass(const std::vector<KnownMotion>& table, bool reduceMotion);
};

void ScreenshotMotionTest::watchDarkPass(const std::vector<KnownMotion>& table, bool reduceMotion)
{
    defaults->setText(app::AppModel::screenshotsKey, shots.string());
    if (reduceMotion) defaults->setBoolean(app::PreferenceReduceMotion::defaultsKey, true);
    kestrove = std::make_unique<app::KestroveApp>(environment(), std::make_unique<app::FakeFramework>(updates));
    kestrove->openMainWindow();
    ASSERT_EQ(app::reducesMotion(), reduceMotion);

    KnownMotions known(table);
    MotionWatch watch({}, [&known](const MotionFinding& finding) { return known.excuses(finding); }, reduceMotion);
    bool watching = true;
    // The light pass stages the same changes again: it runs on in larger steps, unwatched, to the
    // run's end, which the app's teardown needs.
    const auto written = walk(std::chrono::seconds(400), std::chrono::milliseconds(16), [&](const std::string& scene) {
        if (watching && scene.ends_with("-light.png")) {
            watch.finish();
            watching = false;
        }
        if (!watching) return Duration(std::chrono::milliseconds(50));
        watch.frame("after " + scene);
        return Duration(std::chrono::milliseconds(16));
    });
    watch.finish();

    EXPECT_EQ(written.size(), 86u) << "the run photographed both passes";
    EXPECT_GE(watch.changes(), 40) << "the screens moved";
    std::string report;
    for (const auto& finding : watch.findings()) report += describe(finding) + "\n";
    EXPECT_TRUE(watch.findings().empty()) << watch.findings().size() << " findings:\n" << report;
    for (const auto& entry : known.unseen()) ADD_FAILURE() << "no longer seen, so no longer known: " << entry;
}

// Every change of every screen moves as it is seen, and no view is made again in its place.
TEST_F(ScreenshotMotionTest, EveryStagedScreenMovesAsItIsSeen)
{
    watchDarkPass(knownMotion(), false);
}

// Under Reduce Motion nothing travels, nothing jumps while a change plays and no fade is cut off.
TEST_F(ScreenshotMotionTest, UnderReduceMotionEveryStagedScreenOnlyFadesAndNothingJumps)
{
    watchDarkPass(knownReducedMotion(), true);
}

} // namespace
} // namespace kestrove::test
