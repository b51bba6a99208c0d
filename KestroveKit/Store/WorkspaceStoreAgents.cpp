/*
 * Passes agent authorization calls on to the server and keeps the store's agent lists in step when
 * a connection is revoked. The public methods hand shared_from_this() to the work they start, so
 * the store must already be owned by a shared_ptr. The summary is computed from the same two lists
 * that a revocation edits.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/AgentHealth.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <utility>

namespace kestrove {
namespace {

Task<void> disconnect(std::shared_ptr<WorkspaceStore> store, std::int64_t connectionId)
{
    try {
        co_await store->send(API::revokeAgentConnection(connectionId));
    } catch (const WorkspaceError& error) {
        // The server no longer knows the connection: it is gone all the same.
        const auto* refusal = error.apiError();
        // Only a 404 goes on to the local removal. Another status, or an error with no API answer,
        // is rethrown and leaves both lists as they were.
        if (!refusal || refusal->status() != 404) throw;
    }
    store->editAgentConnections([connectionId](std::vector<AgentConnection>& connections) {
        std::erase_if(connections, [&](const AgentConnection& connection) { return connection.id == connectionId; });
    });
    // Erasing an id that is absent changes nothing, so there is no need to know which list held
    // it.
    store->editDisconnectedAgents([connectionId](std::vector<DisconnectedAgent>& ended) {
        std::erase_if(ended, [&](const DisconnectedAgent& agent) { return agent.id == connectionId; });
    });
}

} // namespace

Task<AgentAuthorizationRequest> WorkspaceStore::agentAuthorization(std::string identifier)
{
    return detail::sentAnswer(shared_from_this(), API::agentAuthorization(identifier));
}

Task<AgentCallback> WorkspaceStore::approveAgentAuthorization(std::string identifier)
{
    return detail::sentAnswer(shared_from_this(), API::approveAgentAuthorization(identifier));
}

Task<AgentCallback> WorkspaceStore::denyAgentAuthorization(std::string identifier)
{
    return detail::sentAnswer(shared_from_this(), API::denyAgentAuthorization(identifier));
}

Task<void> WorkspaceStore::disconnectAgent(std::int64_t connectionId)
{
    return disconnect(shared_from_this(), connectionId);
}

std::optional<AgentHealth> WorkspaceStore::agentSummary(platform::Instant now) const
{
    // No value means the connections were not loaded, which is different from a loaded but empty
    // list.
    if (!agentConnectionsLoaded()) return std::nullopt;
    return AgentHealth(agentConnections(), disconnectedAgents(), expectedPluginVersion(), now);
}

} // namespace kestrove
