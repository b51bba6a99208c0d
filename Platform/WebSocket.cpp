#include "Platform/WebSocket.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>

// Threading, and why close() during a pending receive() is race-free:
//
// Each client owns an io_context run by one thread of its own, and every Beast and Asio object is
// touched on that thread only, so the stream never sees two threads. Callers never run the
// io_context; they post work into it and wait on `changed` for a result. The only state that
// callers and the io thread share is the block guarded by `mutex`.
//
// close() sets `closing` under the mutex, wakes every waiter and posts the close handshake. A
// receive() either sees `closing` before it waits or is woken by that notification and sees it
// then; in both cases it returns at once with kind closed, without waiting for the io thread. The
// read it started stays on the io thread, which ends it through the close handshake (or by cutting
// the connection after closeTimeout); its result is dropped because `closing` never goes back.
// A read always finishes before the client is gone: the destructor drops the work guard and joins
// the io thread, which leaves run() only once every pending operation has completed.
//
// A cancelled receive() only stops waiting: the read it started keeps going and its message waits
// in `inbox` for the next receive(), so cancelling loses nothing and the socket stays usable.

namespace kestrove::platform {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
using Kind = WebSocketError::Kind;

struct Address {
    bool secure = false;
    std::string host;        // without the brackets of an IPv6 literal
    std::string port;
    std::string hostHeader;  // host, and the port when it is not the scheme's default
    std::string target;      // path and query
};

WebSocketError invalid(const std::string& message)
{
    return {Kind::invalidRequest, message};
}

bool isSpaceOrControl(char c)
{
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
}

std::string lowercased(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return result;
}

// The address is not quoted back in messages: its query may carry something private.
Address parseAddress(const std::string& url)
{
    Address address;
    auto schemeEnd = url.find("://");
    auto scheme = schemeEnd == std::string::npos ? std::string() : lowercased(std::string_view(url).substr(0, schemeEnd));
    if (scheme == "wss")
        address.secure = true;
    else if (scheme != "ws")
        throw invalid("A web-socket address must start with ws:// or wss://.");

    auto rest = std::string_view(url).substr(schemeEnd + 3);
    auto authorityEnd = rest.find_first_of("/?#");
    auto authority = rest.substr(0, authorityEnd);
    auto tail = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos)
        throw invalid("A web-socket address must not contain a user name or password.");

    std::string_view host, port;
    bool bracketed = !authority.empty() && authority.front() == '[';
    if (bracketed) {
        auto close = authority.find(']');
        if (close == std::string_view::npos) throw invalid("The web-socket address has an unclosed IPv6 host.");
        host = authority.substr(1, close - 1);
        auto after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') throw invalid("The web-socket address has an invalid host.");
        if (!after.empty()) port = after.substr(1);
    } else {
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) throw invalid("The web-socket address has no host.");
    if (std::any_of(host.begin(), host.end(), [](char c) { return isSpaceOrControl(c) || c == ':' || c == '[' || c == ']'; }))
        throw invalid("The web-socket address has an invalid host.");

    const char* defaultPort = address.secure ? "443" : "80";
    if (!port.empty()) {
        bool digits = port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoul(std::string(port)) == 0 || std::stoul(std::string(port)) > 65535)
            throw invalid("The web-socket address has an invalid port.");
    }
    address.host = host;
    address.port = port.empty() ? defaultPort : std::string(port);
    address.hostHeader = bracketed ? "[" + address.host + "]" : address.host;
    if (address.port != defaultPort) address.hostHeader += ":" + address.port;

    tail = tail.substr(0, tail.find('#'));
    address.target = tail.empty() || tail.front() == '?' ? "/" + std::string(tail) : std::string(tail);
    if (std::any_of(address.target.begin(), address.target.end(), isSpaceOrControl))
        throw invalid("The web-socket address contains a space or a control character.");
    return address;
}

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

