/*
 * Suspends a task on an executor timer and resumes it by a post when the timer fires or the task
 * is cancelled, whichever comes first. The suspension owns the timer; the timer's callback refers
 * back weakly.
 */
#include "KestroveKit/Async/Sleep.h"

namespace kestrove {
namespace {

struct SleepSuspension final : detail::Suspension {
    TimerHandle timer;

    ~SleepSuspension() override { timer.cancel(); }
    void onCancelled() override
    {
        timer.cancel();
        Suspension::onCancelled();
    }
};

struct SleepAwaiter {
    explicit SleepAwaiter(Duration d) : delay(d) {}
    Duration delay;
    std::shared_ptr<SleepSuspension> suspension;

    bool await_ready() const noexcept { return false; }

    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        suspension = std::make_shared<SleepSuspension>();
        suspension->bind(h, h.promise().context);
        suspension->timer = suspension->context->executor->postAfter(
            delay, [weak = std::weak_ptr<SleepSuspension>(suspension)] {
                if (auto self = weak.lock()) self->resumeLater();
            });
        // Comes after the timer is set: if the task is already cancelled, this calls onCancelled
        // at once, which must find the timer to cancel it.
        suspension->watchCancellation();
    }

    void await_resume() const
    {
        if (suspension->cancelled) throw Cancelled{};
    }
};

} // namespace

Task<void> sleepFor(Duration delay)
{
    co_await SleepAwaiter(delay);
}

Task<void> sleepUntil(TimePoint deadline)
{
    auto* executor = currentExecutor();
    // The clock is read when the task starts, not when sleepUntil is called.
    co_await SleepAwaiter(deadline - executor->now());
}

} // namespace kestrove
