/*
 * Tests the fake server that other tests rely on, from the client's side of real loopback
 * connections. Web-socket tests hold both ends: RawWebSocket is the client, and the FakeSocket
 * from nextSocket or the open callback is the server's end. They cover messages, close codes, cut
 * connections and the server's shutdown. The last test uses the platform's HTTP client to show
 * that one delayed answer does not block another connection.
 */
#include "tests/support/FakeServer.h"

#include "Platform/Http.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace kestrove::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// A bare web-socket client; every wait is bounded so a broken server fails the test instead of hanging it.
class RawWebSocket {
public:
    RawWebSocket(std::uint16_t port, const std::string& target)
    {
        beast::get_lowest_layer(ws_).connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), target);
    }

    // A default-built error means success, so a test can check a Read without knowing whether the
    // handler saw a failure.
    struct Read {
        beast::error_code error;
        std::string message;
        bool binary = false;
    };

    // The handler writes into locals by reference. That holds because runBounded comes back after
    // the handler has run, even on a timeout, when closing the stream forces it to finish.
    Read read()
    {
        Read result;
        beast::flat_buffer buffer;
        ws_.async_read(buffer, [&](beast::error_code ec, std::size_t) { result.error = ec; });
        runBounded();
        result.message = beast::buffers_to_string(buffer.data());
        result.binary = ws_.got_binary();
        return result;
    }

    void write(const std::string& message, bool binary)
    {
        ws_.binary(binary);
        ws_.write(asio::buffer(message));
    }

    void close(std::uint16_t code)
    {
        ws_.async_close(websocket::close_reason(code), [](beast::error_code) {});
        runBounded();
    }

    websocket::close_reason reason() const { return ws_.reason(); }

private:
    // Runs the pending operation to its end. An io_context that ran out of work stays stopped, so
    // it is restarted before each use. After five seconds the stream is closed, which cancels the
    // operation, and a second run delivers its handler while the caller's buffers still exist.
    void runBounded()
    {
        io_.restart();
        if (io_.run_for(5s) == 0 || !io_.stopped()) {
            beast::get_lowest_layer(ws_).close();
            io_.restart();
            io_.run();
            ADD_FAILURE() << "the server did not answer in time";
        }
    }

    // Declared before ws_, which is built on it and must be destroyed first.
    asio::io_context io_;
    websocket::stream<beast::tcp_stream> ws_{io_};
};

TEST(FakeServerWebSocket, ExchangesMessagesBothWaysAndEchoesTheCloseCode)
{
    FakeServer server;
    server.acceptWebSockets("/cable");
    RawWebSocket client(server.port(), "/cable?token=abc");
    auto socket = server.nextSocket();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->upgradeRequest().target, "/cable?token=abc");
    ASSERT_TRUE(server.waitForRequests(1));
    // The path leaves out the query, while the target above keeps it.
    EXPECT_EQ(server.requests()[0].path, "/cable");

    socket->sendText("hello");
    // The length is given because the leading zero byte would otherwise end the string at once.
    socket->sendBinary(std::string("\0\1\2", 3));
    auto first = client.read();
    auto second = client.read();
    EXPECT_EQ(first.message, "hello");
    EXPECT_FALSE(first.binary);
    EXPECT_EQ(second.message, std::string("\0\1\2", 3));
    EXPECT_TRUE(second.binary);

    client.write("from client", false);
    EXPECT_EQ(socket->receive(), "from client");

    socket->close(4001);
    auto closed = client.read();
    EXPECT_EQ(closed.error, websocket::error::closed);
    // The close reason is looked at only if the read ended with a close, so a different error
    // shows as 0 here.
    EXPECT_EQ(closed.error == websocket::error::closed ? client.reason().code : 0, 4001);
    EXPECT_EQ(socket->waitClosed(), 4001);
    EXPECT_EQ(socket->receive(100ms), std::nullopt);
}

TEST(FakeServerWebSocket, ReportsTheClientsCloseCodeAndCutsWithoutACloseFrame)
{
    FakeServer server;
    server.acceptWebSockets("/cable");
    RawWebSocket closing(server.port(), "/cable");
    RawWebSocket dropped(server.port(), "/cable");
    // The checks count on sockets coming out in the order the clients connected: the first belongs
    // to closing, the second to dropped.
    auto closingSide = server.nextSocket();
    auto droppedSide = server.nextSocket();
    ASSERT_NE(closingSide, nullptr);
    ASSERT_NE(droppedSide, nullptr);

    closing.close(1001);
    EXPECT_EQ(closingSide->waitClosed(), 1001);

    droppedSide->sendText("last words");
    droppedSide->drop();
    // Text sent before the cut still arrives. The next read then fails with something other than
    // closed, since no close frame came, and waitClosed reports 0 for the missing code.
    EXPECT_EQ(dropped.read().message, "last words");
    auto cut = dropped.read();
    EXPECT_TRUE(cut.error);
    EXPECT_NE(cut.error, websocket::error::closed);
    EXPECT_EQ(droppedSide->waitClosed(), 0);
}

