#include "tests/support/FakeServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace kestrove::test {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

std::string lowerCased(std::string text)
{
    // Converts ASCII letters only, so the result does not depend on the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// HTTP gives these statuses no body, so respond drops a prepared one and head adds no
// Content-Length.
bool hasNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

RecordedRequest record(const http::request<http::string_body>& request)
{
    RecordedRequest recorded;
    recorded.method = std::string(request.method_string());
    recorded.target = std::string(request.target());
    // Routes are matched without the query: /a?b=1 is recorded with the path /a. Without a
    // question mark find returns npos and the whole target is taken.
    recorded.path = recorded.target.substr(0, recorded.target.find('?'));
    for (const auto& field : request) {
        auto name = lowerCased(std::string(field.name_string()));
        auto [it, inserted] = recorded.headers.emplace(name, std::string(field.value()));
        // A header sent more than once is joined in order of arrival, so values 1 and 2 are
        // recorded as "1, 2".
        if (!inserted) it->second += ", " + std::string(field.value());
    }
    recorded.body = request.body();
    return recorded;
}

// Lets threads other than the io thread hand work to it, and stops them doing so once the
// server is going away (the io context must not be touched after that).
class Gate {
public:
    explicit Gate(asio::io_context& ioc) : ioc_(&ioc) {}

    template <class Fn>
    void post(Fn&& fn)
    {
        // The lock is held while posting, so once close has returned no other thread is still
        // inside the io context. Work handed in later is dropped silently.
        std::lock_guard lock(mutex_);
        if (ioc_) asio::post(*ioc_, std::forward<Fn>(fn));
    }

    void close()
    {
        std::lock_guard lock(mutex_);
        ioc_ = nullptr;
    }

private:
    std::mutex mutex_;
    asio::io_context* ioc_;
};

// What a socket's owner on another thread sees: incoming messages and the end of the connection.
struct SocketState {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> inbox;
    bool ended = false;
    // Stays 0 when the connection ended without a close frame from the client.
    std::uint16_t clientCloseCode = 0;
};

// Gives both kinds of connection one base, so that stopping can go through a single list.
class Session {
public:
    virtual ~Session() = default;
    // Called on the io thread when the server stops: cut the connection and cancel every wait.
    virtual void shutdown() = 0;
};

} // namespace

