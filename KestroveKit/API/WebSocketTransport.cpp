#include "KestroveKit/API/WebSocketTransport.h"

#include "KestroveKit/Async/OffMain.h"
#include "Platform/Text.h"
#include "Platform/WebSocket.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kestrove {

std::string messageText(const WebSocketMessage& message)
{
    switch (message.kind) {
    case WebSocketMessage::Kind::text:
        return message.data;
    case WebSocketMessage::Kind::binary:
        return platform::utf8Text(message.data);
    case WebSocketMessage::Kind::other:
        break;
    }
    throw TransportError("The live channel sent an unreadable message.");
}

namespace {

using platform::WebSocketClient;

// Ending a client waits for its close handshake (up to its close timeout) and joins its thread; that
// must never stall the main thread, so finished clients are ended here, one thread for all of them.
class ClientDisposer {
public:
    static ClientDisposer& shared()
    {
        static ClientDisposer instance;
        return instance;
    }

    ~ClientDisposer()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void dispose(std::unique_ptr<WebSocketClient> client)
    {
        std::lock_guard lock(mutex_);
        clients_.push_back(std::move(client));
        if (!thread_.joinable())
            thread_ = std::thread([this] { loop(); });
        wake_.notify_one();
    }

private:
    void loop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !clients_.empty(); });
            if (clients_.empty()) return;
            auto client = std::move(clients_.front());
            clients_.pop_front();
            lock.unlock();
            client.reset();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<WebSocketClient>> clients_;
    std::thread thread_;
    bool stopping_ = false;
};

platform::WebSocketClient::Headers clientHeaders(const std::map<std::string, std::string>& headers)
{
    return {headers.begin(), headers.end()};
}

} // namespace

// Shared by the socket, the worker threads that receive and send on it, and the thread that makes
// the connection. That thread starts with the socket, so no receive or send owns the attempt: a
// cancelled call only stops waiting. It holds the connection until it is done, so the connection is
// never destroyed (nor anything joined) while an attempt is under way; only close() ends it early.
struct URLSessionWebSocket::Connection {
    enum class Phase { connecting, open, failed };

    static std::shared_ptr<Connection> start(std::string url, WebSocketClient::Headers headers,
                                             std::chrono::milliseconds connectTimeout)
    {
        auto connection = std::make_shared<Connection>();
        platform::WebSocketOptions options;
        options.connectTimeout = connectTimeout;
        connection->connector = std::thread([connection, url = std::move(url), headers = std::move(headers), options] {
            connection->connect(url, headers, options);
        });
        return connection;
    }

    ~Connection()
    {
        // The last holder is either the connecting thread itself, letting go at its very end, or
        // someone else after that thread let go, when only its exit remains.
        if (connector.joinable()) {
            if (connector.get_id() == std::this_thread::get_id())
                connector.detach();
            else
                connector.join();
        }
        if (client) ClientDisposer::shared().dispose(std::move(client));
    }

    void connect(const std::string& url, const WebSocketClient::Headers& headers,
                 const platform::WebSocketOptions& options)
    {
        std::unique_ptr<WebSocketClient> made;
        std::string error;
        try {
            made = WebSocketClient::connect(url, headers, options, closing);
        } catch (const platform::WebSocketError& failed) {
            error = failed.what();
        } catch (const std::exception& failed) {
            error = std::string("Could not connect the web socket (") + failed.what() + ").";
        }
        {
            std::lock_guard lock(mutex);
            if (made && closed) {
                // close() ran while the connection was being made, and found nothing to close.
                made->close(1001);
            }
            if (made) {
                client = std::move(made);
                phase = Phase::open;
            } else {
                failure = closed ? closedMessage : error;
                phase = Phase::failed;
            }
        }
        changed.notify_all();
    }

    // The open client, once the connection is made; a failed connection fails every call.
    WebSocketClient& connected(const platform::CancellationPtr& cancel)
    {
        bool cancelled = false;
        platform::CancellationScope watch(cancel, [this, &cancelled] {
            std::lock_guard lock(mutex);
            cancelled = true;
            changed.notify_all();
        });
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return cancelled || phase != Phase::connecting; });
        if (phase == Phase::open) return *client;
        if (phase == Phase::failed) throw TransportError(failure);
        throw TransportError("The web-socket call was cancelled.");
    }

    void close()
    {
        WebSocketClient* open = nullptr;
        {
            std::lock_guard lock(mutex);
            if (closed) return;
            closed = true;
            open = client.get();
        }
        closing->cancel();
        // Kept until the connection is destroyed, so it is safe outside the lock.
        if (open) open->close(1001);
    }

    static constexpr const char* closedMessage = "The web socket was closed.";

    platform::CancellationPtr closing = platform::Cancellation::make();
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::connecting;
    std::unique_ptr<WebSocketClient> client; // set once, kept until the connection is destroyed
    std::string failure;
    bool closed = false;
    std::thread connector;
};

namespace {

using Connection = URLSessionWebSocket::Connection;

std::string receiveOn(platform::CancellationPtr cancel, std::shared_ptr<Connection> connection)
{
    try {
        auto message = connection->connected(cancel).receive(cancel);
        auto kind = message.kind == platform::WebSocketMessage::Kind::text ? WebSocketMessage::Kind::text
                                                                          : WebSocketMessage::Kind::binary;
        auto received = WebSocketMessage{kind, std::move(message.data)};
        return messageText(received);
    } catch (const platform::WebSocketError& error) {
        throw TransportError(error.what());
    }
}

void sendOn(platform::CancellationPtr cancel, std::shared_ptr<Connection> connection, std::string text)
{
    try {
        connection->connected(cancel).sendText(text);
    } catch (const platform::WebSocketError& error) {
        throw TransportError(error.what());
    }
}

Task<std::string> receiving(std::shared_ptr<Connection> connection)
{
    co_return co_await offMain(&receiveOn, connection);
}

Task<void> sending(std::shared_ptr<Connection> connection, std::string text)
{
    co_await offMain(&sendOn, connection, std::move(text));
}

Task<std::shared_ptr<WebSocket>> opened(std::shared_ptr<WebSocket> socket)
{
    co_return socket;
}

} // namespace

URLSessionWebSocketTransport::URLSessionWebSocketTransport(std::chrono::milliseconds connectTimeout)
    : connectTimeout_(connectTimeout)
{
}

Task<std::shared_ptr<WebSocket>> URLSessionWebSocketTransport::open(HTTPRequest request)
{
    return opened(std::make_shared<URLSessionWebSocket>(std::move(request), connectTimeout_));
}

URLSessionWebSocket::URLSessionWebSocket(HTTPRequest request, std::chrono::milliseconds connectTimeout)
    : connection_(Connection::start(std::move(request.url), clientHeaders(request.headers), connectTimeout))
{
}

URLSessionWebSocket::~URLSessionWebSocket()
{
    connection_->close();
}

Task<void> URLSessionWebSocket::send(std::string text)
{
    return sending(connection_, std::move(text));
}

Task<std::string> URLSessionWebSocket::receive()
{
    return receiving(connection_);
}

void URLSessionWebSocket::close()
{
    connection_->close();
}

} // namespace kestrove
