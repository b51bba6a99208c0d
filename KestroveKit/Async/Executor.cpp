#include "KestroveKit/Async/Executor.h"

#include "KestroveKit/Async/TaskHandle.h"

#include <vector>

namespace kestrove {

bool WorkQueue::push(std::function<void()> fn)
{
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            items_.push_back(std::move(fn));
            ready_.notify_all();
            if (waker_) waker_();
            return true;
        }
    }
    return false; // fn dies here, after the lock is released: its destructor may post again
}

bool WorkQueue::tryPop(std::function<void()>& out)
{
    std::lock_guard lock(mutex_);
    if (items_.empty()) return false;
    out = std::move(items_.front());
    items_.pop_front();
    return true;
}

std::size_t WorkQueue::size() const
{
    std::lock_guard lock(mutex_);
    return items_.size();
}

bool WorkQueue::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    ready_.wait_until(lock, deadline, [&] { return !items_.empty() || closed_; });
    return !items_.empty();
}

void WorkQueue::setWaker(std::function<void()> waker)
{
    std::lock_guard lock(mutex_);
    if (!closed_) waker_ = std::move(waker);
}

void WorkQueue::close()
{
    std::deque<std::function<void()>> dropped;
    std::function<void()> waker;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(items_);
        waker.swap(waker_);
        ready_.notify_all();
    }
    // Destroyed outside the lock: a dropped closure may own a frame whose destructor posts.
    while (!dropped.empty()) dropped.pop_front();
}

bool WorkQueue::closed() const
{
    std::lock_guard lock(mutex_);
    return closed_;
}

bool TimerSlot::fire()
{
    if (done_) return false;
    done_ = true;
    auto fn = std::move(fn_);
    fn_ = nullptr;
    fn();
    return true;
}

Executor::Executor() : queue_(std::make_shared<WorkQueue>()) {}

Executor::~Executor()
{
    shutdown();
}

void Executor::shutdown()
{
    queue_->close();
    // Abandoning a task can drop the last handle to another one, or (rarely) spawn; loop until empty.
    while (!live_.empty()) {
        auto live = std::move(live_);
        live_.clear();
        for (auto& [raw, state] : live) state->abandon();
    }
}

namespace detail {

void ExecutorAccess::adopt(Executor& executor, std::shared_ptr<SpawnStateBase> state)
{
    auto* raw = state.get();
    executor.live_.emplace(raw, std::move(state));
}

void ExecutorAccess::release(Executor& executor, SpawnStateBase* state)
{
    executor.live_.erase(state);
}

} // namespace detail
} // namespace kestrove
