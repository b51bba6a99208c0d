/*
 * Checks how a timeline grows page by page and how a newer copy is folded into one already held.
 * The first tests cover simple readings: newness against the read time, credited people, whether
 * an earlier page exists. Then appending adds an older page at the end, and merging puts a fresh
 * page in front of older held entries. Both return a new timeline. The held read time stays in
 * force through both, which is why merging has to correct the count of new entries.
 */
#include "KestroveKit/Records/ProjectTimeline.h"

#include "tests/KestroveKit/Records/TimelineFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using S = TimelineEntry::Status;

// An entry is new when it was completed strictly after the read time, so of 09:59:59, 10:00:00 and
// 10:00:01 against 10:00:00 just the last is. Without a read time all three are new.
TEST(ProjectTimelineReadings, NewnessAgainstReadTime)
{
    const TimelineEntry before = entryOf({1, "2026-03-01T09:59:59Z"});
    const TimelineEntry exactly = entryOf({2, "2026-03-01T10:00:00Z"});
    const TimelineEntry after = entryOf({3, "2026-03-01T10:00:01Z"});
    const ProjectTimeline neverRead = timelineOf({});
    const ProjectTimeline read = timelineOf({}, "2026-03-01T10:00:00Z");
    for (const TimelineEntry* entry : {&before, &exactly, &after})
        EXPECT_TRUE(neverRead.isNew(*entry));
    EXPECT_FALSE(read.isNew(before));
    EXPECT_FALSE(read.isNew(exactly));
    EXPECT_TRUE(read.isNew(after));
}

// The ids arrive as 4, then 9 and 4, then 7 and 9, which gives 4, 9, 7. Between them, the entry
// with no credit and the one with an empty credit both add nobody.
TEST(ProjectTimelineReadings, CreditedPeopleOnceInOrderOfFirstCredit)
{
    ProjectTimeline timeline = timelineOf({{.taskId = 1, .credited = std::vector<std::int64_t>{4}},
                                           {.taskId = 2, .credited = std::vector<std::int64_t>{9, 4}},
                                           {3},
                                           {.taskId = 4, .credited = std::vector<std::int64_t>{}},
                                           {.taskId = 5, .credited = std::vector<std::int64_t>{7, 9}}});
    // This is a later mention of person 9, so the name from the first mention must win.
    timeline.entries[4].credit->people[1].name = "Renamed later";
    const auto people = timeline.creditedPeople();
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people[0].id, 4);
    EXPECT_EQ(people[1].id, 9);
    EXPECT_EQ(people[1].name, "Person 9");
    EXPECT_EQ(people[2].id, 7);
}

TEST(ProjectTimelineReadings, EarlierPageAndInReview)
{
    EXPECT_FALSE(timelineOf({}).hasEarlier());
    // An empty cursor is still a cursor: its presence counts, not its text.
    EXPECT_TRUE(timelineOf({}, nullptr, "").hasEarlier());
    EXPECT_FALSE(timelineOf({{1}, {.taskId = 2, .status = S::sentBack}}).hasInReview());
    EXPECT_TRUE(timelineOf({{1}, {.taskId = 2, .status = S::inReview}}).hasInReview());
}

