/*
 * Exercises the WebSocket client against a fake server in the same process, so both ends of a
 * connection can be driven and observed from one test. The fixture registers /cable, and open()
 * connects the client and returns the server's end of that connection. Failures are collected with
 * errorOf and compared by kind, close code or HTTP status. Tests of blocking calls run the call on
 * a second thread and end it from the first, with finishes() bounding the wait. The last test
 * needs no server, because its addresses and headers must be refused before a connection is tried.
 */
#include "Platform/WebSocket.h"

#include "tests/support/FakeServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using kestrove::platform::Cancellation;
using kestrove::platform::WebSocketClient;
using kestrove::platform::WebSocketError;
using kestrove::platform::WebSocketMessage;
using kestrove::test::FakeServer;
using kestrove::test::FakeSocket;
using Kind = WebSocketError::Kind;
using namespace std::chrono_literals;

// Carries a distinctive marker that the failure tests search for in error texts, where it must not
// appear.
const std::string secretToken = "Bearer s3cret-t0ken";

// Runs `call` and gives the WebSocketError it throws; fails the test when it throws nothing.
template <class Call>
std::optional<WebSocketError> errorOf(Call&& call)
{
    try {
        // Only WebSocketError is caught here. Another exception type passes through to the caller,
        // or is stored in the future when this runs under std::async.
        call();
    } catch (const WebSocketError& error) {
        return error;
    }
    // ADD_FAILURE does not leave the function, so the caller still gets an empty optional and has
    // to assert it before reading a field.
    ADD_FAILURE() << "no WebSocketError was thrown";
    return std::nullopt;
}

// Waits for a call running on another thread, with a bound generous enough never to trip on a slow machine.
template <class T>
bool finishes(std::future<T>& future)
{
    // The callers start their work with std::launch::async. A deferred call would report
    // future_status::deferred here and count as unfinished.
    return future.wait_for(20s) == std::future_status::ready;
}

// Gives each test a fresh server that already upgrades /cable, plus a slot for the client under
// test.
class WebSocketTest : public ::testing::Test {
protected:
    void SetUp() override { server.acceptWebSockets("/cable"); }

    // Connects to /cable and gives the server's side of the new socket.
    std::shared_ptr<FakeSocket> open(const std::string& url = "")
    {
        // The new connection is made before the assignment destroys the client of an earlier call,
        // so loops can call open() repeatedly while the member holds just the latest client.
        client = WebSocketClient::connect(url.empty() ? server.wsUrl() + "/cable" : url, {});
        auto socket = server.nextSocket();
        // A fatal ASSERT cannot be used in a function that returns a value, so callers repeat the
        // check with ASSERT_TRUE before they use the socket.
        EXPECT_TRUE(socket);
        return socket;
    }

    // Declared before the client so that it is destroyed after it: a client still open at the end
    // of a test closes against a running server.
    FakeServer server;
    std::unique_ptr<WebSocketClient> client;
};

TEST_F(WebSocketTest, UpgradeCarriesHeadersPathAndQuery)
{
    // The fragment must stay out of the request, while the query must arrive exactly as written,
    // with %20 neither decoded nor encoded again.
    client = WebSocketClient::connect(server.wsUrl() + "/cable?company=42&x=%20y#fragment",
                                      {{"Authorization", secretToken}, {"X-Client-Name", "kestrove"}});
    auto socket = server.nextSocket();
    ASSERT_TRUE(socket);
    const auto& request = socket->upgradeRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/cable?company=42&x=%20y");
    EXPECT_EQ(request.path, "/cable");
    EXPECT_EQ(request.header("authorization"), secretToken);
    EXPECT_EQ(request.header("x-client-name"), "kestrove");
    EXPECT_EQ(request.header("host"), "127.0.0.1:" + std::to_string(server.port()));
}

TEST_F(WebSocketTest, SchemeIsReadWithoutRegardToCase)
{
    for (const std::string scheme : {"WS", "Ws", "wS"}) {
        SCOPED_TRACE(scheme);
        auto socket = open(scheme + "://127.0.0.1:" + std::to_string(server.port()) + "/cable");
        ASSERT_TRUE(socket);
        // A message is passed through as well, so the test shows a working connection and not just
        // an accepted address.
        socket->sendText("hi");
        EXPECT_EQ(client->receive().data, "hi");
    }
}

TEST_F(WebSocketTest, TextTravelsBothWaysInOrder)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    // Covers an empty message, multi-byte UTF-8 and a message of 1 << 20 = 1,048,576 bytes. The
    // empty one must arrive as a message of its own and not be skipped.
    const std::vector<std::string> texts = {"{\"command\":\"subscribe\"}", "", "Grüße — ✓", std::string(1 << 20, 'x')};

    // All texts are sent before the first is read, so message boundaries and order have to survive
    // queueing.
    for (const auto& text : texts) client->sendText(text);
    for (const auto& text : texts) EXPECT_EQ(socket->receive(), text);

    for (const auto& text : texts) socket->sendText(text);
    for (const auto& text : texts) {
        auto message = client->receive();
        EXPECT_EQ(message.kind, WebSocketMessage::Kind::text);
        EXPECT_EQ(message.data, text);
    }
}

