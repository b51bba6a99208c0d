/*
 * Checks how a task's history entries and pushed commits are woven into one story of steps,
 * updates, stage stops, people, agents and the latest hand-off. The entries are passed newest
 * first, and the steps come out oldest first. Other tests cover the text reading that the story
 * builds on: splitting an agent's name, finding the stages in a summary and reading a hand-off.
 * The helpers fill in fixed details, so each entry shows only what matters to its test.
 */
#include "KestroveKit/Records/TaskHistoryStory.h"

#include "tests/support/kit/TaskFixtures.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

// The four actors cover the cases that names depend on: a human, an agent named for a person, an
// agent with no person in its name, and a system actor without an id.
const HistoryActor ada{7, "Ada Lovelace", ActorKind::human};
const HistoryActor claude{12, "Claude Code for Ada Lovelace", ActorKind::agent};
const HistoryActor codex{13, "Codex", ActorKind::agent};
const HistoryActor robot{std::nullopt, "Kestrove", ActorKind::system};

// Every entry has the same task as its subject, so differences in a story come only from the id,
// time, actor, action, summary and details.
WorkHistoryEntry entry(std::int64_t id, const char* time, HistoryActor actor, std::string action = "task.updated",
                       std::string summary = "Changed.", JSONValue details = JSONValue::object())
{
    return WorkHistoryEntry{id,
                            HistorySubject{SubjectType::task, 42, "KV-42", "Lobby board"},
                            std::move(actor),
                            std::move(action),
                            std::move(summary),
                            Attribution::observed,
                            std::move(details),
                            at(time)};
}

// Without a time, committedAt stays unset, which makes the commit undated. The full sha ends up in
// the step id, so tests can use readable words as shas.
PushedCommit commit(std::string sha, std::optional<const char*> time)
{
    PushedCommit c;
    c.sha = sha;
    c.shortSha = sha.substr(0, 3);
    c.url = URL{"https://github.com/tovra/kv/commit/" + sha};
    if (time)
        c.committedAt = at(*time);
    return c;
}

// Step ids start with "entry-" or "commit-", so one list of strings shows both the order and the
// source of the steps.
std::vector<std::string> stepIds(const TaskHistoryStory& story)
{
    std::vector<std::string> ids;
    for (const auto& step : story.steps)
        ids.push_back(step.id());
    return ids;
}

TEST(WorkHistoryEntry, PresenceOfEachKey)
{
    // The page uses the wire format with snake case keys, unlike the details built directly in
    // later tests.
    const json page = json::parse(R"({"entries": [{
        "id": 1, "subject": {"type": "task", "id": 42, "label": "KV-42", "title": "Lobby board"},
        "actor": {"id": 7, "name": "Ada", "kind": "human"}, "action": "task.created", "summary": "Raised.",
        "attribution": "observed", "details": {"from_stage_id": 3}, "occurred_at": "2026-03-02T10:00:00Z"}],
        "next_before": 1})");
    test::checkPresenceRules<HistoryPage>(
        page, {{"/next_before", Presence::optional},         {"/entries", Presence::required},
               {"/entries/0/id", Presence::required},        {"/entries/0/subject", Presence::required},
               {"/entries/0/actor", Presence::required},     {"/entries/0/actor/id", Presence::optional},
               {"/entries/0/actor/name", Presence::required}, {"/entries/0/actor/kind", Presence::required},
               {"/entries/0/action", Presence::required},    {"/entries/0/summary", Presence::required},
               {"/entries/0/attribution", Presence::required}, {"/entries/0/occurred_at", Presence::required},
               {"/entries/0/subject/type", Presence::required}, {"/entries/0/subject/label", Presence::required}});
    test::checkUnknownEnumTexts<HistoryPage>(
        page, {"/entries/0/subject/type", "/entries/0/actor/kind", "/entries/0/attribution"});
    const auto read = test::decoded<HistoryPage>(page);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->entries.at(0).detailsInteger("fromStageId"), 3) << "keys inside details are converted too";
}

// An agent's name is split at the first " for ", so "A for B for C" gives "A" and "B for C". If
// nothing follows, the person falls back to the whole name, while the agent is still "Codex". The
// separator is case-sensitive, and a human's name is never split, even when it contains the word.
TEST(HistoryActor, AgentAndPersonNames)
{
    const struct {
        HistoryActor actor;
        std::optional<std::string> agent;
        std::string person;
    } cases[] = {
        {claude, "Claude Code", "Ada Lovelace"},
        {codex, "Codex", "Codex"},
        {{1, "A for B for C", ActorKind::agent}, "A", "B for C"},
        {{1, "Codex for ", ActorKind::agent}, "Codex", "Codex for "},
        {{1, "Claude FOR Ada", ActorKind::agent}, "Claude FOR Ada", "Claude FOR Ada"},
        {{1, "Ada for Grace", ActorKind::human}, std::nullopt, "Ada for Grace"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actor.agentName(), c.agent) << c.actor.name;
        EXPECT_EQ(c.actor.personName(), c.person) << c.actor.name;
    }
}

