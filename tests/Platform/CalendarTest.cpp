#include "Platform/Calendar.h"

#include <gtest/gtest.h>

namespace kestrove::platform {
namespace {

Instant at(std::string_view text) { return *parseISO8601(text); }

Calendar berlin() { return *Calendar::zone("Europe/Berlin"); }

TEST(CalendarTest, LocalTimesFollowTheZone)
{
    struct Case {
        std::string_view instant;
        LocalDateTime utc;
        LocalDateTime berlin;
    };
    const Case cases[] = {
        // 2026-12-31 is a Thursday; Berlin is already in the new year.
        {"2026-12-31T23:30:15Z", {2026, 12, 31, 23, 30, 15, 5}, {2027, 1, 1, 0, 30, 15, 6}},
        // Summer time: two hours ahead.
        {"2026-07-05T22:00:00Z", {2026, 7, 5, 22, 0, 0, 1}, {2026, 7, 6, 0, 0, 0, 2}},
        {"1969-12-31T23:59:59.500Z", {1969, 12, 31, 23, 59, 59, 4}, {1970, 1, 1, 0, 59, 59, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instant);
        EXPECT_EQ(Calendar::utc().local(at(c.instant)), c.utc);
        EXPECT_EQ(berlin().local(at(c.instant)), c.berlin);
    }
}

TEST(CalendarTest, DayBoundariesAcrossClockChanges)
{
    auto zone = berlin();
    // The spring change skips 02:00-03:00: the skipped time moves forward.
    EXPECT_EQ(zone.instant(2026, 3, 29, 2, 30), at("2026-03-29T01:30:00Z"));
    EXPECT_EQ(zone.startOfDay(at("2026-03-29T20:00:00Z")), at("2026-03-28T23:00:00Z"));
    // One calendar day later keeps the local time even though the day is 23 hours long.
    EXPECT_EQ(zone.addingDays(at("2026-03-28T11:00:00.25Z"), 1), at("2026-03-29T10:00:00.25Z"));
    EXPECT_EQ(zone.addingDays(at("2026-03-29T10:00:00Z"), -1), at("2026-03-28T11:00:00Z"));
    EXPECT_EQ(zone.daysBetween(at("2026-03-28T23:30:00Z"), at("2026-03-29T22:30:00Z")), 1);
    EXPECT_EQ(zone.daysBetween(at("2026-10-26T12:00:00Z"), at("2026-10-24T12:00:00Z")), -2);
    // Lenient day numbers roll into the next month.
    EXPECT_EQ(zone.instant(2026, 1, 32), at("2026-01-31T23:00:00Z"));
}

TEST(CalendarTest, WeeksStartOnTheCalendarsFirstWeekday)
{
    // 2026-12-16 is a Wednesday.
    auto wednesday = at("2026-12-16T15:00:00Z");
    EXPECT_EQ(Calendar::utc().startOfWeek(wednesday), at("2026-12-14T00:00:00Z"));
    auto sundayFirst = *Calendar::zone("America/New_York", 1);
    EXPECT_EQ(sundayFirst.firstWeekday(), 1);
    EXPECT_EQ(sundayFirst.startOfWeek(wednesday), at("2026-12-13T05:00:00Z"));
    // On the first weekday itself the week starts that very day.
    EXPECT_EQ(Calendar::utc().startOfWeek(at("2026-12-14T00:00:00Z")), at("2026-12-14T00:00:00Z"));
}

TEST(CalendarTest, UnknownZonesAndWeekdaysAreRefused)
{
    EXPECT_FALSE(Calendar::zone("Mars/Olympus_Mons").has_value());
    EXPECT_FALSE(Calendar::zone("Europe/Berlin", 0).has_value());
    EXPECT_FALSE(Calendar::zone("Europe/Berlin", 8).has_value());
    EXPECT_EQ(berlin().identifier(), "Europe/Berlin");
    auto current = Calendar::current();
    EXPECT_GE(current.firstWeekday(), 1);
    EXPECT_LE(current.firstWeekday(), 7);
}

} // namespace
} // namespace kestrove::platform
