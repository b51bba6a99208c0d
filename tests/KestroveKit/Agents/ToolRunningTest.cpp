#include "AgentTestSupport.h"

#include "KestroveKit/Agents/ToolRunning.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"

#include "KestroveKit/Async/Async.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace kestrove {
namespace {

using test::runToEnd;
using test::TempFolder;

TEST(PluginAgentTest, RawValuesAndToolNames)
{
    EXPECT_EQ(pluginAgentFromRawValue("Claude Code"), PluginAgent::claudeCode);
    EXPECT_EQ(pluginAgentFromRawValue("Codex"), PluginAgent::codex);
    EXPECT_EQ(pluginAgentFromRawValue("claude code"), std::nullopt);
    EXPECT_EQ(pluginAgentFromRawValue("codex"), std::nullopt);
    EXPECT_EQ(toolName(PluginAgent::claudeCode), "claude");
    EXPECT_EQ(toolName(PluginAgent::codex), "codex");
}

TEST(ToolOutputTest, LastLineSkipsEscapesAndBlankLines)
{
    const std::string esc = "\x1B";
    const std::string longLine(300, 'x');
    struct Case {
        std::string output;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Working\n" + esc + "[32mDone" + esc + "[0m\n\n   \n", "Done"},
        {"\n\n  \t\n", std::nullopt},
        {"", std::nullopt},
        {"first\n" + longLine, std::string(200, 'x')},
        {esc + "]0;title\x07", std::nullopt},
        {"ok\n" + esc + "]8;;https://x" + esc + "\\link" + esc + "]8;;" + esc + "\\\n", "link"},
        {"a\r\nb\rc\u2028  d  \u2029", "d"},
        {"Progress 50%\x1B[2K\x1B[1G\x1B[?25lFinished\x1B[?25h", "Progress 50%Finished"},
        {"keep " + esc + "[ unfinished", "keep " + esc + "[ unfinished"},
        {"na\u00efve \u00e9t\u00e9 \U0001F600", "na\u00efve \u00e9t\u00e9 \U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ((ToolOutput{1, c.output}.lastLine()), c.expected);
    }
    // Cut by user-perceived characters, never inside one.
    std::string accented;
    for (int i = 0; i < 201; ++i)
        accented += "e\u0301";
    const auto cut = ToolOutput{0, accented}.lastLine();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 200u * 3);
    EXPECT_TRUE((ToolOutput{0, ""}.succeeded()));
    EXPECT_FALSE((ToolOutput{3, ""}.succeeded()));
}

TEST(ProcessToolRunnerTest, ChildPathPutsTheToolsFoldersFirst)
{
    EXPECT_EQ(ProcessToolRunner::childPath("/opt/tools/bin/claude", "/home/ann", "/a:/b"),
              "/opt/tools/bin:/home/ann/.local/bin:/opt/homebrew/bin:/usr/local/bin:/a:/b");
    EXPECT_EQ(ProcessToolRunner::childPath("/x/codex", "/home/ann", ""),
              "/x:/home/ann/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin");
}

class ProcessToolRunnerRunTest : public ::testing::Test {
protected:
    ToolOutput run(const std::string& body, std::optional<std::filesystem::path> directory = std::nullopt,
                   std::chrono::milliseconds limit = 20s, bool terminal = false)
    {
        const auto tool = folder.script("bin/tool", body);
        return runToEnd(runner.run(ToolCommand{tool, {"one", "two words"}, std::move(directory), terminal}, limit));
    }

    TempFolder folder;
    ProcessToolRunner runner;
};

TEST_F(ProcessToolRunnerRunTest, MergesBothStreamsInOrderAndKeepsTheStatus)
{
    const auto output = run("echo out1; echo err1 >&2; echo out2; echo \"[$1][$2]\" >&2; exit 3\n");
    EXPECT_EQ(output.status, 3);
    EXPECT_FALSE(output.succeeded());
    EXPECT_EQ(output.output, "out1\nerr1\nout2\n[one][two words]\n");
    EXPECT_EQ(run("echo only on errors >&2\n").output, "only on errors\n");
}

TEST_F(ProcessToolRunnerRunTest, InputIsEmptyAndBadBytesAreReplaced)
{
    const auto output = run("if read line; then echo got input; else echo eof; fi; printf 'a\\377b\\n'\n");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.output, "eof\na\uFFFDb\n");
}

TEST_F(ProcessToolRunnerRunTest, RunsInTheHomeFolderOrTheGivenOneWithThePreparedPath)
{
    const auto home = std::filesystem::canonical(platform::homeFolder());
    auto output = run("pwd -P; echo \"$PATH\"\n");
    const std::string appPath = platform::lookUpEnvironment("PATH");
    EXPECT_EQ(output.output, home.string() + "\n" +
                                 ProcessToolRunner::childPath(folder / "bin/tool", platform::homeFolder().string(), appPath) +
                                 "\n");
    output = run("pwd -P\n", folder.path());
    EXPECT_EQ(output.output, folder.path().string() + "\n");
}

TEST_F(ProcessToolRunnerRunTest, SignalledProgramReportsTheSignal)
{
    EXPECT_EQ(run("kill -9 $$\n").status, 9);
}

TEST_F(ProcessToolRunnerRunTest, LargeOutputIsReadWhileTheProgramRuns)
{
    // Far more than a pipe holds: a runner that reads only after the exit would hang.
    const auto output = run("i=0; while [ $i -lt 4000 ]; do echo 'a line of output that fills the pipe quickly'; "
                            "echo 'and errors too' >&2; i=$((i+1)); done\n");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.output.size(), 4000u * (45 + 15));
}

TEST_F(ProcessToolRunnerRunTest, TimeLimitStopsTheToolAndItsChildrenAndFails)
{
    const auto marker = folder / "child-alive";
    // The tool ignores TERM and so does its child; both must be gone when run fails.
    const std::string body = "trap '' TERM; (trap '' TERM; sleep 30; touch '" + marker.string() +
                             "') & echo started; wait\n";
    EXPECT_THROW(run(body, std::nullopt, 300ms), ToolRunError);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ProcessToolRunnerRunTest, AGrandchildHoldingTheOutputDoesNotHoldTheRunForever)
{
    // The grandchild keeps the pipe open long after the tool itself has exited.
    const auto started = std::chrono::steady_clock::now();
    const auto output = run("sleep 8 & echo done\n");
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.output, "done\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST_F(ProcessToolRunnerRunTest, ProgramThatCannotStartIsThePlatformsError)
{
    EXPECT_THROW(runToEnd(runner.run(ToolCommand{folder / "missing", {}, std::nullopt}, 5s)), platform::ProcessError);
    folder.write("plain", "not executable");
    EXPECT_THROW(runToEnd(runner.run(ToolCommand{folder / "plain", {}, std::nullopt}, 5s)), platform::ProcessError);
}

TEST_F(ProcessToolRunnerRunTest, CancellingTheCallerStopsTheTool)
{
    const auto marker = folder / "finished";
    const auto tool = folder.script("bin/slow", "sleep 30; touch '" + marker.string() + "'\n");
    auto executor = std::make_shared<ManualExecutor>();
    auto handle = spawn(executor, runner.run(ToolCommand{tool, {}, std::nullopt}, 60s));
    executor->runUntilIdle();
    handle.cancel();
    ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }, 20s));
    EXPECT_THROW(handle.result(), Cancelled);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ProcessToolRunnerRunTest, SignInRunsUnderATerminalOfItsOwn)
{
    const auto output = run("if [ -t 0 ] && [ -t 1 ]; then echo terminal; else echo no terminal; fi; "
                            "echo \"$1\" >&2\n",
                            std::nullopt, 20s, true);
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.output, "terminal\r\none\r\n");
    EXPECT_EQ((ToolOutput{0, output.output}.lastLine()), "one");
}

} // namespace
} // namespace kestrove
