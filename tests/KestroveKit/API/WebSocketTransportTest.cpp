/*
 * Tests web sockets at three levels: URLSessionWebSocketTransport against a FakeServer, a whole
 * LiveChannel run over that transport, and the in-memory double used elsewhere. Client calls are
 * coroutines spawned on a ManualExecutor, so nothing on the client side advances until a test runs
 * the executor. The server's end is reached through nextSocket or a handler given to
 * acceptWebSockets. Errors are compared as text through transportErrorOf.
 */
#include "KestroveKit/API/WebSocketTransport.h"

#include "KestroveKit/API/LiveChannel.h"
#include "KestroveKit/Async/Async.h"
#include "tests/support/FakeServer.h"
#include "tests/support/kit/InMemoryWebSocket.h"

#include <gtest/gtest.h>

#include <future>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

// Sent by open() with each upgrade request. One test checks that the server receives it, another
// that it stays out of error messages.
const std::string token = "Bearer s3cret-t0ken";

// Holds its own reference to the socket, so the socket outlives the suspended receive even if the
// test lets go of it.
Task<std::string> receiveOne(std::shared_ptr<WebSocket> socket)
{
    co_return co_await socket->receive();
}

Task<void> sendOne(std::shared_ptr<WebSocket> socket, std::string text)
{
    co_await socket->send(std::move(text));
}

// Gives the message of a TransportError. Any other outcome yields a text that starts with "<", so
// a wrong exception type or a missing error shows up in the comparison instead of ending the test.
template<class T> std::string transportErrorOf(const TaskHandle<T>& handle)
{
    try {
        handle.result();
    } catch (const TransportError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return std::string("<other: ") + error.what() + ">";
    }
    return "<no error>";
}

class WebSocketTransportTest : public ::testing::Test {
protected:
    void SetUp() override { server.acceptWebSockets("/cable"); }

    // Expects opening to finish without waiting for the network: running the executor until idle
    // must be enough. A connection that fails therefore shows up in a later receive or send, not
    // here.
    std::shared_ptr<WebSocket> open(const std::string& path = "/cable")
    {
        HTTPRequest request;
        request.url = server.wsUrl() + path;
        request.headers = {{"Authorization", token}};
        request.body = "never sent";
        auto handle = spawn(executor, transport.open(request));
        executor->runUntilIdle();
        EXPECT_TRUE(handle.done());
        return handle.result();
    }

    // Runs the executor until the task has ended, waiting in real time for the network.
    template<class T> bool finish(const TaskHandle<T>& handle)
    {
        return executor->runUntil([&] { return handle.done(); }, 20s);
    }

    FakeServer server;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    URLSessionWebSocketTransport transport;
};

TEST(WebSocketMessageText, ReadsTextAndBinaryAndRefusesAnythingElse)
{
    EXPECT_EQ(messageText({WebSocketMessage::Kind::text, "plain"}), "plain");
    EXPECT_EQ(messageText({WebSocketMessage::Kind::binary, "Gr\xc3\xbc\xc3\x9f"}), "Grüß");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape. The invalid byte becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(messageText({WebSocketMessage::Kind::binary, std::string("a\xff" "b", 3)}), "a\xef\xbf\xbd" "b");
    try {
        // The payload is readable JSON, so it is the kind alone that causes the refusal.
        messageText({WebSocketMessage::Kind::other, "{}"});
        ADD_FAILURE() << "no error";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.message(), "The live channel sent an unreadable message.");
    }
}

