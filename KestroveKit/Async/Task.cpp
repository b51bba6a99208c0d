/*
 * Keeps track of which task context is current on each thread and carries cancellation and
 * task-local values through it. resumeIn sets the context around every step of a coroutine, and
 * the free functions at the end read it. Cancelling a context raises its token, runs its
 * callbacks, then descends into its children. Suspended awaits and finished tasks continue through
 * posts to their executor.
 */
#include "KestroveKit/Async/Task.h"

#include <algorithm>
#include <vector>

namespace kestrove {
namespace detail {

// Cancellation of one task context. Touched only on the executor's thread.
struct CancelState : std::enable_shared_from_this<CancelState> {
    bool cancelled = false;
    // Starts at 1 because id 0 marks an empty CancelRegistration.
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::vector<std::weak_ptr<CancelState>> children;
    platform::CancellationPtr token;

    void cancel()
    {
        if (cancelled) return;
        // Set before any callback runs, so a nested cancel() returns at once and a callback
        // registered meanwhile runs immediately instead of joining the list.
        cancelled = true;
        // A callback may drop the last outside owner of this state.
        auto keep = shared_from_this();
        if (token) token->cancel();
        // One at a time: a callback may remove a later one.
        while (!callbacks.empty()) {
            auto callback = std::move(callbacks.front().second);
            callbacks.erase(callbacks.begin());
            callback();
        }
        auto kids = std::move(children);
        children.clear();
        for (auto& weak : kids)
            if (auto child = weak.lock()) child->cancel();
    }

    const platform::CancellationPtr& observer()
    {
        if (!token) {
            token = platform::Cancellation::make();
            // A token first requested after cancellation must start out raised, since cancel()
            // will not run again.
            if (cancelled) token->cancel();
        }
        return token;
    }
};

// Task-local bindings form an immutable list, so a context's snapshot never changes under it.
struct LocalBinding {
    const void* key;
    std::shared_ptr<const void> value;
    std::shared_ptr<const LocalBinding> next;
};

namespace {
thread_local TaskContext* current = nullptr;
}

ContextPtr makeRootContext(Executor& executor)
{
    auto context = std::make_shared<TaskContext>();
    context->executor = &executor;
    context->cancel = std::make_shared<CancelState>();
    return context;
}

ContextPtr makeChildContext(const TaskContext& parent)
{
    auto context = std::make_shared<TaskContext>();
    context->executor = parent.executor;
    context->locals = parent.locals;
    context->cancel = std::make_shared<CancelState>();
    if (parent.cancel->cancelled) {
        // The parent's cancel() has already made its one pass over the children, so a late child
        // starts cancelled instead of being linked.
        context->cancel->cancelled = true;
    } else {
        auto& siblings = parent.cancel->children;
        // Drops entries of finished children, so a long-lived parent that keeps spawning does not
        // grow the list without bound.
        std::erase_if(siblings, [](const auto& weak) { return weak.expired(); });
        siblings.push_back(context->cancel);
    }
    return context;
}

ContextPtr makeBoundContext(const TaskContext& parent, const void* key, std::shared_ptr<const void> value)
{
    // The copy shares the parent's cancel state, so cancelling either context cancels both.
    auto context = std::make_shared<TaskContext>(parent);
    // The new binding goes in front and findLocal stops at the first match: binding a key to 1
    // and, inside that, to 2 reads 2, while the outer context still reads 1.
    context->locals = std::make_shared<const LocalBinding>(LocalBinding{key, std::move(value), parent.locals});
    return context;
}

bool contextCancelled(const TaskContext& context)
{
    return context.cancel->cancelled;
}

void cancelContext(const TaskContext& context)
{
    context.cancel->cancel();
}

const void* findLocal(const void* key)
{
    if (!current) return nullptr;
    for (auto* binding = current->locals.get(); binding; binding = binding->next.get())
        if (binding->key == key) return binding->value.get();
    return nullptr;
}

TaskContext* currentContext() noexcept
{
    return current;
}

void resumeIn(std::coroutine_handle<> h, TaskContext* context)
{
    // Calls nest: awaiting a Task starts the child inside the parent's own step, so the parent's
    // context must come back afterwards.
    auto* previous = current;
    current = context;
    h.resume();
    current = previous;
}

void claimStart(PromiseBase& promise)
{
    if (promise.started) throw std::logic_error("a Task can be awaited or spawned only once");
    promise.started = true;
}

void PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<>) noexcept
{
    if (promise->continuation) {
        // The lambda owns the context, keeping it alive until the awaiter has been resumed.
        promise->continuationContext->executor->post(
            [h = promise->continuation, context = promise->continuationContext] { resumeIn(h, context.get()); });
        return;
    }
    if (promise->onComplete) {
        // Moved out first: it may destroy this frame, promise included.
        auto onComplete = std::move(promise->onComplete);
        onComplete();
    }
}

void Suspension::resumeLater()
{
    if (resumeScheduled) return;
    // Settles the race between completion and cancellation: if a timer gets here first, a later
    // onCancelled sees the flag and leaves cancelled false, so the sleep ends normally.
    resumeScheduled = true;
    context->executor->post([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            // Unregisters first, so a cancellation during the resumed step cannot call back into
            // this finished await.
            self->cancelRegistration.reset();
            resumeIn(self->handle, self->context.get());
        }
    });
}

void Suspension::watchCancellation()
{
    cancelRegistration = registerOnCancel(*context, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->onCancelled();
    });
}

void Suspension::onCancelled()
{
    if (resumeScheduled) return;
    cancelled = true;
    resumeLater();
}

} // namespace detail

CancelRegistration::CancelRegistration(CancelRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0))
{
}

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept
{
    if (this != &other) {
        // Removes the callback held so far; overwriting the id would leave it registered with no
        // way to remove it.
        reset();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancelRegistration::reset()
{
    if (id_ == 0) return;
    if (auto state = state_.lock())
        std::erase_if(state->callbacks, [id = id_](const auto& entry) { return entry.first == id; });
    state_.reset();
    id_ = 0;
}

CancelRegistration registerOnCancel(const detail::TaskContext& context, std::function<void()> fn)
{
    CancelRegistration registration;
    auto& state = context.cancel;
    if (state->cancelled) {
        // Runs before the caller has its registration, so whatever fn uses must be ready before
        // this call.
        fn();
        return registration;
    }
    registration.id_ = state->nextId++;
    registration.state_ = state;
    state->callbacks.emplace_back(registration.id_, std::move(fn));
    return registration;
}

bool isCancelled()
{
    auto* context = detail::currentContext();
    return context && detail::contextCancelled(*context);
}

void checkCancellation()
{
    if (isCancelled()) throw Cancelled{};
}

CancelRegistration onCancel(std::function<void()> fn)
{
    auto* context = detail::currentContext();
    if (!context) return {};
    return registerOnCancel(*context, std::move(fn));
}

platform::CancellationPtr currentCancellation()
{
    auto* context = detail::currentContext();
    if (!context) return nullptr;
    return context->cancel->observer();
}

Executor* currentExecutor()
{
    auto* context = detail::currentContext();
    return context ? context->executor : nullptr;
}

} // namespace kestrove
