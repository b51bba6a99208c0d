/*
 * Checks how a timeline is cut into the sections a reader sees. Entries pass the person and status
 * filters, are grouped by calendar day with the newest first, split into normal and small ones,
 * and parted by a marker at the read time. A helper turns the result into short text lines, so
 * that a case can state its whole expected list. Later tests cover the calendar's zone, section
 * ids, the counts of a day, and equality with hashing.
 */
#include "KestroveKit/Records/ProjectTimeline.h"

#include "Platform/Calendar.h"
#include "tests/KestroveKit/Records/TimelineFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using S = TimelineEntry::Status;
using F = TimelineStatusFilter;

// A section list in short form: "2026-03-05 new [3 2] small [4]" per day (UTC day), "marker:upToDate".
std::vector<std::string> outline(const std::vector<TimelineSection>& sections)
{
    std::vector<std::string> lines;
    for (const TimelineSection& section : sections) {
        if (const TimelineDay* day = section.asDay()) {
            // The first ten characters are the UTC date. A day that starts at midnight in Berlin
            // would print as the date before, so the outline fits sections made with the UTC
            // calendar.
            std::string line = platform::formatISO8601(day->day).substr(0, 10) + (day->isNew ? " new [" : " read [");
            // The space is left out after the id equal to the last one, which relies on ids being
            // unique within a day. An empty list prints as [].
            for (std::int64_t id : taskIds(day->entries))
                line += std::to_string(id) + (id == day->entries.back().taskId ? "" : " ");
            line += "]";
            if (!day->small.empty()) {
                line += " small [";
                for (std::int64_t id : taskIds(day->small))
                    line += std::to_string(id) + (id == day->small.back().taskId ? "" : " ");
                line += "]";
            }
            lines.push_back(line);
        } else {
            // Indexed by the marker's enum value, so the names must stand in the order of those
            // values.
            constexpr const char* names[] = {"newAbove", "upToDate", "noneShownAbove"};
            lines.push_back(std::string("marker:") + names[static_cast<int>(*section.asMarker())]);
        }
    }
    return lines;
}

// Read at 03-04 noon: 5, 6 and 7 are new, 1 to 4 are seen.
std::vector<EntrySpec> mixedEntries()
{
    // The entries are not in display order: the oldest day comes first, and 4 at 08:00 stands
    // after 3 at 10:00. The newest-first order in the expected lists thus comes from the sections,
    // not from the input.
    const std::vector<std::int64_t> ada{7};
    return {
        {.taskId = 1, .completedAt = "2026-03-02T09:00:00Z", .status = S::complete, .credited = ada},
        {.taskId = 2, .completedAt = "2026-03-03T09:00:00Z", .status = S::sentBack},
        {.taskId = 3, .completedAt = "2026-03-03T10:00:00Z", .status = S::inReview, .credited = ada},
        {.taskId = 4, .completedAt = "2026-03-03T08:00:00Z", .status = S::complete, .small = true},
        {.taskId = 5, .completedAt = "2026-03-05T09:00:00Z", .status = S::inReview},
        {.taskId = 6, .completedAt = "2026-03-05T11:00:00Z", .status = S::complete, .credited = ada},
        {.taskId = 7, .completedAt = "2026-03-06T09:00:00Z", .status = S::sentBack, .small = true},
    };
}