void checkHeaders(const WebSocketClient::Headers& headers)
{
    for (const auto& [name, value] : headers) {
        if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenChar))
            throw invalid("A header of the web-socket upgrade has an invalid name.");
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw invalid("The value of the header " + name + " contains a line break or a NUL character.");
    }
}

std::string describe(std::chrono::milliseconds duration)
{
    auto ms = duration.count();
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

WebSocketError closedByClient()
{
    return {Kind::closed, "The web socket was closed."};
}

bool isWebSocketError(const error_code& ec)
{
    return ec.category() == websocket::make_error_code(websocket::error::closed).category();
}

// What a failed read or write on an open socket means to the caller.
WebSocketError streamError(const error_code& ec, const websocket::close_reason& reason)
{
    if (ec == websocket::error::closed) {
        std::optional<std::uint16_t> code;
        std::string message = "The server closed the web socket";
        if (reason.code != websocket::close_code::none) {
            code = reason.code;
            message += " with code " + std::to_string(*code);
        }
        if (!reason.reason.empty()) message += " (" + std::string(reason.reason.data(), reason.reason.size()) + ")";
        return {Kind::closed, message + ".", std::nullopt, code};
    }
    if (ec == asio::error::operation_aborted) return {Kind::closed, "The web socket is closed."};
    if (isWebSocketError(ec))
        return {Kind::protocol, "The server broke the web-socket protocol (" + ec.message() + ")."};
    return {Kind::connectionLost, "The connection to the server was lost (" + ec.message() + ")."};
}

// Codes the protocol forbids on the wire (1005, 1006, 1015, reserved ranges) become 1000.
std::uint16_t sendableCloseCode(std::uint16_t code)
{
    bool allowed = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
    return allowed ? code : 1000;
}

// Reading the system's trust store parses every certificate in it, which costs more than the rest
// of a connection: the live channel reconnects again and again while the server is away, and the
// app starts one as it opens. So the store is read once per process, and only when a handshake is
// about to begin. It lives as long as the process.
X509_STORE* sharedTrustStore()
{
    static X509_STORE* const store = [] {
        X509_STORE* made = X509_STORE_new();
        // Without a trust store every handshake fails, which says more than failing here.
        if (made) X509_STORE_set_default_paths(made);
        return made;
    }();
    return store;
}

} // namespace

WebSocketError::WebSocketError(Kind kind, const std::string& message, std::optional<int> httpStatus,
                               std::optional<std::uint16_t> closeCode)
    : std::runtime_error(message), kind(kind), httpStatus(httpStatus), closeCode(closeCode)
{
}

struct WebSocketClient::Impl {
    struct Send {
        std::string text;  // io thread only
        bool done = false;
        std::optional<WebSocketError> error;
    };
    enum class Stage { lookup, connect, tls, upgrade };
    enum class Abort { none, timedOut, cancelled };

    Impl(const Options& options, Address address, Headers headers);
    ~Impl();

    // Called by users of the client, on any thread.
    void connect(const CancellationPtr& cancel);
    void sendText(const std::string& text);
    WebSocketMessage receive(const CancellationPtr& cancel);
    void close(std::uint16_t code) noexcept;

    // The io thread only.
    template <class F>
    void withStream(F&& f)
    {
        if (tlsStream)
            f(*tlsStream);
        else
            f(*plainStream);
    }
    template <class Stream> void startConnect(Stream& ws);
    template <class Stream> void startTls(Stream& ws);
    template <class Stream> void startUpgrade(Stream& ws);
    bool connectStops(Stage stage, const error_code& ec);
    void finishConnect(Stage stage, const error_code& ec);
    WebSocketError connectError(Stage stage, const error_code& ec) const;
    void abortConnect(Abort why);
    void startRead();
    void writeNext();
    void startClose(std::uint16_t code);
    void cutConnection();

    const Options options;
    Address address;
    Headers headers;

