#include "Kestrove/Platform/QtExecutor.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace kestrove::app {

QtExecutor::QtExecutor(ExecutorClock clock)
    : clock_(std::move(clock)), context_(std::make_unique<QObject>()), timer_(new QTimer(context_.get()))
{
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, context_.get(), [this] { fireDueTimers(); });
    // Called under the queue's lock, from any thread: one queued event covers a burst of posts.
    queue().setWaker([this] { scheduleDrain(); });
}

QtExecutor::~QtExecutor()
{
    *alive_ = false;
    shutdown(); // no post reaches the waker after this
    timers_.clear();
}

void QtExecutor::scheduleDrain()
{
    if (!drainScheduled_.exchange(true))
        QMetaObject::invokeMethod(context_.get(), [this] { drain(); }, Qt::QueuedConnection);
}

void QtExecutor::drain()
{
    drainScheduled_ = false; // posts from here on schedule another pass
    // Only what is queued now, so work that keeps posting more does not starve other events.
    const auto alive = alive_;
    for (auto batch = queue().size(); batch > 0; --batch) {
        std::function<void()> work;
        if (!queue().tryPop(work)) break;
        work();
        if (!*alive) return;
    }
    if (queue().size() > 0) scheduleDrain();
}

TimerHandle QtExecutor::postAfter(Duration delay, std::function<void()> fn)
{
    std::erase_if(timers_, [](const auto& entry) { return !entry.second->pending(); });
    auto slot = std::make_shared<TimerSlot>(std::move(fn));
    timers_.emplace(std::pair{now() + std::max(delay, Duration::zero()), sequence_++}, slot);
    armTimer();
    return TimerHandle(slot);
}

void QtExecutor::fireDueTimers()
{
    const auto current = now();
    // The map is looked at afresh each time: a timer's work may add or cancel others.
    while (!timers_.empty() && timers_.begin()->first.first <= current) {
        auto slot = std::move(timers_.begin()->second);
        timers_.erase(timers_.begin());
        const auto alive = alive_;
        slot->fire();
        if (!*alive) return;
    }
    armTimer();
}

void QtExecutor::armTimer()
{
    while (!timers_.empty() && !timers_.begin()->second->pending()) timers_.erase(timers_.begin());
    if (timers_.empty()) {
        timer_->stop();
        return;
    }
    // Rounded up so the earliest timer is due when Qt's fires. Qt's timer runs on a clock that
    // stops while the computer sleeps, so it is kept short and the due times are read again on our
    // clock each time it fires: a timer due during a sleep runs soon after the wake.
    constexpr auto longest = std::chrono::ceil<std::chrono::milliseconds>(longestUncheckedWait);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(timers_.begin()->first.first - now());
    timer_->start(std::clamp(wait, std::chrono::milliseconds::zero(), longest));
}

} // namespace kestrove::app
