#pragma once

#include "KestroveKit/Records/AgentHealth.h"

#include <optional>
#include <string>

namespace kestrove::Copy::AgentHealth {

// "No agent connected", "Codex needs fixing", "2 agents active now", "All agents working".
std::string overallLine(const kestrove::AgentHealth& health);
std::string actionTitle(kestrove::AgentHealth::Overall overall);
// "Last used 3 hours ago", "Disconnected after 90 days unused", ...
std::string agentLine(const kestrove::AgentHealth::State& state, platform::Instant now);
// What to do about an agent that needs fixing, worded for that agent; nothing otherwise.
std::optional<std::string> updateInstructions(const kestrove::AgentHealth::Agent& agent);

} // namespace kestrove::Copy::AgentHealth
