#pragma once

// Tasks are lazy coroutines that run on an Executor inside a task context (executor, cancellation,
// task-local values).
//
// Writing coroutines (GCC 12): a coroutine's frame outlives its caller's statement, so
//  - take every parameter by value (never a reference, never a string_view or span);
//  - never make a capturing lambda a coroutine: write a free function (or a captureless lambda)
//    and pass what it needs as value parameters; keep objects alive with shared_ptr, not `this`;
//  - never write an aggregate temporary inside a co_await expression: no capturing lambda, no
//    `Type{...}` of a struct without constructors, as an operand or an argument
//    (`co_await offMain([store] {...})`, `co_await save(Options{...})`). GCC 12 destroys such a
//    temporary twice. Name it first (`auto options = Options{...}; co_await save(options);`) or
//    pass its parts as arguments. Awaiting a Task returned by a call is safe.
//
// Current task: while a coroutine of a task runs on its executor, the executor's thread knows that
// task's context (every resumption goes through the kit, which sets it). isCancelled(), TaskLocal::get,
// onCancel and spawnChild read it; in plain code outside any task they see "no task".

#include "KestroveKit/Async/Executor.h"
#include "Platform/Cancellation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kestrove {

// Thrown by awaited operations of a cancelled task.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

template<class T = void> class Task;

namespace detail {

struct CancelState;
struct LocalBinding;

// What a running task carries. A co_await of a child Task shares its parent's context; spawnChild
// and whenAll make child contexts (own cancellation linked below the parent's, the parent's locals).
struct TaskContext {
    Executor* executor = nullptr;
    std::shared_ptr<CancelState> cancel;
    std::shared_ptr<const LocalBinding> locals;
};
using ContextPtr = std::shared_ptr<TaskContext>;

ContextPtr makeRootContext(Executor& executor);
ContextPtr makeChildContext(const TaskContext& parent);
// Same executor and cancellation, one more task-local binding.
ContextPtr makeBoundContext(const TaskContext& parent, const void* key, std::shared_ptr<const void> value);
bool contextCancelled(const TaskContext& context);
void cancelContext(const TaskContext& context);
const void* findLocal(const void* key);

TaskContext* currentContext() noexcept;
// Resumes h with `context` as the current task context, restoring the previous one afterwards.
void resumeIn(std::coroutine_handle<> h, TaskContext* context);

} // namespace detail

// A registration made with onCancel; removing it (destructor or reset) guarantees the callback
// will not run afterwards. Move-only.
class CancelRegistration {
public:
    CancelRegistration() = default;
    CancelRegistration(CancelRegistration&& other) noexcept;
    CancelRegistration& operator=(CancelRegistration&& other) noexcept;
    ~CancelRegistration() { reset(); }
    void reset();

private:
    friend CancelRegistration registerOnCancel(const detail::TaskContext&, std::function<void()>);
    std::weak_ptr<detail::CancelState> state_;
    std::uint64_t id_ = 0;
};

// True when the current task has been cancelled (false outside a task).
bool isCancelled();
// Throws Cancelled when the current task has been cancelled.
void checkCancellation();
// Runs fn on the executor's thread when the current task is cancelled (at once if it already is;
// never outside a task). Keep the registration for as long as fn may run.
[[nodiscard]] CancelRegistration onCancel(std::function<void()> fn);
// A flag raised (on the executor's thread) when the current task is cancelled, for blocking work on
// other threads to watch. Raising it yourself does not cancel the task. Null outside a task.
platform::CancellationPtr currentCancellation();
// The current task's executor, or null outside a task.
Executor* currentExecutor();

CancelRegistration registerOnCancel(const detail::TaskContext& context, std::function<void()> fn);

namespace detail {

struct PromiseBase {
    ContextPtr context;
    std::coroutine_handle<> continuation;
    ContextPtr continuationContext;
    // Runs at the end instead of resuming a continuation (spawned and whenAll tasks). It may destroy
    // the frame.
    std::function<void()> onComplete;
    std::exception_ptr exception;
    bool started = false;

