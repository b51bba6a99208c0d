#include "AsyncTestSupport.h"

#include "KestroveKit/Async/FirstOf.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

using Race = std::variant<int, std::monostate>;

Task<int> loggedValue(Log log, std::string name, Duration delay, int value)
{
    try {
        co_await sleepFor(delay);
    } catch (const Cancelled&) {
        log->push_back(name + " cancelled");
        throw;
    }
    log->push_back(name + " done");
    co_return value;
}

Task<void> failAfter(Log log, Duration delay, std::string message)
{
    co_await sleepFor(delay);
    log->push_back("failing");
    throw std::runtime_error(message);
}

// Needs one more await after its cancellation before it ends, and then ends normally.
Task<void> slowToStop(Log log)
{
    try {
        co_await sleepFor(1h);
    } catch (const Cancelled&) {
        log->push_back("loser cancelled");
    }
    co_await valueNow(0);
    log->push_back("loser cleaned up");
}

template<class A, class B>
Task<std::variant<FirstOfValue<A>, FirstOfValue<B>>> race(Log log, Task<A> first, Task<B> second)
{
    try {
        auto result = co_await firstOf(std::move(first), std::move(second));
        log->push_back("firstOf returned");
        co_return result;
    } catch (const std::exception& error) {
        log->push_back(std::string("firstOf threw ") + error.what());
        throw;
    }
}

} // namespace

TEST(FirstOf, TheFirstValueWinsAndTheOtherIsCancelled)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, race(log, loggedValue(log, "slow", 5s, 1), loggedValue(log, "fast", 2s, 2)));
    executor->advance(2s);
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result(), (std::variant<int, int>(std::in_place_index<1>, 2)));
    EXPECT_EQ(*log, (std::vector<std::string>{"fast done", "slow cancelled", "firstOf returned"}));
    EXPECT_FALSE(executor->hasPendingTimers());
}

TEST(FirstOf, WaitsForTheLoserToEndBeforeReturning)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, race(log, loggedValue(log, "winner", 1s, 7), slowToStop(log)));
    executor->advance(1s);
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result(), (Race(std::in_place_index<0>, 7)));
    EXPECT_EQ(*log, (std::vector<std::string>{"winner done", "loser cancelled", "loser cleaned up", "firstOf returned"}));
}

TEST(FirstOf, TheWinnersErrorIsRethrownAfterTheLoserEnded)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, race(log, loggedValue(log, "value", 5s, 1), failAfter(log, 1s, "boom")));
    executor->advance(1s);
    ASSERT_TRUE(handle.done());
    EXPECT_THROW(handle.result(), std::runtime_error);
    EXPECT_EQ(*log, (std::vector<std::string>{"failing", "value cancelled", "firstOf threw boom"}));
}

TEST(FirstOf, TheLosersErrorIsIgnored)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    // The loser fails on its own cancellation; the winner's value still comes back.
    auto handle = spawn(executor, race(log, loggedValue(log, "value", 1s, 3), failAfter(log, 5s, "late")));
    executor->advance(1s);
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result(), (Race(std::in_place_index<0>, 3)));
}

TEST(FirstOf, CancellingTheCallerCancelsBothAndEndsWithCancelled)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, race(log, loggedValue(log, "a", 5s, 1), loggedValue(log, "b", 6s, 2)));
    executor->advance(1s);
    handle.cancel();
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_TRUE(endedCancelled(handle));
    EXPECT_EQ(*log, (std::vector<std::string>{"a cancelled", "b cancelled", "firstOf threw cancelled"}));
    EXPECT_FALSE(executor->hasPendingTimers());
}

TEST(FirstOf, ATaskThatEndsAtOnceStillLetsTheOtherStartCancelled)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, race(log, valueNow(4), sleepLogging(log, "sleeper", 1h)));
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result(), (Race(std::in_place_index<0>, 4)));
    EXPECT_EQ(*log, (std::vector<std::string>{"sleeper cancelled", "firstOf returned"}));
}