TEST(StageMove, SentenceOfASummary)
{
    using Names = std::optional<std::pair<std::string, std::string>>;
    // The sentence may start anywhere in the summary, but its capital letter is required. The
    // first name ends at the first " to ", and the second runs on to a comma, a full stop or the
    // end, which is why "B to C" stays whole. Two empty names are still a match, distinct from
    // finding no sentence.
    const struct {
        const char* summary;
        Names names;
    } cases[] = {
        {"Moved from Ready to Doing.", Names{{"Ready", "Doing"}}},
        {"Ada Moved from In review to Ready, because checks failed.", Names{{"In review", "Ready"}}},
        {"Moved from A to B to C", Names{{"A", "B to C"}}},
        {"Moved from  to ", Names{{"", ""}}},
        {"moved from A to B", std::nullopt},
        {"Moved from A", std::nullopt},
        {"Stage changed.", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageMove::sentence(c.summary), c.names) << c.summary;
}

TEST(HandOff, ReadFromHandOffEntriesOnly)
{
    // These details never pass through the decoder, so their keys must already be in the converted
    // spelling, as in pullRequestUrl.
    const JSONValue details = JSONValue::object({{"summary", "Drew the flaps. Wired the feed!  Added tests?"},
                                                 {"remaining", "Sound"},
                                                 {"pullRequestUrl", "https://github.com/tovra/kv/pull/3"}});
    const auto handOff = HandOff::fromEntry(entry(1, "2026-03-02T10:00:00Z", claude, "task.handed_off", "Handed off.", details));
    ASSERT_TRUE(handOff.has_value());
    // The summary in the details is split into sentences at a full stop, exclamation mark or
    // question mark. The mark stays with its sentence and the blanks between sentences are
    // dropped.
    EXPECT_EQ(handOff->changes, (std::vector<std::string>{"Drew the flaps.", "Wired the feed!", "Added tests?"}));
    EXPECT_EQ(handOff->remaining, "Sound");
    EXPECT_EQ(handOff->pullRequestURL, "https://github.com/tovra/kv/pull/3");
    EXPECT_EQ(handOff->agentName, "Claude Code");

    // Empty texts count as absent: the changes fall back to the entry's own summary and nothing
    // remains open. A human actor gives no agent name.
    const JSONValue emptyTexts = JSONValue::object({{"summary", ""}, {"remaining", ""}});
    const auto fallback = HandOff::fromEntry(entry(2, "2026-03-02T10:00:00Z", ada, "task.handed_off", "Handed it over.", emptyTexts));
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->changes, (std::vector<std::string>{"Handed it over."}));
    EXPECT_EQ(fallback->remaining, std::nullopt);
    EXPECT_EQ(fallback->agentName, std::nullopt);

    // Null details must be accepted too. The blank summary has no sentence to split off, so the
    // raw text is kept and the list of changes is not empty.
    const auto blank = HandOff::fromEntry(entry(3, "2026-03-02T10:00:00Z", codex, "task.handed_off", "  ", JSONValue()));
    ASSERT_TRUE(blank.has_value());
    EXPECT_EQ(blank->changes, (std::vector<std::string>{"  "})) << "no sentence: the text itself";

    // The action decides whether an entry is a hand-off; an agent as the actor is not enough.
    EXPECT_EQ(HandOff::fromEntry(entry(4, "2026-03-02T10:00:00Z", claude, "task.created")), std::nullopt);
}

TEST(TaskHistoryStory, NothingGivesAnEmptyStory)
{
    const TaskHistoryStory story({}, {});
    EXPECT_EQ(story, TaskHistoryStory{});
    EXPECT_TRUE(story.steps.empty() && story.updates.empty() && story.stops.empty() && story.people.empty()
                && story.agents.empty());
    EXPECT_EQ(story.handOff, std::nullopt);
}

