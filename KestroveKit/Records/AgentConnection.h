#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/URL.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The user's coding agents as the server knows them: live connections, ended ones, and a
// pending request of a new agent to connect.
namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(AgentConnectionStatus, (working, "working"), (failing, "failing"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(AgentPluginStatus, (current, "current"), (outdated, "outdated"),
                                 (missing, "missing"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(AgentDisconnectReason, (refreshReused, "refresh_reused"), (expired, "expired"),
                                 (unknown, "unknown"));

// An agent's pending request to connect, fetched after the user follows its connect link.
struct AgentAuthorizationRequest {
    std::string agentName;
    std::string clientName;
    // Where the outcome is sent.
    std::string redirectHost;
    bool isLocal = false;
    Instant expiresAt;
    // The server's own word; no rule hangs on it.
    std::string status;
};
KESTROVE_RECORD(AgentAuthorizationRequest, (agentName, clientName, redirectHost, isLocal, expiresAt, status));

KESTROVE_ENVELOPE(AgentAuthorizationEnvelope, agentAuthorization, AgentAuthorizationRequest);

// Where the agent waits for the outcome of an approval or a denial.
struct AgentCallback {
    enum class Delivery {
        fetchOnThisMac, // one GET by the app itself
        openWithSystem, // handed to the application registered for the scheme
        refused,        // not delivered: a failed delivery
    };

    URL callbackUrl;
    // Carried and compared, never consulted: the address alone decides the delivery.
    bool isLocal = false;

    // Plain http only to the loopback host; no file addresses and nothing without a scheme, so
    // an approval can never be sent to another machine in clear or read a local file.
    Delivery delivery() const;
};
KESTROVE_RECORD(AgentCallback, (callbackUrl, isLocal));

struct AgentConnection {
    std::int64_t id = 0;
    // Several connections may carry the same name.
    std::string agentName;
    // Missing or null reads as the empty text.
    std::string clientName;
    Instant connectedAt;
    // Absent while the connection has never called.
    std::optional<Instant> lastUsedAt;
    // Missing or null reads as working.
    AgentConnectionStatus status = AgentConnectionStatus::working;
    std::optional<Instant> lastFailedAt;
    std::optional<AgentPluginStatus> plugin;
    std::optional<std::string> pluginVersion;
};
KESTROVE_RECORD(AgentConnection,
                (id, agentName, clientName, connectedAt, lastUsedAt, status, lastFailedAt, plugin, pluginVersion));
KESTROVE_FIELD_RULES(AgentConnection, {.field = "clientName", .absentAsDefault = true},
                     {.field = "status", .absentAsDefault = true});

// A connection the server ended.
struct DisconnectedAgent {
    std::int64_t id = 0;
    std::string agentName;
    // Stays absent when missing, unlike a live connection's.
    std::optional<std::string> clientName;
    Instant connectedAt;
    std::optional<Instant> lastUsedAt;
    Instant disconnectedAt;
    AgentDisconnectReason reason = AgentDisconnectReason::unknown;
};
KESTROVE_RECORD(DisconnectedAgent, (id, agentName, clientName, connectedAt, lastUsedAt, disconnectedAt, reason));

// The answer of the connection list, not wrapped.
struct AgentConnectionList {
    std::vector<AgentConnection> agentConnections;
    // Missing or null reads as empty.
    std::vector<DisconnectedAgent> disconnected;
    // The plugin version the server expects agents to run.
    std::optional<std::string> pluginVersion;
};
KESTROVE_RECORD(AgentConnectionList, (agentConnections, disconnected, pluginVersion));
KESTROVE_FIELD_RULES(AgentConnectionList, {.field = "disconnected", .absentAsDefault = true});

} // namespace kestrove
