/*
 * Runs real programs, mostly small shell scripts, to check how child processes are started, fed,
 * limited, cancelled and detached. The scripts report on themselves through their output or a
 * file, and the tests compare that with the returned result and with what /proc says. Where a
 * child must have reached some point, a test polls for a file or a process state instead of
 * sleeping for a fixed time. Detached programs are killed by the tests, and those that are direct
 * children are also reaped there.
 */
#include "Platform/Process.h"
#include "Platform/DetachedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrove::platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct ProcessState {
    char state = '?';
    int parent = 0;
    int group = 0;
};

// Read from /proc: state, parent and process group; nullopt once the process is gone.
std::optional<ProcessState> stateOf(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return std::nullopt;
    // The program name stands in parentheses and may itself hold spaces or parentheses, so the
    // last ')' is looked for. Adding 2 skips it and the space: "42 (a (b) c) S 1 42 ..." leaves "S
    // 1 42 ...".
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    ProcessState state;
    rest >> state.state >> state.parent >> state.group;
    return state;
}

// Processes that are still running (not zombies) in the given process group.
std::vector<int> livingMembersOf(int group)
{
    std::vector<int> members;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only folders named by digits are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        auto state = stateOf(std::stoi(name));
        // A process may end between the listing and this read, in which case it has no state and
        // is left out.
        if (state && state->group == group && state->state != 'Z') members.push_back(std::stoi(name));
    }
    return members;
}

// Tests the condition first and then every 10 ms, so one that already holds costs no wait. Gives
// false once the bound has passed. The steady clock keeps changes of the system time from
// shortening or stretching the wait.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::seconds bound = 10s)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Reads the two process ids that a script echoes, such as "1234 1235". Missing numbers stay 0,
// which callers reject before they use them.
std::pair<int, int> twoNumbers(const std::string& text)
{
    std::istringstream in(text);
    std::pair<int, int> numbers{0, 0};
    in >> numbers.first >> numbers.second;
    return numbers;
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "process-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Symbolic links are resolved because tests compare this path with what pwd and /proc
        // print.
        root_ = fs::canonical(pattern);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path makeFile(const std::string& name, const std::string& contents, fs::perms mode)
    {
        const fs::path path = root_ / name;
        // The temporary stream closes at the end of this statement, so the contents are written
        // and the file is no longer open for writing when a test runs it.
        std::ofstream(path) << contents;
        // The mode is set last, because some callers ask for a file that could not be opened for
        // writing.
        fs::permissions(path, mode);
        return path;
    }

    fs::path root_;
};

TEST_F(ProcessTest, ArgumentsReachTheProgramVerbatimWithoutAShell)
{
    // A shell would expand, split or run most of these, and the empty one must still arrive as an
    // argument of its own.
    const std::vector<std::string> arguments = {"a b", "\"double\"", "'single'", "$HOME", "*", "x;y|z", "", "\\n", "`id`"};
    ProcessOptions options;
    // printf repeats its format for each remaining argument, so every argument comes back in
    // brackets on its own line, the empty one as "[]".
    options.argv = {"printf", "[%s]\\n"};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());

    auto result = runProcess(options);

    std::string expected;
    for (const auto& argument : arguments)
        expected += "[" + argument + "]\n";
    EXPECT_EQ(result.standardOutput, expected);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.succeeded());
}

TEST_F(ProcessTest, LargeInputOutputAndErrorsFlowConcurrently)
{
    // The child fills standard error before reading anything, then echoes its input, then
    // fills standard error again: any sequential handling of the three pipes deadlocks.
    std::string input;
    // 131 is odd, so the pattern runs through all 256 byte values before it repeats. The extra 7
    // bytes keep the length from being a round multiple of a buffer size.
    for (int i = 0; i < (1 << 20) + 7; ++i)
        input.push_back(static_cast<char>(i * 131 % 256));
    ProcessOptions options;
    options.argv = {"sh", "-c",
                    "head -c 1048576 /dev/zero | tr '\\0' e >&2; cat; head -c 1048576 /dev/zero | tr '\\0' E >&2"};
    options.input = input;
    // Turns a deadlock into a failed expectation instead of a test that never ends.
    options.timeLimit = 60s;

    auto result = runProcess(options);

    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of data.
    EXPECT_TRUE(result.standardOutput == input) << "output differs, " << result.standardOutput.size() << " bytes";
    EXPECT_TRUE(result.standardError == std::string(1 << 20, 'e') + std::string(1 << 20, 'E'))
        << result.standardError.size() << " bytes";
}

