#pragma once

#include "Platform/Cancellation.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::platform {

struct WebSocketMessage {
    enum class Kind { text, binary };
    Kind kind = Kind::text;
    std::string data;

    bool operator==(const WebSocketMessage&) const = default;
};

// The message is written for a person and never quotes a header value.
class WebSocketError : public std::runtime_error {
public:
    enum class Kind {
        invalidRequest,    // the address or a header cannot be sent; nothing went on the network
        cannotConnect,     // name lookup, TCP connection or TLS handshake failed
        handshakeRefused,  // the server answered the upgrade with another HTTP status
        timedOut,          // the connection was not ready within the connect timeout
        cancelled,         // the caller's cancellation ended the call
        closed,            // closed by the peer's close frame or by close()
        connectionLost,    // the connection broke without a close handshake
        protocol,          // the server broke the HTTP or web-socket protocol
    };

    WebSocketError(Kind kind, const std::string& message, std::optional<int> httpStatus = std::nullopt,
                   std::optional<std::uint16_t> closeCode = std::nullopt);

    Kind kind;
    std::optional<int> httpStatus;           // handshakeRefused: the status the server answered with
    std::optional<std::uint16_t> closeCode;  // closed by the peer: the code of its close frame, when it gave one
};

struct WebSocketOptions {
    // Name lookup, TCP connection, TLS handshake and upgrade together.
    std::chrono::milliseconds connectTimeout{60000};
    // How long the close handshake may take before the connection is cut.
    std::chrono::milliseconds closeTimeout{5000};
};

// A blocking web-socket client (ws and wss). Every call may come from any thread; sends are
// delivered in the order the calls were made, each receive gets the next message.
class WebSocketClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Options = WebSocketOptions;

    // Connects and performs the upgrade, with `headers` set on the upgrade request.
    // `url`: ws:// or wss:// (any case), a host, an optional port, path and query.
    // wss verifies the server's certificate and host name against the system's trust store.
    // Throws WebSocketError.
    static std::unique_ptr<WebSocketClient> connect(const std::string& url, const Headers& headers,
                                                    const Options& options = {}, CancellationPtr cancel = nullptr);

    // Closes with 1001 if still open and waits for the close handshake (at most closeTimeout).
    // No other call may be in progress.
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Sends one text frame; returns once it is written. Throws WebSocketError.
    void sendText(const std::string& text);

    // The next message. Throws WebSocketError: closed (with the peer's close code), connectionLost,
    // protocol, or cancelled. A cancelled receive loses nothing: a message that arrives later goes to
    // the next receive. Once the socket has ended every receive throws the same error.
    WebSocketMessage receive(CancellationPtr cancel = nullptr);

    // Starts the close handshake with `code` and returns at once; pending and later calls end with
    // kind closed. Idempotent; safe while another thread is blocked in receive() or sendText().
    // A code that may not be sent on the wire (1005, 1006, 1015, out of range) is sent as 1000.
    void close(std::uint16_t code = 1001) noexcept;

private:
    struct Impl;
    explicit WebSocketClient(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace kestrove::platform
