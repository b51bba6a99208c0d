#pragma once

#include "KestroveKit/API/APIError.h"

#include <cstddef>
#include <exception>
#include <map>
#include <string>
#include <variant>

namespace kestrove {

// The one error the store throws and the views show. The store's own refusals (move rules, a
// second inbox answer, no company chosen) are `api` values of the server's form.
class WorkspaceError : public std::exception {
public:
    enum class Case { api, offline, sessionEnded, unreadableResponse };

    static WorkspaceError api(APIError error) { return WorkspaceError(Value(std::move(error))); }
    static WorkspaceError offline() { return WorkspaceError(Value(Offline{})); }
    static WorkspaceError sessionEnded() { return WorkspaceError(Value(SessionEnded{})); }
    // The reason is kept for equality and diagnostics; it is never shown.
    static WorkspaceError unreadableResponse(std::string reason)
    {
        return WorkspaceError(Value(Unreadable{std::move(reason)}));
    }
    // The store's refusal when no company is chosen, before anything is sent.
    static WorkspaceError companyRequired();

    // Any thrown error as the store reports it: a WorkspaceError stays as it is, an APIError with
    // status 401 ends the session, any other APIError is `api`, a TransportError (and a transport
    // wait that was cancelled) is `offline`, a DecodingFailure is `unreadableResponse` with its
    // message, anything else `unreadableResponse` with its description.
    static WorkspaceError from(std::exception_ptr error);

    Case kind() const noexcept { return static_cast<Case>(value_.index()); }
    // The APIError of an `api` value, else null.
    const APIError* apiError() const noexcept { return std::get_if<APIError>(&value_); }
    // The carried reason of `unreadableResponse`, else empty.
    std::string reason() const;

    // The server's code for `api`; "offline", "session_ended", "unreadable_response" otherwise.
    std::string code() const;
    // The text for people.
    std::string message() const;
    // Per-field messages of a refused form; empty for every case but `api`.
    std::map<std::string, std::string> fieldMessages() const;

    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const WorkspaceError& a, const WorkspaceError& b) { return a.value_ == b.value_; }

private:
    struct Offline {
        friend bool operator==(Offline, Offline) = default;
    };
    struct SessionEnded {
        friend bool operator==(SessionEnded, SessionEnded) = default;
    };
    struct Unreadable {
        std::string reason;
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    // Declared in the order of Case.
    using Value = std::variant<APIError, Offline, SessionEnded, Unreadable>;

    explicit WorkspaceError(Value value);

    Value value_;
    std::string message_;

    friend struct std::hash<WorkspaceError>;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::WorkspaceError> {
    std::size_t operator()(const kestrove::WorkspaceError& error) const;
};
