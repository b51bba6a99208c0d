/*
 * Turns model values and delivery facts into the words shown to people. Enumeration names come
 * from fixed tables that caseName indexes by the value itself, so they are returned as views of
 * literals and cost no allocation. Lines that depend on data, such as the offline banner, the
 * token count, the MCP command and the delivery states, are built as new strings. Delivery states
 * arrive as text, not as an enumeration, so readable tidies whichever state has no wording of its
 * own here.
 */
#include "KestroveKit/Copy/CopyNames.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/TaskReadiness.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <array>
#include <vector>

namespace kestrove::Copy {

namespace {

// One name per case, in the enumeration's order.
template <StringEnum E, std::size_t N>
std::string_view caseName(E value, const std::array<std::string_view, N>& names)
{
    // Checked at compile time against the enumeration's own table: adding a case without a name
    // here stops the build. It compares only the counts, so two names in the wrong order still
    // compile and have to be caught by reading.
    static_assert(N == stringEnumTable<E>().count, "one name per case");
    // The case's number is the index, which relies on cases numbered from 0 without gaps and on a
    // value that is one of them.
    return names[static_cast<std::size_t>(value)];
}

// Makes a state written in snake case fit for display: underscores become spaces and the first
// character is capitalised, so "changes_requested" reads "Changes requested". A state added later
// still gets a legible text this way, without a table to extend.
std::string readable(const std::string& state)
{
    std::string out = state;
    for (char& c : out)
        if (c == '_') c = ' ';
    // Must come before the decoding below, which reads the character at offset 0 and needs one to
    // be there.
    if (out.empty()) return out;
    // Length in bytes of the first character, which can be more than one in UTF-8. Cutting after a
    // single byte could split it. The capital is joined to the rest instead of written in place
    // because its length may differ from the small letter's.
    const std::size_t first = platform::decodeCharacter(out, 0).second;
    return platform::uppercased(std::string_view(out).substr(0, first)) + out.substr(first);
}

} // namespace

std::string_view stageCategoryName(StageCategory value)
{
    // The order must follow StageCategory: the value at index 2 reads "In progress" and the one at
    // index 5 "Unknown stage". The other name tables below depend on their own enumerations in the
    // same way.
    static constexpr std::array<std::string_view, 6> names{"Backlog",  "Ready",    "In progress",
                                                           "In review", "Complete", "Unknown stage"};
    return caseName(value, names);
}

std::string_view readinessName(ReadinessStatus value)
{
    static constexpr std::array<std::string_view, 4> names{"Readiness not approved", "Readiness approved",
                                                           "Reassessment needed", "Readiness unknown"};
    return caseName(value, names);
}

std::string_view confidenceName(ConfidenceLevel value)
{
    static constexpr std::array<std::string_view, 4> names{"Observed", "Human-reported", "Unconfirmed", "Unknown"};
    return caseName(value, names);
}

std::string_view attributionName(Attribution value)
{
    static constexpr std::array<std::string_view, 5> names{"Observed", "Human-reported", "Agent-reported",
                                                           "Unconfirmed", "Unattributed"};
    return caseName(value, names);
}

std::string_view taskOriginName(TaskOrigin value)
{
    static constexpr std::array<std::string_view, 3> names{"Planned", "Discovered", "Unknown origin"};
    return caseName(value, names);
}

std::string_view humanUpdateKindName(HumanUpdateKind value)
{
    static constexpr std::array<std::string_view, 4> names{"Progress", "Completion", "Blocker", "Update"};
    return caseName(value, names);
}

std::string_view decisionRequestStatusName(DecisionRequestStatus value)
{
    static constexpr std::array<std::string_view, 4> names{"Waiting for a decision", "Answered", "Withdrawn",
                                                           "Unknown"};
    return caseName(value, names);
}

std::string_view projectRoleName(ProjectRole value)
{
    static constexpr std::array<std::string_view, 5> names{"Member", "Project lead", "Company admin", "Guest",
                                                           "Unknown role"};
    return caseName(value, names);
}

std::string_view companyRoleName(CompanyRole value)
{
    static constexpr std::array<std::string_view, 3> names{"Company admin", "Company member", "Guest"};
    return caseName(value, names);
}

std::string_view sourceKindName(SourceKind value)
{
    static constexpr std::array<std::string_view, 12> names{
        "Project Brief", "Specification",    "Design",   "Brand guidelines", "Meeting transcript", "Decision log",
        "Company document", "Glossary",      "Reference", "Note",           "Link",               "Source"};
    return caseName(value, names);
}

std::string_view sourceKindShortName(SourceKind value)
{
    // Lists just the kinds whose row text differs from the full name. A kind added to the
    // enumeration falls through to sourceKindName, so it needs an entry here only if its full name
    // is too long for a row.
    switch (value) {
    case SourceKind::companyDocument: return "Document";
    case SourceKind::meetingTranscript: return "Transcript";
    case SourceKind::requirements: return "Spec";
    default: return sourceKindName(value);
    }
}

std::string_view sourceAuthorityName(SourceAuthority value)
{
    static constexpr std::array<std::string_view, 5> names{"Authoritative", "Supporting", "Reference", "Superseded",
                                                           "Unrated"};
    return caseName(value, names);
}

std::string_view knowledgeItemKindName(KnowledgeItemKind value)
{
    static constexpr std::array<std::string_view, 6> names{"Decision",   "Requirement",   "Constraint",
                                                           "Assumption", "Open question", "Record entry"};
    return caseName(value, names);
}

std::string_view knowledgeItemStatusName(KnowledgeItemStatus value)
{
    static constexpr std::array<std::string_view, 7> names{"Proposed, not agreed", "Agreed", "Rejected", "Superseded",
                                                           "Open",                 "Answered", "Unknown"};
    return caseName(value, names);
}

std::string_view proposedViaName(ProposedVia value)
{
    static constexpr std::array<std::string_view, 3> names{"Person", "Agent", "Unknown"};
    return caseName(value, names);
}

std::string offlineLine(const std::optional<platform::Instant>& lastSync, std::string_view zoneId,
                        std::string_view locale)
{
    // Without an earlier sync there is no time to format, so the banner says that nothing can be
    // shown instead of naming a moment.
    if (!lastSync) return "Offline. No synced view is available yet.";
    // The skeleton names the fields wanted (short month, day, hour, minutes) and leaves their
    // order to the locale; "j" takes the locale's preferred hour cycle, so the same instant may
    // show a 12-hour or a 24-hour time.
    return "Offline. Showing the last synced view \u00B7 " +
           platform::formatDateSkeleton(*lastSync, "MMMdjmm", locale, zoneId);
}

std::string tokensOf(std::int64_t used, std::int64_t limit, std::string_view locale)
{
    // The formatter is given a double, which holds whole numbers exactly up to 2^53, far above
    // ordinary token counts. The tilde marks only the used amount as approximate; the limit is
    // printed without one.
    return "~" + platform::formatNumber(static_cast<double>(used), locale) + " tokens of " +
           platform::formatNumber(static_cast<double>(limit), locale);
}

std::string mcpAddCommand(std::string_view serverAddress)
{
    // Drops one trailing slash so that appending "/mcp" does not produce two in a row. The check
    // for empty comes first because back() requires at least one character.
    if (!serverAddress.empty() && serverAddress.back() == '/') serverAddress.remove_suffix(1);
    // Quoting comes last, over address and path together, so the shell receives the whole URL as a
    // single argument.
    return "claude mcp add --transport http kestrove " + shellQuoted(std::string(serverAddress) + "/mcp");
}

std::string executionAttempts(const DeliveryFacts& facts)
{
    // Zero gets words of its own; other counts are written as digits without locale grouping,
    // unlike tokensOf.
    if (facts.execution.attemptCount == 0) return "No Execution Attempts";
    return std::to_string(facts.execution.attemptCount) + " Execution Attempts";
}

std::string checksSummary(const DeliveryFacts& facts)
{
    // "none" is caught before readable, which would otherwise show it as a bare "None".
    if (facts.verification.state == "none") return "No checks yet";
    return readable(facts.verification.state);
}

std::string reviewState(const DeliveryFacts& facts)
{
    // readable would give the same words for "not_requested"; the explicit case keeps this text
    // fixed even if readable changes. completeDetail builds its sentence on the result.
    if (facts.acceptance.state == "not_requested") return "Not requested";
    return readable(facts.acceptance.state);
}

std::string deployState(const DeliveryFacts& facts)
{
    // Gathers environments in the order of the deployments, leaving out those that name none,
    // since there would be nothing to print for them.
    std::vector<std::string> environments;
    for (const auto& deployment : facts.deployments)
        if (deployment.environment) environments.push_back(*deployment.environment);
    // Tests the gathered names and not the deployments, so the text never ends in "Deployed to "
    // with nothing after it.
    if (environments.empty()) return "Not deployed";
    return "Deployed to " + joined(environments);
}

} // namespace kestrove::Copy
