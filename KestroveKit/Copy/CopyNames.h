#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Top-level catalogue members: display names of the model's values and a few shared lines.
namespace kestrove {

enum class CompanyRole;
enum class SourceKind;
enum class SourceAuthority;
enum class KnowledgeItemKind;
enum class KnowledgeItemStatus;
enum class ProposedVia;
struct DeliveryFacts;

namespace Copy {

inline constexpr std::string_view statementOfRecord = "Statement of record";
inline constexpr std::string_view excludedFromAI = "Excluded from AI";
inline constexpr std::string_view proposalsWaitForPerson =
    "Proposals wait for a person to accept or reject them. Nothing an agent writes is agreed.";
inline constexpr std::string_view agentsReadRecord =
    "Agents read the record with your access, can only propose, and never see sources excluded from AI.";

std::string_view stageCategoryName(StageCategory value);
std::string_view readinessName(ReadinessStatus value);
std::string_view confidenceName(ConfidenceLevel value);
std::string_view attributionName(Attribution value);
std::string_view taskOriginName(TaskOrigin value);
std::string_view humanUpdateKindName(HumanUpdateKind value);
std::string_view decisionRequestStatusName(DecisionRequestStatus value);
std::string_view projectRoleName(ProjectRole value);
std::string_view companyRoleName(CompanyRole value);
std::string_view sourceKindName(SourceKind value);
// The kind as a source row names it: the three kinds with long names (company document, meeting
// transcript, requirements document) shortened to one word, every other kind by its full name.
std::string_view sourceKindShortName(SourceKind value);
std::string_view sourceAuthorityName(SourceAuthority value);
std::string_view knowledgeItemKindName(KnowledgeItemKind value);
std::string_view knowledgeItemStatusName(KnowledgeItemStatus value);
std::string_view proposedViaName(ProposedVia value);

// The connection banner while offline; the time keeps the locale's own spacing.
std::string offlineLine(const std::optional<platform::Instant>& lastSync, std::string_view zoneId,
                        std::string_view locale);
// "~1,234 tokens of 8,000", grouped as the locale groups digits.
std::string tokensOf(std::int64_t used, std::int64_t limit, std::string_view locale);
// The command that adds the server's MCP entry to Claude Code. The address is shell-quoted when
// it holds anything beyond the plain URL characters, so a pasted command runs only this.
std::string mcpAddCommand(std::string_view serverAddress);

std::string executionAttempts(const DeliveryFacts& facts);
std::string checksSummary(const DeliveryFacts& facts);
std::string reviewState(const DeliveryFacts& facts);
std::string deployState(const DeliveryFacts& facts);

} // namespace Copy
} // namespace kestrove
