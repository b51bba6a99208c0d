/*
 * Checks how a flat list of history entries, newest first, is folded into stories and days, and
 * what a story reports about itself. Entries are grouped by subject, with access changes to a
 * project kept apart from its other changes. A story then derives its people, stage moves and
 * outcome from its entries, using the stage list where ids need a name or a category. Days are cut
 * by the calendar passed in, and stories are formed within each day.
 */
#include "KestroveKit/Records/HistoryStory.h"
#include "Platform/Calendar.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using namespace std::chrono_literals;

const Instant noon = *platform::parseISO8601("2026-03-02T12:00:00Z");

const HistoryActor ada{7, "Ada Lovelace", ActorKind::human};
// The name holds both tool and person; people() is expected to report "Ada Lovelace" with this
// actor's id, 12.
const HistoryActor claude{12, "Claude Code for Ada Lovelace", ActorKind::agent};
// A system actor has no id and is left out of a story's people.
const HistoryActor robot{std::nullopt, "Kestrove", ActorKind::system};

WorkHistoryEntry entry(std::int64_t id, HistorySubject subject, std::string action, std::string summary = "Changed.",
                       HistoryActor actor = ada, JSONValue details = JSONValue::object(), Instant at = noon)
{
    return WorkHistoryEntry{id,     std::move(subject), std::move(actor), std::move(action), std::move(summary),
                            Attribution::observed, std::move(details), at};
}

HistorySubject task(std::int64_t id) { return {SubjectType::task, id, "KV-" + std::to_string(id), "Title"}; }
const HistorySubject project{SubjectType::project, 17, "KV", "Kestrel Vista"};

// Builds a stage move for task 5. The default summary names no stages, so a test can supply ids,
// names, both or neither.
WorkHistoryEntry move(std::int64_t id, std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                      std::string summary = "Moved.")
{
    std::vector<JSONObject::Member> members;
    // A missing id leaves its key out of the details altogether; no null is written.
    if (from)
        members.emplace_back("fromStageId", *from);
    if (to)
        members.emplace_back("toStageId", *to);
    return entry(id, task(5), "task.stage_changed", std::move(summary), ada, JSONValue::object(std::move(members)));
}

// None of these names is one that the category lookup recognises by itself. A category found for
// them must therefore have come through the id.
const std::vector<Stage> stages = {{1, "Ideas", StageCategory::backlog, 0},
                                   {2, "Next", StageCategory::ready, 0},
                                   {3, "Doing", StageCategory::inProgress, 0},
                                   {4, "Check", StageCategory::review, 0},
                                   {5, "Shipped", StageCategory::complete, 0},
                                   {6, "Parked", StageCategory::unknown, 0}};

TEST(HistoryStories, GroupsByTaskProjectEntryAndAccess)
{
    // Ids fall from 30 to 23, so the list is newest first. Entry 27 is a membership change but its
    // subject is a task, so it joins entry 30 in that task's story and not the access story.
    const std::vector<WorkHistoryEntry> entries = {
        entry(30, task(5), "task.updated"),
        entry(29, project, "membership.added", "Gave Grace Hopper access to Kestrel Vista."),
        entry(28, project, "project.renamed"),
        entry(27, task(5), "membership.added", "Gave Lin access to KV-5."),
        entry(26, project, "membership.added", "Gave Cy Reed access."),
        entry(25, project, "membership.added", "Added someone."),
        entry(24, {SubjectType::deliverable, 5, "B", "Lobby"}, "deliverable.updated"),
        entry(23, {SubjectType::unknown, 9, "?", "?"}, "thing.done"),
    };
    const auto stories = HistoryStories::stories(entries);
    // Stories are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(stories.size(), 5u);
    // A story's id ends with the id of its oldest entry, here 27 and not 30.
    EXPECT_EQ(stories[0].id(), "task-5-27");
    EXPECT_EQ(stories[0].entries.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<HistoryStory::Work>(stories[0].kind));
    // Entry 25 has no name in the expected wording. It still counts among the three entries but
    // adds nothing to the names.
    EXPECT_EQ(stories[1].kind,
              (HistoryStory::Kind{HistoryStory::Access{{"Cy Reed", "Grace Hopper"}}}));
    EXPECT_EQ(stories[1].entries.size(), 3u);
    // The access story and the project story share a subject, so the entry id at the end is what
    // keeps 17-25 and 17-28 apart.
    EXPECT_EQ(stories[1].id(), "project-17-25");
    EXPECT_TRUE(std::holds_alternative<HistoryStory::Project>(stories[2].kind));
    EXPECT_EQ(stories[2].id(), "project-17-28");
    EXPECT_EQ(stories[3].id(), "deliverable-5-24");
    EXPECT_TRUE(std::holds_alternative<HistoryStory::Work>(stories[3].kind));
    EXPECT_EQ(stories[4].id(), "unknown-9-23");
    // A subject of unknown type is put under Project, whereas the deliverable above counts as
    // Work.
    EXPECT_TRUE(std::holds_alternative<HistoryStory::Project>(stories[4].kind));

    // The documented example: task 5, a Project entry, task 5 again.
    const auto example = HistoryStories::stories(
        {entry(3, task(5), "task.updated"), entry(90, project, "project.renamed"), entry(1, task(5), "task.created")});
    // The project entry between them does not split task 5. Its story stands first because its
    // newest entry does.
    ASSERT_EQ(example.size(), 2u);
    EXPECT_EQ(example[0].entries.size(), 2u);
    EXPECT_EQ(example[1].id(), "project-17-90");
}

