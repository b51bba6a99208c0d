/*
 * Decodes the overview document and checks which keys it needs, how it treats unfamiliar enum
 * texts, and how it compares and hashes. The fixture is built in layers: stage counts go into a
 * summary, and the summary serves as a project's totals, as its standalone part and as the base of
 * a deliverable. Tests then alter one path of a fresh copy, so a change to a lower layer reaches
 * all the places that reuse it. A last test reads the stage counts on their own, by category.
 */
#include "KestroveKit/Records/Overview.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Five different numbers, so a count read from the wrong key shows up at once.
json stageCountsJSON() { return {{"backlog", 1}, {"ready", 2}, {"in_progress", 3}, {"review", 4}, {"complete", 5}}; }

// The numbers agree with each other: the stages add up to 1 + 2 + 3 + 4 + 5 = 15, the task count,
// and the next action's 4 is the review count. Keep them in step when changing one.
json summaryJSON()
{
    return {{"task_count", 15},
            {"stage_counts", stageCountsJSON()},
            {"blocked_count", 1},
            {"unconfirmed_count", 2},
            {"progress_category", "in_progress"},
            {"next_action", {{"code", "review"}, {"count", 4}, {"label", "Review 4 Tasks"}}}};
}

// Optional keys such as target_date, category_id and your_agents are filled in too, so a test can
// remove or alter them. Each call builds a new document, which leaves a test free to change its
// own.
json overviewFixture()
{
    json deliverable = summaryJSON();
    // The deliverable's own keys are merged in beside the summary's, not around them: stage_counts
    // and next_action sit at the same level as id and letter, which is why the paths below read
    // /deliverables/0/stage_counts and not /deliverables/0/totals/stage_counts.
    deliverable.update({{"id", 305}, {"letter", "B"}, {"title", "Lobby screens"}});
    deliverable["primary_owner"] = personJSON(7, "Ada Lovelace", "AL");
    return {{"generated_at", "2026-03-02T10:00:00Z"},
            {"board", {{"decisions", 3}, {"in_review", 4}, {"blocked", 1}, {"unconfirmed", 2}, {"agents_active", 1}}},
            {"projects", json::array({{{"id", 17},
                                       {"name", "Kestrel Vista"},
                                       {"key", "KV"},
                                       {"route_colour", "blue"},
                                       {"ongoing", false},
                                       {"target_date", "2026-06-30"},
                                       {"archived_at", "2026-05-01T00:00:00Z"},
                                       {"category_id", 4},
                                       {"role", "lead"},
                                       {"totals", summaryJSON()},
                                       {"deliverables", json::array({deliverable})},
                                       {"standalone", summaryJSON()}}})},
            {"your_agents", json::array({{{"task", {{"id", 4201}, {"identifier", "KV-42"}, {"title", "Lobby board"}}},
                                          {"agent", "Claude Code"},
                                          {"step", {{"word", "PR OPEN"}, {"fact", "#311"},
                                                    {"at", "2026-03-02T09:58:00Z"}}}}})},
            {"agent_handed_off_at", "2026-03-02T09:00:00Z"}};
}

