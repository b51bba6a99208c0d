// Watches the motion of every screen the screenshot mode stages, frame by frame on the virtual
// clock, as a user would see it.

#include "tests/Kestrove/Screenshots/ScreenshotModeHarness.h"
#include "tests/Kestrove/Shell/MotionWatch.h"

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
        {"replaced", "> kestrove::app::DestinationRoot", false, "",
         "another destination is another screen: it is made anew and cross-fades in over the last"},
        {"replaced", "kestrove::app::Sidebar#sidebar", true, "23-guests-of-a-project-",
         "entering the sample company as its guest shows another workspace"},
        {"jumps", "kestrove::app::Sidebar#sidebar", true, "23-guests-of-a-project-",
         "entering the sample company as its guest shows another workspace"},
        {"jumps", "QScrollArea#decisionsQueue > QWidget#qt_scrollarea_viewport", false, "",
         "a scroll bar that comes takes its room at once, as the platform's own do"},
        {"jumps", "DecisionsQueueSection#decisionsDay > kestrove::app::DayLabel", false, "",
         "the day label narrows with the scroll bar that comes"},
        // Each of these starts while no other motion runs, and Qt's animation timer, started again
        // on this clock, takes it to its end in one frame; the views' own tests step their motion.
        {"jumps", "QWidget#decisionsRows > kestrove::app::(anonymous namespace)::DecisionsQueueSection", false, "",
         "a day section glides down under a new one (DecisionsViewTest)"},
        {"jumps", "kestrove::app::ReviewRunView#reviewRunView > QWidget", false, "",
         "the stop's area takes the key bar's room on the bar's fade (ReviewRunViewTest)"},
        {"jumps", "QWidget#sidebarWorkspace", true, "32-review-run-end-",
         "the sidebar's boxes take their new size on the change's curve (SidebarViewTest, LayoutMotionTest)"},
        // Not yet mended: each is a view that still changes its layout or its rows in one step.
        {"jumps", "kestrove::app::SetupRail#setupRail", true, "20-setup-",
         "the journey's staged changes start while no other motion runs, and Qt's animation timer, "
         "started again on this clock, takes them to their end in one frame; the rail's glides are "
         "watched frame by frame in SetupStopsTest"},
        {"jumps", "QScrollArea#columnList > QWidget#qt_scrollarea_viewport > QWidget", false, "33-project-overview-",
         "a column's list grows below what it shows as the board's entrance builds its cards there: nothing seen moves"},
        // These too start while no other motion runs, just after a picture is written, and are
        // taken to their end in one frame; ProjectBoardTest and ProjectViewTest step them.
        {"jumps", "kestrove::app::ProjectBoard::Row#boardRow > kestrove::app::BoardColumn", false, "",
         "the watch's clock leaps: the columns that stay glide to their new places and widths as stages are hidden or shown"},
        {"jumps", "kestrove::app::ProjectBoard::Row#boardRow > kestrove::app::RouteLine", false, "",
         "the watch's clock leaps: the route's length follows the columns"},
        {"jumps", "ProjectView#projectView > QWidget#projectHeader", false, "",
         "the watch's clock leaps: the header's height follows its controls as the mode changes"},
        {"jumps", "ProjectView#projectView > kestrove::app::(anonymous namespace)::ProjectContentHost", false, "",
         "the watch's clock leaps: the content moves with the header"},
        {"jumps", "ProjectView#projectView > kestrove::app::(anonymous namespace)::ProjectHeaderRule", false, "",
         "the watch's clock leaps: the rule moves with the header"},
    };
    return known;
}

// The dark pass of the screenshot mode in frames of 16 ms: every change of every screen
// moves as it is seen, and no view is made again in its place.
TEST_F(ScreenshotModeTest, EveryStagedScreenMovesAsItIsSeen)
{
    defaults->setText(app::AppModel::screenshotsKey, shots.string());
    kestrove = std::make_unique<app::KestroveApp>(environment(), std::make_unique<app::FakeFramework>(updates));
    kestrove->openMainWindow();

    KnownMotions known(knownMotion());
    MotionWatch watch({}, [&known](const MotionFinding& finding) { return known.excuses(finding); });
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

} // namespace
} // namespace kestrove::test
