/*
 * Turns the facts about an agent's last-seen connection into two lights, plugin and sign-in, and
 * derives the next step from them. make sets the lights, need ranks them into a single step, and
 * needsAttention and waitsForNewCodexThread read that step, while offersAction looks at the lights
 * directly. pick and newlySignedIn compare whole lists of statuses and keep nothing between calls.
 */
#include "KestroveKit/Records/SetupAgentStatus.h"

#include "KestroveKit/Wire/Hasher.h"

namespace kestrove {

std::string_view setupAgentName(SetupAgent agent) noexcept
{
    switch (agent) {
    case SetupAgent::claudeCode: return "Claude Code";
    case SetupAgent::codex: return "Codex";
    case SetupAgent::openCode: return "OpenCode";
    }
    return {};
}

SetupAgentStatus SetupAgentStatus::make(SetupAgent agent, const std::optional<LastSeen>& lastSeen,
                                        bool wasDisconnected)
{
    if (!lastSeen)
        return {agent, Plugin::unseen, wasDisconnected ? MCP::signInAgain : MCP::notSignedIn, std::nullopt};
    Plugin plugin = Plugin::unknown;
    // An unused connection counts as unseen whatever its plugin text says. A used one with an
    // empty or unfamiliar text stays unknown, for which need() asks nothing.
    if (!lastSeen->used)
        plugin = Plugin::unseen;
    else if (lastSeen->plugin == "current")
        plugin = Plugin::current;
    else if (lastSeen->plugin == "outdated")
        plugin = Plugin::outdated;
    else if (lastSeen->plugin == "missing")
        plugin = Plugin::missing;
    return {agent, plugin, lastSeen->failing ? MCP::failing : MCP::signedIn, lastSeen->pluginVersion};
}

SetupAgentStatus::Need SetupAgentStatus::need() const
{
    // Sign-in outranks the plugin: signInAgain with an unseen plugin gives signInAgain, not
    // firstCall. A failing connection still counts as signed in, so it goes on to the plugin.
    if (mcp == MCP::notSignedIn)
        return Need::install;
    if (mcp == MCP::signInAgain)
        return Need::signInAgain;
    switch (plugin) {
    case Plugin::unseen: return Need::firstCall;
    case Plugin::missing: return Need::addPlugin;
    case Plugin::outdated: return Need::updatePlugin;
    case Plugin::current:
    case Plugin::unknown: return Need::nothing;
    }
    return Need::nothing;
}

bool SetupAgentStatus::needsAttention() const
{
    const Need n = need();
    return n == Need::addPlugin || n == Need::updatePlugin || n == Need::signInAgain;
}

bool SetupAgentStatus::offersAction() const
{
    if (!isSignedIn())
        return true;
    // Narrower than needsAttention: a signed-in agent with an outdated plugin needs attention but
    // is offered no action here.
    return plugin == Plugin::missing && agent != SetupAgent::openCode;
}

bool SetupAgentStatus::waitsForNewCodexThread() const
{
    const Need n = need();
    return agent == SetupAgent::codex &&
           (n == Need::install || n == Need::addPlugin || n == Need::updatePlugin || n == Need::firstCall);
}

SetupAgent SetupAgentStatus::pick(const std::vector<SetupAgentStatus>& statuses)
{
    // The whole list is searched for attention first, so a later agent that needs an update wins
    // over an earlier one that is merely signed in.
    for (const auto& status : statuses)
        if (status.needsAttention())
            return status.agent;
    for (const auto& status : statuses)
        if (status.isSignedIn())
            return status.agent;
    return SetupAgent::claudeCode;
}

std::vector<SetupAgent> SetupAgentStatus::newlySignedIn(const std::vector<SetupAgentStatus>& earlier,
                                                        const std::vector<SetupAgentStatus>& later)
{
    std::vector<SetupAgent> agents;
    for (const auto& status : later) {
        if (!status.isSignedIn())
            continue;
        // An agent absent from the earlier list counts as not signed in; a move between failing
        // and signedIn is no new sign-in.
        const bool wasSignedIn = std::any_of(earlier.begin(), earlier.end(), [&](const SetupAgentStatus& before) {
            return before.agent == status.agent && before.isSignedIn();
        });
        if (!wasSignedIn)
            agents.push_back(status.agent);
    }
    return agents;
}

} // namespace kestrove

std::size_t std::hash<kestrove::SetupAgentStatus>::operator()(const kestrove::SetupAgentStatus& status) const
{
    kestrove::Hasher hasher;
    hasher.feedBytes(kestrove::rawValue(status.agent));
    hasher.feed(static_cast<std::uint64_t>(status.plugin));
    hasher.feed(static_cast<std::uint64_t>(status.mcp));
    // The flag keeps an absent version apart from an empty one.
    hasher.feedBool(status.pluginVersion.has_value());
    if (status.pluginVersion)
        hasher.feedBytes(*status.pluginVersion);
    return static_cast<std::size_t>(hasher.result());
}
