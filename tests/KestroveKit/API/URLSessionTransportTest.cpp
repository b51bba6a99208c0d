/*
 * Runs URLSessionTransport against a FakeServer over real connections. Most tests register an
 * answer on the server, spawn a send on a ManualExecutor and drive that executor until the task
 * ends, then read the response or the error from the task's handle. They cover plain exchanges,
 * both kinds of time limit, cancellation, and APIClient on top of the transport. The last test
 * runs in a child process, because it checks how the program exits.
 */
#include "KestroveKit/API/URLSessionTransport.h"

#include "KestroveKit/API/APIClient.h"
#include "KestroveKit/Async/Async.h"
#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace kestrove::urlsessiontest {

struct Note {
    std::string text;
};
KESTROVE_RECORD(Note, (text));
KESTROVE_ENVELOPE(NoteEnvelope, note, Note);

namespace {

using namespace std::chrono_literals;
using test::CannedResponse;
using test::FakeServer;

// Takes both arguments by value so that they live in the coroutine's frame; a reference could
// dangle once the caller returns while the send is suspended.
Task<HTTPResponse> sendThrough(std::shared_ptr<HTTPTransport> transport, HTTPRequest request)
{
    co_return co_await transport->send(std::move(request));
}

HTTPRequest requestTo(const FakeServer& server, HTTPMethod method, const std::string& target)
{
    HTTPRequest request;
    request.method = method;
    request.url = server.baseUrl() + target;
    return request;
}

class URLSessionTransportTest : public ::testing::Test {
protected:
    FakeServer server;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    // The limit of 20 is below the 30s bound in exchange(), so a stalled request should end as a
    // transport error before the executor gives up waiting.
    std::shared_ptr<URLSessionTransport> transport = std::make_shared<URLSessionTransport>(20);

    // Runs the exchange to its end (bounded in real time, so a hang fails rather than stalls).
    TaskHandle<HTTPResponse> exchange(HTTPRequest request)
    {
        auto handle = spawn(executor, sendThrough(transport, std::move(request)));
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value. The handle may therefore come back unfinished after a failure.
        EXPECT_TRUE(executor->runUntil([&] { return handle.done(); }, 30s));
        return handle;
    }