// The marker depends on all held entries, not just those the filters leave. If none is new,
// upToDate stands at the top; if a new one is shown, newAbove follows it; if the new ones are all
// filtered away, noneShownAbove leads. There is no marker when the timeline was never read or has
// no entries, nor when everything held is new and an earlier page exists, since the boundary may
// lie on that page. An empty cursor counts as an earlier page here too.
TEST(TimelineSections, NewDaysMarkerAndSeenDaysUnderEachFilter)
{
    struct Row {
        const char* name;
        std::vector<EntrySpec> entries;
        const char* readAt;
        std::optional<std::string> cursor;
        std::optional<std::int64_t> person;
        F filter;
        std::vector<std::string> expected;
    };
    // In the row that hides every new entry, the read time is 10:00 on 03-05: entry 5 from 09:00
    // is seen, while 6 from 11:00 and 7 are new. The inReview filter drops 6 and 7, so
    // noneShownAbove leads and 5 and 3 follow as read. The shipped filter keeps the complete
    // entries 6, 4 and 1; 03-06 is then left with no entry and gives no section.
    const std::vector<Row> rows{
        {"never read: new days only, no marker", mixedEntries(), nullptr, std::nullopt, std::nullopt, F::everything,
         {"2026-03-06 new [] small [7]", "2026-03-05 new [6 5]", "2026-03-03 new [3 2] small [4]", "2026-03-02 new [1]"}},
        {"read: new, marker, seen", mixedEntries(), "2026-03-04T12:00:00Z", std::nullopt, std::nullopt, F::everything,
         {"2026-03-06 new [] small [7]", "2026-03-05 new [6 5]", "marker:newAbove", "2026-03-03 read [3 2] small [4]",
          "2026-03-02 read [1]"}},
        {"all seen: up to date", mixedEntries(), "2026-03-07T00:00:00Z", std::nullopt, std::nullopt, F::everything,
         {"marker:upToDate", "2026-03-06 read [] small [7]", "2026-03-05 read [6 5]", "2026-03-03 read [3 2] small [4]",
          "2026-03-02 read [1]"}},
        {"shipped", mixedEntries(), "2026-03-04T12:00:00Z", std::nullopt, std::nullopt, F::shipped,
         {"2026-03-05 new [6]", "marker:newAbove", "2026-03-03 read [] small [4]", "2026-03-02 read [1]"}},
        {"in review", mixedEntries(), "2026-03-04T12:00:00Z", std::nullopt, std::nullopt, F::inReview,
         {"2026-03-05 new [5]", "marker:newAbove", "2026-03-03 read [3]"}},
        {"person drops uncredited entries", mixedEntries(), "2026-03-04T12:00:00Z", std::nullopt, 7, F::everything,
         {"2026-03-05 new [6]", "marker:newAbove", "2026-03-03 read [3]", "2026-03-02 read [1]"}},
        {"filters hide every new entry", mixedEntries(), "2026-03-05T10:00:00Z", std::nullopt, std::nullopt,
         F::inReview, {"marker:noneShownAbove", "2026-03-05 read [5]", "2026-03-03 read [3]"}},
        {"unknown person", mixedEntries(), "2026-03-04T12:00:00Z", std::nullopt, 99, F::everything,
         {"marker:noneShownAbove"}},
        {"all new with an earlier page: no marker", {{.taskId = 5, .completedAt = "2026-03-05T09:00:00Z"}},
         "2026-03-04T12:00:00Z", "c-1", std::nullopt, F::everything, {"2026-03-05 new [5]"}},
        {"all new, filtered away, earlier page: nothing", {{.taskId = 5, .completedAt = "2026-03-05T09:00:00Z"}},
         "2026-03-04T12:00:00Z", "", std::nullopt, F::inReview, {}},
        {"all new without an earlier page", {{.taskId = 5, .completedAt = "2026-03-05T09:00:00Z"}},
         "2026-03-04T12:00:00Z", std::nullopt, std::nullopt, F::everything, {"2026-03-05 new [5]", "marker:newAbove"}},
        {"read, no entries: empty", {}, "2026-03-04T12:00:00Z", std::nullopt, std::nullopt, F::everything, {}},
        {"read exactly at completion is seen", {{.taskId = 5, .completedAt = "2026-03-05T09:00:00Z"}},
         "2026-03-05T09:00:00Z", std::nullopt, std::nullopt, F::everything, {"marker:upToDate", "2026-03-05 read [5]"}},
        {"same instant: higher task id first",
         {{.taskId = 3, .completedAt = "2026-03-05T09:00:00Z"}, {.taskId = 8, .completedAt = "2026-03-05T09:00:00Z"},
          {.taskId = 5, .completedAt = "2026-03-05T09:00:00Z"}},
         nullptr, std::nullopt, std::nullopt, F::everything, {"2026-03-05 new [8 5 3]"}},
    };
    const auto utc = platform::Calendar::utc();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ProjectTimeline timeline = timelineOf(row.entries, row.readAt, row.cursor);
        EXPECT_EQ(outline(timeline.sections(utc, row.person, row.filter)), row.expected);
    }
}

TEST(TimelineSections, DaysFollowTheCalendarsZone)
{
    // 23:30 and 00:30 Berlin time (UTC+1 in March): two days there, one day in UTC.
    const ProjectTimeline timeline = timelineOf({{.taskId = 1, .completedAt = "2026-03-04T22:30:00Z"},
                                                 {.taskId = 2, .completedAt = "2026-03-04T23:30:00Z"}});
    const auto berlin = platform::Calendar::zone("Europe/Berlin");
    // The zone lookup can come back empty, so the test stops here before the value is
    // dereferenced.
    ASSERT_TRUE(berlin.has_value());
    const auto inBerlin = timeline.sections(*berlin, std::nullopt, F::everything);
    ASSERT_EQ(inBerlin.size(), 2u);
    // The newest day comes first: entry 2 falls on 5 March in Berlin, whose midnight is 23:00 UTC
    // on the 4th.
    EXPECT_EQ(inBerlin[0].asDay()->day, instantOf("2026-03-04T23:00:00Z"));
    EXPECT_EQ(inBerlin[1].asDay()->day, instantOf("2026-03-03T23:00:00Z"));
    const auto inUTC = timeline.sections(platform::Calendar::utc(), std::nullopt, F::everything);
    ASSERT_EQ(inUTC.size(), 1u);
    EXPECT_EQ(inUTC[0].asDay()->day, instantOf("2026-03-04T00:00:00Z"));
}

