#pragma once

#include "KestroveKit/Async/Task.h"

#include <vector>

namespace kestrove {

namespace detail {

// Runs each child as a child task (own context below the awaiting one) with its first step posted,
// and resumes the awaiter by a post once every child has ended. The first child to throw cancels
// the others; its exception is rethrown after all of them have ended.
struct WhenAllAwaiter {
    std::vector<PromiseBase*> promises;
    std::vector<std::coroutine_handle<>> frames;
    std::shared_ptr<Suspension> suspension;

    bool await_ready() const noexcept { return false; }

    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "whenAll can only be awaited inside a Task");
        start(h, h.promise().context);
    }
    void start(std::coroutine_handle<> h, ContextPtr context);
    void await_resume() const;
};

template<class T> WhenAllAwaiter awaitAll(std::vector<Task<T>>& tasks)
{
    WhenAllAwaiter awaiter;
    for (auto& task : tasks) {
        if (!task.valid()) throw std::logic_error("whenAll of an empty Task");
        awaiter.promises.push_back(&promiseOf(task));
        awaiter.frames.push_back(handleOf(task));
    }
    return awaiter;
}

} // namespace detail

// Runs the tasks interleaved on the executor as child tasks (they inherit the caller's task-locals
// and cancellation) and gives their values in order. It ends only after every child has ended.
template<class T> Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks)
{
    co_await detail::awaitAll(tasks);
    std::vector<T> values;
    values.reserve(tasks.size());
    for (auto& task : tasks) values.push_back(std::move(*detail::promiseOf(task).value));
    co_return values;
}

inline Task<void> whenAll(std::vector<Task<void>> tasks)
{
    co_await detail::awaitAll(tasks);
}

} // namespace kestrove
