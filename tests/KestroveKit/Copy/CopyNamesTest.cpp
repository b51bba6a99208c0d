/*
 * Checks the display names of enum values and the short lines made from delivery facts, a server
 * address, token counts and a sync time. The names are compared one value at a time, while the
 * delivery test changes a single record in steps, so its later expectations depend on the earlier
 * assignments. Locale and zone are passed in where numbers or times are formatted.
 */
#include "KestroveKit/Copy/CopyNames.h"

#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/TaskReadiness.h"
#include "Platform/Calendar.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using platform::Calendar;

TEST(CopyNames, EveryCaseHasItsOwnName)
{
    // The tables are positional: check the first, a middle and the fallback case of each.
    EXPECT_EQ(Copy::stageCategoryName(StageCategory::backlog), "Backlog");
    EXPECT_EQ(Copy::stageCategoryName(StageCategory::review), "In review");
    EXPECT_EQ(Copy::stageCategoryName(StageCategory::unknown), "Unknown stage");
    EXPECT_EQ(Copy::readinessName(ReadinessStatus::reassessmentNeeded), "Reassessment needed");
    // The shown word need not follow the enumerator: confirmed reads "Observed", and further down
    // resolved reads "Answered". Do not align them by renaming the text.
    EXPECT_EQ(Copy::confidenceName(ConfidenceLevel::confirmed), "Observed");
    EXPECT_EQ(Copy::attributionName(Attribution::agentReported), "Agent-reported");
    EXPECT_EQ(Copy::attributionName(Attribution::unknown), "Unattributed");
    EXPECT_EQ(Copy::taskOriginName(TaskOrigin::discovered), "Discovered");
    EXPECT_EQ(Copy::humanUpdateKindName(HumanUpdateKind::unknown), "Update");
    EXPECT_EQ(Copy::decisionRequestStatusName(DecisionRequestStatus::open), "Waiting for a decision");
    EXPECT_EQ(Copy::projectRoleName(ProjectRole::admin), "Company admin");
    EXPECT_EQ(Copy::companyRoleName(CompanyRole::member), "Company member");
    EXPECT_EQ(Copy::sourceKindName(SourceKind::brief), "Project Brief");
    EXPECT_EQ(Copy::sourceKindName(SourceKind::companyDocument), "Company document");
    EXPECT_EQ(Copy::sourceKindName(SourceKind::link), "Link");
    EXPECT_EQ(Copy::sourceKindName(SourceKind::unknown), "Source");
    // Short names replace some of the long ones, such as "Document" for "Company document".
    // Others, like "Project Brief", are the same in both tables.
    EXPECT_EQ(Copy::sourceKindShortName(SourceKind::companyDocument), "Document");
    EXPECT_EQ(Copy::sourceKindShortName(SourceKind::meetingTranscript), "Transcript");
    EXPECT_EQ(Copy::sourceKindShortName(SourceKind::requirements), "Spec");
    EXPECT_EQ(Copy::sourceKindShortName(SourceKind::brief), "Project Brief");
    EXPECT_EQ(Copy::sourceKindShortName(SourceKind::unknown), "Source");
    EXPECT_EQ(Copy::sourceAuthorityName(SourceAuthority::unknown), "Unrated");
    EXPECT_EQ(Copy::knowledgeItemKindName(KnowledgeItemKind::openQuestion), "Open question");
    EXPECT_EQ(Copy::knowledgeItemStatusName(KnowledgeItemStatus::resolved), "Answered");
    EXPECT_EQ(Copy::knowledgeItemStatusName(KnowledgeItemStatus::proposed), "Proposed, not agreed");
    EXPECT_EQ(Copy::proposedViaName(ProposedVia::agent), "Agent");
}

