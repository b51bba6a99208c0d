#pragma once

#include "Platform/Cancellation.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove::platform {

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

using HttpHeaders = std::vector<HttpHeader>;

// The first value of a header, names compared without regard to case.
std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name);

// One part of a multipart/form-data body: a plain field, or a file when `fileName` is set.
struct HttpFormPart {
    std::string name;
    std::string value;  // the field's text or the file's bytes
    std::optional<std::string> fileName;
    std::string contentType;  // files only; empty leaves the default (application/octet-stream)

    bool operator==(const HttpFormPart&) const = default;
};

struct HttpMultipartForm {
    std::vector<HttpFormPart> parts;  // sent in this order

    HttpMultipartForm& addField(std::string name, std::string value);
    HttpMultipartForm& addFile(std::string fieldName, std::string fileName, std::string contentType, std::string bytes);
};

struct HttpRequest {
    std::string method = "GET";  // any token, sent as given
    std::string url;
    HttpHeaders headers;  // sent in this order
    std::optional<std::string> body;
    // Sent as multipart/form-data instead of `body` (a request carrying both is refused).
    std::optional<HttpMultipartForm> form;
};

struct HttpRequestOptions {
    // Fails the exchange when no byte moves for this long (not a limit on the whole exchange).
    std::chrono::milliseconds noProgressTimeout{20000};
    std::chrono::milliseconds connectTimeout{20000};
    // Fails the exchange when it has not ended this long after it began, however steadily bytes move.
    std::optional<std::chrono::milliseconds> totalTimeout{};
    // Off: a redirect is the answer, never followed (for addresses an outside party chose).
    bool followRedirects = true;
    // Raising it from any thread ends the exchange promptly with HttpError::Kind::cancelled.
    CancellationPtr cancellation;
    // An answer whose body (as decoded, after any compression is undone) grows past this many
    // bytes is stopped there and fails; well above the largest real answer and file.
    std::int64_t maxBodyBytes = defaultMaxBodyBytes;

    static constexpr std::int64_t defaultMaxBodyBytes = 64 * 1024 * 1024;
};

// Any status the server gives, 404 and 500 included.
struct HttpResponse {
    int status = 0;
    HttpHeaders headers;  // the final answer's headers, in the order received
    std::string body;

    std::optional<std::string> header(std::string_view name) const { return findHeader(headers, name); }
};

// The exchange did not produce an answer. The message is for people and never carries the
// request's headers or body.
struct HttpError {
    // tooLarge: the server answered, but with more than the request's limit of bytes.
    enum class Kind { timedOut, cannotConnect, cancelled, tooLarge, other };
    Kind kind = Kind::other;
    std::string message;
};

class HttpOutcome {
public:
    HttpOutcome(HttpResponse response) : value_(std::move(response)) {}
    HttpOutcome(HttpError error) : value_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<HttpResponse>(value_); }
    explicit operator bool() const { return ok(); }

    // Throw std::bad_variant_access when the outcome is the other kind.
    const HttpResponse& response() const& { return std::get<HttpResponse>(value_); }
    HttpResponse&& response() && { return std::get<HttpResponse>(std::move(value_)); }
    const HttpError& error() const { return std::get<HttpError>(value_); }

private:
    std::variant<HttpResponse, HttpError> value_;
};

// Sets the network library (and the TLS library under it) up. Both clean up at exit in reverse
// order of set-up, so a program whose requests run on worker threads calls this first, on its
// main thread, before those workers exist. Safe to call more than once; exchanges call it too.
bool prepareHttp();

// One blocking exchange. Network failures come back as HttpError, never as exceptions.
// Redirects are followed (at most 10, http and https only); credentials never go to another origin.
HttpOutcome httpExchange(const HttpRequest& request, const HttpRequestOptions& options = {});

} // namespace kestrove::platform
