#include "Kestrove/Route/RouteKestrove.h"
#include "Kestrove/Route/RouteLine.h"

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
