#include "KestroveKit/Async/TaskHandle.h"

namespace kestrove::detail {

void launch(const std::shared_ptr<SpawnStateBase>& state)
{
    ExecutorAccess::adopt(*state->executor, state);
    state->executor->post([state] { resumeIn(state->frame, state->context.get()); });
}

void SpawnStateBase::finish()
{
    auto keep = shared_from_this();
    done = true;
    // The executor is left and the awaiters woken before the frame goes: the frame may hold the last
    // owner of the executor itself (a store kept by a task that outlived everything else).
    ExecutorAccess::release(*executor, this);
    for (auto& weak : waiters)
        if (auto waiter = weak.lock()) waiter->resumeLater();
    waiters.clear();
    frame = {};
    destroyFrame(); // we are inside the frame's final suspension, where destroying it is allowed
}

void SpawnStateBase::abandon()
{
    if (done) return;
    auto keep = shared_from_this();
    done = true;
    abandoned = true;
    error = std::make_exception_ptr(Cancelled{});
    waiters.clear();
    frame = {};
    destroyFrame();
}

void SpawnStateBase::rethrowIfFailed() const
{
    if (error) std::rethrow_exception(error);
}

} // namespace kestrove::detail
