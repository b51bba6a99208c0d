#pragma once

#include "KestroveKit/Async/Task.h"

namespace kestrove {

namespace detail {

template<class U> Task<U> runBound(const void* key, std::shared_ptr<const void> value, Task<U> task)
{
    auto* context = currentContext();
    TaskAwaiter<U> awaiter{handleOf(task), makeBoundContext(*context, key, std::move(value))};
    if constexpr (std::is_void_v<U>)
        co_await awaiter;
    else
        co_return co_await awaiter;
}

} // namespace detail

// A value bound per task, like a thread-local for tasks. Declare at namespace scope (its address is
// its identity), e.g. `inline TaskLocal<bool> quietLoads{false};`.
// get() is the current task's binding or the default (outside a task: the default). A binding made
// with withValue holds for the task it wraps and for children created inside it (spawnChild,
// whenAll), which keep the bindings they saw when created; it never leaks to the caller.
template<class T> class TaskLocal {
public:
    explicit TaskLocal(T defaultValue = T{}) : default_(std::move(defaultValue)) {}
    TaskLocal(const TaskLocal&) = delete;
    TaskLocal& operator=(const TaskLocal&) = delete;

    T get() const
    {
        if (auto* bound = detail::findLocal(this)) return *static_cast<const T*>(bound);
        return default_;
    }

    // Runs task with this local bound to value: `co_await flag.withValue(true, load(store));`.
    template<class U> Task<U> withValue(T value, Task<U> task) const
    {
        return detail::runBound<U>(this, std::make_shared<const T>(std::move(value)), std::move(task));
    }

private:
    T default_;
};

} // namespace kestrove
