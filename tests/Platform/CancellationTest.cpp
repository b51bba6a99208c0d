/*
 * Checks when cancellation callbacks run: once on cancel, immediately if registered late, and not
 * at all after removal, which waits for a callback in progress.
 */
#include "Platform/Cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kestrove::platform::Cancellation;
using kestrove::platform::CancellationScope;

TEST(Cancellation, RunsCallbacksOnceAndLateOnesAtOnce)
{
    auto c = Cancellation::make();
    int early = 0, late = 0;
    c->onCancel([&] { ++early; });
    c->cancel();
    c->cancel();
    EXPECT_TRUE(c->isCancelled());
    EXPECT_EQ(early, 1);
    // Zero is returned because the callback has already run and nothing remains to remove.
    EXPECT_EQ(c->onCancel([&] { ++late; }), 0u);
    EXPECT_EQ(late, 1);
}

TEST(Cancellation, RemovedCallbackNeverRuns)
{
    auto c = Cancellation::make();
    int calls = 0;
    {
        // Leaving the block unregisters the callback before cancel is called.
        CancellationScope scope(c, [&] { ++calls; });
    }
    c->cancel();
    EXPECT_EQ(calls, 0);
}

TEST(Cancellation, RemovalWaitsForARunningCallback)
{
    auto c = Cancellation::make();
    std::atomic<bool> entered{false}, finished{false};
    auto id = c->onCancel([&] {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    std::thread raiser([&] { c->cancel(); });
    while (!entered) std::this_thread::yield();
    c->removeCallback(id);
    // Checked before join, so only the wait inside removeCallback can have made this true.
    EXPECT_TRUE(finished);
    raiser.join();
}
