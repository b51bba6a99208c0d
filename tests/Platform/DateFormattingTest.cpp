/*
 * Checks the date, number, currency, list and relative-time formatters against exact strings, with
 * the locale and zone passed in by the caller. Dates are built from UTC fields, so the expected
 * text does not depend on the zone of the machine running the tests. Relative dates get an
 * explicit now, which keeps those cases independent of the clock. The last test calls one
 * formatter from four threads at once and compares the text they produced.
 */
#include "Platform/DateFormatting.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kestrove::platform {
namespace {

// Months count from 1 here: 3 comes out as "Mar" below. Leaving out the time means midnight UTC.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Calendar::utc().instant(y, mo, d, h, mi);
}

TEST(DateFormatting, SkeletonsFollowTheLocaleAndZone)
{
    // Half an hour before midnight UTC, so that a zone ahead of UTC is already in the next day.
    // Tokyo is nine hours ahead: 23:30 on 2 March reads 08:30 on 3 March there.
    const Instant instant = utc(2026, 3, 2, 23, 30);
    EXPECT_EQ(formatDateSkeleton(instant, "dMMM", "en_GB", "UTC"), "2 Mar");
    EXPECT_EQ(formatDateSkeleton(instant, "dMMM", "en_US", "UTC"), "Mar 2");
    EXPECT_EQ(formatDateSkeleton(instant, "dMMM", "en_GB", "Asia/Tokyo"), "3 Mar");
    EXPECT_EQ(formatDateSkeleton(instant, "EEEE", "en_GB", "America/New_York"), "Monday");
    EXPECT_EQ(formatDatePattern(instant, "HH:mm", "en_GB", "Asia/Tokyo"), "08:30");
    EXPECT_EQ(formatDatePattern(instant, "yyyy-MM-dd", "en_US_POSIX", "Asia/Tokyo"), "2026-03-03");
    // An unknown zone reads as UTC rather than failing.
    EXPECT_EQ(formatDatePattern(instant, "HH:mm", "en_GB", "Nowhere/Atlantis"), "23:30");
}

TEST(DateFormatting, NumbersCurrencyAndLists)
{
    EXPECT_EQ(formatNumber(1234567.891, "en_GB", 0, 2), "1,234,567.89");
    // A tie goes to the even neighbour: 2.5 gives 2, and 1234.5 dollars without decimals gives
    // 1,234 below. Rounding halves up would give 3 and 1,235.
    EXPECT_EQ(formatNumber(2.5, "en_US"), "2");
    EXPECT_EQ(formatNumber(1234.5, "de_DE", 1, 1), "1.234,5");
    // Nobody chose a locale: the digits are grouped for a reader, not left as a machine writes them.
    for (const char* unchosen : {"en_US_POSIX", "C", "POSIX"}) EXPECT_EQ(formatNumber(5860, unchosen), "5,860") << unchosen;
    EXPECT_EQ(formatCurrency(1234.5, "USD", "en_US"), "$1,234.50");
    EXPECT_EQ(formatCurrency(1234.5, "USD", "en_US", 0), "$1,234");
    EXPECT_EQ(joinList({"a", "b", "c"}, "en_GB"), "a, b and c");
    EXPECT_EQ(joinList({"a", "b"}, "en_US"), "a and b");
    EXPECT_EQ(joinList({}, "en_US"), "");
}

TEST(DateFormatting, RelativeDatesTakeTheLargestWholeUnitAndNameTheNeighbours)
{
    using namespace std::chrono;
    const Instant now = utc(2026, 3, 5, 10, 0);
    struct Case {
        // Subtracted from now, so a positive value lies in the past and a negative one in the
        // future.
        system_clock::duration before;
        const char* locale;
        const char* text;
    };
    // The largest unit that fits at least once is used and the rest dropped: 40 days is one month,
    // 800 days is two years. A count of one day, week or month turns into a name such as
    // "yesterday".
    const Case cases[] = {
        {seconds(30), "en_US", "30 sec. ago"}, {minutes(5), "en_US", "5 min. ago"},
        {hours(2), "en_US", "2 hr. ago"},      {hours(-3), "en_US", "in 3 hr."},
        {hours(25), "en_US", "yesterday"},     {hours(-30), "en_US", "tomorrow"},
        {hours(24 * 3), "en_US", "3 days ago"}, {hours(24 * 8), "en_US", "last wk."},
        {hours(24 * 40), "en_US", "last mo."}, {hours(24 * 800), "en_US", "2 yr. ago"},
        {hours(25), "de_DE", "gestern"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatRelativeDate(now - c.before, now, c.locale), c.text);
    }
    // The same rule in long words: 75 minutes is one whole hour, and the other 15 minutes are
    // dropped.
    const Case wide[] = {
        {hours(2), "en_US", "2 hours ago"},    {hours(1), "en_US", "1 hour ago"},
        {hours(25), "en_US", "yesterday"},     {hours(24 * 8), "en_US", "last week"},
        {minutes(-5), "en_US", "in 5 minutes"}, {minutes(75), "C", "1 hour ago"},
        {hours(3), "en_US_POSIX", "3 hours ago"},  {hours(25), "C", "yesterday"},
    };
    for (const auto& c : wide) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatRelativeDate(now - c.before, now, c.locale, RelativeUnits::wide), c.text);
    }
}

TEST(DateFormatting, ZoneAbbreviations)
{
    // One zone has two abbreviations, so the instant decides: July falls in summer time, January
    // does not.
    EXPECT_EQ(zoneAbbreviation(utc(2026, 7, 1), "Europe/London", "en_GB"), "BST");
    EXPECT_EQ(zoneAbbreviation(utc(2026, 1, 1), "Europe/London", "en_GB"), "GMT");
    EXPECT_EQ(zoneAbbreviation(utc(2026, 1, 1), "Nowhere/Atlantis"), std::nullopt);
    EXPECT_TRUE(isKnownZone("Europe/Paris"));
    EXPECT_FALSE(isKnownZone("Nowhere/Atlantis"));
}

TEST(DateFormatting, SharedFormattersAreSafeAcrossThreads)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them. The elements are read after the joins.
    std::vector<std::string> results(4);
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            for (int n = 0; n < 200; ++n)
                results[i] = formatDateSkeleton(utc(2026, 3, 2, 9, 5), "EEEdMMM", i % 2 ? "en_GB" : "en_US",
                                                i % 2 ? "Europe/London" : "America/New_York");
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(results[0], "Mon, Mar 2");
    EXPECT_EQ(results[1], "Mon, 2 Mar");
}

} // namespace
} // namespace kestrove::platform
