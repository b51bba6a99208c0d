#include "KestroveKit/Async/OffMain.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrove::detail {
namespace {

// A few threads for blocking work, started on demand and joined when the program exits.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t maxThreads) : maxThreads_(maxThreads) {}
    ~WorkerPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
        // Work never started is dropped here, on the exiting thread.
    }

    void submit(std::function<void()> work)
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(work));
        if (idle_ == 0 && threads_.size() < maxThreads_)
            threads_.emplace_back([this] { loop(); });
        else
            wake_.notify_one();
    }

private:
    void loop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (stopping_) return;
            auto work = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            work();
            work = nullptr;
            lock.lock();
        }
    }

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

std::atomic<std::size_t> inFlight{0};

// Local work has threads of its own, so that it never queues behind requests that block until
// their time-out.
WorkerPool& pool(OffMainLane lane)
{
    if (lane == OffMainLane::local) {
        static WorkerPool local(2);
        return local;
    }
    static WorkerPool blocking(4);
    return blocking;
}

struct OffMainSuspension final : Suspension {
    std::shared_ptr<OffMainJobBase> job;
    bool finished = false;

    ~OffMainSuspension() override
    {
        // Destroyed mid-await (its executor went away): let the blocking work stop early.
        if (!finished && job) job->cancellation->cancel();
    }
    void onCancelled() override
    {
        if (finished) return;
        cancelled = true;
        job->cancellation->cancel();
    }
};

} // namespace

void OffMainAwaiter::start(std::coroutine_handle<> h, ContextPtr context)
{
    auto state = std::make_shared<OffMainSuspension>();
    state->bind(h, std::move(context));
    suspension = state;
    if (contextCancelled(*state->context)) {
        state->cancelled = true;
        state->resumeLater();
        return;
    }
    state->job = job;
    job->waiter = state;
    state->watchCancellation();
    inFlight.fetch_add(1, std::memory_order_relaxed);
    pool(job->lane).submit([job = job, queue = state->context->executor->workQueue()] {
        try {
            job->run();
        } catch (...) {
            job->error = std::current_exception();
        }
        // Counted until the outcome has run on the executor (or was dropped with its queue): a
        // waiter woken by the post then sees the count it waits for without a further wake.
        std::shared_ptr<void> counted(nullptr, [](void*) { inFlight.fetch_sub(1, std::memory_order_release); });
        queue->push([job, counted = std::move(counted)] {
            if (auto waiter = job->waiter.lock()) {
                static_cast<OffMainSuspension&>(*waiter).finished = true;
                waiter->resumeLater();
            }
        });
    });
}

void OffMainAwaiter::await_resume() const
{
    if (suspension->cancelled) throw Cancelled{};
    if (job->error) std::rethrow_exception(job->error);
}

} // namespace kestrove::detail

namespace kestrove {

std::size_t offMainWorkInFlight() noexcept
{
    return detail::inFlight.load(std::memory_order_acquire);
}

} // namespace kestrove