    // The io thread's objects; `io` first so that it outlives everything bound to it.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::optional<ssl::context> tlsContext;
    tcp::resolver resolver{io};
    asio::steady_timer timer{io};  // the connect deadline, later the close deadline
    std::unique_ptr<PlainStream> plainStream;
    std::unique_ptr<TlsStream> tlsStream;
    beast::flat_buffer readBuffer;
    websocket::response_type upgradeResponse;
    std::deque<std::shared_ptr<Send>> outbox;  // the front one is being written
    bool writing = false;
    bool connected = false;
    bool connectEnded = false;
    bool closeStarted = false;
    Abort abort = Abort::none;

    // Shared between callers and the io thread.
    std::mutex mutex;
    std::condition_variable changed;
    bool connectDone = false;
    std::optional<WebSocketError> connectFailure;
    bool closing = false;
    bool readPending = false;
    std::optional<WebSocketMessage> inbox;
    std::optional<WebSocketError> ended;  // the socket's end as the read side saw it; every later call repeats it

    std::thread thread;
};

WebSocketClient::Impl::Impl(const Options& options, Address address, Headers headers)
    : options(options), address(std::move(address)), headers(std::move(headers))
{
    if (this->address.secure) {
        tlsContext.emplace(ssl::context::tls_client);
        error_code ignored;
        tlsContext->set_verify_mode(ssl::verify_peer, ignored);
        SSL_CTX_set_min_proto_version(tlsContext->native_handle(), TLS1_2_VERSION);
        tlsStream = std::make_unique<TlsStream>(io, *tlsContext);
    } else {
        plainStream = std::make_unique<PlainStream>(io);
    }
    thread = std::thread([this] { io.run(); });
}

WebSocketClient::Impl::~Impl()
{
    close(1001);
    work.reset();
    thread.join();
}

void WebSocketClient::Impl::connect(const CancellationPtr& cancel)
{
    asio::post(io, [this] { withStream([this](auto& ws) { startConnect(ws); }); });
    {
        // Posted after the start, so an abort always finds the connection under way.
        CancellationScope scope(cancel, [this] { asio::post(io, [this] { abortConnect(Abort::cancelled); }); });
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return connectDone; });
        if (connectFailure) throw *connectFailure;
    }
    if (cancel && cancel->isCancelled()) throw WebSocketError(Kind::cancelled, "Connecting the web socket was cancelled.");
}

template <class Stream>
void WebSocketClient::Impl::startConnect(Stream& ws)
{
    timer.expires_after(options.connectTimeout);
    timer.async_wait([this](const error_code& ec) {
        if (!ec) abortConnect(Abort::timedOut);
    });
    resolver.async_resolve(address.host, address.port,
                           [this, &ws](const error_code& ec, const tcp::resolver::results_type& results) {
                               if (connectStops(Stage::lookup, ec)) return;
                               beast::get_lowest_layer(ws).async_connect(
                                   results, [this, &ws](const error_code& ec, const tcp::endpoint&) {
                                       if (connectStops(Stage::connect, ec)) return;
                                       error_code ignored;
                                       beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
                                       startTls(ws);
                                   });
                           });
}

template <class Stream>
void WebSocketClient::Impl::startTls(Stream& ws)
{
    if constexpr (std::is_same_v<Stream, TlsStream>) {
        auto& tls = ws.next_layer();
        error_code ec;
        asio::ip::make_address(address.host, ec);
        bool isHostName = bool(ec);  // SNI carries names only, never address literals
        if (isHostName && !SSL_set_tlsext_host_name(tls.native_handle(), address.host.c_str())) {
            finishConnect(Stage::tls, error_code(static_cast<int>(ERR_get_error()), asio::error::get_ssl_category()));
            return;
        }
        if (X509_STORE* trusted = sharedTrustStore()) SSL_CTX_set1_cert_store(tlsContext->native_handle(), trusted);
        tls.set_verify_callback(ssl::host_name_verification(address.host));
        tls.async_handshake(ssl::stream_base::client, [this, &ws](const error_code& ec) {
            if (connectStops(Stage::tls, ec)) return;
            startUpgrade(ws);
        });
    } else {
        startUpgrade(ws);
    }
}