TEST(TaskHistoryStory, WeavesCommitsIntoTheStepsInTimeOrder)
{
    // Newest first, as the history pages give them.
    const std::vector<WorkHistoryEntry> entries{
        entry(4, "2026-03-02T12:00:00Z", ada),
        entry(3, "2026-03-02T11:00:00Z", ada, "human_update.added", "Flaps drawn."),
        entry(2, "2026-03-02T10:00:00Z", ada),
        entry(1, "2026-03-02T09:00:00Z", ada, "human_update.added", "Started."),
        entry(0, "2026-03-02T08:00:00Z", ada),
    };
    // The commits are deliberately out of time order, with two at the same moment as entry 2 and
    // two without a time, so the constructor has to do the ordering itself.
    const std::vector<PushedCommit> commits{
        commit("late", "2026-03-02T13:00:00Z"),     commit("undated1", std::nullopt),
        commit("sameB", "2026-03-02T10:00:00Z"),    commit("early", "2026-03-02T07:00:00Z"),
        commit("sameA", "2026-03-02T10:00:00Z"),    commit("undated2", std::nullopt),
        commit("between", "2026-03-02T11:30:00Z"),
    };
    const TaskHistoryStory story(entries, commits);
    // At 10:00 the entry comes before the commits, and sameB stays ahead of sameA because equal
    // times keep their given order. Undated commits go last, also in given order. Entries 1 and 3
    // are human updates, so they are missing here and appear in the updates instead.
    EXPECT_EQ(stepIds(story), (std::vector<std::string>{"commit-early", "entry-0", "entry-2", "commit-sameB",
                                                        "commit-sameA", "commit-between", "entry-4", "commit-late",
                                                        "commit-undated1", "commit-undated2"}));
    ASSERT_EQ(story.updates.size(), 2u);
    EXPECT_EQ(story.updates[0].id, 3) << "human updates keep the newest-first order";
    EXPECT_EQ(story.updates[1].id, 1);
    EXPECT_EQ(story.steps[0].date(), at("2026-03-02T07:00:00Z"));
    EXPECT_EQ(story.steps.back().date(), std::nullopt);
}

TEST(TaskHistoryStory, TheNewestHandOffLeavesWhatIsOpen)
{
    const JSONValue openSound = JSONValue::object({{"remaining", "Sound"}});
    // Both hand-offs leave something open, so "Old" would show up if the wrong one were chosen.
    const std::vector<WorkHistoryEntry> withRemaining{
        entry(3, "2026-03-02T12:00:00Z", claude, "task.handed_off", "Done.", openSound),
        entry(2, "2026-03-02T11:00:00Z", codex, "task.handed_off", "Done.", JSONValue::object({{"remaining", "Old"}})),
    };
    const TaskHistoryStory story(withRemaining, {});
    EXPECT_EQ(story.handOffEntryId, 3);
    ASSERT_TRUE(story.leftOpen.has_value());
    // The person combines the actor's own id, 12, with the name taken from after " for ", while
    // the agent name is the part before it.
    EXPECT_EQ(*story.leftOpen, (TaskHistoryStory::LeftOpen{"Sound", "Claude Code", HistoryPerson{12, "Ada Lovelace"},
                                                           at("2026-03-02T12:00:00Z")}));

    // The newest hand-off is chosen before its remaining text is looked at. Having none, it still
    // supplies handOff and its entry id, and the search does not go on to the older one.
    const std::vector<WorkHistoryEntry> newestWithout{
        entry(3, "2026-03-02T12:00:00Z", claude, "task.handed_off", "Done."),
        entry(2, "2026-03-02T11:00:00Z", codex, "task.handed_off", "Done.", JSONValue::object({{"remaining", "Old"}})),
    };
    const TaskHistoryStory without(newestWithout, {});
    EXPECT_EQ(without.handOffEntryId, 3);
    EXPECT_TRUE(without.handOff.has_value());
    EXPECT_EQ(without.leftOpen, std::nullopt) << "an older hand-off's remaining text is not used";
}

TEST(TaskHistoryStory, StopsFollowTheStageMoves)
{
    const std::vector<WorkHistoryEntry> entries{
        entry(3, "2026-03-02T12:00:00Z", ada, "task.stage_changed", "Moved from B to C."),
        entry(2, "2026-03-02T11:00:00Z", ada, "task.stage_changed", "Stage changed."),
        entry(1, "2026-03-02T10:00:00Z", ada, "task.stage_changed", "Moved from A to B, by hand."),
        entry(0, "2026-03-02T09:00:00Z", ada, "task.created", "Moved from X to Y."),
    };
    const TaskHistoryStory story(entries, {});
    using Stop = TaskHistoryStory::Stop;
    // Read from oldest to newest, entry 0 is ignored because creating a task is not a stage
    // change. Entry 1 gives "A", whose arrival time is unknown, and "B" at 10:00. Entry 2 has no
    // readable sentence and adds nothing, and entry 3 adds only "C" at 12:00, since "B" is already
    // there.
    EXPECT_EQ(story.stops, (std::vector<Stop>{{"A", std::nullopt},
                                              {"B", at("2026-03-02T10:00:00Z")},
                                              {"C", at("2026-03-02T12:00:00Z")}}));

    // The oldest stage change can't be read, so the starting stage stays unknown. The next move
    // adds only its target "C"; its "from B" is not used to fill the gap.
    const TaskHistoryStory unreadableFirst(
        {entry(2, "2026-03-02T11:00:00Z", ada, "task.stage_changed", "Moved from B to C."),
         entry(1, "2026-03-02T10:00:00Z", ada, "task.stage_changed", "Stage changed.")},
        {});
    EXPECT_EQ(unreadableFirst.stops, (std::vector<Stop>{{"C", at("2026-03-02T11:00:00Z")}}))
        << "only the first move names the starting stage";
}