TEST_F(WebSocketTransportTest, ReceivesTextAndBinarySendsTextAndClosesWithGoingAway)
{
    auto socket = open();
    // This receive is already waiting when the message is sent; the second one further down starts
    // only after its message has gone out. Both orders must work.
    auto first = spawn(executor, receiveOne(socket));
    executor->runUntilIdle();
    auto server_side = server.nextSocket(20s);
    ASSERT_TRUE(server_side);
    EXPECT_EQ(server_side->upgradeRequest().path, "/cable");
    EXPECT_EQ(server_side->upgradeRequest().header("authorization"), token);

    server_side->sendText(R"({"type":"welcome"})");
    ASSERT_TRUE(finish(first));
    EXPECT_EQ(first.result(), R"({"type":"welcome"})");

    server_side->sendBinary(std::string("{\"x\":\"\xff\"}", 9));
    auto second = spawn(executor, receiveOne(socket));
    ASSERT_TRUE(finish(second));
    // The bad byte inside the JSON string is replaced and the rest of the message is kept.
    EXPECT_EQ(second.result(), "{\"x\":\"\xef\xbf\xbd\"}");

    auto sent = spawn(executor, sendOne(socket, "subscribe me"));
    ASSERT_TRUE(finish(sent));
    EXPECT_NO_THROW(sent.result());
    EXPECT_EQ(server_side->receive(20s), "subscribe me");

    socket->close();
    // Closing twice must be harmless, and the server still sees one close with code 1001, "going
    // away" in the web socket protocol.
    socket->close();
    EXPECT_EQ(server_side->waitClosed(20s), std::optional<std::uint16_t>(1001));

    auto afterClose = spawn(executor, receiveOne(socket));
    ASSERT_TRUE(finish(afterClose));
    EXPECT_EQ(transportErrorOf(afterClose), "The web socket was closed.");
}

TEST_F(WebSocketTransportTest, TheConnectionIsMadeAsSoonAsTheSocketOpens)
{
    auto socket = open();
    auto server_side = server.nextSocket(20s); // before any receive or send
    ASSERT_TRUE(server_side);
    auto sent = spawn(executor, sendOne(socket, "hello"));
    ASSERT_TRUE(finish(sent));
    EXPECT_NO_THROW(sent.result());
    EXPECT_EQ(server_side->receive(20s), "hello");
    // The send used the connection made at opening and did not start another.
    EXPECT_EQ(server.connectionCount(), 1u);
}

TEST_F(WebSocketTransportTest, ARefusedUpgradeFailsTheFirstReceiveAndEveryLaterCall)
{
    // No web socket is accepted on this path, so the upgrade is answered with a 404, which the
    // error message has to mention.
    auto socket = open("/not-a-cable");
    auto received = spawn(executor, receiveOne(socket));
    ASSERT_TRUE(finish(received));
    auto message = transportErrorOf(received);
    EXPECT_NE(message.find("404"), std::string::npos) << message;
    EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;

    auto sent = spawn(executor, sendOne(socket, "hello"));
    ASSERT_TRUE(finish(sent));
    // The first failure is kept: a later send reports the same text instead of trying to connect
    // again.
    EXPECT_EQ(transportErrorOf(sent), message);
    EXPECT_EQ(server.requests().size(), 1u); // no second attempt
}

TEST_F(WebSocketTransportTest, ACancelledReceiveEndsAtOnceAndLosesNothing)
{
    auto socket = open();
    auto waiting = spawn(executor, receiveOne(socket));
    // Lets the receive start waiting, so that the cancel hits a pending receive and not a task
    // that has yet to run.
    executor->runUntilIdle();
    auto server_side = server.nextSocket(20s);
    ASSERT_TRUE(server_side);

    waiting.cancel();
    ASSERT_TRUE(finish(waiting));
    EXPECT_THROW(waiting.result(), Cancelled);

    // Sent only after the cancelled receive has ended. If that receive were still listening
    // underneath, it could swallow this message and the next receive would never finish.
    server_side->sendText("later");
    auto next = spawn(executor, receiveOne(socket));
    ASSERT_TRUE(finish(next));
    EXPECT_EQ(next.result(), "later");
}

TEST_F(WebSocketTransportTest, ClosingEndsAPendingReceive)
{
    auto socket = open();
    auto server_side = server.nextSocket(20s);
    ASSERT_TRUE(server_side);
    // A completed exchange proves that the connection is fully up, which separates this case from
    // closing while still connecting.
    server_side->sendText("connected");
    auto first = spawn(executor, receiveOne(socket));
    ASSERT_TRUE(finish(first));
    ASSERT_EQ(first.result(), "connected");

    auto waiting = spawn(executor, receiveOne(socket));
    // Without this step the receive would not have started, and the close would come before it
    // instead of ending it.
    executor->runUntilIdle();

    socket->close();
    ASSERT_TRUE(finish(waiting));
    EXPECT_EQ(transportErrorOf(waiting), "The web socket was closed.");
    EXPECT_EQ(server_side->waitClosed(20s), std::optional<std::uint16_t>(1001));
}

