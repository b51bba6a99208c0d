/*
 * Runs the setup, sync, hook and check commands in process, inside a throwaway Git repository, and
 * compares exit codes, printed text, server requests and what the recording store holds. Each run
 * gets a new app from runIn, so what one command leaves for the next has to pass through the
 * store's folder, the keychain, the repository or the fixture's members. Process starts and sleeps
 * are replaced by recorders, and time comes from a clock that the tests move by hand. Tests that
 * need a recorded folder call setUp first and then run the command they are about.
 */
#include "tests/cli/RecordingSupport.h"

#include "internal/recording/Install.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::GitWorld;
using kestrove::test::json;
using kestrove::test::MemoryKeychain;
using kestrove::test::readText;
using kestrove::test::RunResult;
using kestrove::test::writeText;
namespace fs = std::filesystem;

namespace {

// The fixtures the app's decoder reads are this output: with KESTROVE_WRITE_FIXTURES naming
// tests/support/fixtures, a run writes them afresh.
void writeFixture(const std::string& name, const std::string& text)
{
    // An unset or empty variable writes nothing, so an ordinary run leaves the fixture folder
    // alone.
    const char* folder = std::getenv("KESTROVE_WRITE_FIXTURES");
    if (folder && *folder) writeText(fs::path(folder) / name, text);
}

class CliRecording : public test::CliTest {
protected:
    CliRecording()
    {
        // The keychain is installed for the process, not for one app. The destructor therefore
        // passes nullptr, or this test's keys would still be in place when the next test starts.
        keychain = std::make_shared<MemoryKeychain>();
        recording::setSystemKeychain(keychain);
        // The same home goes to the test::git calls below, so the app and the tests' own Git
        // commands work from one home folder instead of the user's.
        env["HOME"] = world.home.string();
        env["PATH"] = "/usr/bin:/bin";
        // The clock starts at the real time and then stands still until a test adds to it or the
        // app sleeps.
        clock = std::chrono::system_clock::now();
    }
    ~CliRecording() override { recording::setSystemKeychain(nullptr); }

    // Builds a new app for each call, swaps its outside effects for recorders, and reads out and
    // err once Run has returned. The recorder vectors belong to the fixture and grow from run to
    // run, so a test that counts starts clears them first.
    RunResult runIn(const fs::path& dir, const std::vector<std::string>& arguments)
    {
        auto app = makeApp();
        app->Dir = dir;
        // A fixed path makes the installed hook text predictable: the setup test builds the same
        // block from this path and searches the hook file for it.
        app->Executable = [] { return fs::path("/opt/kestrove/bin/kestrove"); };
        app->Spawn = [this](const std::vector<std::string>& args) { spawned.push_back(args); };
        // Both vectors grow together, so handedOffAfter[i] is the process that the command in
        // handedOff[i] waits for.
        app->SpawnBeforeExit = [this](const std::vector<std::string>& args, std::int64_t gitPID) {
            handedOff.push_back(args);
            handedOffAfter.push_back(gitPID);
        };
        app->IO.Now = [this] { return clock; };
        // Sleeping takes no real time but still moves the clock, so waits of 1, 2 and 4 seconds
        // look like 7 seconds to code that reads Now.
        app->Sleep = [this](std::chrono::milliseconds step) {
            slept.push_back(step);
            clock += step;
        };
        RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }

    // Opens the store anew for each call, in the recording folder under the test's config folder,
    // so a test reads what a command saved there.
    recording::Store store()
    {
        recording::Store opened;
        opened.Dir = configFolder.path() / "recording";
        return opened;
    }

    // GoogleTest doesn't call this by itself, as its own hook is spelled SetUp. --no-sync keeps
    // setup from contacting the server, so a test's later request counts start from zero.
    RunResult setUp()
    {
        input = "kvr_computer\n";
        return runIn(world.work, {"setup", "--key-stdin", "--no-sync", "--json"});
    }

