#pragma once

#include "KestroveKit/Records/AgentStep.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kestrove {

// One of the user's agents at work, as the company overview lists them.
struct AgentAtWork {
    TaskReference task;
    // The agent's display name.
    std::string agent;
    AgentStep step;

    // (Project key, Task number, Task id) read from the identifier: split at "-" dropping empty
    // pieces, the key is all pieces but the last joined with "-", the number the last piece as a
    // decimal (a "+" allowed; 0 when it is none).
    std::tuple<std::string, std::int64_t, std::int64_t> sortKey() const;
};
KESTROVE_RECORD(AgentAtWork, (task, agent, step));

// The entries to show at `now`: known words with a fresh step, ordered by sortKey (key as
// code points, then number, then id); equal keys keep the server's order. None listed gives none.
std::vector<AgentAtWork> agentsAtWork(const std::optional<std::vector<AgentAtWork>>& yourAgents, Instant now);

// When the list shown at `now` next changes: the earliest staleAt of its entries; none when it is
// empty.
std::optional<Instant> nextAgentsAtWorkChange(const std::optional<std::vector<AgentAtWork>>& yourAgents, Instant now);

} // namespace kestrove
