/*
 * Turns titles, counts and inbox enums into the short English sentences for a capture in progress
 * or failed, and for the queue of things waiting on someone. The functions keep no state and can
 * be called in any order. Most of the work is agreement in number: each sentence picks its noun
 * and verb from the count, and several give zero a wording of its own. The line for a Project
 * borrows the decisions sentence, so the two read alike.
 */
#include "KestroveKit/Copy/CopyCapture.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Records/InboxQueue.h"

namespace kestrove {

std::string Copy::Capture::beingCaptured(std::string_view title) { return std::string(title) + ", being captured"; }

std::string Copy::Capture::notCapturedLine(std::string_view title, std::string_view reason)
{
    return std::string(title) + ". Not captured. " + std::string(reason);
}

namespace {
std::string_view bucketVerb(InboxBucket bucket)
{
    // No default case, so a compiler can warn when a bucket is added; a value not named here falls
    // through to the review wording.
    switch (bucket) {
    case InboxBucket::decide: return "decide";
    case InboxBucket::review: return "review";
    case InboxBucket::answer: return "answer";
    }
    return "review";
}

std::string isOrAre(std::int64_t count) { return count == 1 ? "is" : "are"; }
} // namespace

std::string Copy::Waiting::bucketTitle(InboxBucket bucket)
{
    switch (bucket) {
    case InboxBucket::decide: return "Decide";
    case InboxBucket::review: return "Review";
    case InboxBucket::answer: return "Answer";
    }
    return "Review";
}

std::string Copy::Waiting::bucketCount(InboxBucket bucket, std::int64_t count)
{
    // Zero is written as a word: review with 0 gives "Nothing to review", decide with 3 gives "3
    // to decide".
    std::string out = count == 0 ? "Nothing to " : std::to_string(count) + " to ";
    out += bucketVerb(bucket);
    return out;
}

std::string Copy::Waiting::itemCount(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " item" : " items");
}

std::string Copy::Waiting::dayTitle(InboxDay day)
{
    switch (day) {
    case InboxDay::today: return "Today";
    case InboxDay::yesterday: return "Yesterday";
    case InboxDay::thisWeek: return "Earlier this week";
    case InboxDay::earlier: return "Earlier";
    }
    return "Earlier";
}

std::string Copy::Waiting::batchLine(std::string_view title, std::int64_t count)
{
    return std::string(title) + std::string(dot) + std::to_string(count) + " decisions";
}

std::string Copy::Waiting::decisionsWaitOnYou(std::int64_t decisions)
{
    if (decisions < 1) return "Nothing waits on you.";
    // The count opens the sentence here, hence the extra true, which the count in mid-sentence in
    // blockedAndUnconfirmed goes without.
    return countWord(decisions, true) + (decisions == 1 ? " decision waits" : " decisions wait") + " on you.";
}

std::string Copy::Waiting::blockedAndUnconfirmed(std::int64_t blocked, std::int64_t unconfirmed)
{
    if (blocked == 0 && unconfirmed == 0) return "Nothing is blocked or unconfirmed.";
    if (blocked == 0) return taskCount(unconfirmed) + " " + isOrAre(unconfirmed) + " unconfirmed.";
    if (unconfirmed == 0) return taskCount(blocked) + " " + isOrAre(blocked) + " blocked.";
    // Each count chooses its own verb, and the second drops the noun: 2 and 1 give "Two Tasks are
    // blocked and one is unconfirmed."
    return taskCount(blocked) + " " + isOrAre(blocked) + " blocked and " + countWord(unconfirmed) + " " +
           isOrAre(unconfirmed) + " unconfirmed.";
}

std::string Copy::Waiting::projectWaitingLine(std::int64_t reviews, std::int64_t decisions, std::int64_t blocked)
{
    // The order of these tests is the priority. With 2 reviews, 3 decisions and 1 blocked Task,
    // the line speaks of the reviews alone.
    if (reviews > 0) return taskCount(reviews) + (reviews == 1 ? " waits" : " wait") + " on your review.";
    if (decisions > 0) return decisionsWaitOnYou(decisions);
    if (blocked > 0) return taskCount(blocked) + " " + isOrAre(blocked) + " blocked.";
    return "Nothing waits on you.";
}

} // namespace kestrove