// The writer's output passes straight to the reader: 64 MiB go through, none of it collected,
// while each side keeps its own errors and exit.
TEST_F(ProcessTest, APipedWriterFeedsTheReaderAsItWrites)
{
    struct Case {
        const char* name;
        std::vector<std::string> writer;
        std::vector<std::string> reader;
        bool writerStarts;
        bool readerStarts;
        std::string read;
    };
    // 67108864 is 64 * 1024 * 1024, the number wc must print when both sides run. With no writer,
    // the reader must meet the end of its input at once and count 0.
    const std::vector<Case> cases = {
        {"both run", {"sh", "-c", "head -c 67108864 /dev/zero; echo written >&2"}, {"sh", "-c", "wc -c; exit 3"}, true,
         true, "67108864\n"},
        {"no reader", {"sh", "-c", "exec head -c 67108864 /dev/zero"}, {"no-such-program-here"}, true, false, ""},
        {"no writer", {"no-such-program-here"}, {"wc", "-c"}, false, true, "0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessOptions writer;
        writer.argv = c.writer;
        writer.timeLimit = 60s;
        ProcessOptions reader;
        reader.argv = c.reader;
        reader.timeLimit = 60s;
        const auto [first, second] = runPiped(writer, reader);
        // Here a program that cannot start is reported in its own half of the result, not thrown,
        // so the other half can still be checked.
        EXPECT_EQ(first.startFailure.has_value(), !c.writerStarts);
        EXPECT_EQ(second.startFailure.has_value(), !c.readerStarts);
        // The writer's output went to the reader, so none of it may show up here.
        EXPECT_EQ(first.result.standardOutput, "");
        EXPECT_FALSE(first.result.timedOut);
        EXPECT_EQ(second.result.standardOutput, c.read);
        if (c.writerStarts && c.readerStarts) {
            EXPECT_EQ(first.result.exitCode, 0);
            EXPECT_EQ(first.result.standardError, "written\n");
            EXPECT_EQ(second.result.exitCode, 3);
        }
        // Without a reader the writer ends on the broken pipe instead of waiting.
        if (!c.readerStarts) EXPECT_FALSE(first.result.succeeded());
    }
}

TEST_F(ProcessTest, ChildThatIgnoresItsInputDoesNotStallOrKillUs)
{
    ProcessOptions options;
    options.argv = {"sh", "-c", "echo done"};
    // 4 MiB is more than a pipe holds by default, so we are still writing when the child exits.
    // The write then hits a broken pipe, whose SIGPIPE would by default end this process.
    options.input = std::string(4 << 20, 'x');

    auto result = runProcess(options);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "done\n");
}

TEST_F(ProcessTest, ReportsExitCodeOrSignal)
{
    // A child ends either by exiting or by a signal, so each case sets one of the two and expects
    // the other to be empty.
    struct Case {
        const char* script;
        std::optional<int> exitCode;
        std::optional<int> signal;
    };
    // The case with cat ends only if the child's standard input reaches its end even though no
    // input was given. $$ is the shell's own process id, so the shell signals itself.
    const Case cases[] = {
        {"exit 0", 0, std::nullopt},
        {"exit 3", 3, std::nullopt},
        {"cat; exit 255", 255, std::nullopt},
        {"kill -USR1 $$", std::nullopt, SIGUSR1},
        {"kill -PIPE $$", std::nullopt, SIGPIPE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ProcessOptions options;
        options.argv = {"sh", "-c", c.script};
        auto result = runProcess(options);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.signal, c.signal);
        // An empty exit code does not equal 0, so the signal cases expect failure here.
        EXPECT_EQ(result.succeeded(), c.exitCode == 0);
        EXPECT_FALSE(result.timedOut);
        EXPECT_FALSE(result.cancelled);
    }
}

