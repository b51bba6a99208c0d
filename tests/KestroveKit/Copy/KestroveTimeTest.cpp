/*
 * Checks how an instant becomes clock, date and caption text, either in UTC (zulu) or in a given
 * local zone. Instants are built through the UTC calendar and the zone and locale are passed in,
 * so most expectations hold on a machine in any zone. Zone abbreviations are the exception,
 * because the process's own zone is named in a different way from other zones. The caption test
 * therefore skips a zone that is the current one, and the last test switches TZ to cover that
 * case.
 */
#include "KestroveKit/Copy/KestroveTime.h"

#include "Platform/DateFormatting.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrove {
namespace {

using platform::Calendar;
using platform::Instant;

Instant utcAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Calendar::utc().instant(y, mo, d, h, mi, s);
}

TEST(TimeReference, RawValuesAreExact)
{
    EXPECT_EQ(rawValue(TimeReference::local), "local");
    EXPECT_EQ(rawValue(TimeReference::zulu), "zulu");
    EXPECT_EQ(fromRawValue<TimeReference>("zulu"), TimeReference::zulu);
    EXPECT_EQ(fromRawValue<TimeReference>("local"), TimeReference::local);
    // Raw values match exactly: a different case or a leading space is rejected, not normalised.
    for (const char* other : {"Zulu", "LOCAL", " local", "utc", ""})
        EXPECT_EQ(fromRawValue<TimeReference>(other), std::nullopt) << other;
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(allCases<TimeReference>(), (std::array{TimeReference::local, TimeReference::zulu}));
    EXPECT_EQ(calendar(TimeReference::zulu).identifier(), Calendar::utc().identifier());
}

TEST(ZuluTime, TwoDigitHoursAndMinutesInUTC)
{
    EXPECT_EQ(ZuluTime::text(utcAt(2026, 3, 2)), "00:00Z");
    // Seconds are dropped, not rounded; rounding 23:59:59 would show 00:00Z.
    EXPECT_EQ(ZuluTime::text(utcAt(2026, 3, 2, 23, 59, 59)), "23:59Z");
    EXPECT_EQ(ZuluTime::text(utcAt(2026, 3, 2, 9, 5)), "09:05Z");
    // Before 1970 the minute must not round toward the epoch.
    EXPECT_EQ(ZuluTime::text(utcAt(1969, 12, 31, 23, 59, 30)), "23:59Z");
}

TEST(LocalTime, LocaleClockInTheGivenZoneWithPlainSpaces)
{
    const Instant instant = utcAt(2026, 7, 1, 13, 5); // 14:05 in London (BST), 09:05 in New York
    // Some locale data puts a narrow no-break space before AM and PM; the expected text has an
    // ordinary one.
    EXPECT_EQ(LocalTime::text(instant, "America/New_York", "en_US"), "9:05 AM");
    EXPECT_EQ(LocalTime::text(instant, "Europe/London", "en_US"), "2:05 PM");
    // The zone is the same as in the line above; the locale alone switches from the 12-hour to the
    // 24-hour clock.
    EXPECT_EQ(LocalTime::text(instant, "Europe/London", "en_GB"), "14:05");
    // With zulu, the zone and locale arguments have no effect on the clock.
    EXPECT_EQ(KestroveTime::clock(instant, TimeReference::zulu, "America/New_York", "en_US"), "13:05Z");
    EXPECT_EQ(KestroveTime::clock(instant, TimeReference::local, "America/New_York", "en_US"), "9:05 AM");
}

TEST(KestroveTime, DateTimeJoinsDateAndClock)
{
    // 23:30 UTC on Monday 2 March is already Tuesday in Berlin.
    const Instant instant = utcAt(2026, 3, 2, 23, 30);
    // The locale still shapes the date here, but the Berlin zone is ignored, so the day stays
    // Monday.
    EXPECT_EQ(KestroveTime::dateTime(instant, TimeReference::zulu, "Europe/Berlin", "en_GB"),
              "Mon, 2 Mar \u00B7 23:30Z");
    EXPECT_EQ(KestroveTime::zuluDateTime(instant, "en_US"), "Mon, Mar 2 \u00B7 23:30Z");
    // Berlin is one hour ahead of UTC on this date, so 23:30 becomes 00:30 and the date has to
    // move along with the clock.
    EXPECT_EQ(KestroveTime::dateTime(instant, TimeReference::local, "Europe/Berlin", "en_GB"),
              "Tue, 3 Mar \u00B7 00:30");
    EXPECT_EQ(KestroveTime::dateTime(instant, TimeReference::local, "Europe/Berlin", "en_US"),
              "Tue, Mar 3 \u00B7 12:30 AM");
}

