/*
 * Drives the agent plugin model without starting a process: tool commands go to a scripted runner,
 * configuration comes from a temporary home, and time comes from a fixed clock. A test sets the
 * script and writes the home's files, spawns one of the model's tasks on a manual executor and
 * pumps it until it is done. It then checks the recorded command lines against the state the model
 * reports. Runner and model are built as a pair, so a test that replaces one has to replace the
 * other. Observers have to be connected after that, because they belong to one model object.
 */
#include "Kestrove/Model/AgentPluginModel.h"
#include "Kestrove/Agents/PluginFix.h"

#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "Platform/Files.h"
#include "Platform/Time.h"
#include "tests/KestroveKit/Agents/AgentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrove;
using app::AgentPluginModel;

namespace {

constexpr const char* pluginModelServer = "https://work.example.com";

// The parse result is dereferenced without a check, so pass only a well-formed ISO 8601 literal.
platform::Instant pluginModelAt(const char* text) { return *platform::parseISO8601(text); }

// A home with a claude and a codex tool in its ~/.local/bin, run through a scripted runner.
class AgentPluginModelTest : public ::testing::Test {
protected:
    test::TempFolder home;
    // Spawned work advances when a test pumps this executor, which lets a test act between
    // spawning a task and finishing it.
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<platform::FixedWallClock> wall =
        std::make_shared<platform::FixedWallClock>(pluginModelAt("2026-03-05T10:00:00Z"));
    // Declared ahead of the runner, whose callback reads it through this, so it is destroyed after
    // the runner member. By default a command exits with 0.
    test::FakeToolRunner::Script script = [](const ToolCommand&, std::chrono::milliseconds) {
        return test::exited(0);
    };
    std::shared_ptr<test::FakeToolRunner> runner;
    std::shared_ptr<AgentPluginModel> plugins;

    std::filesystem::path claude() const { return home.path() / ".local/bin/claude"; }
    std::filesystem::path codex() const { return home.path() / ".local/bin/codex"; }

    // Replaces the runner along with the model, so recorded calls, plans and signal connections of
    // the previous pair do not carry over.
    void makeModel()
    {
        // The callback looks the script up on each call instead of holding a copy, so a test can
        // assign a new script after SetUp and the existing runner follows it.
        runner = std::make_shared<test::FakeToolRunner>(
            [this](const ToolCommand& command, std::chrono::milliseconds limit) { return script(command, limit); });
        // The finder's check accepts exactly the two tool paths, so both tools count as present
        // although no test creates the files.
        ToolFinder finder{home.path(), std::nullopt, [this](const std::string& path) {
                              return path == claude().string() || path == codex().string();
                          }};
        plugins = std::make_shared<AgentPluginModel>(PluginUpdater{finder, runner, std::chrono::seconds(120)},
                                                     nullptr, wall);
        // Points the scan for configuration at the temporary home, where the tests write their
        // .claude files.
        plugins->setScanHome(home.path());
    }
    void SetUp() override { makeModel(); }

    // ASSERT_TRUE returns from this function only. When a task does not finish, the failure is
    // recorded but the calling test carries on with its next line.
    template <class T> void runToEnd(Task<T> task)
    {
        auto handle = spawn(std::static_pointer_cast<Executor>(executor), std::move(task));
        ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }));
    }
    // Argument lists in call order for both tools together. Use claudeCalls() where a Codex probe
    // may be among them.
    std::vector<std::vector<std::string>> runs() const { return runner->arguments(); }
    // What ran with Claude Code's tool (the plans probe Codex too).
    std::vector<test::FakeToolRunner::Call> claudeCalls() const
    {
        std::vector<test::FakeToolRunner::Call> calls;
        for (const auto& call : runner->calls())
            if (call.command.executable == claude()) calls.push_back(call);
        return calls;
    }
};

// Any command other than --version is taken for the help request and gets the case's text and
// status. The version answer stays the same, so the 0.46.0 expected in a TooOld plan can only come
// from cutting it out of "codex-cli 0.46.0".
ToolOutput pluginModelCodexProbe(const ToolCommand& command, const std::string& help, int helpStatus)
{
    if (command.arguments == std::vector<std::string>{"--version"}) return test::exited(0, "codex-cli 0.46.0");
    return test::exited(helpStatus, help);
}

