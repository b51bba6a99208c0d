/*
 * Drives a Project's route strip through a board model and checks what its five stops show, say
 * aloud, open and animate. Each test enters the workspace and builds an app::ProjectRoute from the
 * fixture's sample overview. It then changes what the strip draws from: the overview through
 * setProject, or the Tasks through the model's store. The stage counts arrive with the overview,
 * while the attention lines on a stop need the stored Tasks. The two tests that look at values
 * midway step a clock by hand in 16 ms frames, so they read the same moment on each run.
 */
#include "Kestrove/Route/ProjectRouteStrip.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Route/RouteKestrove.h"
#include "Kestrove/Route/RouteLine.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace kestrove::test {
namespace {

class ProjectRouteStripTest : public BoardModelTest {
protected:
    QtMessageGuard qtMessages;

    // The sample overview all the tests start from. Its stage counts add up to the Task count (1 +
    // 0 + 1 + 2 + 0 = 4), and index 3, the Review stop with two Tasks, is the one most checks look
    // at. Id 17 must match the Project id given to storeServerList, and the key "KV" turns card 3
    // into "KV-3".
    ProjectOverview line() const
    {
        ProjectOverview overview;
        overview.id = 17;
        overview.name = "Lobby";
        overview.key = "KV";
        overview.routeColour = RouteColour::blue;
        overview.totals.taskCount = 4;
        overview.totals.stageCounts = {1, 0, 1, 2, 0};
        return overview;
    }

