/*
 * Tests how the inbox queue picks a bucket for each kind, a day for each instant and a batch key
 * for each proposal, and then how it combines the three into day groups. The helpers build items
 * from a few arguments, and the tests place them relative to one fixed instant, so no result
 * depends on the wall clock. Grouped results are flattened to days and entry ids, which lets one
 * comparison cover membership, batching and order together. The last test groups the same input
 * twice to check that equality and hashing agree.
 */
#include "KestroveKit/Records/InboxQueue.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using namespace std::chrono_literals;

// Anchors the queue tests: offsets such as now - 25h only land on the expected days because this
// is 15:00 UTC. Moving it close to midnight would shift entries into other day groups.
const Instant now = *platform::parseISO8601("2026-03-10T15:00:00Z");
// The two projects need different ids, since the id goes into the batch key. That keeps task 34 in
// one project apart from task 34 in the other.
const ProjectReference kv{17, "Kestrel Vista", "KV", RouteColour::blue};
const ProjectReference spa{18, "Spa", "SP", RouteColour::green};

InboxItem item(std::string key, InboxKind kind, Instant at, ProjectReference project = kv)
{
    InboxItem i;
    i.key = std::move(key);
    i.kind = kind;
    i.title = "Title";
    i.project = std::move(project);
    i.occurredAt = at;
    return i;
}

// Sets a knowledge item even when both ids are empty, unlike item(), which leaves it unset. The
// batch key tests rely on having both forms.
InboxItem proposal(std::string key, Instant at, std::optional<std::int64_t> taskId,
                   std::optional<std::int64_t> deliverableId = std::nullopt, ProjectReference project = kv)
{
    InboxItem i = item(std::move(key), InboxKind::proposal, at, std::move(project));
    KnowledgeItem knowledge;
    if (taskId)
        knowledge.task = TaskReference{*taskId, "KV-" + std::to_string(*taskId), "Lobby board"};
    if (deliverableId)
        knowledge.deliverable = DeliverableReference{*deliverableId, "B", "Lobby screens"};
    i.knowledgeItem = knowledge;
    return i;
}

// Holds just what the grouping tests compare, so expected values can be written as literals
// without building whole items.
struct Shape {
    InboxDay day;
    std::vector<std::string> entryIds;
    friend bool operator==(const Shape&, const Shape&) = default;
};

std::vector<Shape> shapes(const std::vector<InboxDayGroup>& groups)
{
    std::vector<Shape> out;
    for (const auto& group : groups) {
        Shape shape{group.day, {}};
        for (const auto& entry : group.entries)
            shape.entryIds.push_back(entry.id());
        out.push_back(shape);
    }
    return out;
}

TEST(InboxQueue, BucketsOfEachKind)
{
    // An unknown kind still gets a bucket, review, so an item of a kind the app doesn't recognise
    // remains visible in the queue.
    const std::pair<InboxKind, InboxBucket> table[] = {
        {InboxKind::decisionRequest, InboxBucket::decide}, {InboxKind::proposal, InboxBucket::decide},
        {InboxKind::openQuestion, InboxBucket::answer},     {InboxKind::question, InboxBucket::answer},
        {InboxKind::review, InboxBucket::review},           {InboxKind::readinessReassessment, InboxBucket::review},
        {InboxKind::pastDue, InboxBucket::review},          {InboxKind::confirmation, InboxBucket::review},
        {InboxKind::assignExecutionOwner, InboxBucket::decide},
        {InboxKind::executionHandover, InboxBucket::review}, {InboxKind::clientRequest, InboxBucket::decide},
        {InboxKind::unknown, InboxBucket::review},
    };
    for (const auto& [kind, bucket] : table)
        EXPECT_EQ(inboxBucket(kind), bucket) << rawValue(kind);
    EXPECT_EQ(fromRawValue<InboxBucket>("answer"), InboxBucket::answer);
    // Raw text is matched with case, so a capital letter is enough to find nothing.
    EXPECT_EQ(fromRawValue<InboxBucket>("Decide"), std::nullopt);
    EXPECT_EQ(inboxDayFromRaw(2), InboxDay::thisWeek);
    EXPECT_EQ(inboxDayFromRaw(4), std::nullopt);
}

TEST(InboxQueue, DayHeadings)
{
    // Berlin is one hour ahead of UTC on these dates, so now is 16:00 local on 10 March. 22:59Z on
    // the 9th is 23:59 local and counts as yesterday, while 23:30Z is already 00:30 on the 10th
    // and counts as today. A later day, the 11th, also reads as today. The 4th, six days back, is
    // the last day of this week, and the 3rd, seven days back, is earlier.
    const auto berlin = *platform::Calendar::zone("Europe/Berlin");
    const struct {
        const char* at;
        InboxDay day;
    } cases[] = {
        {"2026-03-11T09:00:00Z", InboxDay::today},     {"2026-03-10T00:30:00Z", InboxDay::today},
        {"2026-03-09T22:59:00Z", InboxDay::yesterday}, {"2026-03-09T23:30:00Z", InboxDay::today},
        {"2026-03-08T12:00:00Z", InboxDay::thisWeek},  {"2026-03-04T12:00:00Z", InboxDay::thisWeek},
        {"2026-03-03T12:00:00Z", InboxDay::earlier},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inboxDayOf(*platform::parseISO8601(c.at), now, berlin), c.day) << c.at;
}