TEST_F(AgentPluginModelTest, PlansFollowTheToolsAndCodexHelp)
{
    struct Case {
        const char* name;
        std::string codexHelp;
        int codexHelpStatus;
        PluginUpdatePlan codexPlan;
    };
    // Codex is ready only when its help succeeds and mentions upgrade. A help call that exits with
    // 2 and no text gives the same plan as help that lists only add: TooOld with the version, not
    // NotFound, because the tool itself was found.
    const std::vector<Case> cases = {
        {"help offers upgrade", "Commands: add, upgrade", 0, {PluginUpdatePlan::Ready{codex()}}},
        {"help without upgrade", "Commands: add", 0, {PluginUpdatePlan::TooOld{"0.46.0"}}},
        {"help fails", "", 2, {PluginUpdatePlan::TooOld{"0.46.0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds a reference to the current case, which is good only while the list of cases lives,
        // that is, within this test's body.
        script = [&c](const ToolCommand& command, std::chrono::milliseconds) {
            return pluginModelCodexProbe(command, c.codexHelp, c.codexHelpStatus);
        };
        makeModel();
        int changes = 0;
        // Connected after makeModel, since a connection to the earlier object would count nothing.
        QObject::connect(plugins.get(), &AgentPluginModel::changed, [&changes] { ++changes; });
        runToEnd(plugins->refreshPlans(pluginModelServer));
        ASSERT_EQ(plugins->plans().size(), 2u);
        // Claude is ready on the finder's word alone. The loop below confirms that no command was
        // spent on it.
        EXPECT_EQ(plugins->plans().at(PluginAgent::claudeCode), PluginUpdatePlan{PluginUpdatePlan::Ready{claude()}});
        EXPECT_EQ(plugins->plans().at(PluginAgent::codex), c.codexPlan);
        // Two plans are stored but observers hear of them once, so a refresh must publish its
        // result as a whole.
        EXPECT_EQ(changes, 1);
        for (const auto& call : runner->calls()) EXPECT_EQ(call.command.executable, codex()) << "claude is never run";
    }
}

TEST_F(AgentPluginModelTest, UpdatePhasesFromRunToRestart)
{
    // Phase and step as an observer would read them inside each changed signal. Reading them only
    // after the task would miss the updating phase altogether.
    std::vector<std::pair<AgentPluginModel::Phase, int>> seen;
    QObject::connect(plugins.get(), &AgentPluginModel::changed, [&] {
        seen.emplace_back(plugins->updatePhase(PluginAgent::claudeCode, "1.3.9", wall->now()),
                          plugins->updateRun(PluginAgent::claudeCode).step);
        // The overall flag has to agree with the agent's phase at the moment of each signal, not
        // just at the end.
        EXPECT_EQ(plugins->isUpdating(), seen.back().first == AgentPluginModel::Phase::updating);
    });
    EXPECT_EQ(plugins->updatePhase(PluginAgent::claudeCode, "1.3.9", wall->now()), AgentPluginModel::Phase::idle);

    runToEnd(plugins->update(PluginAgent::claudeCode, "1.4.0", pluginModelServer));

    // The marketplace is refreshed before the plugin is updated. In the other order the tool could
    // look for the release in an outdated listing.
    EXPECT_EQ(runs(), (std::vector<std::vector<std::string>>{{"plugin", "marketplace", "update", "kestrove"},
                                                             {"plugin", "update", "kestrove@kestrove"}}));
    for (const auto& call : runner->calls()) EXPECT_EQ(call.command.executable, claude());
    ASSERT_GE(seen.size(), 3u);
    // Steps count from 0. The first signal must already show step 0, while step 1 may turn up at
    // any later position, so extra signals in between do not break the test.
    EXPECT_EQ(seen[0], std::make_pair(AgentPluginModel::Phase::updating, 0));
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(AgentPluginModel::Phase::updating, 1)), seen.end());

    using Phase = AgentPluginModel::Phase;
    struct Case {
        const char* name;
        std::optional<std::string> running;
        std::chrono::hours later;
        Phase phase;
    };
    // After updating to 1.4.0 the model waits until the agent reports that version or the wait
    // runs out. With 1.3.9 running it still waits after 1 hour and has stopped by 25 hours. A
    // missing version counts as not restarted. The cases leave open where between 1 and 25 hours
    // the limit lies.
    const Case cases[] = {
        {"old plugin still running", "1.3.9", std::chrono::hours(1), Phase::awaitingRestart},
        {"no version reported yet", std::nullopt, std::chrono::hours(1), Phase::awaitingRestart},
        {"restarted on the release", "1.4.0", std::chrono::hours(1), Phase::idle},
        {"a day gone", "1.3.9", std::chrono::hours(25), Phase::idle},
    };
    // The clock is fixed, so this equals the time the model saw while updating, and each case's
    // offset is exact.
    const auto updatedAt = wall->now();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plugins->updatePhase(PluginAgent::claudeCode, c.running, updatedAt + c.later), c.phase);
    }
    EXPECT_EQ(plugins->updatePhase(PluginAgent::codex, "1.3.9", updatedAt), Phase::idle) << "only the agent updated";
}

