/*
 * Starts both children of a race and resumes the awaiting task when both have ended. Each child
 * gets its own context, so that the loser can be cancelled alone, and reports through onComplete
 * to a shared suspension that the awaiter owns.
 */
#include "KestroveKit/Async/FirstOf.h"

namespace kestrove::detail {
namespace {

struct FirstOfSuspension final : Suspension {
    std::array<PromiseBase*, 2> promises{};
    std::array<std::coroutine_handle<>, 2> frames{};
    std::array<ContextPtr, 2> contexts;
    std::size_t remaining = 2;
    std::optional<std::size_t> winner;

    void childEnded(std::size_t index)
    {
        if (!winner) {
            // Recorded before the cancel, so a child that ends during that call already counts as
            // the loser.
            winner = index;
            cancelContext(*contexts[1 - index]);
        }
        if (--remaining == 0) resumeLater();
    }
};

} // namespace

void FirstOfAwaiter::start(std::coroutine_handle<> h, ContextPtr context)
{
    auto state = std::make_shared<FirstOfSuspension>();
    state->bind(h, std::move(context));
    state->promises = promises;
    state->frames = frames;
    suspension = state;
    for (auto* promise : state->promises) claimStart(*promise);
    // Callbacks and posted first steps hold it weakly: if the awaiter is destroyed first, they
    // find nothing and leave the frames alone.
    std::weak_ptr<FirstOfSuspension> weak = state;
    for (std::size_t index = 0; index < 2; ++index) {
        state->contexts[index] = makeChildContext(*state->context);
        auto* promise = state->promises[index];
        promise->context = state->contexts[index];
        promise->onComplete = [weak, index] {
            if (auto self = weak.lock()) self->childEnded(index);
        };
    }
    for (std::size_t index = 0; index < 2; ++index) {
        state->context->executor->post([weak, index] {
            if (auto self = weak.lock()) resumeIn(self->frames[index], self->contexts[index].get());
        });
    }
}

std::size_t FirstOfAwaiter::await_resume() const
{
    auto& state = static_cast<const FirstOfSuspension&>(*suspension);
    // Set by now, since only the second childEnded posts the resume.
    auto index = *state.winner;
    if (state.promises[index]->exception) std::rethrow_exception(state.promises[index]->exception);
    return index;
}

} // namespace kestrove::detail
