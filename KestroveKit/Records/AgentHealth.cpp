/*
 * Reduces live and ended connections to one line per agent name, then answers questions about
 * those lines. The constructor turns each live connection into a state through connectionState and
 * merges states of the same name by rank; ended connections come after that, because a live one
 * shuts them out. Known agents still without a line get NotConnected, and the table is emptied
 * into `agents` in display order. The queries read only that list, and the hashes feed the same
 * fields that equality compares.
 */
#include "KestroveKit/Records/AgentHealth.h"

#include "KestroveKit/Wire/Hasher.h"

#include <algorithm>
#include <map>

namespace kestrove {
namespace {

using State = AgentHealth::State;
using Agent = AgentHealth::Agent;

template <class Case>
bool holds(const State& state) noexcept
{
    return std::holds_alternative<Case>(state.value);
}

// A name not yet in the table takes the candidate; otherwise the higher rank wins, and of two
// equal states the greater connection id. Anything else keeps the entry that came first.
void merge(std::map<std::string, Agent>& table, Agent candidate)
{
    auto found = table.find(candidate.name);
    if (found == table.end()) {
        std::string name = candidate.name;
        table.emplace(std::move(name), std::move(candidate));
        return;
    }
    Agent& existing = found->second;
    // A Failing candidate (6) replaces an ActiveNow entry (2). Two ActiveNow states carry no data
    // and so are equal: of connections 4 and 9, 9 stays whichever came first.
    const bool replaces = candidate.state.rank() > existing.state.rank()
                          || (candidate.state == existing.state
                              && candidate.connectionId.value_or(0) > existing.connectionId.value_or(0));
    if (replaces)
        existing = std::move(candidate);
}

std::vector<Agent> agentsWhere(const std::vector<Agent>& agents, bool (*keep)(const State&))
{
    std::vector<Agent> kept;
    std::copy_if(agents.begin(), agents.end(), std::back_inserter(kept),
                 [&](const Agent& agent) { return keep(agent.state); });
    return kept;
}

void feedInstant(Hasher& hasher, Instant instant) noexcept
{
    hasher.feed(static_cast<std::uint64_t>(instant.time_since_epoch().count()));
}

// Feeds the presence flag ahead of the value, so that neighbouring optionals can't blur: running
// "2" with no expected version feeds true, "2", false, while the reverse feeds false, true, "2".
template <class T, class Feed>
void feedOptional(Hasher& hasher, const std::optional<T>& value, Feed feed) noexcept
{
    hasher.feedBool(value.has_value());
    if (value)
        feed(*value);
}

void feedState(Hasher& hasher, const State& state) noexcept
{
    // The index tells the cases apart; ActiveNow, PluginMissing and NotConnected carry no data and
    // feed nothing else.
    hasher.feed(state.value.index());
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, State::Working>) {
                feedOptional(hasher, value.lastUsedAt, [&](Instant at) { feedInstant(hasher, at); });
            } else if constexpr (std::is_same_v<Case, State::Failing>) {
                feedInstant(hasher, value.since);
            } else if constexpr (std::is_same_v<Case, State::PluginOutdated>) {
                const auto text = [&](const std::string& t) { hasher.feedBytes(t); };
                feedOptional(hasher, value.running, text);
                feedOptional(hasher, value.expected, text);
            } else if constexpr (std::is_same_v<Case, State::Disconnected>) {
                feedInstant(hasher, value.at);
                hasher.feedBytes(rawValue(value.reason));
            }
        },
        state.value);
}

void feedAgent(Hasher& hasher, const Agent& agent) noexcept
{
    hasher.feedBytes(agent.name);
    feedState(hasher, agent.state);
    feedOptional(hasher, agent.connectionId, [&](std::int64_t id) { hasher.feed(static_cast<std::uint64_t>(id)); });
}

} // namespace

bool AgentHealth::State::needsFixing() const noexcept
{
    return holds<Failing>(*this) || holds<PluginOutdated>(*this) || holds<Disconnected>(*this)
           || holds<PluginMissing>(*this);
}

bool AgentHealth::State::isConnected() const noexcept
{
    return !holds<Disconnected>(*this) && !holds<NotConnected>(*this);
}

int AgentHealth::State::rank() const noexcept
{
    // Indexed by the variant's case: activeNow, working, failing, pluginMissing, pluginOutdated,
    // disconnected, notConnected.
    constexpr int ranks[] = {2, 1, 6, 4, 3, 5, 0};
    // A case added to the variant or moved within it needs the same change in the table, since the
    // index picks the rank: PluginOutdated has index 4 and gets 3.
    return ranks[value.index()];
}