    // Must stay above world: members are initialised in the order they are declared, and world's
    // initialiser reads this folder's path.
    test::TemporaryFolder gitFolder;
    GitWorld world{gitFolder.path()};
    std::shared_ptr<MemoryKeychain> keychain;
    std::vector<std::vector<std::string>> spawned;
    std::vector<std::vector<std::string>> handedOff;
    std::vector<std::int64_t> handedOffAfter;
    std::vector<std::chrono::milliseconds> slept;
    std::chrono::system_clock::time_point clock;
};

TEST_F(CliRecording, SetupWithAKeyFromStandardInputRecordsTheFolder)
{
    const auto result = setUp();
    ASSERT_EQ(result.code, 0) << result.err;
    const auto answer = nlohmann::json::parse(result.out);
    EXPECT_EQ(answer["server"], server.baseUrl());
    EXPECT_EQ(answer["key"], "keychain");
    ASSERT_EQ(answer["folders"].size(), 1u);
    EXPECT_EQ(answer["folders"][0]["state"], "recording");
    EXPECT_EQ(answer["folders"][0]["hook"], "hooks");
    EXPECT_EQ(answer["folders"][0]["project"], "KV");
    // The run passed no template option, so the answer holds null here.
    EXPECT_TRUE(answer["template"].is_null());
    EXPECT_EQ(answer["refused"], false);
    EXPECT_EQ(result.out.find("kvr_computer"), std::string::npos) << "the key is never printed";
    EXPECT_TRUE(server.requests().empty());
    // Searches for the block instead of comparing the whole file, so other lines in the hook don't
    // matter.
    EXPECT_NE(readText(world.work / ".git" / "hooks" / "pre-push").find(recording::HookBlock("/opt/kestrove/bin/kestrove")),
              std::string::npos);
    // Records are looked up by the canonical path. A temporary folder can be reached through a
    // symbolic link, and the plain path would then miss the record.
    const auto record = store().Folder(fs::canonical(world.work).string());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->RemoteName, "origin");
    EXPECT_EQ(store().Settings().Server, server.baseUrl());
    writeFixture("setup-answer.json", result.out);
}