// Names are stored in lower case, so the lookup ignores case. An absent header and an empty one
// both give an empty string; hasHeader tells them apart.
std::string RecordedRequest::header(const std::string& name) const
{
    auto it = headers.find(lowerCased(name));
    return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::hasHeader(const std::string& name) const
{
    return headers.count(lowerCased(name)) != 0;
}

// Everything the connections share; the io thread and the test's threads meet here.
struct ServerCore {
    // Declared first so that it is destroyed last: every socket and timer below belongs to it.
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    // Shared with the socket handles, which may outlive the server and then find the gate closed.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>(ioc);
    std::thread thread;
    // Written before the io thread starts and not changed afterwards, so it is read without the
    // lock.
    std::uint16_t port = 0;

    // Guards the fields from routes to stopped. The condition is signalled when a request is
    // recorded, a socket is queued or the server stops.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::pair<std::string, std::string>, RequestHandler> routes;
    std::vector<RecordedRequest> requests;
    std::map<std::string, std::function<void(std::shared_ptr<FakeSocket>)>> webSocketPaths;
    std::deque<std::shared_ptr<FakeSocket>> sockets;
    // One thread for each web socket opened on a path with a callback; stop collects them.
    std::vector<std::thread> openThreads;
    std::size_t connections = 0;
    bool stopped = false;

    // Touched on the io thread only.
    std::vector<std::weak_ptr<Session>> sessions;
    bool shuttingDown = false;

    void start();
    void accept();
    void track(const std::shared_ptr<Session>& session);
    void shutdownAll();
    void stop();

    void recordRequest(RecordedRequest request);
    CannedResponse answer(const RecordedRequest& request);
    bool acceptsWebSocket(const std::string& path);
    void socketOpened(const std::string& path, std::shared_ptr<FakeSocket> socket);
};

// Lets the classes below refer to ServerCore without naming the server's nested type.
struct FakeServer::Impl : ServerCore {};

namespace {

class WebSocketSession;

// The test's end of a web socket. It holds the session weakly, so keeping a handle does not keep
// the connection alive, and a send after the session has gone does nothing.
class FakeSocketHandle final : public FakeSocket {
public:
    FakeSocketHandle(RecordedRequest upgrade, std::shared_ptr<SocketState> state, std::shared_ptr<Gate> gate,
                     std::weak_ptr<WebSocketSession> session)
        : upgrade_(std::move(upgrade)), state_(std::move(state)), gate_(std::move(gate)), session_(std::move(session))
    {
    }

    const RecordedRequest& upgradeRequest() const override { return upgrade_; }
    void sendText(const std::string& text) override;
    void sendBinary(const std::string& bytes) override;
    std::optional<std::string> receive(std::chrono::milliseconds timeout) override;
    void close(std::uint16_t code) override;
    void drop() override;
    std::optional<std::uint16_t> waitClosed(std::chrono::milliseconds timeout) override;

private:
    RecordedRequest upgrade_;
    std::shared_ptr<SocketState> state_;
    std::shared_ptr<Gate> gate_;
    std::weak_ptr<WebSocketSession> session_;
};

// Runs on the io thread; only state_ is shared with other threads. Its pending operations hold a
// shared pointer to it, so it lives exactly as long as something is still outstanding or a caller
// holds it. One read is kept pending, and pump lets through one write at a time, as Beast
// requires.
class WebSocketSession final : public Session, public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(ServerCore& server, beast::tcp_stream stream, http::request<http::string_body> request,
                     RecordedRequest recorded)
        : server_(server), ws_(std::move(stream)), request_(std::move(request)), recorded_(std::move(recorded)),
          state_(std::make_shared<SocketState>())
    {
    }

    void start()
    {
        websocket::stream_base::timeout timeouts{};
        // This limit also covers the closing handshake, so a client that never answers a close
        // cannot hold the session open. An idle connection is left alone, and no pings appear that
        // the test did not ask for.
        timeouts.handshake_timeout = std::chrono::seconds(5);
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_.set_option(timeouts);
        ws_.read_message_max(64 * 1024 * 1024);
        ws_.async_accept(request_, [self = shared_from_this()](beast::error_code ec) { self->onAccepted(ec); });
    }

    void shutdown() override { cut(); }

    enum class Kind { text, binary, close, drop };
    void enqueue(Kind kind, std::string data = {}, std::uint16_t code = 0)
    {
        // Once a close has started or the session has ended, further messages are discarded.
        if (ended_ || closing_) return;
        outbox_.push_back({kind, std::move(data), code});
        pump();
    }

private:
    struct Outgoing {
        Kind kind;
        std::string data;
        std::uint16_t code;
    };

    void onAccepted(beast::error_code ec)
    {
        // A failed handshake ends the session before a handle exists, so the test sees no socket
        // for it, only the recorded request.
        if (ec || server_.shuttingDown) {
            end(0);
            return;
        }
        auto handle = std::make_shared<FakeSocketHandle>(recorded_, state_, server_.gate, weak_from_this());
        server_.socketOpened(recorded_.path, std::move(handle));
        read();
    }

    void read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                // The reason holds the client's close frame whichever operation read it; 0 when none came.
                self->end(static_cast<std::uint16_t>(self->ws_.reason().code));
                return;
            }
            {
                std::lock_guard lock(self->state_->mutex);
                self->state_->inbox.push_back(beast::buffers_to_string(self->buffer_.data()));
            }
            self->state_->changed.notify_all();
            // The next read appends to the buffer, so without clearing it messages would run
            // together.
            self->buffer_.clear();
            self->read();
        });
    }

    void pump()
    {
        if (writing_ || outbox_.empty() || ended_) return;
        // The write refers to the bytes without copying them, so the message moves into a member
        // that stays put until the write completes.
        current_ = std::move(outbox_.front());
        outbox_.pop_front();
        writing_ = true;
        auto self = shared_from_this();
        switch (current_.kind) {
        case Kind::text:
        case Kind::binary:
            ws_.text(current_.kind == Kind::text);
            ws_.async_write(asio::buffer(current_.data), [self](beast::error_code ec, std::size_t) {
                // After a failed write nothing more is sent; the failing read is what ends the
                // session.
                self->writing_ = false;
                if (!ec) self->pump();
            });
            break;
        case Kind::close:
            // The read loop sees the client's answer and ends the session.
            closing_ = true;
            // Messages queued before the close have already been written, as the queue is worked
            // off in order. With A being written and then close and B queued, A and the close
            // frame go out and B is dropped.
            outbox_.clear();
            ws_.async_close(websocket::close_reason(current_.code), [self](beast::error_code) { self->writing_ = false; });
            break;
        case Kind::drop:
            // A drop waits its turn behind earlier messages. It starts no write, so the flag is
            // reset at once; cutting the socket makes the pending read fail, and that ends the
            // session.
            writing_ = false;
            cut();
            break;
        }
    }

    void cut()
    {
        // Errors are ignored because the socket may already be closed, for instance when end
        // follows a shutdown.
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(ws_).socket();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    void end(std::uint16_t clientCode)
    {
        // Several paths can arrive here, and the first one decides the close code that the test
        // sees.
        if (ended_) return;
        ended_ = true;
        outbox_.clear();
        cut();
        {
            std::lock_guard lock(state_->mutex);
            state_->ended = true;
            state_->clientCloseCode = clientCode;
        }
        state_->changed.notify_all();
    }

    ServerCore& server_;
    websocket::stream<beast::tcp_stream> ws_;
    http::request<http::string_body> request_;
    RecordedRequest recorded_;
    std::shared_ptr<SocketState> state_;
    beast::flat_buffer buffer_;
    std::deque<Outgoing> outbox_;
    Outgoing current_{};
    bool writing_ = false;
    bool closing_ = false;
    bool ended_ = false;
};

