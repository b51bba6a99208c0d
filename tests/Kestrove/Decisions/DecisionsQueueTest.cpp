/*
 * Checks the queue's logic without a widget: each test builds an inbox from literals, wraps it in
 * a DecisionsQueue with a fixed time and calendar, and compares what the functions return. The
 * queue orders the keys and sorts them into buckets; decisionsPage turns queue and selection into
 * what is displayed; the arrive, focus, bucket, change and arrow functions each work out the next
 * selection or key from the values passed in. The tests share no state, so they can run in any
 * order.
 */
#include "Kestrove/Decisions/DecisionsQueue.h"

#include "tests/Kestrove/Decisions/DecisionsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::DecisionsPane;
using app::DecisionsQueue;
using app::DecisionsSelection;
using Keys = std::vector<std::string>;

// The clock stands at 10:00 UTC on 5 March 2026, so items dated 5 March fall under Today and those
// of 4 March under Yesterday. The UTC calendar keeps the labels the same whatever the machine's
// time zone. No inbox at all means it is still loading, which is different from an empty one.
DecisionsQueue queueOf(std::optional<Inbox> inbox)
{
    return DecisionsQueue(std::move(inbox), at("2026-03-05T10:00:00Z"), platform::Calendar::utc());
}

// Two transcripts; a batch of two proposals on Task 17 and a decision request (decide); two
// questions (answer); a review and a past-due (review).
Inbox mixedInbox()
{
    // The items are listed out of time order and with their kinds mixed, so a test that gets them
    // sorted and grouped knows the queue did it. Several tests below count on these exact entries:
    // seven items and two transcripts.
    return waitingInbox(
        {
            waitingItem("review-1", InboxKind::review, "2026-03-05T07:00:00Z", 18),
            waitingProposal("proposal-12", 12, 17, "2026-03-05T08:00:00Z"),
            waitingItem("decision-5", InboxKind::decisionRequest, "2026-03-04T14:00:00Z", 17),
            waitingQuestion("question-88", 88, std::nullopt, "2026-03-04T10:00:00Z"),
            waitingProposal("proposal-13", 13, 17, "2026-03-05T09:00:00Z"),
            waitingItem("past-due-2", InboxKind::pastDue, "2026-02-20T09:00:00Z", 24),
            waitingQuestion("question-89", 89, "Claude Code", "2026-03-05T06:00:00Z"),
        },
        {waitingTranscript(41), waitingTranscript(42)});
}

