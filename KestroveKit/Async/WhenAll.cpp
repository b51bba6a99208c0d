#include "KestroveKit/Async/WhenAll.h"

namespace kestrove::detail {
namespace {

struct WhenAllSuspension final : Suspension {
    std::vector<PromiseBase*> promises;
    std::vector<std::coroutine_handle<>> frames;
    std::vector<ContextPtr> contexts;
    std::size_t remaining = 0;
    std::exception_ptr firstError;

    void childEnded(std::size_t index)
    {
        if (promises[index]->exception && !firstError) {
            firstError = promises[index]->exception;
            for (std::size_t other = 0; other < contexts.size(); ++other)
                if (other != index) cancelContext(*contexts[other]);
        }
        if (--remaining == 0) resumeLater();
    }
};

} // namespace

void WhenAllAwaiter::start(std::coroutine_handle<> h, ContextPtr context)
{
    auto state = std::make_shared<WhenAllSuspension>();
    state->bind(h, std::move(context));
    state->promises = std::move(promises);
    state->frames = std::move(frames);
    state->remaining = state->promises.size();
    suspension = state;
    for (auto* promise : state->promises) claimStart(*promise);
    if (state->remaining == 0) {
        state->resumeLater();
        return;
    }
    std::weak_ptr<WhenAllSuspension> weak = state;
    for (std::size_t index = 0; index < state->promises.size(); ++index) {
        auto child = makeChildContext(*state->context);
        state->contexts.push_back(child);
        auto* promise = state->promises[index];
        promise->context = child;
        promise->onComplete = [weak, index] {
            if (auto self = weak.lock()) self->childEnded(index);
        };
        state->context->executor->post([weak, index] {
            if (auto self = weak.lock()) resumeIn(self->frames[index], self->contexts[index].get());
        });
    }
}

void WhenAllAwaiter::await_resume() const
{
    auto& state = static_cast<const WhenAllSuspension&>(*suspension);
    if (state.firstError) std::rethrow_exception(state.firstError);
}

} // namespace kestrove::detail
