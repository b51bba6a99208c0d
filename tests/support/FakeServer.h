#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {

// One request as the server received it. Header names are lower-cased.
struct RecordedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string path;    // target without the query
    std::map<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& name) const;  // "" when absent; name in any case
    bool hasHeader(const std::string& name) const;
};

// What the server does with one request.
struct CannedResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Wait this long before anything is sent.
    std::chrono::milliseconds delay{0};
    // Close the connection without answering.
    bool dropConnection = false;
    // Send the head and the first `stallAfterBytes` bytes of the body, then send nothing more
    // (the connection stays open until the client gives up or the server stops).
    std::optional<std::size_t> stallAfterBytes;
    // Send the head (which still promises the whole body) and the first `cutAfterBytes` bytes of the
    // body, then close the connection.
    std::optional<std::size_t> cutAfterBytes;
    // End the connection with a TCP reset instead of a close: at once, in place of any answer, or
    // after `cutAfterBytes`.
    bool resetConnection = false;
    // Send the body in pieces of this many bytes with `trickleInterval` between them.
    std::size_t trickleChunk = 0;
    std::chrono::milliseconds trickleInterval{0};
};

using RequestHandler = std::function<CannedResponse(const RecordedRequest&)>;

// The server's side of one accepted web socket. Every call is safe from any thread.
class FakeSocket {
public:
    virtual ~FakeSocket() = default;
    virtual const RecordedRequest& upgradeRequest() const = 0;
    virtual void sendText(const std::string& text) = 0;
    virtual void sendBinary(const std::string& bytes) = 0;
    // The next message from the client, or nullopt when none came in time or the socket closed.
    virtual std::optional<std::string> receive(std::chrono::milliseconds timeout = std::chrono::seconds(5)) = 0;
    // A clean close handshake with this code.
    virtual void close(std::uint16_t code = 1000) = 0;
    // Cut the TCP connection without a close frame.
    virtual void drop() = 0;
    // Waits until the client closed the socket (or the connection ended); gives the client's close code, 0 when none.
    virtual std::optional<std::uint16_t> waitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(5)) = 0;
};

// A scripted HTTP/1.1 and web-socket server on 127.0.0.1 and an ephemeral port, run on its own thread.
// Routes are matched by method and path (query ignored); a later route for the same pair replaces the
// earlier one. An unmatched request gets 404 with an empty body. Every request is recorded.
class FakeServer {
public:
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    std::uint16_t port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:<port>"
    std::string wsUrl() const;    // "ws://127.0.0.1:<port>"

    // A handler runs on the server's thread and holds up every connection while it runs: keep it quick
    // and let `delay` do the waiting.
    void on(const std::string& method, const std::string& path, CannedResponse response);
    void on(const std::string& method, const std::string& path, RequestHandler handler);

    // Accept web-socket upgrades on this path; accepted sockets queue up for nextSocket().
    // With `onOpen`, each accepted socket is handed to it on a thread of its own instead.
    void acceptWebSockets(const std::string& path,
                          std::function<void(std::shared_ptr<FakeSocket>)> onOpen = nullptr);
    std::shared_ptr<FakeSocket> nextSocket(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::vector<RecordedRequest> requests() const;
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // TCP connections accepted so far (shows whether a client reuses its connections).
    std::size_t connectionCount() const;

    // Stops accepting and closes every connection; the destructor calls it.
    void stop();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace kestrove::test
