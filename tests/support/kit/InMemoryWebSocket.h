#pragma once

#include "KestroveKit/API/WebSocketTransport.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {

// A web socket in memory, scripted by the test on the executor's thread. Incoming messages queue up
// until received; a receive with nothing queued stays pending until the test pushes something, the
// socket is closed (it then fails) or its task is cancelled (Cancelled). Messages are read as the
// network socket reads them: text unchanged, binary as UTF-8, any other kind fails the receive with
// "The live channel sent an unreadable message.". Pending receives resume by a post.
class InMemoryWebSocket final : public WebSocket, public std::enable_shared_from_this<InMemoryWebSocket> {
public:
    static std::shared_ptr<InMemoryWebSocket> make() { return std::make_shared<InMemoryWebSocket>(); }

    // What the server sends.
    void pushText(std::string text);
    void pushBinary(std::string bytes);
    void pushUnreadable();
    void push(WebSocketMessage message);
    // The next receive (after what is already queued) fails with this.
    void pushFailure(std::exception_ptr error);
    void pushFailure(const std::string& transportErrorMessage);
    // The connection breaks: every receive from here on (the pending one included, after what is
    // queued) and every send fails with a TransportError carrying this message.
    void disconnect(const std::string& message);

    // Sends fail with a TransportError carrying this message until cleared (nullopt), without
    // being recorded.
    void failSends(std::optional<std::string> message);
    // Only the next send fails.
    void failNextSend(const std::string& message);

    // Every text sent successfully, in order.
    const std::vector<std::string>& sent() const { return sent_; }
    // Receives started, pending or not.
    std::size_t receiveCount() const { return receiveCount_; }
    bool receivePending() const;
    std::size_t queuedCount() const { return incoming_.size(); }
    // How often close() was called, and the close code the first call went away with.
    int closeCount() const { return closeCount_; }
    bool isClosed() const { return closeCount_ > 0; }
    std::optional<std::uint16_t> closeCode() const { return closeCode_; }

    Task<void> send(std::string text) override;
    Task<std::string> receive() override;
    void close() override;

    struct Waiter;

private:
    struct Incoming {
        std::optional<WebSocketMessage> message;
        std::exception_ptr error;
    };
    static Task<std::string> receiving(std::shared_ptr<InMemoryWebSocket> socket);
    static Task<void> sending(std::shared_ptr<InMemoryWebSocket> socket, std::string text);
    // Hands what is due to a pending receive, if any.
    void deliver();
    std::exception_ptr closedError() const;

    std::deque<Incoming> incoming_;
    std::weak_ptr<Waiter> waiter_;
    std::optional<std::string> disconnected_;
    std::optional<std::string> sendFailure_;
    std::optional<std::string> nextSendFailure_;
    std::vector<std::string> sent_;
    std::size_t receiveCount_ = 0;
    int closeCount_ = 0;
    std::optional<std::uint16_t> closeCode_;
};

// Hands out in-memory sockets: the ones the test queued first, in order, then fresh ones.
// Records every request it was asked to open.
class InMemoryWebSocketTransport final : public WebSocketTransport {
public:
    static std::shared_ptr<InMemoryWebSocketTransport> make() { return std::make_shared<InMemoryWebSocketTransport>(); }

    void enqueue(std::shared_ptr<InMemoryWebSocket> socket) { queued_.push_back(std::move(socket)); }
    // The next open fails with a TransportError carrying this message (and hands out no socket).
    void failNextOpen(const std::string& message) { openFailures_.push_back(message); }

    Task<std::shared_ptr<WebSocket>> open(HTTPRequest request) override;

    const std::vector<HTTPRequest>& requests() const { return requests_; }
    // Every socket handed out, in order.
    const std::vector<std::shared_ptr<InMemoryWebSocket>>& sockets() const { return sockets_; }
    std::shared_ptr<InMemoryWebSocket> lastSocket() const { return sockets_.empty() ? nullptr : sockets_.back(); }

private:
    std::deque<std::shared_ptr<InMemoryWebSocket>> queued_;
    std::deque<std::string> openFailures_;
    std::vector<HTTPRequest> requests_;
    std::vector<std::shared_ptr<InMemoryWebSocket>> sockets_;
};

} // namespace kestrove::test