TEST_F(ProcessTest, ProgramsThatCannotStartAreErrorsNotExitCodes)
{
    const fs::path notExecutable = makeFile("plain", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    // Executable by its owner but in no format the system knows, which must give ENOEXEC and not
    // be handed to a shell.
    const fs::path notAProgram = makeFile("garbage", std::string("\x01\x02\x03 not a program\n"), fs::perms::owner_all);
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::optional<fs::path> workingFolder;
        int error;
    };
    // The missing working folder has to be an error although the program "true" exists. An empty
    // argument list is refused with EINVAL, as there is no name to look up.
    const Case cases[] = {
        {"not on the path", {"kestrove-no-such-program", "x"}, std::nullopt, ENOENT},
        {"no such path", {(root_ / "missing").string()}, std::nullopt, ENOENT},
        {"not executable", {notExecutable.string()}, std::nullopt, EACCES},
        {"a folder", {root_.string()}, std::nullopt, EISDIR},
        {"unknown format", {notAProgram.string()}, std::nullopt, ENOEXEC},
        {"no working folder", {"true"}, root_ / "missing", ENOENT},
        {"no program", {}, std::nullopt, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessOptions options;
        options.argv = c.argv;
        options.workingFolder = c.workingFolder;
        // All three ways of starting must report the same error to the caller, even those where
        // the program does not stay our child.
        for (const char* way : {"waited for", "detached", "detached child"}) {
            SCOPED_TRACE(way);
            try {
                // string_view makes this compare the text; two const char pointers would compare
                // addresses.
                if (way == std::string_view("detached"))
                    spawnDetached(c.argv, {}, c.workingFolder);
                else if (way == std::string_view("detached child"))
                    spawnDetachedChild(c.argv, {}, c.workingFolder);
                else
                    runProcess(options);
                ADD_FAILURE() << "started";
            } catch (const ProcessError& error) {
                EXPECT_EQ(error.code().value(), c.error) << error.what();
                // With no arguments there is no program name that the message could contain.
                if (!c.argv.empty()) {
                    EXPECT_NE(std::string(error.what()).find(c.argv.front()), std::string::npos) << error.what();
                }
            }
        }
    }
}

TEST_F(ProcessTest, TimeLimitEndsTheWholeProcessGroup)
{
    ProcessOptions options;
    // Prints the shell's process id and then that of the background sleep. The wait keeps the
    // shell alive until the time limit ends it.
    options.argv = {"sh", "-c", "sleep 30 & echo $$ $!; wait"};
    options.timeLimit = 2s;

    auto result = runProcess(options);

    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.cancelled);
    // The shell does not trap SIGTERM, so the first, gentle signal is enough.
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_FALSE(result.succeeded());
    const auto numbers = twoNumbers(result.standardOutput);
    const int shell = numbers.first;
    const int sleeper = numbers.second;
    ASSERT_GT(sleeper, 0) << result.standardOutput;
    EXPECT_NE(::getpgid(0), shell) << "the child has a process group of its own";
    // The shell's process id doubles as the group id, because the child leads its own group.
    // Polling allows for the moment the sleeper needs to die after the shell has been reaped.
    EXPECT_TRUE(waitFor([&] { return livingMembersOf(shell).empty(); })) << "the group " << shell << " lives on";
    auto sleeperState = stateOf(sleeper);
    // Once the shell is gone another process has to reap the sleeper, so a zombie counts as ended
    // too.
    EXPECT_TRUE(!sleeperState || sleeperState->state == 'Z');
}