void FakeSocketHandle::sendText(const std::string& text)
{
    // The text is copied into the posted work, since the caller's string may be gone by the time
    // the io thread runs it. The call returns before anything is written.
    gate_->post([session = session_, text] {
        if (auto s = session.lock()) s->enqueue(WebSocketSession::Kind::text, text);
    });
}

void FakeSocketHandle::sendBinary(const std::string& bytes)
{
    gate_->post([session = session_, bytes] {
        if (auto s = session.lock()) s->enqueue(WebSocketSession::Kind::binary, bytes);
    });
}

void FakeSocketHandle::close(std::uint16_t code)
{
    gate_->post([session = session_, code] {
        if (auto s = session.lock()) s->enqueue(WebSocketSession::Kind::close, {}, code);
    });
}

void FakeSocketHandle::drop()
{
    gate_->post([session = session_] {
        if (auto s = session.lock()) s->enqueue(WebSocketSession::Kind::drop);
    });
}

std::optional<std::string> FakeSocketHandle::receive(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, timeout, [&] { return !state_->inbox.empty() || state_->ended; });
    // Messages that came before the end are still handed out one by one. Nothing is returned after
    // a timeout, or when the connection has ended and the inbox is empty.
    if (state_->inbox.empty()) return std::nullopt;
    auto message = std::move(state_->inbox.front());
    state_->inbox.pop_front();
    return message;
}

std::optional<std::uint16_t> FakeSocketHandle::waitClosed(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(state_->mutex);
    // No value means the connection was still open at the timeout; a value of 0 means it ended
    // without a close frame from the client.
    if (!state_->changed.wait_for(lock, timeout, [&] { return state_->ended; })) return std::nullopt;
    return state_->clientCloseCode;
}

