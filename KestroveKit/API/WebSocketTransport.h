#pragma once

#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Async/Task.h"

#include <chrono>
#include <memory>
#include <string>

namespace kestrove {

// One open web socket, used by one task at a time on the executor's thread.
class WebSocket {
public:
    virtual ~WebSocket() = default;
    // Sends one text frame.
    virtual Task<void> send(std::string text) = 0;
    // The next message as text.
    virtual Task<std::string> receive() = 0;
    // Ends the socket; a pending receive ends too. Never fails; a second close does nothing.
    virtual void close() = 0;
};

// Opens web sockets, so that the live channel runs over the network or over a test double.
class WebSocketTransport {
public:
    virtual ~WebSocketTransport() = default;
    virtual Task<std::shared_ptr<WebSocket>> open(HTTPRequest request) = 0;
};

// A message as a socket delivers it, before the live channel reads it as text.
struct WebSocketMessage {
    enum class Kind { text, binary, other };
    Kind kind = Kind::text;
    std::string data;
};

// Text unchanged; binary read as UTF-8 with each invalid sequence replaced by U+FFFD; any other kind
// throws TransportError "The live channel sent an unreadable message.".
std::string messageText(const WebSocketMessage& message);

// Web sockets over the network (ws and wss). open() returns at once and never fails: the connection
// is made off the main thread from then on, and a connection that cannot be made fails the first
// receive or send (and every later one) with a TransportError.
class URLSessionWebSocketTransport final : public WebSocketTransport {
public:
    static constexpr std::chrono::milliseconds defaultConnectTimeout{60000};

    explicit URLSessionWebSocketTransport(std::chrono::milliseconds connectTimeout = defaultConnectTimeout);

    // Uses only the request's URL and headers.
    Task<std::shared_ptr<WebSocket>> open(HTTPRequest request) override;

private:
    std::chrono::milliseconds connectTimeout_;
};

// A network web socket. Receives and sends run off the main thread; a receive whose task is
// cancelled stops waiting at once and loses no message. Failures are TransportErrors whose message
// is written for a person and never quotes a header value. close() goes away with code 1001.
class URLSessionWebSocket final : public WebSocket {
public:
    URLSessionWebSocket(HTTPRequest request, std::chrono::milliseconds connectTimeout);
    ~URLSessionWebSocket() override;
    URLSessionWebSocket(const URLSessionWebSocket&) = delete;
    URLSessionWebSocket& operator=(const URLSessionWebSocket&) = delete;

    Task<void> send(std::string text) override;
    Task<std::string> receive() override;
    void close() override;

    struct Connection;

private:
    std::shared_ptr<Connection> connection_;
};

} // namespace kestrove
