#pragma once

#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Records/SetupAgentStatus.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Texts of the screens that install, update and turn on the agent plugin. Agent names arrive as
// display text ("Claude Code", "Codex"); version texts are inserted as the caller has them.
//
// The builders that read the agent tooling's values (the plugin agent, plain MCP servers, the
// places that turn the plugin off) take them through the small neutral forms below, so the
// catalogue does not depend on the tooling; templates accept the tooling's own records directly.
namespace kestrove::Copy::PluginInstall {

inline constexpr std::string_view install = "Install";
inline constexpr std::string_view installedOnThisMac = forThisComputer<"Installed on this Mac">;
inline constexpr std::string_view useTerminal = "Use a terminal instead";
inline constexpr std::string_view installDidNotFinish = "The install didn\u2019t finish";
inline constexpr std::string_view signInDidNotFinish = "Sign-in didn\u2019t finish";
inline constexpr std::string_view tryAgainOrRun = "Try again, or run this in a terminal:";
inline constexpr std::string_view installThenComeBack =
    "Install it, then come back here. Kestrove looks again when this window comes forward.";
inline constexpr std::string_view installedElsewhere = "If it\u2019s installed somewhere else, run this in a terminal:";
inline constexpr std::string_view updateCodexThenComeBack =
    "Update Codex, then come back here. Kestrove looks again when this window comes forward.";
inline constexpr std::string_view agentPlugins = "Agent plugins";
inline constexpr std::string_view noPluginYet =
    "No Kestrove plugin yet. Install adds it and its MCP, then opens sign-in in your browser.";
inline constexpr std::string_view upToDate = "Installed and up to date";
inline constexpr std::string_view installedApprove =
    forThisComputer<"Installed on this Mac. Approve the connection here when Kestrove asks.">;
inline constexpr std::string_view installing = "Installing";
inline constexpr std::string_view outOfDate = "Out of date. Update it from its row under Connected agents.";

std::string addTo(std::string_view agent);
std::string actionTitle(SetupAgentStatus::Need need, std::string_view agent);
std::string progress(bool signingIn);
// The line under the install button: the connect stop's note for the status, in its general form
// when that is the note a fresh Claude Code on the default server gets.
std::string installNote(const SetupAgentStatus& status, std::string_view server);
std::string notOnThisMac(std::string_view agent);
std::string getAgent(std::string_view agent);
std::string codexHasNoPluginCommand(std::optional<std::string_view> version);
std::string signedInNote(std::string_view agent);

// The installation guide of Claude Code (`codex` false) or Codex (`codex` true).
std::string_view setupGuideAddress(bool codex);
// For any agent enumeration with a `codex` case (the tooling's plugin agent).
template <class Agent>
std::string_view setupGuide(Agent agent)
{
    return setupGuideAddress(agent == Agent::codex);
}

} // namespace kestrove::Copy::PluginInstall

