#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace kestrove::platform {

// A flag that one thread raises and blocking calls on other threads watch.
// Callbacks registered before the flag is raised run once, on the raising thread;
// a callback registered afterwards runs at once on the registering thread.
class Cancellation {
public:
    using CallbackId = std::uint64_t;

    static std::shared_ptr<Cancellation> make() { return std::make_shared<Cancellation>(); }

    void cancel();
    bool isCancelled() const;

    // Returns 0 when the callback already ran because the flag was up.
    CallbackId onCancel(std::function<void()> callback);
    // After this returns the callback is not running and will not run.
    void removeCallback(CallbackId id);

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    CallbackId nextId_ = 1;
    CallbackId running_ = 0;
    std::vector<std::pair<CallbackId, std::function<void()>>> callbacks_;
    std::condition_variable_any idle_;
};

using CancellationPtr = std::shared_ptr<Cancellation>;

// Registers a callback for the lifetime of a scope.
class CancellationScope {
public:
    CancellationScope(const CancellationPtr& cancellation, std::function<void()> callback);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

private:
    CancellationPtr cancellation_;
    Cancellation::CallbackId id_ = 0;
};

} // namespace kestrove::platform
