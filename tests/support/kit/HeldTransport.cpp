/*
 * Parks outgoing HTTP requests in suspended coroutines until a test decides how they end. A send
 * is logged first; a matching standing route then answers or fails it at once, and otherwise it
 * joins a queue in arrival order. The test looks into that queue and settles an entry, which
 * stores the outcome and schedules the waiting coroutine. The transport and its running sends
 * share one state object, whose mutex guards the log, the queue and the routes. That mutex is
 * released before a coroutine is scheduled to resume.
 */
#include "tests/support/kit/HeldTransport.h"

#include "KestroveKit/Wire/KestroveJSON.h"
#include "Platform/Url.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace kestrove::test {

namespace {

// One parked request, with the slot its outcome is written to. The waiter is weak because the
// awaiter inside the coroutine frame owns the suspension; once that frame is gone the pointer
// expires and the entry counts as abandoned.
struct Exchange {
    HTTPRequest request;
    std::optional<HTTPResponse> response;
    std::exception_ptr error;
    std::weak_ptr<detail::Suspension> waiter;
};

// A standing outcome for one method and path. Exactly one of response and error is set, and
// heldSend relies on this when it dereferences the response after finding no error.
struct Route {
    HTTPMethod method;
    std::string path;
    std::optional<HTTPResponse> response;
    std::exception_ptr error;
};

// The path must equal the result of apiPath exactly, so it is given without the API root and
// without a query.
bool names(const HTTPRequest& request, HTTPMethod method, std::string_view path)
{
    return request.method == method && apiPath(request) == path;
}

} // namespace

struct HeldTransport::State {
    mutable std::mutex mutex;
    std::vector<HTTPRequest> log;
    std::deque<std::shared_ptr<Exchange>> held;
    std::vector<Route> routes;
    // Read once, when a request is parked; changing it later does not affect requests already
    // held.
    bool endsOnCancel = false;

    // Drops exchanges nobody waits for any more (frame destroyed, or ended by cancellation).
    void purge()
    {
        // The caller must hold the mutex. An entry whose resumption is already scheduled has its
        // outcome, so it can't be settled again.
        std::erase_if(held, [](const std::shared_ptr<Exchange>& exchange) {
            auto waiter = exchange->waiter.lock();
            return !waiter || waiter->resumeScheduled;
        });
    }

    // Removes and returns one entry, or null when nothing fits. With an index, method and path are
    // ignored; without one, the oldest match wins. Purging comes first, so indexes count live
    // entries alone. Removal under the lock keeps two callers from settling the same exchange.
    std::shared_ptr<Exchange> take(std::optional<std::size_t> index, HTTPMethod method, std::string_view path)
    {
        std::lock_guard guard(mutex);
        purge();
        auto found = held.end();
        if (index) {
            if (*index < held.size()) found = held.begin() + static_cast<std::ptrdiff_t>(*index);
        } else {
            found = std::find_if(held.begin(), held.end(),
                                 [&](const auto& exchange) { return names(exchange->request, method, path); });
        }
        if (found == held.end()) return nullptr;
        auto exchange = *found;
        held.erase(found);
        return exchange;
    }
};

namespace {

// Returns false when there is no exchange or its coroutine is gone, so a test learns that its
// answer reached nobody.
bool settle(const std::shared_ptr<Exchange>& exchange, std::optional<HTTPResponse> response, std::exception_ptr error)
{
    if (!exchange) return false;
    auto waiter = exchange->waiter.lock();
    if (!waiter) return false;
    // With neither outcome set, await_resume would dereference an empty response; a null exception
    // pointer passed to fail would lead there.
    if (!response && !error) error = std::make_exception_ptr(std::logic_error("a held request failed without an error"));
    // The outcome must be in place before resumption is scheduled, as the coroutine reads it when
    // it wakes.
    exchange->response = std::move(response);
    exchange->error = std::move(error);
    waiter->resumeLater();
    return true;
}

struct HeldAwaiter {
    HeldAwaiter(std::shared_ptr<HeldTransport::State> s, std::shared_ptr<Exchange> e)
        : state(std::move(s)), exchange(std::move(e))
    {
    }
    std::shared_ptr<HeldTransport::State> state;
    std::shared_ptr<Exchange> exchange;
    std::shared_ptr<detail::Suspension> suspension;