// Serves one connection as a chain of steps on the io thread: header, body, lookup, answer, then
// the next header if the connection is kept. Each step starts the next from its completion
// handler, so no locking is needed here, and the handler's shared pointer keeps the session alive.
// When no step follows, the session is released.
class HttpSession final : public Session, public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(ServerCore& server, tcp::socket socket)
        : server_(server), stream_(std::move(socket)), timer_(stream_.get_executor())
    {
    }

    void start() { readHeader(); }

    void shutdown() override
    {
        timer_.cancel();
        // After an upgrade the stream belongs to the web-socket session, which is tracked and shut
        // down on its own.
        if (upgraded_) return;
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

private:
    // A handler may already be queued with a successful result when the connection is cut, so
    // checking its error code alone is not enough.
    bool gone() const { return server_.shuttingDown || upgraded_ || !stream_.socket().is_open(); }

    void readHeader()
    {
        // A parser handles a single message, so each request gets a new one. The buffer is kept,
        // because it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(64 * 1024);
        parser_->body_limit(256 * 1024 * 1024);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec || self->gone()) return self->shutdown();
                                    self->onHeader();
                                });
    }

    void onHeader()
    {
        // Such a client may hold its body back until it gets this interim answer, so waiting for
        // the body first could stall both sides.
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            static const std::string proceed = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(stream_, asio::buffer(proceed),
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (ec || self->gone()) return self->shutdown();
                                  self->readBody();
                              });
            return;
        }
        readBody();
    }

    void readBody()
    {
        // A request without a body is complete after its header, and there is nothing left to
        // read.
        if (parser_->is_done()) return onRequest();
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec || self->gone()) return self->shutdown();
            self->onRequest();
        });
    }

    void onRequest()
    {
        auto request = parser_->release();
        parser_.reset();
        auto recorded = record(request);
        keepAlive_ = request.keep_alive();
        headOnly_ = recorded.method == "HEAD";
        // An upgrade request on a path that is not registered falls through and is answered like
        // an ordinary request.
        if (websocket::is_upgrade(request) && server_.acceptsWebSocket(recorded.path)) {
            // Recorded before the handshake, so that waiting tests see the request even if the
            // handshake fails.
            server_.recordRequest(recorded);
            upgraded_ = true;
            auto session = std::make_shared<WebSocketSession>(server_, std::move(stream_), std::move(request),
                                                              std::move(recorded));
            server_.track(session);
            session->start();
            return;
        }
        server_.recordRequest(recorded);
        response_ = server_.answer(recorded);
        // The delay waits on a timer rather than sleeping, so other connections are served
        // meanwhile.
        if (response_.delay.count() > 0) {
            timer_.expires_after(response_.delay);
            timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
                if (ec || self->gone()) return self->shutdown();
                self->respond();
            });
            return;
        }
        respond();
    }

    std::string head(std::size_t bodySize) const
    {
        std::string text = "HTTP/1.1 " + std::to_string(response_.status) + " ";
        text += std::string(http::obsolete_reason(static_cast<http::status>(response_.status)));
        text += "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : response_.headers) {
            auto lower = lowerCased(name);
            // A length or transfer encoding given by the test replaces the computed one, so an
            // answer can announce something other than what it sends.
            hasLength = hasLength || lower == "content-length" || lower == "transfer-encoding";
            text += name + ": " + value + "\r\n";
        }
        if (!hasLength && !hasNoBody(response_.status)) text += "Content-Length: " + std::to_string(bodySize) + "\r\n";
        if (!keepAlive_) text += "Connection: close\r\n";
        text += "\r\n";
        return text;
    }

    void respond()
    {
        // The order sets which option wins: a reset without a cut and a drop both send nothing at
        // all, while a reset together with a cut sends the head and part of the body first.
        if (response_.resetConnection && !response_.cutAfterBytes) return reset();
        if (response_.dropConnection) return shutdown();
        body_ = (headOnly_ || hasNoBody(response_.status)) ? std::string() : std::move(response_.body);
        // For HEAD the prepared body is not moved away, so its size is still known: a 12-byte body
        // gives Content-Length: 12 and no bytes after the head.
        out_ = head(headOnly_ ? response_.body.size() : body_.size());
        if (response_.cutAfterBytes) {
            // The head still announces the full length. With a 10-byte body and a cut after 4, the
            // client is promised 10 bytes, gets 4 and then loses the connection. A cut beyond the
            // end sends the whole body.
            out_ += body_.substr(0, std::min(*response_.cutAfterBytes, body_.size()));
            write([](HttpSession& self) { self.response_.resetConnection ? self.reset() : self.shutdown(); });
            return;
        }
        if (response_.stallAfterBytes) {
            // Shortened in the same way, but the connection stays open, so the client waits for
            // the rest.
            out_ += body_.substr(0, std::min(*response_.stallAfterBytes, body_.size()));
            write([](HttpSession& self) { self.waitForClient(); });
            return;
        }
        if (response_.trickleChunk > 0 && !body_.empty()) {
            sent_ = 0;
            // The head goes out alone first, and the body follows in timed pieces.
            write([](HttpSession& self) { self.trickle(); });
            return;
        }
        out_ += body_;
        write([](HttpSession& self) { self.finish(); });
    }

    // Sends out_, which is a member because the write refers to it until it completes. The next
    // step runs only if the write succeeded and the connection is still there.
    template <class Next>
    void write(Next next)
    {
        asio::async_write(stream_, asio::buffer(out_),
                          [self = shared_from_this(), next](beast::error_code ec, std::size_t) {
                              if (ec || self->gone()) return self->shutdown();
                              next(*self);
                          });
    }

    void trickle()
    {
        if (sent_ >= body_.size()) return finish();
        timer_.expires_after(response_.trickleInterval);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->gone()) return self->shutdown();
            // A 10-byte body with chunks of 4 goes out as 4, 4 and 2 bytes, with the interval
            // before each; the call after that finds everything sent and finishes.
            auto piece = std::min(self->response_.trickleChunk, self->body_.size() - self->sent_);
            self->out_ = self->body_.substr(self->sent_, piece);
            self->sent_ += piece;
            self->write([](HttpSession& s) { s.trickle(); });
        });
    }

    // A reset, not a close: the client reads "connection reset by peer".
    void reset()
    {
        timer_.cancel();
        beast::error_code ignored;
        // With a linger time of zero, close discards unsent data and sends a reset instead of the
        // normal ending.
        stream_.socket().set_option(asio::socket_base::linger(true, 0), ignored);
        stream_.socket().close(ignored);
    }

    // A stalled answer never completes; keep the connection until the client gives up or the server stops.
    void waitForClient()
    {
        // The incoming bytes are thrown away; the read is there to notice when the client closes.
        stream_.socket().async_read_some(asio::buffer(scratch_),
                                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                             if (ec || self->gone()) return self->shutdown();
                                             self->waitForClient();
                                         });
    }

    void finish()
    {
        // The session goes back to the start for another request on the same connection.
        if (keepAlive_) return readHeader();
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.socket().close(ignored);
    }

    ServerCore& server_;
    beast::tcp_stream stream_;
    asio::steady_timer timer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    CannedResponse response_;
    std::string body_;
    std::string out_;
    std::size_t sent_ = 0;
    std::array<char, 4096> scratch_{};
    bool keepAlive_ = true;
    bool headOnly_ = false;
    bool upgraded_ = false;  // the stream now belongs to a web-socket session
};

} // namespace

