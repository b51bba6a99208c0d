#pragma once

#include "KestroveKit/Async/Executor.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace kestrove {

// An executor on virtual time for tests, run by the test's own thread: nothing happens until the
// test calls runOne, runUntilIdle, advance or runUntil. Time moves only in advance(), so every delay
// is exact and instant. Work posted from other threads (offMain workers) is safe; runUntil waits
// for it in real time.
class ManualExecutor final : public Executor {
public:
    explicit ManualExecutor(TimePoint start = TimePoint{}) : now_(start) {}
    ~ManualExecutor() override;

    TimerHandle postAfter(Duration delay, std::function<void()> fn) override;
    TimePoint now() const override { return now_; }

    // Runs the oldest ready work, or else the earliest timer already due. False when there is none.
    bool runOne();
    // Runs ready work and due timers, including what they post, until none is left. Time stays put.
    // Returns how many items ran.
    std::size_t runUntilIdle();
    // Moves time forward by `by`: each timer fires at its own due time (equal due times in posting
    // order) followed by the work it causes at that instant; ends at now() + by.
    void advance(Duration by);
    // Runs ready work, waiting up to realTimeout of real time for posts from other threads, until
    // done() holds. Never moves virtual time. Returns done().
    bool runUntil(const std::function<bool()>& done,
        std::chrono::milliseconds realTimeout = std::chrono::seconds(10));

    // Ready work waiting to run.
    std::size_t pendingCount() const;
    // Timers neither fired nor cancelled.
    std::size_t timerCount() const;
    bool hasPendingTimers() const { return timerCount() > 0; }
    // Due time of the earliest pending timer.
    std::optional<TimePoint> nextTimerDue() const;

private:
    bool runDueTimer();
    void dropSpentTimers();

    TimePoint now_;
    std::uint64_t sequence_ = 0;
    std::map<std::pair<TimePoint, std::uint64_t>, std::shared_ptr<TimerSlot>> timers_;
};

} // namespace kestrove
