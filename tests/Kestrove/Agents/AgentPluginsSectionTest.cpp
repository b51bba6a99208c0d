#include "Kestrove/Agents/AgentPluginsSection.h"

#include "tests/Kestrove/Agents/PluginModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::agentPluginRowFace;

TEST(AgentPluginsSectionFace, EachAgentSaysWhereItsPluginStands)
{
    PluginModelRig rig;
    const auto& plugins = *rig.plugins;
    rig.home.write(".claude/plugins/installed_plugins.json",
                   R"({"plugins": {"kestrove@kestrove": [{"version": "1.3.9"}]}})");
    rig.home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
    rig.start(rig.plugins->refreshPlans("https://work.example.com"));
    rig.finish();

    auto claude = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.3.9"));
    EXPECT_EQ(claude.status, "Installed and up to date");
    EXPECT_EQ(claude.action, std::nullopt);
    claude = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.4.0"));
    EXPECT_EQ(claude.status, "Out of date. Update it from its row under Connected agents.");
    EXPECT_TRUE(claude.attention);

    // Codex's copy answers its marketplace help without "upgrade": too old for the plugin.
    auto codex = agentPluginRowFace(PluginAgent::codex, plugins, std::nullopt);
    EXPECT_EQ(codex.status, "The Codex on this computer has no plugin command. Update Codex, then come back here. "
                            "Kestrove looks again when this window comes forward.");
    EXPECT_EQ(codex.action, std::nullopt);

    rig.plugins->storePlan(PluginAgent::codex, PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    codex = agentPluginRowFace(PluginAgent::codex, plugins, std::nullopt);
    EXPECT_EQ(codex.guide, "Get Codex");
    EXPECT_EQ(codex.guideAddress, "https://developers.openai.com/codex/cli");

    app::AgentConfigurationScan off;
    off.turnedOff.emplace(PluginAgent::claudeCode, PluginOff::everywhere());
    off.installedClaudePlugin = "1.4.0";
    rig.plugins->store(off);
    claude = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.4.0"));
    EXPECT_EQ(claude.status, "Turned off in Claude Code. Turn it on from its row under Connected agents.");
}

TEST(AgentPluginsSectionFace, InstallRunsTheStepsWithTheAgentsToolAndOffersThemAfterAFailure)
{
    PluginModelRig rig;
    const auto& plugins = *rig.plugins;
    rig.runner->shared()->script = [](const ToolCommand& command) {
        return command.arguments.size() > 1 && command.arguments[1] == "install"
                   ? ToolOutput{1, "Error: network is down\n"}
                   : ToolOutput{0, {}};
    };
    rig.start(rig.plugins->refreshPlans("https://work.example.com"));
    rig.finish();
    auto face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::nullopt);
    EXPECT_EQ(face.status, "No Kestrove plugin yet. Install adds it and its MCP, then opens sign-in in your browser.");
    EXPECT_EQ(face.action, "Install");

    rig.runner->shared()->calls.clear();
    rig.start(rig.plugins->install(PluginAgent::claudeCode, "https://work.example.com"));
    face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::nullopt);
    EXPECT_EQ(face.status, "Installing\u2026");
    EXPECT_FALSE(face.actionEnabled);
    rig.finish();
    ASSERT_FALSE(rig.runner->shared()->calls.empty());
    for (const auto& call : rig.runner->shared()->calls)
        EXPECT_EQ(call.executable, rig.claude()) << "only the agent's own tool runs";
    EXPECT_EQ(rig.runner->shared()->calls.back().arguments[1], "install") << "nothing runs after the failed step";
    face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::nullopt);
    EXPECT_EQ(face.status, "The install didn\u2019t finish");
    EXPECT_EQ(face.agentWords, "Error: network is down");
    EXPECT_EQ(face.action, "Try again");
    ASSERT_TRUE(face.commands);
    EXPECT_TRUE(face.commands->starts_with("claude plugin marketplace add ")) << *face.commands;

    rig.runner->shared()->script = [&rig](const ToolCommand& command) {
        // As Claude Code does: the plugin is listed and turned on.
        if (command.executable == rig.claude() && command.arguments.size() > 1 && command.arguments[1] == "install") {
            rig.home.write(".claude/plugins/installed_plugins.json",
                           R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
            rig.home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
        }
        return ToolOutput{0, {}};
    };
    rig.start(rig.plugins->install(PluginAgent::claudeCode, "https://work.example.com"));
    rig.finish();
    face = agentPluginRowFace(PluginAgent::claudeCode, plugins, std::string("1.4.0"));
    EXPECT_EQ(face.status, "Installed on this computer. Approve the connection here when Kestrove asks.");
}

} // namespace
} // namespace kestrove::test
