/*
 * Exercises how the plugin is installed, updated and removed by running the agents' own
 * command-line tools. A FakeToolRunner takes the place of real processes: it answers each command
 * from a script and logs it, and the tests compare both the returned value and the log. A plan
 * first picks an executable; update, runSteps and removePlainServer then take that path as given.
 * Progress callbacks note the index of each step as it begins. The log is read after runToEnd
 * returns, when the task has finished.
 */
#include "AgentTestSupport.h"

#include "KestroveKit/Agents/PluginStep.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "Platform/Process.h"
#include "kestrove/BuildConfig.h"

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono_literals;

namespace kestrove {
namespace {

using test::exited;
using test::FakeToolRunner;
using test::runToEnd;
using Args = std::vector<std::string>;

// The set plays the file system: a path is executable exactly when it is listed. The lambda holds
// its own copy, so the finder can outlive the argument.
ToolFinder finderWith(std::set<std::string> executables)
{
    return ToolFinder{"/home/ann", std::nullopt,
                      [executables](const std::string& path) { return executables.count(path) > 0; }};
}

// Tests that pass an executable directly can leave the set empty, since they don't search for one.
// The runner stays shared with the test, which reads its log afterwards. The 120 seconds reappear
// in the expected time-out messages.
PluginUpdater updaterWith(std::shared_ptr<FakeToolRunner> runner, std::set<std::string> executables = {})
{
    return PluginUpdater{finderWith(std::move(executables)), runner, 120s};
}

// Gives a callback that appends to a list the test also holds, so the order of the steps can be
// compared after the run.
StepProgress recordingProgress(std::shared_ptr<std::vector<int>> seen)
{
    // This lambda is a plain function, not a coroutine: the index is stored at the call, before
    // the returned task is awaited. The inner coroutine captures nothing, so it can't refer to a
    // closure that is already destroyed.
    return [seen](int index) -> Task<void> {
        seen->push_back(index);
        return []() -> Task<void> { co_return; }();
    };
}

TEST(PluginUpdaterTest, ClaudePlanTakesTheFirstCopyWithoutRunningIt)
{
    auto runner = std::make_shared<FakeToolRunner>([](const ToolCommand&, auto) { return exited(0); });
    // Without a copy the plan is a value of its own kind, not an error.
    EXPECT_EQ(runToEnd(updaterWith(runner).plan(PluginAgent::claudeCode)),
              PluginUpdatePlan{PluginUpdatePlan::NotFound{}});
    // Both places hold a copy, and the one under the home folder wins.
    const auto updater = updaterWith(runner, {"/usr/local/bin/claude", "/home/ann/.local/bin/claude"});
    EXPECT_EQ(runToEnd(updater.plan(PluginAgent::claudeCode)),
              PluginUpdatePlan{PluginUpdatePlan::Ready{"/home/ann/.local/bin/claude"}});
    // Neither plan may start a tool: for this agent, being found is enough.
    EXPECT_TRUE(runner->calls().empty());
}

TEST(PluginUpdaterTest, CodexPlanProbesCopiesUntilOneCanUpgrade)
{
    const std::string oldCopy = "/home/ann/.local/bin/codex";
    const std::string newCopy = "/usr/local/bin/codex";
    // The answer depends on the copy asked, so the log shows where the search gave up on the first
    // and moved on. Both paths are captured by reference and live until the end of the test.
    auto runner = std::make_shared<FakeToolRunner>([&](const ToolCommand& command, auto) {
        const bool old = command.executable == oldCopy;
        if (command.arguments == Args{"--version"}) return exited(0, old ? "codex-cli 0.1.2504" : "codex-cli 0.46.0");
        // The capital U is deliberate input: the other test answers with a lower-case "upgrade",
        // and both must be recognised.
        return exited(0, "Commands:\n  add\n  Upgrade  update marketplaces\n");
    });
    EXPECT_EQ(runToEnd(updaterWith(runner, {oldCopy, newCopy}).plan(PluginAgent::codex)),
              PluginUpdatePlan{PluginUpdatePlan::Ready{newCopy}});
    const auto calls = runner->calls();
    // The old copy is ruled out by its version alone, so it costs one run. The new one costs two:
    // its version, then its marketplace help.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].command.executable, oldCopy);
    EXPECT_EQ(calls[1].command.executable, newCopy);
    EXPECT_EQ(calls[2].command.arguments, (Args{"plugin", "marketplace", "--help"}));
    for (const auto& call : calls) {
        // Probes have their own short limit, not the updater's 120 seconds.
        EXPECT_EQ(call.timeout, 15s);
        EXPECT_EQ(call.command.directory, std::nullopt);
    }
}

TEST(PluginUpdaterTest, CodexPlanIsTooOldWhenNoCopyCanUpgrade)
{
    // With a single copy there is no other to fall back on, so each case ends after its two
    // probes.
    const std::string copy = "/usr/local/bin/codex";
    struct Case {
        std::function<ToolOutput(const ToolCommand&)> answer;
        PluginUpdatePlan expected;
    };
    // The word "upgrade" counts only with exit status 0, which is why the first case is refused
    // although its output has it.
    const Case cases[] = {
        // The help exits 2: too old, with the version it reported.
        {[](const ToolCommand& c) { return c.arguments == Args{"--version"} ? exited(0, "0.30.1") : exited(2, "upgrade"); },
         PluginUpdatePlan{PluginUpdatePlan::TooOld{"0.30.1"}}},
        // Neither probe works: too old without a version.
        {[](const ToolCommand& c) -> ToolOutput {
             // Both kinds of exception, a time-out and a tool that can't start, must end in a plan
             // and not leave the coroutine.
             if (c.arguments == Args{"--version"}) throw ToolRunError();
             throw platform::ProcessError("cannot run", std::make_error_code(std::errc::permission_denied));
         },
         PluginUpdatePlan{PluginUpdatePlan::TooOld{std::nullopt}}},
        // No version in the output: still probed, and ready.
        {[](const ToolCommand& c) { return c.arguments == Args{"--version"} ? exited(0, "dev build") : exited(0, "upgrade"); },
         PluginUpdatePlan{PluginUpdatePlan::Ready{copy}}},
    };
    for (const auto& c : cases) {
        auto runner = std::make_shared<FakeToolRunner>([&](const ToolCommand& command, auto) { return c.answer(command); });
        EXPECT_EQ(runToEnd(updaterWith(runner, {copy}).plan(PluginAgent::codex)), c.expected);
        // A version that is missing or couldn't be read doesn't skip the help probe.
        EXPECT_EQ(runner->calls().size(), 2u);
    }
}

TEST(PluginUpdaterTest, VersionsCompareNumerically)
{
    struct Case {
        const char* a;
        const char* b;
        bool older;
    };
    // Parts compare as numbers, so 1.10 is newer than 1.9 and 2 is older than 10. Missing parts
    // count as zero, making 0.2 equal to 0.2.0. An empty part is skipped, not read as zero: "1..4"
    // is 1.4, whereas 1.0.4 would be older. Text without numbers is older than 0.2.
    const Case cases[] = {
        {"0.1.2504", "0.2", true}, {"0.2", "0.2.0", false}, {"1.10", "1.9", false}, {"abc", "0.2", true},
        {"1.3.9", "1.4.0", true},  {"1.4.0", "1.4.0", false}, {"1..4", "1.4", false}, {"2", "10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(PluginUpdater::isOlderVersion(c.a, c.b), c.older);
    }
    // The version ends where digits and dots end, so the suffix is cut off.
    EXPECT_EQ(PluginUpdater::versionIn("codex-cli 0.46.0-alpha"), "0.46.0");
    // "1." is passed over because no digit follows its dot, and the first full match wins over the
    // later 3.4.1.
    EXPECT_EQ(PluginUpdater::versionIn("v1. then 2.5 and 3.4.1"), "2.5");
    // A lone number isn't a version; at least one dot with digits on both sides is needed.
    EXPECT_EQ(PluginUpdater::versionIn("build 12"), std::nullopt);
}

TEST(PluginUpdaterTest, UpdateRunsBothStepsAndReportsTheFirstFailure)
{
    struct Case {
        std::string name;
        // The zero-based call number lets a case fail in the second step only.
        std::function<ToolOutput(std::size_t call)> answer;
        PluginUpdateResult expected;
        // Step indexes are reported before the outcome is known, so the failing step is included.
        std::vector<int> progress;
    };
    // The message is the last line with text, so "Updating..." is dropped, and output of blank
    // lines gives no message. The flag for a missing marketplace can be set by the first step
    // alone: "not found" from the second leaves it false. Exceptions become failures too, a
    // time-out with the limit in words, a failed start with the exception's own message.
    const Case cases[] = {
        {"both succeed", [](std::size_t) { return exited(0); }, {PluginUpdateResult::Updated{}}, {0, 1}},
        {"marketplace unknown",
         [](std::size_t) { return exited(1, "Updating...\nError: Marketplace 'kestrove' not found\n"); },
         {PluginUpdateResult::Failed{"Error: Marketplace 'kestrove' not found", true}},
         {0}},
        {"second step says not found",
         [](std::size_t call) { return call == 0 ? exited(0) : exited(1, "plugin not found"); },
         {PluginUpdateResult::Failed{"plugin not found", false}},
         {0, 1}},
        {"silent failure", [](std::size_t) { return exited(1, "\n"); }, {PluginUpdateResult::Failed{std::nullopt, false}}, {0}},
        {"time limit", [](std::size_t) -> ToolOutput { throw ToolRunError(); },
         {PluginUpdateResult::Failed{"It took more than 120 seconds and was stopped.", false}},
         {0}},
        {"cannot start",
         [](std::size_t) -> ToolOutput {
             throw platform::ProcessError("cannot run claude: permission denied",
                                          std::make_error_code(std::errc::permission_denied));
         },
         {PluginUpdateResult::Failed{"cannot run claude: permission denied", false}},
         {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto count = std::make_shared<std::size_t>(0);
        auto runner = std::make_shared<FakeToolRunner>([&, count](const ToolCommand&, auto) { return c.answer((*count)++); });
        auto seen = std::make_shared<std::vector<int>>();
        const auto result =
            runToEnd(updaterWith(runner).update(PluginAgent::claudeCode, "/bin/claude", recordingProgress(seen)));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(*seen, c.progress);
        // Each step is one run, so the number of runs must match the number of progress reports;
        // nothing runs after a failure.
        EXPECT_EQ(runner->calls().size(), c.progress.size());
    }
}

TEST(PluginUpdaterTest, UpdateStepsOfEachAgent)
{
    auto runner = std::make_shared<FakeToolRunner>([](const ToolCommand&, auto) { return exited(0); });
    // A null progress callback is allowed and simply means that nobody is told.
    runToEnd(updaterWith(runner).update(PluginAgent::codex, "/bin/codex", nullptr));
    // For Codex the second step is "plugin add" again, not an update command.
    EXPECT_EQ(runner->arguments(),
              (std::vector<Args>{{"plugin", "marketplace", "upgrade", "kestrove"}, {"plugin", "add", "kestrove@kestrove"}}));
    // Update steps use the limit from the constructor, unlike the probes and the removal.
    EXPECT_EQ(runner->calls()[0].timeout, 120s);
    EXPECT_EQ(runner->calls()[0].command.executable, "/bin/codex");
}

TEST(PluginUpdaterTest, RemovingAHandMadeEntry)
{
    struct Case {
        PlainMCPServer server;
        std::function<ToolOutput()> answer;
        std::optional<std::string> message;
        Args arguments;
        // Set together with the local scope: an entry that belongs to a folder has to be removed
        // from within it. Without a folder the scope is user and the working directory is left
        // open.
        std::optional<std::filesystem::path> directory;
    };
    // As with turning on, the tool's trimmed words come first, then a fixed sentence if it said
    // nothing, and a separate one for a time-out.
    const Case cases[] = {
        {{"kestrove", "/home/ann/app"}, [] { return exited(0); }, std::nullopt,
         Args{"mcp", "remove", "kestrove", "--scope", "local"}, std::filesystem::path("/home/ann/app")},
        {{"ks", std::nullopt}, [] { return exited(1, "No MCP server named ks\n"); }, "No MCP server named ks",
         Args{"mcp", "remove", "ks", "--scope", "user"}, std::nullopt},
        {{"ks", std::nullopt}, [] { return exited(1); }, "Claude Code couldn't remove it.",
         Args{"mcp", "remove", "ks", "--scope", "user"}, std::nullopt},
        {{"ks", std::nullopt}, []() -> ToolOutput { throw ToolRunError(); }, "Claude Code didn't answer in time.",
         Args{"mcp", "remove", "ks", "--scope", "user"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.id());
        auto runner = std::make_shared<FakeToolRunner>([&](const ToolCommand&, auto) { return c.answer(); });
        EXPECT_EQ(runToEnd(updaterWith(runner).removePlainServer(c.server, "/bin/claude")), c.message);
        ASSERT_EQ(runner->calls().size(), 1u);
        EXPECT_EQ(runner->calls()[0].command.arguments, c.arguments);
        EXPECT_EQ(runner->calls()[0].command.directory, c.directory);
        // The removal has its own 30 seconds, whatever limit the updater was built with.
        EXPECT_EQ(runner->calls()[0].timeout, 30s);
    }
}

TEST(PluginUpdaterTest, MarketplaceMissingAndManualCommands)
{
    // Several wordings must be recognised in either letter case, because the agents have no common
    // error code for it. A network failure must not match, as adding the marketplace again
    // wouldn't help there.
    for (const char* output : {"Marketplace NOT FOUND", "no marketplace named x", "Unknown marketplace", "path does not exist"})
        EXPECT_TRUE(PluginUpdater::marketplaceMissing(output)) << output;
    EXPECT_FALSE(PluginUpdater::marketplaceMissing("network unreachable"));

    // Taken from the build settings, so the expected text follows a build with another
    // marketplace.
    const std::string source = build::pluginMarketplace;
    // The flag chooses between a first installation, which adds the marketplace, and an update,
    // which refreshes it. For Codex the second line is the same either way.
    EXPECT_EQ(manualInstallCommands(PluginAgent::claudeCode, true),
              "claude plugin marketplace add " + source + "\nclaude plugin install kestrove@kestrove");
    EXPECT_EQ(manualInstallCommands(PluginAgent::codex, true),
              "codex plugin marketplace add " + source + "\ncodex plugin add kestrove@kestrove");
    EXPECT_EQ(manualInstallCommands(PluginAgent::claudeCode, false),
              "claude plugin marketplace update kestrove\nclaude plugin update kestrove@kestrove");
    EXPECT_EQ(manualInstallCommands(PluginAgent::codex, false),
              "codex plugin marketplace upgrade kestrove\ncodex plugin add kestrove@kestrove");
}

TEST(PluginRestartTest, PendingWithinADayUntilTheNewVersionReports)
{
    // A fixed instant keeps the test independent of the clock.
    const platform::Instant updated = std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + 10h;
    // The arguments are the version installed, when that happened, the version last reported, and
    // now. Pending ends when the new version reports or when a day has passed, even if the old one
    // is still reporting.
    EXPECT_TRUE(PluginRestart::isPending("1.4.0", updated, "1.3.9", updated + 1h));
    EXPECT_FALSE(PluginRestart::isPending("1.4.0", updated, "1.4.0", updated + 1h));
    EXPECT_FALSE(PluginRestart::isPending("1.4.0", updated, "1.3.9", updated + 25h));
    // No reported version counts as not yet restarted, with the same half-open day: pending one
    // second before 24 hours, over at 24 hours.
    EXPECT_TRUE(PluginRestart::isPending("1.4.0", updated, std::nullopt, updated + 24h - 1s));
    EXPECT_FALSE(PluginRestart::isPending("1.4.0", updated, std::nullopt, updated + 24h));
}

// Install steps

TEST(PluginStepTest, StepsPerNeed)
{
    using Need = SetupAgentStatus::Need;
    const std::string source = build::pluginMarketplace;
    const std::string defaultServer = build::defaultServer;
    // Keeps just the arguments, so lists compare compactly; the failure kinds and the sign-in mark
    // are checked separately below.
    auto argumentsOf = [](const std::vector<PluginStep>& steps) {
        std::vector<Args> out;
        for (const auto& step : steps)
            out.push_back(step.arguments);
        return out;
    };
    const Args addMarketplace{"plugin", "marketplace", "add", source};
    const Args claudeLogin{"mcp", "login", "plugin:kestrove:kestrove"};

    // The trailing slash is removed before the address goes into server_url.
    EXPECT_EQ(argumentsOf(PluginStep::steps(Need::install, "https://work.example.com/", PluginAgent::claudeCode)),
              (std::vector<Args>{addMarketplace,
                                 {"plugin", "install", "kestrove@kestrove", "--config", "server_url=https://work.example.com"},
                                 claudeLogin}));
    // The default server needs no --config argument, and a trailing slash must not make it look
    // like a different one.
    for (const std::string& server : {defaultServer, defaultServer + "/"}) {
        // These three needs lead to the same full list, ending in the sign-in.
        for (Need need : {Need::install, Need::firstCall, Need::nothing}) {
            EXPECT_EQ(argumentsOf(PluginStep::steps(need, server, PluginAgent::claudeCode)),
                      (std::vector<Args>{addMarketplace, {"plugin", "install", "kestrove@kestrove"}, claudeLogin}));
        }
    }
    // Remnants are removed before the marketplace and plugin are added. The address given here
    // appears in none of the Codex commands.
    const auto codexAdd = PluginStep::steps(Need::addPlugin, "https://work.example.com", PluginAgent::codex);
    EXPECT_EQ(argumentsOf(codexAdd), (std::vector<Args>{{"mcp", "remove", "kestrove"},
                                                        {"plugin", "marketplace", "remove", "kestrove"},
                                                        addMarketplace,
                                                        {"plugin", "add", "kestrove@kestrove"},
                                                        {"mcp", "login", "kestrove"}}));
    // The removals may fail because there is nothing to remove, which mustn't stop the
    // installation.
    EXPECT_EQ(codexAdd[0].failure, PluginStep::Failure::ignored());
    EXPECT_EQ(codexAdd[1].failure, PluginStep::Failure::ignored());
    // If adding the marketplace fails, the same removal runs once more before the second attempt.
    EXPECT_EQ(codexAdd[2].failure, PluginStep::Failure::retriedAfter(codexAdd[1]));
    EXPECT_EQ(codexAdd[3].failure, PluginStep::Failure::stops());
    EXPECT_TRUE(codexAdd[4].isSignIn);
    EXPECT_FALSE(codexAdd[3].isSignIn);
    EXPECT_EQ(codexAdd[4].commandText("codex"), "codex mcp login kestrove");

    // Must equal updateSteps, so an update does the same by either route.
    EXPECT_EQ(argumentsOf(PluginStep::steps(Need::updatePlugin, defaultServer, PluginAgent::codex)),
              updateSteps(PluginAgent::codex));
    EXPECT_EQ(argumentsOf(PluginStep::steps(Need::signInAgain, defaultServer, PluginAgent::claudeCode)),
              (std::vector<Args>{claudeLogin}));
}

TEST(PluginStepTest, SignInRunsTheToolUnderATerminalWithTheLongerLimit)
{
    auto runner = std::make_shared<FakeToolRunner>([](const ToolCommand&, auto) -> ToolOutput { throw ToolRunError(); });
    const auto steps = PluginStep::steps(SetupAgentStatus::Need::signInAgain, "https://h", PluginAgent::claudeCode);
    const auto result = runToEnd(updaterWith(runner).runSteps(steps, "/home/ann/.local/bin/claude", nullptr));
    // The index is that of the step in the list. The time-out text differs from other steps, as it
    // is the user in the browser who was awaited, not the tool.
    EXPECT_EQ(result, PluginInstallResult::failed(0, "Sign-in wasn't finished in the browser within 10 minutes."));
    const auto calls = runner->calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.timeout, 600s);
    // The last field asks for a terminal; the one before it is the working directory, left open
    // here.
    EXPECT_EQ(call.command, (ToolCommand{"/home/ann/.local/bin/claude", {"mcp", "login", "plugin:kestrove:kestrove"},
                                         std::nullopt, true}));
}

TEST(PluginStepTest, RunningAListJudgesEachFailureByItsKind)
{
    // Not part of the list below. It runs only between the two attempts of the retried step, so
    // its index never shows up in the progress.
    const PluginStep removal{{"remove"}, PluginStep::Failure::ignored(), false};
    const std::vector<PluginStep> steps = {
        {{"ignored"}, PluginStep::Failure::ignored(), false},
        {{"retried"}, PluginStep::Failure::retriedAfter(removal), false},
        {{"stops"}, PluginStep::Failure::stops(), false},
    };
    using Answers = std::map<std::string, std::vector<std::function<ToolOutput()>>>;
    // Each maker returns a callable, so an answer is produced, or thrown, at the moment of the
    // run.
    auto ok = [] { return exited(0); };
    auto fail = [](std::string text) { return [text] { return exited(1, text); }; };
    auto timeOut = []() -> ToolOutput { throw ToolRunError(); };
    struct Case {
        std::string name;
        Answers answers; // per step name, one answer per run
        PluginInstallResult expected;
        // The names of the commands in the order they ran, with the removal and the second attempt
        // included.
        std::vector<std::string> runs;
        // Indexes into the step list. A retry doesn't report its step again, so five runs can
        // still give {0, 1, 2}.
        std::vector<int> progress;
    };
    // A failing removal doesn't prevent the second attempt. When that fails as well, its message
    // is reported, not the first one's: "second try" instead of "first". A retry follows a
    // non-zero exit only; after a time-out the list stops at once, without the removal.
    const Case cases[] = {
        {"all succeed", {{"ignored", {ok}}, {"retried", {ok}}, {"stops", {ok}}}, PluginInstallResult::installed(),
         {"ignored", "retried", "stops"}, {0, 1, 2}},
        {"ignored failures and time-outs go on",
         {{"ignored", {timeOut}}, {"retried", {ok}}, {"stops", {ok}}}, PluginInstallResult::installed(),
         {"ignored", "retried", "stops"}, {0, 1, 2}},
        {"retry succeeds after the removal fails",
         {{"ignored", {ok}}, {"retried", {fail("exists"), ok}}, {"remove", {timeOut}}, {"stops", {ok}}},
         PluginInstallResult::installed(), {"ignored", "retried", "remove", "retried", "stops"}, {0, 1, 2}},
        {"retry fails again",
         {{"ignored", {ok}}, {"retried", {fail("first"), fail("second try\n")}}, {"remove", {ok}}},
         PluginInstallResult::failed(1, "second try"), {"ignored", "retried", "remove", "retried"}, {0, 1}},
        {"a thrown first run is not retried",
         {{"ignored", {ok}}, {"retried", {timeOut}}},
         PluginInstallResult::failed(1, "It took more than 120 seconds and was stopped."), {"ignored", "retried"}, {0, 1}},
        {"a stopping step with no output",
         {{"ignored", {ok}}, {"retried", {ok}}, {"stops", {fail("")}}}, PluginInstallResult::failed(2, std::nullopt),
         {"ignored", "retried", "stops"}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts the runs per step name; a name seen for the first time starts at zero.
        auto used = std::make_shared<std::map<std::string, std::size_t>>();
        auto runner = std::make_shared<FakeToolRunner>([&, used](const ToolCommand& command, auto) {
            const std::string& name = command.arguments.front();
            // A step the case doesn't list makes at() throw, so an unexpected run can't pass
            // unnoticed.
            const auto& list = c.answers.at(name);
            // Runs beyond the last answer repeat it. The list mustn't be empty, or size() - 1
            // would wrap around and at() would throw.
            return list.at(std::min((*used)[name]++, list.size() - 1))();
        });
        auto seen = std::make_shared<std::vector<int>>();
        EXPECT_EQ(runToEnd(updaterWith(runner).runSteps(steps, "/bin/tool", recordingProgress(seen))), c.expected);
        std::vector<std::string> runs;
        for (const auto& arguments : runner->arguments())
            runs.push_back(arguments.front());
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(*seen, c.progress);
    }
    auto runner = std::make_shared<FakeToolRunner>([](const ToolCommand&, auto) { return exited(0); });
    auto seen = std::make_shared<std::vector<int>>();
    // An empty list is a finished installation, without runs or progress.
    EXPECT_EQ(runToEnd(updaterWith(runner).runSteps({}, "/bin/tool", recordingProgress(seen))),
              PluginInstallResult::installed());
    EXPECT_TRUE(seen->empty());
}

} // namespace
} // namespace kestrove