TEST_F(WebSocketTransportTest, ASocketClosedWhileConnectingFailsItsFirstReceive)
{
    auto socket = open();
    // Closed without waiting for the server's side, so the connection may still be in progress.
    socket->close();
    auto received = spawn(executor, receiveOne(socket));
    ASSERT_TRUE(finish(received));
    EXPECT_EQ(transportErrorOf(received), "The web socket was closed.");
}

TEST_F(WebSocketTransportTest, AServerThatDropsTheConnectionFailsTheReceive)
{
    auto socket = open();
    auto waiting = spawn(executor, receiveOne(socket));
    executor->runUntilIdle();
    auto server_side = server.nextSocket(20s);
    ASSERT_TRUE(server_side);
    server_side->drop();
    ASSERT_TRUE(finish(waiting));
    // Only the kind of error is checked, as the wording comes from the network layer: rfind with
    // position 0 matches a leading "<" alone, the mark transportErrorOf puts on anything but a
    // TransportError.
    EXPECT_EQ(transportErrorOf(waiting).rfind("<", 0), std::string::npos) << transportErrorOf(waiting);
}

// The whole channel over the network: subscribe, go live, receive a change, and close on cancel.
struct Live {
    int liveCalls = 0;
    std::vector<WorkspaceChange> changes;
};

// The channel's live callback has to return a task, so the count is wrapped in a coroutine that
// ends at once.
Task<void> countLive(std::shared_ptr<Live> live)
{
    ++live->liveCalls;
    co_return;
}

// What the server's side of the channel saw.
struct ServerScript {
    // Filled in by the socket handler and read by the test through futures. A promise takes one
    // value, so this script serves a single connection.
    std::promise<std::string> subscribe;
    std::promise<std::optional<std::uint16_t>> closeCode;
};

TEST_F(WebSocketTransportTest, TheLiveChannelRunsOverTheNetwork)
{
    // This is a JSON string literal, outer quotes included, whose content is itself JSON. It can
    // therefore be spliced into the messages below without adding quotes.
    const std::string identifier = R"("{\"channel\":\"WorkspaceChannel\",\"company_id\":42}")";
    auto script = std::make_shared<ServerScript>();
    auto subscribe = script->subscribe.get_future();
    auto closeCode = script->closeCode.get_future();
    server.acceptWebSockets("/live", [script, identifier](std::shared_ptr<FakeSocket> socket) {
        socket->sendText(R"({"type":"welcome"})");
        // Waits for the subscribe command before confirming. On a timeout it records "<nothing>",
        // so the test fails on a comparison and not on an empty optional.
        script->subscribe.set_value(socket->receive(20s).value_or("<nothing>"));
        socket->sendText(R"({"type":"confirm_subscription","identifier":)" + identifier + "}");
        // Sent as binary so the change also passes through the binary-to-text path. It has no
        // project_id, which is why the expected change starts with nullopt.
        socket->sendBinary(R"({"identifier":)" + identifier + R"(,"message":{"task_id":7,"request_id":"R"}})");
        script->closeCode.set_value(socket->waitClosed(20s));
    });

    auto socket = open("/live");
    auto live = std::make_shared<Live>();
    auto run = spawn(executor, LiveChannel::run(socket, 42, 10s, [live] { return countLive(live); },
                                   [live](WorkspaceChange change) { live->changes.push_back(change); }));
    // Waits for the change itself, the last thing the server sends, so the welcome and the
    // confirmation have been sent by then.
    ASSERT_TRUE(executor->runUntil([&] { return live->changes.size() == 1; }, 20s));
    EXPECT_EQ(live->liveCalls, 1);
    EXPECT_EQ(live->changes[0], (WorkspaceChange{std::nullopt, 7, "R"}));
    // Checked before get(), which would block without limit if the handler never set the value.
    ASSERT_EQ(subscribe.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(subscribe.get(),
        R"({"command":"subscribe","identifier":"{\"channel\":\"WorkspaceChannel\",\"company_id\":42}"})");

    // The test never closes the socket itself, so the 1001 seen by the server shows that the
    // cancelled channel closed it on its way out.
    run.cancel();
    ASSERT_TRUE(finish(run));
    EXPECT_THROW(run.result(), Cancelled);
    ASSERT_EQ(closeCode.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(closeCode.get(), std::optional<std::uint16_t>(1001));
}

} // namespace

// The double that the store's tests drive the channel with.
namespace {

// Takes the transport and request by value so that both last as long as the suspended open.
Task<std::shared_ptr<WebSocket>> openOne(std::shared_ptr<WebSocketTransport> transport, HTTPRequest request)
{
    co_return co_await transport->open(std::move(request));
}

} // namespace

TEST(InMemoryWebSocketTransport, HandsOutQueuedSocketsThenFreshOnesAndRecordsRequests)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto transport = InMemoryWebSocketTransport::make();
    auto prepared = InMemoryWebSocket::make();
    transport->enqueue(prepared);
    // The failure applies to the next open only and leaves the queue alone: the first task fails,
    // the second gets the prepared socket, and the third finds the queue empty and gets a new one.
    transport->failNextOpen("offline");

    HTTPRequest request;
    request.url = "wss://example.invalid/cable";
    auto failed = spawn(executor, openOne(transport, request));
    auto first = spawn(executor, openOne(transport, request));
    auto second = spawn(executor, openOne(transport, request));
    executor->runUntilIdle();

    EXPECT_EQ(transportErrorOf(failed), "offline");
    EXPECT_EQ(first.result(), prepared);
    ASSERT_TRUE(second.result());
    EXPECT_NE(second.result(), prepared);
    // A failed open still counts as a request but adds no socket, hence three requests and two
    // sockets.
    EXPECT_EQ(transport->requests().size(), 3u);
    EXPECT_EQ(transport->sockets().size(), 2u);
    EXPECT_EQ(transport->lastSocket(), second.result());
}

