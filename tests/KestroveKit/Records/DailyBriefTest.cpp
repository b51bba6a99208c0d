/*
 * Checks the decoding of a daily brief and the few answers computed from it. Small builders for
 * projects, tasks, moves and inbox items make up a fixture in which each section has content, and
 * the tests then drop, null or replace parts of it. Two keys are lenient in different ways:
 * missing questions simply read as empty, while a missing due list stays distinguishable from an
 * empty one. The last test works out which sections keep a brief from being clear.
 */
#include "KestroveKit/Records/DailyBrief.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

json projectJSON() { return {{"id", 17}, {"name", "Kestrel Vista"}, {"key", "KV"}, {"route_colour", "blue"}}; }
// Builds the identifier from the id, so 42 gives "KV-42". Each id in the fixture then leads to a
// recognisable task.
json taskRefJSON(std::int64_t id) { return {{"id", id}, {"identifier", "KV-" + std::to_string(id)}, {"title", "Lobby"}}; }
// Only backlog varies; the other stages are fixed. counts(1) adds up to 4 and counts(0) still adds
// up to 3, so a zero argument does not mean that no tasks are counted.
json counts(int n) { return {{"backlog", n}, {"ready", 0}, {"in_progress", 1}, {"review", 0}, {"complete", 2}}; }

// The caller picks the key and kind and the rest is fixed, so the same builder serves decisions,
// questions and review batches.
json inboxItemJSON(std::string key, std::string kind)
{
    return {{"key", std::move(key)}, {"kind", std::move(kind)}, {"title", "Decide the board"}, {"detail", "Waiting"},
            {"action_label", "Decide"}, {"project", projectJSON()}, {"occurred_at", "2026-03-02T08:00:00Z"}};
}

// The time and stage are fixed, so two calls with the same id give identical moves. The test of
// move ids relies on this.
json move(std::int64_t taskId)
{
    return {{"task", taskRefJSON(taskId)}, {"project", projectJSON()},
            {"stage", {{"name", "Review"}, {"category", "review"}}}, {"raised", false},
            {"occurred_at", "2026-03-02T07:00:00Z"}};
}

json briefFixture()
{
    // The person's list holds the same move twice, and an agent adds a third for another task,
    // which agrees with the count of 3 under moved.
    json mover = {{"person", personJSON(7, "Ada Lovelace", "AL")}, {"you", true},
                  {"moves", json::array({move(42), move(42)})},
                  {"agents", json::array({{{"name", "Claude Code"}, {"moves", json::array({move(43)})}}})}};
    // The waiting count of 3 is one decision, one question and one item in the review batch. Later
    // tests index element 0 of due, stuck and next, so those lists must not become empty here.
    return {
        {"generated_at", "2026-03-02T08:00:00Z"},
        {"since", "2026-03-01T08:00:00Z"},
        {"moved", {{"count", 3}, {"stage_counts", counts(1)}, {"agent_stage_counts", counts(0)},
                   {"people", json::array({mover})}}},
        {"waiting", {{"count", 3}, {"decisions", json::array({inboxItemJSON("d1", "decision_request")})},
                     {"questions", json::array({inboxItemJSON("q1", "question")})},
                     {"batches", json::array({{{"kind", "review"}, {"count", 1},
                                               {"items", json::array({inboxItemJSON("r1", "review")})}}})}}},
        {"due", json::array({{{"project", projectJSON()}, {"task", taskRefJSON(44)}, {"due_on", "2026-03-02"},
                              {"past_due", false}, {"execution_owner", personJSON(8, "Grace Hopper", "GH")},
                              {"execution_agent", {{"name", "Codex"}}}}})},
        {"stuck", json::array({{{"key", "blocked-45"}, {"kind", "blocked"}, {"title", "KV-45 is blocked"},
                                {"detail", "Waiting on the Wi-Fi password"}, {"project", projectJSON()},
                                {"task", taskRefJSON(45)}, {"since", "2026-02-27T08:00:00Z"}}})},
        {"next", json::array({{{"project", projectJSON()}, {"task", taskRefJSON(46)},
                               {"execution_owner", personJSON(8, "Grace Hopper", "GH")},
                               {"execution_agent", {{"name", "Codex"}}}}})},
    };
}