    static void expectTimedOut(TaskHandle<HTTPResponse>& handle, const char* whyNot)
    {
        // result() rethrows the task's error, so the failure line is reached only if the request
        // succeeded. An exception of another type leaves this function and fails the test.
        try {
            handle.result();
            ADD_FAILURE() << whyNot;
        } catch (const TransportError& error) {
            EXPECT_NE(error.message().find("timed out"), std::string::npos) << error.message();
        }
    }
};

TEST_F(URLSessionTransportTest, EveryStatusIsAnAnswer)
{
    // Error statuses must come back as ordinary responses, body included, and not as exceptions.
    // The 204 and 201 rows check that an empty body is accepted too.
    const std::pair<int, std::string> answers[] = {
        {200, R"({"ok":true})"}, {404, "missing"}, {500, "<html>error</html>"}, {204, ""}, {201, ""}};
    for (const auto& [status, body] : answers) {
        const auto path = "/api/v1/status/" + std::to_string(status);
        CannedResponse canned;
        canned.status = status;
        canned.body = body;
        server.on("GET", path, canned);
        auto handle = exchange(requestTo(server, HTTPMethod::get, path));
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(handle.result(), (HTTPResponse{status, body})) << status;
    }
}

TEST_F(URLSessionTransportTest, MethodURLHeadersAndBodyArriveAsGiven)
{
    // The explicit length of 9 is needed because the text holds a zero byte: seven bytes of JSON,
    // then 00 and FF. Without it the string would stop after the closing brace.
    const std::string binary("{\"a\":1}\x00\xFF", 9);
    // A missing body and an empty one are both tried, and both must reach the server as an empty
    // body.
    const std::pair<HTTPMethod, std::optional<std::string>> cases[] = {
        {HTTPMethod::get, std::nullopt},    {HTTPMethod::post, binary},         {HTTPMethod::put, std::string("{}")},
        {HTTPMethod::patch, std::string()}, {HTTPMethod::delete_, std::nullopt}, {HTTPMethod::post, std::nullopt},
    };
    for (const auto& [method, body] : cases) {
        server.on(std::string(wireText(method)), "/api/v1/echo", CannedResponse{});
        auto request = requestTo(server, method, "/api/v1/echo?q=a%20b");
        request.headers = {{"Accept", "application/json"},
                           {"Authorization", "Bearer tok"},
                           {"X-Kestrove-Request-Id", "8D3F0C2A-1B4E-4C5D-9E6F-7A8B9C0D1E2F"}};
        request.body = body;
        // The server keeps its requests across the loop, so the count is compared with the one
        // before; exactly one more also rules out a repeated send.
        const auto before = server.requests().size();
        auto handle = exchange(request);
        ASSERT_NO_THROW(handle.result()) << wireText(method);
        ASSERT_EQ(server.requests().size(), before + 1);
        const auto received = server.requests().back();
        EXPECT_EQ(received.method, wireText(method));
        // The escape must arrive as %20, neither decoded nor escaped again.
        EXPECT_EQ(received.target, "/api/v1/echo?q=a%20b");
        EXPECT_EQ(received.header("accept"), "application/json");
        EXPECT_EQ(received.header("authorization"), "Bearer tok");
        EXPECT_EQ(received.header("x-kestrove-request-id"), "8D3F0C2A-1B4E-4C5D-9E6F-7A8B9C0D1E2F");
        EXPECT_EQ(received.body, body.value_or("")) << wireText(method);
    }
}

TEST_F(URLSessionTransportTest, NoConnectionIsATransportError)
{
    std::string url;
    {
        // Destroyed at the end of this block, which leaves url pointing at a port where this
        // server no longer listens.
        FakeServer gone;
        url = gone.baseUrl() + "/api/v1/tasks";
    }
    HTTPRequest request;
    request.url = url;
    auto handle = exchange(request);
    try {
        handle.result();
        FAIL() << "a closed port answered";
    } catch (const TransportError& error) {
        EXPECT_FALSE(error.message().empty());
    }
}

TEST_F(URLSessionTransportTest, ARequestWithoutProgressTimesOut)
{
    CannedResponse stalled;
    stalled.body = "never finished";
    // Stalls before the first byte of the body, so the request makes no progress until the 0.3
    // limit set below ends it.
    stalled.stallAfterBytes = 0;
    server.on("GET", "/api/v1/slow", stalled);
    transport = std::make_shared<URLSessionTransport>(0.3);
    auto handle = exchange(requestTo(server, HTTPMethod::get, "/api/v1/slow"));
    expectTimedOut(handle, "a stalled answer completed");
}

// An answer that keeps moving never trips the no-progress limit, so only the whole-request
// limit ends it.
TEST_F(URLSessionTransportTest, AWholeRequestLimitEndsAnAnswerThatKeepsTrickling)
{
    CannedResponse trickling;
    trickling.body = "0123456789";
    trickling.trickleChunk = 1;
    // Ten bytes, one every 60ms, take roughly 600ms in all. Each gap is far below the no-progress
    // limit of 5, while the total is well above the whole-request limit of 0.2 used in the second
    // half.
    trickling.trickleInterval = 60ms;
    server.on("GET", "/api/v1/trickle", trickling);

    transport = std::make_shared<URLSessionTransport>(5, true);
    auto unlimited = exchange(requestTo(server, HTTPMethod::get, "/api/v1/trickle"));
    EXPECT_EQ(unlimited.result(), (HTTPResponse{200, "0123456789"}));

    transport = std::make_shared<URLSessionTransport>(5, true, 0.2);
    auto limited = exchange(requestTo(server, HTTPMethod::get, "/api/v1/trickle"));
    expectTimedOut(limited, "a trickling answer outlived the whole-request limit");
}

TEST_F(URLSessionTransportTest, CancellingTheWaitingTaskLetsTheRequestFinish)
{
    CannedResponse late;
    late.body = "done";
    // Leaves time to cancel after the request has arrived but before the answer is sent.
    late.delay = 500ms;
    server.on("POST", "/api/v1/late", late);
    auto handle = spawn(executor, sendThrough(transport, requestTo(server, HTTPMethod::post, "/api/v1/late")));
    executor->runUntilIdle();
    // The server must hold the request before the cancel; otherwise the test could cancel a
    // request that was never sent.
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    handle.cancel();
    executor->runUntilIdle();
    ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }, 30s));
    // The cancelled task still returns the full response instead of throwing Cancelled.
    EXPECT_EQ(handle.result(), (HTTPResponse{200, "done"}));
}

