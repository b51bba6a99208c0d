/*
 * Turns the connections reported for a person into plain values that the connect stop can draw and
 * record. Each agent in the stop's own list gets a row, while other connected names are gathered
 * apart and only feed the sentence and the status line. Nothing is kept between calls.
 */
#include "Kestrove/Setup/ConnectStopModel.h"

#include "KestroveKit/Copy/CopySetupConnect.h"
#include "KestroveKit/Records/AgentConnection.h"

#include <algorithm>

namespace kestrove::app {

namespace ConnectText = Copy::Setup::Connect;

std::vector<std::string> otherAgentNames(const std::vector<AgentConnection>& connections)
{
    std::vector<std::string> names;
    for (const auto& connection : connections) {
        const auto& agents = allCases<SetupAgent>();
        const bool known = std::any_of(agents.begin(), agents.end(),
                                       [&](SetupAgent agent) { return setupAgentName(agent) == connection.agentName; });
        // Keeps the order of first sight: unlisted names X, Y, X come out as X, Y.
        if (!known && std::find(names.begin(), names.end(), connection.agentName) == names.end())
            names.push_back(connection.agentName);
    }
    return names;
}

ConnectStopContent connectStopContent(const std::vector<AgentConnection>& connections,
                                      const std::vector<DisconnectedAgent>& disconnected)
{
    ConnectStopContent content;
    const auto statuses = SetupAgentStatus::all(connections, disconnected);
    const auto others = otherAgentNames(connections);
    for (const auto& status : statuses)
        content.rows.push_back({status, std::string(setupAgentName(status.agent)), ConnectText::lightsLabel(status),
                                ConnectText::healthLine(status), status.isSignedIn()});
    content.picked = SetupAgentStatus::pick(statuses);
    content.status = ConnectText::agentsStatus(statuses, others);
    const bool anySignedIn = std::any_of(statuses.begin(), statuses.end(),
                                         [](const SetupAgentStatus& s) { return s.isSignedIn(); });
    // One unlisted agent is enough to drop the none-connected sentence, even when no row is signed
    // in.
    content.statement = anySignedIn || !others.empty() ? ConnectText::statusSentence(statuses, others) : std::string(ConnectText::noneConnected);
    return content;
}

bool showsServerAgents(const std::optional<SetupProgress>& setup)
{
    // A missing record or an unchosen role gives false, which leaves the coding agents as the
    // default.
    return setup && setup->role && *setup->role != SetupRole::software;
}

std::optional<std::string> connectAnswer(const std::string& status, const std::optional<SetupProgress>& setup)
{
    // With an empty status there is nothing to record, so an earlier answer is not replaced by a
    // blank.
    if (status.empty() || !setup) return std::nullopt;
    const auto found = setup->answers.find(std::string(rawValue(SetupStop::connectAI)));
    if (found != setup->answers.end() && found->second == status) return std::nullopt;
    return status;
}

} // namespace kestrove::app