AgentHealth::State AgentHealth::connectionState(const AgentConnection& connection,
                                                const std::optional<std::string>& expectedPluginVersion, Instant now,
                                                bool pluginChecks)
{
    // Failure is tested first, so a failing connection stays Failing even with an outdated plugin.
    // Its start falls back from the last failure to the last use, then to the connecting time,
    // which is always there.
    if (connection.status == AgentConnectionStatus::failing)
        return {State::Failing{connection.lastFailedAt.value_or(connection.lastUsedAt.value_or(connection.connectedAt))}};
    // A connection that never called is not judged by its plugin.
    if (pluginChecks && connection.lastUsedAt) {
        if (connection.plugin == AgentPluginStatus::outdated)
            return {State::PluginOutdated{connection.pluginVersion, expectedPluginVersion}};
        if (connection.plugin == AgentPluginStatus::missing)
            return {State::PluginMissing{}};
    }
    if (!connection.lastUsedAt)
        return {State::Working{}};
    // The bound is strict: a call 599 seconds ago is active, one 600 seconds ago is Working. A
    // time later than `now` gives a negative difference and counts as active.
    if (now - *connection.lastUsedAt < activeWindow)
        return {State::ActiveNow{}};
    return {State::Working{connection.lastUsedAt}};
}

AgentHealth::AgentHealth(const std::vector<AgentConnection>& connections, const std::vector<DisconnectedAgent>& ended,
                         const std::optional<std::string>& expectedPluginVersion, Instant now)
{
    std::map<std::string, Agent> table;
    for (const AgentConnection& connection : connections) {
        const Instant lastActivity = connection.lastUsedAt.value_or(connection.connectedAt);
        // An older connection that a newer one of the same agent replaced keeps no plugin
        // complaint: only the connection in use is judged by its plugin.
        const bool superseded = std::any_of(connections.begin(), connections.end(), [&](const AgentConnection& other) {
            // A connection made at 100 and last used at 200 is superseded by a namesake made at
            // 300, but not by one made at 150, as it was still used after that.
            return other.id != connection.id && other.agentName == connection.agentName
                   && other.connectedAt > lastActivity;
        });
        merge(table, Agent{connection.agentName,
                           connectionState(connection, expectedPluginVersion, now, !superseded), connection.id});
    }
    for (const DisconnectedAgent& agent : ended) {
        const auto found = table.find(agent.agentName);
        // A live connection hides every ended one of its name, even where Disconnected (5) would
        // outrank its state, such as Working (1). Without this skip, a reconnected agent would
        // still show as disconnected.
        if (found != table.end() && found->second.state.isConnected())
            continue;
        merge(table, Agent{agent.agentName, State{State::Disconnected{agent.disconnectedAt, agent.reason}}, agent.id});
    }
    // Known agents must all be in the table before the next loop, which uses the result of find
    // without testing it.
    for (std::string_view name : knownAgents)
        if (!table.contains(std::string(name)))
            table.emplace(std::string(name), Agent{std::string(name), State{State::NotConnected{}}, std::nullopt});

    for (std::string_view name : knownAgents) {
        const auto found = table.find(std::string(name));
        agents.push_back(std::move(found->second));
        // Erased so that the last loop, which appends what remains, does not list the name a
        // second time.
        table.erase(found);
    }
    // std::string orders by bytes, which in UTF-8 is code-point order.
    for (auto& [name, agent] : table)
        agents.push_back(std::move(agent));
}

AgentHealth::Overall AgentHealth::overall() const
{
    if (agents.empty())
        return Overall::notConnected;
    // One agent to fix outweighs all that work: Failing and ActiveNow together give needsFixing.
    // Failing also counts as connected, so this test has to come before the next.
    if (std::any_of(agents.begin(), agents.end(), [](const Agent& agent) { return agent.state.needsFixing(); }))
        return Overall::needsFixing;
    if (std::any_of(agents.begin(), agents.end(), [](const Agent& agent) { return agent.state.isConnected(); }))
        return Overall::working;
    return Overall::notConnected;
}

std::vector<AgentHealth::Agent> AgentHealth::needsFixing() const
{
    return agentsWhere(agents, [](const State& state) { return state.needsFixing(); });
}

std::vector<AgentHealth::Agent> AgentHealth::activeAgents() const
{
    return agentsWhere(agents, [](const State& state) { return holds<State::ActiveNow>(state); });
}

std::vector<AgentHealth::Agent> AgentHealth::connectedAgents() const
{
    return agentsWhere(agents, [](const State& state) { return state.isConnected(); });
}

} // namespace kestrove

std::size_t std::hash<kestrove::AgentHealth::State>::operator()(const kestrove::AgentHealth::State& state) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::feedState(hasher, state);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::AgentHealth::Agent>::operator()(const kestrove::AgentHealth::Agent& agent) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::feedAgent(hasher, agent);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::AgentHealth>::operator()(const kestrove::AgentHealth& health) const noexcept
{
    kestrove::Hasher hasher;
    // The count comes first and the agents follow in list order, so the same agents in another
    // order feed different input, just as they compare unequal.
    hasher.feed(health.agents.size());
    for (const auto& agent : health.agents)
        kestrove::feedAgent(hasher, agent);
    return static_cast<std::size_t>(hasher.result());
}