// A page that brings no entry beyond those held ends the paging, and its cursor is dropped: in row
// 0 c-2 comes with just 4 and 5, in row 1 with nothing. One entry not yet held, such as 3 in row
// 2, is enough for the page's cursor to be taken. A page without a cursor clears the held one.
TEST(ProjectTimelinePaging, AppendingAddsOnlyEntriesNotHeld)
{
    ProjectTimeline held = timelineOf({{5, "2026-03-05T00:00:00Z"}, {4, "2026-03-04T00:00:00Z"}},
                                      "2026-03-01T00:00:00Z", "c-4");
    held.newCount = 2;
    held.inReviewCount = 3;
    held.comingNext.push_back(ComingNextItem{9, "KV-9", "Next", ComingNextItem::Stage::review, std::nullopt, std::nullopt, false, false});

    struct Row {
        std::vector<EntrySpec> earlier;
        std::optional<std::string> cursor;
        std::vector<std::int64_t> ids;
        std::optional<std::string> expectedCursor;
    };
    const std::vector<Row> rows{
        {{{4}, {5}}, "c-2", {5, 4}, std::nullopt},
        {{}, "c-2", {5, 4}, std::nullopt},
        {{{4}, {3}}, "c-2", {5, 4, 3}, "c-2"},
        {{{3}}, std::nullopt, {5, 4, 3}, std::nullopt},
        // Only the held ids are looked up: an id the page holds twice comes twice.
        {{{2}, {2}}, "c-1", {5, 4, 2, 2}, "c-1"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        // Read time, count and generation time all differ from the held ones, so a value that
        // leaks out of the page fails the last comparison.
        ProjectTimeline earlier = timelineOf(rows[i].earlier, "2026-03-09T00:00:00Z", rows[i].cursor);
        earlier.newCount = 40;
        earlier.generatedAt = instantOf("2026-03-11T00:00:00Z");
        const ProjectTimeline before = held;
        const ProjectTimeline result = held.appending(earlier);
        EXPECT_EQ(held, before);
        EXPECT_EQ(taskIds(result.entries), rows[i].ids);
        EXPECT_EQ(result.nextBefore, rows[i].expectedCursor);
        // Putting the held entries and cursor back must give a value equal to the held timeline,
        // which checks the other compared fields in one step.
        ProjectTimeline rest = result;
        rest.entries = held.entries;
        rest.nextBefore = held.nextBefore;
        EXPECT_EQ(rest, held) << "only entries and cursor change";
    }
}

// An entry counts as older when its time is before that of the last fresh entry, or equal with a
// smaller id. Held entries that are older and not in the fresh page follow it. When some are kept,
// the list ends at the held tail, so the held cursor must go with it; the fresh cursor would point
// back into the middle of the list.
TEST(ProjectTimelinePaging, MergingKeepsOlderHeldEntriesWhenTheFreshPageHasAnEarlierPage)
{
    // Held: 8 9 7 (7 and 9 at the same instant), 6, 5; cursor "c-held".
    const ProjectTimeline held = timelineOf({{8, "2026-03-08T00:00:00Z"},
                                             {9, "2026-03-07T00:00:00Z"},
                                             {7, "2026-03-07T00:00:00Z"},
                                             {6, "2026-03-06T00:00:00Z"},
                                             {5, "2026-03-05T00:00:00Z"}},
                                            "2026-03-01T00:00:00Z", "c-held");
    struct Row {
        std::vector<EntrySpec> fresh;
        std::optional<std::string> freshCursor;
        std::vector<std::int64_t> ids;
        std::optional<std::string> cursor;
    };
    const std::vector<Row> rows{
        // No earlier page: the fresh page is the whole timeline.
        {{{10, "2026-03-09T00:00:00Z"}, {8, "2026-03-08T00:00:00Z"}}, std::nullopt, {10, 8}, std::nullopt},
        // Last fresh entry 8 at 03-08: everything older held is kept, after the fresh ones.
        {{{10, "2026-03-09T00:00:00Z"}, {8, "2026-03-08T00:00:00Z"}}, "c-fresh", {10, 8, 9, 7, 6, 5}, "c-held"},
        // Last fresh entry 8 at 03-07 (same instant as 9 and 7): only the smaller id 7 is older.
        {{{10, "2026-03-09T00:00:00Z"}, {8, "2026-03-07T00:00:00Z"}}, "c-fresh", {10, 8, 7, 6, 5}, "c-held"},
        // Fresh ids are never kept twice.
        {{{6, "2026-03-09T00:00:00Z"}, {9, "2026-03-07T00:00:00Z"}}, "c-fresh", {6, 9, 7, 5}, "c-held"},
        // Nothing held is older: the fresh cursor.
        {{{5, "2026-03-04T00:00:00Z"}}, "c-fresh", {5}, "c-fresh"},
        // An empty fresh page with a cursor keeps nothing.
        {{}, "c-fresh", {}, "c-fresh"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ProjectTimeline fresh = timelineOf(rows[i].fresh, "2026-03-09T12:00:00Z", rows[i].freshCursor);
        fresh.generatedAt = instantOf("2026-03-12T00:00:00Z");
        // Distinct numbers, so that a count copied into the wrong field shows up.
        fresh.newInReviewCount = 1;
        fresh.inProgressCount = 2;
        fresh.inReviewCount = 3;
        fresh.client = TimelineClient{"Harbour", "Lobby", std::nullopt};
        const ProjectTimeline result = held.merging(fresh);
        EXPECT_EQ(taskIds(result.entries), rows[i].ids);
        EXPECT_EQ(result.nextBefore, rows[i].cursor);
        EXPECT_EQ(result.readAt, held.readAt) << "the held read time stays";
        EXPECT_EQ(result.generatedAt, fresh.generatedAt);
        EXPECT_EQ(result.newInReviewCount, 1);
        EXPECT_EQ(result.inProgressCount, 2);
        EXPECT_EQ(result.inReviewCount, 3);
        EXPECT_EQ(result.client, fresh.client);
    }
}

// The expected values equal the held count plus the change in the number of new entries. Row 0
// starts at 2 and gains entry 4, giving 3. Row 3 starts at 0 and loses entries 3 and 2, yet stops
// at 0 and not at -2. Row 4 has no read time, so all entries are new: a count of 3, one entry
// gained and two lost, gives 2.
TEST(ProjectTimelinePaging, MergingCorrectsTheNewCountByTheHeldReadTime)
{
    struct Row {
        const char* readAt;
        std::int64_t heldCount;
        std::vector<EntrySpec> fresh;
        std::int64_t expected;
    };
    // Held: 3 (new after 03-04), 2 (new), 1 (seen).
    const std::vector<EntrySpec> heldEntries{
        {3, "2026-03-06T00:00:00Z"}, {2, "2026-03-05T00:00:00Z"}, {1, "2026-03-03T00:00:00Z"}};
    const std::vector<Row> rows{
        {"2026-03-04T00:00:00Z", 2, {{4, "2026-03-07T00:00:00Z"}, heldEntries[0], heldEntries[1], heldEntries[2]}, 3},
        // 2 is gone from the merged list (no earlier page): one fewer.
        {"2026-03-04T00:00:00Z", 2, {{3, "2026-03-06T00:00:00Z"}, {1, "2026-03-03T00:00:00Z"}}, 1},
        // New by the held read time, whatever the fresh page's own read time says.
        {"2026-03-04T00:00:00Z", 0, {{3, "2026-03-06T00:00:00Z"}, {2, "2026-03-05T00:00:00Z"}, {1, "2026-03-03T00:00:00Z"}}, 0},
        {"2026-03-04T00:00:00Z", 0, {{1, "2026-03-03T00:00:00Z"}}, 0},
        {nullptr, 3, {{4, "2026-03-07T00:00:00Z"}, {1, "2026-03-03T00:00:00Z"}}, 2},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ProjectTimeline held = timelineOf(heldEntries, rows[i].readAt);
        held.newCount = rows[i].heldCount;
        // By this read time all the fresh entries would be seen, and 99 would replace the count;
        // neither may reach the result.
        ProjectTimeline fresh = timelineOf(rows[i].fresh, "2026-03-09T00:00:00Z");
        fresh.newCount = 99;
        const ProjectTimeline merged = held.merging(fresh);
        EXPECT_EQ(merged.newCount, rows[i].expected);
        EXPECT_EQ(merged.readAt, held.readAt);
    }
    ProjectTimeline held = timelineOf(heldEntries, nullptr);
    // Entry 4 is one more than was held, so the corrected count would pass the largest value. It
    // must stay there, since overflow of a signed integer is undefined behaviour.
    held.newCount = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(held.merging(timelineOf({{4, "2026-03-07T00:00:00Z"}, {3}, {2}, {1}})).newCount,
              std::numeric_limits<std::int64_t>::max());
}

} // namespace
} // namespace kestrove::test
