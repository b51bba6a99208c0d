#pragma once

#include "KestroveKit/Records/AgentConnection.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove {

// One line of state per coding agent, and a verdict for all of them, derived on this computer
// from the server's connection list; never sent, never stored.
struct AgentHealth {
    static constexpr std::chrono::seconds activeWindow{600};
    // Always listed, first and in this order, connected or not.
    static constexpr std::array<std::string_view, 2> knownAgents{"Claude Code", "Codex"};

    struct State {
        // The latest call came less than activeWindow ago.
        struct ActiveNow {
            friend bool operator==(const ActiveNow&, const ActiveNow&) = default;
        };
        struct Working {
            // Absent when the connection has never called.
            std::optional<Instant> lastUsedAt;
            friend bool operator==(const Working&, const Working&) = default;
        };
        struct Failing {
            Instant since;
            friend bool operator==(const Failing&, const Failing&) = default;
        };
        struct PluginMissing {
            friend bool operator==(const PluginMissing&, const PluginMissing&) = default;
        };
        struct PluginOutdated {
            std::optional<std::string> running;
            std::optional<std::string> expected;
            friend bool operator==(const PluginOutdated&, const PluginOutdated&) = default;
        };
        struct Disconnected {
            Instant at;
            AgentDisconnectReason reason = AgentDisconnectReason::unknown;
            friend bool operator==(const Disconnected&, const Disconnected&) = default;
        };
        struct NotConnected {
            friend bool operator==(const NotConnected&, const NotConnected&) = default;
        };

        std::variant<ActiveNow, Working, Failing, PluginMissing, PluginOutdated, Disconnected, NotConnected> value;

        // failing, pluginOutdated, disconnected and pluginMissing.
        bool needsFixing() const noexcept;
        // Every case but disconnected and notConnected.
        bool isConnected() const noexcept;
        // Which of two states of one agent wins: failing 6, disconnected 5, pluginMissing 4,
        // pluginOutdated 3, activeNow 2, working 1, notConnected 0.
        int rank() const noexcept;

        friend bool operator==(const State&, const State&) = default;
    };

    struct Agent {
        std::string name;
        State state;
        // The connection or ended connection that gave the state; absent when not connected.
        std::optional<std::int64_t> connectionId;

        friend bool operator==(const Agent&, const Agent&) = default;
    };

    enum class Overall { notConnected, needsFixing, working };

    // "Claude Code", "Codex", then every other name in ascending code-point order.
    std::vector<Agent> agents;

    AgentHealth() = default;
    AgentHealth(const std::vector<AgentConnection>& connections, const std::vector<DisconnectedAgent>& ended,
                const std::optional<std::string>& expectedPluginVersion, Instant now);

    // One connection's state; with pluginChecks off an outdated or missing plugin passes.
    static State connectionState(const AgentConnection& connection,
                                 const std::optional<std::string>& expectedPluginVersion, Instant now,
                                 bool pluginChecks);

    Overall overall() const;
    std::vector<Agent> needsFixing() const;
    std::vector<Agent> activeAgents() const;
    std::vector<Agent> connectedAgents() const;

    friend bool operator==(const AgentHealth&, const AgentHealth&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::AgentHealth::State> {
    std::size_t operator()(const kestrove::AgentHealth::State& state) const noexcept;
};

template <>
struct std::hash<kestrove::AgentHealth::Agent> {
    std::size_t operator()(const kestrove::AgentHealth::Agent& agent) const noexcept;
};

template <>
struct std::hash<kestrove::AgentHealth> {
    std::size_t operator()(const kestrove::AgentHealth& health) const noexcept;
};