TEST_F(AgentPluginModelTest, FailedUpdateKeepsTheAgentsWordsAndMayBeTriedAgain)
{
    script = [](const ToolCommand&, std::chrono::milliseconds) {
        return test::exited(1, "Error: marketplace 'kestrove' not found\n");
    };
    runToEnd(plugins->update(PluginAgent::claudeCode, "1.4.0", pluginModelServer));
    // Had the run gone on after the failing marketplace command, a second argument list would be
    // recorded here.
    EXPECT_EQ(runs().size(), 1u) << "the second step does not run";
    EXPECT_EQ(plugins->updatePhase(PluginAgent::claudeCode, "1.3.9", wall->now()), AgentPluginModel::Phase::failed);
    const auto failure = plugins->updateRun(PluginAgent::claudeCode).failure;
    ASSERT_TRUE(failure);
    // The tool's output ends in a line break and the stored message does not. The wording survives
    // otherwise, and the missing marketplace is reported as a flag of its own.
    EXPECT_EQ(failure->message, "Error: marketplace 'kestrove' not found");
    EXPECT_TRUE(failure->marketplaceMissing);

    // Only the script changes; the model is the one that just failed. An earlier failure must
    // therefore neither block a new update nor show through once it has worked.
    script = [](const ToolCommand&, std::chrono::milliseconds) { return test::exited(0); };
    runToEnd(plugins->update(PluginAgent::claudeCode, "1.4.0", pluginModelServer));
    EXPECT_EQ(plugins->updatePhase(PluginAgent::claudeCode, "1.3.9", wall->now()),
              AgentPluginModel::Phase::awaitingRestart);
}

TEST_F(AgentPluginModelTest, UpdateWithoutAToolRunsNothing)
{
    // Rejects every path, so neither tool can be found. The pair is built by hand because
    // makeModel would bring back the finder that accepts both.
    ToolFinder nowhere{home.path(), std::nullopt, [](const std::string&) { return false; }};
    runner = std::make_shared<test::FakeToolRunner>(script);
    plugins = std::make_shared<AgentPluginModel>(PluginUpdater{nowhere, runner, std::chrono::seconds(120)}, nullptr,
                                                 wall);
    runToEnd(plugins->update(PluginAgent::claudeCode, "1.4.0", pluginModelServer));
    EXPECT_TRUE(runs().empty());
    // No refreshPlans ran in this test, so the update itself has to store the NotFound plan. The
    // phase then stays idle instead of failed, since no command was tried.
    EXPECT_EQ(plugins->plans().at(PluginAgent::claudeCode), PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    EXPECT_EQ(plugins->updatePhase(PluginAgent::claudeCode, "1.3.9", wall->now()), AgentPluginModel::Phase::idle);
}

TEST_F(AgentPluginModelTest, RemovingPlainServersRunsClaudesRemovalPerEntryThenRescans)
{
    const auto folder = home.path() / "site";
    std::filesystem::create_directories(folder);
    // Two entries point at the same server: "hand" at the top level, which is Claude Code's user
    // scope, and "kest" under a project folder, its local scope. The folder's real path is the
    // key, so the removal can be checked against it.
    const std::string withServers = R"({"mcpServers": {"hand": {"url": "https://work.example.com/mcp"}},
        "projects": {")" + folder.string() + R"(": {"mcpServers": {"kest": {"url": "https://work.example.com/mcp"}}}}})";
    home.write(".claude.json", withServers);
    home.write(".claude/plugins/installed_plugins.json", R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
    home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
    // Claude Code removes the entry it is asked for; here both, once the second call comes.
    script = [this](const ToolCommand& command, std::chrono::milliseconds) {
        // The script also answers the Codex probes, hence the check on the executable. The size is
        // checked before index 2 is read because other commands may have fewer arguments.
        if (command.executable == claude() && command.arguments.size() > 2 && command.arguments[2] == "kest")
            home.write(".claude.json", "{}");
        return test::exited(0);
    };
    runToEnd(plugins->refreshPlans(pluginModelServer));
    ASSERT_EQ(plugins->plainServers().size(), 2u);

    runToEnd(plugins->removePlainServers(pluginModelServer));

    const auto calls = claudeCalls();
    // Exactly two calls also means that refreshing the plans and rescanning ran nothing with
    // Claude's tool.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command.arguments, (std::vector<std::string>{"mcp", "remove", "hand", "--scope", "user"}));
    // A user entry does not depend on a folder, so no working directory is set. Claude Code finds
    // local entries by the folder it runs in, so the call for "kest" must start in that project.
    EXPECT_EQ(calls[0].command.directory, std::nullopt);
    EXPECT_EQ(calls[1].command.arguments, (std::vector<std::string>{"mcp", "remove", "kest", "--scope", "local"}));
    EXPECT_EQ(calls[1].command.directory, folder);
    EXPECT_FALSE(plugins->isRemovingServers());
    ASSERT_TRUE(plugins->removal());
    EXPECT_TRUE(plugins->removal()->worked);
    EXPECT_EQ(plugins->removal()->message, std::nullopt);
    EXPECT_TRUE(plugins->plainServers().empty()) << "the rescan after the removal";
}

