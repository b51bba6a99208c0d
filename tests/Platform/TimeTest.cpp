/*
 * Checks conversion between ISO 8601 text and instants, and the clocks that supply instants.
 * Parsing applies the zone offset and keeps fractions down to the clock's tick, while formatting
 * writes UTC with exactly three decimals. A round trip is therefore exact only to the millisecond,
 * and the comparisons allow for that. The wall clocks are tested for control and for agreement
 * with the system, the continuous clock for its order against earlier readings.
 */
#include "Platform/Time.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace kestrove::platform;
using namespace std::chrono;

namespace {

// sys_days counts days from 1970-01-01 in UTC, so the date stands for its midnight. Coarser
// durations such as hours convert to the second parameter without loss.
Instant at(year_month_day date, Instant::duration sinceMidnight = {})
{
    return Instant(sys_days(date)) + sinceMidnight;
}

} // namespace

TEST(Time, ParsesAndWritesBackInUTC)
{
    struct Case {
        const char* text;
        const char* utc;
    };
    // The offset is subtracted from the written time: 04:00 at -0530 is 04:00 plus 5:30, or 09:30
    // UTC. That can cross a day, month or year, so 00:30+01:00 on 1 March lands on 28 February in
    // 2026 but on the 29th in 2024.
    const Case cases[] = {
        {"2026-03-01T09:30:00Z", "2026-03-01T09:30:00.000Z"},
        {"2026-03-01T09:30:00.5Z", "2026-03-01T09:30:00.500Z"},
        {"2026-03-01T09:30:00.123456Z", "2026-03-01T09:30:00.123Z"},
        {"2026-03-01T09:30:00.9999999999999Z", "2026-03-01T09:30:00.999Z"},
        {"2026-03-01T10:30:00+01:00", "2026-03-01T09:30:00.000Z"},
        {"2026-03-01T10:30:00+0100", "2026-03-01T09:30:00.000Z"},
        {"2026-03-01T04:00:00-0530", "2026-03-01T09:30:00.000Z"},
        {"2026-03-01T00:30:00.25+01:00", "2026-02-28T23:30:00.250Z"},
        {"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00.000Z"},
        {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00.000Z"},
        {"2024-02-29T12:00:00Z", "2024-02-29T12:00:00.000Z"},
        {"2000-02-29T12:00:00Z", "2000-02-29T12:00:00.000Z"},
        {"1970-01-01T00:00:00Z", "1970-01-01T00:00:00.000Z"},
        {"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59.999Z"},
        {"1969-12-31T23:59:59.9995Z", "1969-12-31T23:59:59.999Z"},
        {"1960-06-15T12:00:00.001-00:00", "1960-06-15T12:00:00.001Z"},
        {"2026-03-01T23:59:59+23:59", "2026-03-01T00:00:59.000Z"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseISO8601(c.text);
        // A fatal assertion, because the next line dereferences the optional.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(formatISO8601(*parsed), c.utc) << c.text;
        // floor is needed for times before 1970. 23:59:59.9995 lies half a millisecond before the
        // epoch and must round down to .999; a cast that truncates toward zero would give the
        // epoch itself.
        EXPECT_EQ(parseISO8601(c.utc), floor<milliseconds>(*parsed)) << c.text;
    }
}

TEST(Time, KeepsFractionsToTheClocksPrecision)
{
    const auto whole = parseISO8601("2026-03-01T09:30:00Z");
    const auto fine = parseISO8601("2026-03-01T09:30:00.123456789123Z");
    ASSERT_TRUE(whole && fine);
    // The tick of the system clock depends on the standard library. The cast cuts the expected
    // value to that tick, so a microsecond clock expects 123456 microseconds. The digits after the
    // ninth are dropped.
    EXPECT_EQ(*fine - *whole, duration_cast<Instant::duration>(nanoseconds(123456789)));
}

TEST(Time, RejectsWhatIsNotAnInstant)
{
    // Parsing is strict about shape and about values: fixed digit counts, capital T and Z, nothing
    // before or after, and real calendar dates. 1900 was no leap year because it divides by 100
    // but not by 400. A second of 60 and an hour of 24 are refused too.
    const char* cases[] = {
        "",
        "2026-03-01",
        "2026-03-01T09:30:00",       // no zone
        "2026-03-01T09:30Z",         // no seconds
        "2026-02-30T09:30:00Z",
        "2025-02-29T09:30:00Z",
        "1900-02-29T09:30:00Z",
        "2026-13-01T09:30:00Z",
        "2026-00-01T09:30:00Z",
        "2026-03-00T09:30:00Z",
        "2026-03-01T24:00:00Z",
        "2026-03-01T09:60:00Z",
        "2026-03-01T09:30:60Z",
        "2026-03-01t09:30:00Z",
        "2026-03-01T09:30:00z",
        "2026-03-01 09:30:00Z",
        "2026-3-01T09:30:00Z",
        "2026-03-01T9:30:00Z",
        "2026-03-01T09:30:00.Z",
        "2026-03-01T09:30:00,5Z",
        "2026-03-01T09:30:00ZZ",
        "2026-03-01T09:30:00Z ",
        " 2026-03-01T09:30:00Z",
        "2026-03-01T09:30:00+01",
        "2026-03-01T09:30:00+1:00",
        "2026-03-01T09:30:00+01:0",
        "2026-03-01T09:30:00+01:60",
        "2026-03-01T09:30:00+24:00",
        "2026-03-01T09:30:00+01:00:00",
        "+2026-03-01T09:30:00Z",
        "1600-01-01T00:00:00Z",      // before what the clock holds
    };
    for (const char* text : cases)
        EXPECT_EQ(parseISO8601(text), std::nullopt) << text;
}

TEST(Time, ParsesToTheEdgesOfTheClock)
{
    // Rounding inward keeps both edges inside the clock's range. Whole seconds are used because
    // formatting drops anything finer than a millisecond, which would break the exact comparison
    // below.
    const Instant first = ceil<seconds>(Instant::min());
    const Instant last = floor<seconds>(Instant::max()) - seconds(1);
    for (const Instant edge : {first, last}) {
        const auto text = formatISO8601(edge);
        EXPECT_EQ(parseISO8601(text), edge) << text;
    }
    // Whether these years fit depends on the tick: 64-bit nanoseconds reach only from about 1677
    // to 2262. Refusing them is fine, but a wrapped, wrong instant is not.
    for (const char* far : {"0000-01-01T00:00:00.000Z", "9999-12-31T23:59:59.999Z"}) {
        const auto parsed = parseISO8601(far);
        EXPECT_TRUE(!parsed || formatISO8601(*parsed) == far) << far;
    }
}

TEST(Time, FormatTruncatesTowardThePast)
{
    const Instant epoch{};
    struct Case {
        Instant instant;
        const char* text;
    };
    // One millisecond and one nanosecond before the epoch is -1.000001 ms, which floors to -2 ms
    // and prints as .998.
    const Case cases[] = {
        {epoch, "1970-01-01T00:00:00.000Z"},
        {epoch - nanoseconds(1), "1969-12-31T23:59:59.999Z"},
        {epoch - milliseconds(1) - nanoseconds(1), "1969-12-31T23:59:59.998Z"},
        {at(2026y / March / 1, hours(9) + minutes(30) + microseconds(123999)),
         "2026-03-01T09:30:00.123Z"},
        {at(1900y / January / 1) - microseconds(1), "1899-12-31T23:59:59.999Z"},
        {at(2024y / February / 29, hours(23) + minutes(59) + seconds(59) + milliseconds(999)),
         "2024-02-29T23:59:59.999Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatISO8601(c.instant), c.text);
}

TEST(Time, FixedWallClockMovesOnlyWhenTold)
{
    const Instant start = at(2026y / March / 1);
    FixedWallClock clock(start);
    // Reading through the base class shows that changes made on the fixed clock reach code that
    // knows only the interface.
    const WallClock& wall = clock;
    EXPECT_EQ(wall.now(), start);
    clock.advance(seconds(90));
    EXPECT_EQ(wall.now(), start + seconds(90));
    clock.set(start - hours(1));
    EXPECT_EQ(wall.now(), start - hours(1));

    // Four threads each add 1000 steps of 1 ms, so exactly 4 s must be gained. An update lost
    // between threads would leave the total short.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                clock.advance(milliseconds(1));
        });
    // Joining comes before the read so that every step has been counted, and a std::thread
    // destroyed while still joinable would end the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wall.now(), start - hours(1) + seconds(4));
}

TEST(Time, SystemWallClockReadsTheSystemClock)
{
    const SystemWallClock clock;
    // Readings taken on both sides bracket the tested one. Equality is allowed because several
    // calls can fall within one tick.
    const auto before = system_clock::now();
    const auto read = clock.now();
    EXPECT_LE(before, read);
    EXPECT_LE(read, system_clock::now());
}

// Checked at compile time: the type has the members that chrono expects of a clock. is_steady is
// only a declared promise, which the loop below puts to the test.
static_assert(is_clock_v<ContinuousClock>);
static_assert(ContinuousClock::is_steady);

TEST(Time, ContinuousClockNeverGoesBackAndIsNeverBehindTheMonotonicClock)
{
    auto previous = ContinuousClock::now();
    for (int i = 0; i < 1000; ++i) {
        // The monotonic clock has to be read first. Read second, it could be ahead by the time
        // that passed between the two calls. Durations are compared because time points of
        // different clocks do not mix.
        const auto monotonic = steady_clock::now().time_since_epoch();
        const auto next = ContinuousClock::now();
        EXPECT_LE(previous, next);
#if defined(__linux__)
        // Boot time is monotonic time plus time spent suspended.
        EXPECT_LE(monotonic, next.time_since_epoch());
#endif
        previous = next;
    }
}
