#pragma once

#include "KestroveKit/Async/Task.h"

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrove {

// `delete_` because `delete` is a keyword.
enum class HTTPMethod { get, post, put, patch, delete_ };

std::string_view wireText(HTTPMethod method);
// Exact comparison: "GET" gives get, "get" gives none.
std::optional<HTTPMethod> httpMethodFromWireText(std::string_view text);

// One request as a transport sends it.
struct HTTPRequest {
    HTTPMethod method = HTTPMethod::get;
    std::string url;
    std::map<std::string, std::string> headers;
    std::optional<std::string> body;

    friend bool operator==(const HTTPRequest&, const HTTPRequest&) = default;
};

struct HTTPResponse {
    int status = 0;
    std::string body;

    friend bool operator==(const HTTPResponse&, const HTTPResponse&) = default;
};

// What tests and diagnostics print of a request or an answer: credentials and bodies stay out.
void PrintTo(const HTTPRequest& request, std::ostream* out);
void PrintTo(const HTTPResponse& response, std::ostream* out);

// No exchange with the server happened: no connection, a time-out, an address that cannot be
// formed, an answer that is not HTTP, an unreadable live-channel message.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// Moves one request and one answer. Any HTTP status is a successful send; failures to exchange
// at all throw TransportError.
class HTTPTransport {
public:
    virtual ~HTTPTransport() = default;
    virtual Task<HTTPResponse> send(HTTPRequest request) = 0;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::HTTPRequest> {
    std::size_t operator()(const kestrove::HTTPRequest& request) const noexcept;
};

template <>
struct std::hash<kestrove::HTTPResponse> {
    std::size_t operator()(const kestrove::HTTPResponse& response) const noexcept;
};
