/*
 * Turns endpoint parts into HTTP requests, remembers the ids given to requests that are not GETs,
 * and sorts answers into bodies and errors. A request starts from the parsed base URL, gains path,
 * query and headers, then gets a body, so a bad address fails before an id is stored. The id store
 * is shared between client copies and guarded by its own lock. Sending goes through a coroutine
 * that hands back the body of a 2xx answer and throws for any other status.
 */
#include "KestroveKit/API/APIClient.h"

#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Url.h"
#include "Platform/Uuid.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kestrove {

namespace {

constexpr std::string_view invalidAddress = "The server address is not valid.";

// The base URL's parts, which must name a scheme and a host to be sent anywhere.
platform::UrlComponents baseComponents(const std::string& baseURL)
{
    auto components = platform::UrlComponents::parse(baseURL);
    if (!components || components->scheme.empty() || !components->host || components->host->empty())
        throw TransportError(std::string(invalidAddress));
    return std::move(*components);
}

std::string withoutOneTrailingSlash(std::string path)
{
    // Removes a single slash, so "/app/" and "/app" both lead to "/app/api/v1/me", while "/app//"
    // keeps one of its two.
    if (path.ends_with('/')) path.pop_back();
    return path;
}

std::string formedURL(const platform::UrlComponents& components)
{
    auto url = components.text();
    if (!url) throw TransportError(std::string(invalidAddress));
    return std::move(*url);
}

std::string encodedQuery(const std::vector<QueryItem>& items)
{
    using platform::UrlCharacters;
    std::string query;
    for (const auto& item : items) {
        if (!query.empty()) query += '&';
        // Names and values are both encoded, so an "&" or "=" inside either cannot split the
        // query.
        query += platform::percentEncoded(item.name, UrlCharacters::unreserved);
        query += '=';
        query += platform::percentEncoded(item.value, UrlCharacters::unreserved);
    }
    return query;
}

} // namespace

void SentRequestIds::insert(std::string id)
{
    std::lock_guard guard(lock_);
    if (known_.contains(id)) return;
    ids_.push_back(std::move(id));
    // The view must be taken from the stored string, since id has already been moved from.
    known_.insert(ids_.back());
    if (ids_.size() > kept) {
        // The view goes first: popping the string before it would leave the set holding a dangling
        // view. Inserting a 501st id drops the first.
        known_.erase(ids_.front());
        ids_.pop_front();
    }
}

bool SentRequestIds::contains(std::string_view id) const
{
    std::lock_guard guard(lock_);
    return known_.contains(id);
}

std::size_t SentRequestIds::size() const
{
    std::lock_guard guard(lock_);
    return ids_.size();
}

APIClient::APIClient(std::string baseURL, std::optional<std::string> token, std::shared_ptr<HTTPTransport> transport)
    : baseURL(std::move(baseURL))
    , token(std::move(token))
    , transport_(std::move(transport))
    , sentRequestIds_(std::make_shared<SentRequestIds>())
{
    if (!transport_) throw std::invalid_argument("APIClient needs a transport");
}

// Although const, this adds to the shared id store through its pointer, so building a request has
// an effect even if it is never sent.
HTTPRequest APIClient::buildRequest(HTTPMethod method, const std::string& path, const std::vector<QueryItem>& query,
                                    const std::optional<JSONValue>& body,
                                    const std::optional<std::string>& upload) const
{
    auto components = baseComponents(baseURL);
    components.path = withoutOneTrailingSlash(std::move(components.path)) + "/api/v1/" + path;
    // An endpoint's query replaces the base URL's own; without one, the base query stays.
    if (!query.empty()) components.query = encodedQuery(query);

    HTTPRequest request;
    request.method = method;
    request.url = formedURL(components);
    request.headers["Accept"] = "application/json";
    if (token) request.headers["Authorization"] = "Bearer " + *token;
    if (companyId) request.headers["X-Kestrove-Company"] = std::to_string(*companyId);
    if (method != HTTPMethod::get) {
        auto id = platform::makeUuid();
        sentRequestIds_->insert(id);
        request.headers[std::string(requestIdHeader)] = std::move(id);
    }
    // An upload takes precedence over a JSON body. The test is for presence, so an empty upload
    // still sets its content type.
    if (upload) {
        request.headers["Content-Type"] = "application/octet-stream";
        request.body = *upload;
    } else if (body) {
        request.headers["Content-Type"] = "application/json";
        request.body = writeJSON(*body);
    }
    return request;
}

HTTPRequest APIClient::liveChannelRequest() const
{
    auto components = baseComponents(baseURL);
    components.path = withoutOneTrailingSlash(std::move(components.path)) + "/cable";
    // Schemes are caseless: an "HTTPS" server must never get a plain socket carrying its token.
    std::string scheme = components.scheme;
    // The cast through unsigned char matters because tolower is undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    components.scheme = scheme == "https" ? "wss" : "ws";

    HTTPRequest request;
    request.method = HTTPMethod::get;
    request.url = formedURL(components);
    if (token) request.headers["Authorization"] = "Bearer " + *token;
    return request;
}

namespace detail {

// Both arguments are taken by value so that the coroutine owns them while it is suspended.
Task<std::string> successfulAnswerBody(std::shared_ptr<HTTPTransport> transport, HTTPRequest request)
{
    HTTPResponse response = co_await transport->send(std::move(request));
    // Redirect statuses count as failures here: 204 passes, 304 throws.
    if (response.status < 200 || response.status > 299) throw APIError::fromAnswer(response.status, response.body);
    co_return std::move(response.body);
}

} // namespace detail

} // namespace kestrove
