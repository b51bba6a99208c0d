#pragma once

#include "Platform/NlohmannJSON.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kestrove::api {

// The server refused: an answer with status 400 or above.
class Error : public std::exception {
public:
    Error() = default;
    // Reads the body: {"error": {"code", "message", "details"}} or {"error": "code"}; without a
    // message, 401 gives the code "unauthenticated" (when there is none) and "Sign in to
    // continue.", 404 "Kestrove couldn't find that.", 429 "Too many requests. Try again shortly."
    // and any other status "The server answered %d %s." with its reason phrase.
    static Error FromResponse(int status, std::string path, std::string body);

    int Status = 0;
    std::string Code;
    std::string Message;
    std::map<std::string, nlohmann::json> Details;
    std::string Path;  // the path the request was given, such as "tasks/KV-12/ready"
    std::string Raw;   // the body as it came

    // Message, else "the server answered %d".
    std::string Text() const;
    const char* what() const noexcept override;

private:
    mutable std::string text_;
};

// The server could not be reached, or its answer could not be read. Nothing was changed.
class UnreachableError : public std::exception {
public:
    UnreachableError(std::string server, std::string err);

    std::string Server;
    std::string Err;  // the transport's own text: `Get "http://…/api/v1/me": Could not connect …`

    // "Couldn't reach %s. Nothing was changed."
    const char* what() const noexcept override { return text_.c_str(); }

protected:
    UnreachableError(std::string server, std::string err, std::string text);

private:
    std::string text_;
};

// The server answered with more than the client reads, so the answer was dropped unread. It is
// handled as an unreachable server, but says what happened: the server was reached.
class AnswerTooLargeError : public UnreachableError {
public:
    // `reason` is the transport's: "The answer is larger than 64 MB, so it was not read."
    AnswerTooLargeError(std::string server, std::string err, std::string reason);
};

// The request's context was cancelled before it finished.
class CanceledError : public std::runtime_error {
public:
    CanceledError() : std::runtime_error("context canceled") {}
};

// The answer's body is not the JSON expected: "the server sent a response Kestrove could not
// read: %w".
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::exception& cause);
};

// A local file could not be read: "couldn't read %s: %w" with the system's reason in Go's words
// ("open /tmp/x: no such file or directory").
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::error_code err) : std::runtime_error(message), Err(err) {}
    std::error_code Err;
};

// Go's http.StatusText: "Not Found" for 404, "" for a status it does not know.
std::string StatusText(int status);

} // namespace kestrove::api