namespace kestrove::Copy::PluginUpdate {

inline constexpr std::string_view update = "Update";
inline constexpr std::string_view updating = "Updating";
inline constexpr std::string_view tryAgain = "Try again";
inline constexpr std::string_view whatItRuns = "What it runs";
inline constexpr std::string_view updateDidNotFinish = "The update didn't finish";
inline constexpr std::string_view removeServer = "Remove server\u2026";
inline constexpr std::string_view remove = "Remove";
inline constexpr std::string_view showsAsMissing = "Plugin shows as missing";
inline constexpr std::string_view updateCodexFirst = "Update Codex first, then run this and restart Codex:";
inline constexpr std::string_view orRemoveYourself = "Or remove it yourself, then restart Claude Code:";
inline constexpr std::string_view removed =
    "Removed. Restart Claude Code. This row clears after its next call to Kestrove.";

// A Claude Code MCP entry that reaches the server without naming the plugin.
struct PlainServer {
    std::string name;
    // The folder whose settings hold the entry; absent when it holds for every folder.
    std::optional<std::string> projectPath;
};

// Any list of records with `name` and an optional `projectPath`.
template <class Servers>
std::vector<PlainServer> plainServers(const Servers& servers)
{
    std::vector<PlainServer> result;
    for (const auto& server : servers) {
        PlainServer plain{std::string(server.name), std::nullopt};
        if (server.projectPath)
            plain.projectPath = std::string(*server.projectPath);
        result.push_back(std::move(plain));
    }
    return result;
}

std::string canUpdate(std::string_view agent, std::optional<std::string_view> version);
std::string updatingTo(std::optional<std::string_view> version);
std::string updated(std::optional<std::string_view> version);
std::string restartToUse(std::string_view agent);
std::string quitEverySession(std::string_view agent, std::optional<std::string_view> version);
std::string needsRestart(std::string_view agent);
std::string agentSaid(std::string_view agent);
std::string runInTerminalInstead(std::string_view agent);
std::string couldNotFind(std::string_view agent);
std::string runInTerminal(std::string_view agent);
std::string codexCannotUpdate(std::optional<std::string_view> version);

// Folder paths are shown with `home` (the user's home folder) written as "~".
std::string plainServersNote(const std::vector<PlainServer>& servers, std::string_view pluginVersion,
                             std::string_view home);
std::string removeQuestion(const std::vector<PlainServer>& servers);
// Names and folders that a shell would read as more than one plain word are single-quoted, so a
// pasted command removes only the entry it names.
std::string removeCommand(const PlainServer& server, std::string_view home);
std::string willRun(const std::vector<PlainServer>& servers, std::string_view home);
std::string couldNotRemove(std::string_view message);

template <class Servers>
    requires(!std::is_same_v<Servers, std::vector<PlainServer>>)
std::string plainServersNote(const Servers& servers, std::string_view pluginVersion, std::string_view home)
{
    return plainServersNote(plainServers(servers), pluginVersion, home);
}
template <class Servers>
    requires(!std::is_same_v<Servers, std::vector<PlainServer>>)
std::string removeQuestion(const Servers& servers)
{
    return removeQuestion(plainServers(servers));
}
template <class Servers>
    requires(!std::is_same_v<Servers, std::vector<PlainServer>>)
std::string willRun(const Servers& servers, std::string_view home)
{
    return willRun(plainServers(servers), home);
}

} // namespace kestrove::Copy::PluginUpdate

namespace kestrove::Copy::PluginEnable {

inline constexpr std::string_view turnedOff = "Plugin turned off";
inline constexpr std::string_view turnOn = "Turn on";
inline constexpr std::string_view turningOn = "Turning on";
inline constexpr std::string_view couldNotTurnOn = "Couldn't turn it on";
inline constexpr std::string_view turnedOffTitle = "Plugin turned off";
inline constexpr std::string_view turnOnInSettings = "Turn on in Settings";
inline constexpr std::string_view pluginOff = "Plugin off";
inline constexpr std::string_view turnThePluginOn = "Turn the plugin on";

// Where an agent's settings turn the plugin off.
struct OffPlaces {
    // The user's own settings.
    bool everywhere = false;
    // Settings the organisation manages.
    bool organisation = false;
    // Folders whose local settings turn it off, in order.
    std::vector<std::string> folders;
};

// From the tooling's record: `places`, each a variant of `Everywhere`, `Folder` (with `path`) and
// `Organisation`.
template <class Off>
    requires requires { typename Off::Everywhere; typename Off::Folder; typename Off::Organisation; }
OffPlaces offPlaces(const Off& off)
{
    OffPlaces places;
    for (const auto& place : off.places) {
        std::visit(
            [&places](const auto& p) {
                using P = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<P, typename Off::Folder>)
                    places.folders.emplace_back(p.path);
                else if constexpr (std::is_same_v<P, typename Off::Organisation>)
                    places.organisation = true;
                else
                    places.everywhere = true;
            },
            place);
    }
    return places;
}

std::string turnedOffIn(std::string_view agent);
std::string turnedOffWhere(std::string_view agent, const OffPlaces& places, std::string_view home);
std::string canTurnBackOn(std::string_view agent);
std::string canTurnBackOnWhere(std::string_view agent, const OffPlaces& places);

template <class Off>
    requires(!std::is_same_v<Off, OffPlaces>)
std::string turnedOffWhere(std::string_view agent, const Off& off, std::string_view home)
{
    return turnedOffWhere(agent, offPlaces(off), home);
}
template <class Off>
    requires(!std::is_same_v<Off, OffPlaces>)
std::string canTurnBackOnWhere(std::string_view agent, const Off& off)
{
    return canTurnBackOnWhere(agent, offPlaces(off));
}
std::string turnedOnIn(std::string_view agent);
// `subject`: "This row" in Settings, "This note" in the connect sheet.
std::string quitAndClears(std::string_view agent, std::string_view subject);
std::string turnedOffTurnOn(std::string_view agent);
std::string turnedOffAgents(const std::vector<std::string>& agents);

} // namespace kestrove::Copy::PluginEnable
