/*
 * Pins the text that describes the health of connected agents at three levels: one line for the
 * whole set, one line per agent, and instructions for putting an agent right. The agent and health
 * helpers wrap a state in the records the copy functions take. States carry their own data, such
 * as a last-use time, plugin versions or a disconnect reason, and the tests vary that data to
 * reach each wording. Ages are measured against an instant that is passed in.
 */
#include "KestroveKit/Copy/CopyAgentHealth.h"

#include "Platform/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove {
namespace {

using namespace std::chrono;
using State = AgentHealth::State;

AgentHealth::Agent agent(std::string name, State state) { return {std::move(name), std::move(state), 1}; }

AgentHealth health(std::vector<AgentHealth::Agent> agents)
{
    AgentHealth h;
    h.agents = std::move(agents);
    return h;
}

TEST(CopyAgentHealth, OverallLine)
{
    EXPECT_EQ(Copy::AgentHealth::overallLine(health({})), "No agent connected");
    // An agent that is listed but not connected counts the same as an empty list.
    EXPECT_EQ(Copy::AgentHealth::overallLine(health({agent("Codex", {State::NotConnected{}})})), "No agent connected");
    // A fault outranks activity, so the active agent goes unmentioned. A single faulty agent is
    // named, while two or more are counted.
    EXPECT_EQ(Copy::AgentHealth::overallLine(
                  health({agent("Claude Code", {State::ActiveNow{}}), agent("Codex", {State::PluginMissing{}})})),
              "Codex needs fixing");
    // Different faults add up to one count: a missing plugin and a failing call make two.
    EXPECT_EQ(Copy::AgentHealth::overallLine(
                  health({agent("Claude Code", {State::PluginMissing{}}), agent("Codex", {State::Failing{}})})),
              "2 agents need fixing");
    EXPECT_EQ(Copy::AgentHealth::overallLine(
                  health({agent("Claude Code", {State::ActiveNow{}}), agent("Codex", {State::ActiveNow{}})})),
              "2 agents active now");
    // Active now outranks working, and only agents in the winning state are named or counted.
    EXPECT_EQ(Copy::AgentHealth::overallLine(
                  health({agent("Claude Code", {State::Working{}}), agent("Codex", {State::ActiveNow{}})})),
              "Codex active now");
    // The agent that isn't connected is left out, so the one that remains is named instead of
    // being called "All agents".
    EXPECT_EQ(Copy::AgentHealth::overallLine(
                  health({agent("Claude Code", {State::Working{}}), agent("Codex", {State::NotConnected{}})})),
              "Claude Code working");
    EXPECT_EQ(Copy::AgentHealth::overallLine(
                  health({agent("Claude Code", {State::Working{}}), agent("Codex", {State::Working{}})})),
              "All agents working");
    EXPECT_EQ(Copy::AgentHealth::actionTitle(AgentHealth::Overall::needsFixing), "Fix in Settings");
}

TEST(CopyAgentHealth, AgentLines)
{
    const Instant now = platform::Calendar::utc().instant(2026, 3, 10, 12);
    struct Case {
        State state;
        const char* expected;
    };
    // Optional data picks the wording. Working without a time means not used yet, and an outdated
    // plugin without an installed version drops the number. An expired connection gives its reason
    // and ignores the 48 hours, while the unknown and refreshReused reasons give the age, which is
    // "just now" for an age of zero.
    const Case cases[] = {
        {{State::Working{now - hours(3)}}, "Last used 3 hours ago"},
        {{State::Working{std::nullopt}}, "Connected, not used yet"},
        {{State::Failing{now - minutes(5)}}, "Latest call failed 5 minutes ago"},
        {{State::PluginOutdated{"1.2.0", "1.3.0"}}, "Plugin 1.2.0 is out of date"},
        {{State::PluginOutdated{std::nullopt, "1.3.0"}}, "The plugin is out of date"},
        {{State::Disconnected{now - hours(48), AgentDisconnectReason::expired}}, "Disconnected after 90 days unused"},
        {{State::Disconnected{now - hours(48), AgentDisconnectReason::unknown}}, "Disconnected 2 days ago"},
        {{State::Disconnected{now, AgentDisconnectReason::refreshReused}}, "Disconnected just now"},
        {{State::ActiveNow{}}, "Active now"},
        {{State::PluginMissing{}}, "Kestrove plugin missing or out of date"},
        {{State::NotConnected{}}, "Not connected"},
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::AgentHealth::agentLine(c.state, now), c.expected);
}

TEST(CopyAgentHealth, InstructionsFollowTheStateAndTheAgent)
{
    // Builds a whole agent from a name and a state, the two inputs these cases vary. The result is
    // optional, so it can be compared with both nullopt and text.
    const auto instructions = [](const char* name, State state) {
        return Copy::AgentHealth::updateInstructions(agent(name, std::move(state)));
    };
    // A state that needs no repair gives nullopt, not an empty string, so a caller can tell that
    // there is nothing to show.
    EXPECT_EQ(instructions("Codex", {State::Working{}}), std::nullopt);
    EXPECT_EQ(instructions("Codex", {State::ActiveNow{}}), std::nullopt);
    EXPECT_EQ(instructions("Codex", {State::NotConnected{}}), std::nullopt);

    // Only the target version, 1.3.0, appears in the advice; the installed 1.2.0 is not repeated.
    EXPECT_EQ(instructions("Codex", {State::PluginOutdated{"1.2.0", "1.3.0"}}),
              "Update the Kestrove plugin to 1.3.0 in Codex: run codex plugin marketplace upgrade kestrove, then codex "
              "plugin add kestrove@kestrove, then restart Codex.");
    // With no known target version the "to" part drops out and the rest still reads as a sentence.
    EXPECT_EQ(instructions("Claude Code", {State::PluginOutdated{"1.2.0", std::nullopt}}),
              "Update the Kestrove plugin with /plugin in Claude Code, then restart Claude Code.");
    // Both versions are unset here, and the steps still follow from the agent's name.
    EXPECT_EQ(instructions("OpenCode", {State::PluginOutdated{}}),
              "Update the Kestrove plugin in OpenCode: remove it with opencode plugin remove, add the new release as "
              "the plugin's README shows, then restart OpenCode.");

    const Instant at = platform::Calendar::utc().instant(2026, 3, 10, 12);
    // The reason sets the first sentence and the agent's name sets the sign-in steps, so the two
    // can change independently.
    EXPECT_EQ(instructions("Claude Code", {State::Disconnected{at, AgentDisconnectReason::refreshReused}}),
              "Kestrove disconnected it because its sign-in was used twice, which can mean it leaked. In Claude Code, "
              "run /mcp, choose kestrove and Authenticate.");
    // An unknown reason shares the wording of an expired one here, whereas agentLine gives it an
    // age.
    EXPECT_EQ(instructions("Codex", {State::Disconnected{at, AgentDisconnectReason::unknown}}),
              "Kestrove disconnected it after 90 days unused. Run codex mcp login kestrove.");
    // Names match exactly: another letter case is another agent.
    EXPECT_EQ(instructions("claude code", {State::Disconnected{at, AgentDisconnectReason::expired}}),
              "Kestrove disconnected it after 90 days unused. Sign in to Kestrove again from claude code.");

    // The Codex text also covers a server that was added by hand, which has to be removed before
    // the plugin goes in.
    EXPECT_EQ(instructions("Codex", {State::PluginMissing{}}),
              "Install the Kestrove plugin in Codex with: codex plugin marketplace add tovra/kestrove-plugins, then "
              "codex plugin add kestrove@kestrove. If you added kestrove with codex mcp add, remove it first with "
              "codex mcp remove kestrove. Without the plugin, the board does not keep up with its work.");
    EXPECT_EQ(instructions("OpenCode", {State::PluginMissing{}}),
              "Install the Kestrove plugin in OpenCode with: opencode plugin add "
              "git+https://github.com/tovra/kestrove-plugins.git#path:/plugins/kestrove. Then restart OpenCode. "
              "Without it, the board does not keep up with its work.");
    // This state covers both a missing and an outdated plugin for Claude Code, hence "Install or
    // update".
    EXPECT_EQ(instructions("Claude Code", {State::PluginMissing{}}),
              "Install or update the Kestrove plugin with /plugin in Claude Code, then restart Claude Code. Without "
              "it, the board does not keep up with its work.");
    // There is no step for the user here, and the time of the failure doesn't show in the text.
    EXPECT_EQ(instructions("Codex", {State::Failing{at}}),
              "Its latest call failed on the Kestrove server, so its work may not show. This clears once a call works "
              "again.");
}

} // namespace
} // namespace kestrove
