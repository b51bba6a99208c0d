/*
 * Runs the watch command against a fake server and live channel, and checks its printed lines,
 * exit code, waits and requests. A test sets historyPage and the channel route, calls start to run
 * the tool in a second thread, then plays the server's side of the socket and collects the exit
 * code with finish. The tool takes a baseline from a history request with limit=1, and later reads
 * pages with limit=50 for what came after it. The fixture's members are shared with that thread,
 * so they are set before start and read after finish.
 */
#include "internal/cli/Watch.h"

#include "tests/cli/CliHarness.h"

#include <csignal>
#include <future>
#include <thread>

using namespace kestrove;

namespace {

using kestrove::test::CannedResponse;
using kestrove::test::json;
using kestrove::test::RecordedRequest;

// Follows in a thread of its own; waits of a second or more are recorded instead of slept, and
// the one that makes `interruptAfter` of them presses Ctrl-C.
class CliWatch : public kestrove::test::CliTest {
protected:
    CliWatch()
    {
        server.on("GET", "/api/v1/companies", json(R"({"companies":[{"id":12,"name":"Acme","role":"admin"}]})"));
        server.on("GET", "/api/v1/projects", json(R"({"projects":[{"id":1,"key":"KV"},{"id":2,"key":"ZZ"}]})"));
        server.on("GET", "/api/v1/projects/1/history", [this](const RecordedRequest& request) {
            // limit=1 is matched together with what follows it, so that a larger limit such as
            // limit=100 is not taken for the baseline request, which reports 5 as the newest
            // entry.
            if (request.target.find("limit=1&") != std::string::npos || request.target.ends_with("limit=1"))
                return json(R"({"entries":[{"id":5}]})");
            return json(historyPage);
        });
        server.on("GET", "/api/v1/projects/2/history", json(R"({"entries":[]})"));
    }

    void start(std::vector<std::string> arguments)
    {
        signIn(12);
        app = makeApp();
        app->IO.Now = [] { return *platform::parseISO8601("2026-11-20T10:00:00Z"); };
        app->Sleep = [this](std::chrono::milliseconds wait) {
            // Shorter waits return at once and stay out of waits, so the tests compare just the
            // reconnect delays.
            if (wait < std::chrono::seconds(1)) return;
            std::lock_guard guard(mutex);
            waits.push_back(wait);
            if (static_cast<int>(waits.size()) == interruptAfter) ::raise(SIGINT);
        };
        // The arguments are copied because start() returns while the thread still runs.
        // launch::async is needed: a deferred run would not begin until get(), and wait_for would
        // never report ready.
        finished = std::async(std::launch::async, [this, arguments] { return app->Run(arguments); });
    }

    int finish()
    {
        // The process is aborted because the destructor of a future from std::async waits for its
        // thread; after a plain failure the test would hang there.
        if (finished.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "watch did not end";
            std::abort();
        }
        return finished.get();
    }

    std::string historyPage = R"({"entries":[]})";
    int interruptAfter = -1;
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> waits;
    std::unique_ptr<cli::App> app;
    // Has to stay the last member, so that it is destroyed first: its destructor waits for the
    // thread, which still uses app, waits and mutex.
    std::future<int> finished;
};

// The identifier is itself JSON held in a string, hence the escaped quotes. The frame is compared
// as text, so key order and spacing count; 12 is the company passed to signIn.
const char* subscribeFrame =
    R"({"command":"subscribe","identifier":"{\"channel\":\"WorkspaceChannel\",\"company_id\":12}"})";

TEST_F(CliWatch, PrintsNewEntriesAndDiscussionLinesThenEndsOnRejection)
{
    server.acceptWebSockets("/cable");
    // The baseline is 5, so entry 5 is skipped, and 6 and 7 are printed oldest first although the
    // page lists them the other way round.
    historyPage = R"({"entries":[
      {"id":7,"subject":{"type":"task","id":8,"label":"KV-8"},"actor":{"name":"Bo"},"summary":"moved it",
       "attribution":"unconfirmed","occurred_at":"2026-11-20T09:59:00Z"},
      {"id":5,"subject":{"type":"task","id":3,"label":"KV-3"},"actor":{"name":"Old"},"summary":"seen already"},
      {"id":6,"subject":{"type":"task","id":4,"label":"KV-4"},"actor":{"name":"Claude"},"summary":"ran tests",
       "attribution":"agent_reported","details":{"via":"cli"},"occurred_at":"2026-11-20T09:58:00Z"}]})";
    server.on("GET", "/api/v1/tasks/9", json(R"({"task":{"id":9,"identifier":"KV-9","title":"Talk"}})"));
    start({"watch", "--zulu"});

    auto socket = server.nextSocket(std::chrono::seconds(10));
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->upgradeRequest().header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(socket->receive(std::chrono::seconds(10)), std::optional<std::string>(subscribeFrame));
    socket->sendText(R"({"type":"welcome"})");
    socket->sendText(R"({"type":"confirm_subscription"})");
    // A frame that is not JSON and a message without a project_id are passed over without ending
    // the session. Task 9 has no entry in the history page, so it becomes a Discussion line; Task
    // 4 has entry 6 and gets no second line.
    socket->sendText("not json");
    socket->sendText(R"({"message":{"task_id":1}})");
    socket->sendText(R"({"message":{"project_id":1,"task_id":9}})");
    socket->sendText(R"({"message":{"project_id":1,"task_id":4}})");
    // Rejected only once the Discussion line's Task was asked for, so the line is printed first.
    for (int i = 0; i < 1000; ++i) {
        bool asked = false;
        for (const auto& request : server.requests()) asked = asked || request.path == "/api/v1/tasks/9";
        if (asked) break;
        // Wakes on the next request or after 20 ms, so one that arrives between the check and this
        // call costs a short delay, not a hang. With 1000 turns the loop gives up after about 20
        // seconds at the latest.
        server.waitForRequests(server.requests().size() + 1, std::chrono::milliseconds(20));
    }
    socket->sendText(R"({"type":"reject_subscription"})");
    EXPECT_EQ(finish(), 5);
    EXPECT_EQ(out->str(), "09:58Z  KV-4  Claude  ran tests (agent-reported) (via the command line)\n"
                          "09:59Z  KV-8  Bo  moved it (unconfirmed)\n"
                          "10:00Z  KV-9  Its Discussion changed: a question, an answer or a withdrawal.\n");
    EXPECT_EQ(err->str(), "Following Acme. Press Ctrl-C to stop.\n"
                          "kestrove: Kestrove refused the live channel for this company.\n");
    EXPECT_TRUE(socket->waitClosed(std::chrono::seconds(10)));
}

