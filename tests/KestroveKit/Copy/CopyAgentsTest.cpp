/*
 * Pins the short lines about who an agent works for, when it connected and where its plugin comes
 * from. The functions take plain values and return finished text, so each test is a set of direct
 * comparisons. Missing, blank and placeholder names matter most, since they must shorten a line
 * without leaving a stray "by" or "via".
 */
#include "KestroveKit/Copy/CopyAgents.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using namespace Copy::Agents;

TEST(CopyAgents, ExecutionOwnerLine)
{
    Person ada;
    ada.name = "Ada";
    // With no person the agent's name is dropped as well, since it only makes sense after "via".
    EXPECT_EQ(executionOwnerLine(std::nullopt, "Claude Code"), "Not assigned");
    EXPECT_EQ(executionOwnerLine(ada, "Claude Code"), "Ada via Claude Code");
    // An empty agent name counts as none, the same as nullopt.
    EXPECT_EQ(executionOwnerLine(ada, ""), "Ada");
    EXPECT_EQ(executionOwnerLine(ada, std::nullopt), "Ada");
}

TEST(CopyAgents, AutomaticLinesNameOnlyARealActor)
{
    // The name is trimmed before use. Blank text and the placeholder "An agent" name nobody, so
    // the "by" part goes.
    EXPECT_EQ(approvedAutomatically(" Ada ", "readiness"), "Approved automatically by Ada for readiness");
    EXPECT_EQ(approvedAutomatically("An agent", "readiness"), "Approved automatically for readiness");
    EXPECT_EQ(approvedAutomatically("  ", "readiness"), "Approved automatically for readiness");
    EXPECT_EQ(approvedAutomatically(std::nullopt, "readiness"), "Approved automatically for readiness");
    EXPECT_EQ(overriddenAutomatically("Ben", "AV-12"), "Overridden automatically by Ben for AV-12");
}

TEST(CopyAgents, ConnectionLineDatesInTheZoneThenLastUse)
{
    const platform::Instant connected = *platform::parseISO8601("2026-03-04T02:00:00Z");
    const platform::Instant now = *platform::parseISO8601("2026-03-10T12:00:00Z");
    EXPECT_EQ(connectionLine(connected, std::nullopt, "UTC", now), "Connected Mar 4 · not used yet");
    // 02:00 UTC on 4 March is 21:00 on 3 March in New York, so the date moves back a day.
    EXPECT_EQ(connectionLine(connected, std::nullopt, "America/New_York", now), "Connected Mar 3 · not used yet");
    // 90 seconds count as one whole minute; the remainder is dropped.
    EXPECT_EQ(connectionLine(connected, now - 90s, "UTC", now), "Connected Mar 4 · last used 1 minute ago");
    EXPECT_EQ(connectionLine(connected, now - 5s, "UTC", now), "Connected Mar 4 · last used just now");
}

TEST(CopyAgents, CountsAndMarks)
{
    EXPECT_EQ(smallChanges(0, 0), "0 of 0 small changes");
    EXPECT_EQ(completeOf(1, 3), "1 of 3 complete");
    EXPECT_EQ(revokeQuestion("Claude Code"), "Revoke Claude Code?");
    EXPECT_EQ(willWorkAs("Claude Code", "Ada"),
              "Claude Code will work in Kestrove with your access. Its work appears as \u201CClaude Code for Ada\u201D.");
}

TEST(CopyAgents, PluginAddressesShareOneRepository)
{
    // Both addresses are built from marketplaceRepository, so a change to it must reach the
    // command and the source together.
    EXPECT_EQ(marketplaceAddCommand, "/plugin marketplace add " + std::string(marketplaceRepository));
    EXPECT_EQ(marketplaceSource(),
              "git+https://github.com/" + std::string(marketplaceRepository) + ".git#path:/plugins/kestrove");
    EXPECT_TRUE(defaultServerAddress.starts_with("https://"));
}

} // namespace
} // namespace kestrove::test
