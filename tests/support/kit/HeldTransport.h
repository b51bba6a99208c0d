#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Wire/JSONValue.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::test {

// The part of a request's URL path after "/api/v1/" ("tasks/5"), still percent-encoded; the whole
// path when it has no "/api/v1/".
std::string apiPath(const HTTPRequest& request);
// The URL's query items, percent-decoded, in order.
std::vector<QueryItem> queryItems(const HTTPRequest& request);
// The body read as JSON (keys converted, as every read does); nullopt without a body.
std::optional<JSONValue> jsonBody(const HTTPRequest& request);
// An answer whose body is the JSON written from `body`.
HTTPResponse jsonAnswer(int status, const JSONValue& body);

// An HTTPTransport for tests. It records every request and holds each until the test answers it,
// in any order; routes given with answerAlways are answered at once instead. Requests are named
// by method and apiPath. Use it on the executor's thread: an answer resumes the waiting task by a
// post, so run the executor (runUntilIdle) afterwards.
//
// Like the network transport, a held request outlives its task's cancellation unless
// setEndsOnCancel(true); destroying the waiting task's frame drops it.
class HeldTransport final : public HTTPTransport {
public:
    HeldTransport();
    ~HeldTransport() override;

    Task<HTTPResponse> send(HTTPRequest request) override;

    // Answers every later request with this method and path at once (a later route for the same
    // pair replaces the earlier one).
    void answerAlways(HTTPMethod method, std::string path, HTTPResponse response);
    // Fails every later request with this method and path with TransportError(message).
    void failAlways(HTTPMethod method, std::string path, std::string message);
    void setEndsOnCancel(bool endsOnCancel);

    // Every request sent so far, oldest first, answered or not.
    std::vector<HTTPRequest> requests() const;
    // Those of them with this method and path.
    std::vector<HTTPRequest> requests(HTTPMethod method, std::string_view path) const;
    // The requests waiting for an answer, oldest first.
    std::vector<HTTPRequest> held() const;
    std::size_t heldCount() const;
    bool isHeld(HTTPMethod method, std::string_view path) const;
    // The oldest held request with this method and path.
    std::optional<HTTPRequest> heldRequest(HTTPMethod method, std::string_view path) const;

    // Answer the oldest held request with this method and path; false when none is held.
    bool respond(HTTPMethod method, std::string_view path, HTTPResponse response);
    bool respond(HTTPMethod method, std::string_view path, int status, std::string body = {});
    bool respondJSON(HTTPMethod method, std::string_view path, int status, const JSONValue& body);
    bool fail(HTTPMethod method, std::string_view path, std::string message);
    bool fail(HTTPMethod method, std::string_view path, std::exception_ptr error);
    // Answer the held request at this position (0 is the oldest); false when there is none.
    bool respondAt(std::size_t index, HTTPResponse response);
    bool failAt(std::size_t index, std::exception_ptr error);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace kestrove::test