template <class Stream>
void WebSocketClient::Impl::startUpgrade(Stream& ws)
{
    ws.set_option(websocket::stream_base::decorator([headers = headers](websocket::request_type& request) {
        for (const auto& [name, value] : headers) request.set(name, value);
    }));
    ws.async_handshake(upgradeResponse, address.hostHeader, address.target, [this, &ws](const error_code& ec) {
        // Keep no copy of the credentials once they are sent.
        ws.set_option(websocket::stream_base::decorator([](websocket::request_type&) {}));
        headers.clear();
        if (connectStops(Stage::upgrade, ec)) return;
        ws.text(true);
        connected = true;
        finishConnect(Stage::upgrade, {});
    });
}

// An abort closes the socket, but a step that had already succeeded would go on to open it again.
bool WebSocketClient::Impl::connectStops(Stage stage, const error_code& ec)
{
    if (!ec && abort == Abort::none) return false;
    finishConnect(stage, ec);
    return true;
}

void WebSocketClient::Impl::finishConnect(Stage stage, const error_code& ec)
{
    if (connectEnded) return;
    connectEnded = true;
    timer.cancel();
    std::optional<WebSocketError> failure;
    if (ec || abort != Abort::none) {
        failure = connectError(stage, ec);
        cutConnection();
    }
    {
        std::lock_guard lock(mutex);
        connectDone = true;
        connectFailure = std::move(failure);
    }
    changed.notify_all();
}

WebSocketError WebSocketClient::Impl::connectError(Stage stage, const error_code& ec) const
{
    if (abort == Abort::cancelled) return {Kind::cancelled, "Connecting the web socket was cancelled."};
    if (abort == Abort::timedOut)
        return {Kind::timedOut, "Could not connect the web socket to " + address.hostHeader + " within " +
                                    describe(options.connectTimeout) + "."};
    switch (stage) {
    case Stage::lookup:
        return {Kind::cannotConnect, "Could not find the server " + address.host + " (" + ec.message() + ")."};
    case Stage::connect:
        return {Kind::cannotConnect, "Could not connect to " + address.hostHeader + " (" + ec.message() + ")."};
    case Stage::tls:
        return {Kind::cannotConnect,
                "Could not make a secure connection to " + address.hostHeader + " (" + ec.message() + ")."};
    case Stage::upgrade:
        break;
    }
    int status = upgradeResponse.result_int();
    if (ec == websocket::error::upgrade_declined && status != 0)
        return {Kind::handshakeRefused,
                "The server at " + address.hostHeader + " refused the web-socket upgrade with HTTP status " +
                    std::to_string(status) + ".",
                status};
    return {Kind::protocol, "The web-socket upgrade with " + address.hostHeader + " failed (" + ec.message() + ")."};
}

void WebSocketClient::Impl::abortConnect(Abort why)
{
    if (connectEnded) return;
    abort = why;
    cutConnection();
}

void WebSocketClient::Impl::cutConnection()
{
    resolver.cancel();
    withStream([](auto& ws) { beast::get_lowest_layer(ws).close(); });
}

