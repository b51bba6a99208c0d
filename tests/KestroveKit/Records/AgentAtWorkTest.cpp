/*
 * Pins down how a step reported by an agent is decoded, aged, sorted and chosen for display. A
 * step stays fresh for ten minutes, and that limit drives the filter of the list, the moment the
 * list next changes and the fresh step of a task summary. The current time is passed in as an
 * argument, so results hang on one fixed instant and not on the clock. The small builders keep
 * each case to the values it varies, and results are compared by task id.
 */
#include "KestroveKit/Records/AgentAtWork.h"
#include "KestroveKit/Records/TaskSummary.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The same instant as the "at" texts in the JSON below, so a decoded step can be compared with it
// directly.
const Instant noon = *platform::parseISO8601("2026-03-02T12:00:00Z");

AgentAtWork atWork(std::int64_t id, std::string identifier, Instant at, AgentStepWord word = AgentStepWord::pushed,
                   std::string agent = "Claude Code")
{
    return AgentAtWork{TaskReference{id, std::move(identifier), "Title"}, std::move(agent), AgentStep{word, "main", at}};
}

std::vector<std::int64_t> ids(const std::vector<AgentAtWork>& list)
{
    std::vector<std::int64_t> out;
    for (const auto& entry : list)
        out.push_back(entry.task.id);
    return out;
}

TEST(AgentStep, DecodesEveryKeyRequiredAndReadsUnknownWords)
{
    const json step = {{"word", "PR OPEN"}, {"fact", "#311"}, {"at", "2026-03-02T12:00:00Z"}};
    // The inner parentheses keep the commas within the braces from being read as further macro
    // arguments.
    EXPECT_EQ(decodeJSON<AgentStep>(step.dump()), (AgentStep{AgentStepWord::pullRequestOpen, "#311", noon}));
    checkPresenceRules<AgentStep>(step, {{"/word", Presence::required},
                                         {"/fact", Presence::required},
                                         {"/at", Presence::required}});
    checkUnknownEnumTexts<AgentStep>(step, {"/word"});
    // Words match by exact case: the lower-case text still decodes, but as unknown rather than as
    // a failure.
    EXPECT_EQ(decodeJSON<AgentStep>(replaced(step, "/word", "pr open").dump()).word, AgentStepWord::unknown);
    EXPECT_EQ(knownAgentStepWords.size(), 7u);
    EXPECT_EQ(knownAgentStepWords.back(), AgentStepWord::designed);
}

TEST(AgentStep, FreshForTenMinutes)
{
    const AgentStep step{AgentStepWord::read, "README", noon};
    EXPECT_EQ(step.staleAt(), noon + 600s);
    EXPECT_TRUE(step.isFresh(noon + 9min + 59s));
    // The limit itself is already stale, since freshness needs a time before staleAt. A step dated
    // after the current time, as in the next check, still counts as fresh.
    EXPECT_FALSE(step.isFresh(noon + 10min));
    EXPECT_TRUE(step.isFresh(noon - 1h));
}

TEST(AgentStep, ChecksFailedOnlyForTheExactFact)
{
    const struct {
        AgentStepWord word;
        const char* fact;
        bool failed;
    } cases[] = {{AgentStepWord::checks, "failed", true},
                 {AgentStepWord::checks, "Failed", false},
                 {AgentStepWord::checks, "running", false},
                 {AgentStepWord::pushed, "failed", false}};
    for (const auto& c : cases)
        EXPECT_EQ((AgentStep{c.word, c.fact, noon}.checksFailed()), c.failed) << c.fact;
}

