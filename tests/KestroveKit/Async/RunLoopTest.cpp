#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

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
