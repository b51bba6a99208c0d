#include "KestroveKit/Async/RunLoop.h"

#include <algorithm>

namespace kestrove {

RunLoop::~RunLoop()
{
    shutdown();
    timers_.clear();
}

TimerHandle RunLoop::postAfter(Duration delay, std::function<void()> fn)
{
    auto slot = std::make_shared<TimerSlot>(std::move(fn));
    timers_.emplace(std::pair{now() + std::max(delay, Duration::zero()), sequence_++}, slot);
    return TimerHandle(slot);
}

void RunLoop::run()
{
    runWhile([this] { return !stopRequested_; });
    stopRequested_ = false;
}

void RunLoop::stop()
{
    post([this] { stopRequested_ = true; });
}

void RunLoop::runWhile(const std::function<bool()>& keepGoing)
{
    while (keepGoing()) {
        // Only the work queued now, so timers are not starved by work that keeps posting more.
        for (auto batch = queue().size(); batch > 0 && keepGoing(); --batch) {
            std::function<void()> work;
            if (!queue().tryPop(work)) break;
            work();
        }
        if (!keepGoing()) break;
        const auto current = now();
        std::erase_if(timers_, [](const auto& entry) { return !entry.second->pending(); });
        while (!timers_.empty() && timers_.begin()->first.first <= current) {
            auto slot = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
            slot->fire();
        }
        if (!keepGoing() || queue().size() > 0) continue;
        // The wait itself runs on the steady clock, which stops while the computer sleeps: it is
        // bounded so the loop reads its own clock again soon after a wake.
        auto wait = longestUncheckedWait;
        for (const auto& [key, slot] : timers_)
            if (slot->pending()) {
                wait = std::clamp(key.first - current, Duration::zero(), wait);
                break;
            }
        queue().waitUntil(std::chrono::steady_clock::now() + wait);
    }
}

} // namespace kestrove