TEST(HistoryStory, SimpleFacts)
{
    // A story without entries must still answer: its id falls back to zeros and both times to the
    // smallest instant.
    HistoryStory story;
    EXPECT_EQ(story.id(), "unknown-0-0");
    EXPECT_EQ(story.latestAt(), Instant::min());
    EXPECT_EQ(story.earliestAt(), Instant::min());
    EXPECT_FALSE(story.handOff());

    story.subject = task(5);
    // Entries are stored newest first; latestAt and earliestAt are expected to match the two ends
    // of this list.
    story.entries = {entry(4, task(5), "task.handed_off", "Newest.", claude, JSONValue::object(), noon),
                     entry(3, task(5), "task.handed_off", "Older.", claude, JSONValue::object(), noon - 1h),
                     entry(2, task(5), "task.created", "Raised.", ada, JSONValue::object(), noon - 2h)};
    EXPECT_TRUE(story.raisesTask());
    EXPECT_EQ(story.latestAt(), noon);
    EXPECT_EQ(story.earliestAt(), noon - 2h);
    // Of the two hand-offs the newer one is used, and its summary becomes the single change.
    EXPECT_EQ(story.handOff()->changes, std::vector<std::string>{"Newest."});
    EXPECT_EQ(story.entriesOldestFirst().front().id, 2);
    EXPECT_EQ(story.id(), "task-5-2");
}

TEST(HistoryStory, PeopleOldestFirstEachOnce)
{
    // Read from entry 1 upwards: Ada is added, then Grace without an id, then the agent under
    // Ada's name. The system actor is skipped, and entries 5 and 6 repeat Ada's id 7. The two
    // results called "Ada Lovelace" both stay because their ids differ.
    HistoryStory story;
    story.entries = {
        entry(6, task(5), "task.updated", "x", ada),
        entry(5, task(5), "task.updated", "x", HistoryActor{7, "Ada Lovelace", ActorKind::human},
              JSONValue::object({{"automatic", true}})),
        entry(4, task(5), "task.updated", "x", robot),
        entry(3, task(5), "task.updated", "x", claude),
        entry(2, task(5), "task.updated", "x", HistoryActor{std::nullopt, "Grace Hopper", ActorKind::human}),
        entry(1, task(5), "task.updated", "x", ada),
    };
    EXPECT_EQ(story.people(), (std::vector<HistoryPerson>{{7, "Ada Lovelace"},
                                                          {std::nullopt, "Grace Hopper"},
                                                          {12, "Ada Lovelace"}}));
}

