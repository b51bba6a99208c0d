#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

// Each thread keeps the calendars of a few zones: more zones than it keeps, read in turn and
// back and forth between days and instants, must each still read as their own.
TEST(CalendarTest, ManyZonesReadInTurnEachKeepTheirOwnTimes)
{
    struct Case {
        Calendar zone;
        LocalDateTime local;
    };
    const auto noon = at("2026-01-15T12:00:00Z");
    const Case cases[] = {
        {Calendar::utc(), {2026, 1, 15, 12, 0, 0, 5}},
        {berlin(), {2026, 1, 15, 13, 0, 0, 5}},
        {*Calendar::zone("America/New_York", 1), {2026, 1, 15, 7, 0, 0, 5}},
        {*Calendar::zone("Asia/Tokyo"), {2026, 1, 15, 21, 0, 0, 5}},
        {*Calendar::zone("Asia/Kolkata"), {2026, 1, 15, 17, 30, 0, 5}},
        {*Calendar::zone("Australia/Sydney"), {2026, 1, 15, 23, 0, 0, 5}},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.zone.identifier());
            EXPECT_EQ(c.zone.local(noon), c.local);
            EXPECT_EQ(c.zone.instant(c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute), noon);
            EXPECT_EQ(c.zone.local(noon + std::chrono::hours(24)).day, 16);
        }
}

// The host's zone is read again once what it comes from changes.
TEST(CalendarTest, TheCurrentZoneFollowsTheHostsSetting)
{
    const char* was = std::getenv("TZ");
    const std::optional<std::string> previous = was ? std::optional<std::string>(was) : std::nullopt;
    for (const char* zone : {"Asia/Tokyo", "Europe/Berlin", "Asia/Tokyo"}) {
        ::setenv("TZ", zone, 1);
        EXPECT_EQ(Calendar::current().identifier(), zone);
        EXPECT_EQ(Calendar::current().local(at("2026-01-15T12:00:00Z")).hour,
                  std::string_view(zone) == "Asia/Tokyo" ? 21 : 13);
    }
    if (previous)
        ::setenv("TZ", previous->c_str(), 1);
    else
        ::unsetenv("TZ");
}

} // namespace
} // namespace kestrove::platform