TEST_F(CliRecording, SetupSaysWhatEachFolderIsAndGoesOn)
{
    fs::create_directories(gitFolder.path() / "plain");
    input = "kvr_computer\n";
    // The plain folder comes first, so the "Recording" line for "." shows that a folder which is
    // no repository neither stops the run nor changes its exit code.
    const auto result = runIn(world.work, {"setup", "--key-stdin", "--no-sync", (gitFolder.path() / "plain").string(), "."});
    ASSERT_EQ(result.code, 0) << result.err;
    // A result of 0 from rfind with start position 0 means that the output begins with this text.
    EXPECT_EQ(result.out.rfind("Kestrove records what you push to each Project's remote: commit messages", 0), 0u);
    EXPECT_NE(result.out.find("Not a repository  " + (gitFolder.path() / "plain").string() +
                              "\n  Run kestrove setup in a repository, or name its folder.\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Recording  KV  "), std::string::npos) << result.out;

    // Contradictory options and a key of the wrong form are both usage errors with exit code 2,
    // unlike the folder above, which is only reported.
    const auto usage = runIn(world.work, {"setup", "--template-only", "x"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_EQ(usage.err, "kestrove: --template-only sets up no folder. Leave out the folders, or use --template to set "
                         "them up too.\n");
    input = "not-a-key\n";
    const auto badKey = runIn(world.work, {"setup", "--key-stdin", "--json"});
    EXPECT_EQ(badKey.code, 2);
    EXPECT_EQ(badKey.err, "kestrove: --key-stdin reads a recording key, which starts kvr_.\n");
}

TEST_F(CliRecording, TheKeyIsTheFirstLineOfStandardInputTrimmedOfEverySpace)
{
    // The second case starts with U+00A0 and ends with U+2028 and U+3000, so trimming ASCII blanks
    // alone would leave it wrong. In the third, reading stops at the first line end and kvr_other
    // is ignored.
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"blanks and a carriage return", " \tkvr_computer \r\n"},
        {"no-break and line-separator spaces", "\u00a0kvr_computer\u2028\u3000\n"},
        {"further lines", "kvr_computer\nkvr_other\n"},
        {"no newline at the end", "kvr_computer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input = c.input;
        const auto result = runIn(world.work, {"setup", "--key-stdin", "--no-sync", "--json"});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(recording::StoredKey(store(), server.baseUrl()).first, "kvr_computer");
    }
}

// Letter case beyond ASCII counts as the same remote too.
TEST_F(CliRecording, TheProjectsRemoteIsFoundInAnyLetterCase)
{
    // The remote differs from the option below in its scheme, its .git ending and its letter case,
    // including the non-ASCII first letter of the owner, and must still match.
    test::git(world.work, {"remote", "add", "upstream", "https://github.com/\u00d6KONOM/Repo.git"}, world.home);
    input = "kvr_computer\n";
    const auto result = runIn(world.work, {"setup", "--key-stdin", "--no-sync", "--json", "--project-remote",
                                           "github.com/\u00f6konom/repo"});
    ASSERT_EQ(result.code, 0) << result.err;
    const auto answer = nlohmann::json::parse(result.out);
    ASSERT_EQ(answer["folders"].size(), 1u);
    EXPECT_EQ(answer["folders"][0]["state"], "recording") << result.out;
    const auto record = store().Folder(fs::canonical(world.work).string());
    ASSERT_TRUE(record);
    // The matching remote is recorded under its own name; without the option the first test above
    // gets "origin".
    EXPECT_EQ(record->RemoteName, "upstream");
}

TEST_F(CliRecording, AHookTheRepositoryTracksIsLeftForTeammatesToCommit)
{
    // Hooks are configured in .husky/_, yet the message names .husky/pre-push, one level up, as
    // the file to commit.
    test::git(world.work, {"config", "core.hooksPath", ".husky/_"}, world.home);
    input = "kvr_computer\n";
    const auto result = runIn(world.work, {"setup", "--key-stdin", "--no-sync"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find(".husky/pre-push is part of the repository. Commit it, and teammates with kestrove on "
                              "their PATH, or the Kestrove app installed, record too; it does nothing for anyone else."),
              std::string::npos)
        << result.out;
}

TEST_F(CliRecording, SetupRemoveTakesTheBlockOutAndForgetsTheFolder)
{
    ASSERT_EQ(setUp().code, 0);
    const auto removed = runIn(world.work, {"setup", "--remove", "--json"});
    ASSERT_EQ(removed.code, 0) << removed.err;
    const auto answer = nlohmann::json::parse(removed.out);
    EXPECT_EQ(answer["folders"][0]["state"], "removed");
    EXPECT_TRUE(answer["key"].is_null());
    // The hook file itself is gone after removal, not just emptied.
    EXPECT_FALSE(fs::exists(world.work / ".git" / "hooks" / "pre-push"));
    EXPECT_TRUE(store().Folders().empty());
}

TEST_F(CliRecording, SyncSendsWhatWaitsAndCatchesUp)
{
    // Before setup there is nothing to sync, which is a plain failure with code 1 and not a usage
    // error.
    const auto notSetUp = runIn(world.work, {"sync"});
    EXPECT_EQ(notSetUp.code, 1);
    EXPECT_EQ(notSetUp.err, "kestrove: This computer doesn't record pushes yet. Set it up with: kestrove setup\n");

    ASSERT_EQ(setUp().code, 0);
    server.on("POST", "/api/v1/code_events", json(201, "{}"));
    world.commit("c.txt", "c\n", "Work from here");
    test::git(world.work, {"push", "-q", "origin", "main"}, world.home);
    const auto synced = runIn(world.work, {"sync", "--json"});
    ASSERT_EQ(synced.code, 0) << synced.err;
    const auto answer = nlohmann::json::parse(synced.out);
    ASSERT_EQ(answer["folders"].size(), 1u);
    EXPECT_EQ(answer["folders"][0]["state"], "caught_up");
    EXPECT_EQ(answer["folders"][0]["fetched"], true);
    // Both commits travel in the single request counted below.
    EXPECT_EQ(answer["folders"][0]["commits"], 2);
    EXPECT_EQ(answer["folders"][0]["sent"], true);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer kvr_computer");
    writeFixture("sync-answer.json", synced.out);

    // The first sync left its progress in the store, so the same command now finds nothing to
    // send.
    const auto printed = runIn(world.work, {"sync"});
    EXPECT_EQ(printed.out, "KV  " + fs::canonical(world.work).string() + "  nothing new\n");
}

TEST_F(CliRecording, SyncAfterARefusalSendsNothing)
{
    ASSERT_EQ(setUp().code, 0);
    // Saving a time beside the server address marks the key as refused. Sync then exits with 5 and
    // leaves the folder waiting instead of trying the server again.
    store().SaveSettings(server.baseUrl(), clock);
    const auto result = runIn(world.work, {"sync", "--json"});
    EXPECT_EQ(result.code, 5);
    const auto answer = nlohmann::json::parse(result.out);
    EXPECT_EQ(answer["folders"][0]["state"], "waiting");
    EXPECT_EQ(answer["refused"], true);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CliRecording, TheHookNeverPrintsNorFails)
{
    // Git calls off a push when its pre-push hook fails, so missing, unknown and even help
    // arguments must end with code 0 and no output, here before any setup.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"hook"}, {"hook", "nonsense"}, {"hook", "pre-push"}, {"hook", "pre-push", "--help"}, {"hook", "flush"}}) {
        const auto result = runIn(world.work, arguments);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.out + result.err, "");
    }
    ASSERT_EQ(setUp().code, 0);
    // The switch works in capitals too. It stays in env for later runs, hence the erase below.
    env["KESTROVE_HOOK"] = "OFF";
    runIn(world.work, {"hook", "pre-push", "origin", world.remote.string()});
    EXPECT_EQ(store().Waiting(), 0);
    env.erase("KESTROVE_HOOK");
    // Git passes the remote's name and then its address; here the address stands where the name
    // belongs, so nothing is queued.
    runIn(world.work, {"hook", "pre-push", world.remote.string()});
    EXPECT_EQ(store().Waiting(), 0) << "a push to an address is left to the catch-up";
    spawned.clear();
    handedOff.clear();
    const auto queued = runIn(world.work, {"hook", "pre-push", "origin", world.remote.string()});
    EXPECT_EQ(queued.out + queued.err, "");
    EXPECT_EQ(store().Waiting(), 1);
    // The hook ends right after starting the flusher, which can stay its child until then.
    EXPECT_EQ(handedOff, (std::vector<std::vector<std::string>>{{"hook", "flush"}}));
    EXPECT_TRUE(spawned.empty());
    const auto entries = store().Claim();
    ASSERT_EQ(entries.size(), 1u);
    // Opened separately from the hook to work out the expected refs and tips. Nothing was pushed
    // in between, so both readings must agree.
    const gitx::Repo repo = gitx::Open(world.work);
    EXPECT_EQ(entries[0].Dir, repo.Dir.string());
    ASSERT_TRUE(entries[0].Push);
    // The flusher is started once the push it waits for has ended.
    EXPECT_EQ(handedOffAfter, (std::vector<std::int64_t>{entries[0].Push->GitPID}));
    const auto [refs, tips] = repo.RemoteRefsAndLocalTips(gitx::Context{}, "origin");
    EXPECT_EQ(entries[0].Push->Refs, refs);
    EXPECT_EQ(entries[0].Push->Local, tips);
}