TEST(InMemoryWebSocket, APendingReceiveWaitsForAPushAndACancelledOneLosesNothing)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto socket = InMemoryWebSocket::make();
    auto cancelled = spawn(executor, receiveOne(socket));
    executor->runUntilIdle();
    EXPECT_TRUE(socket->receivePending());
    cancelled.cancel();
    executor->runUntilIdle();
    EXPECT_THROW(cancelled.result(), Cancelled);
    // Cancelling must also clear the pending mark, or a test that polls it would see a receive
    // that no longer exists.
    EXPECT_FALSE(socket->receivePending());

    auto waiting = spawn(executor, receiveOne(socket));
    executor->runUntilIdle();
    EXPECT_FALSE(waiting.done());
    socket->pushText("one");
    socket->pushText("two");
    executor->runUntilIdle();
    EXPECT_EQ(waiting.result(), "one");
    // One receive takes one message, oldest first, so "two" is still queued.
    EXPECT_EQ(socket->queuedCount(), 1u);

    // Closed with "two" still in the queue: the next receive reports the close and does not
    // deliver the leftover message.
    socket->close();
    auto afterClose = spawn(executor, receiveOne(socket));
    executor->runUntilIdle();
    EXPECT_EQ(transportErrorOf(afterClose), "The web socket was closed.");
}

TEST(InMemoryWebSocket, SendsAreRecordedUnlessTheyFail)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto socket = InMemoryWebSocket::make();
    // Used up by the first send, so a fails and b goes through.
    socket->failNextSend("once");
    auto a = spawn(executor, sendOne(socket, "a"));
    auto b = spawn(executor, sendOne(socket, "b"));
    executor->runUntilIdle();
    // Unlike failNextSend, this stays in force until it is reset with nullopt.
    socket->failSends("always");
    auto c = spawn(executor, sendOne(socket, "c"));
    executor->runUntilIdle();
    // Lifted before the close, so that the error of d can come only from the closed socket.
    socket->failSends(std::nullopt);
    socket->close();
    auto d = spawn(executor, sendOne(socket, "d"));
    executor->runUntilIdle();

    EXPECT_EQ(transportErrorOf(a), "once");
    EXPECT_EQ(transportErrorOf(c), "always");
    EXPECT_EQ(transportErrorOf(d), "The web socket was closed.");
    // Failed sends leave no trace here, whether the failure was injected or came from the close.
    EXPECT_EQ(socket->sent(), std::vector<std::string>{"b"});
}
