/*
 * Checks how ui::IO turns instants and calendar dates into the short texts a user reads, with both
 * the zone and the present moment held fixed. The fixture sets TZ and replaces io.Now, so the
 * wanted strings do not depend on the machine or the day of the run. Several tests switch io.Zulu
 * on the same object to compare local time with UTC for one instant.
 */
#include "internal/ui/IO.h"

#include "internal/api/Time.h"

#include "Platform/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>

namespace ui = kestrove::ui;
using kestrove::platform::Instant;
using namespace std::chrono_literals;

namespace {

// Text that does not parse is recorded as a failure, and the test goes on with a default Instant.
Instant at(const char* text)
{
    auto parsed = kestrove::platform::parseISO8601(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(Instant{});
}

// Central European time (UTC+1, UTC+2 from the last Sunday of March to the last Sunday of
// October) written as a POSIX rule, so no zone database is needed.
class UiTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because the pointer from getenv may become invalid at the setenv
        // below. An unset TZ leaves savedZone empty, so TearDown can tell it from a TZ set to "".
        if (const char* previous = std::getenv("TZ")) savedZone = previous;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
        setNow("2026-03-10T12:00:00Z");
    }
    void TearDown() override
    {
        // The zone belongs to the whole process, so tests that run later would inherit the rule
        // set here.
        if (savedZone) ::setenv("TZ", savedZone->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

    void setNow(const char* text)
    {
        Instant now = at(text);
        // Captured by value, because the local now is gone when setNow returns.
        io.Now = [now] { return now; };
    }

    std::optional<std::string> savedZone;
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // Declared after the streams it is built from, since members are initialised in order of
    // declaration.
    ui::IO io{in, out, err};
};

TEST_F(UiTime, ClockLocalAndZulu)
{
    // UTC+1 turns 08:05 into 09:05 and 23:30 into 00:30 of the next day. Seconds are dropped, not
    // rounded: 08:05:59 in summer gives 10:05.
    EXPECT_EQ(io.Clock(at("2026-03-10T08:05:00Z")), "09:05");
    EXPECT_EQ(io.Clock(at("2026-07-01T08:05:59Z")), "10:05"); // summer time
    EXPECT_EQ(io.Clock(at("2026-03-10T23:30:00Z")), "00:30");
    io.Zulu = true;
    EXPECT_EQ(io.Clock(at("2026-03-10T08:05:00Z")), "08:05Z");
    EXPECT_EQ(io.Clock(at("2026-03-10T23:30:00Z")), "23:30Z");
}

TEST_F(UiTime, StampAndDay)
{
    // The year appears when it differs from the present one, whether earlier or later.
    EXPECT_EQ(io.Stamp(at("2026-03-05T08:05:00Z")), "5 Mar 09:05");
    EXPECT_EQ(io.Day(at("2026-03-05T08:05:00Z")), "5 Mar");
    EXPECT_EQ(io.Stamp(at("2025-11-20T16:00:00Z")), "20 Nov 2025 17:00");
    EXPECT_EQ(io.Day(at("2025-11-20T16:00:00Z")), "20 Nov 2025");
    EXPECT_EQ(io.Day(at("2027-01-02T10:00:00Z")), "2 Jan 2027");
    io.Zulu = true;
    EXPECT_EQ(io.Stamp(at("2026-03-05T08:05:00Z")), "5 Mar 08:05Z");
    EXPECT_EQ(io.Day(at("2026-03-05T08:05:00Z")), "5 Mar");
}

// The year is that of the zone in use, for the time and for now alike.
TEST_F(UiTime, YearsComparedInTheZoneUsed)
{
    Instant newYearsEve = at("2025-12-31T23:30:00Z"); // 00:30 on 1 January 2026 in Berlin
    EXPECT_EQ(io.Stamp(newYearsEve), "1 Jan 00:30");
    io.Zulu = true;
    EXPECT_EQ(io.Stamp(newYearsEve), "31 Dec 2025 23:30Z");

    setNow("2026-12-31T23:30:00Z"); // already 2027 in Berlin
    io.Zulu = false;
    // Local now is 00:30 on 1 January 2027, so a day in 2026 shows its year; in UTC it is still
    // 2026 and the year is left out.
    EXPECT_EQ(io.Day(at("2026-12-31T12:00:00Z")), "31 Dec 2026");
    EXPECT_EQ(io.Date("2026-12-31"), "31 Dec 2026");
    io.Zulu = true;
    EXPECT_EQ(io.Day(at("2026-12-31T12:00:00Z")), "31 Dec");
    EXPECT_EQ(io.Date("2026-12-31"), "31 Dec");
}

TEST_F(UiTime, Date)
{
    struct Case {
        const char* text;
        const char* want;
    };
    // Text that is not a real date in the form YYYY-MM-DD comes back as it was. 2024 is a leap
    // year and 2026 is not, so just one of the two 29 February rows is reformatted.
    const Case cases[] = {
        {"2026-03-05", "5 Mar"},
        {"2026-12-25", "25 Dec"},
        {"2025-12-01", "1 Dec 2025"},
        {"2024-02-29", "29 Feb 2024"},
        {"2026-02-29", "2026-02-29"},
        {"2026-13-01", "2026-13-01"},
        {"2026-00-10", "2026-00-10"},
        {"2026-3-5", "2026-3-5"},
        {"2026-03-05T10:00:00Z", "2026-03-05T10:00:00Z"},
        {"abcd-ef-gh", "abcd-ef-gh"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(io.Date(c.text), c.want) << c.text;
}

TEST_F(UiTime, AgoBoundaries)
{
    Instant now = io.now();
    struct Case {
        std::chrono::seconds before;
        const char* want;
    };
    // Units round down, so 59 minutes and 59 seconds is still 59m. At exactly 14 days the form
    // changes to the day: 10 March less 14 days is 24 Feb. Going back 400 days reaches another
    // year, which is then shown.
    const Case cases[] = {
        {-300s, "now"}, // a clock that runs ahead
        {0s, "now"},
        {59s, "now"},
        {60s, "1m ago"},
        {59min + 59s, "59m ago"},
        {60min, "1h ago"},
        {23h + 59min, "23h ago"},
        {24h, "1d ago"},
        {13 * 24h + 23h, "13d ago"},
        {14 * 24h, "24 Feb"},
        {400 * 24h, "3 Feb 2025"},
    };
    for (const auto& c : cases) EXPECT_EQ(io.Ago(now - c.before), c.want) << c.before.count();
}

TEST_F(UiTime, AgoOfAMissingTimeIsItsDayNotAnOverflow)
{
    // A record without its time holds the zero time, far past what a difference can hold.
    const auto missing = kestrove::api::Time().Instant();
    EXPECT_EQ(io.Ago(missing), io.Day(missing));
}

TEST_F(UiTime, AgoPastFourteenDaysFollowsZulu)
{
    io.Zulu = true;
    // This instant is 36 days old, and 23:30 UTC is 00:30 on the next day at UTC+1.
    EXPECT_EQ(io.Ago(at("2026-02-01T23:30:00Z")), "1 Feb");
    io.Zulu = false;
    EXPECT_EQ(io.Ago(at("2026-02-01T23:30:00Z")), "2 Feb");
}

} // namespace
