/*
 * Builds live and ended agent connections whose times all count back from one given instant, so
 * their ages are fixed by the caller, and fills a store with a loaded list of them.
 */
#pragma once

// Agent connections as the Agents pane's tests and gallery show them.

#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <chrono>
#include <string>

namespace kestrove::test {

// The plugin status is left at its default: passing an old version does not make the connection
// outdated, so a test that needs that sets the status itself.
inline AgentConnection agentSettingsConnection(std::int64_t id, std::string name, platform::Instant now,
                                               std::optional<std::string> version = std::nullopt)
{
    AgentConnection connection;
    connection.id = id;
    connection.agentName = std::move(name);
    connection.connectedAt = now - std::chrono::hours(24 * 9);
    connection.lastUsedAt = now - std::chrono::minutes(3);
    connection.pluginVersion = std::move(version);
    return connection;
}

// The id must differ from those of the live connections beside it, since rowButton finds both
// kinds of row by id.
inline DisconnectedAgent agentSettingsEnded(std::int64_t id, std::string name, platform::Instant now)
{
    DisconnectedAgent ended;
    ended.id = id;
    ended.agentName = std::move(name);
    ended.connectedAt = now - std::chrono::hours(24 * 20);
    ended.disconnectedAt = now - std::chrono::hours(5);
    return ended;
}

// A loaded list: Claude Code and Codex live, Cursor ended.
inline void showAgentSettingsConnections(WorkspaceStore& store, platform::Instant now)
{
    store.setExpectedPluginVersion(std::string("1.4.0"));
    store.setAgentConnections({agentSettingsConnection(5, "Claude Code", now, "1.4.0"),
                               agentSettingsConnection(6, "Codex", now)});
    store.setDisconnectedAgents({agentSettingsEnded(7, "Cursor", now)});
    store.setAgentConnectionsLoaded(true);
}

} // namespace kestrove::test