TEST_F(ProcessTest, CancellationFromAnotherThreadKillsAChildThatIgnoresTerm)
{
    const fs::path ready = root_ / "ready";
    auto cancellation = Cancellation::make();
    ProcessOptions options;
    // An ignored TERM is inherited, so the sleep ignores it like the shell. The ready file comes
    // after the trap and the echo, so cancelling cannot arrive before both are done. The "sh"
    // after the script becomes $0 and the path $1.
    options.argv = {"sh", "-c", "trap '' TERM; sleep 30 & echo $$ $!; : > \"$1\"; wait; echo survived", "sh", ready.string()};
    options.cancellation = cancellation;
    // Time between the TERM, which has no effect here, and the KILL that must follow.
    options.killGrace = 300ms;

    // runProcess blocks this thread, so cancelling has to come from another. If the file never
    // appears, waitFor gives up after 10 seconds and the child is cancelled all the same.
    std::thread canceller([&] {
        waitFor([&] { return fs::exists(ready); });
        cancellation->cancel();
    });
    auto result = runProcess(options);
    canceller.join();

    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, SIGKILL);
    const auto numbers = twoNumbers(result.standardOutput);
    const int shell = numbers.first;
    const int sleeper = numbers.second;
    ASSERT_GT(sleeper, 0) << result.standardOutput;
    // The shell must not get past its wait, which it would do if only the sleep were killed.
    EXPECT_EQ(result.standardOutput.find("survived"), std::string::npos);
    EXPECT_TRUE(waitFor([&] { return livingMembersOf(shell).empty(); })) << "the group " << shell << " lives on";
}

TEST_F(ProcessTest, CancelledBeforeStartingRunsNothing)
{
    auto cancellation = Cancellation::make();
    cancellation->cancel();
    ProcessOptions options;
    // Run, this script would leave an empty file behind, which is how the test notices a start.
    options.argv = {"sh", "-c", ": > \"$1\"", "sh", (root_ / "ran").string()};
    options.cancellation = cancellation;

    auto result = runProcess(options);

    EXPECT_TRUE(result.cancelled);
    // No child existed, so there is neither an exit code nor a signal to report.
    EXPECT_EQ(result.exitCode, std::nullopt);
    EXPECT_EQ(result.signal, std::nullopt);
    EXPECT_FALSE(fs::exists(root_ / "ran"));
}