TEST(TaskHistoryStory, PeopleAndAgentsInOrderOfFirstAppearance)
{
    // Entry 5 is marked automatic with a real true, so its actor is left out. Entry 6 holds the
    // string "true", which doesn't count, so its actor is included. The system entry adds no one.
    const std::vector<WorkHistoryEntry> entries{
        entry(7, "2026-03-02T16:00:00Z", codex),
        entry(6, "2026-03-02T15:00:00Z", ada, "task.updated", "x", JSONValue::object({{"automatic", "true"}})),
        entry(5, "2026-03-02T14:00:00Z", {9, "Grace", ActorKind::human}, "task.updated", "x",
              JSONValue::object({{"automatic", true}})),
        entry(4, "2026-03-02T13:00:00Z", robot),
        entry(3, "2026-03-02T12:00:00Z", claude),
        entry(2, "2026-03-02T11:00:00Z", claude),
        entry(1, "2026-03-02T10:00:00Z", {std::nullopt, "Ada Lovelace", ActorKind::unknown}),
        entry(0, "2026-03-02T09:00:00Z", claude),
    };
    const TaskHistoryStory story(entries, {});
    // People are told apart by id as well as name, so the same name appears three times, with id
    // 12, with no id and with id 7. The order is that of the oldest entry for each, although the
    // input is newest first, and repeated entries add nothing.
    EXPECT_EQ(story.people, (std::vector<HistoryPerson>{{12, "Ada Lovelace"}, {std::nullopt, "Ada Lovelace"},
                                                       {7, "Ada Lovelace"}, {13, "Codex"}}));
    EXPECT_EQ(story.agents, (std::vector<std::string>{"Claude Code", "Codex"}));
    EXPECT_EQ(story.steps.size(), entries.size()) << "automatic and system entries are still steps";
}

TEST(TaskHistoryStory, ShowsTimeOnMinuteChanges)
{
    // A step shows its time when its minute differs from that of the step before. 10:15:59 shares
    // a minute with 10:15:00 and stays quiet, while 10:16:00 shows its time only one second later.
    // The first step has nothing before it and shows its time; an undated step has none to show.
    const TaskHistoryStory story(
        {entry(3, "2026-03-02T10:16:00Z", ada), entry(2, "2026-03-02T10:15:59Z", ada),
         entry(1, "2026-03-02T10:15:00Z", ada)},
        {commit("undated", std::nullopt), commit("after", "2026-03-02T11:00:00Z")});
    // Steps: 10:15:00, 10:15:59, 10:16:00, 11:00 (after), undated.
    const std::vector<bool> expected{true, false, true, true, false};
    ASSERT_EQ(story.steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(story.showsTime(i), expected[i]) << i;
    // There are five steps, so index 5 is one past the end and must throw instead of reading
    // beyond the list.
    EXPECT_THROW((void)story.showsTime(5), std::out_of_range);

    // The undated commit is sorted last even in this short story, so index 1 is the undated step
    // itself.
    const TaskHistoryStory afterUndated({entry(1, "2026-03-02T10:15:00Z", ada)}, {commit("undated", std::nullopt)});
    ASSERT_EQ(afterUndated.steps.size(), 2u);
    EXPECT_FALSE(afterUndated.showsTime(1));
}

TEST(TaskHistoryStory, StartsFoldedOnlyWhenComplete)
{
    // Looping over all the categories makes a newly added one subject to this rule too: it must
    // start unfolded.
    for (StageCategory category : allCases<StageCategory>())
        EXPECT_EQ(TaskHistoryStory::startsFolded(category), category == StageCategory::complete) << rawValue(category);
}

TEST(TaskHistoryStory, EqualStoriesHashAlike)
{
    const std::vector<WorkHistoryEntry> entries{entry(1, "2026-03-02T10:00:00Z", claude, "task.handed_off", "Done.")};
    // The first two stories are built separately from equal input, so equality must rest on
    // content. The third differs only in a commit's sha. Its hash is not compared, because unequal
    // values may share one.
    const TaskHistoryStory a(entries, {commit("c", "2026-03-02T09:00:00Z")});
    const TaskHistoryStory b(entries, {commit("c", "2026-03-02T09:00:00Z")});
    const TaskHistoryStory other(entries, {commit("d", "2026-03-02T09:00:00Z")});
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<TaskHistoryStory>{}(a), std::hash<TaskHistoryStory>{}(b));
    EXPECT_NE(a, other);
}

} // namespace
} // namespace kestrove
