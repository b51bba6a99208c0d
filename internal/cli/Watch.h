#pragma once

#include "internal/api/Client.h"
#include "internal/api/History.h"

#include "Platform/Cancellation.h"
#include "Platform/WebSocket.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrove::cli {

// One message of the live channel.
struct cableMessage {
    std::string type;
    std::string reason;
    api::RawJSON message;
    std::optional<bool> reconnect;

    bool operator==(const cableMessage&) const = default;
};
BOOST_DESCRIBE_STRUCT(cableMessage, (), (type, reason, message, reconnect))

// The payload of a channel message: what changed.
struct cableChange {
    std::optional<std::int64_t> projectID;
    std::optional<std::int64_t> taskID;

    bool operator==(const cableChange&) const = default;
};
BOOST_DESCRIBE_STRUCT(cableChange, (), (projectID, taskID))

// A frame as the reader hands it on; none for one that is no message (it is skipped).
std::optional<cableMessage> readCableMessage(std::string_view frame);
// What an announcement changed; none when its message is unreadable or names no Project.
std::optional<cableChange> readCableChange(const cableMessage& message);

// A Work History entry to print, with its JSON as the server sent it.
struct fresh {
    api::HistoryEntry entry;
    std::string json;
};

// Dials the live channel of the client's server and subscribes to the company's workspace
// channel. Throws the dial's or the write's error.
std::unique_ptr<platform::WebSocketClient> cableOpen(const api::Context& ctx, const api::Client& client,
                                                     std::int64_t companyID);

// Reads an open live channel on a thread of its own and hands each message over one at a time.
// Each read may take at most 12 seconds; the first failure ends the reader and is kept. The
// destructor (or stop) ends the reader and waits for it, so no thread outlives its session.
class cableRead {
public:
    cableRead(const api::Context& ctx, platform::WebSocketClient& socket);
    ~cableRead();
    cableRead(const cableRead&) = delete;
    cableRead& operator=(const cableRead&) = delete;

    // What next() found.
    struct Event {
        std::optional<cableMessage> message;
        std::exception_ptr error;  // the reader's failure
        bool woken = false;        // wake() was called, or the context ended
    };
    // Waits for a message, the reader's failure, wake() or the end of the context.
    Event next();
    // Ends a wait in next() (a timer fired, the follower is asked to look up).
    void wake();
    void stop();

private:
    void read();

    platform::WebSocketClient& socket_;
    platform::CancellationPtr stop_;
    std::unique_ptr<platform::CancellationScope> parent_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<cableMessage> slot_;
    std::exception_ptr error_;
    bool woken_ = false;
    bool stopped_ = false;
    std::thread watchdog_;
    std::optional<std::chrono::steady_clock::time_point> readDeadline_;
    platform::CancellationPtr readCancel_;
    std::thread reader_;
};

// Task ids in ascending order.
std::vector<std::int64_t> keysOf(const std::set<std::int64_t>& ids);

// A JSON text without its insignificant white space; empty when it is not JSON.
std::string compactJSON(std::string_view text);

// A context that ends when the process gets Ctrl-C or SIGTERM while the scope lives. Handlers
// are put back when it ends.
class interruptScope {
public:
    explicit interruptScope(const api::Context& parent);
    ~interruptScope();
    interruptScope(const interruptScope&) = delete;
    interruptScope& operator=(const interruptScope&) = delete;

    const api::Context& context() const { return context_; }
    // Raises the context at once when a signal already came in; true when it has ended.
    bool ended();

private:
    api::Context context_;
    std::unique_ptr<platform::CancellationScope> parent_;
    bool installed_ = false;
    std::thread listener_;
};

} // namespace kestrove::cli
