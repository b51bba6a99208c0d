/*
 * Checks how a ReviewRun moves through its stops and how its steps are taken back. Short text
 * steps are turned into calls on a run of four stops, and the outcome is compared as one string of
 * stops and trail, together with the readings the run derives from them. The current stop is the
 * first open one in list order, so acting on a stop moves it on, while undo or reopen can move it
 * back. The trail holds the keys of stops acted on, newest last, and undo works from its end.
 */
#include "KestroveKit/Records/ReviewRun.h"

#include "Platform/Time.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using V = ReviewRun::Verdict;

// Each key becomes one stop in the order given, with kind review throughout, so tests that care
// about kinds build their run directly.
ReviewRun runOf(std::initializer_list<const char*> keys)
{
    std::vector<ReviewRun::Item> items;
    for (const char* key : keys)
        items.push_back({key, InboxKind::review});
    return ReviewRun(items);
}

// A run in short form: one letter per stop (o open, s skipped, A approved, B sent back, S
// settled; a skipped stop with a verdict shows its verdict), then "|" and the trail.
std::string shape(const ReviewRun& run)
{
    std::string text;
    for (const ReviewRun::Stop& stop : run.stops) {
        if (!stop.verdict)
            text += stop.skipped ? 's' : 'o';
        else
            text += *stop.verdict == V::approved ? 'A' : *stop.verdict == V::sentBack ? 'B' : 'S';
    }
    text += "|";
    for (const std::string& key : run.trail)
        text += key;
    return text;
}

// With no stops there is nothing to act on: operations give nullopt instead of failing, and place
// is 0 because no stop has a position.
TEST(ReviewRun, EmptyRunIsFinished)
{
    ReviewRun run;
    EXPECT_EQ(run.current(), std::nullopt);
    EXPECT_EQ(run.currentIndex(), std::nullopt);
    EXPECT_EQ(run.place(), 0u);
    EXPECT_TRUE(run.isFinished());
    EXPECT_EQ(run.remainingAfterCurrent(), 0);
    EXPECT_EQ(run.decide(V::approved), std::nullopt);
    EXPECT_EQ(run.skip(), std::nullopt);
    EXPECT_EQ(run.undo(), std::nullopt);
    // Equality includes the trail, so this also shows that the three calls above recorded nothing.
    EXPECT_EQ(run, ReviewRun());
}

