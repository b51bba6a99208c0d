/*
 * Checks how an agent's setup status is worked out from connection records and what the status
 * then says the user needs. Status::from picks one connection for an agent by exact name and turns
 * it into a plugin state and a sign-in state, using the disconnected list when no connection
 * matches. Status::all does this for the three agents, and need, needsAttention and the other
 * readings follow from the finished status. Pick and newlySignedIn compare several statuses. The
 * records are small local structs, which works because the functions are templates that read
 * members by name.
 */
#include "KestroveKit/Records/SetupAgentStatus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// Stands in for the record's plugin report, so its case names have to match the ones the status
// code looks for.
KESTROVE_FORWARD_COMPATIBLE_ENUM(TestPluginReport, (current, "current"), (outdated, "outdated"),
                                 (missing, "missing"), (unknown, "unknown"));
// A status of unknown still counts as signed in below; failing is the one that shows up as a
// problem.
KESTROVE_FORWARD_COMPATIBLE_ENUM(TestConnectionStatus, (working, "working"), (failing, "failing"),
                                 (unknown, "unknown"));

namespace {

using namespace std::chrono_literals;
using Status = SetupAgentStatus;
using Plugin = Status::Plugin;
using MCP = Status::MCP;
using Need = Status::Need;

// The fields the status reads from the server's agent connection records.
struct Connection {
    // Two records can have the same last-seen time; in the row where that happens, id 3 wins over
    // id 2.
    std::int64_t id = 0;
    // Compared letter for letter, so "claude code" does not belong to Claude Code.
    std::string agentName;
    Instant connectedAt;
    // Empty means never used. The connection is then ordered by connectedAt, and its plugin reads
    // as unseen whatever it reports.
    std::optional<Instant> lastUsedAt;
    // Empty on a connection that has been used reads as Plugin::unknown, not as missing.
    std::optional<TestPluginReport> plugin;
    TestConnectionStatus status = TestConnectionStatus::working;
    std::optional<std::string> pluginVersion;
};

// A disconnected agent needs no more than its name, since the status merely asks whether it was
// connected before.
struct Disconnected {
    std::string agentName;
};

// A fixed instant, so the order of the records never depends on the clock.
const Instant t0 = Instant(std::chrono::seconds(1'760'000'000));

TEST(SetupAgentStatus, NothingConnectedNeedsInstallEverywhere)
{
    // Empty lists still give one status per agent, in the fixed order listed below.
    const auto statuses = Status::all(std::vector<Connection>{}, std::vector<Disconnected>{});
    // Stops the test here on a wrong size, since the loop indexes three elements.
    ASSERT_EQ(statuses.size(), 3u);
    const std::vector<SetupAgent> order{SetupAgent::claudeCode, SetupAgent::codex, SetupAgent::openCode};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(statuses[i], (Status{order[i], Plugin::unseen, MCP::notSignedIn, std::nullopt}));
        EXPECT_EQ(statuses[i].need(), Need::install);
    }
    // With nothing to tell the agents apart, the first one is picked.
    EXPECT_EQ(Status::pick(statuses), SetupAgent::claudeCode);
    EXPECT_EQ(setupAgentName(SetupAgent::openCode), "OpenCode");
}

TEST(SetupAgentStatus, DisconnectedAgentMustSignInAgain)
{
    const auto codex = Status::from(SetupAgent::codex, std::vector<Connection>{},
                                    std::vector<Disconnected>{{"Codex"}});
    EXPECT_EQ(codex.mcp, MCP::signInAgain);
    EXPECT_TRUE(codex.needsAttention());
    // The lower-case name does not match, so the agent counts as never connected instead of signed
    // out.
    EXPECT_EQ(Status::from(SetupAgent::codex, std::vector<Connection>{}, std::vector<Disconnected>{{"codex"}}).mcp,
              MCP::notSignedIn);
}

TEST(SetupAgentStatus, LastSeenConnectionDecides)
{
    const std::vector<Disconnected> none;
    struct Case {
        std::vector<Connection> connections;
        Status expected;
    };
    // In the first row the record used at t0 + 10min beats the one used at t0 + 5min, so outdated
    // and "1.0" win over the newer plugin. In the second, a connection made at t0 + 11min and
    // never used beats a use at t0 + 10min, and gives unseen even though it reports current. In
    // the last, the later record is passed over because its name differs in case.
    const std::vector<Case> cases{
        {{{1, "Claude Code", t0, t0 + 10min, TestPluginReport::outdated, TestConnectionStatus::working, "1.0"},
          {2, "Claude Code", t0, t0 + 5min, TestPluginReport::current, TestConnectionStatus::working, "2.0"}},
         {SetupAgent::claudeCode, Plugin::outdated, MCP::signedIn, "1.0"}},
        {{{1, "Claude Code", t0, t0 + 10min, TestPluginReport::current, TestConnectionStatus::working, "1.0"},
          {2, "Claude Code", t0 + 11min, std::nullopt, TestPluginReport::current, TestConnectionStatus::failing, {}}},
         {SetupAgent::claudeCode, Plugin::unseen, MCP::failing, std::nullopt}},
        {{{3, "Claude Code", t0, t0 + 1min, TestPluginReport::missing, TestConnectionStatus::working, {}},
          {2, "Claude Code", t0, t0 + 1min, TestPluginReport::current, TestConnectionStatus::working, {}}},
         {SetupAgent::claudeCode, Plugin::missing, MCP::signedIn, std::nullopt}},
        {{{1, "Claude Code", t0, t0, std::nullopt, TestConnectionStatus::unknown, {}}},
         {SetupAgent::claudeCode, Plugin::unknown, MCP::signedIn, std::nullopt}},
        {{{1, "Claude Code", t0, t0, TestPluginReport::unknown, TestConnectionStatus::working, {}},
          {9, "claude code", t0 + 1h, t0 + 1h, TestPluginReport::missing, TestConnectionStatus::working, {}}},
         {SetupAgent::claudeCode, Plugin::unknown, MCP::signedIn, std::nullopt}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Status::from(SetupAgent::claudeCode, cases[i].connections, none), cases[i].expected) << "row " << i;
}

TEST(SetupAgentStatus, ReadingsTable)
{
    struct Case {
        Status status;
        // The sign-in state comes first: notSignedIn gives install and signInAgain gives
        // signInAgain even when the plugin is current. Once signed in, the plugin state decides.
        Need need;
        // A failing connection still counts as signed in.
        bool signedIn;
        // Not simply "something is needed": install and firstCall leave it false, while signing in
        // again and a missing or outdated plugin set it.
        bool attention;
        // Does not follow from the need alone: addPlugin offers an action in the Codex row and
        // none in the OpenCode row.
        bool action;
        // True for Codex when the need is install, firstCall, addPlugin or updatePlugin, and false
        // in both OpenCode rows with the same kinds of need.
        bool codexThread;
    };
    const auto codex = SetupAgent::codex;
    const auto open = SetupAgent::openCode;
    const std::vector<Case> cases{
        {{codex, Plugin::current, MCP::notSignedIn, {}}, Need::install, false, false, true, true},
        {{codex, Plugin::current, MCP::signInAgain, {}}, Need::signInAgain, false, true, true, false},
        {{codex, Plugin::unseen, MCP::signedIn, {}}, Need::firstCall, true, false, false, true},
        {{codex, Plugin::current, MCP::signedIn, {}}, Need::nothing, true, false, false, false},
        {{codex, Plugin::missing, MCP::failing, {}}, Need::addPlugin, true, true, true, true},
        {{codex, Plugin::outdated, MCP::signedIn, {}}, Need::updatePlugin, true, true, false, true},
        {{codex, Plugin::unknown, MCP::failing, {}}, Need::nothing, true, false, false, false},
        {{open, Plugin::missing, MCP::signedIn, {}}, Need::addPlugin, true, true, false, false},
        {{open, Plugin::unseen, MCP::notSignedIn, {}}, Need::install, false, false, true, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(c.status.need(), c.need) << "row " << i;
        EXPECT_EQ(c.status.isSignedIn(), c.signedIn) << "row " << i;
        EXPECT_EQ(c.status.needsAttention(), c.attention) << "row " << i;
        EXPECT_EQ(c.status.offersAction(), c.action) << "row " << i;
        EXPECT_EQ(c.status.waitsForNewCodexThread(), c.codexThread) << "row " << i;
    }
}

TEST(SetupAgentStatus, PickNamesAndNewlySignedIn)
{
    const Status claudeSignedIn{SetupAgent::claudeCode, Plugin::current, MCP::signedIn, {}};
    const Status codexOutdated{SetupAgent::codex, Plugin::outdated, MCP::signedIn, {}};
    const Status openIdle{SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn, {}};
    // An agent that needs attention goes before one that is signed in and fine, even when it comes
    // later in the list.
    EXPECT_EQ(Status::pick({claudeSignedIn, codexOutdated, openIdle}), SetupAgent::codex);
    // With no agent needing attention, a signed-in one goes before an idle one, again whatever
    // their order. The next line shows that a failing connection is enough for this.
    EXPECT_EQ(Status::pick({openIdle, claudeSignedIn}), SetupAgent::claudeCode);
    EXPECT_EQ(Status::pick({openIdle, {SetupAgent::codex, Plugin::unseen, MCP::failing, {}}}), SetupAgent::codex);

    EXPECT_EQ(Status::unconnectedNames(std::vector<Connection>{{1, "Codex", t0, {}, {}, {}, {}}}),
              (std::vector<std::string>{"Claude Code", "OpenCode"}));
    // The name "codex" matches no agent, so Codex stays in the list of unconnected names.
    EXPECT_EQ(Status::unconnectedNames(std::vector<Connection>{{1, "codex", t0, {}, {}, {}, {}}}),
              (std::vector<std::string>{"Claude Code", "Codex", "OpenCode"}));

    const Status claudeOutdated{SetupAgent::claudeCode, Plugin::outdated, MCP::signedIn, {}};
    const Status openSignedIn{SetupAgent::openCode, Plugin::unseen, MCP::failing, {}};
    // Compares sign-in before and after, agent by agent. Claude was signed in already, so its
    // changed plugin state does not count; Codex is absent from the first list and counts as new;
    // OpenCode goes from notSignedIn to failing, which is signed in.
    EXPECT_EQ(Status::newlySignedIn({claudeSignedIn, openIdle}, {claudeOutdated, codexOutdated, openSignedIn}),
              (std::vector<SetupAgent>{SetupAgent::codex, SetupAgent::openCode}));
    EXPECT_TRUE(Status::newlySignedIn({claudeSignedIn}, {claudeOutdated}).empty());
    EXPECT_EQ(std::hash<Status>{}(claudeSignedIn), std::hash<Status>{}(Status(claudeSignedIn)));
}

} // namespace
} // namespace kestrove
