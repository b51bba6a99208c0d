#pragma once

#include "KestroveKit/API/WebSocketTransport.h"
#include "KestroveKit/API/WorkspaceChange.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Wire/JSONValue.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// The client's side of the server's change announcements: subscribes to one company's
// "WorkspaceChannel" on an open web socket and hands every announcement to its caller. It never
// reconnects by itself; the caller opens a new socket after a failure, unless the failure is Refused.
class LiveChannel {
public:
    // The server refused the subscription, or ended the connection and forbade coming back.
    class Refused : public std::exception {
    public:
        const char* what() const noexcept override { return "the live channel was refused"; }
    };

    // Runs on the executor's thread until it fails; it never returns normally. It ends with Refused,
    // a TransportError ("The live channel went quiet." after staleAfter without any message, "The
    // server closed the live channel." on a disconnect that allows coming back), the socket's own
    // failure, or Cancelled. On quiet, a failed receive and cancellation it closes the socket first;
    // on a refusal, a disconnect or a failed send it leaves it open. Its caller closes it after every
    // run. onLive is awaited on every confirmation of the subscription; onChange is called for every
    // announcement, in order, before the next message is read. Time spent handling a message does
    // not count as silence.
    static Task<void> run(std::shared_ptr<WebSocket> socket, std::int64_t companyId, Duration staleAfter,
                          std::function<Task<void>()> onLive, std::function<void(WorkspaceChange)> onChange);

private:
    // One frame from the server. "type", "identifier" and "reconnect" are strict (a present value of
    // the wrong JSON type makes the frame unreadable); "message" is lenient (anything that is not a
    // WorkspaceChange leaves change empty).
    struct Frame {
        std::optional<std::string> type;
        std::optional<std::string> identifier;
        std::optional<bool> reconnect;
        std::optional<WorkspaceChange> change;

        // nullopt for text that is not a JSON object or has a strict key of the wrong type.
        static std::optional<Frame> decode(std::string_view text);
    };

    // Compact JSON with sorted keys, read as UTF-8; empty for a table that cannot be written as JSON.
    static std::string jsonText(const std::map<std::string, JSONValue>& table);
    static std::string subscriptionIdentifier(std::int64_t companyId);
    static std::string subscribeFrame(const std::string& identifier);
};

} // namespace kestrove
