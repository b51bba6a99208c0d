/*
 * Checks the timeline's number words, day summaries, headlines, read markers and plain text
 * export. The first tests work on bare counts, and the later ones share a fixture that fixes the
 * current time and the zone. Its helpers build a ProjectTimeline and pass it to the headline
 * function with the locale set to en_US, so the expected clock times can be written out. Many
 * cases sit on a boundary, such as twelve against thirteen or six days against seven, because the
 * wording changes there.
 */
#include "KestroveKit/Copy/CopyTimeline.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace std::chrono_literals;
using platform::Instant;
namespace TL = Copy::Timeline;

// Builds an entry with the fields that the headline and the plain text depend on. The defaults let
// a test that merely counts entries give a status and nothing else.
TimelineEntry entry(TimelineEntry::Status status, std::string headline = "Headline",
                    std::optional<std::string> body = std::nullopt, std::vector<std::string> worthKnowing = {})
{
    TimelineEntry e;
    e.status = status;
    e.headline = std::move(headline);
    e.body = std::move(body);
    e.worthKnowing = std::move(worthKnowing);
    return e;
}

// Words cover zero to twelve. Numbers outside that range, negative ones included, come out as
// digits, and capitalising has no effect on them. The small fixes use the same words and are
// singular for exactly one.
TEST(CopyTimeline, NumberWordsGoUpToTwelve)
{
    const struct {
        std::int64_t number;
        bool capitalised;
        const char* expected;
    } cases[] = {{0, true, "Zero"}, {1, false, "one"}, {10, false, "ten"}, {12, true, "Twelve"},
                 {13, true, "13"},  {21, false, "21"}, {-1, true, "-1"}};
    for (const auto& c : cases)
        EXPECT_EQ(TL::numberWord(c.number, c.capitalised), c.expected);
    EXPECT_EQ(TL::smallFixes(1, true), "One small fix");
    EXPECT_EQ(TL::smallFixes(2, false), "two small fixes");
    EXPECT_EQ(TL::smallFixes(0, false), "zero small fixes");
}