    void TearDown() override
    {
        // The base is torn down before the messages are taken, so a Qt message raised during its
        // teardown fails the test too.
        BoardModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

TEST_F(ProjectRouteStripTest, AStopOpensTheBoardAtItsColumnAndOpenProjectFocusesNone)
{
    enterWorkspace();
    app::ProjectRoute route(*model, line());
    route.resize(1000, 240);
    route.show();
    ASSERT_EQ(route.stops().size(), 5u);
    EXPECT_EQ(route.line()->input(), (app::RouteLineInput{5, RouteColour::blue, 16, 0, 0, false, 0}));
    EXPECT_TRUE(route.stops()[3]->face().lines.empty()) << "the Tasks are not loaded yet";

    // Of the two Review cards this one alone has an open Blocker, so the same stop carries a line
    // with a word for its hold-up and a line without one.
    auto review = boardCard(3, boardReview);
    review.openBlockerCount = 1;
    // The Backlog card belongs to another stop, so three stored cards give the Review stop two
    // lines.
    model->store()->storeServerList({boardCard(1, boardBacklog), review, boardCard(4, boardReview)}, 17);
    run();
    ASSERT_EQ(route.stops()[3]->face().lines.size(), 2u);
    EXPECT_EQ(route.stops()[3]->face().lines[0].identifier, "KV-3");
    // A stop is heard with its lines as they show; a line with no word for its hold-up is heard
    // with why its mark is there, which the eye alone reads from the mark.
    const QString heard = QAccessible::queryAccessibleInterface(route.stops()[3])->text(QAccessible::Name);
    EXPECT_TRUE(heard.startsWith(QLatin1String("In review, 2 Tasks, KV-3, Blocked, "))) << heard.toStdString();
    EXPECT_TRUE(heard.contains(QLatin1String("Review required. KV-4"))) << heard.toStdString();
    EXPECT_FALSE(heard.contains(QLatin1String("open Blocker"))) << "the word says why already";

    // One click leaves three traces, all for Project 17: the board mode, the column to focus and
    // the destination.
    QTest::mouseClick(route.stops()[3], Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(model->projectModes().at(17), app::ProjectMode::board);
    EXPECT_EQ(model->boardFocus().at(17), StageCategory::review);
    EXPECT_EQ(model->destination(), app::Destination::project(17));

    // Leaving the Project first matters: the click above already made it the destination, so
    // without this step the destination check below would pass even if the button did nothing.
    model->navigate(app::Destination::overview());
    route.openButton()->click();
    // The focus entry must be gone altogether, since the click on the stop had left Review in it
    // and the board would still open there.
    EXPECT_FALSE(model->boardFocus().contains(17));
    EXPECT_EQ(model->destination(), app::Destination::project(17));
    EXPECT_EQ(model->projectModes().at(17), app::ProjectMode::board) << "the Project opens in the mode it has";
}

// One strip stands per Project on the company overview: moving from stop to stop, a screen reader
// tells whose they are by the group around them, which follows a renamed Project.
TEST_F(ProjectRouteStripTest, AStripIsHeardAsTheGroupOfItsProjectNamedOnce)
{
    enterWorkspace();
    app::ProjectRoute route(*model, line());
    route.resize(1000, 240);
    route.show();
    // The name is looked up by its object name because it stays a visible widget that is merely
    // hidden from the accessibility tree.
    auto* name = route.findChild<QWidget*>(QStringLiteral("routeName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(accessibleRead(route).role, QAccessible::Grouping);
    EXPECT_EQ(accessibleRead(route).name, QStringLiteral("Lobby"));
    EXPECT_TRUE(accessibleRead(*name).hidden) << "the group says the name it shows";
    EXPECT_FALSE(accessibleRead(*route.openButton()).hidden);

    // The same strip takes the new overview, so the group's name has to follow setProject and not
    // just the constructor.
    auto renamed = line();
    renamed.name = "Front desk";
    route.setProject(renamed);
    EXPECT_EQ(accessibleRead(route).name, QStringLiteral("Front desk"));
}

// Only the stop whose count changed rolls its digits.
TEST_F(ProjectRouteStripTest, ANewCountRollsItsStop)
{
    enterWorkspace();
    app::ProjectRoute route(*model, line());
    ASSERT_EQ(route.stops().size(), 5u);
    // The first count stands at once; a roll needs an earlier count to leave from.
    EXPECT_FALSE(route.stops()[3]->marker().rolling());
    auto moved = line();
    // Review alone goes from 2 to 3, so its marker rolls with 2 as the leaving count and settles
    // on 3, while stop 0 keeps its 1 and must stay still.
    moved.totals.stageCounts = {1, 0, 1, 3, 0};
    route.setProject(moved);
    EXPECT_TRUE(route.stops()[3]->marker().rolling());
    EXPECT_EQ(route.stops()[3]->marker().leavingCount(), 2);
    EXPECT_FALSE(route.stops()[0]->marker().rolling());
    stepMotions(route, 1);
    EXPECT_FALSE(route.stops()[3]->marker().rolling());
    EXPECT_EQ(route.stops()[3]->marker().count(), 3);
}

// A newer Task list keeps each attention line by its Task: the one that stays glides down under a
// Task that comes above it and cross-fades its words where it stands, the one that goes fades out,
// the overflow fades in and the stop grows on the curve, where every line was made again at once.
TEST_F(ProjectRouteStripTest, ANewerTaskListKeepsEachLineByItsTaskWhileOthersComeAndGo)
{
    // Reduced motion is held off before the strip is built, because the values read midway below
    // exist only while the lines really animate.
    app::ManualReduceMotion still(false, QApplication::instance());
    enterWorkspace();
    app::ProjectRoute route(*model, line());
    route.resize(1000, 240);
    route.show();
    app::RouteStop& stop = *route.stops()[3];
    // Finds a visible attention line by the start of its tooltip, or gives nullptr. The match is a
    // prefix, so "KV-3" would also find a "KV-30"; the cards here are numbered 3 to 5 to keep them
    // apart.
    const auto lineOf = [&stop](const char* identifier) -> QWidget* {
        for (auto* shown : stop.findChildren<QWidget*>(QStringLiteral("attentionLine")))
            if (shown->isVisible() && shown->toolTip().startsWith(QLatin1String(identifier))) return shown;
        return nullptr;
    };
    auto blocked = boardCard(3, boardReview);
    blocked.openBlockerCount = 1;
    model->store()->storeServerList({blocked, boardCard(4, boardReview)}, 17);
    run();
    AnimationClock animations{*executor};
    // Thirty frames of 16 ms, 480 ms in all, let the first lines arrive and the stop reach its
    // height before the starting values are taken.
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    // A QPointer turns null when its widget is deleted, which is how the test tells a line that
    // was kept from one that was made again.
    const QPointer<QWidget> kept = lineOf("KV-3");
    const QPointer<QWidget> going = lineOf("KV-4");
    ASSERT_TRUE(kept && going);
    auto* name = stop.findChild<QWidget*>(QStringLiteral("stopName"));
    auto* column = stop.findChild<QWidget*>(QStringLiteral("routeStopColumn"));
    auto* overflow = stop.findChild<QWidget*>(QStringLiteral("stopOverflow"));
    ASSERT_TRUE(name && column && overflow);
    const QPointer<QWidget> keptName = name;
    const int keptWas = kept->y();
    const int heightWas = stop.height();

    auto newcomer = boardCard(5, boardReview);
    newcomer.openBlockerCount = 1;
    // KV-3 loses its Blocker and the new KV-5 has one, so KV-5 comes above it. Three cards now
    // share two lines, which pushes KV-4 out and brings in the overflow.
    model->store()->storeServerList({boardCard(3, boardReview), boardCard(4, boardReview), newcomer}, 17);
    run();
    ASSERT_EQ(stop.face().lines.size(), 2u);
    EXPECT_EQ(lineOf("KV-3"), kept.data()) << "the line stays with its Task";
    EXPECT_EQ(stop.findChild<QWidget*>(QStringLiteral("stopName")), keptName.data());
    QPointer<QWidget> coming = lineOf("KV-5");
    ASSERT_TRUE(coming && kept);
    EXPECT_NE(app::fadingTextOf(*kept), nullptr) << "its old words fade out where they stood";

    // Four frames are 64 ms, far enough for every motion to have started and too early for it to
    // have ended.
    for (int frame = 0; frame < 4; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    // The layout has already given the line its new y; the motion's offset draws it away from
    // there, so the sum is where the line is seen.
    const double keptMid = kept->y() + app::motionLookOf(*kept).offset.y();
    const double comingMid = drawnOpacity(*coming);
    // A line already deleted counts as 0, which fails the check below that it was still fading at
    // this moment.
    const double goingMid = going ? drawnOpacity(*going) : 0;
    const double overflowMid = drawnOpacity(*overflow);
    const int heightMid = stop.height();
    for (int frame = 0; frame < 40; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    // Widgets given to deleteLater go when this event is delivered, and no event loop runs here to
    // deliver it. Sending it now shows that the kept line survives the clean-up.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->y(), keptWas);
    EXPECT_GT(keptMid, keptWas) << "the kept line glides down";
    EXPECT_LT(keptMid, kept->y());
    EXPECT_GT(comingMid, 0);
    EXPECT_LT(comingMid, 1) << "the new line fades in";
    EXPECT_GT(goingMid, 0) << "the line that goes fades out";
    EXPECT_LT(goingMid, 1);
    EXPECT_TRUE(!going || !going->isVisible());
    EXPECT_TRUE(overflow->isVisible());
    EXPECT_GT(overflowMid, 0);
    EXPECT_LT(overflowMid, 1) << "the overflow fades in";
    EXPECT_GT(stop.height(), heightWas);
    EXPECT_GT(heightMid, heightWas) << "the stop grows on the curve";
    EXPECT_LT(heightMid, stop.height());
    // Once settled, the old words are gone and the kept line is fully opaque again.
    EXPECT_EQ(app::fadingTextOf(*kept), nullptr);
    EXPECT_EQ(drawnOpacity(*kept), 1);
}

// The pointer over a stop darkens its chevron on the hover's curve, with the fill behind it, where
// the chevron took its hovered colour at once while the fill faded in.
TEST_F(ProjectRouteStripTest, AHoveredStopsChevronDarkensWithItsFill)
{
    enterWorkspace();
    AnimationClock animations{*executor};
    app::ProjectRoute route(*model, line());
    route.resize(1000, 240);
    route.show();
    app::RouteStop& stop = *route.stops()[0];
    auto* chevron = stop.findChild<QWidget*>(QStringLiteral("stopChevron"));
    ASSERT_NE(chevron, nullptr);
    // The darkest ink the chevron is drawn in.
    const auto ink = [chevron] {
        const QImage drawn = chevron->grab().toImage();
        // Starts at the lightest value, so a lower lightness means darker ink. Pixels with an
        // alpha of 200 or less, such as soft edges, are left out because they would blur the
        // comparison.
        int darkest = 255;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixelColor(x, y).alpha() > 200) darkest = std::min(darkest, drawn.pixelColor(x, y).lightness());
        return darkest;
    };
    const int resting = ink();
    // The enter event is sent straight to the stop, so the test does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(&stop, &enter);
    for (int frame = 0; frame < 2; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    const int midway = ink();
    // Read at the same frame as the midway ink, after 32 ms, so that the fill and the chevron are
    // compared at one moment of the curve.
    const double fill = stop.highlight();
    for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    const int hovered = ink();
    EXPECT_GT(fill, 0);
    EXPECT_LT(fill, 1);
    EXPECT_LT(hovered, resting);
    EXPECT_LT(midway, resting) << "the chevron darkens as the fill comes in";
    EXPECT_GT(midway, hovered) << "not at once";
}

} // namespace
} // namespace kestrove::test