TEST(DailyBriefDecoding, FixtureFillsEveryField)
{
    const auto brief = decodeJSON<DailyBrief>(briefFixture().dump());
    // An empty result means that the fixture leaves no optional unset. When an optional field is
    // added to the brief, the fixture has to supply it or this fails.
    EXPECT_EQ(emptyOptionals(brief), std::vector<std::string>{});
    EXPECT_EQ(brief.moved.people[0].id(), 7);
    // A move's id comes from its content and not from its position, so the two identical moves
    // share one. Code that uses these ids as unique keys has to allow for repeats.
    EXPECT_EQ(brief.moved.people[0].moves[0].id(), brief.moved.people[0].moves[1].id());
    // Ids come from whatever identifies each entry: the name for an agent, the kind for a batch,
    // the key for a stuck entry and the task's id for a next entry.
    EXPECT_EQ(brief.moved.people[0].agents[0].id(), "Claude Code");
    EXPECT_EQ(brief.waiting.batches[0].id(), "review");
    EXPECT_EQ(brief.dueItems()[0].dueOn, (CalendarDate{2026, 3, 2}));
    EXPECT_EQ(brief.stuck[0].id(), "blocked-45");
    EXPECT_EQ(brief.next[0].id(), 46);
    EXPECT_FALSE(brief.isClear());
}

TEST(DailyBriefDecoding, EachKeyFollowsItsPresenceRule)
{
    // /due is the one optional section at the top level, although each entry in it must have
    // due_on and past_due. /waiting/questions has no row because neither rule is spelled out for
    // it here; the next test covers how it behaves when missing or null.
    checkPresenceRules<DailyBrief>(briefFixture(), {
                                                       {"/generated_at", Presence::required},
                                                       {"/since", Presence::required},
                                                       {"/moved", Presence::required},
                                                       {"/moved/count", Presence::required},
                                                       {"/moved/stage_counts", Presence::required},
                                                       {"/moved/agent_stage_counts", Presence::required},
                                                       {"/moved/people", Presence::required},
                                                       {"/moved/people/0/person", Presence::required},
                                                       {"/moved/people/0/you", Presence::required},
                                                       {"/moved/people/0/moves", Presence::required},
                                                       {"/moved/people/0/agents", Presence::required},
                                                       {"/moved/people/0/agents/0/name", Presence::required},
                                                       {"/moved/people/0/moves/0/stage/category", Presence::required},
                                                       {"/moved/people/0/moves/0/raised", Presence::required},
                                                       {"/moved/people/0/moves/0/occurred_at", Presence::required},
                                                       {"/waiting", Presence::required},
                                                       {"/waiting/count", Presence::required},
                                                       {"/waiting/decisions", Presence::required},
                                                       {"/waiting/batches", Presence::required},
                                                       {"/waiting/batches/0/kind", Presence::required},
                                                       {"/waiting/batches/0/count", Presence::required},
                                                       {"/due", Presence::optional},
                                                       {"/due/0/due_on", Presence::required},
                                                       {"/due/0/past_due", Presence::required},
                                                       {"/due/0/execution_owner", Presence::optional},
                                                       {"/due/0/execution_agent", Presence::optional},
                                                       {"/stuck", Presence::required},
                                                       {"/stuck/0/key", Presence::required},
                                                       {"/stuck/0/detail", Presence::required},
                                                       {"/stuck/0/project", Presence::required},
                                                       {"/stuck/0/task", Presence::optional},
                                                       {"/stuck/0/since", Presence::required},
                                                       {"/next", Presence::required},
                                                       {"/next/0/task", Presence::required},
                                                       {"/next/0/execution_owner", Presence::optional},
                                                       {"/next/0/execution_agent", Presence::optional},
                                                   });
    checkUnknownEnumTexts<DailyBrief>(briefFixture(), {"/moved/people/0/moves/0/stage/category",
                                                       "/waiting/batches/0/kind", "/stuck/0/kind"});
    // Matching is case-sensitive: "Blocked" is not "blocked". It reads as unknown and leaves the
    // rest of the brief usable.
    EXPECT_EQ(decodeJSON<DailyBrief>(replaced(briefFixture(), "/stuck/0/kind", "Blocked").dump()).stuck[0].kind,
              BriefStuckKind::unknown);
    // The text has the right shape but names a day that does not exist, as February 2026 has 28
    // days. The decoder must check the calendar and not just the digits, and one bad date fails
    // the whole brief.
    EXPECT_FALSE(decoded<DailyBrief>(replaced(briefFixture(), "/due/0/due_on", "2026-02-30")));
}

