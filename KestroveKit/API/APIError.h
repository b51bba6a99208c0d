#pragma once

#include "KestroveKit/Wire/JSONDecodingError.h"
#include "KestroveKit/Wire/JSONValue.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// The server answered with a status outside 200-299. what() is the message, for people.
class APIError : public std::exception {
public:
    APIError(int status, std::string code, std::string message, std::optional<JSONValue> details = std::nullopt);

    // The error a failed answer stands for: the server's {"error": {"code", "message", "details"}}
    // when the body reads as one, else a fallback chosen by the status (details none).
    static APIError fromAnswer(int status, std::string_view body);

    int status() const noexcept { return status_; }
    // The server's snake_case code ("not_found"), or the fallback's.
    const std::string& code() const noexcept { return code_; }
    const std::string& message() const noexcept { return message_; }
    const std::optional<JSONValue>& details() const noexcept { return details_; }

    bool isUnauthenticated() const noexcept { return status_ == 401; }
    bool isNotPermitted() const noexcept { return status_ == 403; }
    bool isNotFound() const noexcept { return status_ == 404; }

    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const APIError& a, const APIError& b);

private:
    int status_;
    std::string code_;
    std::string message_;
    std::optional<JSONValue> details_;
};

// A successful answer whose body the endpoint's decode step could not read.
// what() is the text for people: "The server response could not be read. " and the message.
class DecodingFailure : public std::exception {
public:
    explicit DecodingFailure(std::string message);
    // The reading error's kind, the path to the failing value and the reader's text.
    explicit DecodingFailure(const JSONDecodingError& error);

    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const DecodingFailure& a, const DecodingFailure& b) { return a.message_ == b.message_; }

private:
    std::string message_;
    std::string description_;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::APIError> {
    std::size_t operator()(const kestrove::APIError& error) const;
};
