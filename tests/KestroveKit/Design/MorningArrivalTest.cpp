/*
 * Checks an opening animation in which a rule draws, a line runs past stops, and each stop riffles
 * its digits before showing its count. makeStops fixes the reach times and riffle texts from the
 * counts and a seed, and frame is then a function of the stops and two elapsed times.
 * MorningArrivalRun supplies those times: it must be opened before it can depart, and finishing is
 * final. The day key serves both as the source of the seed and as the test for whether to play
 * again.
 */
#include "KestroveKit/Design/FlapPlan.h"
#include "KestroveKit/Design/MorningArrival.h"
#include "KestroveKit/Design/MorningArrivalRun.h"
#include "Platform/Calendar.h"
#include "tests/KestroveKit/Design/DesignTolerance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using Cell = MorningArrival::Cell;
using std::chrono::milliseconds;


TEST(MorningArrivalStopsTest, ReachTimesFollowTheEasedLine)
{
    struct Case {
        std::vector<std::int64_t> counts;
        std::vector<double> reachedAt;
    };
    // The last stop is reached at about 0.496 s whether there are two stops or three. The line
    // eases out and so covers its first half quickly, which puts the middle of three stops at
    // 0.107 s instead of halfway in time.
    const Case cases[] = {
        {{}, {}},
        {{4}, {0}},
        {{4, 5}, {0, 0.49640269892343086}},
        {{4, 5, 6}, {0, 0.10696960659993646, 0.49640269892343086}},
    };
    for (const Case& c : cases) {
        const auto stops = MorningArrival::makeStops(c.counts, 99);
        // The loop below indexes the expected times by stop, so a size mismatch has to end the
        // test here.
        ASSERT_EQ(stops.size(), c.reachedAt.size());
        for (std::size_t i = 0; i < stops.size(); ++i)
            EXPECT_NEAR(stops[i].reachedAt, c.reachedAt[i], tolerance) << c.counts.size() << " stops, stop " << i;
    }
}

TEST(MorningArrivalStopsTest, RiffleStepFitsTheCountsFlipsIntoTheWindow)
{
    struct Case {
        std::int64_t count;
        double step;
    };
    // The step is a third of what remains of 0.4 s after the digits' flip time. For 42 the flip
    // takes 0.312, leaving 0.088, or 0.0293 per frame. Six digits need 0.408, which is more than
    // the window, so the step is held at 0 and does not go negative.
    const Case cases[] = {
        {0, 0.03733333333333335},       {7, 0.03733333333333335},      {42, 0.02933333333333334},
        {512, 0.021333333333333353},    {99999, 0.005333333333333336}, {123456, 0},
        {123456789, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MorningArrival::Stop stop{c.count, 0.25, {}};
        EXPECT_NEAR(stop.riffleStep(), c.step, tolerance);
        // The number of frames sets the delay, not their text, so single letters will do even for
        // long counts.
        stop.riffle = {"A", "B", "C"};
        const std::size_t digits = std::to_string(c.count).size();
        // For 42 the count appears at 0.25 + 0.088 = 0.338 and settles 0.312 later, at 0.65. Up to
        // five digits, a stop thus settles 0.4 s after it is reached.
        EXPECT_NEAR(stop.valueAt(), 0.25 + 3 * c.step, tolerance);
        EXPECT_NEAR(stop.settledAt(), stop.valueAt() + FlapSequence::duration(digits), tolerance);
    }
}

TEST(MorningArrivalStopsTest, RifflesAreRepeatableAndNeverHintAtTheCount)
{
    // The list mixes zeros, a negative count and one to four digits; -4 has to turn into 0.
    const std::vector<std::int64_t> counts{3, 0, 90, 1205, -4, 8};
    const auto stops = MorningArrival::makeStops(counts, MorningArrival::seed("2026-03-02"));
    EXPECT_EQ(stops, MorningArrival::makeStops(counts, MorningArrival::seed("2026-03-02")));
    EXPECT_NE(stops, MorningArrival::makeStops(counts, MorningArrival::seed("2026-03-03")));

    EXPECT_EQ(stops[4].count, 0);
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.count);
        EXPECT_EQ(stop.isLit(), stop.count > 0);
        // A count of 0 has no riffle, so the frame checks below do not apply to it.
        if (stop.count == 0) {
            EXPECT_TRUE(stop.riffle.empty());
            continue;
        }
        const std::string digits = std::to_string(stop.count);
        ASSERT_EQ(stop.riffle.size(), 3u);
        for (std::size_t round = 0; round < 3; ++round) {
            const std::string& frame = stop.riffle[round];
            ASSERT_EQ(frame.size(), digits.size());
            for (std::size_t j = 0; j < digits.size(); ++j) {
                const char shown = frame[j];
                EXPECT_NE(joined(FlapSequence::alphabet()).find(shown), std::string::npos);
                // A frame may show letters or digits above the real one, but not the real digit or
                // a lower one. For a 3, the digits 0 to 3 are ruled out and 4 to 9 remain.
                EXPECT_FALSE(shown >= '0' && shown <= digits[j]) << frame;
                if (round > 0) {
                    const char before = stop.riffle[round - 1][j];
                    // A repeated character would leave the tile standing still for a round.
                    EXPECT_NE(shown, before);
                    // A digit followed by its successor would look like counting up. The range
                    // stops at 8 because the character after '9' is not a digit.
                    if (before >= '0' && before <= '8') {
                        EXPECT_NE(shown, before + 1);
                    }
                }
            }
        }
    }

    // A count of 0 draws nothing: the stops after it riffle as if it were not there.
    const auto without = MorningArrival::makeStops({3, 90, 1205, 8}, MorningArrival::seed("2026-03-02"));
    // Dropping the two zero counts moves 90 from index 2 to 1, and 8 from index 5 to 3.
    EXPECT_EQ(stops[2].riffle, without[1].riffle);
    EXPECT_EQ(stops[5].riffle, without[3].riffle);
}

