/*
 * Decodes a project's AI settings and usage from JSON, checking which keys are required and that
 * the two flags are read apart from each other.
 */
#include "KestroveKit/Records/ProjectAI.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The flags hold opposite values, so swapping them or deriving one from the other would be
// noticed.
json projectAIFixture()
{
    return {{"enabled", true},
            {"available", false},
            {"switched_at", "2026-03-01T08:00:00Z"},
            {"switched_by", personJSON(7, "Ada Lovelace", "AL")},
            {"jobs", 12},
            {"spent_usd", 3.75}};
}

TEST(ProjectAIDecoding, PresenceRulesAndIndependentFlags)
{
    checkPresenceRules<ProjectAI>(projectAIFixture(), {{"/enabled", Presence::required},
                                                       {"/available", Presence::required},
                                                       {"/switched_at", Presence::optional},
                                                       {"/switched_by", Presence::optional},
                                                       {"/jobs", Presence::required},
                                                       {"/spent_usd", Presence::required}});
    const ProjectAI ai = decodeJSON<ProjectAI>(projectAIFixture().dump());
    EXPECT_TRUE(ai.enabled);
    EXPECT_FALSE(ai.available);
    // 3.75 is exact in binary floating point, so plain equality holds without a tolerance; a value
    // such as 3.7 would not be exact.
    EXPECT_EQ(ai.spentUSD, 3.75);
    EXPECT_EQ(ai.jobs, 12);
}

} // namespace
} // namespace kestrove::test