void ServerCore::start()
{
    // Port 0 lets the system choose a free port, so servers in parallel tests do not collide.
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    port = acceptor.local_endpoint().port();
    // The first accept must be pending before the thread starts, because run returns as soon as
    // there is no work. The socket is already listening, so a client may connect as soon as start
    // returns.
    accept();
    thread = std::thread([this] { ioc.run(); });
}

void ServerCore::accept()
{
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // Closing the acceptor also completes this wait. Returning without accepting again is what
        // lets the io thread finish.
        if (shuttingDown || !acceptor.is_open()) return;
        if (!ec) {
            {
                std::lock_guard lock(mutex);
                ++connections;
            }
            auto session = std::make_shared<HttpSession>(*this, std::move(socket));
            track(session);
            session->start();
        }
        accept();
    });
}

// The list holds sessions weakly, so it does not prolong their lives; entries of finished ones are
// removed as new ones arrive.
void ServerCore::track(const std::shared_ptr<Session>& session)
{
    std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
    sessions.push_back(session);
}

void ServerCore::shutdownAll()
{
    // Set before anything is cut, so that handlers completing from now on see it and start nothing
    // new.
    shuttingDown = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    for (auto& weak : sessions) {
        if (auto session = weak.lock()) session->shutdown();
    }
    sessions.clear();
}

void ServerCore::stop()
{
    {
        std::lock_guard lock(mutex);
        // Makes a second call, such as the destructor's after an explicit stop, return at once.
        if (stopped) return;
        stopped = true;
    }
    changed.notify_all();
    // The gate closes before the io thread ends, so no socket handle can post to the context
    // later. The shutdown below therefore goes to the context directly.
    gate->close();
    // Once every connection is cut nothing is left to wait for and run() returns by itself,
    // having released every session.
    asio::post(ioc, [this] { shutdownAll(); });
    if (thread.joinable()) thread.join();
    // The threads are joined without the lock, since a callback still running may call the server
    // and need it. The io thread has already been joined, so no further ones are added.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex);
        threads.swap(openThreads);
    }
    for (auto& t : threads) {
        // A callback may itself stop the server, and a thread cannot join itself.
        if (t.get_id() == std::this_thread::get_id()) t.detach();
        else t.join();
    }
}