TEST(MorningArrivalStopsTest, RiffleDrawsFromSplitMix64)
{
    // SplitMix64 from state 0 first gives 0xE220A8397B1DCDAF; 31 candidates remain for the digit 1
    // (the board alphabet less 0 and 1), and that draw picks the 17th, T.
    std::uint64_t state = 0;
    // The state is passed by reference and moves on with each draw, so the order of the draws is
    // part of the result.
    const auto frames = MorningArrival::riffle("1", state);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], "T");
    // One digit over three rounds takes three draws, and each adds the constant once. The product
    // wraps modulo 2^64, just as the unsigned state does.
    EXPECT_EQ(state, 3 * 0x9E3779B97F4A7C15ull);

    // The stops' generator starts one step on from the seed.
    std::uint64_t fromSeed = 7 + 0x9E3779B97F4A7C15ull;
    EXPECT_EQ(MorningArrival::makeStops({1}, 7)[0].riffle, MorningArrival::riffle("1", fromSeed));
}

TEST(MorningArrivalFrameTest, BeforeDepartureOnlyTheRuleDraws)
{
    const auto stops = MorningArrival::makeStops({2, 0}, 1);
    // No departure yet and a departure still 0.01 s away must draw the same frame.
    for (const std::optional<double> departure : {std::optional<double>(), std::optional<double>(-0.01)}) {
        const auto frame = MorningArrival::frame(stops, departure, 0.11);
        // The rule takes 0.22 s from opening, so 0.11 s is half of its time and the easing is read
        // at 0.5.
        EXPECT_NEAR(frame.rule, Tokens::Motion::easeOutStrong.value(0.5), tolerance);
        EXPECT_EQ(frame.line, 0);
        EXPECT_EQ(frame.lit, 0);
        EXPECT_EQ(frame.stops, (std::vector<MorningArrival::StopFrame>{{2, false, Cell::blank(), false},
                                                                       {0, false, Cell::blank(), false}}));
    }
    EXPECT_EQ(MorningArrival::frame({}, std::nullopt, 1).rule, 1);
    EXPECT_EQ(MorningArrival::frame({}, std::nullopt, 0).rule, 0);
}