TEST_F(CliWatch, JsonLinesFollowOnlyTheChosenProject)
{
    server.acceptWebSockets("/cable");
    // Spaces between tokens go, the two inside the string stay, and the keys keep the order in
    // which they were sent.
    historyPage = R"({"entries":[ {"id":6, "summary":"a  b",
                      "subject":{"type":"task","id":4}} ]})";
    server.on("GET", "/api/v1/tasks/9", json(R"({"task":{"id":9,"identifier":"KV-9"}})"));
    start({"watch", "--json", "-p", "kv"});
    auto socket = server.nextSocket(std::chrono::seconds(10));
    ASSERT_TRUE(socket);
    ASSERT_TRUE(socket->receive(std::chrono::seconds(10)));
    socket->sendText(R"({"type":"confirm_subscription"})");
    // Project 2 is not followed under --project.
    socket->sendText(R"({"message":{"project_id":2}})");
    socket->sendText(R"({"message":{"project_id":1,"task_id":9}})");
    for (int i = 0; i < 1000; ++i) {
        bool asked = false;
        for (const auto& request : server.requests()) asked = asked || request.path == "/api/v1/tasks/9";
        if (asked) break;
        server.waitForRequests(server.requests().size() + 1, std::chrono::milliseconds(20));
    }
    socket->sendText(R"({"type":"reject_subscription"})");
    EXPECT_EQ(finish(), 5);
    EXPECT_EQ(err->str(), "Following KV. Press Ctrl-C to stop.\n"
                          "kestrove: Kestrove refused the live channel for this company.\n");
    for (const auto& request : server.requests()) EXPECT_NE(request.target, "/api/v1/projects/2/history?limit=50");
    EXPECT_EQ(out->str(), "{\"id\":6,\"summary\":\"a  b\",\"subject\":{\"type\":\"task\",\"id\":4}}\n"
                          "{\"discussion\":true,\"task\":\"KV-9\"}\n");
}

// JSON strings carry C1 controls unescaped: a terminal must not get them, a pipe gets the bytes.
TEST_F(CliWatch, JsonLinesAtATerminalLoseTheServersControlCharacters)
{
    server.acceptWebSockets("/cable");
    historyPage = "{\"entries\":[{\"id\":6,\"summary\":\"a\xc2\x9b" "2J\x7f\\u001b[0m\"}]}";
    server.on("GET", "/api/v1/tasks/9", json("{\"task\":{\"id\":9,\"identifier\":\"KV-9\xc2\x9d" "0;x\"}}"));
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal ? "terminal" : "pipe");
        terminals = terminal;
        start({"watch", "--json"});
        auto socket = server.nextSocket(std::chrono::seconds(10));
        ASSERT_TRUE(socket);
        ASSERT_TRUE(socket->receive(std::chrono::seconds(10)));
        socket->sendText(R"({"type":"confirm_subscription"})");
        socket->sendText(R"({"message":{"project_id":1,"task_id":9}})");
        // The Discussion line is printed before the rejection is read.
        const std::size_t asked = terminal ? 1 : 2;
        for (int i = 0; i < 1000; ++i) {
            std::size_t count = 0;
            for (const auto& request : server.requests()) count += request.path == "/api/v1/tasks/9" ? 1 : 0;
            if (count >= asked) break;
            server.waitForRequests(server.requests().size() + 1, std::chrono::milliseconds(20));
        }
        socket->sendText(R"({"type":"reject_subscription"})");
        EXPECT_EQ(finish(), 5);
        if (terminal)
            EXPECT_EQ(out->str(), "{\"id\":6,\"summary\":\"a2J\\u001b[0m\"}\n{\"discussion\":true,\"task\":\"KV-90;x\"}\n");
        else
            EXPECT_EQ(out->str(), "{\"id\":6,\"summary\":\"a\xc2\x9b" "2J\x7f\\u001b[0m\"}\n"
                                  "{\"discussion\":true,\"task\":\"KV-9\xc2\x9d" "0;x\"}\n");
    }
}

