/*
 * Checks the texts of a review run, which is a list of stops that are open, decided or skipped.
 * Progress and statement both read the whole list and change their wording once no stop is open.
 * The later tests cover the counts at the end, the line for a single stop, and dates, which depend
 * on the calendar passed in.
 */
#include "KestroveKit/Copy/CopyReviewRun.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using Verdict = ReviewRunVerdict;
namespace RR = Copy::ReviewRun;

// A stop is open when it has no verdict and is not skipped. The next two builders each change one
// of these, so together the three cover the states the tests need.
ReviewRunStop open(InboxKind kind = InboxKind::review) { return {"k", kind, std::nullopt, false}; }
ReviewRunStop decided(Verdict verdict, InboxKind kind = InboxKind::review) { return {"k", kind, verdict, false}; }
ReviewRunStop skipped(InboxKind kind = InboxKind::review) { return {"k", kind, std::nullopt, true}; }

// Only the stops are filled in; the run's other state stays at its defaults.
ReviewRun runOf(std::vector<ReviewRunStop> stops)
{
    ReviewRun run;
    run.stops = std::move(stops);
    return run;
}

// The braces pick the vector constructor that takes a count and a value, because a number can't
// become a ReviewRunStop. The result is count copies, not a list of two elements.
std::vector<ReviewRunStop> repeated(std::size_t count, const ReviewRunStop& stop) { return {count, stop}; }

TEST(CopyReviewRun, CountWordGoesUpToTwenty)
{
    // The flag chooses the capital letter. Words cover 0 to 20, and numbers on either side, such
    // as 21 and -1, fall back to digits, where the flag has no effect.
    EXPECT_EQ(RR::countWord(0, true), "Zero");
    EXPECT_EQ(RR::countWord(13, false), "thirteen");
    EXPECT_EQ(RR::countWord(20, true), "Twenty");
    EXPECT_EQ(RR::countWord(21, true), "21");
    EXPECT_EQ(RR::countWord(-1, true), "-1");
}

TEST(CopyReviewRun, ProgressWhileStopsAreOpen)
{
    // The stop being looked at is not counted: two open stops leave "One to go", and a single one
    // is the last.
    EXPECT_EQ(RR::progress(runOf({decided(Verdict::approved), open(), open()})), "One to go");
    EXPECT_EQ(RR::progress(runOf({decided(Verdict::approved), open()})), "Last one");
    // Skipped and settled stops don't count as open, and the open one is found in the middle of
    // the list.
    EXPECT_EQ(RR::progress(runOf({skipped(), open(), decided(Verdict::settled)})), "Last one");
    // 26 open stops leave 25, past the range of words, while 21 leave 20, the last number written
    // as a word.
    EXPECT_EQ(RR::progress(runOf(repeated(26, open()))), "25 to go");
    EXPECT_EQ(RR::progress(runOf(repeated(21, open()))), "Twenty to go");
}

