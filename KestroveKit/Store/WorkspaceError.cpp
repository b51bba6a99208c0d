/*
 * Turns whatever was thrown into one of four cases and derives the code, the texts and the hash
 * from that case. The variant's index doubles as kind(), so its alternatives and Case must keep
 * the same order. Only the api case carries a server error, which supplies its own code and
 * message and may hold details for single form fields; the other cases answer with fixed codes and
 * texts.
 */
#include "KestroveKit/Store/WorkspaceError.h"

#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Wire/Hasher.h"

#include <cctype>

namespace kestrove {
namespace {

constexpr const char* offlineMessage = "Offline. Changes need a connection, so nothing was changed.";
constexpr const char* sessionEndedMessage = "Your session ended. Sign in to continue.";
constexpr const char* unreadableMessage = "The server sent a response Kestrove could not read. Nothing was changed.";

// camelCase keys become snake_case; snake_case keys stay.
std::string fieldName(const std::string& key)
{
    // Each capital is replaced by an underscore and its small letter: "emailAddress" gives
    // "email_address".
    std::string name;
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            name += '_';
            name += static_cast<char>(c - 'A' + 'a');
        } else {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

// "email_address" becomes "Email address". The cast to unsigned char matters because toupper is
// undefined for negative char values other than EOF.
std::string fieldLabel(const std::string& name)
{
    std::string label = name;
    for (char& c : label)
        if (c == '_') c = ' ';
    if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
}

// Takes a string as it is, or the first element of an array. An empty array, a first element that
// is not a string, or any other kind of value gives null, and the caller skips that field.
const std::string* memberText(const JSONValue& value)
{
    if (const auto* text = value.asString()) return text;
    if (const auto* array = value.asArray(); array && !array->empty()) return array->front().asString();
    return nullptr;
}

} // namespace

WorkspaceError::WorkspaceError(Value value) : value_(std::move(value))
{
    // Built once value_ is set, since message() reads it, and stored so that the pointer what()
    // returns lives as long as the error.
    message_ = message();
}

WorkspaceError WorkspaceError::companyRequired()
{
    return api(APIError(400, "company_required", "Choose a company to continue."));
}

WorkspaceError WorkspaceError::from(std::exception_ptr error)
{
    // The handlers are tried from top to bottom. WorkspaceError is itself a std::exception, so its
    // handler must stand before the general one, or it would be rewrapped as an unreadable
    // response. The pointer must not be null, because rethrowing a null exception_ptr is
    // undefined.
    try {
        std::rethrow_exception(error);
    } catch (const WorkspaceError& workspaceError) {
        return workspaceError;
    } catch (const APIError& apiError) {
        if (apiError.status() == 401) return sessionEnded();
        return api(apiError);
    } catch (const TransportError&) {
        return offline();
    } catch (const Cancelled&) {
        // A request the transport gave up because its task was cancelled never reached an answer.
        return offline();
    } catch (const DecodingFailure& failure) {
        return unreadableResponse(failure.message());
    } catch (const std::exception& other) {
        return unreadableResponse(other.what());
    } catch (...) {
        return unreadableResponse("unknown error");
    }
}

std::string WorkspaceError::reason() const
{
    if (const auto* unreadable = std::get_if<Unreadable>(&value_)) return unreadable->reason;
    return {};
}

std::string WorkspaceError::code() const
{
    switch (kind()) {
    case Case::api: return std::get<APIError>(value_).code();
    case Case::offline: return "offline";
    case Case::sessionEnded: return "session_ended";
    case Case::unreadableResponse: return "unreadable_response";
    }
    return {};
}

std::string WorkspaceError::message() const
{
    switch (kind()) {
    case Case::api: return std::get<APIError>(value_).message();
    case Case::offline: return offlineMessage;
    case Case::sessionEnded: return sessionEndedMessage;
    case Case::unreadableResponse: return unreadableMessage;
    }
    return {};
}

// Details such as {"emailAddress": ["is taken"]} give the entry "email_address" with the text
// "Email address is taken."
std::map<std::string, std::string> WorkspaceError::fieldMessages() const
{
    const auto* error = apiError();
    if (!error) return {};
    // For these two codes the whole message is placed under one fixed field, and any details are
    // ignored.
    if (error->code() == "invalid_invitation") return {{"invitation_code", error->message()}};
    if (error->code() == "invalid_reset_code") return {{"code", error->message()}};
    std::map<std::string, std::string> messages;
    const auto* details = error->details() ? error->details()->asObject() : nullptr;
    if (!details) return messages;
    for (const auto& [key, value] : details->members()) {
        const auto* text = memberText(value);
        if (!text) continue;
        const auto name = fieldName(key);
        // Two keys that reduce to the same name, such as "emailAddress" and "email_address", share
        // one entry, and the later one wins.
        messages[name] = fieldLabel(name) + " " + *text + ".";
    }
    return messages;
}

} // namespace kestrove

std::size_t std::hash<kestrove::WorkspaceError>::operator()(const kestrove::WorkspaceError& error) const
{
    kestrove::Hasher hasher;
    // The index separates the cases that carry nothing. Only value_ feeds the hash, just as
    // equality compares only value_, so equal errors hash alike; message_ is derived from it and
    // adds nothing.
    hasher.feed(static_cast<std::uint64_t>(error.value_.index()));
    if (const auto* apiError = error.apiError()) {
        hasher.feed(static_cast<std::uint64_t>(std::hash<kestrove::APIError>{}(*apiError)));
    } else if (error.kind() == kestrove::WorkspaceError::Case::unreadableResponse) {
        hasher.feedBytes(error.reason());
    }
    return static_cast<std::size_t>(hasher.result());
}
