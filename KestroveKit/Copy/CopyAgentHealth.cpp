/*
 * Turns a record of agents' health into text for the user at three levels: one line for all
 * agents, one line for a single agent, and the steps that put a single agent right. The record
 * itself supplies the overall verdict and the list of broken agents; the code here chooses the
 * wording. An agent's state is a variant, so the per-agent functions test its alternatives in turn
 * and end in a fallback for those they do not name. Nothing is kept between calls, and the current
 * time is passed in.
 */
#include "KestroveKit/Copy/CopyAgentHealth.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyAgents.h"

#include <variant>
#include <vector>

namespace kestrove {

namespace {

using State = kestrove::AgentHealth::State;

// Collects the agents whose state holds the alternative T, in the record's own order. The pointers
// refer into health.agents, so they are valid only while that record lives and its list stays
// unchanged.
template <class T>
std::vector<const kestrove::AgentHealth::Agent*> agentsIn(const kestrove::AgentHealth& health)
{
    std::vector<const kestrove::AgentHealth::Agent*> out;
    for (const auto& agent : health.agents)
        if (std::holds_alternative<T>(agent.state.value)) out.push_back(&agent);
    return out;
}

} // namespace

// Goes from the most urgent news to the calmest. When the verdict is working, one active agent
// among three gives "Codex active now" and two give "2 agents active now". With none active, a
// lone working agent is named, and any other count gives "All agents working".
std::string Copy::AgentHealth::overallLine(const kestrove::AgentHealth& health)
{
    switch (health.overall()) {
    case kestrove::AgentHealth::Overall::notConnected: return "No agent connected";
    case kestrove::AgentHealth::Overall::needsFixing: {
        const auto broken = health.needsFixing();
        if (broken.size() == 1) return broken.front().name + " needs fixing";
        return std::to_string(broken.size()) + " agents need fixing";
    }
    case kestrove::AgentHealth::Overall::working: break;
    }
    const auto active = agentsIn<State::ActiveNow>(health);
    if (active.size() >= 2) return std::to_string(active.size()) + " agents active now";
    if (active.size() == 1) return active.front()->name + " active now";
    const auto working = agentsIn<State::Working>(health);
    if (working.size() == 1) return working.front()->name + " working";
    return "All agents working";
}

// The working case leaves the switch and shares the last return with any value outside the
// enumerators, so a title comes back on every path.
std::string Copy::AgentHealth::actionTitle(kestrove::AgentHealth::Overall overall)
{
    switch (overall) {
    case kestrove::AgentHealth::Overall::notConnected: return "Connect an agent";
    case kestrove::AgentHealth::Overall::needsFixing: return "Fix in Settings";
    case kestrove::AgentHealth::Overall::working: break;
    }
    return "Manage agents";
}

// get_if gives null unless the state holds that alternative, so at most one of these blocks
// applies. The last return covers every alternative not tested above it.
std::string Copy::AgentHealth::agentLine(const kestrove::AgentHealth::State& state, platform::Instant now)
{
    if (const auto* working = std::get_if<State::Working>(&state.value)) {
        if (!working->lastUsedAt) return "Connected, not used yet";
        return "Last used " + relativeAge(*working->lastUsedAt, now);
    }
    if (const auto* failing = std::get_if<State::Failing>(&state.value))
        return "Latest call failed " + relativeAge(failing->since, now);
    if (const auto* outdated = std::get_if<State::PluginOutdated>(&state.value)) {
        if (!outdated->running) return "The plugin is out of date";
        return "Plugin " + *outdated->running + " is out of date";
    }
    if (const auto* gone = std::get_if<State::Disconnected>(&state.value)) {
        // An expired connection gets a fixed sentence without its time; any other reason is dated
        // from the moment of disconnecting.
        if (gone->reason == AgentDisconnectReason::expired) return "Disconnected after 90 days unused";
        return "Disconnected " + relativeAge(gone->at, now);
    }
    if (std::holds_alternative<State::ActiveNow>(state.value)) return "Active now";
    if (std::holds_alternative<State::PluginMissing>(state.value)) return "Kestrove plugin missing or out of date";
    return "Not connected";
}

// The state picks the kind of advice, then the agent's name picks the commands. Names are compared
// exactly, letter case included. States without a branch, such as Working and ActiveNow, give no
// value.
std::optional<std::string> Copy::AgentHealth::updateInstructions(const kestrove::AgentHealth::Agent& agent)
{
    const std::string& name = agent.name;
    if (std::holds_alternative<State::Failing>(agent.state.value))
        return "Its latest call failed on the Kestrove server, so its work may not show. This clears once a call "
               "works again.";
    if (const auto* outdated = std::get_if<State::PluginOutdated>(&agent.state.value)) {
        std::string out = "Update the Kestrove plugin";
        // The expected version is optional, and each ending below starts with its own space so
        // that it fits either way. With "1.4.0" and Codex the text begins "Update the Kestrove
        // plugin to 1.4.0 in Codex: run".
        if (outdated->expected) out += " to " + *outdated->expected;
        if (name == "OpenCode")
            out += " in OpenCode: remove it with opencode plugin remove, add the new release as the plugin's README "
                   "shows, then restart OpenCode.";
        else if (name == "Codex")
            out += " in Codex: run codex plugin marketplace upgrade kestrove, then codex plugin add kestrove@kestrove, "
                   "then restart Codex.";
        else
            out += " with /plugin in Claude Code, then restart Claude Code.";
        return out;
    }
    if (const auto* gone = std::get_if<State::Disconnected>(&agent.state.value)) {
        std::string out = gone->reason == AgentDisconnectReason::refreshReused
                              ? "Kestrove disconnected it because its sign-in was used twice, which can mean it leaked. "
                              : "Kestrove disconnected it after 90 days unused. ";
        // Both openings above end in a space because a sign-in step is appended on every path. A
        // name without a command of its own gets a general step that repeats the name.
        if (name == "Claude Code")
            out += "In Claude Code, run /mcp, choose kestrove and Authenticate.";
        else if (name == "OpenCode")
            out += "Run opencode mcp auth kestrove.";
        else if (name == "Codex")
            out += "Run codex mcp login kestrove.";
        else
            out += "Sign in to Kestrove again from " + name + ".";
        return out;
    }
    if (std::holds_alternative<State::PluginMissing>(agent.state.value)) {
        // OpenCode needs the full git source, while the Codex command takes the bare repository
        // text. That one is a string_view, so it is turned into a std::string before being joined
        // with +.
        if (name == "OpenCode")
            return "Install the Kestrove plugin in OpenCode with: opencode plugin add " + Agents::marketplaceSource() +
                   ". Then restart OpenCode. Without it, the board does not keep up with its work.";
        if (name == "Codex")
            return "Install the Kestrove plugin in Codex with: codex plugin marketplace add " +
                   std::string(Agents::marketplaceRepository) +
                   ", then codex plugin add kestrove@kestrove. If you added kestrove with codex mcp add, remove it "
                   "first with codex mcp remove kestrove. Without the plugin, the board does not keep up with its "
                   "work.";
        return "Install or update the Kestrove plugin with /plugin in Claude Code, then restart Claude Code. Without "
               "it, the board does not keep up with its work.";
    }
    return std::nullopt;
}

} // namespace kestrove