TEST(InboxQueue, BatchKeys)
{
    EXPECT_EQ(InboxQueue::batchKey(proposal("a", now, 34)), "p17-task-34");
    // With both ids present the task decides the key, and the deliverable is ignored.
    EXPECT_EQ(InboxQueue::batchKey(proposal("a", now, 34, 5)), "p17-task-34");
    EXPECT_EQ(InboxQueue::batchKey(proposal("a", now, std::nullopt, 5, spa)), "p18-deliverable-5");
    // Neither a knowledge item without task and deliverable nor a missing knowledge item gives a
    // key.
    EXPECT_EQ(InboxQueue::batchKey(proposal("a", now, std::nullopt)), std::nullopt);
    EXPECT_EQ(InboxQueue::batchKey(item("a", InboxKind::proposal, now)), std::nullopt);
    // Only the kind changes here, which shows that a task alone doesn't make an item batchable.
    InboxItem decision = proposal("a", now, 34);
    decision.kind = InboxKind::decisionRequest;
    EXPECT_EQ(InboxQueue::batchKey(decision), std::nullopt);
}

TEST(InboxQueue, GroupsBatchesAndDays)
{
    const auto utc = platform::Calendar::utc();
    // The input is deliberately out of time order. Three proposals share project 17 and task 34,
    // one of them three days old, and the review item belongs to another bucket.
    const std::vector<InboxItem> items = {
        proposal("older-34", now - 3 * 24h, 34),
        proposal("other-task", now - 2h, 35),
        proposal("newer-34", now - 1h, 34),
        proposal("newest-34", now - 30min, 34),
        proposal("spa-34", now - 4h, 34, std::nullopt, spa),
        item("decision", InboxKind::decisionRequest, now - 10min),
        item("review", InboxKind::review, now - 5min),
        item("same-time-1", InboxKind::clientRequest, now - 8 * 24h),
        item("same-time-2", InboxKind::assignExecutionOwner, now - 8 * 24h),
        proposal("lonely-deliverable", now - 25h, std::nullopt, 9),
    };
    // The batch stands where its newest member would, at 14:30 between 14:50 and 13:00, and pulls
    // the three-day-old proposal into today. A proposal alone under its key keeps its own id, as
    // other-task and lonely-deliverable do.
    const auto groups = InboxQueue::groups(items, InboxBucket::decide, now, utc);
    EXPECT_EQ(shapes(groups), (std::vector<Shape>{
                                  {InboxDay::today, {"decision", "batch-p17-task-34", "other-task", "spa-34"}},
                                  {InboxDay::yesterday, {"lonely-deliverable"}},
                                  {InboxDay::earlier, {"same-time-1", "same-time-2"}},
                              }));
    const auto& batch = std::get<InboxBatch>(groups[0].entries[1].value);
    EXPECT_EQ(batch.title, "Lobby board");
    EXPECT_EQ(batch.project, kv);
    // Keys come out in display order with the batch opened up, newest member first, so three keys
    // replace the single batch id.
    EXPECT_EQ(InboxQueue::keys(groups),
              (std::vector<std::string>{"decision", "newest-34", "newer-34", "older-34", "other-task", "spa-34",
                                        "lonely-deliverable", "same-time-1", "same-time-2"}));
    EXPECT_EQ(groups[0].entries[1].items().size(), 3u);

    // A bucket without items yields no groups at all, not day groups with empty entries.
    EXPECT_TRUE(InboxQueue::groups(items, InboxBucket::answer, now, utc).empty());
    EXPECT_EQ(shapes(InboxQueue::groups(items, InboxBucket::review, now, utc)),
              (std::vector<Shape>{{InboxDay::today, {"review"}}}));
}

TEST(InboxQueue, DeliverableBatchTitleAndEquality)
{
    const auto utc = platform::Calendar::utc();
    const std::vector<InboxItem> items = {proposal("a", now - 1h, std::nullopt, 9),
                                          proposal("b", now - 2h, std::nullopt, 9)};
    const auto groups = InboxQueue::groups(items, InboxBucket::decide, now, utc);
    // Stops the test before groups[0] is read if the grouping came out differently.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(std::get<InboxBatch>(groups[0].entries[0].value).title, "Lobby screens");
    EXPECT_EQ(groups, InboxQueue::groups(items, InboxBucket::decide, now, utc));
    // Equal groups must hash alike, or hashed containers would treat them as different.
    EXPECT_EQ(std::hash<InboxDayGroup>{}(groups[0]),
              std::hash<InboxDayGroup>{}(InboxQueue::groups(items, InboxBucket::decide, now, utc)[0]));
}

} // namespace
} // namespace kestrove
