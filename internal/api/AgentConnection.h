#pragma once

#include "internal/api/Coding.h"
#include "internal/api/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::api {

// A coding agent connected to the user's account.
struct AgentConnection {
    std::int64_t id = 0;
    std::string agentName;
    std::string clientName;
    Time connectedAt;
    std::optional<Time> lastUsedAt;
    std::string status;  // "working", "failing"; empty reads as working
    std::optional<Time> lastFailedAt;
    std::optional<std::string> plugin;  // "current", "outdated", "missing"
    std::optional<std::string> pluginVersion;

    bool operator==(const AgentConnection&) const = default;
};
BOOST_DESCRIBE_STRUCT(AgentConnection, (),
                      (id, agentName, clientName, connectedAt, lastUsedAt, status, lastFailedAt, plugin,
                       pluginVersion))

// A connection that ended.
struct DisconnectedAgent {
    std::int64_t id = 0;
    std::string agentName;
    std::optional<std::string> clientName;
    Time connectedAt;
    std::optional<Time> lastUsedAt;
    Time disconnectedAt;
    std::string reason;  // "refresh_reused", "expired"

    bool operator==(const DisconnectedAgent&) const = default;
};
BOOST_DESCRIBE_STRUCT(DisconnectedAgent, (),
                      (id, agentName, clientName, connectedAt, lastUsedAt, disconnectedAt, reason))

// The answer of GET agent_connections, at the top level of the body.
struct AgentConnectionList {
    std::vector<AgentConnection> agentConnections;
    std::vector<DisconnectedAgent> disconnected;
    std::optional<std::string> pluginVersion;

    bool operator==(const AgentConnectionList&) const = default;
};
BOOST_DESCRIBE_STRUCT(AgentConnectionList, (), (agentConnections, disconnected, pluginVersion))

} // namespace kestrove::api
