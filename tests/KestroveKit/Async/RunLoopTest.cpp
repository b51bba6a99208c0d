#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

Task<int> sleepThenWork()
{
    co_await sleepFor(3ms);
    auto worked = co_await offMain([] { return 20; });
    co_return worked + co_await valueAfter(1ms, 1);
}

Task<int> sleepThenFail()
{
    co_await sleepFor(1ms);
    throw std::runtime_error("loop failure");
}

} // namespace

TEST(RunLoop, RunsATaskToCompletionInRealTime)
{
    auto loop = std::make_shared<RunLoop>();
    EXPECT_EQ(loop->runUntilComplete(sleepThenWork()), 21);
    EXPECT_THROW(loop->runUntilComplete(sleepThenFail()), std::runtime_error);
    EXPECT_EQ(loop->liveTaskCount(), 0u);
}

TEST(RunLoop, RunsUntilStoppedFromAnotherThread)
{
    auto loop = std::make_shared<RunLoop>();
    int ran = 0;
    std::thread stopper;
    loop->post([&] { ++ran; });
    loop->postAfter(1ms, [&] {
        ++ran;
        stopper = std::thread([loop] { loop->stop(); });
    });
    loop->run();
    stopper.join();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(loop->runUntilComplete(valueNow(3)), 3); // runs again after a stop
}

// Its waits run on the steady clock, which stops while the computer sleeps; its timers count on
// its own clock. Here that clock jumps an hour, as on waking, while the loop waits.
TEST(RunLoop, ATimerDueDuringASleepRunsOnWake)
{
    auto offset = std::make_shared<std::atomic<std::int64_t>>(0);
    auto loop = std::make_shared<RunLoop>([offset] { return continuousNow() + std::chrono::nanoseconds(offset->load()); });
    std::atomic<bool> fired = false;
    loop->postAfter(1h, [&] {
        fired = true;
        loop->stop();
    });
    std::thread waker([&, offset] {
        std::this_thread::sleep_for(20ms);
        offset->store(std::chrono::nanoseconds(2h).count());
        // Ends the run should the timer never fire, so the fault fails instead of hanging.
        for (int i = 0; i < 1000 && !fired; ++i) std::this_thread::sleep_for(10ms);
        if (!fired) loop->stop();
    });
    loop->run();
    waker.join();
    EXPECT_TRUE(fired);
}
