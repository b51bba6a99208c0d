/*
 * Tests how live and ended connections are condensed into one health entry per agent name. Each
 * connection is first judged on its own; the results for one agent are then merged by rank, and an
 * ended connection counts only where no live one exists. The overall verdict and the filtered
 * lists are derived from the merged entries. Times are offsets from one fixed instant, which is
 * also passed in as the current time.
 */
#include "KestroveKit/Records/AgentHealth.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove {
namespace {

using namespace std::chrono_literals;
using State = AgentHealth::State;

const Instant now = Instant(std::chrono::seconds(1'800'000'000));

// Status and plugin keep their default values; tests that need others set them afterwards. Without
// a last use the connection counts as never called.
AgentConnection connection(std::int64_t id, std::string name, Instant connectedAt,
                           std::optional<Instant> lastUsedAt = std::nullopt)
{
    AgentConnection c;
    c.id = id;
    c.agentName = std::move(name);
    c.connectedAt = connectedAt;
    c.lastUsedAt = lastUsedAt;
    return c;
}

// Filled by position, so the values must follow the field order of DisconnectedAgent.
DisconnectedAgent ended(std::int64_t id, std::string name, Instant at,
                        AgentDisconnectReason reason = AgentDisconnectReason::expired)
{
    return DisconnectedAgent{id, std::move(name), std::nullopt, at - 100h, std::nullopt, at, reason};
}

std::vector<std::string> names(const std::vector<AgentHealth::Agent>& agents)
{
    std::vector<std::string> out;
    for (const auto& agent : agents)
        out.push_back(agent.name);
    return out;
}

TEST(AgentHealthConnectionState, Rules)
{
    // One connection is changed step by step through this test, so each check builds on the fields
    // set before it and the order of the blocks matters. The active window is ten minutes with its
    // end excluded: 599 s is active, 600 s is merely working, and a last use slightly in the
    // future is still active.
    AgentConnection c = connection(1, "Codex", now - 48h, now - 599s);
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::ActiveNow{}});
    c.lastUsedAt = now + 30s;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::ActiveNow{}});
    c.lastUsedAt = now - 600s;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Working{now - 600s}});

    // Never called: not judged by its plugin.
    c.lastUsedAt.reset();
    c.plugin = AgentPluginStatus::outdated;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Working{}});

    c.lastUsedAt = now - 1h;
    c.pluginVersion = "1";
    // The state holds the connection's own version first and the current one second. The latter
    // may be absent without changing the verdict.
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), (State{State::PluginOutdated{"1", "2"}}));
    EXPECT_EQ(AgentHealth::connectionState(c, std::nullopt, now, true),
              (State{State::PluginOutdated{"1", std::nullopt}}));
    // With the last argument false the outdated plugin is passed over and the connection is simply
    // working.
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, false), State{State::Working{now - 1h}});
    c.plugin = AgentPluginStatus::missing;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::PluginMissing{}});
    // An unrecognised plugin status is treated like a current one, so a new word from the server
    // raises no alarm.
    for (auto passing : {AgentPluginStatus::current, AgentPluginStatus::unknown}) {
        c.plugin = passing;
        EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Working{now - 1h}});
    }

    // Failing wins over the plugin and takes the latest known time.
    c.plugin = AgentPluginStatus::outdated;
    c.status = AgentConnectionStatus::failing;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Failing{now - 1h}});
    c.lastFailedAt = now - 5min;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Failing{now - 5min}});
    c.lastFailedAt.reset();
    c.lastUsedAt.reset();
    // With no failure and no use on record, the connection time stands in, here 48 hours ago.
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Failing{now - 48h}});
    // Only an explicit failing status counts as failing. The plugin is still outdated here, but
    // the connection has no recorded use, so it is not judged by it.
    c.status = AgentConnectionStatus::unknown;
    EXPECT_EQ(AgentHealth::connectionState(c, "2", now, true), State{State::Working{}});
}

