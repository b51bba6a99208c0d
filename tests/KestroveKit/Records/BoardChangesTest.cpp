/*
 * Checks how a feed of board changes is decoded, filtered against a list of tasks, and shrunk as
 * changes are removed or seen. The decoding tests write the fixture JSON to text and read it back,
 * while the behaviour tests build values directly with change() and taskIn(). Times are derived
 * from the fixed instant `generated`, so results do not depend on the clock. Many expectations
 * compare plain task ids, which makes both the surviving changes and their order part of the
 * check.
 */
#include "KestroveKit/Records/BoardChanges.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The parse result is dereferenced unchecked, so this text has to remain a valid ISO 8601 instant.
// It names the same moment as generated_at in feedFixture.
const Instant generated = *platform::parseISO8601("2026-03-02T12:00:00Z");

// Every optional key is filled, which is what lets the presence test expect an empty list from
// emptyOptionals.
json changeFixture()
{
    return json::parse(R"({"task_id": 42, "word": "moved", "occurred_at": "2026-03-02T11:00:00Z",
                           "from_stage": "Ready", "by": {"name": "Ada Lovelace", "agent": "Claude Code"},
                           "arrived_at": "2026-03-02T11:00:00Z"})");
}

json feedFixture(std::vector<json> changes)
{
    return {{"generated_at", "2026-03-02T12:00:00Z"}, {"since", "2026-03-01T12:00:00Z"}, {"changes", changes}};
}

// Two calls with the same arguments give the same change, which the duplicate cases below rely on.
// Both times lie one hour before `generated`.
BoardChange change(std::int64_t taskId, bool arrived = false, BoardChangeWord word = BoardChangeWord::moved)
{
    BoardChange c;
    c.taskId = taskId;
    c.word = word;
    c.occurredAt = generated - 1h;
    // Without the flag arrivedAt stays empty, and the visibility and arrival tests turn on exactly
    // that difference.
    if (arrived)
        c.arrivedAt = generated - 1h;
    return c;
}

// Starts from a complete decoded task and overrides just the id and the stage. All stages share
// one name, so tests tell them apart by stage id and category.
TaskSummary taskIn(std::int64_t id, std::int64_t stageId, StageCategory category)
{
    auto t = decodeJSON<TaskSummary>(taskSummaryFixture().dump());
    t.id = id;
    t.stage = Stage{stageId, "Stage", category, 0};
    return t;
}

// Keeps order and repeats, so comparing the result also catches a reordered or deduplicated feed.
std::vector<std::int64_t> taskIds(const std::vector<BoardChange>& changes)
{
    std::vector<std::int64_t> out;
    for (const auto& c : changes)
        out.push_back(c.taskId);
    return out;
}

TEST(BoardChangesDecoding, PresenceOfEachKey)
{
    const json feed = feedFixture({changeFixture()});
    const auto read = decodeJSON<BoardChanges>(feed.dump());
    ASSERT_EQ(read.changes.size(), 1u);
    EXPECT_EQ(emptyOptionals(read.changes[0]), std::vector<std::string>{});
    // The outer parentheses stop the preprocessor from splitting the braced value at its comma
    // into extra macro arguments.
    EXPECT_EQ(read.changes[0].by, (BoardChangeActor{"Ada Lovelace", "Claude Code"}));
    // The paths are JSON pointers, and those under /changes/0 need the feed to hold at least one
    // change. `by` may be missing as a whole, but once it is there it must carry a name.
    checkPresenceRules<BoardChanges>(feed, {
                                               {"/generated_at", Presence::required},
                                               {"/since", Presence::required},
                                               {"/changes", Presence::required},
                                               {"/changes/0/task_id", Presence::required},
                                               {"/changes/0/word", Presence::required},
                                               {"/changes/0/occurred_at", Presence::required},
                                               {"/changes/0/from_stage", Presence::optional},
                                               {"/changes/0/by", Presence::optional},
                                               {"/changes/0/by/name", Presence::required},
                                               {"/changes/0/by/agent", Presence::optional},
                                               {"/changes/0/arrived_at", Presence::optional},
                                           });
}

TEST(BoardChangesDecoding, UnknownWordsAreDroppedNotFailed)
{
    json unknownWord = changeFixture();
    unknownWord["word"] = "teleported";
    json added = changeFixture();
    added["word"] = "new";
    added["task_id"] = 43;
    const auto read = decodeJSON<BoardChanges>(feedFixture({changeFixture(), unknownWord, added}).dump());
    // Three changes go in and two come out: the "teleported" one in the middle is dropped and its
    // neighbours keep their order.
    ASSERT_EQ(read.changes.size(), 2u);
    EXPECT_EQ(read.changes[0].word, BoardChangeWord::moved);
    EXPECT_EQ(read.changes[1].word, BoardChangeWord::new_);
    // Leniency covers unknown texts, not wrong types: a number as the word fails the whole feed.
    EXPECT_FALSE(decoded<BoardChanges>(feedFixture({replaced(changeFixture(), "/word", 5)})));
    // The constructor filters as well, so a feed built in code cannot hold a change with an
    // unknown word either.
    EXPECT_EQ(BoardChanges(generated, generated, {change(1, false, BoardChangeWord::unknown)}).changes.size(), 0u);
}

