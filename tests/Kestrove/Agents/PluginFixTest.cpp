/*
 * Checks the advice given for an agent's plugin: which fix a connection needs, the words and
 * buttons for that fix, and how both change while the model carries it out.
 * PluginFix::forConnection chooses from the agent's name, the health state and the model's
 * configuration scan. pluginFixText and pluginFixButtons then combine the chosen fix with what the
 * model knows about plans and running work. The first three tests use a model at rest, while the
 * last runs the model's tasks on a rig with a virtual clock and a scripted tool.
 */
#include "Kestrove/Agents/PluginFix.h"

#include "Kestrove/Model/AgentPluginModel.h"
#include "Platform/Time.h"
#include "tests/Kestrove/Agents/PluginModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kestrove;
using app::AgentPluginModel;
using app::PluginFix;
using app::PluginFixButton;
using app::AgentConfigurationScan;

namespace {

using FixState = AgentHealth::State;

// The name decides which agent's rules apply and is matched exactly: "Claude Code" can get a fix
// where "claude code" gets none.
AgentConnection pluginFixConnection(std::string agent)
{
    AgentConnection connection;
    connection.id = 4;
    connection.agentName = std::move(agent);
    return connection;
}

// No test starts a task on this model, so what it knows comes from the scan stored here and from
// plans a test adds. The fixed clock keeps now() the same between calls.
std::shared_ptr<AgentPluginModel> pluginFixModel(AgentConfigurationScan scan = {})
{
    auto plugins = std::make_shared<AgentPluginModel>(
        PluginUpdater{}, nullptr, std::make_shared<platform::FixedWallClock>(*platform::parseISO8601("2026-03-05T10:00:00Z")));
    plugins->store(std::move(scan));
    return plugins;
}

// The installed version comes first and the wanted one second, the same order as in
// PluginFix::Update.
const FixState outdated{FixState::PluginOutdated{"1.3.9", "1.4.0"}};
const FixState missing{FixState::PluginMissing{}};
const FixState working{FixState::Working{}};

TEST(PluginFixTest, ForConnectionPicksTheFixThatMatters)
{
    AgentConfigurationScan plain;
    plain.plainServers = {PlainMCPServer{"hand", std::nullopt}};
    plain.installedClaudePlugin = "1.4.0";
    AgentConfigurationScan off;
    off.turnedOff.emplace(PluginAgent::claudeCode, PluginOff::everywhere());
    // Has the same plain servers as above but no installed plugin version. That one difference
    // turns the answer from PlainServer into no fix.
    AgentConfigurationScan plainNoPlugin;
    plainNoPlugin.plainServers = plain.plainServers;

    struct Case {
        const char* name;
        std::string agent;
        FixState state;
        AgentConfigurationScan scan;
        std::optional<PluginFix> fix;
    };
    // The first row uses a state and a scan that do give Claude Code a fix, so only the agent's
    // name explains the empty result. Being turned off outranks the state: the same scan yields
    // TurnedOff for outdated and for working. For a missing plugin, a plain server together with
    // the installed version 1.4.0 yields a PlainServer fix that carries both.
    const std::vector<Case> cases = {
        {"another agent never", "OpenCode", outdated, off, std::nullopt},
        {"letter case counts", "claude code", outdated, {}, std::nullopt},
        {"working needs nothing", "Claude Code", working, {}, std::nullopt},
        {"outdated is updated", "Codex", outdated, {},
         PluginFix{PluginFix::Update{PluginAgent::codex, "1.3.9", "1.4.0"}}},
        {"turned off wins over outdated", "Claude Code", outdated, off,
         PluginFix{PluginFix::TurnedOff{PluginAgent::claudeCode, PluginOff::everywhere()}}},
        {"turned off even while working", "Claude Code", working, off,
         PluginFix{PluginFix::TurnedOff{PluginAgent::claudeCode, PluginOff::everywhere()}}},
        {"off for Claude Code only", "Codex", working, off, std::nullopt},
        {"plain servers make the plugin look missing", "Claude Code", missing, plain,
         PluginFix{PluginFix::PlainServer{plain.plainServers, "1.4.0"}}},
        {"plain servers without the plugin: really missing", "Claude Code", missing, plainNoPlugin, std::nullopt},
        {"plain servers only matter to Claude Code", "Codex", missing, plain, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plugins = pluginFixModel(c.scan);
        EXPECT_EQ(PluginFix::forConnection(pluginFixConnection(c.agent), c.state, *plugins), c.fix);
    }
}

TEST(PluginFixTest, IdleFixesExplainAndOfferTheirAction)
{
    // With no plan stored, the update is still offered; the next test covers the plans that take
    // its button away.
    const auto plugins = pluginFixModel();
    const auto now = plugins->now();
    const PluginFix update{PluginFix::Update{PluginAgent::claudeCode, "1.3.9", "1.4.0"}};
    auto text = app::pluginFixText(update, outdated, *plugins, "/home/ada", now);
    EXPECT_EQ(text.title, "Plugin 1.3.9 is out of date");
    EXPECT_EQ(text.explanation, "Kestrove can update it to 1.4.0 for you. Claude Code needs a restart after.");
    EXPECT_EQ(text.commands, "claude plugin marketplace update kestrove\nclaude plugin update kestrove@kestrove");
    EXPECT_TRUE(text.commandsFolded);
    // The parentheses around the vector keep the commas inside its braces from splitting the
    // macro's arguments.
    EXPECT_EQ(app::pluginFixButtons(update, *plugins, now),
              (std::vector<PluginFixButton>{{"Update", true, PluginFixButton::Does::update}}));

    // This server belongs to one folder, so the explanation names it, shortened by the home passed
    // in: /home/ada/site under /home/ada becomes ~/site.
    const PluginFix plain{PluginFix::PlainServer{{PlainMCPServer{"hand", "/home/ada/site"}}, "1.4.0"}};
    text = app::pluginFixText(plain, missing, *plugins, "/home/ada", now);
    EXPECT_EQ(text.title, "Plugin shows as missing");
    EXPECT_EQ(text.explanation, "The plugin is installed (1.4.0), but Claude Code also has a plain hand server for the "
                                "folder ~/site. Its calls don't name the plugin, so Kestrove counts it as missing. "
                                "Removing that server leaves the plugin's own connection.");
    EXPECT_TRUE(text.commandsFolded);
    EXPECT_EQ(app::pluginFixButtons(plain, *plugins, now),
              (std::vector<PluginFixButton>{{"Remove server\u2026", true, PluginFixButton::Does::confirmRemoval}}));

    // A plugin turned off by the organisation gets an explanation only, with neither commands nor
    // a button. The everywhere() case further down is also TurnedOff but does offer "Turn on".
    PluginOff organisation;
    organisation.places = {PluginOff::Organisation{}};
    const PluginFix managed{PluginFix::TurnedOff{PluginAgent::claudeCode, organisation}};
    text = app::pluginFixText(managed, working, *plugins, "/home/ada", now);
    EXPECT_EQ(text.title, "Plugin turned off");
    EXPECT_EQ(text.commands, std::nullopt) << "nothing to run against the organisation's settings";
    EXPECT_TRUE(app::pluginFixButtons(managed, *plugins, now).empty());

    const PluginFix off{PluginFix::TurnedOff{PluginAgent::codex, PluginOff::everywhere()}};
    text = app::pluginFixText(off, working, *plugins, "/home/ada", now);
    EXPECT_EQ(text.explanation, "The Kestrove plugin is turned off in Codex, so agents don't move cards. Kestrove can "
                                "turn it back on for you. Codex needs a restart after.");
    EXPECT_EQ(app::pluginFixButtons(off, *plugins, now),
              (std::vector<PluginFixButton>{{"Turn on", true, PluginFixButton::Does::turnOn}}));
}

TEST(PluginFixTest, AnUpdateThatCannotRunOffersTheTerminalCommands)
{
    const auto plugins = pluginFixModel();
    const PluginFix update{PluginFix::Update{PluginAgent::codex, "1.3.9", "1.4.0"}};
    struct Case {
        const char* name;
        PluginUpdatePlan plan;
        std::string explanation;
        std::string intro;
    };
    // Both plans leave the terminal as the only way, so the commands are unfolded and there is no
    // button. The intros differ because a Codex that is too old has no plugin command yet and must
    // be updated before the same two commands can work.
    const Case cases[] = {
        {"no tool", {PluginUpdatePlan::NotFound{}},
         "Kestrove couldn't find Codex on this computer, so it can't update the plugin for you.",
         "Run this in Terminal, then restart Codex:"},
        {"too old", {PluginUpdatePlan::TooOld{"0.1.2504"}},
         "The Codex on this computer (0.1.2504) has no plugin command, so Kestrove can't update it for you.",
         "Update Codex first, then run this and restart Codex:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plugins->storePlan(PluginAgent::codex, c.plan);
        const auto text = app::pluginFixText(update, outdated, *plugins, "/home/ada", plugins->now());
        EXPECT_EQ(text.explanation, c.explanation);
        EXPECT_EQ(text.commandsIntro, c.intro);
        EXPECT_EQ(text.commands, "codex plugin marketplace upgrade kestrove\ncodex plugin add kestrove@kestrove");
        EXPECT_FALSE(text.commandsFolded);
        EXPECT_TRUE(app::pluginFixButtons(update, *plugins, plugins->now()).empty());
    }
}

// Each phase of a fix, as a row shows it while the model runs the fix.
TEST(PluginFixTest, FixesMoveThroughTheirPhases)
{
    // Virtual time moves only when the rig advances it. start() returns once the task waits on a
    // tool, each tool run takes one virtual second, and finish() advances the clock until the
    // started tasks are done. Whatever is checked between start() and finish() is therefore the
    // running phase.
    test::PluginModelRig rig;
    const auto& plugins = *rig.plugins;
    const PluginFix update{PluginFix::Update{PluginAgent::claudeCode, "1.3.9", "1.4.0"}};
    // Text and buttons are worked out again on each call, so an unchanged fix and state can give
    // new results as the model's phase moves on.
    const auto text = [&](const PluginFix& fix, const FixState& state) {
        return app::pluginFixText(fix, state, plugins, rig.home.path().string(), rig.wall->now());
    };
    const auto buttons = [&](const PluginFix& fix) { return app::pluginFixButtons(fix, plugins, rig.wall->now()); };

    rig.start(rig.plugins->update(PluginAgent::claudeCode, "1.4.0", "https://work.example.com"));
    EXPECT_EQ(text(update, outdated).title, "Updating the Kestrove plugin to 1.4.0\u2026");
    EXPECT_EQ(buttons(update), (std::vector<PluginFixButton>{{"Updating", false, PluginFixButton::Does::update}}));
    rig.finish();
    // The state passed in is still outdated, because the row learns the new version only from the
    // agent's next call. The finished phase in the model changes the wording.
    EXPECT_EQ(text(update, outdated).title, "Updated to 1.4.0 on this computer");
    EXPECT_EQ(text(update, outdated).explanation,
              "Quit every Claude Code session and start it again. This row shows 1.4.0 after Claude Code's next call "
              "to Kestrove.");
    EXPECT_TRUE(buttons(update).empty());

    // The runner reads the script after its pause and keeps it for later runs, so each part of
    // this test sets its own before letting time pass.
    rig.runner->shared()->script = [](const ToolCommand&) { return ToolOutput{1, "Error: network is down\n"}; };
    rig.start(rig.plugins->update(PluginAgent::claudeCode, "1.4.0", "https://work.example.com"));
    rig.finish();
    auto failed = text(update, outdated);
    EXPECT_EQ(failed.title, "The update didn't finish");
    EXPECT_TRUE(failed.attention);
    EXPECT_EQ(failed.agentSaid, "Claude Code said:");
    // The tool's output ended with a newline, which is dropped from the quoted words.
    EXPECT_EQ(failed.agentWords, "Error: network is down");
    EXPECT_EQ(failed.commandsIntro, "Run this in Terminal instead, then restart Claude Code:");
    EXPECT_EQ(buttons(update), (std::vector<PluginFixButton>{{"Try again", true, PluginFixButton::Does::update}}));

    // Removing plain servers: the button waits while it runs; a refusal offers the commands.
    rig.home.write(".claude.json", R"({"mcpServers": {"hand": {"url": "https://work.example.com/mcp"}}})");
    rig.home.write(".claude/plugins/installed_plugins.json",
                   R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
    rig.home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
    rig.runner->shared()->script = [](const ToolCommand&) { return ToolOutput{1, "No MCP server named hand"}; };
    // The files are only on disk until now. refreshPlans() brings them into the model, where
    // forConnection finds the plain server and the installed version.
    rig.start(rig.plugins->refreshPlans("https://work.example.com"));
    rig.finish();
    const auto plain = PluginFix::forConnection(pluginFixConnection("Claude Code"), missing, plugins);
    ASSERT_TRUE(plain);
    rig.start(rig.plugins->removePlainServers("https://work.example.com"));
    // While the removal runs, the button is disabled but keeps its label, unlike the update
    // button, which changes to "Updating".
    EXPECT_EQ(buttons(*plain),
              (std::vector<PluginFixButton>{{"Remove server\u2026", false, PluginFixButton::Does::confirmRemoval}}));
    rig.finish();
    const auto refused = text(*plain, missing);
    EXPECT_EQ(refused.agentWords, "Couldn't remove it. Claude Code said: No MCP server named hand");
    EXPECT_EQ(refused.commandsIntro, "Or remove it yourself, then restart Claude Code:");
    // The server sits at the top level of .claude.json and not under a folder, hence the user
    // scope.
    EXPECT_EQ(refused.commands, "claude mcp remove hand --scope user");

    // Imitates a successful removal. The arguments exclude the executable, so for "claude mcp
    // remove hand" arguments[1] is "remove" and the file loses its server. The size check protects
    // the index for shorter commands.
    rig.runner->shared()->script = [&rig](const ToolCommand& command) {
        if (command.arguments.size() > 1 && command.arguments[1] == "remove") rig.home.write(".claude.json", "{}");
        return ToolOutput{0, {}};
    };
    rig.start(rig.plugins->removePlainServers("https://work.example.com"));
    rig.finish();
    // The server is gone from the file and the state is still missing, yet a fix has to come back:
    // the finished removal keeps the row, so that the restart advice stays visible.
    const auto afterwards = PluginFix::forConnection(pluginFixConnection("Claude Code"), missing, plugins);
    ASSERT_TRUE(afterwards) << "the row stays until Claude Code calls again";
    EXPECT_EQ(text(*afterwards, missing).explanation,
              "Removed. Restart Claude Code. This row clears after its next call to Kestrove.");
    EXPECT_TRUE(buttons(*afterwards).empty());
}

} // namespace
