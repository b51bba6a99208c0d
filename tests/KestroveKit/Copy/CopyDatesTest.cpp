/*
 * Pins how calendar dates are written and how a due date is worded against today. The dates are
 * plain year, month and day values with no time, so the text must not depend on the zone of the
 * process. The last test proves that by changing TZ, and puts it back for the tests that run after
 * it.
 */
#include "KestroveKit/Copy/CopyDates.h"

#include "KestroveKit/Records/CalendarDate.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrove {
namespace {

// The result is dereferenced unchecked, so pass a date that exists.
CalendarDate day(int y, int m, int d) { return *CalendarDate::make(y, m, d); }

TEST(CopyDates, ShortAndLongDatesFollowTheLocale)
{
    EXPECT_EQ(Copy::Dates::shortDate(day(2026, 11, 9), "en_GB"), "9 Nov");
    EXPECT_EQ(Copy::Dates::shortDate(day(2026, 11, 9), "en_US"), "Nov 9");
    EXPECT_EQ(Copy::Dates::longDate(day(2026, 11, 9), "en_GB"), "9 Nov 2026");
    EXPECT_EQ(Copy::Dates::longDate(day(2026, 11, 9), "en_US"), "Nov 9, 2026");
}

TEST(CopyDates, DueTextComparesWholeDays)
{
    const auto today = day(2026, 11, 9);
    struct Case {
        CalendarDate due;
        CalendarDate today;
        const char* expected;
    };
    // "Tomorrow" has to hold across the end of a month and of a year: 31 December to 1 January is
    // one day.
    const Case cases[] = {
        {day(2026, 11, 8), today, "Past due \u00B7 8 Nov"},
        {today, today, "Due today"},
        {day(2026, 11, 10), today, "Due tomorrow"},
        {day(2026, 11, 11), today, "Due 11 Nov"},
        {day(2026, 12, 1), day(2026, 11, 30), "Due tomorrow"},
        {day(2027, 1, 1), day(2026, 12, 31), "Due tomorrow"},
        // The year decides first.
        {day(2025, 12, 20), today, "Past due \u00B7 20 Dec"},
        {day(2027, 1, 2), today, "Due 2 Jan"},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::Dates::dueText(c.due, c.today, "en_GB"), c.expected) << c.expected;
}

TEST(CopyDates, DaysDoNotMoveWithTheUsersZone)
{
    const char* saved = std::getenv("TZ");
    // Copied now because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    // These zones lie at opposite ends, UTC+14 and UTC-11, so a date converted through an instant
    // could slip a day in one of them.
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        ::setenv("TZ", zone, 1);
        EXPECT_EQ(Copy::Dates::shortDate(day(2026, 1, 1), "en_GB"), "1 Jan") << zone;
    }
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
}

} // namespace
} // namespace kestrove
