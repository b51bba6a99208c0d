#pragma once

// What the connect-your-AI stop shows: one row per coding agent with its lights, and the status
// line it records as the stop's answer.

#include "KestroveKit/Records/SetupAgentStatus.h"
#include "KestroveKit/Records/SetupProgress.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct AgentConnection;
struct DisconnectedAgent;
}

namespace kestrove::app {

// How often the stop asks the server for the person's connections while it shows.
inline constexpr int connectPollSeconds = 3;

struct ConnectRow {
    SetupAgentStatus status;
    std::string name;
    std::string lights;
    std::string health;
    bool signedIn = false;

    friend bool operator==(const ConnectRow&, const ConnectRow&) = default;
};

struct ConnectStopContent {
    std::string statement;
    std::vector<ConnectRow> rows;
    // The agent whose steps show first: one needing attention, else one signed in.
    SetupAgent picked = SetupAgent::claudeCode;
    // The status line of the connected agents; empty while none is signed in.
    std::string status;

    friend bool operator==(const ConnectStopContent&, const ConnectStopContent&) = default;
};

// The names of connected agents other than the three the stop installs, each once, in order.
std::vector<std::string> otherAgentNames(const std::vector<AgentConnection>& connections);
ConnectStopContent connectStopContent(const std::vector<AgentConnection>& connections,
                                      const std::vector<DisconnectedAgent>& disconnected);
// Whether the person's role works with agents on the server rather than one they code with.
bool showsServerAgents(const std::optional<SetupProgress>& setup);
// The answer to record: the status line when there is one and it differs from what the stop holds.
std::optional<std::string> connectAnswer(const std::string& status, const std::optional<SetupProgress>& setup);

} // namespace kestrove::app