    struct FinalAwaiter {
        PromiseBase* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template<class T> struct TaskPromise : PromiseBase {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported: return a value or a shared_ptr");
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    void return_value(T v) { value.emplace(std::move(v)); }
    T takeResult()
    {
        if (exception) std::rethrow_exception(exception);
        return std::move(*value);
    }
};

template<> struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void takeResult() const
    {
        if (exception) std::rethrow_exception(exception);
    }
};

// Marks a lazy task as started and makes sure it is only started once.
void claimStart(PromiseBase& promise);

// Starts the child inline in the awaiting task's context (or `bound`); the child's end resumes the
// awaiter by a post.
template<class T> struct TaskAwaiter {
    std::coroutine_handle<TaskPromise<T>> child;
    ContextPtr bound;

    bool await_ready() const noexcept { return false; }

    template<class P> void await_suspend(std::coroutine_handle<P> parent)
    {
        static_assert(std::is_base_of_v<PromiseBase, P>, "Task can only be awaited inside a Task");
        if (!child) throw std::logic_error("awaiting an empty Task");
        auto& promise = child.promise();
        claimStart(promise);
        auto& parentPromise = parent.promise();
        promise.context = bound ? bound : parentPromise.context;
        promise.continuation = parent;
        promise.continuationContext = parentPromise.context;
        resumeIn(child, promise.context.get());
    }

    T await_resume() { return child.promise().takeResult(); }
};

template<class T> TaskPromise<T>& promiseOf(Task<T>& task) { return task.handle_.promise(); }
template<class T> std::coroutine_handle<TaskPromise<T>> handleOf(Task<T>& task) { return task.handle_; }

// One suspended await of a leaf operation. The awaiter owns it; everything else (timers, cancel
// callbacks, posted resumptions, workers) refers to it weakly, so a frame destroyed mid-await is
// never resumed.
struct Suspension : std::enable_shared_from_this<Suspension> {
    std::coroutine_handle<> handle;
    ContextPtr context;
    bool resumeScheduled = false;
    bool cancelled = false;
    CancelRegistration cancelRegistration;

    virtual ~Suspension() = default;
    void bind(std::coroutine_handle<> h, ContextPtr c)
    {
        handle = h;
        context = std::move(c);
    }
    // Posts the resumption once; later calls do nothing.
    void resumeLater();
    // Calls onCancelled (once, on the executor's thread) when the task is cancelled.
    void watchCancellation();
    // Default: end the await with Cancelled at once, unless it is already ending.
    virtual void onCancelled();
};

} // namespace detail

// A lazy coroutine producing T. Move-only; owns its frame (destroying a Task that has not finished
// destroys its frame and the frames it owns). `co_await task` runs it in the awaiting task's context
// and resumes the awaiter by a post with its value or its exception. A Task is awaited (or spawned)
// once.
template<class T> class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Task() { reset(); }

    bool valid() const noexcept { return static_cast<bool>(handle_); }

    detail::TaskAwaiter<T> operator co_await() & noexcept { return {handle_, nullptr}; }
    detail::TaskAwaiter<T> operator co_await() && noexcept { return {handle_, nullptr}; }

private:
    friend promise_type;
    friend promise_type& detail::promiseOf<T>(Task<T>&);
    friend std::coroutine_handle<promise_type> detail::handleOf<T>(Task<T>&);
    explicit Task(std::coroutine_handle<promise_type> handle) noexcept : handle_(handle) {}
    void reset() noexcept
    {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template<class T> Task<T> TaskPromise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

} // namespace detail

// Runs task on the current executor in a context of its own, so the awaiting task's cancellation
// does not reach it; destroying the awaiting frame still destroys it.
template<class U> Task<U> unaffectedByCancellation(Task<U> task)
{
    auto* context = detail::currentContext();
    detail::TaskAwaiter<U> awaiter{detail::handleOf(task), detail::makeRootContext(*context->executor)};
    co_return co_await awaiter;
}

} // namespace kestrove
