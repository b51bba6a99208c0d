#include "Kestrove/Route/RouteKestrove.h"
#include "Kestrove/Route/RouteLine.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Views/ProgressLine.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(RouteKestrove, TheNumberShrinksFromAHundred)
{
    EXPECT_EQ(app::RouteKestrove::numberSize(99), 11);
    EXPECT_EQ(app::RouteKestrove::numberSize(100), 8);
    app::RouteKestrove stop(0, RouteColour::red);
    EXPECT_EQ(stop.size(), QSize(24, 24));
}

// The old figure stays drawn beside the new one until the roll ends on the new count; without an
// animation, or to and from the empty ring, the stop changes at once.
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stop.rolling(); }, 3000));
    EXPECT_EQ(stop.count(), 5);

    // An unchanged count, or only a new colour, does not roll.
    stop.apply(5, RouteColour::blue, &app::Animation::gentle());
    EXPECT_FALSE(stop.rolling());

    stop.apply(6, RouteColour::blue, &app::Animation::gentle());
    stop.apply(0, RouteColour::blue, &app::Animation::gentle());
    EXPECT_FALSE(stop.rolling());
    stop.apply(2, RouteColour::blue, &app::Animation::gentle());
    EXPECT_FALSE(stop.rolling());
    EXPECT_EQ(stop.leavingCount(), 2);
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