void ServerCore::recordRequest(RecordedRequest request)
{
    {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(request));
    }
    changed.notify_all();
}

// Method and path must match exactly, and an unknown pair gets a 404. A handler runs on the io
// thread, so a slow one holds up the other connections; an exception derived from std::exception
// becomes a 500 with its message as the body.
CannedResponse ServerCore::answer(const RecordedRequest& request)
{
    RequestHandler handler;
    {
        std::lock_guard lock(mutex);
        auto it = routes.find({request.method, request.path});
        if (it == routes.end()) {
            CannedResponse notFound;
            notFound.status = 404;
            return notFound;
        }
        // Copied so that it can run without the lock; it may then register routes or read the
        // recorded requests itself.
        handler = it->second;
    }
    try {
        return handler(request);
    } catch (const std::exception& e) {
        CannedResponse failure;
        failure.status = 500;
        failure.body = e.what();
        return failure;
    }
}

bool ServerCore::acceptsWebSocket(const std::string& path)
{
    std::lock_guard lock(mutex);
    return webSocketPaths.count(path) != 0;
}

void ServerCore::socketOpened(const std::string& path, std::shared_ptr<FakeSocket> socket)
{
    {
        std::lock_guard lock(mutex);
        auto it = webSocketPaths.find(path);
        if (it != webSocketPaths.end() && it->second) {
            // The callback gets a thread of its own, since it may block in receive while the io
            // thread has to go on delivering messages. Without a callback the socket is queued for
            // nextSocket.
            openThreads.emplace_back([onOpen = it->second, socket = std::move(socket)]() mutable {
                onOpen(std::move(socket));
            });
            return;
        }
        sockets.push_back(std::move(socket));
    }
    changed.notify_all();
}

FakeServer::FakeServer() : impl_(std::make_shared<Impl>())
{
    impl_->start();
}

FakeServer::~FakeServer()
{
    stop();
}

std::uint16_t FakeServer::port() const
{
    return impl_->port;
}

std::string FakeServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

std::string FakeServer::wsUrl() const
{
    return "ws://127.0.0.1:" + std::to_string(port());
}

void FakeServer::on(const std::string& method, const std::string& path, CannedResponse response)
{
    // The handler returns a copy each time, so the same answer serves any number of requests.
    on(method, path, RequestHandler([response = std::move(response)](const RecordedRequest&) { return response; }));
}

void FakeServer::on(const std::string& method, const std::string& path, RequestHandler handler)
{
    std::lock_guard lock(impl_->mutex);
    // Registering the same method and path again replaces the handler for later requests.
    impl_->routes[{method, path}] = std::move(handler);
}

void FakeServer::acceptWebSockets(const std::string& path, std::function<void(std::shared_ptr<FakeSocket>)> onOpen)
{
    std::lock_guard lock(impl_->mutex);
    // An empty callback still registers the path; its sockets are then fetched with nextSocket.
    impl_->webSocketPaths[path] = std::move(onOpen);
}

std::shared_ptr<FakeSocket> FakeServer::nextSocket(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(impl_->mutex);
    impl_->changed.wait_for(lock, timeout, [&] { return !impl_->sockets.empty() || impl_->stopped; });
    // Null after a timeout or a stop, but sockets queued before the stop are still handed out.
    if (impl_->sockets.empty()) return nullptr;
    auto socket = std::move(impl_->sockets.front());
    impl_->sockets.pop_front();
    return socket;
}

std::vector<RecordedRequest> FakeServer::requests() const
{
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, so the caller's list does not change as more requests arrive.
    return impl_->requests;
}

bool FakeServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(impl_->mutex);
    // Counts the requests since the server started, not since this call. Stopping does not end the
    // wait early.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

// Counts accepted connections, not requests: three requests over one kept connection count as 1.
std::size_t FakeServer::connectionCount() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

void FakeServer::stop()
{
    impl_->stop();
}

} // namespace kestrove::test
