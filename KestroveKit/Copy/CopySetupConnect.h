/*
 * Holds the fixed texts for connecting an agent and declares the functions that build the variable
 * ones from a SetupAgentStatus. Several constants are halves of one sentence, to be joined around
 * a command or an address, so their leading and trailing spaces are part of the text. Some
 * constants are also returned by the functions, so rewording one changes those results too. A
 * smaller Server namespace covers agents that run on the server.
 */
#pragma once

#include "KestroveKit/Records/SetupAgentStatus.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::Copy::Setup::Connect {

inline constexpr std::string_view heading = "Connect the agent you code with.";
// Also what statusSentence returns when it has no sentence of its own to give.
inline constexpr std::string_view noneConnected = "No agent is connected yet. One button adds the plugin and its MCP.";
inline constexpr std::string_view connectAnother = "Connect another agent";
inline constexpr std::string_view pasteInTerminal = "Paste this in your terminal";
inline constexpr std::string_view chooseConnect = "Choose Connect when Kestrove asks";
// Used by healthLine, alone or after the plugin version, so it must stand as a full sentence.
inline constexpr std::string_view workShows = "Its work shows in Work History under your name.";
// healthLine returns this for a failing MCP in place of any other text.
inline constexpr std::string_view callFailed = "Its latest call failed on the server. This clears once a call works again.";
inline constexpr std::string_view mcpGreen = "Its MCP light is green. The Plugin light changes on its first call to "
                                             "Kestrove, which signing in doesn\u2019t make.";
inline constexpr std::string_view stillGrey = "Still grey? Ask it";
inline constexpr std::string_view samplePrompt = "List my Kestrove Tasks";
inline constexpr std::string_view pageSeesCall =
    "This page sees the call within a few seconds. Both lights green means the plugin and MCP work.";
inline constexpr std::string_view hooksCommand = "/hooks";
inline constexpr std::string_view trustHooksTitle = "Trust both Kestrove hooks in Codex";
// Ends in a space because hooksCommand completes the sentence, with fullStop after it: "In the
// terminal, run /hooks."
inline constexpr std::string_view trustHooksHow = "In the Codex app, open Settings \u2192 Hooks. In the terminal, run ";
inline constexpr std::string_view fullStop = ".";
inline constexpr std::string_view trustHooksWhy =
    "Codex runs a plugin\u2019s hooks only once you trust them, and Kestrove can\u2019t see whether you did.";
// Ends in "or " so that hooksCommand fits between it and trustHooksReminderEnd, which starts with
// the matching space.
inline constexpr std::string_view trustHooksReminder =
    "If you haven\u2019t yet, trust both Kestrove hooks: Settings \u2192 Hooks in the Codex app, or ";
inline constexpr std::string_view trustHooksReminderEnd = " in the terminal. Kestrove can\u2019t see whether you did.";
inline constexpr std::string_view whatEachPartDoes = "What each part does";
inline constexpr std::string_view mcp = "MCP";
inline constexpr std::string_view agentCan = "Your agent can:";
inline constexpr std::string_view plugin = "Plugin";
inline constexpr std::string_view withoutAsking = "Without being asked, it:";
inline constexpr std::string_view mcpAlone = "With MCP alone, you ask for each step.";
// The server's address goes between this and otherClientEnd. The spaces on both sides are already
// here, so the address is inserted bare.
inline constexpr std::string_view otherClientStart = "Another MCP client? Give it ";
inline constexpr std::string_view otherClientEnd = " and it signs in itself. With no plugin, you ask it for each step.";

// The size is written out: a fourth entry without raising it doesn't compile, while removing an
// entry without lowering it leaves an empty text at the end.
inline constexpr std::array<std::string_view, 3> mcpAbilities{
    "Read specs, decisions and designs", "Move Tasks and record its work", "Ask your team questions on a Task"};
inline constexpr std::array<std::string_view, 3> pluginAbilities{
    "Moves your Task to In Progress", "Moves it to Review with the pull request",
    "Logs small fixes on a maintenance Task"};

using Plugin = SetupAgentStatus::Plugin;
using MCP = SetupAgentStatus::MCP;

// `otherNames` are the company's other connected agents, in the order to show them.
std::string statusSentence(const std::vector<SetupAgentStatus>& statuses, const std::vector<std::string>& otherNames);
// Gives a fragment without a full stop, and an empty string when no agent is signed in and
// otherNames is empty. Callers have to allow for the empty result, as there is no fallback like
// the one in statusSentence.
std::string agentsStatus(const std::vector<SetupAgentStatus>& statuses, const std::vector<std::string>& otherNames);
// Meant for an agent known to need something; for other states it says that the agent is
// connected.
std::string needSentence(SetupAgent agent, Plugin plugin, MCP mcp);
// `server` is the app's server address as absolute text. Lines are joined with line feeds.
std::string installCommand(const SetupAgentStatus& status, std::string_view server);
// Takes the states separately, for a caller that has no full status. The server may be given with
// or without one trailing slash.
std::string actionNote(SetupAgent agent, Plugin plugin, MCP mcp, std::string_view server);
// Forwards to the overload above, so both give the same note for the same states.
std::string actionNote(const SetupAgentStatus& status, std::string_view server);
std::string firstCallStep(SetupAgent agent);
std::string openBeforeSignIn(SetupAgent agent);
std::string restart(SetupAgent agent);
std::string waitingFor(SetupAgent agent);
std::string signedIn(SetupAgent agent);
// personName goes in as it is; an empty one leaves the line ending in "for ".
std::string connectedFor(SetupAgent agent, std::string_view personName);
std::string pluginLight(Plugin plugin);
std::string mcpLight(MCP mcp);
// Spells out both states in full, unlike pluginLight and mcpLight, which give several states the
// same word.
std::string lightsLabel(const SetupAgentStatus& status);
std::string lightHint(const SetupAgentStatus& status);
std::string healthLine(const SetupAgentStatus& status);

} // namespace kestrove::Copy::Setup::Connect

namespace kestrove::Copy::Setup::Server {

inline constexpr std::string_view heading = "Your agents work on the server.";
inline constexpr std::string_view nothingToInstall = "Nothing to install. Every draft waits for your approval.";
inline constexpr std::string_view laterRelease = "Server agents arrive in a later release";
inline constexpr std::string_view connectClaudeInstead = "Connect Claude Code instead";
inline constexpr std::string_view agentsExplained = "Agents explained";

// The caller passes "your company" when the user has none.
std::string apiKeyNote(std::string_view companyName, bool isCompanyAdmin);

} // namespace kestrove::Copy::Setup::Server