TEST_F(CliRecording, OrdinaryCommandsKickAFlushAtMostEveryFiveMinutes)
{
    ASSERT_EQ(setUp().code, 0);
    spawned.clear();
    // Queues a push so that there is something to flush; the clear after it drops whatever this
    // run itself started.
    runIn(world.work, {"hook", "pre-push", "origin", world.remote.string()});
    spawned.clear();
    runIn(world.work, {"settings"});
    clock += std::chrono::seconds(10);
    runIn(world.work, {"settings"});
    EXPECT_EQ(spawned.size(), 1u);
    // 10 + 291 = 301 seconds after the first flush, just past the 300 second limit, so a second
    // one starts. At 10 seconds none did.
    clock += std::chrono::seconds(291);
    runIn(world.work, {"settings"});
    EXPECT_EQ(spawned.size(), 2u);
}

TEST_F(CliRecording, CheckRetriesOnTheFakeClockThenLetsTheBuildGoOn)
{
    // The key comes from the environment, so check works here without setUp.
    env["KESTROVE_RECORDING_KEY"] = "kvr_ci";
    int answers = 0;
    server.on("POST", "/api/v1/code_checks", [&answers](const test::RecordedRequest&) {
        // Requests 1 to 3 get a 503 and the fourth a 201, which gives exactly three waits, each
        // twice as long as the one before.
        return ++answers <= 3 ? json(503, "{}") : json(201, R"({"check":{"id":1}})");
    });
    const std::string head = test::git(world.work, {"rev-parse", "HEAD"}, world.home);
    const auto recorded = runIn(world.work, {"check", "Tests", "passed"});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    EXPECT_EQ(recorded.out, "Recorded Tests: passed on " + head.substr(0, 7) + ".\n");
    EXPECT_EQ(slept, (std::vector<std::chrono::milliseconds>{std::chrono::seconds(1), std::chrono::seconds(2),
                                                             std::chrono::seconds(4)}));
    const auto body = nlohmann::json::parse(server.requests().back().body);
    EXPECT_EQ(body["sha"], head);
    EXPECT_EQ(body["remote"], world.remote.string());
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer kvr_ci");

    server.on("POST", "/api/v1/code_checks", json(503, "{}"));
    slept.clear();
    // When the retries run out the command still exits with 0, so an outage doesn't break a build.
    // The user name and password in the remote must not reach the server.
    const auto away = runIn(world.work, {"check", "Tests", "failed", "--sha", "abc", "--remote", "https://u:p@h.example/a/b"});
    EXPECT_EQ(away.code, 0);
    EXPECT_EQ(away.err, "Kestrove didn't answer, so the check wasn't recorded. The build goes on.\n");
    EXPECT_EQ(slept.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(server.requests().back().body)["remote"], "https://h.example/a/b");

    // A 422 is an answer and not an outage, so the command reports the server's message and exits
    // with 5.
    server.on("POST", "/api/v1/code_checks", json(422, R"({"error":{"code":"invalid","message":"No such commit."}})"));
    const auto refused = runIn(world.work, {"check", "Tests", "passed"});
    EXPECT_EQ(refused.code, 5);
    EXPECT_EQ(refused.err, "kestrove: No such commit.\n");

    // 101 characters is one past the limit, and "Passed" fails because the result is matched in
    // its exact letter case.
    const std::vector<std::pair<std::vector<std::string>, std::string>> usage{
        {{"check", std::string(101, 'n'), "passed"}, "kestrove: The check's name must be 1 to 100 characters.\n"},
        {{"check", "Tests", "Passed"}, "kestrove: The result must be passed, failed or pending, not \"Passed\".\n"},
        {{"check", "Tests", "passed", "--url", "ftp://h/x"}, "kestrove: --url must be an http or https address.\n"},
    };
    for (const auto& [arguments, message] : usage) {
        const auto result = runIn(world.work, arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, message);
    }
}

} // namespace