// Each row: the steps from a fresh run of stops a b c d, then the run's shape and readings.
TEST(ReviewRun, StepsAndTheirReadings)
{
    struct Row {
        std::vector<std::string> steps; // decide:A|B|S, skip, undo, reopen:k, settle:k..., back:k...
        std::string shape;
        std::optional<std::string> current;
        // Counts from 1. Once no stop is open it stays at the number of stops, 4 here, rather than
        // going one past the end.
        std::size_t place;
        // A skipped stop has no verdict, so it counts as left, and decided plus left is 4 in each
        // row. Remaining counts open stops after the current one: "sBoo" has c current, so left is
        // 3 (a, c, d) but remaining is 1 (d).
        std::int64_t decided, left, remaining;
    };
    // Settling a skipped stop takes its key off the trail, so in "skip, settle:a, undo" the undo
    // finds an empty trail and the settled stop stays. A stop that is already approved keeps its
    // verdict and its trail entry when settled, and bringBack leaves it alone too. Reopen clears
    // one stop wherever it sits in the trail: after a and b are decided, reopening a leaves "b"
    // and makes a current again. A key that names no stop changes nothing.
    const std::vector<Row> rows{
        {{}, "oooo|", "a", 1, 0, 4, 3},
        {{"decide:A", "decide:B", "decide:A", "decide:A"}, "ABAA|abcd", std::nullopt, 4, 4, 0, 0},
        {{"decide:A", "decide:B", "decide:A", "decide:A", "undo"}, "ABAo|abc", "d", 4, 3, 1, 0},
        {{"skip", "decide:B"}, "sBoo|ab", "c", 3, 1, 3, 1},
        {{"skip", "decide:B", "undo"}, "sooo|a", "b", 2, 0, 4, 2},
        {{"skip", "decide:B", "undo", "undo"}, "oooo|", "a", 1, 0, 4, 3},
        {{"skip", "skip", "skip", "skip"}, "ssss|abcd", std::nullopt, 4, 0, 4, 0},
        {{"skip", "settle:a"}, "Sooo|", "b", 2, 1, 3, 2},
        {{"skip", "settle:a", "undo"}, "Sooo|", "b", 2, 1, 3, 2},
        {{"decide:A", "settle:a", "settle:c"}, "AoSo|a", "b", 2, 2, 2, 1},
        // Settled after the current stop comes back open; before it, or when finished, skipped.
        {{"settle:c", "back:c"}, "oooo|", "a", 1, 0, 4, 3},
        {{"settle:a", "decide:A", "back:a"}, "sAoo|b", "c", 3, 1, 3, 1},
        {{"settle:a,b,c,d", "back:b,d"}, "SsSs|", std::nullopt, 4, 2, 2, 0},
        {{"decide:A", "back:a"}, "Aooo|a", "b", 2, 1, 3, 2},
        {{"decide:A", "decide:B", "reopen:a"}, "oBoo|b", "a", 1, 1, 3, 2},
        {{"reopen:x", "decide:A"}, "Aooo|a", "b", 2, 1, 3, 2},
    };
    for (const Row& row : rows) {
        std::string name;
        for (const std::string& step : row.steps)
            name += step + " ";
        SCOPED_TRACE(name);
        ReviewRun run = runOf({"a", "b", "c", "d"});
        for (const std::string& step : row.steps) {
            const std::string verb = step.substr(0, step.find(':'));
            const std::string argument = step.find(':') == std::string::npos ? "" : step.substr(step.find(':') + 1);
            // Keys are single letters, so "b,d" becomes the set {b, d}. A longer key in a step
            // would be split into its letters.
            std::set<std::string> keys;
            for (char c : argument)
                if (c != ',')
                    keys.insert(std::string(1, c));
            // Verbs are matched by exact text and one that matches no branch does nothing, so a
            // new verb needs its own branch here to have an effect.
            if (verb == "decide")
                run.decide(argument == "A" ? V::approved : argument == "B" ? V::sentBack : V::settled);
            else if (verb == "skip")
                run.skip();
            else if (verb == "undo")
                run.undo();
            else if (verb == "reopen")
                run.reopen(argument);
            else if (verb == "settle")
                run.settle(keys);
            else if (verb == "back")
                run.bringBack(keys);
        }
        EXPECT_EQ(shape(run), row.shape);
        EXPECT_EQ(run.current() ? std::optional(run.current()->key) : std::nullopt, row.current);
        // A run is finished exactly when it has no current stop, which is why the rows need no
        // column for it.
        EXPECT_EQ(run.isFinished(), !row.current.has_value());
        EXPECT_EQ(run.place(), row.place);
        EXPECT_EQ(run.decidedCount(), row.decided);
        EXPECT_EQ(run.leftCount(), row.left);
        EXPECT_EQ(run.remainingAfterCurrent(), row.remaining);
    }
}

TEST(ReviewRun, OperationsGiveTheStopTheyActedOn)
{
    ReviewRun run = runOf({"a", "b"});
    // The returned stop already carries the new verdict, so a caller need not look it up in the
    // run again.
    const auto decided = run.decide(V::sentBack);
    ASSERT_TRUE(decided.has_value());
    EXPECT_EQ(decided->key, "a");
    EXPECT_EQ(decided->verdict, V::sentBack);
    const auto skipped = run.skip();
    EXPECT_EQ(skipped->key, "b");
    EXPECT_TRUE(skipped->skipped);
    EXPECT_EQ(run.lastActed()->key, "b");
    const auto undone = run.undo();
    EXPECT_EQ(undone->key, "b");
    // Undo hands back the stop as it was before the undo, still marked skipped, while the stop
    // inside the run is open again. A caller can therefore tell what was taken back.
    EXPECT_TRUE(undone->skipped) << "the stop as it was";
    EXPECT_TRUE(run.stops[1].isOpen());
    EXPECT_EQ(run.lastActed()->key, "a");

    // A trail key that names no stop is dropped by undo, which then gives nothing.
    run.trail.push_back("gone");
    // The trail is now "a", "gone". The last key is not passed over in favour of a, so both calls
    // give nothing, yet undo still removes it and the next undo would reach a.
    EXPECT_EQ(run.lastActed(), std::nullopt);
    EXPECT_EQ(run.undo(), std::nullopt);
    EXPECT_EQ(run.trail, std::vector<std::string>{"a"});
}