    bool await_ready() const noexcept { return false; }

    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        suspension = std::make_shared<detail::Suspension>();
        suspension->bind(h, h.promise().context);
        // Set before the exchange is queued: purge would take an entry with an empty waiter for an
        // abandoned one and drop it.
        exchange->waiter = suspension;
        bool watch = false;
        {
            std::lock_guard guard(state->mutex);
            state->held.push_back(exchange);
            watch = state->endsOnCancel;
        }
        if (watch) suspension->watchCancellation();
    }

    HTTPResponse await_resume()
    {
        // Checked first, because a request ended by cancellation may have neither an error nor a
        // response.
        if (suspension->cancelled) throw Cancelled{};
        if (exchange->error) std::rethrow_exception(exchange->error);
        return std::move(*exchange->response);
    }
};

// Takes the state by shared pointer, so a suspended send keeps it alive even after the transport
// is destroyed.
Task<HTTPResponse> heldSend(std::shared_ptr<HeldTransport::State> state, HTTPRequest request)
{
    // The route is copied out so that the lock is not held while the coroutine finishes or
    // suspends, and a later route change can't alter this outcome.
    std::optional<Route> route;
    {
        std::lock_guard guard(state->mutex);
        state->log.push_back(request);
        auto found = std::find_if(state->routes.begin(), state->routes.end(),
                                  [&](const Route& r) { return names(request, r.method, r.path); });
        if (found != state->routes.end()) route = *found;
    }
    if (route) {
        if (route->error) std::rethrow_exception(route->error);
        co_return *route->response;
    }
    auto exchange = std::make_shared<Exchange>();
    exchange->request = std::move(request);
    co_return co_await HeldAwaiter(state, exchange);
}

} // namespace

// Gives the path after the API root, wherever the root occurs: "/shop/api/v1/items/7" gives
// "items/7". A path without the root comes back whole, and a URL that can't be parsed gives an
// empty string.
std::string apiPath(const HTTPRequest& request)
{
    auto components = platform::UrlComponents::parse(request.url);
    if (!components) return {};
    constexpr std::string_view root = "/api/v1/";
    const auto at = components->path.find(root);
    return at == std::string::npos ? components->path : components->path.substr(at + root.size());
}

