/*
 * Plays the server's side of a web socket from a queue that the test fills. A receive takes the
 * oldest queued item at once; with nothing queued it parks a Waiter, and the next push, scripted
 * failure, break or close runs deliver(), which settles that Waiter. Only one receive may be
 * parked at a time. The transport at the end turns an open into either a scripted failure or a
 * socket that it also keeps for the test to inspect.
 */
#include "InMemoryWebSocket.h"

namespace kestrove::test {

// One pending receive. The socket refers to it weakly, so a receive destroyed mid-await is forgotten.
struct InMemoryWebSocket::Waiter final : detail::Suspension {
    std::optional<std::string> text;
    std::exception_ptr error;

    // Needs an error or a message in `incoming`. Reading the message can throw too, for an
    // unreadable kind; catching that here makes it surface in the waiting receive and not in the
    // test's push.
    void settle(const Incoming& incoming)
    {
        try {
            if (incoming.error) std::rethrow_exception(incoming.error);
            text = messageText(*incoming.message);
        } catch (...) {
            error = std::current_exception();
        }
        resumeLater();
    }
};

namespace {

struct ReceiveAwaiter {
    explicit ReceiveAwaiter(std::shared_ptr<InMemoryWebSocket::Waiter> w) : waiter(std::move(w)) {}
    std::shared_ptr<InMemoryWebSocket::Waiter> waiter;

    bool await_ready() const noexcept { return false; }
    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        waiter->bind(h, h.promise().context);
        waiter->watchCancellation();
    }
    std::string await_resume() const
    {
        // Checked first: a receive cancelled before it was settled has no text to dereference.
        if (waiter->cancelled) throw Cancelled{};
        if (waiter->error) std::rethrow_exception(waiter->error);
        return *waiter->text;
    }
};

} // namespace

void InMemoryWebSocket::pushText(std::string text)
{
    push(WebSocketMessage{WebSocketMessage::Kind::text, std::move(text)});
}

void InMemoryWebSocket::pushBinary(std::string bytes)
{
    push(WebSocketMessage{WebSocketMessage::Kind::binary, std::move(bytes)});
}

void InMemoryWebSocket::pushUnreadable()
{
    push(WebSocketMessage{WebSocketMessage::Kind::other, {}});
}

void InMemoryWebSocket::push(WebSocketMessage message)
{
    incoming_.push_back(Incoming{std::move(message), nullptr});
    deliver();
}

void InMemoryWebSocket::pushFailure(std::exception_ptr error)
{
    incoming_.push_back(Incoming{std::nullopt, std::move(error)});
    deliver();
}

void InMemoryWebSocket::pushFailure(const std::string& transportErrorMessage)
{
    pushFailure(std::make_exception_ptr(TransportError(transportErrorMessage)));
}

void InMemoryWebSocket::disconnect(const std::string& message)
{
    disconnected_ = message;
    deliver();
}

void InMemoryWebSocket::failSends(std::optional<std::string> message)
{
    sendFailure_ = std::move(message);
}

void InMemoryWebSocket::failNextSend(const std::string& message)
{
    nextSendFailure_ = message;
}

bool InMemoryWebSocket::receivePending() const
{
    auto waiter = waiter_.lock();
    // deliver() clears waiter_ before settling, so a waiter still found here with its resume
    // scheduled was woken another way, such as by cancellation, and can take nothing more.
    return waiter && !waiter->resumeScheduled;
}

std::exception_ptr InMemoryWebSocket::closedError() const
{
    // Closing overrides the queue, while a broken connection lets it drain first: after
    // pushText("a") and disconnect("gone"), one receive returns "a" and the next throws "gone".
    if (closeCount_ > 0) return std::make_exception_ptr(TransportError("The web socket was closed."));
    if (incoming_.empty() && disconnected_) return std::make_exception_ptr(TransportError(*disconnected_));
    return nullptr;
}

void InMemoryWebSocket::deliver()
{
    auto waiter = waiter_.lock();
    // Returning here leaves the item queued for a later receive.
    if (!waiter || waiter->resumeScheduled) return;
    if (auto error = closedError()) {
        waiter_.reset();
        waiter->settle(Incoming{std::nullopt, error});
        return;
    }
    if (incoming_.empty()) return;
    auto next = std::move(incoming_.front());
    incoming_.pop_front();
    waiter_.reset();
    waiter->settle(next);
}

Task<std::string> InMemoryWebSocket::receive()
{
    // The static coroutine holds a shared_ptr, so the socket lives as long as the task. The socket
    // must itself be owned by a shared_ptr, or shared_from_this() throws.
    return receiving(shared_from_this());
}

Task<std::string> InMemoryWebSocket::receiving(std::shared_ptr<InMemoryWebSocket> socket)
{
    ++socket->receiveCount_;
    if (auto error = socket->closedError()) std::rethrow_exception(error);
    if (!socket->incoming_.empty()) {
        auto next = std::move(socket->incoming_.front());
        socket->incoming_.pop_front();
        if (next.error) std::rethrow_exception(next.error);
        co_return messageText(*next.message);
    }
    // Pushes go straight to a parked receive, so the queue is empty while one waits and a second
    // receive gets this far.
    if (socket->receivePending()) throw std::logic_error("two receives at once on one web socket");
    auto waiter = std::make_shared<Waiter>();
    socket->waiter_ = waiter;
    co_return co_await ReceiveAwaiter(waiter);
}

Task<void> InMemoryWebSocket::send(std::string text)
{
    return sending(shared_from_this(), std::move(text));
}

Task<void> InMemoryWebSocket::sending(std::shared_ptr<InMemoryWebSocket> socket, std::string text)
{
    if (socket->isClosed()) throw TransportError("The web socket was closed.");
    if (socket->disconnected_) throw TransportError(*socket->disconnected_);
    // The exchange disarms the one-shot failure as it is used. A send refused above, by a close or
    // a break, leaves it armed.
    if (auto once = std::exchange(socket->nextSendFailure_, std::nullopt)) throw TransportError(*once);
    if (socket->sendFailure_) throw TransportError(*socket->sendFailure_);
    socket->sent_.push_back(std::move(text));
    co_return;
}

void InMemoryWebSocket::close()
{
    if (closeCount_++ == 0) closeCode_ = 1001;
    deliver();
}

namespace {

Task<std::shared_ptr<WebSocket>> openedSocket(std::shared_ptr<WebSocket> socket)
{
    co_return socket;
}

Task<std::shared_ptr<WebSocket>> failedOpen(std::string message)
{
    throw TransportError(message);
    // Never reached, but a co_return makes this a coroutine; without it the throw would leave
    // open() itself instead of failing the task.
    co_return nullptr;
}

} // namespace

// Decided at the call, so the returned task never touches the transport.
Task<std::shared_ptr<WebSocket>> InMemoryWebSocketTransport::open(HTTPRequest request)
{
    requests_.push_back(std::move(request));
    // A scripted failure comes before the queued sockets and uses none of them up.
    if (!openFailures_.empty()) {
        auto message = std::move(openFailures_.front());
        openFailures_.pop_front();
        return failedOpen(std::move(message));
    }
    std::shared_ptr<InMemoryWebSocket> socket;
    if (!queued_.empty()) {
        socket = std::move(queued_.front());
        queued_.pop_front();
    } else {
        socket = InMemoryWebSocket::make();
    }
    sockets_.push_back(socket);
    return openedSocket(std::move(socket));
}

} // namespace kestrove::test