TEST(MorningArrivalFrameTest, StopsLightRiffleAndShowTheirCounts)
{
    const auto stops = MorningArrival::makeStops({0, 42, 7}, 5);
    const auto& mid = stops[1];
    const double step = mid.riffleStep();
    // The cases below look 0.001 s before this stop is reached, which makes sense only if that
    // time lies after the departure.
    ASSERT_GT(mid.reachedAt, 0.05);

    struct Case {
        double time;
        bool zeroDot;
        MorningArrival::StopFrame middle;
    };
    // Each riffle frame covers a half-open span: it appears at its start time and holds until the
    // next one begins, so 0.999 of a step still shows the first. At valueAt the count replaces the
    // last frame and the final flag turns true. The stop with count 0 is marked while the line
    // runs and loses its mark at 0.7.
    const Case cases[] = {
        {0, true, {42, false, Cell::blank(), false}},
        {mid.reachedAt - 0.001, true, {42, false, Cell::blank(), false}},
        {mid.reachedAt, true, {42, true, Cell::riffleFrame(mid.riffle[0]), false}},
        {mid.reachedAt + step * 0.999, true, {42, true, Cell::riffleFrame(mid.riffle[0]), false}},
        {mid.reachedAt + step, true, {42, true, Cell::riffleFrame(mid.riffle[1]), false}},
        {mid.reachedAt + 2.5 * step, true, {42, true, Cell::riffleFrame(mid.riffle[2]), false}},
        {mid.valueAt(), true, {42, true, Cell::value("42"), true}},
        {0.7, false, {42, true, Cell::value("42"), true}},
        {0.979, false, {42, true, Cell::value("42"), true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The second time counts from opening, the first from departure; 0.22 is the shortest
        // distance the run allows between them.
        const auto frame = MorningArrival::frame(stops, c.time, c.time + 0.22);
        ASSERT_EQ(frame.stops.size(), 3u);
        EXPECT_EQ(frame.stops[0], (MorningArrival::StopFrame{0, c.zeroDot, Cell::blank(), false}));
        EXPECT_EQ(frame.stops[1], c.middle);
        // The line takes 0.7 s. Later cases pass a fraction above 1, where the easing has to stay
        // at its end value.
        EXPECT_NEAR(frame.line, Tokens::Motion::easeOutGentle.value(c.time / 0.7), tolerance);
    }
}

TEST(MorningArrivalFrameTest, GlowFadesAfterArrivalThenTheBoardStands)
{
    const auto stops = MorningArrival::makeStops({0, 3}, 2);
    EXPECT_EQ(MorningArrival::frame(stops, 0.69, 1).lit, 1);
    // The glow holds until the line arrives at 0.7 and fades over the next 0.28 s, so 0.84 is
    // halfway through the fade.
    EXPECT_NEAR(MorningArrival::frame(stops, 0.84, 1).lit, 1 - Tokens::Motion::easeOutGentle.value(0.5), tolerance);

    for (const double t : {0.98, 5.0}) {
        // From 0.98 on the finished board is returned whatever the opening time says: the rule is
        // complete although 0 is passed for it.
        const auto frame = MorningArrival::frame(stops, t, 0);
        EXPECT_EQ(frame.rule, 1);
        EXPECT_EQ(frame.line, 1);
        EXPECT_EQ(frame.lit, 0);
        EXPECT_EQ(frame.stops, (std::vector<MorningArrival::StopFrame>{{0, false, Cell::blank(), false},
                                                                       {3, true, Cell::value("3"), true}}));
    }

    // With no stops the rule, line and glow still run; 0.35 of 0.7 s puts the line's easing at
    // 0.5.
    const auto empty = MorningArrival::frame({}, 0.35, 0.57);
    EXPECT_TRUE(empty.stops.empty());
    EXPECT_EQ(empty.rule, 1);
    EXPECT_NEAR(empty.line, Tokens::Motion::easeOutGentle.value(0.5), tolerance);
    EXPECT_EQ(empty.lit, 1);
}

TEST(MorningArrivalTest, DayKeysSeedsAndWhenToPlay)
{
    const auto utc = platform::Calendar::utc();
    const auto tokyo = platform::Calendar::zone("Asia/Tokyo");
    // The zone lookup can come back empty, and tokyo is dereferenced below.
    ASSERT_TRUE(tokyo);
    EXPECT_EQ(MorningArrival::dayKey(utc.instant(2026, 3, 2, 12), utc), "2026-03-02");
    // Tokyo is nine hours ahead, so 20:30 UTC is 05:30 on the next day there, and the same instant
    // has two day keys.
    const platform::Instant lateEvening = utc.instant(2026, 3, 1, 20, 30);
    EXPECT_EQ(MorningArrival::dayKey(lateEvening, utc), "2026-03-01");
    EXPECT_EQ(MorningArrival::dayKey(lateEvening, *tokyo), "2026-03-02");

    EXPECT_EQ(MorningArrival::seed(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(MorningArrival::seed("a"), 0xAF63DC4C8601EC8Cull);
    // Over scalars, not bytes: "é" is one step with 0xE9.
    EXPECT_EQ(MorningArrival::seed("\u00E9"), 0xAF64644C8602D3A4ull);

    // Playing needs the first argument to be true and the stored day to differ from today; having
    // no stored day counts as different.
    EXPECT_TRUE(MorningArrival::shouldPlay(true, std::nullopt, "2026-03-02"));
    EXPECT_TRUE(MorningArrival::shouldPlay(true, "2026-03-01", "2026-03-02"));
    EXPECT_FALSE(MorningArrival::shouldPlay(true, "2026-03-02", "2026-03-02"));
    EXPECT_FALSE(MorningArrival::shouldPlay(false, std::nullopt, "2026-03-02"));
}

TEST(MorningArrivalTest, WhichInputsInterrupt)
{
    using Input = MorningArrival::Input;
    EXPECT_TRUE(Input::key().interrupts());
    EXPECT_TRUE(Input::click().interrupts());
    EXPECT_TRUE(Input::scroll(0, -3).interrupts());
    EXPECT_TRUE(Input::scroll(0.5, 0).interrupts());
    EXPECT_FALSE(Input::scroll(0, 0).interrupts());
    // Negative zero equals zero, so it counts as no movement, while a non-zero amount on either
    // axis interrupts.
    EXPECT_FALSE(Input::scroll(-0.0, -0.0).interrupts());
}

// GoogleTest builds a new fixture for each test, so each one starts with a run that has not been
// opened.
class MorningArrivalRunTest : public ::testing::Test {
protected:
    const platform::Instant opened = platform::Calendar::utc().instant(2026, 3, 2, 8);
    MorningArrivalRun run;
};

TEST_F(MorningArrivalRunTest, OpensOnceAndDepartsOnceAfterTheRule)
{
    // A departure before opening is ignored and leaves the run equal to a new one.
    run.depart(opened);
    EXPECT_EQ(run, MorningArrivalRun());

    run.open(opened);
    // The second call changes nothing; taking it would restart the clock in the middle of the
    // animation.
    run.open(opened + milliseconds(500));
    EXPECT_TRUE(run.isPlaying());
    EXPECT_EQ(run.openedAt(), opened);
    EXPECT_EQ(run.endsAt(), std::nullopt);

    // A departure at 100 ms is held back until the rule has finished at 220 ms. The end follows
    // 980 ms after departure, at 1200 ms.
    run.depart(opened + milliseconds(100));
    EXPECT_EQ(run.departedAt(), opened + milliseconds(220));
    run.depart(opened + milliseconds(2000));
    EXPECT_EQ(run.departedAt(), opened + milliseconds(220));
    EXPECT_EQ(run.endsAt(), opened + milliseconds(1200));

    MorningArrivalRun late;
    late.open(opened);
    // After the rule is done there is nothing to wait for, so the departure keeps its own time.
    late.depart(opened + milliseconds(1000));
    EXPECT_EQ(late.departedAt(), opened + milliseconds(1000));
}

TEST_F(MorningArrivalRunTest, FinishEndsItForGood)
{
    run.open(opened);
    run.depart(opened + milliseconds(300));
    // Finishing clears the departure but keeps the opening time, and the later open and depart
    // calls cannot start the run again.
    run.finish();
    EXPECT_FALSE(run.isPlaying());
    EXPECT_EQ(run.openedAt(), opened);
    EXPECT_EQ(run.departedAt(), std::nullopt);
    EXPECT_EQ(run.endsAt(), std::nullopt);
    EXPECT_EQ(run.clock(opened + milliseconds(400)), std::nullopt);

    run.open(opened + milliseconds(500));
    run.depart(opened + milliseconds(600));
    EXPECT_FALSE(run.isPlaying());
    EXPECT_EQ(run.openedAt(), opened);
    EXPECT_EQ(run.departedAt(), std::nullopt);
}

TEST_F(MorningArrivalRunTest, ClockGivesBothTimesInSeconds)
{
    EXPECT_EQ(run.clock(opened), std::nullopt);
    run.open(opened);

    const auto justOpened = run.clock(opened + milliseconds(50));
    ASSERT_TRUE(justOpened);
    EXPECT_NEAR(justOpened->sinceOpening, 0.05, tolerance);
    EXPECT_EQ(justOpened->sinceDeparture, std::nullopt);
    // An instant before the opening gives 0, not a negative time.
    EXPECT_EQ(run.clock(opened - milliseconds(50))->sinceOpening, 0);

    run.depart(opened + milliseconds(400));
    // One millisecond before departure there is no departure time yet; at the departure itself it
    // is exactly 0.
    EXPECT_EQ(run.clock(opened + milliseconds(399))->sinceDeparture, std::nullopt);
    // At 650 ms the two clocks read 0.65 s since opening and 650 - 400 = 250 ms, or 0.25 s, since
    // departure.
    const auto moving = run.clock(opened + milliseconds(650));
    ASSERT_TRUE(moving);
    EXPECT_NEAR(moving->sinceOpening, 0.65, tolerance);
    ASSERT_TRUE(moving->sinceDeparture);
    EXPECT_NEAR(*moving->sinceDeparture, 0.25, tolerance);
    EXPECT_EQ(run.clock(opened + milliseconds(400))->sinceDeparture, 0.0);
}

} // namespace
} // namespace kestrove