TEST(ReviewRun, RestorePutsBackAStopsState)
{
    struct Row {
        // The whole state to put back, matched to a stop by key. With a verdict or a skip the key
        // moves to the end of the trail, so "ab" becomes "ba" for a; a fully open state takes the
        // key off, leaving "b". An unknown key such as x changes nothing.
        ReviewRun::Stop given;
        std::string shape;
    };
    // From a run where a is approved and b skipped (trail "ab").
    const std::vector<Row> rows{
        {{"a", InboxKind::review, std::nullopt, false}, "osoo|b"},
        {{"a", InboxKind::review, V::sentBack, false}, "Bsoo|ba"},
        {{"b", InboxKind::review, std::nullopt, true}, "Asoo|ab"},
        {{"c", InboxKind::review, V::approved, true}, "AsAo|abc"},
        {{"x", InboxKind::review, V::approved, false}, "Asoo|ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given.key);
        ReviewRun run = runOf({"a", "b", "c", "d"});
        run.decide(V::approved);
        run.skip();
        run.restore(row.given);
        EXPECT_EQ(shape(run), row.shape);
    }
}

TEST(ReviewRun, CountsAndStillWaiting)
{
    ReviewRun run({{"a", InboxKind::review}, {"b", InboxKind::readinessReassessment}, {"c", InboxKind::review},
                   {"d", InboxKind::question}});
    // Leaves a approved, b skipped, c open and d settled. Settled counts as decided, which makes
    // the decided count 2 although one stop was approved.
    run.decide(V::approved);
    run.skip();
    run.settle({"d"});
    EXPECT_EQ(run.count(V::approved), 1);
    EXPECT_EQ(run.count(V::settled), 1);
    EXPECT_EQ(run.count(V::sentBack), 0);
    EXPECT_EQ(run.decidedCount(), 2);
    EXPECT_EQ(run.count(InboxKind::review), 2);
    EXPECT_EQ(run.count(InboxKind::pastDue), 0);

    // Takes away the listed keys whose stop has a verdict: a and d are both decided, so 3 - 2 = 1.
    EXPECT_EQ(run.stillWaiting(3, {"a", "d"}), 1);
    EXPECT_EQ(run.stillWaiting(3, {"b", "c", "x"}), 3) << "skipped, open and unknown keys are not subtracted";
    EXPECT_EQ(run.stillWaiting(1, {"a", "d"}), 0) << "never below 0";

    // Going through allCases means a newly added kind is expected not to be covered until this
    // condition names it. The constructor does not filter by this rule: the run above holds a
    // question.
    for (InboxKind kind : allCases<InboxKind>())
        EXPECT_EQ(ReviewRun::coversKind(kind), kind == InboxKind::review || kind == InboxKind::readinessReassessment);
}

TEST(ReviewRun, OldestFirstKeepsTheOrderOfEqualTimes)
{
    struct Item {
        std::string key;
        InboxKind kind;
        Instant occurredAt;
    };
    const Instant early = *platform::parseISO8601("2026-03-01T09:00:00Z");
    const Instant late = *platform::parseISO8601("2026-03-02T09:00:00Z");
    // The latest item is given first, so the sort has work to do. The two early items share one
    // time and must keep their input order, which needs a stable sort. The pastDue item stays in,
    // so no filtering by kind happens here.
    const ReviewRun run = ReviewRun::oldestFirst(std::vector<Item>{{"late", InboxKind::review, late},
                                                                   {"first", InboxKind::review, early},
                                                                   {"second", InboxKind::pastDue, early}});
    ASSERT_EQ(run.stops.size(), 3u);
    EXPECT_EQ(run.stops[0].key, "first");
    EXPECT_EQ(run.stops[1].key, "second");
    EXPECT_EQ(run.stops[1].kind, InboxKind::pastDue);
    EXPECT_EQ(run.stops[2].key, "late");
    EXPECT_TRUE(run.trail.empty());
}

TEST(ReviewRun, VerdictTextsAndEquality)
{
    EXPECT_EQ(fromRawValue<V>("sentBack"), V::sentBack);
    EXPECT_EQ(fromRawValue<V>("sent_back"), std::nullopt);
    const auto verdicts = allCases<V>();
    // Pins the order of the cases as well as their number.
    EXPECT_EQ(std::vector(verdicts.begin(), verdicts.end()), (std::vector{V::approved, V::sentBack, V::settled}));

    ReviewRun a = runOf({"a", "b"});
    ReviewRun b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ReviewRun>{}(a), std::hash<ReviewRun>{}(b));
    // The stops are still equal, so the trail alone makes the runs differ.
    b.trail.push_back("a");
    EXPECT_NE(a, b);
    ReviewRun::Stop open{"a", InboxKind::review, std::nullopt, false};
    ReviewRun::Stop settled{"a", InboxKind::review, V::settled, false};
    EXPECT_NE(open, settled);
}

} // namespace
} // namespace kestrove::test