TEST(CopyNames, DeliveryFacts)
{
    DeliveryFacts facts;
    // The state "none" has a sentence of its own, "No checks yet". Most of the other states below
    // are turned into text by a general rule: underscores become spaces and the first letter is
    // capitalised, so not_requested gives "Not requested".
    facts.verification.state = "none";
    facts.acceptance.state = "not_requested";
    EXPECT_EQ(Copy::executionAttempts(facts), "No Execution Attempts");
    EXPECT_EQ(Copy::checksSummary(facts), "No checks yet");
    EXPECT_EQ(Copy::reviewState(facts), "Not requested");
    EXPECT_EQ(Copy::deployState(facts), "Not deployed");

    facts.execution.attemptCount = 1;
    facts.verification.state = "in_progress";
    // An invented state, to show that a value without its own wording is still made readable
    // instead of being dropped.
    facts.acceptance.state = "changes_requested_twice";
    // The first deployment has no environment name and is left out of the line, so only staging
    // appears.
    facts.deployments = {{std::nullopt, std::nullopt}, {"staging", std::nullopt}};
    EXPECT_EQ(Copy::executionAttempts(facts), "1 Execution Attempts");
    EXPECT_EQ(Copy::checksSummary(facts), "In progress");
    EXPECT_EQ(Copy::reviewState(facts), "Changes requested twice");
    EXPECT_EQ(Copy::deployState(facts), "Deployed to staging");

    facts.deployments.push_back({"production", std::nullopt});
    // Capitalising the first letter must work on a whole character: é takes two bytes in UTF-8,
    // and changing just the first byte would not give É.
    facts.verification.state = "\u00E9chec";
    // An empty state stays empty; there is no first letter to capitalise.
    facts.acceptance.state = "";
    EXPECT_EQ(Copy::deployState(facts), "Deployed to staging, production");
    EXPECT_EQ(Copy::checksSummary(facts), "\u00C9chec");
    EXPECT_EQ(Copy::reviewState(facts), "");
}

TEST(CopyNames, McpAddCommandHasOneSlashAndStaysOneCommand)
{
    EXPECT_EQ(Copy::mcpAddCommand("https://kestrove.example.com"),
              "claude mcp add --transport http kestrove https://kestrove.example.com/mcp");
    // The slash at the end of the address is dropped before /mcp is added, so both spellings give
    // the same command.
    EXPECT_EQ(Copy::mcpAddCommand("https://kestrove.example.com/"),
              "claude mcp add --transport http kestrove https://kestrove.example.com/mcp");
    EXPECT_EQ(Copy::mcpAddCommand("http://127.0.0.1:3000/"),
              "claude mcp add --transport http kestrove http://127.0.0.1:3000/mcp");
    // An address read from a file must not add commands to what the user pastes.
    EXPECT_EQ(Copy::mcpAddCommand("https://x.example/;touch /tmp/p"),
              "claude mcp add --transport http kestrove 'https://x.example/;touch /tmp/p/mcp'");
}

TEST(CopyNames, TokensAndOfflineLine)
{
    // Both numbers are grouped by the locale, but only the first, the estimate, carries the tilde.
    EXPECT_EQ(Copy::tokensOf(1234, 8000, "en_US"), "~1,234 tokens of 8,000");
    EXPECT_EQ(Copy::tokensOf(1, 1, "en_US"), "~1 tokens of 1");
    EXPECT_EQ(Copy::tokensOf(1234, 8000, "de_DE"), "~1.234 tokens of 8.000");

    // Without a sync time there is nothing to format, so the zone and the locale play no part in
    // this text.
    EXPECT_EQ(Copy::offlineLine(std::nullopt, "UTC", "en_US"), "Offline. No synced view is available yet.");
    // 14:05 UTC on 4 March 2025. New York is five hours behind on that date, which gives 9:05, and
    // London is level with UTC. The American form has a narrow no-break space before AM, so an
    // ordinary space in the expected text would fail; the British form uses the 24-hour clock and
    // puts the day first.
    const auto instant = Calendar::utc().instant(2025, 3, 4, 14, 5);
    EXPECT_EQ(Copy::offlineLine(instant, "America/New_York", "en_US"),
              "Offline. Showing the last synced view \u00B7 Mar 4, 9:05\u202FAM");
    EXPECT_EQ(Copy::offlineLine(instant, "Europe/London", "en_GB"),
              "Offline. Showing the last synced view \u00B7 4 Mar, 14:05");
}

} // namespace
} // namespace kestrove
