#pragma once

#include "KestroveKit/API/APIError.h"
#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/API/HTTPTransport.h"
#include "KestroveKit/Async/Task.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kestrove {

// The request identifiers a client sent, so that the live channel's echoes of our own changes can
// be recognised. Shared by the copies of a client; safe from any thread.
class SentRequestIds {
public:
    static constexpr std::size_t kept = 500;

    // Remembers the identifier, forgetting the oldest beyond `kept`. An identifier already
    // remembered is left where it is.
    void insert(std::string id);
    bool contains(std::string_view id) const;
    std::size_t size() const;

private:
    mutable std::mutex lock_;
    std::deque<std::string> ids_; // oldest first
    std::unordered_set<std::string_view> known_; // views into ids_, whose elements never move
};

// The app's HTTP client for one server: builds each request from an Endpoint, sends it through
// the transport and reads the answer. A value: copies share the transport and SentRequestIds, and a
// copy keeps the token and company it had when it was made. It never retries and never changes
// its own token or company.
class APIClient {
public:
    static constexpr std::string_view requestIdHeader = "X-Kestrove-Request-Id";

    // Starts without a company and with an empty SentRequestIds.
    APIClient(std::string baseURL, std::optional<std::string> token, std::shared_ptr<HTTPTransport> transport);

    // The server's address as the user gave it: with or without a path and a trailing "/".
    std::string baseURL;
    std::optional<std::string> token;
    std::optional<std::int64_t> companyId;

    const std::shared_ptr<HTTPTransport>& transport() const noexcept { return transport_; }
    const std::shared_ptr<SentRequestIds>& sentRequestIds() const noexcept { return sentRequestIds_; }

    // The request `send` hands to the transport. Every method but GET gets a new request id,
    // remembered in sentRequestIds before the body is written. Throws TransportError ("The server
    // address is not valid.") when no URL can be formed (nothing remembered then), and the
    // writer's JSONEncodingError when the body cannot be written.
    template <class T>
    HTTPRequest makeRequest(const Endpoint<T>& endpoint) const
    {
        return buildRequest(endpoint.method, endpoint.path, endpoint.query, endpoint.body, endpoint.upload);
    }

    // Builds the request when the task runs, sends it and reads the answer: a 2xx answer goes to
    // the endpoint's decode step (its JSONDecodingError becomes DecodingFailure), any other status
    // is an APIError; TransportError and the writer's error pass through unchanged.
    template <class T>
    Task<T> send(Endpoint<T> endpoint) const;

    // The GET that opens the live channel: the base path less one trailing "/" plus "/cable",
    // scheme "wss" for "https" and "ws" otherwise, the base query kept, only the Authorization
    // header. Throws TransportError when no URL can be formed.
    HTTPRequest liveChannelRequest() const;

private:
    HTTPRequest buildRequest(HTTPMethod method, const std::string& path, const std::vector<QueryItem>& query,
                             const std::optional<JSONValue>& body, const std::optional<std::string>& upload) const;

    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<SentRequestIds> sentRequestIds_;
};

namespace detail {

// Sends the request; the body of a 2xx answer, else throws the answer's APIError.
Task<std::string> successfulAnswerBody(std::shared_ptr<HTTPTransport> transport, HTTPRequest request);

template <class T>
T decodeAnswer(const DecodeStep<T>& decode, std::string_view body)
{
    try {
        return decode(body);
    } catch (const JSONDecodingError& error) {
        throw DecodingFailure(error);
    }
}

template <class T>
Task<T> sendEndpoint(APIClient client, Endpoint<T> endpoint)
{
    HTTPRequest request = client.makeRequest(endpoint);
    std::shared_ptr<HTTPTransport> transport = client.transport();
    std::string body = co_await successfulAnswerBody(std::move(transport), std::move(request));
    co_return decodeAnswer(endpoint.decode, body);
}

} // namespace detail

template <class T>
Task<T> APIClient::send(Endpoint<T> endpoint) const
{
    return detail::sendEndpoint<T>(*this, std::move(endpoint));
}

} // namespace kestrove
