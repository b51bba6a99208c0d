/*
 * Runs RecordingCLI against real shell scripts that stand in for the bundled tool. Each script
 * writes its arguments, input, working folder and environment to files in a TempFolder, then
 * prints a prepared answer or misbehaves, and the test compares the notes with the decoded result
 * or the error. The notes are complete once runToEnd has returned. The last test starts nothing
 * and looks at where the tool is found and which locations are refused.
 */
#include "AgentTestSupport.h"

#include "KestroveKit/Agents/RecordingCLI.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace std::chrono_literals;

namespace kestrove {
namespace {

namespace fs = std::filesystem;
using test::runToEnd;
using test::TempFolder;
using Args = std::vector<std::string>;

// The folder is set as a macro by the build, so the tests don't depend on the working directory.
const fs::path fixtures = KESTROVE_FIXTURES_DIR;

// A missing file gives a text no test expects, so the comparison fails readably. It also tells a
// missing note apart from an empty one.
std::string readAll(const fs::path& file)
{
    return platform::readFile(file).value_or("(missing)");
}

class RecordingCLITest : public ::testing::Test {
protected:
    // A tool that notes its arguments, input, folder and environment, then runs `body`.
    RecordingCLI toolWith(const std::string& body)
    {
        // Arguments are written one per line. The cat waits for the end of the input, so the
        // caller has to close it or the run ends in a time-out. "${KESTROVE_RECORDING_KEY-unset}"
        // prints "unset" only if the variable is absent, not if it is empty.
        const std::string notes = folder.path().string();
        const auto tool = folder.script("bundle/kestrove",
                                        "printf '%s\\n' \"$@\" > '" + notes + "/arguments'\n"
                                        "cat > '" + notes + "/input'\n"
                                        "pwd -P > '" + notes + "/folder'\n"
                                        "printf '%s|%s' \"${KESTROVE_RECORDING_KEY-unset}\" \"$PATH\" > '" + notes +
                                            "/environment'\n" + body);
        return RecordingCLI{tool, "https://work.example.com/"};
    }
    std::string note(const std::string& name) { return readAll(folder / name); }
    // Returns a script line, not the answer itself: the tool prints the fixture to its standard
    // output.
    std::string answer(const std::string& fixture) { return "cat '" + (fixtures / fixture).string() + "'\n"; }