TEST(DailyBriefDecoding, MissingQuestionsAndDueReadAsEmpty)
{
    // A dropped key and an explicit null must give the same result, an empty list, so callers can
    // loop over questions without checking first.
    for (Bend bend : {Bend::drop, Bend::null}) {
        const auto brief = decodeJSON<DailyBrief>(bent(briefFixture(), "/waiting/questions", bend).dump());
        EXPECT_TRUE(brief.waiting.questions.empty());
    }
    // The leniency ends at missing or null. A value of the wrong type, here a number, is still an
    // error.
    EXPECT_FALSE(decoded<DailyBrief>(replaced(briefFixture(), "/waiting/questions", 3)));
    // due itself keeps the difference between a key that was not sent and an empty list, while
    // dueItems() hides it and returns an empty list for both. Equality and hashing follow the
    // stored field, so these two briefs are different values even though their due items match.
    const auto withoutDue = decodeJSON<DailyBrief>(bent(briefFixture(), "/due", Bend::drop).dump());
    const auto emptyDue = decodeJSON<DailyBrief>(replaced(briefFixture(), "/due", json::array()).dump());
    EXPECT_FALSE(withoutDue.due);
    EXPECT_TRUE(withoutDue.dueItems().empty());
    EXPECT_EQ(emptyDue.dueItems(), withoutDue.dueItems());
    EXPECT_NE(emptyDue, withoutDue);
    EXPECT_NE(std::hash<DailyBrief>{}(emptyDue), std::hash<DailyBrief>{}(withoutDue));
}

TEST(DailyBrief, ClearWhenNothingWaitsIsStuckOrDue)
{
    json clear = briefFixture();
    // questions is left out here, which works because a missing list reads as empty.
    clear["waiting"] = {{"count", 0}, {"decisions", json::array()}, {"batches", json::array()}};
    clear["stuck"] = json::array();
    clear["due"] = json::array();
    // Twelve moves and three next tasks stay in the brief to show that neither section affects
    // isClear().
    clear["moved"]["count"] = 12;
    clear["next"] = json::array({briefFixture()["next"][0], briefFixture()["next"][0], briefFixture()["next"][0]});
    EXPECT_TRUE(decodeJSON<DailyBrief>(clear.dump()).isClear());
    // A due list that was never sent counts as nothing due, just like the empty one above.
    EXPECT_TRUE(decodeJSON<DailyBrief>(bent(clear, "/due", Bend::drop).dump()).isClear());

    // The lists stay empty and only the count rises to 1, yet the brief is no longer clear.
    // isClear() must therefore look at the waiting count; checking the lists alone would miss this
    // case.
    json countOnly = clear;
    countOnly["waiting"]["count"] = 1;
    EXPECT_FALSE(decodeJSON<DailyBrief>(countOnly.dump()).isClear());
    // From here each check puts back one section of an otherwise clear brief, so a failure points
    // to that section. The restored due entry is not past due, which shows that an item merely
    // being due is enough.
    EXPECT_FALSE(decodeJSON<DailyBrief>(replaced(clear, "/due", briefFixture()["due"]).dump()).isClear());
    EXPECT_FALSE(decodeJSON<DailyBrief>(replaced(clear, "/stuck", briefFixture()["stuck"]).dump()).isClear());
}

} // namespace
} // namespace kestrove::test
