#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrove {

KESTROVE_STRING_ENUM(SetupAgent, (claudeCode, "claudeCode"), (codex, "codex"), (openCode, "openCode"));

// How the server names the agent; connections are matched by it exactly.
std::string_view setupAgentName(SetupAgent agent) noexcept;

// The two lights and the next step for one coding agent on the setup journey and in Settings.
struct SetupAgentStatus {
    enum class Plugin { unseen, current, missing, outdated, unknown };
    enum class MCP { notSignedIn, signedIn, signInAgain, failing };
    enum class Need { install, addPlugin, updatePlugin, signInAgain, firstCall, nothing };

    SetupAgent agent = SetupAgent::claudeCode;
    Plugin plugin = Plugin::unseen;
    MCP mcp = MCP::notSignedIn;
    std::optional<std::string> pluginVersion;

    // The connection facts the status is made from: the last-seen connection of the agent.
    struct LastSeen {
        // The connection was used at least once.
        bool used = false;
        // The connection's plugin raw text; empty when none was reported.
        std::string plugin;
        bool failing = false;
        std::optional<std::string> pluginVersion;
    };
    // `lastSeen` absent: no connection of the agent; `wasDisconnected`: a disconnected agent
    // carries its name.
    static SetupAgentStatus make(SetupAgent agent, const std::optional<LastSeen>& lastSeen, bool wasDisconnected);

    // From the server's agent connections and disconnected agents (any records carrying
    // `id`, `agentName`, `connectedAt`, `lastUsedAt`, `plugin`, `status`, `pluginVersion`, and
    // `agentName` respectively).
    template <class Connection, class Disconnected>
    static SetupAgentStatus from(SetupAgent agent, const std::vector<Connection>& connections,
                                 const std::vector<Disconnected>& disconnected)
    {
        const std::string_view name = setupAgentName(agent);
        const Connection* latest = nullptr;
        auto seenAt = [](const Connection& c) { return c.lastUsedAt ? *c.lastUsedAt : c.connectedAt; };
        for (const Connection& connection : connections) {
            if (connection.agentName != name)
                continue;
            if (!latest || seenAt(connection) > seenAt(*latest) ||
                (seenAt(connection) == seenAt(*latest) && connection.id > latest->id))
                latest = &connection;
        }
        if (!latest) {
            const bool wasDisconnected = std::any_of(disconnected.begin(), disconnected.end(),
                                                     [&](const Disconnected& d) { return d.agentName == name; });
            return make(agent, std::nullopt, wasDisconnected);
        }
        return make(agent,
                    LastSeen{latest->lastUsedAt.has_value(), std::string(enumText(latest->plugin)),
                             enumText(latest->status) == "failing", latest->pluginVersion},
                    false);
    }

    template <class Connection, class Disconnected>
    static std::vector<SetupAgentStatus> all(const std::vector<Connection>& connections,
                                             const std::vector<Disconnected>& disconnected)
    {
        std::vector<SetupAgentStatus> statuses;
        for (SetupAgent agent : allCases<SetupAgent>())
            statuses.push_back(from(agent, connections, disconnected));
        return statuses;
    }

    Need need() const;
    bool isSignedIn() const { return mcp == MCP::signedIn || mcp == MCP::failing; }
    bool needsAttention() const;
    bool offersAction() const;
    bool waitsForNewCodexThread() const;

    static SetupAgent pick(const std::vector<SetupAgentStatus>& statuses);
    static std::vector<SetupAgent> newlySignedIn(const std::vector<SetupAgentStatus>& earlier,
                                                 const std::vector<SetupAgentStatus>& later);

    // Names of the agents no connection carries, in ascending text order.
    template <class Connection>
    static std::vector<std::string> unconnectedNames(const std::vector<Connection>& connections)
    {
        std::vector<std::string> names;
        for (SetupAgent agent : allCases<SetupAgent>()) {
            const std::string_view name = setupAgentName(agent);
            if (std::none_of(connections.begin(), connections.end(),
                             [&](const Connection& c) { return c.agentName == name; }))
                names.emplace_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    friend bool operator==(const SetupAgentStatus&, const SetupAgentStatus&) = default;

private:
    template <class E>
    static std::string_view enumText(const E& value)
    {
        if constexpr (coding::IsOptional<E>::value)
            return value ? enumText(*value) : std::string_view();
        else
            return rawValue(value);
    }
};

} // namespace kestrove

template <>
struct std::hash<kestrove::SetupAgentStatus> {
    std::size_t operator()(const kestrove::SetupAgentStatus& status) const;
};
