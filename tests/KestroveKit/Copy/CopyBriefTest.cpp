/*
 * Pins the sentences of the daily brief: its header, what moved, what waits, is stuck or is due,
 * and when the next one comes. Date tests share a fixture with a fixed now in New York, while the
 * others pass counts or ages straight in. Two choices recur and must stay in step across the
 * lines: how near a day is, which picks between a time, a day name and a date, and whether a
 * number is small enough to spell out.
 */
#include "KestroveKit/Copy/CopyBrief.h"

#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/DailyBrief.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove {
namespace {

using namespace std::chrono;
using platform::Calendar;
using platform::Instant;

class CopyBriefDates : public ::testing::Test {
protected:
    // Tuesday 4 March 2025 in New York: 08:00 local, 13:00 UTC.
    const Calendar newYork = *Calendar::zone("America/New_York");
    // This is computed from newYork, so newYork must stay declared above it: members are
    // initialised in the order of declaration.
    const Instant now = newYork.instant(2025, 3, 4, 8, 0);
};

TEST_F(CopyBriefDates, HeaderAndClosingLineUseTheCalendarsZone)
{
    const Instant lastLooked = newYork.instant(2025, 3, 3, 9, 5);
    EXPECT_EQ(Copy::Brief::header(now, lastLooked, newYork), "Tue 4 Mar \u00B7 since you last looked, Mon 09:05");
    EXPECT_EQ(Copy::Brief::thatIsEverything(lastLooked, newYork), "That is everything since Mon 09:05.");
    // New York is five hours behind UTC on this date, so 09:05 there is 14:05.
    EXPECT_EQ(Copy::Brief::thatIsEverything(lastLooked, Calendar::utc()), "That is everything since Mon 14:05.");
}

TEST_F(CopyBriefDates, MovedSinceCountsAndNamesTheDay)
{
    // 17:00 on Monday is only 15 hours before now, yet it is "yesterday": calendar days count, not
    // spans of 24 hours.
    EXPECT_EQ(Copy::Brief::movedSince(3, newYork.instant(2025, 3, 3, 17), now, newYork),
              "Three Tasks moved since yesterday.");
    EXPECT_EQ(Copy::Brief::movedSince(0, newYork.instant(2025, 3, 4, 6, 30), now, newYork),
              "Nothing moved since 06:30.");
    // 25 February is seven days back, the first distance at which a weekday would be ambiguous, so
    // a date is used.
    EXPECT_EQ(Copy::Brief::movedSince(1, newYork.instant(2025, 2, 25, 6, 30), now, newYork),
              "One Task moved since 25 Feb.");
    // Three days back gives the full weekday name without a time, unlike the "Mon 09:05" form in
    // the header.
    EXPECT_EQ(Copy::Brief::when(newYork.instant(2025, 3, 1, 6, 30), now, newYork), "Saturday");
}

TEST_F(CopyBriefDates, NextBriefLineNamesTheDay)
{
    struct Case {
        Instant next;
        BriefQuietDay quiet;
        const char* expected;
    };
    // Looking ahead follows the same limit: Monday 10 March is six days away and gets its name,
    // while 11 March is seven days away and gets a date. Only the quiet-day choice "nothing" adds
    // the condition on the email; an unknown choice reads like the short one.
    const Case cases[] = {
        {newYork.instant(2025, 3, 4, 17, 0), BriefQuietDay::short_,
         "The next brief is ready at 17:00 today, here and by email."},
        {newYork.instant(2025, 3, 5, 7, 30), BriefQuietDay::nothing,
         "The next brief is ready at 07:30 tomorrow, here and by email when there is something to tell."},
        {newYork.instant(2025, 3, 10, 7, 30), BriefQuietDay::unknown,
         "The next brief is ready at 07:30 on Monday, here and by email."},
        {newYork.instant(2025, 3, 11, 7, 30), BriefQuietDay::short_,
         "The next brief is ready at 07:30 on 11 Mar, here and by email."},
        // Already past: still "today".
        {newYork.instant(2025, 3, 3, 7, 30), BriefQuietDay::short_,
         "The next brief is ready at 07:30 today, here and by email."},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::Brief::nextBriefLine(c.next, now, c.quiet, newYork), c.expected);
}

TEST(CopyBrief, StageMoveLines)
{
    // Zero moves decide the line on their own, so the 4 given for agents is ignored.
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::review, 0, 4), "nothing new");
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::review, 1, 1), "sent for review, one by an agent");
    // The total of 5 doesn't appear in the line; only the agents' share, two, is put into words.
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::inProgress, 5, 2), "started, two by agents");
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::inProgress, 3, 3), "started, three by agents");
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::inProgress, 3, 1), "started, one by an agent");
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::ready, 4, 0), "approved for work");
    // 13 is past nine, so it stays in digits, as in the other counts of the brief.
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::complete, 13, 13), "confirmed complete, 13 by agents");
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::backlog, 2, 0), "raised or sent back");
    EXPECT_EQ(Copy::Brief::stageMoveLine(StageCategory::unknown, 2, 0), "moved");
}