TEST(FakeServerWebSocket, HandsSocketsToOnOpenOnTheirOwnThreadAndStopEndsThem)
{
    // Declared before the server so that it outlives the server's thread, which sets it; atomic
    // because two threads use it.
    std::atomic<bool> receiveReturned{false};
    auto server = std::make_unique<FakeServer>();
    server->acceptWebSockets("/cable", [&](std::shared_ptr<FakeSocket> socket) {
        socket->sendText("welcome");
        // Blocks until the server stops; stop() must wake it and join this thread.
        EXPECT_EQ(socket->receive(std::chrono::minutes(5)), std::nullopt);
        receiveReturned = true;
    });
    RawWebSocket client(server->port(), "/cable");
    EXPECT_EQ(client.read().message, "welcome");
    // A socket given to the callback is not queued for nextSocket as well.
    EXPECT_EQ(server->nextSocket(50ms), nullptr);
    server->stop();
    // True right after stop returns, which shows that stop waited for the callback to finish.
    EXPECT_TRUE(receiveReturned);
    EXPECT_TRUE(client.read().error);
}

TEST(FakeServerWebSocket, SocketOutlivesItsServerAndStopDoesNotWaitForAnUnansweredClose)
{
    std::shared_ptr<FakeSocket> socket;
    auto server = std::make_unique<FakeServer>();
    server->acceptWebSockets("/cable");
    RawWebSocket silentClient(server->port(), "/cable");  // never reads, so never answers a close
    socket = server->nextSocket();
    ASSERT_NE(socket, nullptr);
    socket->close(4000);
    server.reset();

    // The socket is still held here after its server is gone. Sending and closing must simply
    // return, and the waits must end with nothing received and code 0.
    socket->sendText("into the void");
    socket->close(1000);
    socket->drop();
    EXPECT_EQ(socket->receive(10ms), std::nullopt);
    EXPECT_EQ(socket->waitClosed(10ms), 0);
}

TEST(FakeServerWebSocket, UpgradeOnAnotherPathIsAnOrdinaryRequest)
{
    FakeServer server;
    server.acceptWebSockets("/cable");
    asio::io_context io;
    // A plain stream rather than RawWebSocket, whose constructor would throw when the upgrade is
    // declined.
    websocket::stream<beast::tcp_stream> ws(io);
    beast::get_lowest_layer(ws).connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), server.port()));
    beast::error_code ec;
    ws.handshake("127.0.0.1", "/elsewhere", ec);
    EXPECT_EQ(ec, websocket::error::upgrade_declined);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests()[0].path, "/elsewhere");
}

TEST(FakeServerHttp, AWaitingAnswerDoesNotHoldUpOtherConnections)
{
    FakeServer server;
    CannedResponse slow;
    slow.delay = std::chrono::minutes(5);
    server.on("GET", "/slow", slow);
    CannedResponse quick;
    quick.body = "quick";
    server.on("GET", "/quick", quick);

    auto cancellation = platform::Cancellation::make();
    auto waiting = std::async(std::launch::async, [&] {
        platform::HttpRequest request;
        request.url = server.baseUrl() + "/slow";
        return platform::httpExchange(request, {.cancellation = cancellation});
    });
    // Declared after waiting, so it is destroyed first. The destructor of a future from std::async
    // blocks until its task ends, so without the earlier cancel a failed assertion would sit out
    // the five-minute delay.
    struct CancelOnExit {
        platform::CancellationPtr cancellation;
        ~CancelOnExit() { cancellation->cancel(); }
    } release{cancellation};  // lets `waiting` end even when an assertion leaves early
    // The slow request must have reached the server before the quick one is sent, or the test
    // would prove nothing about waiting side by side.
    ASSERT_TRUE(server.waitForRequests(1));

    platform::HttpRequest request;
    request.url = server.baseUrl() + "/quick";
    auto outcome = platform::httpExchange(request);
    cancellation->cancel();
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.response().body, "quick");
    EXPECT_EQ(waiting.get().error().kind, platform::HttpError::Kind::cancelled);
}

} // namespace
} // namespace kestrove::test
