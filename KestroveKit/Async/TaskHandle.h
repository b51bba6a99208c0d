#pragma once

#include "KestroveKit/Async/Task.h"

#include <vector>

namespace kestrove {

namespace detail {

struct SpawnStateBase : std::enable_shared_from_this<SpawnStateBase> {
    Executor* executor = nullptr;
    ContextPtr context;
    std::coroutine_handle<> frame;
    bool done = false;
    bool abandoned = false;
    std::exception_ptr error;
    std::vector<std::weak_ptr<Suspension>> waiters;

    virtual ~SpawnStateBase() = default;
    virtual void destroyFrame() = 0;
    // After the task's last step: frees the frame, wakes the awaiters, leaves the executor.
    void finish();
    // The executor is going away: frees the frame without running it further.
    void abandon();
    void rethrowIfFailed() const;
};

struct ExecutorAccess {
    static void adopt(Executor& executor, std::shared_ptr<SpawnStateBase> state);
    static void release(Executor& executor, SpawnStateBase* state);
};

// Registers the state with its executor and posts the task's first step.
void launch(const std::shared_ptr<SpawnStateBase>& state);

template<class T> struct SpawnState final : SpawnStateBase {
    Task<T> task;
    std::optional<T> value;

    void destroyFrame() override { task = Task<T>{}; }
    const T& result() const
    {
        rethrowIfFailed();
        return *value;
    }
};

template<> struct SpawnState<void> final : SpawnStateBase {
    Task<void> task;
    void destroyFrame() override { task = Task<void>{}; }
    void result() const { rethrowIfFailed(); }
};

// Ends with the handle's outcome, or with Cancelled at once when the awaiting task is cancelled first.
template<class T> struct HandleAwaiter {
    std::shared_ptr<SpawnState<T>> state;
    std::shared_ptr<Suspension> suspension;

    bool await_ready() const noexcept { return false; }

    template<class P> void await_suspend(std::coroutine_handle<P> h)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "TaskHandle can only be awaited inside a Task");
        suspension = std::make_shared<Suspension>();
        suspension->bind(h, h.promise().context);
        if (state->done) {
            suspension->resumeLater();
            return;
        }
        state->waiters.push_back(suspension);
        suspension->watchCancellation();
    }

    T await_resume()
    {
        if (suspension->cancelled) throw Cancelled{};
        if constexpr (std::is_void_v<T>)
            state->result();
        else
            return state->result();
    }
};

template<class T> std::shared_ptr<SpawnState<T>> makeSpawn(ContextPtr context, Task<T> task)
{
    if (!task.valid()) throw std::logic_error("spawning an empty Task");
    auto& promise = promiseOf(task);
    claimStart(promise);
    auto state = std::make_shared<SpawnState<T>>();
    state->executor = context->executor;
    state->context = context;
    state->frame = handleOf(task);
    promise.context = std::move(context);
    promise.onComplete = [raw = state.get()] {
        auto& finished = promiseOf(raw->task);
        if (finished.exception)
            raw->error = finished.exception;
        else if constexpr (!std::is_void_v<T>)
            raw->value.emplace(std::move(*finished.value));
        raw->finish();
    };
    state->task = std::move(task);
    launch(state);
    return state;
}

} // namespace detail

// Shared handle to a spawned task. The task runs to completion whether or not handles remain;
// its frame is freed as soon as it ends. Use on the executor's thread, and await it only from tasks
// on the same executor.
template<class T> class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<detail::SpawnState<T>> state) : state_(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(state_); }
    // Equal when both name the same spawned task (or both are empty).
    friend bool operator==(const TaskHandle& a, const TaskHandle& b) noexcept { return a.state_ == b.state_; }
    // Cancels the task's context (and its children's). Its awaited operations then end with Cancelled.
    void cancel() const
    {
        if (state_ && !state_->abandoned) detail::cancelContext(*state_->context);
    }
    // True once it has ended: returned, thrown, or been destroyed with its executor.
    bool done() const { return state_ && state_->done; }
    // The outcome once done(): the value, the task's exception, or Cancelled when it was destroyed
    // with its executor. std::logic_error before then.
    decltype(auto) result() const
    {
        if (!done()) throw std::logic_error("TaskHandle::result before the task is done");
        return state_->result();
    }

    // `co_await handle` in a task on the same executor: a copy of the value (or the exception),
    // delivered by a post even when the task had already ended. Any number of tasks may await it.
    // When the awaiting task is cancelled first, the await ends at once with Cancelled and the
    // spawned task carries on.
    detail::HandleAwaiter<T> operator co_await() const
    {
        if (!state_) throw std::logic_error("awaiting an empty TaskHandle");
        return {state_, nullptr};
    }

private:
    std::shared_ptr<detail::SpawnState<T>> state_;
};

// Starts task as a root (own cancellation, no task-locals) on executor; its first step is posted.
// Call on the executor's thread, or before the executor runs.
template<class T> TaskHandle<T> spawn(const std::shared_ptr<Executor>& executor, Task<T> task)
{
    if (!executor) throw std::logic_error("spawn needs an executor");
    return TaskHandle<T>(detail::makeSpawn(detail::makeRootContext(*executor), std::move(task)));
}

// Starts task as a child of the current task: same executor, the current task-locals, cancelled when
// the current task is cancelled (cancelling the child leaves the parent alone). It runs on its own
// and may outlive the parent. std::logic_error outside a task.
template<class T> TaskHandle<T> spawnChild(Task<T> task)
{
    auto* parent = detail::currentContext();
    if (!parent) throw std::logic_error("spawnChild outside a task");
    return TaskHandle<T>(detail::makeSpawn(detail::makeChildContext(*parent), std::move(task)));
}

} // namespace kestrove
