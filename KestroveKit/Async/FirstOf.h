#pragma once

#include "KestroveKit/Async/Task.h"

#include <array>
#include <variant>

namespace kestrove {

// What a task of T gives inside a variant: void becomes std::monostate.
template<class T> using FirstOfValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

namespace detail {

// Runs two children as child tasks (first steps posted, first then second). The first to end (with
// a value or an exception) wins and the other is cancelled; the awaiter resumes by a post once both
// have ended. await_resume rethrows the winner's exception or gives the winner's index.
struct FirstOfAwaiter {
    std::array<PromiseBase*, 2> promises{};
    std::array<std::coroutine_handle<>, 2> frames{};
    std::shared_ptr<Suspension> suspension;

    bool await_ready() const noexcept { return false; }

    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "firstOf can only be awaited inside a Task");
        start(h, h.promise().context);
    }
    void start(std::coroutine_handle<> h, ContextPtr context);
    std::size_t await_resume() const;
};

template<class A, class B> FirstOfAwaiter awaitFirst(Task<A>& first, Task<B>& second)
{
    if (!first.valid() || !second.valid()) throw std::logic_error("firstOf of an empty Task");
    FirstOfAwaiter awaiter;
    awaiter.promises = {&promiseOf(first), &promiseOf(second)};
    awaiter.frames = {handleOf(first), handleOf(second)};
    return awaiter;
}

template<class T> FirstOfValue<T> takeValue(Task<T>& task)
{
    if constexpr (std::is_void_v<T>)
        return std::monostate{};
    else
        return std::move(*promiseOf(task).value);
}

} // namespace detail

// Races two tasks. Both run as child tasks of the caller (its task-locals, cancelled with it); the
// first to end decides: its value comes back at its index, or its exception is rethrown. The other
// is cancelled, and firstOf returns only after it has ended too, whatever it ended with.
// Cancelling the caller cancels both; the outcome is still the first one's (usually Cancelled).
template<class A, class B>
Task<std::variant<FirstOfValue<A>, FirstOfValue<B>>> firstOf(Task<A> first, Task<B> second)
{
    using Result = std::variant<FirstOfValue<A>, FirstOfValue<B>>;
    auto race = detail::awaitFirst(first, second);
    const std::size_t winner = co_await race;
    if (winner == 0) co_return Result(std::in_place_index<0>, detail::takeValue(first));
    co_return Result(std::in_place_index<1>, detail::takeValue(second));
}

} // namespace kestrove
