/*
 * Keeps posted work in the base queue and timers in a map ordered by due time, then posting order.
 * Everything runs inside the caller's own call, with queued work going before due timers.
 */
#include "KestroveKit/Async/ManualExecutor.h"

#include <algorithm>

namespace kestrove {

ManualExecutor::~ManualExecutor()
{
    // Destroying unfinished frames may still reach postAfter, so this must happen while timers_
    // exists.
    shutdown();
    timers_.clear();
}

TimerHandle ManualExecutor::postAfter(Duration delay, std::function<void()> fn)
{
    auto slot = std::make_shared<TimerSlot>(std::move(fn));
    // A negative delay counts as zero. Two timers due at 5 ms get keys (5 ms, 0) and (5 ms, 1), so
    // they stay distinct and fire in that order.
    timers_.emplace(std::pair{now_ + std::max(delay, Duration::zero()), sequence_++}, slot);
    return TimerHandle(slot);
}

void ManualExecutor::dropSpentTimers()
{
    std::erase_if(timers_, [](const auto& entry) { return !entry.second->pending(); });
}

bool ManualExecutor::runDueTimer()
{
    dropSpentTimers();
    if (timers_.empty() || timers_.begin()->first.first > now_) return false;
    // Taken out of the map first, because the work may add or drop timers.
    auto slot = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    slot->fire();
    return true;
}

bool ManualExecutor::runOne()
{
    std::function<void()> work;
    if (queue().tryPop(work)) {
        work();
        return true;
    }
    return runDueTimer();
}

std::size_t ManualExecutor::runUntilIdle()
{
    std::size_t ran = 0;
    while (runOne()) ++ran;
    return ran;
}

void ManualExecutor::advance(Duration by)
{
    const auto target = now_ + std::max(by, Duration::zero());
    // Ready work may post timers that fall within the window. From 0, advance(10) with timers at 3
    // and 12 stops at 3, then ends at 10 with the second still pending.
    runUntilIdle();
    for (;;) {
        auto due = nextTimerDue();
        if (!due || *due > target) break;
        now_ = std::max(now_, *due);
        runUntilIdle();
    }
    now_ = target;
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout)
{
    const auto deadline = std::chrono::steady_clock::now() + realTimeout;
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        // False means the deadline passed or the queue closed with nothing queued.
        if (!queue().waitUntil(deadline)) return done();
    }
}

std::size_t ManualExecutor::pendingCount() const
{
    return workQueue()->size();
}

std::size_t ManualExecutor::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& entry) { return entry.second->pending(); }));
}

std::optional<TimePoint> ManualExecutor::nextTimerDue() const
{
    for (const auto& [key, slot] : timers_)
        if (slot->pending()) return key.first;
    return std::nullopt;
}

} // namespace kestrove