TEST(OverviewDecoding, PresenceRules)
{
    // Paths are JSON pointers, with 0 for the first array element. Every count is required, so a
    // zero has to be sent as 0 and not left out. progress_category is optional in both totals and
    // deliverables, while next_action is required in both. your_agents is optional as a whole,
    // which the equality test builds on.
    checkPresenceRules<Overview>(overviewFixture(), {{"/generated_at", Presence::required},
                                                     {"/board", Presence::required},
                                                     {"/board/decisions", Presence::required},
                                                     {"/board/in_review", Presence::required},
                                                     {"/board/blocked", Presence::required},
                                                     {"/board/unconfirmed", Presence::required},
                                                     {"/board/agents_active", Presence::required},
                                                     {"/projects", Presence::required},
                                                     {"/projects/0/id", Presence::required},
                                                     {"/projects/0/name", Presence::required},
                                                     {"/projects/0/key", Presence::required},
                                                     {"/projects/0/route_colour", Presence::required},
                                                     {"/projects/0/ongoing", Presence::required},
                                                     {"/projects/0/target_date", Presence::optional},
                                                     {"/projects/0/archived_at", Presence::optional},
                                                     {"/projects/0/category_id", Presence::optional},
                                                     {"/projects/0/role", Presence::optional},
                                                     {"/projects/0/totals", Presence::required},
                                                     {"/projects/0/totals/task_count", Presence::required},
                                                     {"/projects/0/totals/stage_counts", Presence::required},
                                                     {"/projects/0/totals/stage_counts/backlog", Presence::required},
                                                     {"/projects/0/totals/stage_counts/ready", Presence::required},
                                                     {"/projects/0/totals/stage_counts/in_progress",
                                                      Presence::required},
                                                     {"/projects/0/totals/stage_counts/review", Presence::required},
                                                     {"/projects/0/totals/stage_counts/complete", Presence::required},
                                                     {"/projects/0/totals/blocked_count", Presence::required},
                                                     {"/projects/0/totals/unconfirmed_count", Presence::required},
                                                     {"/projects/0/totals/progress_category", Presence::optional},
                                                     {"/projects/0/totals/next_action", Presence::required},
                                                     {"/projects/0/totals/next_action/code", Presence::required},
                                                     {"/projects/0/totals/next_action/count", Presence::required},
                                                     {"/projects/0/totals/next_action/label", Presence::required},
                                                     {"/projects/0/deliverables", Presence::required},
                                                     {"/projects/0/deliverables/0/id", Presence::required},
                                                     {"/projects/0/deliverables/0/letter", Presence::required},
                                                     {"/projects/0/deliverables/0/primary_owner", Presence::required},
                                                     {"/projects/0/deliverables/0/stage_counts", Presence::required},
                                                     {"/projects/0/deliverables/0/progress_category",
                                                      Presence::optional},
                                                     {"/projects/0/deliverables/0/next_action", Presence::required},
                                                     {"/projects/0/standalone", Presence::required},
                                                     {"/your_agents", Presence::optional},
                                                     {"/agent_handed_off_at", Presence::optional}});
    // The four paths lead to different enum fields at different depths; progress_category is
    // checked through standalone, so that use of the summary is covered as well as totals.
    checkUnknownEnumTexts<Overview>(overviewFixture(),
                                    {"/projects/0/route_colour", "/projects/0/role", "/projects/0/totals/next_action/code",
                                     "/projects/0/standalone/progress_category"});
    // An unfamiliar code costs only the code: it becomes unknown, while the count 4 and the label
    // next to it survive, so the action can still be shown by its label.
    const auto unknownCode = decodeJSON<Overview>(
        replaced(overviewFixture(), "/projects/0/totals/next_action/code", "celebrate").dump());
    EXPECT_EQ(unknownCode.projects[0].totals.nextAction,
              (NextAction{NextActionCode::unknown, 4, "Review 4 Tasks"}));
}

TEST(OverviewEquality, AbsentAgentsDifferFromNone)
{
    // Dropping the key gives an unset optional, while an empty array gives a set one with no
    // elements. Decoding must not fold the two together, since absence and "no agents" are
    // different answers.
    const Overview without = decodeJSON<Overview>(bent(overviewFixture(), "/your_agents", Bend::drop).dump());
    const Overview empty = decodeJSON<Overview>(replaced(overviewFixture(), "/your_agents", json::array()).dump());
    EXPECT_EQ(without.yourAgents, std::nullopt);
    // Stops the test here if the optional is unset, because the next line reads through it.
    ASSERT_TRUE(empty.yourAgents.has_value());
    EXPECT_TRUE(empty.yourAgents->empty());
    EXPECT_NE(without, empty);
    // Stricter than hashing in general demands, where unequal values may share a hash. It pins
    // that the hash tells an unset list from an empty one; a hash that only walked the elements
    // would see nothing in either case and fail here.
    EXPECT_NE(std::hash<Overview>{}(without), std::hash<Overview>{}(empty));

    // One millisecond is the whole difference from the fixture. The values differ only if the
    // fraction is kept in parsing and the generation time takes part in equality.
    const Overview later = decodeJSON<Overview>(
        replaced(overviewFixture(), "/generated_at", "2026-03-02T10:00:00.001Z").dump());
    EXPECT_NE(later, decodeJSON<Overview>(overviewFixture().dump()));
}

TEST(StageCountsReading, CountByCategory)
{
    const StageCounts counts = decodeJSON<StageCounts>(stageCountsJSON().dump());
    // Each category must return its own number, for example inProgress the 3 sent as in_progress.
    // The unknown category has no key in the JSON, so asking for it gives 0 rather than an error.
    const std::vector<std::pair<StageCategory, std::int64_t>> cases = {
        {StageCategory::backlog, 1}, {StageCategory::ready, 2},    {StageCategory::inProgress, 3},
        {StageCategory::review, 4},  {StageCategory::complete, 5}, {StageCategory::unknown, 0},
    };
    // The category's raw text goes into the failure message, as the numbers alone would not say
    // which row broke.
    for (const auto& [category, expected] : cases)
        EXPECT_EQ(counts.count(category), expected) << rawValue(category);
}

} // namespace
} // namespace kestrove::test
