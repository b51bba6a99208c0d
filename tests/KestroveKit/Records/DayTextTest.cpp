/*
 * Checks how day texts become calendar dates and back, with no fixtures or shared state. One table
 * runs its texts through both parse and normalized, which accept and reject the same rows. The
 * later tests cover the spelled-out form, the instant at which a day starts in a given zone, and
 * the equality and hashing of date changes.
 */
#include "KestroveKit/Records/DayText.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(DayText, ParseAndNormalize)
{
    // Spaces and tabs around a text are dropped, but a trailing newline makes it fail. "+1" passes
    // as a month, "011" does not. A well-formed text still fails if the day does not exist: 29
    // February is accepted for 2028 and refused for 2025.
    const struct {
        const char* text;
        std::optional<CalendarDate> day;
        std::optional<std::string> normalized;
    } cases[] = {
        {"2026-11-24", CalendarDate{2026, 11, 24}, "2026-11-24"},
        {" \t2026-11-24  ", CalendarDate{2026, 11, 24}, "2026-11-24"},
        {"2026-11-24\n", std::nullopt, std::nullopt},
        {"2026-1-5", CalendarDate{2026, 1, 5}, "2026-01-05"},
        {"0099-07-04", CalendarDate{99, 7, 4}, "0099-07-04"},
        {"2026-+1-05", CalendarDate{2026, 1, 5}, "2026-01-05"},
        {"2028-02-29", CalendarDate{2028, 2, 29}, "2028-02-29"},
        {"26-11-24", std::nullopt, std::nullopt},
        {"2026-011-24", std::nullopt, std::nullopt},
        {"2026--24", std::nullopt, std::nullopt},
        {"2026-11-24-", std::nullopt, std::nullopt},
        {"2026/11/24", std::nullopt, std::nullopt},
        {"2026-13-01", std::nullopt, std::nullopt},
        {"2026-00-10", std::nullopt, std::nullopt},
        {"2026-04-31", std::nullopt, std::nullopt},
        {"2026-02-30", std::nullopt, std::nullopt},
        {"2025-02-29", std::nullopt, std::nullopt},
        {"2026-1a-05", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayText::parse(c.text), c.day) << c.text;
        EXPECT_EQ(DayText::normalized(c.text), c.normalized) << c.text;
    }
    // The year is padded to four digits but not cut: 99 gives "0099", while 12345 keeps its five
    // digits.
    EXPECT_EQ(DayText::compose(99, 7, 4), "0099-07-04");
    EXPECT_EQ(DayText::compose(12345, 12, 31), "12345-12-31");
}

TEST(DayText, DayMonthYear)
{
    EXPECT_EQ(DayText::dayMonthYear("2026-11-24"), "24 Nov 2026");
    EXPECT_EQ(DayText::dayMonthYear("2026-01-05"), "5 Jan 2026");
    EXPECT_EQ(DayText::dayMonthYear("2027-9-30"), "30 Sep 2027");
    // Text that names no real day comes back unchanged.
    EXPECT_EQ(DayText::dayMonthYear("next Tuesday"), "next Tuesday");
    EXPECT_EQ(DayText::dayMonthYear("2026-02-30"), "2026-02-30");
}

TEST(DayText, MomentsInTheCallersZone)
{
    const auto berlin = *platform::Calendar::zone("Europe/Berlin");
    const auto start = DayText::date("2026-11-24", berlin);
    ASSERT_TRUE(start);
    // Berlin is at UTC+1 in November, so its 24th starts at 23:00 UTC on the 23rd. Reading that
    // instant back in UTC therefore names the day before.
    EXPECT_EQ(*start, *platform::parseISO8601("2026-11-23T23:00:00Z"));
    EXPECT_EQ(DayText::text(*start, berlin), "2026-11-24");
    EXPECT_EQ(DayText::text(*start, platform::Calendar::utc()), "2026-11-23");
    EXPECT_EQ(DayText::text(*DayText::date("2026-1-5", berlin), berlin), "2026-01-05");
    EXPECT_FALSE(DayText::date("24.11.2026", berlin));
}

TEST(CalendarDateChange, TextsCompareAsTexts)
{
    // Both texts name 5 January, yet they differ, because the stored text is compared and not the
    // day.
    EXPECT_NE(CalendarDateChange::set("2026-01-05"), CalendarDateChange::set("2026-1-5"));
    EXPECT_EQ(CalendarDateChange::set("2026-01-05"), CalendarDateChange::set("2026-01-05"));
    EXPECT_EQ(CalendarDateChange::clear(), CalendarDateChange::clear());
    EXPECT_NE(CalendarDateChange::clear(), CalendarDateChange::set(""));
    EXPECT_EQ(std::hash<CalendarDateChange>{}(CalendarDateChange::set("2026-01-05")),
              std::hash<CalendarDateChange>{}(CalendarDateChange::set("2026-01-05")));
    EXPECT_NE(std::hash<CalendarDateChange>{}(CalendarDateChange::clear()),
              std::hash<CalendarDateChange>{}(CalendarDateChange::set("")));
}

} // namespace
} // namespace kestrove
