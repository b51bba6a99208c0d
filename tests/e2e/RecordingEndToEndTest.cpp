// Push recording as git and the built kestrove binary run it: the hook, the detached flusher
// and sync, against a fake server on 127.0.0.1.
#include "tests/support/FakeServer.h"

#include "Platform/Process.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <utime.h>

using kestrove::test::CannedResponse;
using kestrove::test::FakeServer;
using kestrove::test::RecordedRequest;
namespace platform = kestrove::platform;
namespace fs = std::filesystem;

namespace {

// A delay holds the answer back, which lets a test act while a request is still in flight.
CannedResponse answer(int status, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
{
    CannedResponse response;
    response.status = status;
    response.body = "{}";
    response.headers = {{"Content-Type", "application/json"}};
    response.delay = delay;
    return response;
}

// A file that cannot be opened gives an empty string and no error, so a poll may name a file that
// has just been renamed or removed.
std::string readAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Tries the condition about every 20 milliseconds until it holds or the limit has passed, and
// returns its last result. The condition runs many times, so it should just look at state and not
// change it.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One more try after the deadline, so that a change during the last sleep still counts.
    return condition();
}

// Gives a test its own folder tree, with a bare remote, a clone named work, a home and the tool's
// configuration, and its own fake server. Git and the tool are both started through run(), which
// points them at these by way of environment().
class RecordingEndToEnd : public ::testing::Test {
protected:
    RecordingEndToEnd()
    {
        std::string pattern = (fs::temp_directory_path() / "kestrove-rec-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, which is why the pattern is a
        // string that can be changed.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = fs::canonical(pattern);
        fs::create_directories(root / "home");
        fs::create_directories(root / "tmp");
        // The first process starts here, after home and tmp exist, because environment() names
        // both folders for it.
        git(root, {"init", "-q", "--bare", "-b", "main", (root / "remote.git").string()});
        work = clone("work");
    }
    ~RecordingEndToEnd() override
    {
        std::error_code ignored;
        // The overload with an error code reports a failed removal there and does not throw it out
        // of the destructor.
        fs::remove_all(root, ignored);
    }

    platform::ProcessEnvironment environment() const
    {
        platform::ProcessEnvironment env;
        // An inherited GIT_DIR, such as git sets while it runs a hook, would send the git commands
        // to another repository than the folder they run in. XDG_CONFIG_HOME could bring in the
        // user's own git settings.
        env.remove = {"DBUS_SESSION_BUS_ADDRESS", "KESTROVE_HOOK", "KESTROVE_RECORDING_KEY", "GIT_DIR", "XDG_CONFIG_HOME",
                      "KESTROVE_TOKEN"};
        // The new HOME and GIT_CONFIG_NOSYSTEM keep personal and system git settings out. Without
        // those settings git has no identity to commit with, so the author and committer are given
        // here.
        env.set = {{"HOME", (root / "home").string()},
                   {"TMPDIR", (root / "tmp").string()},
                   {"GIT_CONFIG_NOSYSTEM", "1"},
                   {"GIT_AUTHOR_NAME", "Ada Lovelace"},
                   {"GIT_AUTHOR_EMAIL", "ada@example.test"},
                   {"GIT_COMMITTER_NAME", "Ada Lovelace"},
                   {"GIT_COMMITTER_EMAIL", "ada@example.test"},
                   {"KESTROVE_CONFIG_DIR", (root / "config").string()},
                   {"KESTROVE_SERVER", server.baseUrl()}};
        return env;
    }

    platform::ProcessResult run(const fs::path& dir, std::vector<std::string> argv, std::optional<std::string> input = {})
    {
        platform::ProcessOptions options;
        options.argv = std::move(argv);
        options.workingFolder = dir;
        options.environment = environment();
        options.input = std::move(input);
        options.timeLimit = std::chrono::seconds(60);
        return platform::runProcess(options);
    }

    // A failing command is recorded but does not stop the test. As "git" was put in front, args[1]
    // is the subcommand shown in the message.
    std::string git(const fs::path& dir, std::vector<std::string> args)
    {
        args.insert(args.begin(), "git");
        const auto result = run(dir, args);
        EXPECT_TRUE(result.succeeded()) << args[1] << ": " << result.standardError;
        return result.standardOutput;
    }

    platform::ProcessResult kestrove(const fs::path& dir, std::vector<std::string> args,
                                     std::optional<std::string> input = {})
    {
        args.insert(args.begin(), KESTROVE_TOOL_PATH);
        return run(dir, args, std::move(input));
    }

    fs::path clone(const std::string& name)
    {
        const fs::path dir = root / name;
        git(root, {"clone", "-q", (root / "remote.git").string(), dir.string()});
        // -B creates main or resets it, so the same line serves a clone of the empty remote and
        // one made after the first push.
        git(dir, {"checkout", "-q", "-B", "main"});
        // Left uncommitted here: the first commit() takes it in through add -A. The tests
        // therefore make a first commit before the one whose files they look at.
        std::ofstream(dir / ".kestrove.json") << R"({"project":"KV"})" << '\n';
        return dir;
    }

    // The message is also the file's content, so a new message is enough to give git a change to
    // commit.
    void commit(const fs::path& dir, const std::string& file, const std::string& message)
    {
        std::ofstream(dir / file) << message << '\n';
        git(dir, {"add", "-A"});
        git(dir, {"commit", "-q", "-m", message});
    }

    // The first commit on the remote, then setup in the folder.
    void setUp(const fs::path& dir)
    {
        // gtest does not call this method, whose name differs from its SetUp hook by case alone;
        // tests call it after their first push. The key goes in with a newline, and the
        // Authorization header is later expected to hold it without one.
        const auto result = kestrove(dir, {"setup", "--key-stdin", "--no-sync", "--json"}, "kvr_e2e\n");
        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const auto answer = nlohmann::json::parse(result.standardOutput);
        ASSERT_EQ(answer["folders"][0]["state"], "recording") << result.standardOutput;
    }

    // The reports built from pushes; catch-ups may report the same work again, as they should.
    std::vector<nlohmann::json> reports() const
    {
        std::vector<nlohmann::json> bodies;
        // Tests take the bodies by position, so the order in which the server lists its requests
        // must be kept.
        for (const auto& request : server.requests()) {
            if (request.path != "/api/v1/code_events") continue;
            auto body = nlohmann::json::parse(request.body);
            if (body["source"] == "hook") bodies.push_back(std::move(body));
        }
        return bodies;
    }

    // Lists the .json names in the queue folder that begin with prefix. Without a prefix, names
    // with a leading dot are left out, so the plain call gives the waiting entries and ".claimed-"
    // gives those a flusher has taken. A folder that does not exist yet counts as empty.
    std::vector<std::string> queueFiles(const std::string& prefix = "") const
    {
        std::vector<std::string> names;
        std::error_code error;
        // Error codes are used because a flusher may change the folder during the walk; an error
        // ends the walk with the names found so far.
        for (fs::directory_iterator it(root / "config" / "recording" / "queue", error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            // The length test has to come first: for a name shorter than five characters, size() -
            // 5 would wrap round to a huge number.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0 && name.rfind(prefix, 0) == 0 &&
                (!prefix.empty() || name.front() != '.'))
                names.push_back(name);
        }
        return names;
    }

    FakeServer server;
    fs::path root;
    fs::path work;
};

TEST_F(RecordingEndToEnd, APushIsReportedByTheDetachedFlusher)
{
    // This commit is pushed before setup, so no hook reports it and the first report holds just
    // the second commit.
    commit(work, "README.md", "First");
    git(work, {"push", "-q", "origin", "main"});
    setUp(work);
    server.on("POST", "/api/v1/code_events", answer(201));
    commit(work, "notes.txt", "Write the notes");
    const auto push = run(work, {"git", "push", "-q", "origin", "main"});
    EXPECT_EQ(push.exitCode, 0) << push.standardError;
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    const auto body = reports().at(0);
    EXPECT_EQ(body["source"], "hook");
    EXPECT_EQ(body["pushes"][0]["branch"], "main");
    EXPECT_EQ(body["pushes"][0]["commits"][0]["message"], "Write the notes");
    EXPECT_EQ(body["pushes"][0]["commits"][0]["files"][0]["path"], "notes.txt");
    EXPECT_EQ(server.requests().at(0).header("Authorization"), "Bearer kvr_e2e");
    // The server has the request before the flusher has dealt with its answer, so the claim can
    // outlive the push and the arrival for a moment.
    EXPECT_TRUE(eventually([&] { return queueFiles().empty() && queueFiles(".claimed-").empty(); }));
}

TEST_F(RecordingEndToEnd, WithTheServerRefusingThePushSucceedsAndSyncDeliversLater)
{
    commit(work, "README.md", "First");
    git(work, {"push", "-q", "origin", "main"});
    setUp(work);
    server.on("POST", "/api/v1/code_events", answer(503));
    commit(work, "b.txt", "While the server was down");
    const auto push = run(work, {"git", "push", "-q", "origin", "main"});
    // Recording must not get in the way of git: with the server refusing, the push still ends with
    // 0 and prints nothing.
    EXPECT_EQ(push.exitCode, 0);
    EXPECT_EQ(push.standardError, "");
    // One file in the queue is not enough, since it must already have the form of a report.
    // Changing the server's answer before that could let the first attempt succeed.
    ASSERT_TRUE(eventually([&] {
        const auto names = queueFiles();
        return names.size() == 1 &&
               readAll(root / "config" / "recording" / "queue" / names[0]).find("\"kind\": \"report\"") != std::string::npos;
    })) << "the report waits in the queue";

    server.on("POST", "/api/v1/code_events", answer(201));
    const auto sync = kestrove(work, {"sync", "--json"});
    ASSERT_EQ(sync.exitCode, 0) << sync.standardError;
    const auto bodies = reports();
    // The refused attempt was recorded too, so the first body is that one and the second is the
    // delivery from the queue. More may follow, hence "at least".
    ASSERT_GE(bodies.size(), 2u);
    EXPECT_EQ(bodies[1]["source"], "hook");
    EXPECT_EQ(bodies[1]["pushes"][0]["commits"][0]["message"], "While the server was down");
    EXPECT_TRUE(queueFiles().empty());
}

TEST_F(RecordingEndToEnd, AFlusherKilledMidSendLeavesItsClaimForTheNextOne)
{
    commit(work, "README.md", "First");
    git(work, {"push", "-q", "origin", "main"});
    setUp(work);
    // Twenty seconds leave the flusher waiting for its answer while the test finds its claim and
    // kills it.
    server.on("POST", "/api/v1/code_events", answer(201, std::chrono::seconds(20)));
    commit(work, "c.txt", "Sent while killed");
    EXPECT_EQ(run(work, {"git", "push", "-q", "origin", "main"}).exitCode, 0);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(30)));
    const auto claims = queueFiles(".claimed-");
    ASSERT_EQ(claims.size(), 1u);
    // The process id stands between ".claimed-", which is 9 characters long, and the next dash. In
    // ".claimed-4242-x" that dash is at 13, so substr(9, 4) gives 4242.
    const int pid = std::stoi(claims[0].substr(9, claims[0].find('-', 9) - 9));
    // SIGKILL cannot be caught, so the flusher gets no chance to put its claim back. A result of 0
    // also shows that the process was there to be signalled.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    const fs::path claim = root / "config" / "recording" / "queue" / claims[0];
    EXPECT_TRUE(fs::exists(claim));