// Keeps order and duplicates. "a=1&b&c=x=y" gives a with "1", b with an empty value and c with
// "x=y", since only the first equals sign splits an item.
std::vector<QueryItem> queryItems(const HTTPRequest& request)
{
    std::vector<QueryItem> items;
    auto components = platform::UrlComponents::parse(request.url);
    if (!components || !components->query || components->query->empty()) return items;
    std::string_view query = *components->query;
    while (true) {
        const auto end = query.find('&');
        std::string_view item = query.substr(0, end);
        const auto equals = item.find('=');
        auto name = platform::percentDecoded(item.substr(0, equals));
        auto value = platform::percentDecoded(equals == std::string_view::npos ? "" : item.substr(equals + 1));
        items.push_back({name.value_or(std::string(item)), value.value_or("")});
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return items;
}

std::optional<JSONValue> jsonBody(const HTTPRequest& request)
{
    if (!request.body) return std::nullopt;
    return readJSON(*request.body);
}

HTTPResponse jsonAnswer(int status, const JSONValue& body)
{
    return HTTPResponse{status, writeJSON(body)};
}

HeldTransport::HeldTransport() : state_(std::make_shared<State>()) {}
HeldTransport::~HeldTransport() = default;

Task<HTTPResponse> HeldTransport::send(HTTPRequest request)
{
    return heldSend(state_, std::move(request));
}

// Replaces an earlier route for the same pair, whether it answered or failed. Requests already
// held stay held and still need settling.
void HeldTransport::answerAlways(HTTPMethod method, std::string path, HTTPResponse response)
{
    std::lock_guard guard(state_->mutex);
    std::erase_if(state_->routes, [&](const Route& r) { return r.method == method && r.path == path; });
    state_->routes.push_back({method, std::move(path), std::move(response), nullptr});
}

void HeldTransport::failAlways(HTTPMethod method, std::string path, std::string message)
{
    std::lock_guard guard(state_->mutex);
    std::erase_if(state_->routes, [&](const Route& r) { return r.method == method && r.path == path; });
    state_->routes.push_back(
        {method, std::move(path), std::nullopt, std::make_exception_ptr(TransportError(message))});
}

void HeldTransport::setEndsOnCancel(bool endsOnCancel)
{
    std::lock_guard guard(state_->mutex);
    state_->endsOnCancel = endsOnCancel;
}

std::vector<HTTPRequest> HeldTransport::requests() const
{
    std::lock_guard guard(state_->mutex);
    return state_->log;
}

std::vector<HTTPRequest> HeldTransport::requests(HTTPMethod method, std::string_view path) const
{
    std::lock_guard guard(state_->mutex);
    std::vector<HTTPRequest> out;
    for (const auto& request : state_->log) {
        if (names(request, method, path)) out.push_back(request);
    }
    return out;
}

// Purging works in a const method because constness does not reach through the shared pointer to
// the state.
std::vector<HTTPRequest> HeldTransport::held() const
{
    std::lock_guard guard(state_->mutex);
    state_->purge();
    std::vector<HTTPRequest> out;
    for (const auto& exchange : state_->held) out.push_back(exchange->request);
    return out;
}

std::size_t HeldTransport::heldCount() const
{
    std::lock_guard guard(state_->mutex);
    state_->purge();
    return state_->held.size();
}

bool HeldTransport::isHeld(HTTPMethod method, std::string_view path) const
{
    return heldRequest(method, path).has_value();
}

// Gives a copy of the oldest match and leaves the request held.
std::optional<HTTPRequest> HeldTransport::heldRequest(HTTPMethod method, std::string_view path) const
{
    std::lock_guard guard(state_->mutex);
    state_->purge();
    for (const auto& exchange : state_->held) {
        if (names(exchange->request, method, path)) return exchange->request;
    }
    return std::nullopt;
}

// Settles one request per call. With two equal requests held, the first call answers the older,
// the second the newer, and a third returns false.
bool HeldTransport::respond(HTTPMethod method, std::string_view path, HTTPResponse response)
{
    return settle(state_->take(std::nullopt, method, path), std::move(response), nullptr);
}

bool HeldTransport::respond(HTTPMethod method, std::string_view path, int status, std::string body)
{
    return respond(method, path, HTTPResponse{status, std::move(body)});
}

bool HeldTransport::respondJSON(HTTPMethod method, std::string_view path, int status, const JSONValue& body)
{
    return respond(method, path, jsonAnswer(status, body));
}

bool HeldTransport::fail(HTTPMethod method, std::string_view path, std::string message)
{
    return fail(method, path, std::make_exception_ptr(TransportError(message)));
}

bool HeldTransport::fail(HTTPMethod method, std::string_view path, std::exception_ptr error)
{
    return settle(state_->take(std::nullopt, method, path), std::nullopt, std::move(error));
}

// The index is a position in held(), and later entries move up after each call: with three held,
// calling this twice with 0 answers the first and then the second. The method and empty path are
// fillers that take ignores.
bool HeldTransport::respondAt(std::size_t index, HTTPResponse response)
{
    return settle(state_->take(index, HTTPMethod::get, {}), std::move(response), nullptr);
}

bool HeldTransport::failAt(std::size_t index, std::exception_ptr error)
{
    return settle(state_->take(index, HTTPMethod::get, {}), std::nullopt, std::move(error));
}

} // namespace kestrove::test
