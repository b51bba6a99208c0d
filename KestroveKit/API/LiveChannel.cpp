/*
 * Runs one subscription over an already open web socket: it answers the server's welcome with a
 * subscribe frame, then passes on announcements until something throws. Each turn of the loop in
 * run races one receive against a fresh silence timer, decodes the text into a Frame and acts on
 * its type. The identifier text ties the steps together, being both sent to the server and
 * compared with what comes back.
 */
#include "KestroveKit/API/LiveChannel.h"

#include "KestroveKit/Async/FirstOf.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Text.h"

namespace kestrove {
namespace {

// Fires only when no message came first: the socket is closed so that the pending receive ends too.
Task<void> goQuiet(std::shared_ptr<WebSocket> socket, Duration staleAfter)
{
    co_await sleepFor(staleAfter);
    socket->close();
    throw TransportError("The live channel went quiet.");
}

// The next message, or the end of the run: quiet, a failed receive or cancellation, each with the
// socket closed.
Task<std::string> nextMessage(std::shared_ptr<WebSocket> socket, Duration staleAfter)
{
    // Closing at once ends the pending receive even if it does not watch cancellation itself.
    auto closeOnCancel = onCancel([socket] { socket->close(); });
    try {
        checkCancellation();
        auto receiving = socket->receive();
        // The timer is new for each message, so with a limit of 30 seconds a message after 20
        // gives the next wait its full 30 again.
        auto timer = goQuiet(socket, staleAfter);
        auto first = co_await firstOf(std::move(receiving), std::move(timer));
        // goQuiet can only end by throwing, so a normal result is the receive's, at index 0.
        co_return std::get<0>(std::move(first));
    } catch (...) {
        // The timer or the cancellation callback may have closed the socket already, so close must
        // tolerate repeated calls.
        socket->close();
        // The close made for a cancellation may have ended the receive first, with its own error.
        if (isCancelled()) throw Cancelled{};
        throw;
    }
}

bool textIs(const std::optional<std::string>& text, std::string_view expected)
{
    return text && textEquals(*text, expected);
}

// A missing key gives nullopt, but a value that cannot be decoded throws, and decode then gives up
// the whole frame.
template<class T> std::optional<T> strictMember(const JSONValue& object, std::string_view key)
{
    const JSONValue* value = object.member(key);
    if (!value) return std::nullopt;
    return decodeRecord<std::optional<T>>(*value);
}

} // namespace

std::optional<LiveChannel::Frame> LiveChannel::Frame::decode(std::string_view text)
{
    try {
        const JSONValue root = readJSON(text);
        if (!root.isObject()) return std::nullopt;
        Frame frame;
        frame.type = strictMember<std::string>(root, "type");
        frame.identifier = strictMember<std::string>(root, "identifier");
        frame.reconnect = strictMember<bool>(root, "reconnect");
        if (const JSONValue* message = root.member("message"); message && message->isObject()) {
            // This inner try keeps the frame's type and identifier when only the message is of
            // another shape.
            try {
                frame.change = decodeWorkspaceChange(*message);
            } catch (const JSONDecodingError&) {
            }
        }
        return frame;
    } catch (const JSONDecodingError&) {
        return std::nullopt;
    }
}

std::string LiveChannel::jsonText(const std::map<std::string, JSONValue>& table)
{
    std::vector<JSONValue::Member> members(table.begin(), table.end());
    try {
        return platform::utf8Text(writeJSON(JSONValue::object(std::move(members))));
    } catch (const JSONEncodingError&) {
        return {};
    }
}

std::string LiveChannel::subscriptionIdentifier(std::int64_t companyId)
{
    return jsonText({{"channel", JSONValue("WorkspaceChannel")}, {"company_id", JSONValue(companyId)}});
}

// The identifier is JSON text placed inside JSON as a string, so its quotes are escaped:
// "identifier":"{\"channel\":...}".
std::string LiveChannel::subscribeFrame(const std::string& identifier)
{
    return jsonText({{"command", JSONValue("subscribe")}, {"identifier", JSONValue(identifier)}});
}

Task<void> LiveChannel::run(std::shared_ptr<WebSocket> socket, std::int64_t companyId, Duration staleAfter,
                            std::function<Task<void>()> onLive, std::function<void(WorkspaceChange)> onChange)
{
    const std::string identifier = subscriptionIdentifier(companyId);
    const std::string subscribe = subscribeFrame(identifier);
    try {
        for (;;) {
            const std::string text = co_await nextMessage(socket, staleAfter);
            const auto frame = Frame::decode(text);
            // Unreadable text is skipped, yet it still ended the wait and so counts as a sign of
            // life.
            if (!frame) continue;
            const bool ours = textIs(frame->identifier, identifier);
            if (textIs(frame->type, "welcome")) {
                co_await socket->send(subscribe);
            } else if (textIs(frame->type, "confirm_subscription")) {
                if (ours && onLive) co_await onLive();
            } else if (textIs(frame->type, "reject_subscription")) {
                throw Refused();
            } else if (textIs(frame->type, "disconnect")) {
                // An empty optional does not equal false, so only an explicit "reconnect": false
                // refuses; a missing key falls through to the TransportError.
                if (frame->reconnect == false) throw Refused();
                throw TransportError("The server closed the live channel.");
            } else if (ours && frame->change && onChange) {
                onChange(*frame->change);
            }
        }
    } catch (const Cancelled&) {
        // Covers cancellation during send or onLive, which nextMessage does not see.
        socket->close();
        throw;
    }
}

} // namespace kestrove