// A day's id is its instant in whole seconds since 1970, plus new or read. Fractions are cut
// toward zero: half a second before 1970 gives 0, not -1, and .750 does not round up. The suffix
// keeps a new and a read section of the same day apart.
TEST(TimelineSections, IdentitiesAndCounts)
{
    struct Row {
        const char* day;
        bool isNew;
        std::string id;
    };
    for (const Row& row : std::vector<Row>{{"1970-01-02T00:00:00Z", true, "86400-new"},
                                           {"1970-01-02T00:00:00Z", false, "86400-read"},
                                           {"1969-12-31T00:00:00Z", false, "-86400-read"},
                                           {"1969-12-31T23:59:59.500Z", true, "0-new"},
                                           {"2026-03-05T00:00:00.750Z", true, "1772668800-new"}}) {
        const TimelineDay day{instantOf(row.day), {}, {}, row.isNew};
        EXPECT_EQ(day.id(), row.id) << row.day;
        EXPECT_EQ(TimelineSection::day(day).id(), "day-" + row.id);
    }
    // The id says nothing of the marker's kind, so it cannot be used to tell one kind from
    // another.
    EXPECT_EQ(TimelineSection::marker(TimelineMarker::upToDate).id(), "marker");
    EXPECT_EQ(TimelineSection::marker(TimelineMarker::upToDate).asDay(), nullptr);

    // All six share the default time, so they fall on one day and the first section holds them
    // all.
    const ProjectTimeline timeline = timelineOf({{.taskId = 1, .status = S::inReview},
                                                 {.taskId = 2, .status = S::sentBack},
                                                 {.taskId = 3, .status = S::inReview},
                                                 {.taskId = 4, .status = S::complete},
                                                 {.taskId = 5, .status = S::inReview, .small = true},
                                                 {.taskId = 6, .status = S::sentBack, .small = true}});
    // The day is copied within this statement because asDay points into the temporary section
    // list, which is gone when the statement ends.
    const TimelineDay day = *timeline.sections(platform::Calendar::utc(), std::nullopt, F::everything).at(0).asDay();
    // Small entries stay out of the counts: 1 and 3 count as in review but 5 does not, and 2
    // counts as sent back but 6 does not.
    EXPECT_EQ(day.inReviewCount(), 2);
    EXPECT_EQ(day.sentBackCount(), 1);
    // Holds just the small entries 5 and 6, so both counts must be zero.
    const TimelineDay smallOnly{day.day, {}, day.small, true};
    EXPECT_EQ(smallOnly.inReviewCount(), 0);
    EXPECT_EQ(smallOnly.sentBackCount(), 0);
}

TEST(TimelineSections, EqualityOfSections)
{
    const TimelineDay day{instantOf("2026-03-05T00:00:00Z"), {entryOf({.taskId = 1})}, {}, true};
    // Same day and same entries with the other flag, so the inequality below can come from the
    // flag alone.
    TimelineDay seen = day;
    seen.isNew = false;
    EXPECT_EQ(TimelineSection::day(day), TimelineSection::day(day));
    // Two sections built separately from one day must hash alike, so the hash has to rest on their
    // content and not on their addresses.
    EXPECT_EQ(std::hash<TimelineSection>{}(TimelineSection::day(day)), std::hash<TimelineSection>{}(TimelineSection::day(day)));
    EXPECT_NE(TimelineSection::day(day), TimelineSection::day(seen));
    EXPECT_EQ(TimelineSection::marker(TimelineMarker::newAbove), TimelineSection::marker(TimelineMarker::newAbove));
    EXPECT_NE(TimelineSection::marker(TimelineMarker::newAbove), TimelineSection::marker(TimelineMarker::upToDate));
    // Both stand for something new, yet a day and a marker are different kinds of section and do
    // not compare equal.
    EXPECT_NE(TimelineSection::day(day), TimelineSection::marker(TimelineMarker::newAbove));
}

} // namespace
} // namespace kestrove::test
