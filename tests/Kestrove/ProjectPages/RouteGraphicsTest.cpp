#include "Kestrove/Route/RouteKestrove.h"
#include "Kestrove/Route/RouteLine.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Views/ProgressLine.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

TEST(RouteKestrove, TheNumberShrinksFromAHundred)
{
    EXPECT_EQ(app::RouteKestrove::numberSize(99), 11);
    EXPECT_EQ(app::RouteKestrove::numberSize(100), 8);
    app::RouteKestrove stop(0, RouteColour::red);
    EXPECT_EQ(stop.size(), QSize(24, 24));
}

// The old figure stays drawn beside the new one until the roll ends on the new count; without an
// animation the stop changes at once.
TEST(RouteKestrove, ANewCountRollsInOnlyUnderAnAnimation)
{
    app::RouteKestrove stop(3, RouteColour::red);
    stop.apply(4, RouteColour::red);
    EXPECT_FALSE(stop.rolling());
    EXPECT_EQ(stop.leavingCount(), 4);

    stop.apply(5, RouteColour::red, &app::Animation::gentle());
    EXPECT_TRUE(stop.rolling());
    EXPECT_EQ(stop.leavingCount(), 4);
    EXPECT_EQ(stop.count(), 5);
    stop.grab();
    stepMotions(stop, 1);
    EXPECT_FALSE(stop.rolling());
    EXPECT_EQ(stop.count(), 5);

    // An unchanged count, or only a new colour, does not roll.
    stop.apply(5, RouteColour::blue, &app::Animation::gentle());
    EXPECT_FALSE(stop.rolling());

    stop.apply(6, RouteColour::blue);
    stop.apply(0, RouteColour::blue);
    EXPECT_FALSE(stop.rolling());
    stop.apply(2, RouteColour::blue);
    EXPECT_FALSE(stop.rolling());
    EXPECT_EQ(stop.leavingCount(), 2);
}

class RouteKestroveFaces : public ManualClockViewTest {};

// Between the empty ring and the numbered disc the two faces cross-fade on the roll given, frame by
// frame, the old one fading as the new one comes; without a roll the new face shows at once.
TEST_F(RouteKestroveFaces, TheRingAndTheDiscCrossFadeOnTheRoll)
{
    struct Case {
        std::int64_t from, to;
        bool rolls;
    };
    for (const auto& [from, to, rolls] : std::vector<Case>{{0, 1, true}, {1, 0, true}, {0, 1, false}, {1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to << (rolls ? " on a roll" : " at once"));
        QWidget canvas;
        paintGalleryCanvas(canvas, Appearance::light);
        app::setMotionExecutor(canvas, executor);
        auto* stop = new app::RouteKestrove(from, RouteColour::blue, &canvas);
        canvas.resize(app::RouteKestrove::side, app::RouteKestrove::side);
        canvas.show();
        AnimationClock clock{*executor};
        // On the disc's rim, outside the ring's: the route colour on the disc, the canvas by the ring.
        const auto rim = [&] { return canvas.grab().toImage().pixelColor(12, 2); };
        const QColor was = rim();
        stop->apply(to, RouteColour::blue, rolls ? &app::Animation::gentle() : nullptr);
        std::vector<QColor> frames;
        for (int frame = 0; frame < 40; ++frame) {
            frames.push_back(rim());
            playFrame(*executor, clock, 16ms);
        }
        const QColor end = rim();
        ASSERT_NE(was, end);
        if (!rolls) {
            EXPECT_EQ(frames.front(), end);
            continue;
        }
        EXPECT_EQ(frames.front(), was);
        const auto between = [](int a, int b, int at) { return at > std::min(a, b) && at < std::max(a, b); };
        int midway = 0;
        for (const QColor& seen : frames)
            midway += between(was.red(), end.red(), seen.red()) && between(was.green(), end.green(), seen.green()) &&
                      between(was.blue(), end.blue(), seen.blue());
        EXPECT_GT(midway, 3) << "the faces cross-fade over several frames";
        EXPECT_EQ(frames.back(), end);
    }
}

// Only the progress line is heard, as one line; the stop and the line behind stops are not.
TEST(RouteGraphics, OnlyTheProgressLineIsHeard)
{
    app::RouteKestrove stop(3, RouteColour::red);
    app::RouteLine line({5, RouteColour::blue, 8, 0, 0, false, 0});
    app::ProgressLine progress({3, 5, Tokens::Palette::positive, "steps"});
    // Shown, so that only what is not read reads as invisible.
    for (QWidget* view : std::initializer_list<QWidget*>{&stop, &line, &progress}) view->show();
    EXPECT_TRUE(accessibleRead(stop).hidden);
    EXPECT_TRUE(accessibleRead(line).hidden);
    const auto heard = accessibleRead(progress);
    EXPECT_FALSE(heard.hidden);
    EXPECT_EQ(heard.name, QStringLiteral("3 of 5 steps done"));
    EXPECT_EQ(heard.children, 0);
}

TEST(RouteLine, TheCapsuleRunsFromTheFirstStopToTheLastAndTheDashesBeyond)
{
    struct Case {
        const char* name;
        app::RouteLineInput input;
        double width;
        app::RouteLineGeometry expected;
    };
    const Case cases[] = {
        {"five full cells", {5, RouteColour::blue, 8, 0, 0, false, 0}, 600, {113.6, 486.4, 0, 0}},
        {"one stop draws nothing", {1, RouteColour::blue, 8, 0, 0, false, 0}, 200, {200, 0, 0, 0}},
        {"one stop running on", {1, RouteColour::blue, 8, 0, 0, false, 40}, 200, {200, 0, 24, 240}},
        {"ends at a slim stop", {3, RouteColour::blue, 16, 1, 96, true, 0}, 600, {96, 504, 0, 0}},
        {"slim cells inside", {4, RouteColour::blue, 16, 1, 96, false, 16}, 600, {152, 448, 472, 616}},
        {"no stops", {0, RouteColour::blue, 16, 0, 0, false, 0}, 0, {0, 0, 0, 0}},
    };
    for (const auto& [name, input, width, expected] : cases) {
        SCOPED_TRACE(name);
        const auto geometry = app::routeLineGeometry(input, width);
        EXPECT_NEAR(geometry.cellWidth, expected.cellWidth, 1e-9);
        EXPECT_NEAR(geometry.length, expected.length, 1e-9);
        EXPECT_NEAR(geometry.dashesFrom, expected.dashesFrom, 1e-9);
        EXPECT_NEAR(geometry.dashesTo, expected.dashesTo, 1e-9);
    }
}

} // namespace
} // namespace kestrove::test