// The entry count includes those in review and those sent back, so what shipped is the remainder:
// 4 entries less 1 and 1 leave "Two things shipped". Small fixes are counted apart from the
// entries and come last, after an "and" when something precedes them. Parts with a count of zero
// vanish, and the next part then takes the capital, as in "One sent back, and twelve small fixes."
TEST(CopyTimeline, DaySummaryCapitalisesOnlyTheFirstPart)
{
    const struct {
        std::int64_t entries, small, inReview, sentBack;
        const char* expected;
    } cases[] = {
        {0, 0, 0, 0, ""},
        {0, 2, 0, 0, "Two small fixes."},
        {1, 0, 0, 0, "One thing shipped."},
        {2, 1, 0, 0, "Two things shipped, and one small fix."},
        {3, 1, 1, 0, "Two things shipped, one in review, and one small fix."},
        {4, 1, 1, 1, "Two things shipped, one in review, one sent back, and one small fix."},
        {2, 0, 2, 0, "Two in review."},
        {13, 0, 0, 0, "13 things shipped."},
        {1, 12, 0, 1, "One sent back, and twelve small fixes."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TL::daySummary(c.entries, c.small, c.inReview, c.sentBack), c.expected);
}

// A number that counts Tasks at the start turns to digits from 10, while the review count in
// second place is still a word at twelve. A part with a count of zero or less is dropped, so -1 in
// progress leaves the review sentence alone.
TEST(CopyTimeline, EmptyStateLineWordsTasksUpToNineAndReviewUpToTwelve)
{
    EXPECT_EQ(TL::emptyStateLine(0, 0), std::nullopt);
    EXPECT_EQ(TL::emptyStateLine(1, 0), "One Task is in progress.");
    EXPECT_EQ(TL::emptyStateLine(2, 1), "Two Tasks are in progress and one waits in Review.");
    EXPECT_EQ(TL::emptyStateLine(10, 12), "10 Tasks are in progress and twelve wait in Review.");
    EXPECT_EQ(TL::emptyStateLine(0, 1), "One Task waits in Review.");
    EXPECT_EQ(TL::emptyStateLine(-1, 13), "13 Tasks wait in Review.");
}

class CopyTimelineDates : public ::testing::Test {
protected:
    // This must be declared before now, because members are initialised in order and now is
    // computed from this calendar. The zone lookup is dereferenced directly, so the tests need
    // time zone data that contains New York.
    platform::Calendar newYork = *platform::Calendar::zone("America/New_York");
    // Thursday 6 March 2025, 18:00 in New York.
    Instant now = newYork.instant(2025, 3, 6, 18, 0);

    // The unread counts are given separately from the loaded entries, so a test can make the two
    // disagree.
    ProjectTimeline timeline(std::optional<Instant> readAt, std::int64_t newCount, std::int64_t newInReview,
                             std::vector<TimelineEntry> entries = {}) const
    {
        ProjectTimeline t;
        t.readAt = readAt;
        t.newCount = newCount;
        t.newInReviewCount = newInReview;
        t.entries = std::move(entries);
        return t;
    }

    // Fixes the current time, the zone and the locale, so that headline tests vary just the
    // timeline and the time reference.
    std::string headline(const ProjectTimeline& t, TimeReference reference = TimeReference::local) const
    {
        return TL::headline(t, now, newYork, reference, "en_US");
    }
};

TEST_F(CopyTimelineDates, DatesAreWrittenInUSEnglish)
{
    const Instant monday = newYork.instant(2029, 3, 12, 9, 0);
    EXPECT_EQ(TL::dayLabel(monday, newYork), "Mon 12 Mar");
    EXPECT_EQ(TL::dayHeading(monday, newYork), "Monday 12 March 2029");
    EXPECT_EQ(TL::weekdayName(monday, newYork), "Monday");
    // The year is left out when the date falls in the same calendar year as now.
    EXPECT_EQ(TL::monthDay(newYork.instant(2025, 2, 3), now, newYork), "Feb 3");
    // The year shows for last year's dates even when they are recent.
    EXPECT_EQ(TL::monthDay(newYork.instant(2024, 12, 30), now, newYork), "Dec 30, 2024");
}

// Six days back still gives a weekday, Friday 28 February, while seven days back gives the date,
// Feb 27, because a weekday name would then be the same as today's. A future instant reads as
// Today, even 30 hours ahead. Days are counted between calendar dates, not in spans of 24 hours,
// so 23:59 on the 5th is Yesterday.
TEST_F(CopyTimelineDates, DayNameCountsDaysInTheCalendarsZone)
{
    EXPECT_EQ(TL::dayName(now + 30h, now, newYork), "Today");
    EXPECT_EQ(TL::dayName(newYork.instant(2025, 3, 6, 0, 1), now, newYork), "Today");
    EXPECT_EQ(TL::dayName(newYork.instant(2025, 3, 5, 23, 59), now, newYork), "Yesterday");
    EXPECT_EQ(TL::dayName(newYork.instant(2025, 2, 28), now, newYork), "Friday");
    EXPECT_EQ(TL::dayName(newYork.instant(2025, 2, 27), now, newYork), "Feb 27");
    // The result is signed: it is negative when the second instant falls on an earlier day than
    // the first.
    EXPECT_EQ(TL::daysBetween(now, newYork.instant(2025, 3, 4), newYork), -2);
    // 02:00 UTC on the 6th is still the 5th in New York.
    const Instant early = platform::Calendar::utc().instant(2025, 3, 6, 2, 0);
    EXPECT_EQ(TL::dayName(early, now, newYork), "Yesterday");
    EXPECT_EQ(TL::dayName(early, now, platform::Calendar::utc()), "Today");
}

// New York is five hours behind UTC on this date, so 9:05 becomes 14:05Z. The Zulu form ignores
// both the calendar's zone and the locale's clock style.
TEST_F(CopyTimelineDates, ClockTimeFollowsTheTimeReference)
{
    const Instant morning = newYork.instant(2025, 3, 6, 9, 5);
    EXPECT_EQ(TL::clockTime(morning, newYork, TimeReference::local, "en_US"), "9:05 AM");
    EXPECT_EQ(TL::clockTime(morning, newYork, TimeReference::local, "en_GB"), "09:05");
    EXPECT_EQ(TL::clockTime(morning, newYork, TimeReference::zulu, "en_US"), "14:05Z");
}

// Without a read time, a new count of zero makes the headline count the loaded entries, leaving
// out those in review; a sent back entry still counts as shipped. Otherwise the counts decide,
// whatever is loaded: 5 new less 1 in review gives four, although three entries are present. When
// the subtraction falls below zero, as with 2 less 5, nothing has shipped.
TEST_F(CopyTimelineDates, HeadlineOfATimelineNeverRead)
{
    EXPECT_EQ(TL::headline(std::nullopt, now, newYork, TimeReference::local, "en_US"), "");
    EXPECT_EQ(headline(timeline(std::nullopt, 0, 0)), "Nothing has shipped yet.");
    const std::vector<TimelineEntry> three(3, entry(TimelineEntry::Status::complete));
    EXPECT_EQ(headline(timeline(std::nullopt, 0, 0, three)), "Three things shipped.");
    EXPECT_EQ(headline(timeline(std::nullopt, 5, 1, three)), "Four things shipped.");
    EXPECT_EQ(headline(timeline(std::nullopt, 0, 0,
                                {entry(TimelineEntry::Status::sentBack), entry(TimelineEntry::Status::inReview)})),
              "One thing shipped.");
    EXPECT_EQ(headline(timeline(std::nullopt, 2, 5, {entry(TimelineEntry::Status::inReview)})),
              "Nothing has shipped yet.");
    EXPECT_EQ(headline(timeline(std::nullopt, 13, 0)), "13 things shipped.");
}

// With a read time the headline ends in the day of that read, or in its clock time when it was
// today and nothing is new.
TEST_F(CopyTimelineDates, HeadlineSinceTheLastRead)
{
    const std::vector<TimelineEntry> loaded(1, entry(TimelineEntry::Status::complete));
    const Instant earlierToday = newYork.instant(2025, 3, 6, 9, 5);
    EXPECT_EQ(headline(timeline(earlierToday, 0, 0, loaded)), "Nothing new since 9:05 AM.");
    EXPECT_EQ(headline(timeline(earlierToday, 0, 0, loaded), TimeReference::zulu), "Nothing new since 14:05Z.");
    // With no entries loaded, the empty timeline sentence wins over "Nothing new".
    EXPECT_EQ(headline(timeline(earlierToday, 0, 0)), "Nothing has shipped yet.");

    const Instant yesterday = newYork.instant(2025, 3, 5, 9, 0);
    EXPECT_EQ(headline(timeline(yesterday, 2, 2, loaded)), "Two in review since yesterday.");
    // The review count is capped at the new count, so 7 of 2 reads as two and no shipped part
    // appears.
    EXPECT_EQ(headline(timeline(yesterday, 2, 7, loaded)), "Two in review since yesterday.");
    EXPECT_EQ(headline(timeline(yesterday, 3, 1, loaded)), "Two things shipped and one in review since yesterday.");
    EXPECT_EQ(headline(timeline(yesterday, 1, 0, loaded)), "One thing shipped since yesterday.");
    // Of 14 new entries 1 is in review, which leaves 13. The read was four days ago, so the
    // weekday names it.
    EXPECT_EQ(headline(timeline(newYork.instant(2025, 3, 2, 9, 0), 14, 1, loaded)),
              "13 things shipped and one in review since Sunday.");
    EXPECT_EQ(headline(timeline(newYork.instant(2025, 2, 27, 9, 0), 1, 0, loaded)), "One thing shipped since Feb 27.");
}

// Both sentences share one phrase for day and time, capitalised at the start of the marker and
// lowered after "looked". Weekdays and dates take "on", while today and yesterday do not. A read
// time later than now still reads as today.
TEST_F(CopyTimelineDates, ReadMarkersNameTheDayAndTime)
{
    const struct {
        Instant readAt;
        const char* marker;
        const char* upToDate;
    } cases[] = {
        {newYork.instant(2025, 3, 6, 9, 5), "Today at 9:05 AM.", "Nothing has finished since you looked today at 9:05 AM."},
        {newYork.instant(2025, 3, 5, 21, 0), "Yesterday at 9:00 PM.",
         "Nothing has finished since you looked yesterday at 9:00 PM."},
        {newYork.instant(2025, 3, 3, 9, 5), "On Monday at 9:05 AM.",
         "Nothing has finished since you looked on Monday at 9:05 AM."},
        {newYork.instant(2025, 2, 27, 9, 5), "On Feb 27 at 9:05 AM.",
         "Nothing has finished since you looked on Feb 27 at 9:05 AM."},
        {now + 2h, "Today at 8:00 PM.", "Nothing has finished since you looked today at 8:00 PM."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TL::readMarkerLine(c.readAt, now, false, newYork, TimeReference::local, "en_US"), c.marker);
        EXPECT_EQ(TL::upToDateLine(c.readAt, now, newYork, TimeReference::local, "en_US"), c.upToDate);
    }
    // The flag that is false in the table above appends the second sentence.
    EXPECT_EQ(TL::readMarkerLine(newYork.instant(2025, 3, 6, 9, 5), now, true, newYork, TimeReference::zulu, "en_US"),
              "Today at 14:05Z. Everything above is new to you.");
}

// Two neighbouring days with the same date share one heading, so the entry from sameDay follows
// the small fixes of first. The empty Sunday leaves no trace, not even a blank line. A complete
// entry has no prefix, while the other statuses are named before the headline. Blocks are
// separated by one blank line, and the text ends without a line break.
TEST_F(CopyTimelineDates, PlainTextWritesEachHeadingOnceAndSkipsEmptyDays)
{
    const Instant monday = newYork.instant(2029, 3, 12, 9, 0);
    TimelineDay first{monday, {entry(TimelineEntry::Status::complete, "Export works", "Boards export to CSV.",
                                     {"Not checked on Safari", "Large boards are slow"}),
                               entry(TimelineEntry::Status::inReview, "Search is faster")},
                      {entry(TimelineEntry::Status::complete, "Typo fixed")}, true};
    TimelineDay sameDay{monday + 1h, {entry(TimelineEntry::Status::sentBack, "Dark mode")}, {}, false};
    TimelineDay empty{monday - 24h, {}, {}, false};
    TimelineDay earlier{monday - 48h, {}, {entry(TimelineEntry::Status::complete, "A"), entry(TimelineEntry::Status::complete, "B")}, false};

    EXPECT_EQ(TL::plainText({first, sameDay, empty, earlier}, newYork),
              "Monday 12 March 2029\n\n"
              "Export works\nBoards export to CSV.\nWorth knowing: Not checked on Safari\n"
              "Worth knowing: Large boards are slow\n\n"
              "In review: Search is faster\n\n"
              "One small fix:\n- Typo fixed\n\n"
              "Sent back: Dark mode\n\n"
              "Saturday 10 March 2029\n\n"
              "Two small fixes:\n- A\n- B");
    EXPECT_EQ(TL::plainText({empty}, newYork), "");
}

} // namespace
} // namespace kestrove
