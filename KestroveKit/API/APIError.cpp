/*
 * Turns failed or unreadable answers into exceptions with a text for people. A failed answer is
 * first read as the server's error envelope, and only if that does not work does the status pick a
 * fixed code and message. Reading errors are flattened into one line of kind, path and
 * description. Equality and the hash of APIError cover the same four fields, so a new field
 * belongs in both.
 */
#include "KestroveKit/API/APIError.h"

#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Wire/RecordCoder.h"

namespace kestrove {

namespace {

std::string_view kindText(JSONDecodingError::Kind kind)
{
    switch (kind) {
    case JSONDecodingError::Kind::invalidJSON: return "Invalid JSON";
    case JSONDecodingError::Kind::keyNotFound: return "Key not found";
    case JSONDecodingError::Kind::valueNotFound: return "Value not found";
    case JSONDecodingError::Kind::typeMismatch: return "Type mismatch";
    case JSONDecodingError::Kind::dataCorrupted: return "Data corrupted";
    }
    // Reached only by a value that matches no case. Without a default label, compilers that check
    // enum switches can report a kind added later.
    return "Unreadable";
}

std::string describe(const JSONDecodingError& error)
{
    std::string text(kindText(error.kind()));
    // With an empty path the " at " part is dropped, giving "Type mismatch: ..." and not a
    // dangling "at".
    if (!error.path().empty()) text += " at " + error.path();
    return text + ": " + error.description();
}

} // namespace

APIError::APIError(int status, std::string code, std::string message, std::optional<JSONValue> details)
    : status_(status)
    , code_(std::move(code))
    , message_(std::move(message))
    , details_(std::move(details))
{
}

APIError APIError::fromAnswer(int status, std::string_view body)
{
    try {
        auto envelope = decodeJSON<ErrorEnvelope>(body);
        // Reached only when the body decoded; a JSONDecodingError is swallowed below so that the
        // status still yields an APIError. Other exceptions pass through.
        return APIError(status, std::move(envelope.error.code), std::move(envelope.error.message),
                        std::move(envelope.error.details));
    } catch (const JSONDecodingError&) {
    }
    switch (status) {
    case 401: return APIError(status, "unauthenticated", "Sign in to continue.");
    case 403: return APIError(status, "not_permitted", "You are not permitted to do this.");
    case 404: return APIError(status, "not_found", "Not found.");
    default:
        return APIError(status, "server_error",
                        "The server could not complete the request (" + std::to_string(status) + ").");
    }
}

bool operator==(const APIError& a, const APIError& b)
{
    return a.status_ == b.status_ && a.code_ == b.code_ && a.message_ == b.message_ && a.details_ == b.details_;
}

// The description reads the member message_ because the parameter has been moved from by then.
// This relies on message_ being declared before description_ in the class.
DecodingFailure::DecodingFailure(std::string message)
    : message_(std::move(message))
    , description_("The server response could not be read. " + message_)
{
}

DecodingFailure::DecodingFailure(const JSONDecodingError& error) : DecodingFailure(describe(error)) {}

} // namespace kestrove

std::size_t std::hash<kestrove::APIError>::operator()(const kestrove::APIError& error) const
{
    kestrove::Hasher hasher;
    hasher.feed(static_cast<std::uint64_t>(error.status()));
    hasher.feedBytes(error.code());
    hasher.feedBytes(error.message());
    // Feeds whether details exist before their content, so absent details still leave a mark in
    // the hash.
    hasher.feedBool(error.details().has_value());
    if (error.details()) error.details()->feedHash(hasher);
    return static_cast<std::size_t>(hasher.result());
}
