#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kestrove {

// Every executor keeps time on a steady clock: virtual in tests, real elsewhere.
using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

namespace detail { struct SpawnStateBase; struct ExecutorAccess; }

// A thread-safe FIFO of work, shared by an executor and everyone who posts to it from another
// thread. It outlives its executor: once closed, pushed work is dropped (destroyed on the pushing
// thread, never run), so a worker finishing late never touches a destroyed executor.
class WorkQueue {
public:
    // False when the queue is closed; fn is then destroyed outside the lock.
    bool push(std::function<void()> fn);
    // Takes the oldest item; false when empty.
    bool tryPop(std::function<void()>& out);
    std::size_t size() const;
    // Blocks until work is queued, the queue closes or the deadline passes; true when work waits.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    // Called after every push, under the queue's lock: it must be quick and must not touch the queue.
    // An executor woken by an event loop (Qt) sets one; the hook is dropped on close.
    void setWaker(std::function<void()> waker);
    // Refuses further work and destroys what is queued.
    void close();
    bool closed() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> items_;
    std::function<void()> waker_;
    bool closed_ = false;
};

// The executor's side of a timer: the work and whether it may still run.
// Executor implementations keep one per postAfter and call fire() when it is due.
class TimerSlot {
public:
    explicit TimerSlot(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Runs the work once unless cancelled; false when it did not run.
    bool fire();
    // The work is released at once and never runs.
    void cancel() { fn_ = nullptr; done_ = true; }
    bool pending() const { return !done_; }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

// Cancels a timer from postAfter. Use on the executor's thread. Empty handles do nothing.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<TimerSlot> slot) : slot_(std::move(slot)) {}
    void cancel() { if (slot_) slot_->cancel(); }
    bool pending() const { return slot_ && slot_->pending(); }

private:
    std::shared_ptr<TimerSlot> slot_;
};

// The queue that runs tasks: one thread runs its work, in posting order.
// Hold executors by shared_ptr (std::make_shared). Everything but post() and workQueue() is for the
// executor's own thread. Destroying an executor drops its queued work and timers and destroys the
// frames of the tasks spawned on it that have not finished (their handles then report Cancelled);
// do it from outside the executor's own work.
//
// Implementations: run work taken from workQueue() in order, keep timers in TimerSlots, and call
// shutdown() first thing in their destructor.
class Executor {
public:
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    virtual ~Executor();

    // Queues fn to run on the executor's thread after the work queued before it. Any thread.
    void post(std::function<void()> fn) { queue_->push(std::move(fn)); }
    // Runs fn after delay on the executor's clock; timers due at the same instant run in posting order.
    virtual TimerHandle postAfter(Duration delay, std::function<void()> fn) = 0;
    virtual TimePoint now() const = 0;

    // For posting from other threads without keeping the executor alive.
    std::shared_ptr<WorkQueue> workQueue() const { return queue_; }
    // Spawned tasks that have not finished (their frames are alive).
    std::size_t liveTaskCount() const { return live_.size(); }

protected:
    Executor();
    // Closes the queue, drops queued work, destroys unfinished spawned tasks. Idempotent.
    void shutdown();
    WorkQueue& queue() { return *queue_; }

private:
    friend struct detail::ExecutorAccess;
    std::shared_ptr<WorkQueue> queue_;
    std::unordered_map<detail::SpawnStateBase*, std::shared_ptr<detail::SpawnStateBase>> live_;
};

} // namespace kestrove
