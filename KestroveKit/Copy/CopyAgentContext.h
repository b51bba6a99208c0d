#pragma once

#include "Platform/Time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrove::Copy {

// What an agent connected to the workspace may do, said where the connection is offered.
inline constexpr std::string_view agentAccessNote =
    "Agents read the record with your access, can only propose, and never see sources excluded from AI.";

} // namespace kestrove::Copy

// The agent side of a Task: the context card, its preview sheet, the connect popover and the
// command box.
namespace kestrove::Copy::AgentContext {

// The preview sheet's body, as a screen reader hears it.
inline constexpr std::string_view previewBody = "Preview";

inline constexpr std::string_view assembling = "Assembling from the record\u2026";
inline constexpr std::string_view copyForAgent = "Copy for an agent";
inline constexpr std::string_view preview = "Preview\u2026";
inline constexpr std::string_view connectAgent = "Connect a coding agent";
inline constexpr std::string_view contextSize = "Context size";
inline constexpr std::string_view fetchThemselves =
    "Claude Code and other MCP clients can fetch this context themselves, search sources and propose entries. ";
inline constexpr std::string_view sampleHasNoServer = "Sample data has no server for an agent to connect to.";
inline constexpr std::string_view copy = "Copy";
inline constexpr std::string_view copied = "Copied";
inline constexpr std::string_view copyCommand = "Copy command";
inline constexpr std::string_view show = "Show";
inline constexpr std::string_view formatted = "Formatted";
inline constexpr std::string_view markdown = "Markdown";
inline constexpr std::string_view done = "Done";
inline constexpr std::string_view exactlyWhatAgentsReceive =
    "This is exactly what an agent receives. Sources excluded from AI are never included.";

// "Context for KV-12".
std::string contextFor(std::string_view identifier);
// The popover's explanation: fetchThemselves followed by agentAccessNote.
std::string connectExplanation();
// "1240 of 8000 tokens": both numbers as plain integers, for the size bar's spoken value.
std::string tokensValue(std::int64_t used, std::int64_t budget);
// "~1,240 tokens of 8,000 · assembled just now": the sheet's line under its title.
std::string sizeAndAge(std::int64_t estimatedTokens, std::int64_t budgetTokens, platform::Instant assembledAt,
                       platform::Instant now, std::string_view locale);

} // namespace kestrove::Copy::AgentContext

// The fold row of the agent apps card.
namespace kestrove::Copy::AgentApps {

inline constexpr std::string_view showsTheseApps = "Shows these apps";
inline constexpr std::string_view hidesTheseApps = "Hides these apps";

} // namespace kestrove::Copy::AgentApps