    TempFolder folder;
};

TEST_F(RecordingCLITest, SetUpSendsTheKeyOnInputAndDecodesTheAnswerWhateverTheStatus)
{
    ::setenv("KESTROVE_RECORDING_KEY", "leaked-key", 1);
    const auto cli = toolWith(answer("setup-answer.json") + "exit 5\n");
    // The variable is set in this process around the run, so it would be inherited if the child's
    // environment weren't cleared of it. Exit status 5 doesn't matter, because the output can be
    // decoded.
    const auto result = runToEnd(cli.setUp(folder / "work tree", "rk_secret", std::string("git@h:a/b.git"), true, 20s));
    ::unsetenv("KESTROVE_RECORDING_KEY");

    ASSERT_EQ(result.folders.size(), 1u);
    EXPECT_EQ(result.folders[0].state, SetupAnswer::State::recording);
    EXPECT_EQ(result.refused, false);
    // The folder's space doesn't split it, and the key isn't among the arguments. The server and
    // --json come last.
    EXPECT_EQ(note("arguments"), "setup\n" + (folder / "work tree").string() +
                                     "\n--key-stdin\n--no-sync\n--project-remote\ngit@h:a/b.git\n--template\n"
                                     "--server\nhttps://work.example.com/\n--json\n");
    EXPECT_EQ(note("input"), "rk_secret\n");
    // Made canonical because the script's pwd -P resolves symbolic links.
    EXPECT_EQ(note("folder"), fs::canonical(platform::homeFolder()).string() + "\n");
    EXPECT_EQ(note("environment"), "unset|" + RecordingCLI::childPath(platform::lookUpEnvironment("PATH")));
}

TEST_F(RecordingCLITest, ArgumentListsOfTheThreeOperations)
{
    EXPECT_EQ(RecordingCLI::setUpArguments("/w/app", std::nullopt, false), (Args{"setup", "/w/app", "--key-stdin", "--no-sync"}));
    // An empty remote is passed on as an empty argument; with no value, as above, the option is
    // left out.
    EXPECT_EQ(RecordingCLI::setUpArguments("/w/app", std::string(), false),
              (Args{"setup", "/w/app", "--key-stdin", "--no-sync", "--project-remote", ""}));
    EXPECT_EQ(RecordingCLI::setUpTemplateArguments(), (Args{"setup", "--template-only", "--key-stdin", "--no-sync"}));
    EXPECT_EQ(RecordingCLI::syncArguments(), (Args{"sync", "--quiet"}));
    // An empty PATH is replaced by the system folders, otherwise the two extra folders go in front
    // of the existing ones.
    EXPECT_EQ(RecordingCLI::childPath(""), "/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin");
    EXPECT_EQ(RecordingCLI::childPath("/a:/b"), "/opt/homebrew/bin:/usr/local/bin:/a:/b");

    const auto cli = toolWith(answer("setup-answer.json"));
    runToEnd(cli.setUpTemplate("k", 20s));
    EXPECT_EQ(note("arguments"),
              "setup\n--template-only\n--key-stdin\n--no-sync\n--server\nhttps://work.example.com/\n--json\n");
    EXPECT_EQ(note("input"), "k\n");
}

TEST_F(RecordingCLITest, SyncReadsNothingAndDecodesItsAnswer)
{
    const auto cli = toolWith(answer("sync-answer.json"));
    const auto result = runToEnd(cli.sync(20s));
    ASSERT_EQ(result.folders.size(), 1u);
    EXPECT_EQ(result.folders[0].state, SyncAnswer::State::caughtUp);
    EXPECT_EQ(result.folders[0].commits, 2);
    // Empty, not "(missing)": the tool did run and met the end of its input at once.
    EXPECT_EQ(note("input"), "");
    EXPECT_EQ(note("arguments"), "sync\n--quiet\n--server\nhttps://work.example.com/\n--json\n");
}

TEST_F(RecordingCLITest, AnUnreadableAnswerFailsWithTheStatusAndTheTrimmedErrors)
{
    struct Case {
        std::string body;
        RecordingCLIError expected;
    };
    // Valid JSON of the wrong shape fails as well, even with status 0. For a tool killed by a
    // signal the status is the signal's number, here 9. The byte 377 (octal) isn't valid UTF-8 and
    // becomes U+FFFD.
    const Case cases[] = {
        {"printf '   no key given\\n\\n' >&2; exit 1\n", RecordingCLIError::failed(1, "no key given")},
        {"echo '{\"folders\": 3}'; echo oops >&2\n", RecordingCLIError::failed(0, "oops")},
        {"printf 'bad \\377' >&2; kill -9 $$\n", RecordingCLIError::failed(9, "bad \uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto cli = toolWith(c.body);
        try {
            runToEnd(cli.setUp(folder.path(), "k", std::nullopt, false, 20s));
            ADD_FAILURE() << "no error";
        } catch (const RecordingCLIError& error) {
            EXPECT_EQ(error, c.expected) << error.message();
        }
    }
}

TEST_F(RecordingCLITest, ATimeLimitThatPassesIsATimeOutEvenWhenTheToolEndsDuringTheGrace)
{
    const std::string marker = (folder / "still-running").string();
    // "%m" is replaced by the marker's path below. In the second script sleep runs in the
    // background, because a shell runs a trap during wait at once but after a foreground command
    // only when that ends.
    const char* bodies[] = {
        // Shrugs off TERM: killed after the grace.
        "trap '' TERM; (trap '' TERM; sleep 30; touch '%m') & sleep 30\n",
        // Ends by itself within the grace, with an answer that is dropped.
        "trap 'sleep 1; cat /dev/null; exit 0' TERM; sleep 30 & wait\n",
    };
    // Taken by value, since the placeholder is replaced in place.
    for (std::string body : bodies) {
        if (auto at = body.find("%m"); at != std::string::npos) body.replace(at, 2, marker);
        SCOPED_TRACE(body);
        // A complete answer is printed before the script hangs, and the time-out must still win
        // over it.
        const auto cli = toolWith(answer("sync-answer.json") + body);
        try {
            runToEnd(cli.sync(300ms));
            ADD_FAILURE() << "no error";
        } catch (const RecordingCLIError& error) {
            EXPECT_EQ(error, RecordingCLIError::timedOut());
        }
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(RecordingCLITest, AToolThatIgnoresItsInputOrCannotStart)
{
    // Exits at once without reading the key: the outcome is the tool's.
    const auto tool = folder.script("quick/kestrove", answer("setup-answer.json"));
    const RecordingCLI quick{tool, "https://h"};
    // The key of 1,048,576 bytes is larger than a pipe usually holds, so writing it is still under
    // way when the tool exits. The broken pipe mustn't replace the tool's answer.
    EXPECT_EQ(runToEnd(quick.setUp(folder.path(), std::string(1 << 20, 'k'), std::nullopt, false, 20s)).folders.size(), 1u);

    const RecordingCLI missing{folder / "nowhere/kestrove", "https://h"};
    // A tool that can't be started raises the platform's own error, not a RecordingCLIError.
    EXPECT_THROW(runToEnd(missing.sync(5s)), platform::ProcessError);
}

TEST(RecordingCLILocationTest, FindsTheBundledToolAndRefusesLocationsThatGoAway)
{
    TempFolder temp;
    // Differs from the tool's bin/kestrove in letter case alone, so this test needs a file system
    // that tells the two apart.
    const auto app = temp / "bin/Kestrove";
    temp.write("bin/Kestrove", "");
    EXPECT_EQ(RecordingCLI::findExecutable(app), std::nullopt);
    temp.write("libexec/kestrove/kestrove", "");
    EXPECT_EQ(RecordingCLI::findExecutable(app), std::nullopt); // not executable
    fs::permissions(temp / "libexec/kestrove/kestrove", fs::perms::owner_all);
    EXPECT_EQ(RecordingCLI::findExecutable(app), temp / "libexec/kestrove/kestrove");
    fs::create_directories(temp / "bin/kestrove");
    EXPECT_EQ(RecordingCLI::findExecutable(app), temp / "libexec/kestrove/kestrove"); // a folder does not count
    // The folder has to go before a script of the same name can be written. That script, next to
    // the app, then wins over the one in libexec.
    fs::remove(temp / "bin/kestrove");
    temp.script("bin/kestrove", "");
    EXPECT_EQ(RecordingCLI::findExecutable(app), temp / "bin/kestrove");

    using Problem = RecordingCLI::LocationProblem;
    struct Case {
        const char* path;
        std::optional<Problem> problem;
    };
    // Whole folder names count: /mediate isn't under /media, and an ordinary folder in /tmp is
    // accepted where the .mount_ one is not.
    const Case cases[] = {
        {"/tmp/.mount_KestroAbc12/usr/bin/Kestrove", Problem::translocated},
        {"/media/ann/USB/Kestrove/Kestrove", Problem::diskImage},
        {"/run/media/ann/USB/Kestrove", Problem::diskImage},
        {"/usr/bin/Kestrove", std::nullopt},
        {"/home/ann/Applications/Kestrove", std::nullopt},
        {"/tmp/other/Kestrove", std::nullopt},
        {"/mediate/Kestrove", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RecordingCLI::locationProblem(c.path), c.problem);
    }
}

} // namespace
} // namespace kestrove
