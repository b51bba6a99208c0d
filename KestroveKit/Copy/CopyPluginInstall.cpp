/*
 * Words the installing, updating, removing and re-enabling of the Kestrove plugin in coding
 * agents. Its functions only produce text; the commands they quote are run elsewhere. Most
 * sentences are assembled by concat from literals and the agent's name, and optional versions are
 * worked in so that the sentence also reads well without them. Texts that mention "this Mac" pass
 * through forThisComputer as template arguments, so that wording has to be a literal known at
 * compile time.
 */
#include "KestroveKit/Copy/CopyPluginInstall.h"

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopySetupConnect.h"

#include <kestrove/BuildConfig.h>


namespace kestrove::Copy {

namespace {

// Appends the parts in order with nothing between them, so each literal carries its own spaces.
// The views are read before the call returns, which lets callers pass temporaries created within
// the same expression.
std::string concat(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

// A folder shown in a command, with the home folder written as "~".
std::string quotedFolder(std::string_view path, std::string_view home)
{
    // The home folder is shortened before quoting, so the quoting step receives the path in the
    // form that is displayed.
    return shellQuotedFolder(abbreviatingHome(path, home));
}

} // namespace

namespace PluginInstall {

std::string addTo(std::string_view agent)
{
    return concat({"Add Kestrove to ", agent});
}

std::string actionTitle(SetupAgentStatus::Need need, std::string_view agent)
{
    // Each need is listed and there is no default, which lets a compiler warn when a new one is
    // added and not handled. The four needs that break out share the install title after the
    // switch.
    switch (need) {
    case SetupAgentStatus::Need::updatePlugin:
        return "Update the plugin";
    case SetupAgentStatus::Need::signInAgain:
        return "Sign in again";
    case SetupAgentStatus::Need::install:
    case SetupAgentStatus::Need::addPlugin:
    case SetupAgentStatus::Need::firstCall:
    case SetupAgentStatus::Need::nothing:
        break;
    }
    return concat({"Install for ", agent});
}

std::string progress(bool signingIn)
{
    return signingIn ? "Signing in\u2026" : "Installing\u2026";
}

std::string installNote(const SetupAgentStatus& status, std::string_view server)
{
    using Plugin = SetupAgentStatus::Plugin;
    using MCP = SetupAgentStatus::MCP;
    // The shared connect wording is the starting point, so both places describe the same status in
    // the same way.
    std::string note = Setup::Connect::actionNote(status.agent, status.plugin, status.mcp, server);
    // Recognises one particular note by building it again for Claude Code with an unseen plugin,
    // no sign-in and the default server, then swaps in wording that also mentions the plugin.
    // Finished texts are compared, not states, so any status whose note reads the same gets the
    // replacement too. If actionNote is reworded, both sides change together and the match still
    // holds.
    if (note == Setup::Connect::actionNote(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn, build::defaultServer))
        return std::string(forThisComputer<
            "Adds the plugin on this Mac, which brings the MCP with it, then opens sign-in in your browser.">);
    return note;
}

std::string notOnThisMac(std::string_view agent)
{
    return concat({agent, forThisComputer<" isn\u2019t on this Mac yet">});
}

std::string getAgent(std::string_view agent)
{
    return concat({"Get ", agent});
}

std::string codexHasNoPluginCommand(std::optional<std::string_view> version)
{
    // The parentheses belong to the branch with a version, so without one no empty pair is left
    // behind.
    if (version)
        return concat({forThisComputer<"The Codex on this Mac (">, *version, ") has no plugin command"});
    return std::string(forThisComputer<"The Codex on this Mac has no plugin command">);
}

std::string signedInNote(std::string_view agent)
{
    return concat({"Signed in. The plugin shows here after a new ", agent, " session calls Kestrove."});
}

std::string_view setupGuideAddress(bool codex)
{
    return codex ? "https://developers.openai.com/codex/cli" : "https://code.claude.com/docs/en/setup";
}

} // namespace PluginInstall

namespace PluginUpdate {

std::string canUpdate(std::string_view agent, std::optional<std::string_view> version)
{
    // "it" refers to the plugin, which the surrounding text has to name. The version slips in
    // between this clause and " for you", so both forms make a full sentence.
    std::string text = "Kestrove can update it";
    if (version)
        text += concat({" to ", *version});
    return text + concat({" for you. ", agent, " needs a restart after."});
}

std::string updatingTo(std::optional<std::string_view> version)
{
    std::string text = "Updating the Kestrove plugin";
    if (version)
        text += concat({" to ", *version});
    // The ellipsis is added after the optional version, so it closes the line in either form.
    return text + "\u2026";
}

std::string updated(std::optional<std::string_view> version)
{
    if (version)
        return concat({"Updated to ", *version, forThisComputer<" on this Mac">});
    return std::string(forThisComputer<"Updated on this Mac">);
}

std::string restartToUse(std::string_view agent)
{
    return concat({"Restart ", agent, " to use it."});
}

std::string quitEverySession(std::string_view agent, std::optional<std::string_view> version)
{
    // With a known version the row is said to show it; without one it "turns current". Both fit
    // after "This row" in the sentence below, which is why the verb is part of the phrase.
    const std::string what = version ? concat({"shows ", *version}) : std::string("turns current");
    return concat({"Quit every ", agent, " session and start it again. This row ", what, " after ", agent,
                   "'s next call to Kestrove."});
}

std::string needsRestart(std::string_view agent)
{
    return concat({agent, " needs a restart"});
}

std::string agentSaid(std::string_view agent)
{
    return concat({agent, " said:"});
}

std::string runInTerminalInstead(std::string_view agent)
{
    return concat({"Run this in Terminal instead, then restart ", agent, ":"});
}

std::string couldNotFind(std::string_view agent)
{
    return concat(
        {"Kestrove couldn't find ", agent, forThisComputer<" on this Mac, so it can't update the plugin for you.">});
}

std::string runInTerminal(std::string_view agent)
{
    return concat({"Run this in Terminal, then restart ", agent, ":"});
}

std::string codexCannotUpdate(std::optional<std::string_view> version)
{
    std::string text(forThisComputer<"The Codex on this Mac">);
    if (version)
        text += concat({" (", *version, ")"});
    return text + " has no plugin command, so Kestrove can't update it for you.";
}

// Explains why an installed plugin still counts as missing: calls made through a separately added
// server do not name the plugin. The wording depends on whether there is exactly one such server,
// which is then described by its name and reach, or another number, which is only counted.
std::string plainServersNote(const std::vector<PlainServer>& servers, std::string_view pluginVersion,
                             std::string_view home)
{
    // The three pieces must agree in number, so each branch sets them together. The subject is an
    // owned string because it is built here, while the other two can be views, as they point only
    // at literals.
    std::string subject;
    std::string_view verb;
    std::string_view object;
    if (servers.size() == 1) {
        const PlainServer& server = servers.front();
        // A server without a project path applies to every folder. removeCommand reads the missing
        // path in the same way and uses the user scope for it.
        const std::string where = server.projectPath
                                      ? "for the folder " + abbreviatingHome(*server.projectPath, home)
                                      : std::string("for every folder");
        subject = concat({"a plain ", server.name, " server ", where});
        verb = "Its calls don't";
        object = "that server";
    } else {
        subject = std::to_string(servers.size()) + " plain Kestrove servers";
        verb = "Their calls don't";
        object = "them";
    }
    return concat({"The plugin is installed (", pluginVersion, "), but Claude Code also has ", subject, ". ", verb,
                   " name the plugin, so Kestrove counts it as missing. Removing ", object,
                   " leaves the plugin's own connection."});
}

std::string removeQuestion(const std::vector<PlainServer>& servers)
{
    // A single server is named so that the person knows what goes; for several, willRun can list
    // each command.
    if (servers.size() == 1)
        return concat({"Remove the plain ", servers.front().name, " server from Claude Code?"});
    return "Remove " + std::to_string(servers.size()) + " plain Kestrove servers from Claude Code?";
}

// Builds the text for one removal: a plain name without a project path gives "claude mcp remove
// kestrove --scope user". The name is shell-quoted because it comes from configuration and may
// hold characters the shell would interpret.
std::string removeCommand(const PlainServer& server, std::string_view home)
{
    std::string text = "claude mcp remove " + shellQuoted(server.name) + " --scope ";
    if (!server.projectPath)
        return text + "user";
    // The local scope belongs to one folder, so the text names where the command applies. The
    // words from "in" onward tell the reader that folder and are not options of the command.
    return text + "local in " + quotedFolder(*server.projectPath, home);
}

std::string willRun(const std::vector<PlainServer>& servers, std::string_view home)
{
    std::string commands;
    for (const PlainServer& server : servers) {
        // Puts the separator before each command except the first, so two servers read as one
        // command, then the other, with nothing trailing.
        if (!commands.empty())
            commands += ", then ";
        commands += removeCommand(server, home);
    }
    return concat({"Kestrove will run ", commands,
                   ". The Kestrove plugin keeps its own connection. Restart Claude Code after."});
}

std::string couldNotRemove(std::string_view message)
{
    return concat({"Couldn't remove it. Claude Code said: ", message});
}

} // namespace PluginUpdate

namespace PluginEnable {

std::string turnedOffIn(std::string_view agent)
{
    return concat({"The Kestrove plugin is turned off in ", agent, ", so agents don't move cards."});
}

std::string turnedOffWhere(std::string_view agent, const OffPlaces& places, std::string_view home)
{
    // Checked first because a managed setting is not the person's to change: the text sends them
    // to whoever manages the agent, even if the plugin is also off in other places.
    if (places.organisation)
        return concat({"Settings your organisation manages turn the Kestrove plugin off in ", agent,
                       ", so agents don't move cards. Ask whoever manages ", agent, " to turn it on."});
    // Off everywhere already covers single folders, so they are not listed.
    if (places.everywhere)
        return turnedOffIn(agent);
    // One folder is shown by its path, with home shortened; several are only counted, which keeps
    // the sentence short.
    const std::string where = places.folders.size() == 1 ? abbreviatingHome(places.folders.front(), home)
                                                         : std::to_string(places.folders.size()) + " folders";
    return concat({"The Kestrove plugin is turned off in ", agent, " for ", where,
                   ", so agents there don't move cards."});
}

std::string canTurnBackOn(std::string_view agent)
{
    return concat({"Kestrove can turn it back on for you. ", agent, " needs a restart after."});
}

std::string canTurnBackOnWhere(std::string_view agent, const OffPlaces& places)
{
    // With nothing folder-specific to name, the general sentence is used. Past this point there is
    // at least one folder, so the wording below has something to refer to.
    if (places.everywhere || places.folders.empty())
        return canTurnBackOn(agent);
    // The possessive follows the count, giving "in that folder's local settings" for one and "in
    // those folders' local settings" for more.
    const std::string_view which = places.folders.size() == 1 ? "that folder's" : "those folders'";
    return concat({"Kestrove can turn it back on in ", which, " local settings, which aren't shared. ", agent,
                   " needs a restart after."});
}

std::string turnedOnIn(std::string_view agent)
{
    return concat({"Turned on in ", agent});
}

// The subject opens a sentence, so pass it capitalised and in the singular to agree with "clears".
std::string quitAndClears(std::string_view agent, std::string_view subject)
{
    return concat({"Quit every ", agent, " session and start it again. ", subject, " clears after ", agent,
                   "'s next call to Kestrove."});
}

std::string turnedOffTurnOn(std::string_view agent)
{
    return concat({"Turned off in ", agent, ". Turn it on from its row under Connected agents."});
}

std::string turnedOffAgents(const std::vector<std::string>& agents)
{
    // A lone agent is named; otherwise only the number is given, so the line stays the same length
    // however many there are.
    if (agents.size() == 1)
        return agents.front() + "'s Kestrove plugin is turned off";
    return "The Kestrove plugin is turned off in " + std::to_string(agents.size()) + " agents";
}

} // namespace PluginEnable

} // namespace kestrove::Copy