TEST_F(URLSessionTransportTest, TheClientSendsAndDecodesOverTheNetwork)
{
    server.on("POST", "/team/api/v1/notes", [](const test::RecordedRequest& request) {
        CannedResponse answer;
        // The test sets no request id itself, so a 201 shows that the client added the header.
        answer.status = request.hasHeader("x-kestrove-request-id") ? 201 : 400;
        // Echoes the value back: in {"text":"hi"} the characters at 9 and 10 are "hi".
        answer.body = R"({"note": {"text": ")" + request.body.substr(9, 2) + "\"}}";
        return answer;
    });
    // The base URL ends in a slash and has its own path; joined with "notes" it must still reach
    // /team/api/v1/notes.
    APIClient client(server.baseUrl() + "/team/", "tok", transport);
    auto endpoint = Endpoint<Note>(HTTPMethod::post, "notes", decodeInEnvelope<NoteEnvelope>())
                        .withBody(JSONValue::object({{"text", "hi"}}));
    auto handle = spawn(executor, client.send(endpoint));
    ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }, 30s));
    EXPECT_EQ(handle.result().text, "hi");

    // Nothing is registered for this path, so the 404 has to surface as an APIError and not as a
    // failed decoding of Note.
    auto missing = spawn(executor, client.send(Endpoint<Note>(HTTPMethod::get, "notes/1", decodeInEnvelope<NoteEnvelope>())));
    ASSERT_TRUE(executor->runUntil([&] { return missing.done(); }, 30s));
    try {
        missing.result();
        FAIL() << "an unrouted path succeeded";
    } catch (const APIError& error) {
        EXPECT_EQ(error, APIError(404, "not_found", "Not found."));
    }
}

// A request still running when the program exits, its waiting task cancelled and its executor
// never destroyed, must not keep the exit waiting on the network.
void exitWithARequestInFlight()
{
    // Never destroyed: exit must not depend on anyone tearing them down.
    static auto* server = new FakeServer;
    static auto executor = std::make_shared<ManualExecutor>();
    CannedResponse stalled;
    stalled.body = "never finished";
    stalled.stallAfterBytes = 0;
    server->on("GET", "/api/v1/stuck", stalled);
    // So long a limit that a timeout cannot be what ends the request before the 60s watchdog
    // fires.
    auto transport = std::make_shared<URLSessionTransport>(3600);
    auto handle = spawn(executor, sendThrough(transport, requestTo(*server, HTTPMethod::get, "/api/v1/stuck")));
    executor->runUntilIdle();
    // Exit code 2 means the request never reached the server, which keeps a failed setup apart
    // from a hang, code 3. _Exit skips the normal exit handlers, so it cannot get stuck in them.
    if (!server->waitForRequests(1, 10s)) std::_Exit(2);
    handle.cancel();
    executor->runUntilIdle();
    // A hang shows as this exit code instead.
    std::thread([] {
        std::this_thread::sleep_for(60s);
        std::_Exit(3);
    }).detach();
    // exit() runs static destructors and exit handlers but does not unwind this function, so the
    // local handle and transport are still alive while the process shuts down.
    std::exit(0);
}

TEST(URLSessionTransportExit, ARequestInFlightDoesNotHoldUpExit)
{
    // In this style gtest starts the test binary afresh for the child instead of only forking,
    // which matters in a process that uses threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithARequestInFlight(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kestrove::urlsessiontest
