/*
 * Turns an agent's plugin state and MCP state into the sentences, light labels and terminal
 * commands used when connecting coding agents. The functions only build text: apart from one
 * cached default address they share no state and can be called in any order. Where both states
 * matter, the MCP state is mostly read first, so a lapsed sign-in outranks a plugin problem.
 * Server addresses pass through serverText before they are compared or put in a command. A second
 * namespace holds the note about a company's API key.
 */
#include "KestroveKit/Copy/CopySetupConnect.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Copy/CopyThisComputer.h"
#include "Platform/Url.h"

#include <kestrove/BuildConfig.h>

namespace kestrove::Copy::Setup::Connect {

namespace {

// The plugin's OpenCode source before it moved to the marketplace's repository.
constexpr std::string_view formerOpenCodeSource = "git+https://github.com/jtovra/kestrove.git#path:/plugins/kestrove";

std::string name(SetupAgent agent) { return std::string(setupAgentName(agent)); }

// Drops one trailing slash, so "host/" and "host" compare equal and appending "/mcp" to either
// gives "host/mcp". The empty check comes first because back() on an empty view is undefined. Only
// one slash goes: "host//" becomes "host/".
std::string serverText(std::string_view server)
{
    if (!server.empty() && server.back() == '/')
        server.remove_suffix(1);
    return std::string(server);
}

// Goes through the same serverText as the addresses compared with it; otherwise a trailing slash
// in the build setting would make the default server look like a custom one. The static is built
// once, on first use, which is why a reference can be returned.
const std::string& defaultServer()
{
    static const std::string text = serverText(build::defaultServer);
    return text;
}

std::string defaultServerHost()
{
    // Falls back to the whole address when it doesn't parse or has no host, so the sentence in
    // actionNote still names a server.
    const auto parts = platform::UrlComponents::parse(defaultServer());
    return parts && parts->host ? *parts->host : defaultServer();
}

// Puts a line feed between entries and none after the last. An entry that must stop the sequence
// when it fails carries its own && at its end; the line feed alone doesn't do that in a shell.
std::string lines(std::initializer_list<std::string> list)
{
    std::string text;
    for (const std::string& line : list) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

// Adds the outer quotes and escapes nothing, so the text must hold no double quotes. It serves for
// plugin sources; the server address goes through Copy::shellQuoted instead.
std::string connectQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string verbFor(std::size_t count) { return count == 1 ? "is" : "are"; }

} // namespace

// Reads the statuses twice: first to group signed-in agents by plugin state, then to find an agent
// that needs something. Agents with a missing or outdated plugin join neither group, so only the
// second pass can mention them.
std::string statusSentence(const std::vector<SetupAgentStatus>& statuses, const std::vector<std::string>& otherNames)
{
    std::vector<std::string> connected;
    std::vector<std::string> oneStepLeft;
    for (const SetupAgentStatus& status : statuses) {
        if (!status.isSignedIn())
            continue;
        if (status.plugin == Plugin::current || status.plugin == Plugin::unknown)
            connected.push_back(name(status.agent));
        else if (status.plugin == Plugin::unseen)
            oneStepLeft.push_back(name(status.agent));
    }
    // The other names follow the agents from statuses and count towards the verb: one connected
    // agent plus one other name makes two, hence "are".
    connected.insert(connected.end(), otherNames.begin(), otherNames.end());

    std::vector<std::string> sentences;
    if (!connected.empty())
        sentences.push_back(listed(connected) + " " + verbFor(connected.size()) + " connected.");
    if (!oneStepLeft.empty())
        sentences.push_back(listed(oneStepLeft) + " " + verbFor(oneStepLeft.size()) +
                            " signed in, with one step left.");
    for (const SetupAgentStatus& status : statuses) {
        const auto need = status.need();
        if (need == SetupAgentStatus::Need::addPlugin || need == SetupAgentStatus::Need::updatePlugin ||
            need == SetupAgentStatus::Need::signInAgain) {
            sentences.push_back(needSentence(status.agent, status.plugin, status.mcp));
            // Stops at the first match, so when several agents need attention the order of
            // statuses decides which one is named.
            break;
        }
    }
    if (sentences.empty())
        return std::string(noneConnected);
    std::string text;
    for (const std::string& sentence : sentences)
        text += (text.empty() ? "" : " ") + sentence;
    return text;
}

// Groups more coarsely than statusSentence: a signed-in agent counts as connected for every plugin
// state except unseen, so one with a missing or outdated plugin is still listed as connected here.
std::string agentsStatus(const std::vector<SetupAgentStatus>& statuses, const std::vector<std::string>& otherNames)
{
    std::vector<std::string> connected;
    std::vector<std::string> signedInOnly;
    for (const SetupAgentStatus& status : statuses) {
        if (!status.isSignedIn())
            continue;
        (status.plugin == Plugin::unseen ? signedInOnly : connected).push_back(name(status.agent));
    }
    connected.insert(connected.end(), otherNames.begin(), otherNames.end());
    std::string text;
    if (!connected.empty())
        text = listed(connected) + " connected";
    if (!signedInOnly.empty())
        text += (text.empty() ? "" : ", ") + listed(signedInOnly) + " signed in";
    return text;
}

// The order ranks the needs, so an agent that must sign in again isn't also told about its plugin.
// Any state without a case of its own, such as a failing MCP, ends at "is connected";
// statusSentence therefore calls this only for the three needs it tests.
std::string needSentence(SetupAgent agent, Plugin plugin, MCP mcp)
{
    if (mcp == MCP::signInAgain)
        return name(agent) + " needs to sign in again.";
    if (plugin == Plugin::missing)
        return name(agent) + " signed in without the plugin.";
    if (plugin == Plugin::outdated)
        return name(agent) + " runs an older plugin.";
    return name(agent) + " is connected.";
}

std::string installCommand(const SetupAgentStatus& status, std::string_view server)
{
    const std::string s = serverText(server);
    // Both sides have been through serverText, so plain equality is enough.
    const bool onDefault = s == defaultServer();
    const bool signedIn = status.isSignedIn();
    const std::string repository(Agents::marketplaceRepository);

    // Each agent's checks run in the same order: a lapsed sign-in needs only the login command, a
    // signed-in agent gets the repair for a missing or outdated plugin, and every other state gets
    // the full install.
    switch (status.agent) {
    case SetupAgent::claudeCode: {
        // Built ahead of the checks because the missing-plugin branch ends with the same sequence.
        // The && after each step keeps sign-in from starting when adding the marketplace or the
        // plugin failed. The server_url setting appears only for a server other than the default.
        const std::string install = lines(
            {"claude plugin marketplace add " + repository + " &&",
             "claude plugin install kestrove@kestrove" +
                 (onDefault ? std::string() : " --config server_url=" + Copy::shellQuoted(s)) + " &&",
             "claude mcp login plugin:kestrove:kestrove"});
        if (status.mcp == MCP::signInAgain)
            return "claude mcp login plugin:kestrove:kestrove";
        // The two removals carry no &&, so a shell goes on to the next line even if there was
        // nothing to remove. The install steps after them stay chained.
        if (signedIn && status.plugin == Plugin::missing)
            return lines({"claude mcp remove kestrove", "claude plugin marketplace remove kestrove", install});
        if (signedIn && status.plugin == Plugin::outdated)
            return lines({"claude plugin marketplace update kestrove &&", "claude plugin update kestrove@kestrove"});
        return install;
    }
    case SetupAgent::codex: {
        // No Codex command carries the server address, so a custom server gets the same text as
        // the default one; actionNote explains the difference to the user.
        const std::string install = lines({"codex plugin marketplace add " + repository + " &&",
                                           "codex plugin add kestrove@kestrove &&", "codex mcp login kestrove"});
        if (status.mcp == MCP::signInAgain)
            return "codex mcp login kestrove";
        if (signedIn && status.plugin == Plugin::missing)
            return lines({"codex mcp remove kestrove", "codex plugin marketplace remove kestrove", install});
        if (signedIn && status.plugin == Plugin::outdated)
            return lines({"codex plugin marketplace upgrade kestrove &&", "codex plugin add kestrove@kestrove"});
        return install;
    }
    case SetupAgent::openCode:
        break;
    }
    const std::string add = "opencode plugin add " + connectQuoted(Agents::marketplaceSource());
    if (status.mcp == MCP::signInAgain)
        return "opencode mcp auth kestrove";
    // Adding the plugin is enough here. Unlike with the other two agents, the existing server
    // entry stays and no new sign-in follows, which is what actionNote promises.
    if (signedIn && status.plugin == Plugin::missing)
        return add;
    // Removes the plugin under both its former and its present source, as the installed one may
    // come from either, then adds it again. Without &&, a removal that finds nothing doesn't hold
    // up the add.
    if (signedIn && status.plugin == Plugin::outdated)
        return lines({"opencode plugin remove " + connectQuoted(formerOpenCodeSource),
                      "opencode plugin remove " + connectQuoted(Agents::marketplaceSource()), add});
    std::string install;
    // A custom server is registered before the plugin is added and sign-in runs. For the default
    // server this prefix stays empty and the text starts with the plugin command.
    if (!onDefault)
        install = "opencode mcp add kestrove --global --url " + Copy::shellQuoted(s + "/mcp") + " &&\n";
    return install + add + " &&\nopencode mcp auth kestrove";
}

// Describes what the command from installCommand will do, so the two must change together. It
// tests the states in the same order: sign-in first, then the plugin.
std::string actionNote(SetupAgent agent, Plugin plugin, MCP mcp, std::string_view server)
{
    // need() works on a whole status, so one is put together from the separate arguments.
    const SetupAgentStatus status{agent, plugin, mcp, std::nullopt};
    const std::string s = serverText(server);
    const auto need = status.need();
    // Has to come before the general notes: the Codex command can't name a server, so the usual
    // text would wrongly suggest that it connects to this one. It applies only when the plugin is
    // still to be installed or added.
    if (agent == SetupAgent::codex && s != defaultServer() &&
        (need == SetupAgentStatus::Need::install || need == SetupAgentStatus::Need::addPlugin))
        return "This app uses " + s + ", but the Codex plugin reaches only " + defaultServerHost() +
               ". To use this server, add it to ~/.codex/config.toml as the plugin\u2019s README shows.";
    constexpr std::string_view addsPlugin =
        "Adds the plugin, which brings the MCP with it, then opens sign-in in your browser.";
    if (mcp == MCP::notSignedIn)
        return std::string(addsPlugin);
    if (mcp == MCP::signInAgain)
        return "Kestrove ended its connection, so it signs in again in your browser.";
    // The texts differ because the commands do: OpenCode only gains the plugin, while the other
    // two agents drop the old server and marketplace, install afresh and sign in again.
    if (plugin == Plugin::missing)
        return agent == SetupAgent::openCode
                   ? "Adds the plugin to the kestrove server you added by hand, which keeps its sign-in."
                   : "Replaces a kestrove server added by hand, or an old plugin, with the latest plugin and its "
                     "server, then signs in again.";
    if (plugin == Plugin::outdated)
        return "Fetches the plugin\u2019s latest release.";
    return std::string(addsPlugin);
}

std::string actionNote(const SetupAgentStatus& status, std::string_view server)
{
    return actionNote(status.agent, status.plugin, status.mcp, server);
}

std::string firstCallStep(SetupAgent agent)
{
    // There is no default label, so a compiler that checks enum switches can point out an agent
    // added later.
    switch (agent) {
    case SetupAgent::claudeCode:
        return "Start a new Claude Code session in a repository";
    case SetupAgent::codex:
        return "Start a new Codex thread in a repository";
    case SetupAgent::openCode:
        break;
    }
    return "Quit OpenCode and open it again in a repository";
}

std::string openBeforeSignIn(SetupAgent agent)
{
    return std::string(agent == SetupAgent::codex ? "Threads" : "Sessions") +
           " already open started before you signed in. A new one calls Kestrove as it starts.";
}

std::string restart(SetupAgent agent) { return "Restart " + name(agent); }

std::string waitingFor(SetupAgent agent) { return "Waiting for " + name(agent); }

std::string signedIn(SetupAgent agent) { return name(agent) + " is signed in"; }

std::string connectedFor(SetupAgent agent, std::string_view personName)
{
    return "Connected \u00B7 " + name(agent) + " for " + std::string(personName);
}

// The unseen, current and unknown states share the plain word "Plugin"; lightsLabel puts the
// difference between them into words.
std::string pluginLight(Plugin plugin)
{
    if (plugin == Plugin::missing)
        return "Plugin missing";
    if (plugin == Plugin::outdated)
        return "Update plugin";
    return "Plugin";
}

// Signed in and not signed in give the same "MCP", so this text alone doesn't tell them apart.
std::string mcpLight(MCP mcp)
{
    switch (mcp) {
    case MCP::notSignedIn:
    case MCP::signedIn:
        return "MCP";
    case MCP::signInAgain:
        return "Sign in again";
    case MCP::failing:
        break;
    }
    return "MCP failing";
}

// The starting words cover the unknown and failing states, whose cases only break. A current
// plugin with a signed-in MCP gives "Plugin installed, MCP signed in".
std::string lightsLabel(const SetupAgentStatus& status)
{
    std::string_view pluginWord = "not checked";
    switch (status.plugin) {
    case Plugin::unseen: pluginWord = "not seen yet"; break;
    case Plugin::current: pluginWord = "installed"; break;
    case Plugin::missing: pluginWord = "missing"; break;
    case Plugin::outdated: pluginWord = "out of date"; break;
    case Plugin::unknown: break;
    }
    std::string_view mcpWord = "failing";
    switch (status.mcp) {
    case MCP::notSignedIn: mcpWord = "not signed in"; break;
    case MCP::signedIn: mcpWord = "signed in"; break;
    case MCP::signInAgain: mcpWord = "signed out by Kestrove"; break;
    case MCP::failing: break;
    }
    return "Plugin " + std::string(pluginWord) + ", MCP " + std::string(mcpWord);
}

// A signed-in and a failing MCP both reach the last hint, which speaks of the plugin alone.
std::string lightHint(const SetupAgentStatus& status)
{
    if (status.mcp == MCP::notSignedIn)
        return "Its MCP light turns green as it signs in. The Plugin light follows when a new session calls Kestrove.";
    if (status.mcp == MCP::signInAgain)
        return "Its MCP light turns green as it signs in.";
    return "Its Plugin light turns green when a new session calls Kestrove.";
}

// A failing MCP hides the plugin version. The version is tested before it is dereferenced, so a
// current plugin without one gets the plain sentence; with "1.4.0" the line starts "Plugin 1.4.0."
std::string healthLine(const SetupAgentStatus& status)
{
    if (status.mcp == MCP::failing)
        return std::string(callFailed);
    if (status.plugin == Plugin::current && status.pluginVersion)
        return "Plugin " + *status.pluginVersion + ". " + std::string(workShows);
    return std::string(workShows);
}

} // namespace kestrove::Copy::Setup::Connect

namespace kestrove::Copy::Setup::Server {

std::string apiKeyNote(std::string_view companyName, bool isCompanyAdmin)
{
    const std::string company(companyName);
    // Neither arm ends in a space, so the sentence appended after them brings its own at the
    // start.
    return (isCompanyAdmin ? "You add " + company + "\u2019s Claude API key here when they do."
                           : "A company admin adds " + company + "\u2019s Claude API key when they do.") +
           std::string(forThisComputer<" Until then, Claude Code on this Mac can work for you.">);
}

} // namespace kestrove::Copy::Setup::Server
