/*
 * Checks the wording of the Task page, where much of the text depends on two instants and on whose
 * day is being counted. Calendar days, elapsed hours and Zulu days are three separate measures,
 * and the tests choose instants on which they disagree. Zones and dates are fixed and the current
 * time is passed in, so results do not depend on the machine's clock or zone. The later tests
 * cover sentences assembled from flags and counts, where empty parts are left out.
 */
#include "KestroveKit/Copy/CopyTaskPage.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace kestrove {
namespace {

using namespace std::chrono_literals;
namespace TP = Copy::TaskPage;
using platform::Instant;

TEST(CopyTaskPage, DaysInStageCountsCalendarDaysAndNeverGoesBelowZero)
{
    const platform::Calendar berlin = *platform::Calendar::zone("Europe/Berlin");
    const Instant midnight = berlin.instant(2025, 3, 6);
    // Two minutes across midnight count as one day, while almost 23 hours within the same date
    // count as none.
    EXPECT_EQ(TP::daysInStage(midnight - 1min, midnight + 1min, berlin), 1);
    EXPECT_EQ(TP::daysInStage(midnight + 1min, midnight + 23h, berlin), 0);
    // An entry time later than now gives zero, not a negative count.
    EXPECT_EQ(TP::daysInStage(midnight + 48h, midnight, berlin), 0);
    // The hour is ignored: 20 February to 6 March is 8 + 6 = 14 dates, although only 13 days and 6
    // hours have passed.
    EXPECT_EQ(TP::daysInStage(berlin.instant(2025, 2, 20, 18), midnight, berlin), 14);
    // The same two instants are on one day in UTC (22:59 and 23:01 on the 5th).
    EXPECT_EQ(TP::daysInStage(midnight - 1min, midnight + 1min, platform::Calendar::utc()), 0);

    // Zero gives a complete phrase; from one upwards the label holds only the words, without the
    // number.
    EXPECT_EQ(TP::daysInStageLabel(0), "Entered this stage today");
    EXPECT_EQ(TP::daysInStageLabel(1), "day in this stage");
    EXPECT_EQ(TP::daysInStageLabel(2), "days in this stage");
}

TEST(CopyTaskPage, ADayApartMeansAFull24Hours)
{
    const Instant start = platform::Calendar::utc().instant(2025, 3, 6, 12);
    // Here elapsed time counts, not dates, and exactly 24 hours is enough. The order of arguments
    // matters: a start 48 hours after the end is false, not two days apart.
    EXPECT_TRUE(TP::atLeastADayApart(start, start + 24h));
    EXPECT_FALSE(TP::atLeastADayApart(start, start + 24h - 1s));
    EXPECT_FALSE(TP::atLeastADayApart(start + 48h, start));
}

TEST(CopyTaskPage, NothingRecordedSinceLeavesTheDayOutForToday)
{
    const platform::Calendar newYork = *platform::Calendar::zone("America/New_York");
    const Instant now = newYork.instant(2025, 3, 6, 18, 0);
    // The day part grows with distance: none for today, then "yesterday", then a weekday, then a
    // date. The locale decides between 9:05 AM and 09:05.
    EXPECT_EQ(TP::nothingRecordedSince(newYork.instant(2025, 3, 6, 9, 5), now, TimeReference::local, newYork, "en_US"),
              "Nothing recorded since 9:05 AM");
    EXPECT_EQ(TP::nothingRecordedSince(newYork.instant(2025, 3, 5, 21, 5), now, TimeReference::local, newYork, "en_US"),
              "Nothing recorded since yesterday, 9:05 PM");
    EXPECT_EQ(TP::nothingRecordedSince(newYork.instant(2025, 3, 3, 9, 5), now, TimeReference::local, newYork, "en_GB"),
              "Nothing recorded since Monday, 09:05");
    // Zulu converts the clock time as well: 9:05 in New York in February is UTC-5, hence 14:05Z.
    EXPECT_EQ(TP::nothingRecordedSince(newYork.instant(2025, 2, 20, 9, 5), now, TimeReference::zulu, newYork, "en_US"),
              "Nothing recorded since Feb 20, 14:05Z");
}

TEST(CopyTaskPage, ZuluTimeTurnsTheDayAtMidnightUTC)
{
    const platform::Calendar utc = platform::Calendar::utc();
    const platform::Calendar newYork = *platform::Calendar::zone("America/New_York");
    // 23:30 UTC on the 5th seen at 00:10 UTC on the 6th: both still the 5th in New York.
    const Instant record = utc.instant(2025, 3, 5, 23, 30);
    // Only 40 minutes separate the two instants. In UTC they straddle midnight, so Zulu says
    // "yesterday" even though a New York calendar is passed; locally they are 18:30 and 19:10 on
    // one day.
    const Instant now = utc.instant(2025, 3, 6, 0, 10);
    EXPECT_EQ(TP::nothingRecordedSince(record, now, TimeReference::zulu, newYork, "en_US"),
              "Nothing recorded since yesterday, 23:30Z");
    EXPECT_EQ(TP::nothingRecordedSince(record, now, TimeReference::local, newYork, "en_US"),
              "Nothing recorded since 6:30 PM");
}

TEST(CopyTaskPage, NothingInPlanListsWhatIsMissing)
{
    // The flags say what is present, in the order open Blockers, prerequisites, Checklist steps.
    // Each false one is named, and nullopt means there is nothing to report.
    EXPECT_EQ(TP::nothingInPlan(true, true, true), std::nullopt);
    EXPECT_EQ(TP::nothingInPlan(true, true, false), "No Checklist steps.");
    EXPECT_EQ(TP::nothingInPlan(false, true, false), "No open Blockers or Checklist steps.");
    EXPECT_EQ(TP::nothingInPlan(false, false, false), "No open Blockers, prerequisites or Checklist steps.");
}

TEST(CopyTaskPage, ContextSummaryCountsWhatAgentsGet)
{
    // The first four counts form the list, and a zero among them is left out. If all four are zero
    // the "only" wording is used, even when sources are excluded, because exclusions go in a
    // sentence of their own. "agreed" and "not agreed" have no plural form, unlike passages and
    // questions.
    const struct {
        std::int64_t agreed, passages, questions, notAgreed, excluded;
        const char* expected;
    } cases[] = {
        {0, 0, 0, 0, 0, "Brief and Work History only. Nothing from Project Knowledge yet."},
        {0, 0, 0, 0, 1,
         "Brief and Work History only. Nothing from Project Knowledge yet. 1 source is excluded from AI."},
        {2, 1, 0, 0, 3,
         "Brief, Work History and 2 agreed and 1 passage from Project Knowledge. 3 sources are excluded from AI."},
        {1, 2, 1, 4, 0,
         "Brief, Work History and 1 agreed, 2 passages, 1 open question and 4 not agreed from Project Knowledge."},
        {0, 0, 13, 0, 0, "Brief, Work History and 13 open questions from Project Knowledge."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TP::contextSummary(c.agreed, c.passages, c.questions, c.notAgreed, c.excluded), c.expected);
}

TEST(CopyTaskPage, SmallSentences)
{
    EXPECT_EQ(TP::deleteTitle("KV-12"), "Delete KV-12?");
    EXPECT_EQ(TP::deleteMessage("Ship it"),
              "\u201CShip it\u201D leaves the board with its checklist, discussion and Work History. The Project's Work "
              "History keeps a line saying you deleted it. This can't be undone.");
    // Without an agent name the clause about what the agent was told disappears and the reviewer
    // part stands alone.
    EXPECT_EQ(TP::criteriaMissing(std::nullopt),
              "Work started without them, so the reviewer has nothing to check against.");
    EXPECT_EQ(TP::criteriaMissing("Codex"), "Work started without them. Codex is told to ask before assuming, and the "
                                            "reviewer has nothing to check against.");
    // The automatic flag wins over the name: Ana is passed but does not appear.
    EXPECT_EQ(TP::approvedBy(true, "Ana", "Mar 3"), "Automatically, Mar 3");
    EXPECT_EQ(TP::approvedBy(false, "Ana", "Mar 3"), "By Ana, Mar 3");
}

} // namespace
} // namespace kestrove
