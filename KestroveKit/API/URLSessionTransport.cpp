#include "KestroveKit/API/URLSessionTransport.h"

#include "KestroveKit/Async/OffMain.h"
#include "Platform/Http.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <unordered_set>

namespace kestrove {

namespace {

using std::chrono::milliseconds;

// Exchanges still on the network. At exit they are cut short, so that the worker pool's join
// never waits on a server: a request whose awaiting task was cancelled keeps running otherwise.
class InFlightExchanges {
public:
    // Never destroyed: workers may still leave it while the program exits.
    static InFlightExchanges& shared()
    {
        static auto* instance = new InFlightExchanges;
        return *instance;
    }

    // False once the program is exiting.
    bool enter(const platform::CancellationPtr& cancellation)
    {
        std::lock_guard guard(mutex_);
        if (exiting_) return false;
        running_.insert(cancellation);
        return true;
    }

    void leave(const platform::CancellationPtr& cancellation)
    {
        std::lock_guard guard(mutex_);
        running_.erase(cancellation);
    }

    void cancelAll()
    {
        std::unordered_set<platform::CancellationPtr> running;
        {
            std::lock_guard guard(mutex_);
            exiting_ = true;
            running.swap(running_);
        }
        for (const auto& cancellation : running) cancellation->cancel();
    }

private:
    std::mutex mutex_;
    std::unordered_set<platform::CancellationPtr> running_;
    bool exiting_ = false;
};

struct CancelExchangesAtExit {
    ~CancelExchangesAtExit() { InFlightExchanges::shared().cancelAll(); }
};

struct ExchangeLimits {
    milliseconds noProgress;
    std::optional<milliseconds> whole;
    bool followRedirects;
};

platform::HttpOutcome exchangeOnWorker(platform::CancellationPtr cancellation, platform::HttpRequest request,
                                       ExchangeLimits limits)
{
    // First made here, on a worker, so after the worker pool: statics die in reverse order, so this
    // one cuts the exchanges short before the pool joins its workers.
    static CancelExchangesAtExit cancelAtExit;

    auto& inFlight = InFlightExchanges::shared();
    if (!inFlight.enter(cancellation))
        return platform::HttpError{platform::HttpError::Kind::cancelled, "The request was cancelled."};
    platform::HttpRequestOptions options;
    options.noProgressTimeout = limits.noProgress;
    options.connectTimeout = limits.noProgress;
    options.totalTimeout = limits.whole;
    options.cancellation = cancellation;
    options.followRedirects = limits.followRedirects;
    auto outcome = platform::httpExchange(request, options);
    inFlight.leave(cancellation);
    return outcome;
}

milliseconds limitOf(double seconds)
{
    constexpr double longest = 1e12; // about 31 years: "never", for libcurl's long
    const double ms = std::isnan(seconds) ? 1.0 : std::clamp(seconds * 1000.0, 1.0, longest);
    return milliseconds(static_cast<std::int64_t>(std::llround(ms)));
}

platform::HttpRequest platformRequest(HTTPRequest request)
{
    platform::HttpRequest out;
    out.method = std::string(wireText(request.method));
    out.url = std::move(request.url);
    out.headers.reserve(request.headers.size());
    for (auto& [name, value] : request.headers) out.headers.push_back({name, std::move(value)});
    out.body = std::move(request.body);
    return out;
}

Task<HTTPResponse> exchange(ExchangeLimits limits, HTTPRequest request)
{
    platform::HttpRequest outgoing = platformRequest(std::move(request));
    Task<platform::HttpOutcome> work = offMain(&exchangeOnWorker, std::move(outgoing), limits);
    platform::HttpOutcome outcome = co_await unaffectedByCancellation(std::move(work));
    if (!outcome.ok()) throw TransportError(outcome.error().message);
    HTTPResponse response;
    response.status = outcome.response().status;
    if (response.status < 100 || response.status > 999)
        throw TransportError("The server sent an unreadable response.");
    response.body = std::move(outcome).response().body;
    co_return response;
}

} // namespace

URLSessionTransport::URLSessionTransport(double timeout, bool followRedirects, std::optional<double> wholeLimit)
    : timeout_(timeout), followRedirects_(followRedirects), wholeLimit_(wholeLimit)
{
    // Set up on a worker, the HTTP library would clean up at exit before the worker pool has
    // joined its workers; set it up here, on the thread that makes the transport.
    platform::prepareHttp();
}

Task<HTTPResponse> URLSessionTransport::send(HTTPRequest request)
{
    ExchangeLimits limits{limitOf(timeout_), std::nullopt, followRedirects_};
    if (wholeLimit_) limits.whole = limitOf(*wholeLimit_);
    return exchange(limits, std::move(request));
}

} // namespace kestrove