TEST_F(AgentPluginModelTest, AFailedRemovalKeepsTheFirstComplaintAndTheEntries)
{
    home.write(".claude.json", R"({"mcpServers": {"hand": {"url": "https://work.example.com/mcp"}}})");
    script = [](const ToolCommand&, std::chrono::milliseconds) { return test::exited(1, "No MCP server named hand\n"); };
    runToEnd(plugins->refreshPlans(pluginModelServer));
    bool sawRemoving = false;
    // The flag is gathered with "or" because a later signal, sent when the removal ends, reports
    // false and would otherwise wipe out what was seen.
    QObject::connect(plugins.get(), &AgentPluginModel::changed,
                     [&] { sawRemoving = sawRemoving || plugins->isRemovingServers(); });

    runToEnd(plugins->removePlainServers(pluginModelServer));

    EXPECT_TRUE(sawRemoving);
    EXPECT_FALSE(plugins->isRemovingServers());
    ASSERT_TRUE(plugins->removal());
    EXPECT_FALSE(plugins->removal()->worked);
    EXPECT_EQ(plugins->removal()->message, "No MCP server named hand");
    // The script leaves .claude.json untouched, so the entry must still be listed after the
    // failure.
    EXPECT_EQ(plugins->plainServers().size(), 1u);
}

TEST_F(AgentPluginModelTest, TurningOnRunsTheToolAndKeepsSayingSoUntilTheAgentCalls)
{
    // The plugin is installed but disabled in the settings, and these two files together make the
    // scan report it as turned off.
    home.write(".claude/plugins/installed_plugins.json", R"({"plugins": {"kestrove@kestrove": [{"version": "1.4.0"}]}})");
    home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": false}})");
    // Stands in for the tool's effect: any Claude command flips the setting on disk, so the check
    // after turnOn passes only if the model reads the file again.
    script = [this](const ToolCommand& command, std::chrono::milliseconds) {
        if (command.executable == claude())
            home.write(".claude/settings.json", R"({"enabledPlugins": {"kestrove@kestrove": true}})");
        return test::exited(0);
    };
    runToEnd(plugins->refreshPlans(pluginModelServer));
    ASSERT_TRUE(plugins->turnedOff().contains(PluginAgent::claudeCode));

    runToEnd(plugins->turnOn(PluginAgent::claudeCode, pluginModelServer));

    ASSERT_FALSE(claudeCalls().empty());
    for (const auto& call : claudeCalls()) EXPECT_EQ(call.command.arguments.front(), "plugin");
    EXPECT_EQ(plugins->turnOnRun(PluginAgent::claudeCode).phase, AgentPluginModel::TurnOnPhase::turnedOn);
    EXPECT_FALSE(plugins->turnedOff().contains(PluginAgent::claudeCode)) << "rescanned";
    // With no call known from the agent, turning on stays pending. A call 5 minutes after the
    // fixed now, the time of turning on, ends it.
    EXPECT_TRUE(plugins->turnOnPending(PluginAgent::claudeCode, std::nullopt));
    EXPECT_FALSE(plugins->turnOnPending(PluginAgent::claudeCode, wall->now() + std::chrono::minutes(5)))
        << "the agent called since";
}

TEST_F(AgentPluginModelTest, AModelGoneMidRunStoresNothing)
{
    home.write(".claude.json", R"({"mcpServers": {"hand": {"url": "https://work.example.com/mcp"}}})");
    auto task = plugins->refreshPlans(pluginModelServer);
    auto handle = spawn(std::static_pointer_cast<Executor>(executor), std::move(task));
    // Drops the fixture's reference after the task was spawned and before the executor is pumped.
    // The task has to cope with the model being gone and still finish, or runUntil returns false.
    plugins.reset();
    EXPECT_TRUE(executor->runUntil([&] { return handle.done(); }));
}

} // namespace
