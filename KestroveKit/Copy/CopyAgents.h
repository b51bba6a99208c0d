/*
 * Gathers the wording about coding agents in one place: fixed texts as compile-time constants, and
 * functions for texts that need a name, time or count. The constants are views of string literals,
 * so they stay valid for the whole run and cost no allocation. The texts about the plugin's origin
 * all derive from one build macro, which keeps the commands and notes pointing at the same
 * repository.
 */
#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Records/Person.h"
#include "Platform/Time.h"

#include <kestrove/BuildConfig.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::Copy {

// A fixed word before a text and one mark after it ("You left Acme.").
std::string affixMark(std::string_view text, std::string_view prefix, char mark);

} // namespace kestrove::Copy

// Coding agents beside the company's people: the Agents pane, approving a connection request,
// Execution Owners, automatic approvals and the small changes agents make.
namespace kestrove::Copy::Agents {

// Says in prose what canList and cannotList say as points, so a change to what agents may do has
// to reach all three.
inline constexpr std::string_view accessNote =
    "Agents work with your access. They start, hand off and file Tasks as they work, can only propose to the "
    "record, and never see sources excluded from AI. Confirming a Task in Review stays with a person.";
inline constexpr std::string_view createdByAgent =
    "Created by a coding agent from work it found. Not planned by a person.";
inline constexpr std::string_view agentReported = "The agent's own account of its work. Nobody has confirmed it.";
inline constexpr std::string_view pluginIntro =
    "The Kestrove plugin connects Claude Code and keeps your Tasks in step as it works. In Claude Code, run:";
// The plugin's name is written out again inside the Codex commands of
// Copy::AgentHealth::updateInstructions, which do not read this constant. Renaming the plugin
// means changing both.
inline constexpr std::string_view pluginInstallCommand = "/plugin install kestrove@kestrove";
// The same /mcp step is also spelled out in startFromAgent and in the Claude Code advice of
// updateInstructions. These are separate literals, so they have to be edited together.
inline constexpr std::string_view authenticateStep =
    "In Claude Code, run /mcp, choose kestrove and Authenticate. Approve the connection here when Kestrove asks.";
inline constexpr std::string_view noAgentsConnected =
    "No agents are connected. Connect one from Claude Code, Codex, Cursor or OpenCode and approve it here.";
inline constexpr std::string_view connectionsStay =
    "Connections stay in place when you sign out. Revoke one to disconnect it.";
inline constexpr std::string_view startFromAgent =
    "To connect an agent, start from the agent. In Claude Code, run /mcp, choose kestrove and Authenticate.";
inline constexpr std::string_view signInToSee = "Sign in to see your connected agents.";
inline constexpr std::string_view needsToConnectAgain = "It will need to connect again.";
inline constexpr std::string_view mcpOnlyDetail = "Connects Claude Code to the record without the plugin's hooks.";
inline constexpr std::string_view otherClientsDetail =
    "Other MCP clients connect to this endpoint and sign in the same way.";
inline constexpr std::string_view commandCopied = "Command copied. Run it in your project's terminal.";
inline constexpr std::string_view thenApprove = "Then approve the connection in Kestrove when it asks.";
inline constexpr std::string_view revokeAnyTime = "Revoke any time in Settings › Agents.";
inline constexpr std::string_view requestExpired = "This request expired. Start again from the agent.";
inline constexpr std::string_view sampleCannotConnect = "Sample data cannot connect agents.";
inline constexpr std::string_view agentStoppedWaiting = "The agent stopped waiting. Start again from the agent.";
// Chosen at compile time by the forThisComputer template, with the Mac wording as its argument, so
// code that shows it needs no platform check.
inline constexpr std::string_view thisMac = forThisComputer<"This Mac">;
// Copy::AgentHealth::actionTitle returns the same words from a literal of its own; change both to
// keep the two places alike.
inline constexpr std::string_view connectAnAgent = "Connect an agent";
inline constexpr std::string_view loadingRequest = "Loading the request";
inline constexpr std::string_view account = "Account";
inline constexpr std::string_view server = "Server";
inline constexpr std::string_view returnsTo = "Returns to";
inline constexpr std::string_view itCan = "It can";
inline constexpr std::string_view itCant = "It can't";
inline constexpr std::string_view connect = "Connect";
inline constexpr std::string_view connecting = "Connecting";
inline constexpr std::string_view acknowledgeDetail =
    "Acknowledging removes this from your inbox and records that you saw it. The work stays with its new Execution "
    "Owner.";
inline constexpr std::string_view acknowledged = "Acknowledged. The takeover stays in the Task's Work History.";
inline constexpr std::string_view smallChangesDetail =
    "Small changes a coding agent made: no new behaviour, no product decision. This Task completes once all of them "
    "are complete.";

// The size is part of the type. A fourth entry needs the 3 raised, and with fewer entries the
// array would still hold three, the last ones empty.
inline constexpr std::array<std::string_view, 3> canList{
    "Read Projects you can see", "Start Tasks and hand them off", "Record work and propose knowledge"};
// Written to follow itCant, so each entry starts with a plain verb, just as the entries of canList
// follow itCan.
inline constexpr std::array<std::string_view, 3> cannotList{"Accept knowledge", "Confirm a Task complete",
                                                            "Merge pull requests"};

// Where the plugin comes from. One text each, shared by every command and note that names them.
inline constexpr std::string_view marketplaceRepository = KESTROVE_PLUGIN_MARKETPLACE;
// Adjacent literals are joined by the compiler, which works only while the macro expands to a
// string literal. The string_view above could not be joined this way, which is why the macro is
// repeated.
inline constexpr std::string_view marketplaceAddCommand = "/plugin marketplace add " KESTROVE_PLUGIN_MARKETPLACE;
inline constexpr std::string_view defaultServerAddress = build::defaultServer;
// Spells the same address as marketplaceSource, but as a constant that needs no call. A change to
// the path or the ending has to be made in both.
inline constexpr std::string_view pluginGitSource =
    "git+https://github.com/" KESTROVE_PLUGIN_MARKETPLACE ".git#path:/plugins/kestrove";
// "git+https://github.com/" + marketplaceRepository + ".git#path:/plugins/kestrove", built once.
const std::string& marketplaceSource();

// Puts a question mark straight after the name, through affixMark.
std::string revokeQuestion(std::string_view agentName);
std::string dotJoined(std::string_view first, std::string_view second);
std::string connectTitle(std::string_view agentName);
std::string willWorkAs(std::string_view agentName, std::string_view personName);
std::string connectedToast(std::string_view agentName);
// Differs from requestForOtherServer only in its second sentence: this one says that a sign-in to
// another server exists, so the caller has to know which case holds.
std::string requestForOtherServerSignedIn(std::string_view server);
std::string requestForOtherServer(std::string_view server);
// "Connected Mar 3 · last used 5 minutes ago", the date in en_US_POSIX and the given zone.
std::string connectionLine(platform::Instant connectedAt, const std::optional<platform::Instant>& lastUsedAt,
                           std::string_view zoneId, platform::Instant now);
// Gives "P via A" with an owner and an agent, "P" with an owner alone, and "Not assigned" without
// an owner.
std::string executionOwnerLine(const std::optional<Person>& owner, const std::optional<std::string>& agentName);
std::string approvedAutomatically(const std::optional<std::string>& actor, std::string_view subject);
std::string overriddenAutomatically(const std::optional<std::string>& actor, std::string_view subject);
// Both numbers are printed as given, without a range check: 2 and 5 give "2 of 5 small changes".
std::string smallChanges(std::int64_t done, std::int64_t total);
std::string completeOf(std::int64_t done, std::int64_t total);

} // namespace kestrove::Copy::Agents
