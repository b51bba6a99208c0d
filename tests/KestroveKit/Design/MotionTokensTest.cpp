/*
 * Checks easing curves through the pair value and time, which run in opposite directions between
 * time and eased value, over the two named tokens and curves built by hand. Exact comparisons
 * guard the ends and tolerances cover the inside.
 */
#include "KestroveKit/Design/Tokens.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrove {
namespace {

using Tokens::Motion::Curve;

TEST(CurveTest, ClampsOutsideTheUnitInterval)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The third curve has control heights of -0.5 and 1.5, outside 0 to 1, yet its ends must still
    // be exact. NaN counts as before the start and gives 0.
    for (const Curve& curve : {Tokens::Motion::easeOutStrong, Tokens::Motion::easeOutGentle, Curve{0.9, -0.5, 0.1, 1.5}}) {
        for (const double before : {0.0, -0.0, -0.5, -1e9, nan}) {
            EXPECT_EQ(curve.value(before), 0);
            EXPECT_EQ(curve.time(before), 0);
        }
        for (const double after : {1.0, 1.0001, 7.0}) {
            EXPECT_EQ(curve.value(after), 1);
            EXPECT_EQ(curve.time(after), 1);
        }
    }
}

TEST(CurveTest, LinearCurveIsTheIdentity)
{
    const Curve linear{0, 0, 1, 1};
    for (double t = 0.01; t < 1; t += 0.0173) {
        EXPECT_NEAR(linear.value(t), t, 1e-11);
        EXPECT_NEAR(linear.time(t), t, 1e-11);
    }
}

TEST(CurveTest, EasedValuesAtHalfTime)
{
    EXPECT_NEAR(Tokens::Motion::easeOutStrong.value(0.5), 0.972, 0.0005);
    EXPECT_NEAR(Tokens::Motion::easeOutGentle.value(0.5), 0.934, 0.0005);
}

TEST(CurveTest, ValueNeverFallsAndTimeInvertsIt)
{
    for (const Curve& curve : {Tokens::Motion::easeOutStrong, Tokens::Motion::easeOutGentle}) {
        double previous = 0;
        for (int step = 0; step <= 2000; ++step) {
            const double t = step / 2000.0;
            const double value = curve.value(t);
            EXPECT_GE(value, previous);
            previous = value;
        }
        // Time goes to value and back, so an error in either direction shows up.
        for (double t = 0.001; t <= 0.999; t += 0.00731)
            EXPECT_NEAR(curve.time(curve.value(t)), t, 1e-9) << t;
    }
}

TEST(CurveTest, CompareAndHashByControlPoints)
{
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Tokens::Motion::easeOutStrong, (Curve{0.16, 1, 0.3, 1}));
    EXPECT_EQ(Tokens::Motion::easeOutGentle, (Curve{0.25, 1, 0.5, 1}));
    EXPECT_NE(std::hash<Curve>{}(Tokens::Motion::easeOutStrong), std::hash<Curve>{}(Tokens::Motion::easeOutGentle));
}

} // namespace
} // namespace kestrove