TEST(AgentHealth, NothingConnectedListsTheKnownAgents)
{
    // Known agents get an entry even without a connection. Being not connected is no fault, so
    // nothing needs fixing.
    const AgentHealth health({}, {}, std::nullopt, now);
    ASSERT_EQ(names(health.agents), (std::vector<std::string>{"Claude Code", "Codex"}));
    for (const auto& agent : health.agents) {
        EXPECT_EQ(agent.state, State{State::NotConnected{}});
        EXPECT_FALSE(agent.connectionId);
    }
    EXPECT_EQ(health.overall(), AgentHealth::Overall::notConnected);
    EXPECT_TRUE(health.needsFixing().empty());
    EXPECT_TRUE(health.activeAgents().empty());
    EXPECT_TRUE(health.connectedAgents().empty());
    EXPECT_EQ(AgentHealth().overall(), AgentHealth::Overall::notConnected);
}

TEST(AgentHealth, ANewerConnectionSupersedesAnOlderOne)
{
    // Two connections of one agent: the 30-day-old one has an outdated plugin, the one made an
    // hour ago a current plugin. Together the old plugin no longer counts; alone the same
    // connection needs fixing.
    AgentConnection older = connection(4, "Claude Code", now - 30 * 24h, now - 2h);
    older.plugin = AgentPluginStatus::outdated;
    AgentConnection newer = connection(9, "Claude Code", now - 1h, now - 1min);
    newer.plugin = AgentPluginStatus::current;

    const AgentHealth both({older, newer}, {}, "2", now);
    EXPECT_EQ(both.agents[0], (AgentHealth::Agent{"Claude Code", State{State::ActiveNow{}}, 9}));

    const AgentHealth alone({older}, {}, "2", now);
    EXPECT_EQ(alone.agents[0].state, (State{State::PluginOutdated{std::nullopt, "2"}}));
    EXPECT_EQ(alone.overall(), AgentHealth::Overall::needsFixing);
}

TEST(AgentHealth, MergeKeepsTheFirstOfEqualRankUnlessTheStatesAreEqual)
{
    // Two working states with different times: the first listed stays.
    const AgentHealth differing({connection(7, "Codex", now - 90h, now - 3h), connection(3, "Codex", now - 80h, now - 2h)},
                                {}, std::nullopt, now);
    // Index 1 because the other known agent holds the first place, connected or not. The second
    // connection was used more recently, 2 hours ago against 3, yet that does not decide.
    EXPECT_EQ(differing.agents[1].connectionId, 7);
    // Equal states: the greater id wins, whichever comes first.
    const AgentHealth equal({connection(3, "Codex", now - 2h), connection(7, "Codex", now - 2h)}, {}, std::nullopt, now);
    EXPECT_EQ(equal.agents[1].connectionId, 7);
    const AgentHealth equalReversed({connection(7, "Codex", now - 2h), connection(3, "Codex", now - 2h)}, {},
                                    std::nullopt, now);
    EXPECT_EQ(equalReversed.agents[1].connectionId, 7);
    // A failing connection outranks an active one.
    AgentConnection failing = connection(2, "Codex", now - 90h, now - 5h);
    failing.status = AgentConnectionStatus::failing;
    // The failing connection is listed second and has the smaller id, so only its rank can explain
    // the result. Its time comes from the last use, as no failure time is set.
    const AgentHealth ranked({connection(8, "Codex", now - 80h, now - 1s), failing}, {}, std::nullopt, now);
    EXPECT_EQ(ranked.agents[1], (AgentHealth::Agent{"Codex", State{State::Failing{now - 5h}}, 2}));
}

TEST(AgentHealth, EndedConnectionsShowOnlyWithoutALiveOne)
{
    const DisconnectedAgent gone = ended(5, "Claude Code", now - 24h, AgentDisconnectReason::refreshReused);
    // The ended connection leaves no trace here: neither its reason nor its id reaches the entry.
    const AgentHealth live({connection(6, "Claude Code", now - 2h)}, {gone}, std::nullopt, now);
    EXPECT_EQ(live.agents[0], (AgentHealth::Agent{"Claude Code", State{State::Working{}}, 6}));

    const AgentHealth alone({}, {gone}, std::nullopt, now);
    // The entry keeps the id of the ended connection, although the agent is not counted as
    // connected.
    EXPECT_EQ(alone.agents[0],
              (AgentHealth::Agent{"Claude Code",
                                  State{State::Disconnected{now - 24h, AgentDisconnectReason::refreshReused}}, 5}));
    EXPECT_EQ(alone.overall(), AgentHealth::Overall::needsFixing);
    EXPECT_EQ(names(alone.needsFixing()), std::vector<std::string>{"Claude Code"});
    EXPECT_TRUE(alone.connectedAgents().empty());
}

