/*
 * Runs the registered callbacks when the flag goes up, with the mutex released during the call.
 * cancel() notes the running callback in running_, and removeCallback() waits on idle_ until that
 * has passed.
 */
#include "Platform/Cancellation.h"

namespace kestrove::platform {

void Cancellation::cancel()
{
    std::unique_lock lock(mutex_);
    if (cancelled_) return;
    cancelled_ = true;
    // The list is looked at afresh on each round, because removeCallback() may erase entries while
    // the lock is released.
    while (!callbacks_.empty()) {
        auto [id, callback] = std::move(callbacks_.front());
        callbacks_.erase(callbacks_.begin());
        running_ = id;
        lock.unlock();
        callback();
        lock.lock();
        running_ = 0;
        idle_.notify_all();
    }
}

bool Cancellation::isCancelled() const
{
    std::lock_guard lock(mutex_);
    return cancelled_;
}

Cancellation::CallbackId Cancellation::onCancel(std::function<void()> callback)
{
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_) {
            auto id = nextId_++;
            callbacks_.emplace_back(id, std::move(callback));
            return id;
        }
    }
    callback();
    return 0;
}

void Cancellation::removeCallback(CallbackId id)
{
    // 0 stands for no stored callback. It is also the idle value of running_, so waiting on it
    // could block.
    if (id == 0) return;
    std::unique_lock lock(mutex_);
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
    // The raising thread may be inside this very callback; wait for it to finish.
    idle_.wait(lock, [&] { return running_ != id; });
}

CancellationScope::CancellationScope(const CancellationPtr& cancellation, std::function<void()> callback)
    : cancellation_(cancellation)
{
    if (cancellation_) id_ = cancellation_->onCancel(std::move(callback));
}

CancellationScope::~CancellationScope()
{
    if (cancellation_) cancellation_->removeCallback(id_);
}

} // namespace kestrove::platform
