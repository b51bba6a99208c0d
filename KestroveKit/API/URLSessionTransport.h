#pragma once

#include "KestroveKit/API/HTTPTransport.h"

#include <optional>

namespace kestrove {

// The network transport: each send is one blocking exchange on the worker pool, resumed on the
// awaiting task's executor. Holds no changing state, so any number of sends may run at once.
//
// A started request is not cut short when the awaiting task is cancelled: it runs until it
// completes, fails or times out, and its outcome is delivered to the awaiting task. It does end
// at once when its task's frame is destroyed (the executor went away) or the program exits.
class URLSessionTransport final : public HTTPTransport {
public:
    // `timeout`: seconds a request may go without progress (connecting included) before it fails.
    // `followRedirects` off: a redirect is the answer (for addresses an outside party chose).
    // `wholeLimit`: seconds the whole request may take, however steadily its bytes move; none
    // when absent.
    explicit URLSessionTransport(double timeout, bool followRedirects = true,
                                 std::optional<double> wholeLimit = std::nullopt);

    double timeout() const noexcept { return timeout_; }
    bool followsRedirects() const noexcept { return followRedirects_; }
    std::optional<double> wholeLimit() const noexcept { return wholeLimit_; }

    // Any HTTP status is an answer. Fails with TransportError carrying the network layer's
    // message, or "The server sent an unreadable response." for an answer without an HTTP status.
    Task<HTTPResponse> send(HTTPRequest request) override;

private:
    double timeout_;
    bool followRedirects_;
    std::optional<double> wholeLimit_;
};

} // namespace kestrove
