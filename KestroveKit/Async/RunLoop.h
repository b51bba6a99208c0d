#pragma once

#include "KestroveKit/Async/Clock.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <map>

namespace kestrove {

// A real-time executor for programs without an event loop of their own. The thread that calls
// run() or runUntilComplete() is the executor's thread. Timers count on its clock, which by
// default keeps counting while the computer sleeps.
class RunLoop final : public Executor {
public:
    explicit RunLoop(ExecutorClock clock = continuousNow) : clock_(std::move(clock)) {}
    ~RunLoop() override;

    TimerHandle postAfter(Duration delay, std::function<void()> fn) override;
    TimePoint now() const override { return clock_(); }

    // Runs work and timers until stop().
    void run();
    // Makes run() return after the work queued before it. Any thread.
    void stop();

    // Spawns task on this loop and runs the loop on the calling thread until the task ends; returns
    // its value or rethrows its exception.
    template<class T> T runUntilComplete(Task<T> task)
    {
        auto state = detail::makeSpawn(detail::makeRootContext(*this), std::move(task));
        runWhile([&] { return !state->done; });
        state->rethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }

private:
    void runWhile(const std::function<bool()>& keepGoing);

    ExecutorClock clock_;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<TimePoint, std::uint64_t>, std::shared_ptr<TimerSlot>> timers_;
    bool stopRequested_ = false;
};

} // namespace kestrove