TEST(AgentHealth, OtherAgentsFollowTheKnownOnesInCodePointOrder)
{
    // Names are compared with their case, so two spellings are two agents, and capitals sort
    // before small letters. The known agents keep their fixed places ahead of Aider.
    const AgentHealth health({connection(1, "opencode", now - 1h), connection(2, "OpenCode", now - 1h),
                              connection(3, "Aider", now - 1h), connection(4, "Codex", now - 1h)},
                             {}, std::nullopt, now);
    EXPECT_EQ(names(health.agents),
              (std::vector<std::string>{"Claude Code", "Codex", "Aider", "OpenCode", "opencode"}));
}

TEST(AgentHealth, OverallAndItsLists)
{
    // Use a minute ago is active, use an hour ago is only working, but both count as connected.
    // The known agent without a connection does not spoil the verdict.
    const AgentHealth working({connection(1, "Codex", now - 9h, now - 1min), connection(2, "Aider", now - 9h, now - 1h)},
                              {}, std::nullopt, now);
    EXPECT_EQ(working.overall(), AgentHealth::Overall::working);
    EXPECT_EQ(names(working.activeAgents()), std::vector<std::string>{"Codex"});
    EXPECT_EQ(names(working.connectedAgents()), (std::vector<std::string>{"Codex", "Aider"}));

    AgentConnection missing = connection(3, "Zed", now - 9h, now - 1h);
    missing.plugin = AgentPluginStatus::missing;
    // One agent that needs fixing decides the overall verdict, even beside an active one.
    const AgentHealth fixing({connection(1, "Codex", now - 9h, now - 1min), missing}, {}, std::nullopt, now);
    EXPECT_EQ(fixing.overall(), AgentHealth::Overall::needsFixing);
    EXPECT_EQ(names(fixing.needsFixing()), std::vector<std::string>{"Zed"});
}

TEST(AgentHealthState, PredicatesAndHashing)
{
    // Each row pairs a state with the expected needsFixing and isConnected, in that order. The two
    // are independent: a failing agent is connected and needs fixing, a disconnected one only
    // needs fixing.
    const std::vector<std::pair<State, std::pair<bool, bool>>> table = {
        {State{State::ActiveNow{}}, {false, true}},
        {State{State::Working{}}, {false, true}},
        {State{State::Failing{now}}, {true, true}},
        {State{State::PluginMissing{}}, {true, true}},
        {State{State::PluginOutdated{}}, {true, true}},
        {State{State::Disconnected{now, AgentDisconnectReason::expired}}, {true, false}},
        {State{State::NotConnected{}}, {false, false}},
    };
    // The set reaches the table's size only if no two hashes coincide. Several states carry no
    // data, so the hash must also depend on which alternative is held.
    std::unordered_set<std::size_t> hashes;
    for (const auto& [state, expected] : table) {
        EXPECT_EQ(state.needsFixing(), expected.first) << state.value.index();
        EXPECT_EQ(state.isConnected(), expected.second) << state.value.index();
        hashes.insert(std::hash<State>{}(state));
    }
    EXPECT_EQ(hashes.size(), table.size());
    EXPECT_NE(State{State::Working{now}}, State{State::Working{}});
    // Equal states must hash alike, or unordered containers would fail to find them.
    EXPECT_EQ(std::hash<State>{}(State{State::PluginOutdated{"1", "2"}}),
              std::hash<State>{}(State{State::PluginOutdated{"1", "2"}}));
}

} // namespace
} // namespace kestrove