TEST_F(WebSocketTest, BinaryMessageArrivesAsBinaryWithItsBytes)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    // The length is explicit because the first byte is NUL, which would otherwise end the string
    // at once: 3 leading bytes, 15 of JSON and 1 trailing byte make 19. Bytes such as 0xff are not
    // valid UTF-8, so they could not travel as a text message.
    const std::string bytes("\x00\xff\xfe{\"type\":\"ping\"}\x80", 19);
    socket->sendBinary(bytes);
    socket->sendText("after");
    EXPECT_EQ(client->receive(), (WebSocketMessage{WebSocketMessage::Kind::binary, bytes}));
    EXPECT_EQ(client->receive(), (WebSocketMessage{WebSocketMessage::Kind::text, "after"}));
}

TEST_F(WebSocketTest, ServerCloseCodeEndsEveryLaterCall)
{
    for (std::uint16_t code : {1000, 1011, 4001}) {
        SCOPED_TRACE(code);
        auto socket = open();
        ASSERT_TRUE(socket);
        socket->sendText("last words");
        socket->close(code);
        // A message sent before the close is still delivered; the close shows up only in the next
        // receive.
        EXPECT_EQ(client->receive().data, "last words");
        // The second attempt shows that the close is remembered and not reported just once.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto error = errorOf([&] { client->receive(); });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->kind, Kind::closed);
            EXPECT_EQ(error->closeCode, code);
            EXPECT_NE(std::string(error->what()).find(std::to_string(code)), std::string::npos) << error->what();
        }
        auto sendError = errorOf([&] { client->sendText("too late"); });
        ASSERT_TRUE(sendError);
        EXPECT_EQ(sendError->kind, Kind::closed);
    }
}

TEST_F(WebSocketTest, DroppedConnectionEndsReceive)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    // The drop may come before or after receive() starts waiting; both orders must give the same
    // result.
    auto pending = std::async(std::launch::async, [&] { return errorOf([&] { client->receive(); }); });
    socket->drop();
    ASSERT_TRUE(finishes(pending));
    auto error = pending.get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::connectionLost);
    // No close frame arrived, so there is no code to report. This separates a lost connection from
    // an orderly close.
    EXPECT_FALSE(error->closeCode);
}

TEST_F(WebSocketTest, CloseFromAnotherThreadEndsPendingReceive)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    std::promise<void> started;
    auto pending = std::async(std::launch::async, [&] {
        started.set_value();
        return errorOf([&] { client->receive(); });
    });
    // Waiting for the promise makes it likely, not certain, that receive() is already blocked. The
    // expected result is the same either way.
    started.get_future().wait();
    client->close();
    ASSERT_TRUE(finishes(pending));
    auto error = pending.get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::closed);
    // close() without an argument sends 1001 to the server.
    EXPECT_EQ(socket->waitClosed(), std::optional<std::uint16_t>(1001));
}

TEST_F(WebSocketTest, CloseIsIdempotentAndEndsLaterCalls)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    client->close();
    // The first close decides the code: the 1000 given here must not replace the 1001 that the
    // server sees.
    client->close(1000);
    EXPECT_EQ(socket->waitClosed(), std::optional<std::uint16_t>(1001));
    client->close();
    for (auto& call : std::vector<std::function<void()>>{[&] { client->receive(); }, [&] { client->sendText("x"); }}) {
        auto error = errorOf(call);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, Kind::closed);
    }
}

TEST_F(WebSocketTest, DestroyingAnOpenClientClosesIt)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    // Destruction has to tell the server as close() does, with the same code 1001.
    client.reset();
    EXPECT_EQ(socket->waitClosed(), std::optional<std::uint16_t>(1001));
}

TEST_F(WebSocketTest, SendWhileAnotherThreadReceives)
{
    auto socket = open();
    ASSERT_TRUE(socket);
    auto pending = std::async(std::launch::async, [&] { return client->receive(); });
    // The server answers only after it has the question, so a send that waited for the pending
    // receive to end would leave both sides waiting.
    client->sendText("question");
    EXPECT_EQ(socket->receive(), "question");
    socket->sendText("answer");
    ASSERT_TRUE(finishes(pending));
    EXPECT_EQ(pending.get().data, "answer");
}