TEST(CopyReviewRun, ProgressOfAFinishedRun)
{
    // With no stop open the wording goes by the total: one, both, or all with a count. A skipped
    // stop counts as left and not as settled, so two verdicts and one skip give "Two settled, one
    // left".
    const struct {
        std::vector<ReviewRunStop> stops;
        const char* expected;
    } cases[] = {
        {repeated(1, decided(Verdict::approved)), "One settled"},
        {repeated(2, decided(Verdict::sentBack)), "Both settled"},
        {repeated(5, decided(Verdict::approved)), "All five settled"},
        {repeated(22, decided(Verdict::approved)), "All 22 settled"},
        {{decided(Verdict::approved), decided(Verdict::settled), skipped()}, "Two settled, one left"},
        {repeated(3, skipped()), "Nothing settled, three left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RR::progress(runOf(c.stops)), c.expected) << c.stops.size();
}

TEST(CopyReviewRun, StatementOfAFinishedRunCountsVerdicts)
{
    EXPECT_EQ(RR::statement(runOf({decided(Verdict::approved), decided(Verdict::approved), decided(Verdict::sentBack)})),
              "2 approved, 1 sent back. Each is recorded on its own in Work History.");
    EXPECT_EQ(RR::statement(runOf({decided(Verdict::approved)})), "1 approved. It is recorded in Work History.");
    // The skipped stop is in neither part of the text. Its ending follows the number of verdicts,
    // one here, so it says "It is" although the run has two stops.
    EXPECT_EQ(RR::statement(runOf({decided(Verdict::approved), skipped()})),
              "1 approved. It is recorded in Work History.");
    // The groups have a fixed order, approved, sent back, settled another way, whatever the order
    // of the stops. A group without stops is left out.
    EXPECT_EQ(RR::statement(runOf({decided(Verdict::settled), decided(Verdict::sentBack)})),
              "1 sent back, 1 settled another way. Each is recorded on its own in Work History.");
    EXPECT_EQ(RR::statement(runOf({skipped(), skipped()})), "Skipped stops still wait on you.");
}

TEST(CopyReviewRun, StatementOfARunUnderWayCountsKinds)
{
    // One open stop is enough to switch from verdicts to kinds. Decided stops are then counted
    // too: the open review and the approved one make "2 reviews".
    EXPECT_EQ(RR::statement(runOf({open(), decided(Verdict::approved), open(InboxKind::readinessReassessment)})),
              "2 reviews and 1 readiness approval. Each is recorded on its own in Work History.");
    EXPECT_EQ(RR::statement(runOf({open()})), "1 review. It is recorded in Work History.");
    // Five stops fall into four groups. The question has no wording of its own and becomes the
    // "other item", which comes last although the handover follows it in the list.
    EXPECT_EQ(RR::statement(runOf({open(InboxKind::readinessReassessment), open(InboxKind::readinessReassessment),
                                   open(InboxKind::pastDue), open(InboxKind::question),
                                   open(InboxKind::executionHandover)})),
              "2 readiness approvals, 1 Task past due, 1 takeover and 1 other item. Each is recorded on its own in "
              "Work History.");
    // The skipped client request still counts while the run is under way, and joins the decision
    // request as "2 other items".
    EXPECT_EQ(RR::statement(runOf({open(InboxKind::confirmation), skipped(InboxKind::clientRequest),
                                   open(InboxKind::decisionRequest)})),
              "1 check-in and 2 other items. Each is recorded on its own in Work History.");
}

TEST(CopyReviewRun, EndPageCounts)
{
    const struct {
        std::int64_t count;
        const char* stillWaiting;
        const char* settled;
    } cases[] = {
        {0, "Nothing waits on you.", "Nothing settled."},
        {1, "One still waits on you.", "One settled."},
        {3, "Three still wait on you.", "Three settled."},
        {20, "Twenty still wait on you.", "Twenty settled."},
        {21, "21 still wait on you.", "21 settled."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RR::stillWaiting(c.count), c.stillWaiting);
        EXPECT_EQ(RR::settledCount(c.count), c.settled);
    }
    // A negative count is treated like zero here, unlike in countWord, which would print it in
    // digits.
    EXPECT_EQ(RR::stillWaiting(-2), "Nothing waits on you.");
}

TEST(CopyReviewRun, StopLinesLeaveOutWhatIsAbsent)
{
    // An absent part takes its separator with it, so the kind can stand alone.
    EXPECT_EQ(RR::stopLine(std::nullopt, std::nullopt, InboxKind::review), "Review");
    EXPECT_EQ(RR::stopLine("KV-12", "Atlas", InboxKind::readinessReassessment),
              "KV-12 \u00B7 Atlas \u00B7 Readiness approval");
    // An unknown kind still gets words, since the kind is the one part that is not optional.
    EXPECT_EQ(RR::stopLine(std::nullopt, "Atlas", InboxKind::unknown), "Atlas \u00B7 Waiting on you");
    EXPECT_EQ(RR::stopHeader(InboxKind::review, 2, 5), "Review \u00B7 2 of 5");
    EXPECT_EQ(RR::decidedLine("KV-12", Verdict::sentBack), "KV-12 \u00B7 Sent back with a note");
    EXPECT_EQ(RR::decidedLine(std::nullopt, Verdict::settled), "Settled");
}

class CopyReviewRunDates : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and now is computed from london, so
    // london has to stay first.
    platform::Calendar london = *platform::Calendar::zone("Europe/London");
    // Thursday 24 April 2025, 10:00 in London (BST).
    Instant now = london.instant(2025, 4, 24, 10, 0);
};

TEST_F(CopyReviewRunDates, NextBriefNamesTheDayWithinAWeek)
{
    EXPECT_EQ(RR::nextBrief(london.instant(2025, 4, 24, 17, 30), now, london),
              "The next brief arrives today at 17:30.");
    EXPECT_EQ(RR::nextBrief(london.instant(2025, 4, 25, 7, 30), now, london),
              "The next brief arrives tomorrow at 07:30.");
    // Wednesday the 30th is six days ahead and gets its weekday name. Friday 2 May, eight days
    // ahead, gets no text, since a bare weekday could then mean the nearer one.
    EXPECT_EQ(RR::nextBrief(london.instant(2025, 4, 30, 7, 5), now, london),
              "The next brief arrives on Wednesday at 07:05.");
    EXPECT_EQ(RR::nextBrief(london.instant(2025, 5, 2, 7, 30), now, london), std::nullopt);
    // A brief earlier today has already arrived, and one exactly at the present time counts as
    // arrived too, so neither has text.
    EXPECT_EQ(RR::nextBrief(london.instant(2025, 4, 24, 7, 30), now, london), std::nullopt);
    EXPECT_EQ(RR::nextBrief(now, now, london), std::nullopt);
    EXPECT_EQ(RR::nextBrief(std::nullopt, now, london), std::nullopt);
}

TEST_F(CopyReviewRunDates, NextBriefCountsDaysInTheCalendarsZone)
{
    // 23:30 UTC on the 24th is already the 25th in London.
    const Instant late = platform::Calendar::utc().instant(2025, 4, 24, 23, 30);
    EXPECT_EQ(RR::nextBrief(late, now, london), "The next brief arrives tomorrow at 00:30.");
    // The same two instants give another day and clock in UTC, where the brief is still on the
    // 24th. The words must come from the calendar passed in, not from the machine's zone.
    EXPECT_EQ(RR::nextBrief(late, now, platform::Calendar::utc()), "The next brief arrives today at 23:30.");
}

TEST_F(CopyReviewRunDates, AsOfWritesTheDayWithoutCommas)
{
    // The clock has leading zeros and the day of the month does not, as 07:30 and 2 Mar show. The
    // two dates lie on either side of the change to summer time.
    EXPECT_EQ(RR::asOf(london.instant(2025, 4, 24, 7, 30), london), "Thu 24 Apr \u00B7 as of 07:30");
    EXPECT_EQ(RR::asOf(london.instant(2025, 3, 2, 21, 5), london), "Sun 2 Mar \u00B7 as of 21:05");
}

} // namespace
} // namespace kestrove
