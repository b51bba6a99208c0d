#include "KestroveKit/Design/EdgeScroll.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(EdgeScrollTest, SpeedGrowsWithTheSquareOfTheDepthIntoABand)
{
    struct Case {
        double position, start, end;
        double speed;
    };
    const Case cases[] = {
        // 300 points long: bands of 40.
        {150, 0, 300, 0},
        {40, 0, 300, 0},
        {260, 0, 300, 0},
        {39.999, 0, 300, -80},
        {260.001, 0, 300, 80},
        {20, 0, 300, -240},
        {280, 0, 300, 240},
        {0, 0, 300, -720},
        {-50, 0, 300, -720},
        {300, 0, 300, 720},
        {900, 0, 300, 720},
        // 60 points long: bands of 20, offset start.
        {110, 100, 160, -240},
        {120, 100, 160, 0},
        {150, 100, 160, 240},
        // Empty or inverted areas never scroll.
        {5, 10, 10, 0},
        {5, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_NEAR(EdgeScroll::speed(c.position, c.start, c.end), c.speed, 1e-3);
    }
}

} // namespace
} // namespace kestrove