TEST(BoardChange, IdentityText)
{
    BoardChange c = change(42);
    // The id ends in seconds since the clock's epoch, and a whole number of seconds still gets one
    // decimal, hence "2000.0".
    c.occurredAt = Instant(2000s);
    EXPECT_EQ(c.id(), "42-moved-2000.0");
    c.occurredAt += 500ms;
    EXPECT_EQ(c.id(), "42-moved-2000.5");
    BoardChange later = c;
    // One millisecond is enough to tell two changes of the same task and word apart: 2000.5
    // becomes 2000.501.
    later.occurredAt += 1ms;
    EXPECT_NE(later.id(), c.id());
    EXPECT_EQ(later.id(), "42-moved-2000.501");
    EXPECT_EQ(BoardChange(c).id(), c.id());
    c.word = BoardChangeWord::clear;
    // A present-day time needs ten digits before the point and three after it, so formatting with
    // six significant digits would fail here.
    c.occurredAt = *platform::parseISO8601("2026-03-02T11:00:00.125Z");
    EXPECT_EQ(c.id(), "42-clear-1772449200.125");
}

TEST(BoardChanges, FirstChangeOfATask)
{
    BoardChange second = change(1);
    second.word = BoardChangeWord::asked;
    const BoardChanges feed(generated, generated - 24h, {change(1), second, change(2)});
    // Task 1 has two changes, moved and then asked, and the lookup must return the earlier entry
    // in the feed.
    EXPECT_EQ(feed.change(1)->word, BoardChangeWord::moved);
    EXPECT_FALSE(feed.change(3));
}

TEST(BoardChanges, VisibleChangesOfTheBoardsTasks)
{
    // Task 1 is listed twice, first in review and then complete. Its change must still show, so
    // the later entry may not override the first.
    const std::vector<TaskSummary> tasks = {taskIn(1, 10, StageCategory::review), taskIn(2, 11, StageCategory::complete),
                                            taskIn(1, 11, StageCategory::complete)};
    // None of these has arrived: task 1 shows because it is in review, task 2 is hidden because it
    // is complete, and task 3 is not on the board.
    EXPECT_EQ(taskIds(BoardChanges(generated, generated, {change(1), change(2), change(3)}).visibleChanges(tasks)),
              std::vector<std::int64_t>{1});
    // An arrival time brings back the change of the completed task 2, but not that of task 3,
    // which is still missing from the list.
    EXPECT_EQ(taskIds(BoardChanges(generated, generated, {change(1), change(2, true), change(3, true)}).visibleChanges(tasks)),
              (std::vector<std::int64_t>{1, 2}));
}

TEST(BoardChanges, ArrivedCountCountsEachTaskOnce)
{
    const Stage doing{10, "Doing", StageCategory::inProgress, 0};
    const std::vector<TaskSummary> tasks = {taskIn(1, 10, StageCategory::inProgress), taskIn(2, 11, StageCategory::review),
                                            taskIn(3, 10, StageCategory::inProgress)};
    const BoardChanges feed(generated, generated, {change(1, true), change(1, true), change(2, true), change(3)});
    // Task 1 arrived twice but counts once, task 2 arrived in another stage, and task 3 is in this
    // stage without having arrived, which leaves 1.
    EXPECT_EQ(feed.arrivedCount(tasks, doing), 1);
    EXPECT_EQ(BoardChanges().arrivedCount(tasks, doing), 0);
}

TEST(BoardChanges, RemovingAndAllSeen)
{
    const BoardChanges feed(generated, generated - 24h, {change(1), change(2), change(1)});
    EXPECT_EQ(feed.removing({7}), feed);
    // Removal works by task, so both changes of task 1 go at once.
    const BoardChanges withoutOne = feed.removing({1});
    EXPECT_EQ(taskIds(withoutOne.changes), std::vector<std::int64_t>{2});
    const BoardChanges none = feed.removing({1, 2});
    EXPECT_TRUE(none.isEmpty());
    // Emptying the list by removal leaves the feed's time window as it was, unlike allSeen()
    // below.
    EXPECT_EQ(none.generatedAt, generated);
    EXPECT_EQ(none.since, generated - 24h);
    const BoardChanges seen = feed.allSeen();
    EXPECT_TRUE(seen.isEmpty());
    // Marking all as seen moves `since` forward from 24 hours earlier to generatedAt, so the
    // window closes up.
    EXPECT_EQ(seen.since, generated);
    EXPECT_EQ(seen.generatedAt, generated);
    // Unequal values may share a hash in general. This pair has the same generatedAt, so the check
    // catches a hash built from that field alone.
    EXPECT_NE(std::hash<BoardChanges>{}(seen), std::hash<BoardChanges>{}(feed));
}

TEST(BoardChanges, MovedTaskIdsBetweenTwoLoads)
{
    // Task 2 is listed twice before the reload; its first entry counts.
    const std::vector<TaskSummary> earlier = {taskIn(1, 10, StageCategory::ready), taskIn(2, 10, StageCategory::ready),
                                              taskIn(3, 10, StageCategory::ready), taskIn(2, 11, StageCategory::review)};
    const std::vector<TaskSummary> same = {earlier[0], earlier[1], earlier[2]};
    EXPECT_TRUE(BoardChanges::movedTaskIds(same, same).empty());
    const std::vector<TaskSummary> later = {taskIn(1, 10, StageCategory::ready), taskIn(2, 11, StageCategory::review),
                                            taskIn(4, 10, StageCategory::ready)};
    // Task 2 went from stage 10 to 11 and task 4 is new, so both count as moved. Task 1 stayed put
    // and task 3 vanished, so neither does. If the last earlier entry of task 2 counted, it would
    // already be in stage 11 and look unmoved.
    EXPECT_EQ(BoardChanges::movedTaskIds(earlier, later), (std::unordered_set<std::int64_t>{2, 4}));
}

} // namespace
} // namespace kestrove::test
