#pragma once

#include "KestroveKit/Async/Task.h"

#include <tuple>

namespace kestrove {

// Which of the worker pools runs a job: `blocking` for work that can wait on the network (up to
// its time-out), `local` for work that only reads and computes (a file read and decoded), which
// must not queue behind it.
enum class OffMainLane { blocking, local };

namespace detail {

// Crosses threads: the worker writes the outcome, then posts; the executor reads it after the post.
struct OffMainJobBase {
    platform::CancellationPtr cancellation = platform::Cancellation::make();
    OffMainLane lane = OffMainLane::blocking;
    std::exception_ptr error;
    std::weak_ptr<Suspension> waiter; // touched on the executor's thread only

    virtual ~OffMainJobBase() = default;
    virtual void run() = 0;
};

template<class R> struct OffMainJob final : OffMainJobBase {
    std::function<R(platform::CancellationPtr)> work;
    std::optional<R> value;
    void run() override { value.emplace(work(cancellation)); }
    R take() { return std::move(*value); }
};

template<> struct OffMainJob<void> final : OffMainJobBase {
    std::function<void(platform::CancellationPtr)> work;
    void run() override { work(cancellation); }
    void take() const noexcept {}
};

struct OffMainAwaiter {
    explicit OffMainAwaiter(std::shared_ptr<OffMainJobBase> j) : job(std::move(j)) {}
    std::shared_ptr<OffMainJobBase> job;
    std::shared_ptr<Suspension> suspension;

    bool await_ready() const noexcept { return false; }
    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "offMain can only be awaited inside a Task");
        start(h, h.promise().context);
    }
    void start(std::coroutine_handle<> h, ContextPtr context);
    void await_resume() const;
};

template<class F, class... Args>
constexpr bool takesCancellation = std::is_invocable_v<F&, platform::CancellationPtr, Args...>;

template<class F, class... Args> struct OffMainResultOf {
    using type = std::invoke_result_t<F&, Args...>;
};
template<class F, class... Args>
    requires takesCancellation<F, Args...>
struct OffMainResultOf<F, Args...> {
    using type = std::invoke_result_t<F&, platform::CancellationPtr, Args...>;
};

template<class R> Task<R> awaitOffMain(std::shared_ptr<OffMainJob<R>> job)
{
    co_await OffMainAwaiter(job);
    co_return job->take();
}

} // namespace detail

// Blocking work handed to the worker pool whose outcome has not yet run on its executor (nor
// been dropped with it). Tests wait for none before they end, so that no task is left suspended unseen.
std::size_t offMainWorkInFlight() noexcept;

template<class F, class... Args>
using OffMainResult = std::decay_t<typename detail::OffMainResultOf<std::decay_t<F>, Args...>::type>;

// Runs fn(args...) (blocking work: a request, a socket read, a file write) on the shared worker pool
// and resumes the awaiting task on its executor, by a post, with the result or the exception;
// offMainOn(lane, fn, args...) on the lane's pool.
// When fn takes a platform::CancellationPtr first, fn(cancellation, args...) is called with a flag
// raised when the awaiting task is cancelled (or destroyed mid-await), so it can stop blocking.
// A cancelled await still waits for fn to return, then discards its result and ends with Cancelled;
// a task already cancelled ends with Cancelled without running fn. The pools (up to four threads
// for blocking work and two for local work, started on demand) are joined when the program
// exits, so work must not block forever unwatched.
//
// fn must not own anything (a function or a lambda without captures, or capturing only trivially
// destructible values): what it needs goes in args, taken by value and moved into the call. GCC 12
// destroys a capturing lambda written inside a co_await expression twice, so
//     co_await offMain([](std::shared_ptr<Socket> socket) { return socket->read(); }, socket_);
// rather than `co_await offMain([socket_] { ... })`. Likewise pass no braced aggregate as an arg.
template<class F, class... Args> Task<OffMainResult<F, Args...>> offMainOn(OffMainLane lane, F fn, Args... args)
{
    static_assert(std::is_trivially_destructible_v<F>,
        "offMain(fn, args...): pass captured state as args, not as lambda captures (GCC 12 double-destroys them)");
    using R = OffMainResult<F, Args...>;
    auto job = std::make_shared<detail::OffMainJob<R>>();
    job->lane = lane;
    job->work = [fn, bound = std::tuple<Args...>(std::move(args)...)](
                    platform::CancellationPtr cancellation) mutable -> R {
        return std::apply(
            [&](Args&... values) -> R {
                if constexpr (detail::takesCancellation<F, Args...>)
                    return fn(std::move(cancellation), std::move(values)...);
                else
                    return fn(std::move(values)...);
            },
            bound);
    };
    return detail::awaitOffMain<R>(std::move(job));
}

template<class F, class... Args> Task<OffMainResult<F, Args...>> offMain(F fn, Args... args)
{
    return offMainOn(OffMainLane::blocking, fn, std::move(args)...);
}

} // namespace kestrove