    // Twenty minutes later the claim counts as abandoned, and sync sends it.
    const auto past = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::minutes(21));
    struct utimbuf times {past, past};
    // Moving the file's time back 21 minutes spares the test the wait.
    ASSERT_EQ(::utime(claim.c_str(), &times), 0);
    server.on("POST", "/api/v1/code_events", answer(201));
    const auto sync = kestrove(work, {"sync", "--quiet"});
    ASSERT_EQ(sync.exitCode, 0) << sync.standardError;
    const auto bodies = reports();
    ASSERT_EQ(bodies.size(), 2u) << "sent once by the killed flusher, once more by sync";
    EXPECT_EQ(bodies[1]["pushes"][0]["commits"][0]["message"], "Sent while killed");
    EXPECT_FALSE(fs::exists(claim));
}

TEST_F(RecordingEndToEnd, ConcurrentPushesAndTwoFlushersSendEachReportOnce)
{
    commit(work, "README.md", "First");
    git(work, {"push", "-q", "origin", "main"});
    setUp(work);
    // Both clones run with the same configuration folder, so their hooks write to one queue and
    // the flushers compete for the same entries.
    const fs::path second = clone("second");
    setUp(second);
    server.on("POST", "/api/v1/code_events", answer(503));
    git(work, {"checkout", "-q", "-b", "one"});
    commit(work, "one.txt", "Branch one");
    git(second, {"checkout", "-q", "-b", "two"});
    commit(second, "two.txt", "Branch two");
    std::thread other([&] { EXPECT_EQ(run(second, {"git", "push", "-q", "origin", "two"}).exitCode, 0); });
    EXPECT_EQ(run(work, {"git", "push", "-q", "origin", "one"}).exitCode, 0);
    other.join();
    // The hooks' flushers claim only after the pushes return and hold their claims until git has
    // ended, so wait until both pushes were read, refused and put back as reports.
    ASSERT_TRUE(eventually([&] {
        const auto names = queueFiles();
        if (names.size() != 2 || !queueFiles(".claimed-").empty()) return false;
        for (const auto& name : names)
            if (readAll(root / "config" / "recording" / "queue" / name).find("\"kind\": \"report\"") == std::string::npos)
                return false;
        return true;
    })) << "both pushes wait as reports";
    EXPECT_GE(reports().size(), 2u) << "each hook report was tried while the server answered 503";

    // The delay stretches each send, which gives the two flushers time to overlap.
    server.on("POST", "/api/v1/code_events", answer(201, std::chrono::milliseconds(200)));
    // The attempts refused with 503 are counted first, so that the deliveries below start after
    // them.
    const auto before = reports().size();
    std::thread flusher([&] { kestrove(work, {"hook", "flush"}); });
    kestrove(second, {"hook", "flush"});
    // Both flushers have ended from here on, so no report can arrive while the bodies are counted.
    flusher.join();
    std::map<std::string, int> delivered;
    const auto bodies = reports();
    for (std::size_t i = before; i < bodies.size(); ++i)
        for (const auto& push : bodies[i]["pushes"]) ++delivered[push["branch"].get<std::string>()];
    // An entry sent by both flushers would show as 2, and one sent by neither would be absent from
    // the map.
    EXPECT_EQ(delivered, (std::map<std::string, int>{{"one", 1}, {"two", 1}}));
}

} // namespace