// The key is prefix, number and task id. Empty parts between dashes are dropped, so "--KV--9-"
// gives KV and 9, while "KV-" leaves one part that is no number and gives an empty prefix with 0.
// A last part that is not wholly a number, or does not fit 64 bits, counts as 0 but keeps the
// prefix.
TEST(AgentAtWork, SortKeyFromTheIdentifier)
{
    using Key = std::tuple<std::string, std::int64_t, std::int64_t>;
    const struct {
        const char* identifier;
        Key key;
    } cases[] = {
        {"KV-42", {"KV", 42, 1}},      {"A-B-7", {"A-B", 7, 1}},   {"--KV--9-", {"KV", 9, 1}},
        {"KV-+5", {"KV", 5, 1}},       {"KV-x1", {"KV", 0, 1}},    {"KV-", {"", 0, 1}},
        {"42", {"", 42, 1}},           {"", {"", 0, 1}},            {"KV-99999999999999999999", {"KV", 0, 1}},
        {"KV-1e3", {"KV", 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(atWork(1, c.identifier, noon).sortKey(), c.key) << c.identifier;
}

TEST(AgentsAtWork, KeepsFreshKnownStepsInTaskOrder)
{
    // Entry 7 drops out for its unknown word and entry 8 for being 601 s old. The rest sort by
    // key: 5 has an empty prefix, 3 has AB, then KV follows with 0 (4), 9 (2 before 6 by id) and
    // 10 (1). Numbers compare as numbers, otherwise KV-10 would come before KV-9.
    const std::vector<AgentAtWork> listed = {
        atWork(1, "KV-10", noon),
        atWork(2, "KV-9", noon),
        atWork(3, "AB-50", noon),
        atWork(4, "KV-x", noon),
        atWork(5, "NOKEY", noon),
        atWork(6, "KV-9", noon, AgentStepWord::asked, "Codex"),
        atWork(7, "KV-1", noon, AgentStepWord::unknown),
        atWork(8, "KV-2", noon - 601s),
    };
    const auto shown = agentsAtWork(listed, noon);
    EXPECT_EQ(ids(shown), (std::vector<std::int64_t>{5, 3, 4, 2, 6, 1}));
    // Two agents on one Task keep the server's order.
    std::vector<AgentAtWork> twoOnOne = {atWork(2, "KV-9", noon, AgentStepWord::read, "Codex"),
                                        atWork(2, "KV-9", noon, AgentStepWord::read, "Claude Code")};
    // Both entries have the same sort key, so this holds only if sorting is stable and the agent's
    // name is not a tie-breaker.
    EXPECT_EQ(agentsAtWork(twoOnOne, noon)[0].agent, "Codex");
}

TEST(AgentsAtWork, NextChangeIsTheEarliestStaleTimeOfWhatShows)
{
    // These go stale at noon plus 8, plus 5 and minus 1 minutes. The third is no longer shown, so
    // its earlier time must not win.
    const std::vector<AgentAtWork> listed = {atWork(1, "KV-1", noon - 2min), atWork(2, "KV-2", noon - 5min),
                                            atWork(3, "KV-3", noon - 11min)};
    EXPECT_EQ(nextAgentsAtWorkChange(listed, noon), noon + 5min);
    EXPECT_FALSE(nextAgentsAtWorkChange(std::nullopt, noon));
    EXPECT_TRUE(agentsAtWork(std::nullopt, noon).empty());
    // One second past the limit: with nothing left to show there is no next change either.
    const std::vector<AgentAtWork> stale = {atWork(1, "KV-1", noon - 601s)};
    EXPECT_TRUE(agentsAtWork(stale, noon).empty());
    EXPECT_FALSE(nextAgentsAtWorkChange(stale, noon));
}

TEST(AgentAtWork, DecodesEveryKeyRequired)
{
    const json entry = {{"task", {{"id", 4201}, {"identifier", "KV-42"}, {"title", "Lobby board"}}},
                        {"agent", "Claude Code"},
                        {"step", {{"word", "CHECKS"}, {"fact", "running"}, {"at", "2026-03-02T12:00:00Z"}}}};
    EXPECT_EQ(decodeJSON<AgentAtWork>(entry.dump()).step.word, AgentStepWord::checks);
    checkPresenceRules<AgentAtWork>(entry, {{"/task", Presence::required},
                                            {"/task/identifier", Presence::required},
                                            {"/agent", Presence::required},
                                            {"/step", Presence::required},
                                            {"/step/at", Presence::required}});
}

TEST(TaskSummaryAgentStep, ShownOnlyWithAnExecutionAgentAndAKnownWord)
{
    auto task = decodeJSON<TaskSummary>(taskSummaryFixture().dump());
    // The fixture must already name an execution agent, because only the step is set here.
    task.agentStep = AgentStep{AgentStepWord::pushed, "main", noon};
    EXPECT_EQ(task.shownAgentStep(), task.agentStep);
    EXPECT_EQ(task.freshAgentStep(noon + 599s), task.agentStep);
    EXPECT_FALSE(task.freshAgentStep(noon + 600s));
    EXPECT_EQ(task.shownAgentStep(), task.agentStep) << "however old";

    // Each copy below breaks a single condition, so a failure points at the rule that was lost.
    auto unknownWord = task;
    unknownWord.agentStep->word = AgentStepWord::unknown;
    EXPECT_FALSE(unknownWord.shownAgentStep());
    auto noAgent = task;
    noAgent.executionAgent.reset();
    EXPECT_FALSE(noAgent.shownAgentStep());
    EXPECT_FALSE(noAgent.freshAgentStep(noon));
    auto noStep = task;
    noStep.agentStep.reset();
    EXPECT_FALSE(noStep.shownAgentStep());
}

} // namespace
} // namespace kestrove::test
