#pragma once

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/PluginOff.h"
#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Records/AgentHealth.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove::app {

class AgentPluginModel;

// What a connection's row offers to mend its agent's plugin.
struct PluginFix {
    // The plugin the connection reports is older than the server expects.
    struct Update {
        PluginAgent agent = PluginAgent::claudeCode;
        std::optional<std::string> running;
        std::optional<std::string> expected;
        friend bool operator==(const Update&, const Update&) = default;
    };
    // The agent's settings turn the plugin off.
    struct TurnedOff {
        PluginAgent agent = PluginAgent::claudeCode;
        PluginOff off;
        friend bool operator==(const TurnedOff&, const TurnedOff&) = default;
    };
    // Claude Code has the plugin, but hand-made MCP entries make its calls count as missing it.
    struct PlainServer {
        std::vector<PlainMCPServer> servers;
        std::string pluginVersion;
        friend bool operator==(const PlainServer&, const PlainServer&) = default;
    };

    std::variant<Update, TurnedOff, PlainServer> value;

    PluginAgent agent() const noexcept;

    // Turned off first (nothing the agent does moves a card), then the plain servers, then the
    // update. None for an agent other than "Claude Code" and "Codex".
    static std::optional<PluginFix> forConnection(const AgentConnection& connection, const AgentHealth::State& state,
                                                  const AgentPluginModel& plugins);

    friend bool operator==(const PluginFix&, const PluginFix&) = default;
};

// A button of a fix, and what it does.
struct PluginFixButton {
    enum class Does { update, turnOn, confirmRemoval };
    std::string title;
    bool enabled = true;
    Does does = Does::update;
    friend bool operator==(const PluginFixButton&, const PluginFixButton&) = default;
};

// What a fix's explanation shows, top to bottom; absent parts are not drawn.
struct PluginFixText {
    std::string title;
    bool attention = false; // the title in the attention colour: something went wrong
    std::optional<std::string> explanation;
    std::optional<std::string> agentSaid;  // "Claude Code said:" over the agent's own words
    std::optional<std::string> agentWords;
    // The commands the fix runs: behind "What it runs" when `commandsFolded`, else under the intro.
    std::optional<std::string> commandsIntro;
    std::optional<std::string> commands;
    bool commandsFolded = false;
    friend bool operator==(const PluginFixText&, const PluginFixText&) = default;
};

// The buttons that apply a fix as things stand in the plugin model.
std::vector<PluginFixButton> pluginFixButtons(const PluginFix& fix, const AgentPluginModel& plugins,
                                              platform::Instant now);
// The explanation of a fix; `home` is written as "~" in folder paths.
PluginFixText pluginFixText(const PluginFix& fix, const AgentHealth::State& state, const AgentPluginModel& plugins,
                            std::string_view home, platform::Instant now);

} // namespace kestrove::app
