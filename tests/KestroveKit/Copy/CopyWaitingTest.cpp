/*
 * Checks the capture labels, the inbox bucket and day titles, and the sentences that say what
 * waits on the reader. The sentence builders take plain counts and choose the number word, the
 * noun and the verb from them, with a separate sentence for when nothing is left to report.
 */
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Copy/CopyOverview.h"

#include "KestroveKit/Records/InboxQueue.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(CopyCapture, AccessibilityLines)
{
    EXPECT_EQ(Copy::Capture::beingCaptured("Fix login"), "Fix login, being captured");
    EXPECT_EQ(Copy::Capture::notCapturedLine("Fix login", "You are offline."),
              "Fix login. Not captured. You are offline.");
}

// A bucket with a count of zero swaps the number for "Nothing" and keeps the bucket's own verb.
TEST(CopyWaiting, BucketsDaysAndBatches)
{
    EXPECT_EQ(Copy::Waiting::bucketTitle(InboxBucket::answer), "Answer");
    EXPECT_EQ(Copy::Waiting::bucketCount(InboxBucket::review, 0), "Nothing to review");
    EXPECT_EQ(Copy::Waiting::bucketCount(InboxBucket::decide, 3), "3 to decide");
    EXPECT_EQ(Copy::Waiting::bucketCount(InboxBucket::answer, 1), "1 to answer");
    EXPECT_EQ(Copy::Waiting::dayTitle(InboxDay::thisWeek), "Earlier this week");
    EXPECT_EQ(Copy::Waiting::dayTitle(InboxDay::earlier), "Earlier");
    EXPECT_EQ(Copy::Waiting::batchLine("Login flow", 1), "Login flow \u00B7 1 decisions");
    EXPECT_EQ(Copy::Overview::moreCount(1), "+1 more");
    EXPECT_EQ(Copy::Overview::moreCount(12), "+12 more");
}

// A negative count is treated like zero. Small counts are words, and twelve is already in digits
// here.
TEST(CopyWaiting, DecisionsWaitOnYou)
{
    EXPECT_EQ(Copy::Waiting::decisionsWaitOnYou(0), "Nothing waits on you.");
    EXPECT_EQ(Copy::Waiting::decisionsWaitOnYou(-2), "Nothing waits on you.");
    EXPECT_EQ(Copy::Waiting::decisionsWaitOnYou(1), "One decision waits on you.");
    EXPECT_EQ(Copy::Waiting::decisionsWaitOnYou(3), "Three decisions wait on you.");
    EXPECT_EQ(Copy::Waiting::decisionsWaitOnYou(12), "12 decisions wait on you.");
}

// A part with a count of zero is left out. The second part drops the noun, because "Tasks" has
// been said, but its verb follows its own count: two "are blocked" and one "is unconfirmed". Ten
// is written in digits even in mid-sentence.
TEST(CopyWaiting, BlockedAndUnconfirmedAgreeWithEachCount)
{
    struct Case {
        std::int64_t blocked, unconfirmed;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "Nothing is blocked or unconfirmed."},
        {0, 12, "12 Tasks are unconfirmed."},
        {0, 1, "One Task is unconfirmed."},
        {2, 0, "Two Tasks are blocked."},
        {1, 1, "One Task is blocked and one is unconfirmed."},
        {2, 1, "Two Tasks are blocked and one is unconfirmed."},
        {1, 10, "One Task is blocked and 10 are unconfirmed."},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::Waiting::blockedAndUnconfirmed(c.blocked, c.unconfirmed), c.expected);
}

// The arguments rank as reviews, then decisions, then blocked Tasks, and the first one above zero
// supplies the whole sentence. With 1, 5 and 5 the line speaks of the one review and does not
// mention the rest.
TEST(CopyWaiting, ProjectLineTakesTheFirstThatApplies)
{
    EXPECT_EQ(Copy::Waiting::projectWaitingLine(1, 5, 5), "One Task waits on your review.");
    EXPECT_EQ(Copy::Waiting::projectWaitingLine(2, 0, 0), "Two Tasks wait on your review.");
    EXPECT_EQ(Copy::Waiting::projectWaitingLine(0, 1, 5), "One decision waits on you.");
    EXPECT_EQ(Copy::Waiting::projectWaitingLine(0, 0, 21), "21 Tasks are blocked.");
    EXPECT_EQ(Copy::Waiting::projectWaitingLine(0, 0, 1), "One Task is blocked.");
    EXPECT_EQ(Copy::Waiting::projectWaitingLine(0, 0, 0), "Nothing waits on you.");
}

} // namespace
} // namespace kestrove