TEST_F(WebSocketTest, CancelledReceiveEndsAndLosesNothing)
{
    auto socket = open();
    ASSERT_TRUE(socket);

    auto raised = Cancellation::make();
    // Raised before the call, so receive() must notice it without waiting for a message.
    raised->cancel();
    auto error = errorOf([&] { client->receive(raised); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::cancelled);

    // The second case raises the cancellation while receive() is running or about to run, on the
    // same connection.
    auto cancel = Cancellation::make();
    std::promise<void> started;
    auto pending = std::async(std::launch::async, [&] {
        started.set_value();
        return errorOf([&] { client->receive(cancel); });
    });
    started.get_future().wait();
    cancel->cancel();
    ASSERT_TRUE(finishes(pending));
    error = pending.get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::cancelled);

    // The read the cancelled call left behind hands its message to the next receive.
    socket->sendText("first");
    socket->sendText("second");
    EXPECT_EQ(client->receive().data, "first");
    EXPECT_EQ(client->receive().data, "second");
    // Cancelling ends the call, not the connection, so sending must still work.
    client->sendText("still open");
    EXPECT_EQ(socket->receive(), "still open");
}

TEST_F(WebSocketTest, RefusedUpgradeGivesTheStatusAndNoHeaderValue)
{
    // The fixture registers only /cable, so the server answers this path with 404 instead of
    // upgrading.
    auto error = errorOf([&] { WebSocketClient::connect(server.wsUrl() + "/elsewhere", {{"Authorization", secretToken}}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::handshakeRefused);
    EXPECT_EQ(error->httpStatus, 404);
    EXPECT_NE(std::string(error->what()).find("404"), std::string::npos) << error->what();
    EXPECT_EQ(std::string(error->what()).find("s3cret"), std::string::npos) << error->what();
}

TEST_F(WebSocketTest, ConnectFailuresAreClassified)
{
    // Starting a server and stopping it yields a port that was just in use and no longer has a
    // listener.
    FakeServer stopped;
    auto closedPort = std::to_string(stopped.port());
    stopped.stop();
    auto port = std::to_string(server.port());

    struct Case {
        std::string url;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"ws://127.0.0.1:" + closedPort + "/cable", Kind::cannotConnect},
        // A TLS hello sent to a plain HTTP server.
        {"wss://127.0.0.1:" + port + "/cable", Kind::cannotConnect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto error = errorOf([&] { WebSocketClient::connect(c.url, {{"Authorization", secretToken}}); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, c.kind) << error->what();
        EXPECT_FALSE(std::string(error->what()).empty());
        EXPECT_EQ(std::string(error->what()).find("s3cret"), std::string::npos) << error->what();
    }
}

TEST_F(WebSocketTest, ConnectThatHangsEndsByCancellationOrTimeout)
{
    kestrove::test::CannedResponse never;
    // The delay exceeds the 20 seconds that finishes() allows, so a call that ends in time cannot
    // have ended through the server's answer.
    never.delay = 60s;
    server.on("GET", "/stalled", never);
    const auto url = server.wsUrl() + "/stalled";

    auto cancel = Cancellation::make();
    auto pending = std::async(std::launch::async, [&] {
        return errorOf([&] { WebSocketClient::connect(url, {}, {}, cancel); });
    });
    // Cancelling only after the request has arrived makes sure that the handshake is under way,
    // not that connecting was skipped.
    ASSERT_TRUE(server.waitForRequests(1, 20s));
    cancel->cancel();
    ASSERT_TRUE(finishes(pending));
    auto error = pending.get();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::cancelled);

    WebSocketClient::Options quick;
    // The second attempt has no cancellation, so only this limit can end it, and the kind must
    // differ accordingly.
    quick.connectTimeout = 200ms;
    error = errorOf([&] { WebSocketClient::connect(url, {}, quick); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Kind::timedOut);
}

TEST(WebSocketAddress, BadAddressesAndHeadersAreRejectedBeforeConnecting)
{
    struct Case {
        std::string url;
        WebSocketClient::Headers headers;
        std::string says;
    };
    // Each case names a fragment that the message must contain. Ports 70000 and 0 fall outside 1
    // to 65535, and a line break in a header value would start a second header line. For that case
    // the message gives the header's name but not its value.
    const std::vector<Case> cases = {
        {"", {}, "ws://"},
        {"http://127.0.0.1/cable", {}, "ws://"},
        {"https://127.0.0.1/cable", {}, "ws://"},
        {"127.0.0.1/cable", {}, "ws://"},
        {"ws://", {}, "no host"},
        {"ws:///cable?token=s3cret", {}, "no host"},
        {"ws://:8080/cable", {}, "no host"},
        {"ws://127.0.0.1:port/", {}, "port"},
        {"ws://127.0.0.1:70000/", {}, "port"},
        {"ws://127.0.0.1:0/", {}, "port"},
        {"ws://user:s3cret@127.0.0.1/", {}, "password"},
        {"ws://127.0.0.1/a path", {}, "space"},
        {"ws://127.0.0.1/", {{"Authorization", "Bearer s3cret\r\nX-Evil: 1"}}, "Authorization"},
        {"ws://127.0.0.1/", {{"Bad Name", "x"}}, "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto error = errorOf([&] { WebSocketClient::connect(c.url, c.headers); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind, Kind::invalidRequest);
        std::string message = error->what();
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    }
}

} // namespace