WebSocketMessage WebSocketClient::Impl::receive(const CancellationPtr& cancel)
{
    bool cancelled = false;
    // Declared before the lock: the callback takes the mutex, and may run right here if already cancelled.
    CancellationScope scope(cancel, [this, &cancelled] {
        std::lock_guard lock(mutex);
        cancelled = true;
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    for (;;) {
        if (closing) throw closedByClient();
        if (cancelled) throw WebSocketError(Kind::cancelled, "Receiving on the web socket was cancelled.");
        if (inbox) {
            auto message = std::move(*inbox);
            inbox.reset();
            return message;
        }
        if (ended) throw *ended;
        if (!readPending) {
            readPending = true;
            asio::post(io, [this] { startRead(); });
        }
        changed.wait(lock);
    }
}

void WebSocketClient::Impl::startRead()
{
    {
        std::lock_guard lock(mutex);
        if (closing) {
            readPending = false;
            return;
        }
    }
    withStream([this](auto& ws) {
        ws.async_read(readBuffer, [this, &ws](const error_code& ec, std::size_t) {
            {
                std::lock_guard lock(mutex);
                readPending = false;
                if (!ec) {
                    auto kind = ws.got_text() ? WebSocketMessage::Kind::text : WebSocketMessage::Kind::binary;
                    inbox = WebSocketMessage{kind, beast::buffers_to_string(readBuffer.data())};
                } else if (!ended) {
                    ended = streamError(ec, ws.reason());
                }
            }
            readBuffer.clear();
            changed.notify_all();
        });
    });
}

void WebSocketClient::Impl::sendText(const std::string& text)
{
    auto send = std::make_shared<Send>();
    send->text = text;
    std::unique_lock lock(mutex);
    if (closing) throw closedByClient();
    if (ended) throw *ended;
    asio::post(io, [this, send] {
        outbox.push_back(send);
        if (!writing) writeNext();
    });
    changed.wait(lock, [&] { return send->done || closing; });
    if (!send->done) throw closedByClient();
    if (send->error) throw *send->error;
}

void WebSocketClient::Impl::writeNext()
{
    writing = !outbox.empty();
    if (!writing) return;
    if (closeStarted) {
        {
            std::lock_guard lock(mutex);
            for (auto& send : outbox) {
                send->done = true;
                send->error = closedByClient();
            }
        }
        outbox.clear();
        writing = false;
        changed.notify_all();
        return;
    }
    withStream([this](auto& ws) {
        ws.async_write(asio::buffer(outbox.front()->text), [this, &ws](const error_code& ec, std::size_t) {
            auto send = std::move(outbox.front());
            outbox.pop_front();
            {
                std::lock_guard lock(mutex);
                send->done = true;
                if (ec) send->error = streamError(ec, ws.reason());
            }
            changed.notify_all();
            writeNext();
        });
    });
}

void WebSocketClient::Impl::close(std::uint16_t code) noexcept
{
    {
        std::lock_guard lock(mutex);
        if (closing) return;
        closing = true;
    }
    changed.notify_all();
    try {
        asio::post(io, [this, code] { startClose(code); });
    } catch (...) {
        // Out of memory: the destructor still cuts the connection when the io thread stops.
    }
}

void WebSocketClient::Impl::startClose(std::uint16_t code)
{
    if (closeStarted) return;
    closeStarted = true;
    if (!connected) {
        cutConnection();
        return;
    }
    // The peer gets closeTimeout to answer the close frame; a pending read ends with the handshake.
    timer.expires_after(options.closeTimeout);
    timer.async_wait([this](const error_code& ec) {
        if (!ec) cutConnection();
    });
    withStream([this, code](auto& ws) {
        if (!ws.is_open()) {
            timer.cancel();
            cutConnection();
            return;
        }
        ws.async_close(websocket::close_reason(sendableCloseCode(code)), [this](const error_code&) {
            timer.cancel();
            cutConnection();
        });
    });
}

WebSocketClient::WebSocketClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebSocketClient::~WebSocketClient() = default;

std::unique_ptr<WebSocketClient> WebSocketClient::connect(const std::string& url, const Headers& headers,
                                                          const Options& options, CancellationPtr cancel)
{
    auto address = parseAddress(url);
    checkHeaders(headers);
    if (cancel && cancel->isCancelled()) throw WebSocketError(Kind::cancelled, "Connecting the web socket was cancelled.");
    auto impl = std::make_unique<Impl>(options, std::move(address), headers);
    impl->connect(cancel);
    return std::unique_ptr<WebSocketClient>(new WebSocketClient(std::move(impl)));
}

void WebSocketClient::sendText(const std::string& text)
{
    impl_->sendText(text);
}

WebSocketMessage WebSocketClient::receive(CancellationPtr cancel)
{
    return impl_->receive(cancel);
}

void WebSocketClient::close(std::uint16_t code) noexcept
{
    impl_->close(code);
}

} // namespace kestrove::platform