// The two proposals share one batch, yet each has its own key here, so the arrows can stop on
// both. Within the batch the newer comes first: proposal-13 from 09:00, then proposal-12 from
// 08:00. The decision request follows because it is from the day before.
TEST(DecisionsQueue, KeysFollowTranscriptsThenDaysWithEachBatchItemItsOwnStop)
{
    const auto queue = queueOf(mixedInbox());
    EXPECT_EQ(queue.keys(InboxBucket::decide),
              (Keys{"transcript-41", "transcript-42", "proposal-13", "proposal-12", "decision-5"}));
    EXPECT_EQ(queue.keys(InboxBucket::answer), (Keys{"question-89", "question-88"}));
    EXPECT_EQ(queue.keys(InboxBucket::review), (Keys{"review-1", "past-due-2"})) << "transcripts only in decide";

    struct Case {
        std::string key;
        std::optional<InboxBucket> bucket;
    };
    // A transcript key belongs to decide even when the inbox holds no such transcript, as
    // transcript-999 shows. Any other key has to match an item, so gone-1 has no bucket.
    for (const auto& c : std::vector<Case>{{"transcript-41", InboxBucket::decide},
                                           {"transcript-999", InboxBucket::decide},
                                           {"proposal-12", InboxBucket::decide},
                                           {"question-88", InboxBucket::answer},
                                           {"past-due-2", InboxBucket::review},
                                           {"gone-1", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(queue.bucketOfKey(c.key), c.bucket);
    }
    EXPECT_EQ(queueOf(std::nullopt).keys(InboxBucket::decide), Keys{});
}

// The order of preference is decide, answer, review, and decide is also the result when nothing
// waits. A single transcript is enough to make decide the first, even with no item in it.
TEST(DecisionsQueue, TheFirstWaitingBucketPrefersAnswerOverReview)
{
    struct Case {
        const char* name;
        std::vector<InboxItem> items;
        std::vector<CallTranscript> transcripts;
        InboxBucket first;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, InboxBucket::decide},
        {"only reviews", {waitingItem("r", InboxKind::review)}, {}, InboxBucket::review},
        {"only questions", {waitingQuestion("q", 1, std::nullopt)}, {}, InboxBucket::answer},
        {"answer and review",
         {waitingItem("r", InboxKind::review), waitingQuestion("q", 1, std::nullopt)},
         {},
         InboxBucket::answer},
        {"a transcript beside a review", {waitingItem("r", InboxKind::review)}, {waitingTranscript(4)},
         InboxBucket::decide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(queueOf(waitingInbox(c.items, c.transcripts)).firstWaitingBucket(), c.first);
    }
}

// The counts stand in the order decide, review, answer, as the case with one review shows by its
// {0, 1, 0}. The subtitle and total cover the whole inbox, while the count line speaks of the
// picked bucket alone.
TEST(DecisionsQueue, TheHeaderCountsEveryBucketAndTheWholeInbox)
{
    struct Case {
        const char* name;
        std::optional<Inbox> inbox;
        InboxBucket bucket;
        std::string subtitle, total, countLine;
        std::array<std::int64_t, 3> counts;
        DecisionsPane pane;
    };
    // Loading and empty have the same zero counts and are told apart by their words, by the total
    // (a dash against "0") and by the pane. In the mixed inbox seven items and two transcripts
    // make 9, and decide's 5 is the two transcripts, two proposals and one decision request.
    const std::vector<Case> cases = {
        {"no inbox yet", std::nullopt, InboxBucket::decide, "Loading", "\u2013", "Loading", {0, 0, 0},
         DecisionsPane::loading},
        {"an empty inbox", waitingInbox({}), InboxBucket::decide, "Nothing waiting", "0", "Nothing to decide",
         {0, 0, 0}, DecisionsPane::empty},
        {"one item", waitingInbox({waitingItem("r", InboxKind::review)}), InboxBucket::review, "1 item", "1",
         "1 to review", {0, 1, 0}, DecisionsPane::empty},
        {"transcripts count in every bucket", mixedInbox(), InboxBucket::answer, "9 items", "9", "2 to answer",
         {5, 2, 2}, DecisionsPane::empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is selected in any case, so the pane is empty even where items wait: it depends
        // on the selected key, not on the counts.
        const auto page = app::decisionsPage(queueOf(c.inbox), DecisionsSelection{std::nullopt, c.bucket});
        EXPECT_EQ(page.title, "Waiting on you");
        EXPECT_EQ(page.subtitle, c.subtitle);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.countLine, c.countLine);
        EXPECT_EQ(page.counts, c.counts);
        EXPECT_EQ(page.pane, c.pane);
    }
}

// One queue is read with several selections. The bucket decides what the list holds and the
// selected key decides the pane, each without regard to the other.
TEST(DecisionsQueue, TheListShowsTranscriptsAboveTheDaysAndThePaneFollowsTheSelection)
{
    const auto queue = queueOf(mixedInbox());
    auto page = app::decisionsPage(queue, {"transcript-42", InboxBucket::decide});
    ASSERT_EQ(page.transcripts.size(), 2u);
    EXPECT_EQ(page.transcriptsLabel, "Call transcripts");
    ASSERT_EQ(page.sections.size(), 2u);
    EXPECT_EQ(page.sections[0].label, "Today");
    // With the transcripts above them, the days count on from 1.
    EXPECT_EQ(page.sections[0].stagger, 1);
    ASSERT_EQ(page.sections[0].entries.size(), 1u);
    // Both proposals on Task 17 become one entry in the list, though keys() gives a stop for each.
    EXPECT_EQ(page.sections[0].entries[0].id(), "batch-p1-task-17");
    EXPECT_EQ(page.sections[1].label, "Yesterday");
    EXPECT_EQ(page.sections[1].stagger, 2);
    EXPECT_EQ(page.pane, DecisionsPane::transcript);
    EXPECT_EQ(page.paneKey, "transcript-42");

    page = app::decisionsPage(queue, {"past-due-2", InboxBucket::review});
    EXPECT_TRUE(page.transcripts.empty());
    EXPECT_EQ(page.sections.back().label, "Earlier");
    EXPECT_EQ(page.pane, DecisionsPane::item) << "the pane shows any item of the inbox";
    EXPECT_EQ(page.paneKey, "past-due-2");

    page = app::decisionsPage(queue, {"question-88", InboxBucket::review});
    EXPECT_EQ(page.pane, DecisionsPane::item) << "an item of another bucket still has its pane";
    // A key that matches nothing leaves the pane empty and gives no pane key, so the page does not
    // pass the stale key on.
    page = app::decisionsPage(queue, {"gone-1", InboxBucket::review});
    EXPECT_EQ(page.pane, DecisionsPane::empty);
    EXPECT_FALSE(page.paneKey);
}

TEST(DecisionsQueue, DaysFollowTheCalendarNotTwentyFourHours)
{
    // The time is thirty seconds past midnight, where calendar days and elapsed hours disagree
    // most. "late" is only ninety seconds old but already Yesterday. "week" is about six and a
    // half days old, yet 26 February is seven dates back, so it is Earlier; "days", from 27
    // February, is six dates back and still Earlier this week.
    const auto queue = DecisionsQueue(waitingInbox({waitingItem("late", InboxKind::review, "2026-03-04T23:59:00Z"),
                                                    waitingItem("week", InboxKind::review, "2026-02-26T12:00:00Z"),
                                                    waitingItem("days", InboxKind::review, "2026-02-27T00:00:00Z")}),
                                      at("2026-03-05T00:00:30Z"), platform::Calendar::utc());
    const auto page = app::decisionsPage(queue, {std::nullopt, InboxBucket::review});
    ASSERT_EQ(page.sections.size(), 3u);
    EXPECT_EQ(page.sections[0].label, "Yesterday") << "23:59 the day before, a minute later";
    EXPECT_EQ(page.sections[1].label, "Earlier this week");
    EXPECT_EQ(page.sections[2].label, "Earlier") << "seven calendar days before today";
}

// A run is offered from two items up; a single review gives no count rather than 1. A confirmation
// counts as well as a review, since both sit in the review bucket, and the same inbox offers no
// run when decide is picked.
TEST(DecisionsQueue, TheReviewRunEntryNeedsTwoReviewsInTheReviewBucket)
{
    const auto one = queueOf(waitingInbox({waitingItem("r1", InboxKind::review)}));
    EXPECT_FALSE(app::decisionsPage(one, {std::nullopt, InboxBucket::review}).reviewRunCount);
    const auto two = queueOf(waitingInbox({waitingItem("r1", InboxKind::review, "2026-03-05T08:00:00Z"),
                                           waitingItem("r2", InboxKind::confirmation, "2026-03-05T09:00:00Z")}));
    EXPECT_EQ(app::decisionsPage(two, {std::nullopt, InboxBucket::review}).reviewRunCount, 2);
    EXPECT_FALSE(app::decisionsPage(two, {std::nullopt, InboxBucket::decide}).reviewRunCount);

    const auto items = app::reviewRunItems(two, InboxBucket::review);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, "r2") << "in queue order, newest first";
    EXPECT_EQ(items[1].key, "r1");
    // Decide has five keys here, two of them transcripts, which leaves three items.
    EXPECT_TRUE(app::reviewRunItems(queueOf(mixedInbox()), InboxBucket::decide).size() == 3u)
        << "transcript keys have no item and are left out";
}

// A focused key wins over everything else. Without one, the first waiting bucket is taken, and the
// current key survives only if that bucket holds it.
TEST(DecisionsQueue, ArrivingChoosesTheFocusedItemsBucketElseTheFirstWaitingOne)
{
    const auto queue = queueOf(mixedInbox());
    struct Case {
        const char* name;
        DecisionsSelection current;
        std::optional<std::string> focused;
        DecisionsSelection expected;
    };
    // The current bucket does not matter when nothing is focused: proposal-12 comes in under
    // review and leaves under decide, which is the first waiting bucket and holds it. question-88
    // is still in the inbox but not in decide, so the selection falls to decide's first key,
    // transcript-41.
    const std::vector<Case> cases = {
        {"a focused review item", {}, "past-due-2", {"past-due-2", InboxBucket::review}},
        {"a focused key nobody has is selected anyway", {}, "gone-7", {"gone-7", InboxBucket::decide}},
        {"no focus: the first key", {}, std::nullopt, {"transcript-41", InboxBucket::decide}},
        {"a kept selection of that bucket", {"proposal-12", InboxBucket::review}, std::nullopt,
         {"proposal-12", InboxBucket::decide}},
        {"a selection of another bucket", {"question-88", InboxBucket::answer}, std::nullopt,
         {"transcript-41", InboxBucket::decide}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::decisionsArrive(c.current, queue, c.focused), c.expected);
    }
    // The bucket follows what waits, so a lone question leads to answer; with an empty inbox the
    // result equals a default selection, with no key.
    const auto onlyAnswers = queueOf(waitingInbox({waitingQuestion("q", 1, std::nullopt)}));
    EXPECT_EQ(app::decisionsArrive({}, onlyAnswers, std::nullopt), (DecisionsSelection{"q", InboxBucket::answer}));
    EXPECT_EQ(app::decisionsArrive({}, queueOf(waitingInbox({})), std::nullopt), DecisionsSelection{});
}

TEST(DecisionsQueue, FocusRequestsSwitchTheBucketAndBucketsStartAtTheirFirstKey)
{
    const auto queue = queueOf(mixedInbox());
    const DecisionsSelection current{"proposal-12", InboxBucket::decide};
    // No request gives no selection at all, which the caller can tell apart from a selection
    // without a key. A key nobody has is still selected, as on arriving.
    EXPECT_FALSE(app::decisionsFocus(current, queue, std::nullopt));
    EXPECT_EQ(app::decisionsFocus(current, queue, "question-88"), (DecisionsSelection{"question-88", InboxBucket::answer}));
    EXPECT_EQ(app::decisionsFocus(current, queue, "gone-1"), (DecisionsSelection{"gone-1", InboxBucket::decide}));

    // Picking a bucket drops the old key and starts at the new bucket's first. An empty bucket
    // stays picked with no key; it does not give way to another here.
    EXPECT_EQ(app::decisionsSelectBucket(queue, InboxBucket::review), (DecisionsSelection{"review-1", InboxBucket::review}));
    EXPECT_EQ(app::decisionsSelectBucket(queueOf(waitingInbox({})), InboxBucket::answer),
              (DecisionsSelection{std::nullopt, InboxBucket::answer}));
}

// The function compares the keys before and after a new inbox. A selected key that went away is
// replaced by the one now at its old index, or by the last if the list became too short. A toast
// is given only if the key was among the old ones and was not settled here.
TEST(DecisionsQueue, WhenTheSelectedEntryLeavesTheScreenSaysWhyAndMovesOn)
{
    const Inbox before = waitingInbox({
        waitingQuestion("q1", 1, std::nullopt, "2026-03-05T09:00:00Z"),
        waitingQuestion("q2", 2, std::nullopt, "2026-03-05T08:00:00Z"),
        waitingQuestion("q3", 3, std::nullopt, "2026-03-05T07:00:00Z"),
    });
    // Remembered from the inbox before the change, because an item that has left can no longer be
    // looked up in the new one.
    const auto shown = app::rememberShown(before);
    // Each call copies the inbox first, so the cases do not affect one another and "before" stays
    // whole.
    const auto without = [&before](std::initializer_list<const char*> gone) {
        Inbox after = before;
        for (const char* key : gone)
            std::erase_if(after.items, [key](const InboxItem& item) { return item.key == key; });
        return after;
    };
    struct Case {
        const char* name;
        std::optional<std::string> selected;
        Inbox after;
        std::set<std::string> settled;
        std::optional<std::string> next;
        std::optional<std::string> toast;
    };
    const std::string elsewhere = "Someone else answered this question, or it was withdrawn.";
    // The old keys are q1, q2, q3. When q2 goes, its index 1 now holds q3. When q3 goes, index 2
    // is past the end of q1, q2, so q2 is taken. When q1 goes, index 0 holds q2, and having q1 in
    // the settled set keeps the toast away.
    const std::vector<Case> cases = {
        {"nothing selected takes the first key", std::nullopt, without({"q1"}), {}, "q2", std::nullopt},
        {"a selection still there stays", "q3", without({"q1"}), {}, "q3", std::nullopt},
        {"answered elsewhere: the key now at its place", "q2", without({"q2"}), {}, "q3", elsewhere},
        {"answered elsewhere as the last: the new last", "q3", without({"q3"}), {}, "q2", elsewhere},
        {"answered here: no word", "q1", without({"q1"}), {"q1"}, "q2", std::nullopt},
        {"a selected key that no entry had: the first", "gone-1", without({"q1"}), {}, "q2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The new keys and the queue passed below come from the same inbox; the keys settle the
        // place within the bucket.
        const auto queue = queueOf(c.after);
        const auto change = app::decisionsQueueDidChange({c.selected, InboxBucket::answer}, Keys{"q1", "q2", "q3"},
                                                         queue.keys(InboxBucket::answer), queue, shown, c.settled);
        EXPECT_EQ(change.selection, (DecisionsSelection{c.next, InboxBucket::answer}));
        EXPECT_EQ(change.toast, c.toast);
    }
}

// With no keys left in the bucket, the selection moves to the first waiting bucket and its first
// key, here r1 under review. If nothing waits anywhere, the bucket stays and the key is cleared.
TEST(DecisionsQueue, AnEmptiedBucketGivesWayToTheNextThatWaits)
{
    const auto proposal = waitingProposal("p1", 12, 17);
    const auto shown = app::rememberShown(waitingInbox({proposal}));

    const auto reviewWaits = queueOf(waitingInbox({waitingItem("r1", InboxKind::review)}));
    auto change = app::decisionsQueueDidChange({"p1", InboxBucket::decide}, Keys{"p1"}, Keys{}, reviewWaits, shown,
                                               {"p1"});
    EXPECT_EQ(change.selection, (DecisionsSelection{"r1", InboxBucket::review}));
    EXPECT_FALSE(change.toast);

    // The settled set is empty this time, so the toast appears. The new inbox is empty too, so the
    // 12 in "D-12" can come only from the remembered proposal.
    change = app::decisionsQueueDidChange({"p1", InboxBucket::decide}, Keys{"p1"}, Keys{}, queueOf(waitingInbox({})),
                                          shown, {});
    EXPECT_EQ(change.selection, (DecisionsSelection{std::nullopt, InboxBucket::decide}));
    EXPECT_EQ(change.toast, "D-12 was settled by someone else.");
}

TEST(DecisionsQueue, ArrowsClampAndReturnOpensOnlyATask)
{
    const Keys keys{"a", "b", "c"};
    struct Case {
        std::optional<std::string> selected;
        int delta;
        std::optional<std::string> target;
    };
    // Without a selection, or with a key not in the list, either direction lands on the first key.
    // From a known key the move stops at the ends instead of wrapping: up from "a" stays on "a",
    // down from "c" stays on "c".
    for (const auto& c : std::vector<Case>{{std::nullopt, 1, "a"},
                                           {std::nullopt, -1, "a"},
                                           {"gone", 1, "a"},
                                           {"a", 1, "b"},
                                           {"b", -1, "a"},
                                           {"a", -1, "a"},
                                           {"c", 1, "c"}}) {
        SCOPED_TRACE(c.selected.value_or("none") + " " + std::to_string(c.delta));
        EXPECT_EQ(app::decisionsMoveSelection(c.selected, keys, c.delta), c.target);
    }
    EXPECT_FALSE(app::decisionsMoveSelection("a", {}, 1)) << "an empty queue leaves the key unhandled";

    // Made without a Task id, unlike review-1 with its 18. Opening needs an item that has a Task,
    // so this item, a transcript, no selection and an inbox not yet loaded all give nothing.
    auto noTask = waitingItem("client-1", InboxKind::clientRequest);
    const auto queue = queueOf(waitingInbox({waitingItem("review-1", InboxKind::review, "2026-03-05T09:00:00Z", 18),
                                             noTask},
                                            {waitingTranscript(41)}));
    EXPECT_EQ(app::decisionsTaskToOpen("review-1", queue), 18);
    EXPECT_FALSE(app::decisionsTaskToOpen("client-1", queue));
    EXPECT_FALSE(app::decisionsTaskToOpen("transcript-41", queue));
    EXPECT_FALSE(app::decisionsTaskToOpen(std::nullopt, queue));
    EXPECT_FALSE(app::decisionsTaskToOpen("review-1", queueOf(std::nullopt)));
}

TEST(DecisionsQueue, ABatchSendsItsProposalsInOrderAndRemembersTheFirstOfEachKey)
{
    InboxBatch batch;
    // The middle item has the proposal kind but was given no knowledge item id, so it is left out:
    // the kind alone is not enough to send it. The others keep the batch's order, p2 before p1,
    // with no sorting by key or id.
    batch.items = {waitingProposal("p2", 22, 17), waitingItem("plain", InboxKind::proposal),
                   waitingProposal("p1", 21, 17)};
    EXPECT_EQ(app::batchProposals(batch),
              (std::vector<app::SettledProposal>{{"p2", 22}, {"p1", 21}}));

    // Two items share a key, and the second gets its own title so the test can tell which one was
    // kept. The map holds one entry per key, and a later twin does not overwrite the first.
    auto first = waitingItem("twin", InboxKind::review);
    auto second = waitingItem("twin", InboxKind::pastDue);
    second.title = "Second";
    const auto shown = app::rememberShown(waitingInbox({first, second}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.at("twin").title, first.title);
    EXPECT_TRUE(app::rememberShown(std::nullopt).empty());
}

} // namespace
} // namespace kestrove::test