TEST(HistoryStory, StageMovesAndOutcome)
{
    const auto story = [](std::vector<WorkHistoryEntry> entries) {
        HistoryStory s;
        s.subject = task(5);
        s.entries = std::move(entries);
        return s;
    };
    // The newest move decides the outcome. From 4 to 3 goes from review to in progress and so
    // counts as back, while 2 to 3 counts as forward. A name in the summary wins over the one
    // found by id, and with neither, as for id 99, the text is "the next stage". Stage 6 has an
    // unknown category: leaving it for backlog counts as forward, and entering it from 3 counts as
    // back.
    const struct {
        const char* name;
        std::vector<WorkHistoryEntry> entries;
        StoryOutcome outcome;
    } cases[] = {
        {"complete last", {move(3, 4, 5), move(2, 4, 3)}, {StoryOutcome::Complete{}}},
        {"complete by name", {move(3, std::nullopt, std::nullopt, "Moved from Check to Done.")}, {StoryOutcome::Complete{}}},
        {"back by ids", {move(3, 4, 3)}, {StoryOutcome::MovedBack{"Doing"}}},
        {"forward by ids", {move(3, 2, 3)}, {StoryOutcome::Moved{"Doing"}}},
        {"name wins over id", {move(3, 2, 3, "Moved from Next to Underway.")}, {StoryOutcome::Moved{"Underway"}}},
        {"unknown destination", {move(3, std::nullopt, 99)}, {StoryOutcome::Moved{"the next stage"}}},
        {"from an unknown category", {move(3, 6, 1)}, {StoryOutcome::Moved{"Ideas"}}},
        {"to an unknown category", {move(3, 3, 6)}, {StoryOutcome::MovedBack{"Parked"}}},
        {"raised", {entry(1, task(5), "task.created")}, {StoryOutcome::Raised{}}},
        {"other", {entry(1, task(5), "task.updated")}, {StoryOutcome::Other{}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(story(c.entries).outcome(stages), c.outcome) << c.name;

    const auto moves = story({move(3, 4, 5), entry(2, task(5), "task.updated"), move(1, std::nullopt, std::nullopt)})
                           .stageMoves();
    // Moves come out oldest first and the plain update is skipped. A move with no ids or names is
    // kept as an empty StageMove and not dropped.
    EXPECT_EQ(moves, (std::vector<StageMove>{{std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                                             {4, 5, std::nullopt, std::nullopt}}));

    HistoryStory access;
    access.kind = HistoryStory::Access{};
    EXPECT_EQ(access.outcome(stages), StoryOutcome{StoryOutcome::Access{}});
    HistoryStory projectStory;
    projectStory.kind = HistoryStory::Project{};
    // This move ends in the complete stage, yet the outcome is Other, because a project story's
    // kind settles it before its moves are looked at.
    projectStory.entries = {move(1, 2, 5)};
    EXPECT_EQ(projectStory.outcome(stages), StoryOutcome{StoryOutcome::Other{}});
}

TEST(HistoryStageCategory, ByIdThenByName)
{
    // The id is tried first: 4 gives review although the name says "Done". If the id is absent or
    // not in the list, the name is matched without regard to case against a fixed set of words, so
    // "Doing" finds nothing even though a stage has that name. Id 6 yields the category unknown,
    // which is not the same as no category.
    const struct {
        std::optional<std::int64_t> id;
        std::optional<std::string> name;
        std::optional<StageCategory> category;
    } cases[] = {
        {4, "Done", StageCategory::review},        {99, "IN REVIEW", StageCategory::review},
        {std::nullopt, "In Progress", StageCategory::inProgress},
        {std::nullopt, "done", StageCategory::complete}, {std::nullopt, "Backlog", StageCategory::backlog},
        {std::nullopt, "Ready", StageCategory::ready},   {std::nullopt, "Doing", std::nullopt},
        {99, std::nullopt, std::nullopt},                {6, std::nullopt, StageCategory::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(historyStageCategory(c.id, c.name, stages), c.category) << c.name.value_or("-");
}

// Initials use the first two words at most, and runs of spaces count as one gap. The last row
// needs upper-casing by character: "é" takes two bytes in UTF-8, so working on single bytes would
// break it.
TEST(HistoryPerson, InitialsAndMention)
{
    const struct {
        const char* name;
        const char* initials;
        const char* mention;
    } cases[] = {
        {"ada king lovelace", "AK", "@adakinglovelace"},
        {"  Grace   Hopper ", "GH", "@gracehopper"},
        {"Cher", "C", "@cher"},
        {"", "", "@"},
        {"émile zola", "ÉZ", "@émilezola"},
    };
    for (const auto& c : cases) {
        const HistoryPerson person{std::nullopt, c.name};
        EXPECT_EQ(person.initials(), c.initials) << c.name;
        EXPECT_EQ(person.mention(), c.mention) << c.name;
    }
}

TEST(AccessName, BetweenGaveAndAccess)
{
    EXPECT_EQ(accessName(entry(1, project, "membership.added", "Gave Grace Hopper access to KV.")), "Grace Hopper");
    // Both "Gave " and " access" must be there; with just the first, no name is returned.
    EXPECT_EQ(accessName(entry(1, project, "membership.added", "Gave Grace Hopper the keys.")), std::nullopt);
    // The wording would fit, but the action is not a membership change.
    EXPECT_EQ(accessName(entry(1, project, "project.renamed", "Gave Grace Hopper access.")), std::nullopt);
}

TEST(HistoryStory, EqualStoriesHashAlike)
{
    // The stories are built twice, so equality and hash have to rest on content and not on
    // identity.
    const auto a = HistoryStories::stories({entry(1, task(5), "task.created")});
    const auto b = HistoryStories::stories({entry(1, task(5), "task.created")});
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<HistoryStory>{}(a[0]), std::hash<HistoryStory>{}(b[0]));
    // Both outcomes hold "A", so the hash has to take in which case is set, not just the text.
    EXPECT_NE(std::hash<StoryOutcome>{}({StoryOutcome::Moved{"A"}}), std::hash<StoryOutcome>{}({StoryOutcome::MovedBack{"A"}}));
}

} // namespace
} // namespace kestrove

namespace kestrove {
namespace {

// Uses the entry and task helpers from above, which are visible because both unnamed namespaces
// belong to the same source file.
TEST(HistoryStories, DaysFollowTheCalendarsZone)
{
    // The two instants are one hour apart on either side of midnight UTC, so the zone decides
    // whether they share a day.
    const Instant lateMonday = *platform::parseISO8601("2026-03-02T23:30:00Z");
    const Instant earlyTuesday = *platform::parseISO8601("2026-03-03T00:30:00Z");
    const std::vector<WorkHistoryEntry> entries = {
        entry(3, task(5), "task.updated", "x", ada, JSONValue::object(), earlyTuesday),
        entry(2, task(6), "task.updated", "x", ada, JSONValue::object(), lateMonday),
        entry(1, task(5), "task.updated", "x", ada, JSONValue::object(), lateMonday - 20min),
    };
    const auto utcDays = HistoryStories::days(entries, platform::Calendar::utc());
    ASSERT_EQ(utcDays.size(), 2u);
    EXPECT_EQ(utcDays[0].start, *platform::parseISO8601("2026-03-03T00:00:00Z"));
    EXPECT_EQ(utcDays[0].stories.size(), 1u);
    EXPECT_EQ(utcDays[1].start, *platform::parseISO8601("2026-03-02T00:00:00Z"));
    // Task 5 appears on both UTC days, and stories do not reach across days. Monday therefore has
    // its own story for task 5, from 23:10, beside the one for task 6.
    EXPECT_EQ(utcDays[1].stories.size(), 2u);

    // In Berlin (UTC+1) all three fall on Tuesday, and task 5's entries form one story.
    const auto berlinDays = HistoryStories::days(entries, *platform::Calendar::zone("Europe/Berlin"));
    ASSERT_EQ(berlinDays.size(), 1u);
    // The start is the zone's midnight given as an instant, so Berlin's Tuesday begins at 23:00
    // UTC on Monday, ten minutes before the earliest entry.
    EXPECT_EQ(berlinDays[0].start, *platform::parseISO8601("2026-03-02T23:00:00Z"));
    ASSERT_EQ(berlinDays[0].stories.size(), 2u);
    EXPECT_EQ(berlinDays[0].stories[0].entries.size(), 2u);

    // Only neighbours join: a day met again after another opens a new group.
    const auto split = HistoryStories::days({entries[0], entries[1], entries[0]}, platform::Calendar::utc());
    EXPECT_EQ(split.size(), 3u);
    EXPECT_TRUE(HistoryStories::days({}, platform::Calendar::utc()).empty());
    EXPECT_EQ(std::hash<HistoryDay>{}(utcDays[1]), std::hash<HistoryDay>{}(HistoryStories::days(entries, platform::Calendar::utc())[1]));
}

} // namespace
} // namespace kestrove
