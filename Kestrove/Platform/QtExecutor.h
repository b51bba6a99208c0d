#pragma once

#include "KestroveKit/Async/Clock.h"
#include "KestroveKit/Async/Executor.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class QObject;
class QTimer;

namespace kestrove::app {

// The executor of the thread that creates it (the app's main thread), run by that thread's Qt
// event loop: posted work runs in posting order from queued events, timers from one Qt timer,
// on its clock, which by default keeps counting while the computer sleeps. Create and destroy it
// on that thread.
class QtExecutor final : public Executor {
public:
    explicit QtExecutor(ExecutorClock clock = continuousNow);
    ~QtExecutor() override;

    TimerHandle postAfter(Duration delay, std::function<void()> fn) override;
    TimePoint now() const override { return clock_(); }

private:
    void scheduleDrain();
    void drain();
    void fireDueTimers();
    void armTimer();

    ExecutorClock clock_;
    std::unique_ptr<QObject> context_;
    // False once destroyed: work run by drain() or a timer may drop the last owner of this executor.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    QTimer* timer_ = nullptr; // owned by context_
    std::atomic<bool> drainScheduled_{false};
    std::uint64_t sequence_ = 0;
    std::map<std::pair<TimePoint, std::uint64_t>, std::shared_ptr<TimerSlot>> timers_;
};

} // namespace kestrove::app
