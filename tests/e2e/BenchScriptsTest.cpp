// The benchmark scripts that `scripts/bench` runs one after another: each must end with status 0
// once it has printed, or the ones after it never run.
#include "Platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <cerrno>
#include <csignal>

namespace platform = kestrove::platform;

namespace {

const std::filesystem::path benchFolder = KESTROVE_BENCH_DIR;

// The arguments are either -c with a script text, or the path of a script followed by its own
// arguments.
platform::ProcessResult runBash(std::vector<std::string> arguments)
{
    platform::ProcessOptions options;
    options.argv = {"bash"};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    // Values set in the shell that runs the tests would otherwise reach the scripts.
    options.environment.remove = {"KESTROVE_BENCH_RUNS", "KESTROVE_TOKEN", "KESTROVE_SERVER"};
    options.timeLimit = std::chrono::minutes(5);
    return platform::runProcess(options);
}

// Gives the rest of the line after the first occurrence of label. A missing label and a label with
// nothing after it both give an empty string, so callers just test for empty.
std::string lineAfter(const std::string& text, const std::string& label)
{
    const auto at = text.find(label);
    if (at == std::string::npos) return {};
    const auto start = at + label.size();
    // Without a newline find gives npos, and npos - start is still longer than the rest, so substr
    // runs to the end of the text.
    return text.substr(start, text.find('\n', start) - start);
}

TEST(BenchCleanup, TheServerAndFolderGoAndTheScriptKeepsItsOwnStatus)
{
    struct Case {
        const char* ending;
        int status;
    };
    // Three ways for a script to end: running off its end, an explicit exit, and a failing command
    // that set -e turns into an exit with status 1.
    const Case cases[] = {{"echo done", 0}, {"exit 3", 3}, {"false", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        // The variable work is not assigned here, so it has to come from the sourced cleanup.sh;
        // under set -u the script would otherwise stop at the echo. The background sleep plays the
        // server, and its id is set after the sourcing.
        const std::string script = "set -euo pipefail\n"
                                   "root=\"$1\"\n"
                                   "source \"$root/bench/cleanup.sh\"\n"
                                   "sleep 300 &\n"
                                   "server_pid=$!\n"
                                   "echo \"server $server_pid\"\n"
                                   "echo \"work $work\"\n" +
                                   std::string(c.ending) + "\n";
        // With -c, the word after the script text becomes $0, so the folder arrives as $1.
        const auto result = runBash({"-c", script, "bench-test", benchFolder.parent_path().string()});
        ASSERT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, c.status) << result.standardError;
        EXPECT_EQ(result.standardError, "");

        const std::string work = lineAfter(result.standardOutput, "work ");
        ASSERT_FALSE(work.empty()) << result.standardOutput;
        EXPECT_FALSE(std::filesystem::exists(work));
        const std::string server = lineAfter(result.standardOutput, "server ");
        ASSERT_FALSE(server.empty()) << result.standardOutput;
        // Reaped by the script's own wait, so the id names no process any more.
        errno = 0;
        // Signal 0 sends nothing and just asks whether the process exists.
        EXPECT_EQ(::kill(std::stoi(server), 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(BenchScripts, EachEndsWithStatusZeroAfterPrintingItsFigures)
{
    struct Case {
        const char* script;
        const char* lastLabel;
    };
    const Case cases[] = {
        {"cli_startup.sh", "kestrove status (signed out)"},
        {"cli_api_vs_curl.sh", "ratio:"},
        {"push_hook.sh", "the hook's own process"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Two timed runs: the figures mean nothing, the way the script ends is what counts.
        const auto result = runBash({(benchFolder / c.script).string(), KESTROVE_TOOL_PATH, "2"});
        ASSERT_FALSE(result.timedOut);
        // GTEST_SKIP returns from the whole test, so one skipped script also ends the cases after
        // it.
        if (result.standardError.find("skipped") != std::string::npos)
            GTEST_SKIP() << result.standardError;
        EXPECT_EQ(result.exitCode, 0) << result.standardOutput << result.standardError;
        EXPECT_FALSE(lineAfter(result.standardOutput, c.lastLabel).empty()) << result.standardOutput;
    }
}

} // namespace
