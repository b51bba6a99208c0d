/*
 * Runs child coroutines under whenAll on an executor whose time the tests move by hand. The
 * children append to one shared log or counter, and collect awaits a group of them and logs how
 * the group ended. Each test fills a vector of tasks, spawns one parent task, then advances time
 * and checks the handle before it relies on the outcome.
 */
#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

Task<int> startAndEndLoggedValue(Log log, std::string name, Duration delay, int value)
{
    log->push_back(name + " start");
    co_await sleepFor(delay);
    log->push_back(name + " end");
    co_return value;
}

Task<int> failAfter(Log log, Duration delay)
{
    co_await sleepFor(delay);
    log->push_back("failing");
    throw std::runtime_error("child failed");
}

// Needs one more await after its cancellation before it ends.
Task<int> slowToStop(Log log, std::string name)
{
    try {
        co_await sleepFor(1h);
    } catch (const Cancelled&) {
        log->push_back(name + " cancelled");
    }
    // This await runs after the cancellation is logged, so a whenAll that rethrew without waiting
    // for its children would log its own line ahead of the clean-up.
    co_await valueNow(0);
    log->push_back(name + " cleaned up");
    throw Cancelled{};
}

// The tasks come in by value, so the coroutine itself holds the vector until it is moved into
// whenAll.
Task<std::vector<int>> collect(Log log, std::vector<Task<int>> tasks)
{
    try {
        auto values = co_await whenAll(std::move(tasks));
        log->push_back("whenAll returned");
        co_return values;
    } catch (const std::runtime_error& error) {
        log->push_back(std::string("whenAll threw ") + error.what());
        // Rethrowing passes the error on, so handle.result() throws it too.
        throw;
    }
}

Task<void> countDown(std::shared_ptr<int> counter, Duration delay)
{
    co_await sleepFor(delay);
    ++*counter;
}

} // namespace

TEST(WhenAll, InterleavesChildrenAndReturnsValuesInOrder)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    std::vector<Task<int>> tasks;
    tasks.push_back(startAndEndLoggedValue(log, "slow", 3s, 1));
    tasks.push_back(startAndEndLoggedValue(log, "fast", 1s, 2));
    tasks.push_back(startAndEndLoggedValue(log, "instant", 0s, 3));
    auto handle = spawn(executor, collect(log, std::move(tasks)));
    executor->advance(2s);
    // At 2s the slow child still has 1s to sleep, so the group can't be done.
    EXPECT_FALSE(handle.done());
    executor->advance(1s);
    ASSERT_TRUE(handle.done());
    // Values keep the order of the vector, although the children end in the order 3, 2, 1.
    EXPECT_EQ(handle.result(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*log,
        (std::vector<std::string>{"slow start", "fast start", "instant start", "instant end", "fast end", "slow end",
            "whenAll returned"}));
}

TEST(WhenAll, AFailingChildCancelsTheOthersAndItsErrorComesAfterAllHaveEnded)
{
    auto executor = std::make_shared<ManualExecutor>();
    const auto start = executor->now();
    auto log = makeLog();
    std::vector<Task<int>> tasks;
    // An hour's sleep outlasts the 2s advanced below, so only cancellation can end this child.
    tasks.push_back(slowToStop(log, "first"));
    tasks.push_back(failAfter(log, 2s));
    tasks.push_back(slowToStop(log, "third"));
    tasks.push_back(startAndEndLoggedValue(log, "finished", 1s, 4));
    auto handle = spawn(executor, collect(log, std::move(tasks)));
    executor->advance(2s);
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(executor->now(), start + 2s);
    EXPECT_EQ(*log,
        (std::vector<std::string>{"finished start", "finished end", "failing", "first cancelled", "third cancelled",
            "first cleaned up", "third cleaned up", "whenAll threw child failed"}));
    EXPECT_THROW(handle.result(), std::runtime_error);
    // The cancelled hour-long sleeps must leave no timer behind.
    EXPECT_FALSE(executor->hasPendingTimers());
}

TEST(WhenAll, VoidChildrenAllRun)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto counter = std::make_shared<int>(0);
    std::vector<Task<void>> tasks;
    for (int i = 1; i <= 3; ++i) tasks.push_back(countDown(counter, std::chrono::seconds(i)));
    auto handle = spawn(executor, whenAll(std::move(tasks)));
    executor->advance(2s);
    // The children wake at 1s, 2s and 3s, so two have counted by now.
    EXPECT_EQ(*counter, 2);
    EXPECT_FALSE(handle.done());
    executor->advance(1s);
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(*counter, 3);
}