TEST(CopyBrief, WaitingStuckAndDueSentences)
{
    // The arguments are decisions, waiting items and stuck ones. Items are mentioned only when
    // there are no decisions, so 3 and 9 give "Three decisions" and the 9 goes unsaid.
    EXPECT_EQ(Copy::Brief::waitingAndStuck(0, 1, 0), "One item waits on you. Nothing is stuck.");
    EXPECT_EQ(Copy::Brief::waitingAndStuck(0, 0, 2), "Nothing waits on you. Two are stuck.");
    EXPECT_EQ(Copy::Brief::waitingAndStuck(3, 9, 1), "Three decisions wait on you. One is stuck.");
    EXPECT_EQ(Copy::Brief::waitingAndStuck(0, 10, 21), "10 items wait on you. 21 are stuck.");
    EXPECT_EQ(Copy::Brief::dueLine(0, 3), "Three Tasks past due");
    EXPECT_EQ(Copy::Brief::dueLine(12, 0), "12 Tasks due today");
    // With both counts the second drops its noun and its capital. When only one count is set, it
    // takes "Tasks" itself.
    EXPECT_EQ(Copy::Brief::dueLine(1, 12), "One Task due today, 12 past due");
    EXPECT_EQ(Copy::Brief::dueLine(2, 1), "Two Tasks due today, one past due");
    // With nothing due the line is empty, so the caller has no text to show.
    EXPECT_EQ(Copy::Brief::dueLine(0, 0), "");
}

TEST(CopyBrief, ShortForms)
{
    // Only a count of one gets "it"; zero takes the same form as larger counts.
    EXPECT_EQ(Copy::Brief::reviewRun(1), "Review it");
    EXPECT_EQ(Copy::Brief::reviewRun(0), "Review 0 in a row");
    EXPECT_EQ(Copy::Brief::reviewRun(4), "Review 4 in a row");
    EXPECT_EQ(Copy::Brief::namesWithMore({"A", "B"}, 2), "A, B");
    // Two of the five names fit the limit, and the remaining three are counted.
    EXPECT_EQ(Copy::Brief::namesWithMore({"A", "B", "C", "D", "E"}, 2), "A, B and 3 more");
    EXPECT_EQ(Copy::Brief::namesWithMore({"A"}, 0), " and 1 more");
    // The cut is at the first " for ", so "Codex for Lee for Kim" gives "Codex". A name without it
    // comes back whole.
    EXPECT_EQ(Copy::Brief::nameBeforeFor("Codex for Lee for Kim"), "Codex");
    EXPECT_EQ(Copy::Brief::nameBeforeFor("Lee"), "Lee");
    EXPECT_EQ(Copy::Brief::stopArrivals("In review"), "In review arrivals");
    EXPECT_EQ(Copy::Brief::andMore(2), "and 2 more");
    EXPECT_EQ(Copy::Brief::showTheOther(12), "Show the other 12");
    EXPECT_EQ(Copy::Brief::stuckKindName(BriefStuckKind::openQuestion), "Open question");
    EXPECT_EQ(Copy::Brief::stuckKindName(BriefStuckKind::unknown), "Stuck");
}

TEST(CopyBrief, CompactAge)
{
    const Instant now = Calendar::utc().instant(2025, 3, 4, 12);
    struct Case {
        seconds back;
        const char* expected;
    };
    // Ages are cut down to the largest whole unit: 1439 minutes is a minute short of a day and
    // stays "23h". An instant in the future gives "0m", and days are the largest unit, so 40 of
    // them stay "40d".
    const Case cases[] = {
        {-minutes(5), "0m"}, {minutes(59), "59m"}, {minutes(60), "1h"},
        {minutes(1439), "23h"}, {minutes(1440), "1d"}, {hours(24 * 40), "40d"},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::Brief::compactAge(now - c.back, now), c.expected);
}

TEST(CopyBrief, StuckSinceSaysJustNowWithinAMinuteEitherWay)
{
    const Instant now = Calendar::utc().instant(2025, 3, 4, 12);
    struct Case {
        // A negative value puts the instant after now. Minutes and hours convert to seconds
        // without loss.
        seconds back;
        const char* expected;
    };
    // Fifty-nine seconds either way still counts as just now. Beyond that the age is cut down, so
    // 49 hours gives 2 days, and a future instant reads "in 5 min.".
    const Case cases[] = {
        {seconds(59), "Stuck since just now"},
        {-seconds(59), "Stuck since just now"},
        {seconds(0), "Stuck since just now"},
        {hours(3), "Stuck since 3 hr. ago"},
        {hours(49), "Stuck since 2 days ago"},
        {-minutes(5), "Stuck since in 5 min."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Brief::stuckSince(now - c.back, now, "en_US"), c.expected) << c.back.count();
}

} // namespace
} // namespace kestrove