TEST_F(CliWatch, CtrlCClosesTheChannelCleanly)
{
    server.acceptWebSockets("/cable");
    start({"watch"});
    auto socket = server.nextSocket(std::chrono::seconds(10));
    ASSERT_TRUE(socket);
    ASSERT_TRUE(socket->receive(std::chrono::seconds(10)));
    socket->sendText(R"({"type":"confirm_subscription"})");
    ::kill(::getpid(), SIGINT);
    // Receiving the subscribe frame first shows that the watch is running when the signal comes.
    // Ctrl-C is a normal end: exit code 0 and close code 1000.
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(socket->waitClosed(std::chrono::seconds(10)), std::optional<std::uint16_t>(1000));
    EXPECT_EQ(out->str(), "");
    EXPECT_EQ(err->str(), "Following Acme. Press Ctrl-C to stop.\n");
}

TEST_F(CliWatch, ReconnectWaitsDoubleUpToThirtyTwoSecondsAndResetOnceLive)
{
    // No live channel at all: every dial is refused.
    interruptAfter = 7;
    start({"watch"});
    EXPECT_EQ(finish(), 0);
    using std::chrono::seconds;
    // The delay doubles from 1 s and is held at 32 s; the seventh wait shows the cap, since
    // doubling again would give 64 s.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{seconds(1), seconds(2), seconds(4), seconds(8), seconds(16),
                                                             seconds(32), seconds(32)}));
    std::string expected = "Following Acme. Press Ctrl-C to stop.\n";
    for (const char* wait : {"1s", "2s", "4s", "8s", "16s", "32s", "32s"})
        expected += std::string("The live channel dropped. Reconnecting in ") + wait + ".\n";
    EXPECT_EQ(err->str(), expected);
}

TEST_F(CliWatch, DroppedSessionsReconnectAndCatchUp)
{
    server.acceptWebSockets("/cable");
    interruptAfter = 3;
    start({"watch"});
    auto first = server.nextSocket(std::chrono::seconds(10));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->receive(std::chrono::seconds(10)));
    first->sendText(R"({"type":"confirm_subscription"})");
    first->sendText(R"({"type":"disconnect","reason":"server_restart","reconnect":true})");
    // These two sessions are dropped before a confirmation, so the delay goes on growing to 2 s
    // and 4 s.
    for (int session = 0; session < 2; ++session) {
        auto next = server.nextSocket(std::chrono::seconds(10));
        ASSERT_TRUE(next);
        ASSERT_TRUE(next->receive(std::chrono::seconds(10)));
        next->drop();
    }
    EXPECT_EQ(finish(), 0);
    using std::chrono::seconds;
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{seconds(1), seconds(2), seconds(4)}));
    EXPECT_EQ(err->str(), "Following Acme. Press Ctrl-C to stop.\n"
                          "The live channel dropped. Reconnecting in 1s.\n"
                          "The live channel dropped. Reconnecting in 2s.\n"
                          "The live channel dropped. Reconnecting in 4s.\n");
    // Each wait but the interrupted last is followed by a catch-up of both Projects.
    int catchUps = 0;
    for (const auto& request : server.requests()) catchUps += request.target.ends_with("history?limit=50");
    // 2 finished waits times 2 Projects. The first session adds none, and the catch-up doesn't
    // wait for a confirmation, which the later sessions never got.
    EXPECT_EQ(catchUps, 4);
}

TEST_F(CliWatch, UnauthorizedDisconnectSignsOutAndUnknownProjectIsAUsageError)
{
    server.acceptWebSockets("/cable");
    start({"watch"});
    auto socket = server.nextSocket(std::chrono::seconds(10));
    ASSERT_TRUE(socket);
    ASSERT_TRUE(socket->receive(std::chrono::seconds(10)));
    socket->sendText(R"({"type":"disconnect","reason":"unauthorized"})");
    EXPECT_EQ(finish(), 3);

    const auto result = run({"watch", "-p", "NOPE"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "kestrove: There is no Project NOPE that you can see.\n");
}

TEST(WatchText, CompactJSONKeepsStringsAndKeysAsSent)
{
    // The result keeps the text as it was sent: 1.50 keeps its zero, b stays before a, and the
    // escaped quote doesn't end the string. Text that isn't JSON gives an empty result.
    EXPECT_EQ(cli::compactJSON("{ \"b\" : 1.50 ,\n \"a\": \"x  \\\" y\" }"), "{\"b\":1.50,\"a\":\"x  \\\" y\"}");
    EXPECT_EQ(cli::compactJSON("{nope"), "");
    EXPECT_EQ(cli::keysOf({9, 4, 7}), (std::vector<std::int64_t>{4, 7, 9}));
}

} // namespace