TEST(KestroveTime, ClockDigitsAreAlways24Hour)
{
    const Instant evening = utcAt(2026, 7, 1, 20, 5); // 21:05 in London
    // Hour and minute come back as separate two-character strings, with no locale involved: 20:05
    // UTC plus one hour gives "21" and "05".
    EXPECT_EQ(KestroveTime::clockDigits(evening, TimeReference::local, "Europe/London"),
              (std::pair<std::string, std::string>("21", "05")));
    EXPECT_EQ(KestroveTime::clockDigits(evening, TimeReference::zulu, "Europe/London"),
              (std::pair<std::string, std::string>("20", "05")));
    // Los Angeles is seven hours behind in July, so 04:00 UTC is 21:00 on the day before; the
    // minute keeps both zeros.
    EXPECT_EQ(KestroveTime::clockDigits(utcAt(2026, 7, 1, 4, 0), TimeReference::local, "America/Los_Angeles"),
              (std::pair<std::string, std::string>("21", "00")));
}

TEST(KestroveTime, CaptionNamesTheZone)
{
    // Noon in July and in January lie on either side of the daylight saving change, so one zone
    // must give two abbreviations, such as EDT and EST.
    const Instant summer = utcAt(2026, 7, 1, 12);
    const Instant winter = utcAt(2026, 1, 15, 12);
    EXPECT_EQ(KestroveTime::caption(summer, TimeReference::zulu, "Europe/London"), "Zulu \u00B7 UTC");
    EXPECT_EQ(KestroveTime::caption(summer, TimeReference::zulu, "Asia/Tokyo"), "Zulu \u00B7 UTC");
    // These zones are not the test process's own (it runs in UTC or the machine's zone, never two
    // of these at once), so their abbreviations come from the zone database.
    if (platform::currentZoneIdentifier() != "Europe/London") {
        EXPECT_EQ(KestroveTime::caption(summer, TimeReference::local, "Europe/London"), "Local time \u00B7 BST");
        EXPECT_EQ(KestroveTime::zoneLabel(winter, "Europe/London"), "GMT");
    }
    if (platform::currentZoneIdentifier() != "America/New_York") {
        EXPECT_EQ(KestroveTime::zoneLabel(summer, "America/New_York"), "EDT");
        EXPECT_EQ(KestroveTime::zoneLabel(winter, "America/New_York"), "EST");
    }
    if (platform::currentZoneIdentifier() != "Europe/Berlin") {
        EXPECT_EQ(KestroveTime::zoneLabel(winter, "Europe/Berlin"), "CET");
    }
    if (platform::currentZoneIdentifier() != "Asia/Kolkata") {
        // For this zone the caption shows the identifier itself where the others show an
        // abbreviation.
        EXPECT_EQ(KestroveTime::caption(summer, TimeReference::local, "Asia/Kolkata"),
                  "Local time \u00B7 Asia/Kolkata");
    }
}

TEST(KestroveTime, TheSystemZoneIsNamedByTheCLibrary)
{
    const char* saved = std::getenv("TZ");
    // Copied before setenv runs, since that call may invalidate the pointer from getenv.
    // Afterwards the pointer serves just to tell whether TZ was set.
    const std::string previous = saved ? saved : "";
    ::setenv("TZ", "Europe/Helsinki", 1);
    // With TZ switched, Helsinki is the process's own zone. The label must follow the daylight
    // saving state at the given instant, not at the time the test runs.
    EXPECT_EQ(KestroveTime::zoneLabel(utcAt(2026, 7, 1, 12), "Europe/Helsinki"), "EEST");
    EXPECT_EQ(KestroveTime::zoneLabel(utcAt(2026, 1, 15, 12), "Europe/Helsinki"), "EET");
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this restore. Without
    // it, later tests in the process would run in Helsinki time, and an unset TZ has to be unset
    // again, not left as an empty value.
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace kestrove