TEST_F(ProcessTest, EnvironmentIsInheritedWithRemovalsAndAdditions)
{
    ::setenv("KESTROVE_TEST_KEEP", "kept", 1);
    ::setenv("KESTROVE_TEST_DROP", "dropped", 1);
    ::setenv("KESTROVE_TEST_REPLACE", "old", 1);
    ProcessOptions options;
    options.argv = {"env"};
    // KESTROVE_TEST_REPLACE is both removed and set, so removals have to be applied before
    // additions for "new" to survive.
    options.environment.remove = {"KESTROVE_TEST_DROP", "KESTROVE_TEST_REPLACE"};
    options.environment.set = {{"KESTROVE_TEST_REPLACE", "new"}, {"KESTROVE_TEST_ADDED", "a b=c"}};

    auto inherited = runProcess(options);
    // The child now gets no PATH, yet "env" must still be found and started.
    options.environment.inherit = false;
    auto fresh = runProcess(options);
    ::unsetenv("KESTROVE_TEST_KEEP");
    ::unsetenv("KESTROVE_TEST_DROP");
    ::unsetenv("KESTROVE_TEST_REPLACE");

    const std::string& out = inherited.standardOutput;
    // The newlines on both sides make this match a whole line, not part of a longer name or value.
    EXPECT_NE(out.find("\nKESTROVE_TEST_KEEP=kept\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("KESTROVE_TEST_DROP"), std::string::npos) << out;
    EXPECT_EQ(out.find("KESTROVE_TEST_REPLACE=old"), std::string::npos) << out;
    EXPECT_NE(out.find("\nKESTROVE_TEST_REPLACE=new\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nKESTROVE_TEST_ADDED=a b=c\n"), std::string::npos) << out;
    // Without inheritance the child has exactly the two added variables, in the order given.
    EXPECT_EQ(fresh.standardOutput, "KESTROVE_TEST_REPLACE=new\nKESTROVE_TEST_ADDED=a b=c\n");
}

TEST_F(ProcessTest, WorkingFolderAppliesToTheProgramAndRelativeNames)
{
    fs::create_directory(root_ / "work");
    makeFile("work/tool", "#!/bin/sh\npwd\n", fs::perms::owner_all);
    ProcessOptions options;
    // The name is relative to the child's working folder; looked up from the test's own folder it
    // would not be found.
    options.argv = {"./tool"};
    options.workingFolder = root_ / "work";

    auto result = runProcess(options);

    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, (root_ / "work").string() + "\n");
}

TEST_F(ProcessTest, ChildGetsNoStrayDescriptorsBlockedOrIgnoredSignals)
{
    int leaky[2];
    ASSERT_EQ(::pipe(leaky), 0);  // deliberately without close-on-exec
    // A blocked signal and an ignored one both pass through fork and exec unless they are reset,
    // as does a descriptor without close-on-exec.
    sigset_t usr2, previous;
    sigemptyset(&usr2);
    sigaddset(&usr2, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &usr2, &previous);
    auto previousHup = std::signal(SIGHUP, SIG_IGN);

    ProcessOptions options;
    // exec: the status read is the started program's own; reading the shell's from a child raced with
    // the shell blocking every signal around its fork.
    options.argv = {"sh", "-c", "ls /proc/$$/fd; exec grep -E '^Sig(Blk|Ign)' /proc/self/status"};
    auto result = runProcess(options);

    // The test's own signal handling is put back before the expectation, so that it does not reach
    // later tests.
    std::signal(SIGHUP, previousHup);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(leaky[0]);
    ::close(leaky[1]);
    // Only the three standard streams are open, and both signal masks are zero: no signal is
    // blocked and none ignored.
    EXPECT_EQ(result.standardOutput, "0\n1\n2\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST_F(ProcessTest, FindsExecutablesAlongTheSearchPath)
{
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b" / "dir");
    const auto executable = fs::perms::owner_all;
    // Readable but not executable, so the search must pass over it and go on to the one in b.
    makeFile("a/plain", "", fs::perms::owner_read);
    makeFile("b/plain", "", executable);
    makeFile("a/tool", "", executable);
    makeFile("b/tool", "", executable);
    const std::string a = (root_ / "a").string(), b = (root_ / "b").string();
    struct Case {
        std::string name;
        std::string searchPath;
        std::optional<fs::path> expected;
    };
    // Elements that are empty or do not exist must not stop the search, and a folder does not
    // count as a program even though it has execute permission. A name with a slash is checked
    // directly: it is found with an empty search path, and is not looked up elsewhere when it
    // fails.
    const Case cases[] = {
        {"tool", a + ":" + b, root_ / "a" / "tool"},
        {"tool", "/nonexistent::" + b, root_ / "b" / "tool"},
        {"plain", a + ":" + b, root_ / "b" / "plain"},
        {"plain", a, std::nullopt},
        {"dir", b, std::nullopt},
        {"missing", a + ":" + b, std::nullopt},
        {"", b, std::nullopt},
        {(root_ / "a" / "tool").string(), "", root_ / "a" / "tool"},
        {(root_ / "a" / "plain").string(), a, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.searchPath);
        EXPECT_EQ(findExecutable(c.name, c.searchPath), c.expected);
    }
}

// Starts a shell through `spawn` that reports its pid, its three streams, its folder and one
// variable, then sleeps; checks the report and gives the pid (0 when it failed).
template <class Spawn>
int spawnReportingShell(const fs::path& root, Spawn spawn)
{
    const fs::path report = root / "report";
    // The report is written under a temporary name and then renamed, so once it exists it is
    // complete. exec lets the sleep take over the shell's process id, so the returned id stays
    // good for the checks and the kill.
    const int pid = spawn(
        std::vector<std::string>{"sh", "-c",
         "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); "
         "printf '%s\\n' $$ $streams \"$PWD\" \"$KESTROVE_DETACHED\" > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; exec sleep 30",
         report.string()},
        ProcessEnvironment{.inherit = true, .remove = {}, .set = {{"KESTROVE_DETACHED", "a b"}}}, root);
    EXPECT_GT(pid, 0);
    if (pid <= 0 || !waitFor([&] { return fs::exists(report); })) return 0;
    std::ifstream file(report);
    std::stringstream contents;
    contents << file.rdbuf();
    // The shell prints its own $$ first, so this also proves that the returned id belongs to the
    // program and not to a process in between.
    EXPECT_EQ(contents.str(), std::to_string(pid) + "\n/dev/null\n/dev/null\n/dev/null\n" + root.string() + "\na b\n");
    return pid;
}

// For a process about to end: the same session, streams and folder, and our child until then.
TEST_F(ProcessTest, DetachedChildRunsInItsOwnSessionWithNullStreams)
{
    // The generic lambda lets one helper serve several start functions that take the same trailing
    // arguments.
    const int pid = spawnReportingShell(root_, [](auto... args) { return spawnDetachedChild(args...); });
    ASSERT_GT(pid, 0);
    // A process whose session id equals its own id is the leader of that session.
    EXPECT_EQ(::getsid(pid), pid);
    EXPECT_NE(::getsid(pid), ::getsid(0));
    // 19 is the lowest scheduling priority on Linux.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(pid)), 19);
    ::kill(pid, SIGKILL);
    int status = 0;
    // Succeeds only because the process is our direct child.
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
}

// The flusher's start waits for the push: nothing of the program runs while that process lives,
// unless the longest wait is over.
TEST_F(ProcessTest, DetachedChildAfterAProcessStartsOnceThatProcessHasEnded)
{
    // Lives longer than the test needs, so it ends when the test kills it.
    const int awaited = spawnDetachedChild({"sleep", "300"});
    ASSERT_GT(awaited, 0);
    auto reap = [](int pid) {
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    };

    const int unbounded = spawnReportingShell(root_, [awaited](auto... args) {
        return spawnDetachedChildAfter(awaited, 0ms, args...);
    });
    ASSERT_GT(unbounded, 0) << "a wait of no time starts the program at once";
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(unbounded)), 19);
    ::kill(unbounded, SIGKILL);
    reap(unbounded);

    const fs::path report = root_ / "started";
    // The sixth field of the stat line is the session id, so the started program reports its
    // process id and session.
    const int waiting = spawnDetachedChildAfter(
        awaited, 1h, {"sh", "-c", "read -r pid name state parent group session rest < /proc/$$/stat; echo $pid $session > \"$0\"",
                      report.string()});
    ASSERT_GT(waiting, 0);
    // Until the program is started, the waiting process is still a copy of this test, so its exe
    // link points to the same file as ours.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(waiting) + "/exe"), fs::read_symlink("/proc/self/exe"))
        << "not started while the awaited process lives";
    EXPECT_FALSE(fs::exists(report));
    ::kill(awaited, SIGKILL);
    // Reaping removes the awaited process completely, so not even a zombie of it is left.
    reap(awaited);
    // The shell creates the file before echo writes to it, so existing is not enough and the size
    // is checked too.
    ASSERT_TRUE(waitFor([&] { return fs::exists(report) && fs::file_size(report) > 0; }));
    reap(waiting);
    std::ifstream started(report);
    int pid = 0, session = 0;
    started >> pid >> session;
    // The program takes over the waiting process, so the id given out before the wait is still the
    // right one.
    EXPECT_EQ(pid, waiting);
    EXPECT_EQ(session, waiting) << "a session of its own";

    try {
        // The awaited process is this test itself, which will not end during the call. The missing
        // program must therefore be reported right away and not after the wait.
        spawnDetachedChildAfter(::getpid(), 1h, {(root_ / "missing").string()});
        ADD_FAILURE() << "started";
    } catch (const ProcessError& error) {
        EXPECT_EQ(error.code().value(), ENOENT);
    }
}

TEST_F(ProcessTest, DetachedProgramRunsInItsOwnSessionAndIsNotOurChild)
{
    const int pid = spawnReportingShell(root_, [](auto... args) { return spawnDetached(args...); });
    ASSERT_GT(pid, 0);
    EXPECT_NE(::getsid(pid), ::getsid(0));
    // waitpid refuses a process that is not our child, and errno has to be read before another
    // call changes it.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    auto state = stateOf(pid);
    ASSERT_TRUE(state);
    EXPECT_NE(state->parent, ::getpid());
    // The intermediate process has been reaped: nothing of ours is left as a zombie.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // The process may have ended since the listing, so an empty state is passed over.
        auto other = stateOf(std::stoi(name));
        if (other && other->parent == ::getpid()) {
            EXPECT_NE(other->state, 'Z') << "zombie child " << name;
        }
    }
    ::kill(pid, SIGKILL);
}

} // namespace
