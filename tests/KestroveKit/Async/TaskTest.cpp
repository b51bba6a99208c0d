#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

Task<void> logAround(Log log, Task<void> operation)
{
    log->push_back("before");
    co_await operation;
    log->push_back("after");
}

Task<void> awaitFinishedChild()
{
    EXPECT_EQ(co_await valueNow(7), 7);
}

Task<void> awaitZeroSleep()
{
    co_await sleepFor(0s);
}

Task<void> awaitEmptyWhenAll()
{
    co_await whenAll(std::vector<Task<void>>{});
}

Task<void> awaitHandle(TaskHandle<int> handle)
{
    EXPECT_EQ(co_await handle, 3);
}

Task<void> awaitOffMain()
{
    EXPECT_EQ(co_await offMain([] { return 5; }), 5);
}

struct InstantOperation {
    const char* name;
    std::function<Task<void>(const std::shared_ptr<ManualExecutor>&)> make;
};

} // namespace

// Work posted before an operation ends runs before the awaiting task resumes: the resumption is
// always a post, never inline, even for an operation that had already finished.
TEST(Task, ResumesAfterAnInstantOperationOnlyThroughTheQueue)
{
    const InstantOperation operations[] = {
        {"finished child", [](auto&) { return awaitFinishedChild(); }},
        {"zero sleep", [](auto&) { return awaitZeroSleep(); }},
        {"empty whenAll", [](auto&) { return awaitEmptyWhenAll(); }},
        {"finished handle",
            [](auto& executor) {
                auto handle = spawn(executor, valueNow(3));
                executor->runUntilIdle();
                EXPECT_TRUE(handle.done());
                return awaitHandle(handle);
            }},
        {"offMain", [](auto&) { return awaitOffMain(); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        auto executor = std::make_shared<ManualExecutor>();
        auto log = makeLog();
        auto handle = spawn(executor, logAround(log, operation.make(executor)));
        executor->post([log] { log->push_back("other"); });
        executor->runOne(); // the task's first step, up to its suspension
        executor->runOne(); // "other", queued before any resumption
        EXPECT_EQ(*log, (std::vector<std::string>{"before", "other"}));
        ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }));
        EXPECT_EQ(*log, (std::vector<std::string>{"before", "other", "after"}));
        EXPECT_NO_THROW(handle.result());
    }
}

namespace {

Task<int> rethrowsThroughTwoLevels()
{
    co_return co_await throwNow("deep") + 1;
}

Task<std::string> catchesChildFailure(Log log)
{
    try {
        co_await rethrowsThroughTwoLevels();
    } catch (const std::runtime_error& error) {
        log->push_back(std::string("caught ") + error.what());
    }
    co_return "recovered after " + std::to_string(co_await valueAfter(1s, 1)) + "s";
}

Task<int> failsAfter(Duration delay, std::string message)
{
    co_await sleepFor(delay);
    throw std::runtime_error(message);
}

Task<int> awaitTwice(Task<int> task)
{
    co_await task;
    co_return co_await task;
}

} // namespace

TEST(Task, ExceptionsCrossAwaitsToTheNearestHandler)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, catchesChildFailure(log));
    executor->advance(1s);
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result(), "recovered after 1s");
    EXPECT_EQ(*log, (std::vector<std::string>{"caught deep"}));

    auto failing = spawn(executor, failsAfter(2s, "late"));
    executor->advance(2s);
    ASSERT_TRUE(failing.done());
    EXPECT_THROW(
        {
            try {
                failing.result();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "late");
                throw;
            }
        },
        std::runtime_error);
}

TEST(Task, IsStartedOnlyOnce)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto twice = spawn(executor, awaitTwice(valueNow(1)));
    executor->runUntilIdle();
    EXPECT_THROW(twice.result(), std::logic_error);
}

namespace {

Task<void> holdAndAwait([[maybe_unused]] std::shared_ptr<int> token, Task<void> inner)
{
    co_await inner;
}

Task<void> holdAndSleep([[maybe_unused]] std::shared_ptr<int> token, Duration delay)
{
    co_await sleepFor(delay);
}

Task<void> nestInWhenAll(std::shared_ptr<int> token)
{
    std::vector<Task<void>> children;
    children.push_back(holdAndSleep(token, 1h));
    children.push_back(holdAndAwait(token, holdAndSleep(token, 2h)));
    co_await whenAll(std::move(children));
}

} // namespace

TEST(TaskLifetime, DroppingAnUnstartedTaskFreesItAndTheTasksItOwns)
{
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    {
        auto task = holdAndAwait(token, holdAndSleep(token, 1s));
        token.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

// Destroying the executor destroys the frames of tasks suspended at any depth: in a sleep, in a
// child Task, in whenAll children; their handles report Cancelled.
TEST(TaskLifetime, DestroyingTheExecutorFreesSuspendedTasks)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto sleeping = spawn(executor, holdAndAwait(token, holdAndSleep(token, 1h)));
    auto nested = spawn(executor, nestInWhenAll(token));
    auto neverStarted = spawn(executor, holdAndSleep(token, 1s));
    token.reset();
    executor->runOne();
    executor->runOne();
    executor->runUntilIdle();
    EXPECT_EQ(executor->liveTaskCount(), 3u);
    EXPECT_FALSE(watch.expired());

    executor.reset();
    EXPECT_TRUE(watch.expired());
    for (auto* handle : {&sleeping, &nested, &neverStarted}) {
        EXPECT_TRUE(handle->done());
        EXPECT_TRUE(endedCancelled(*handle));
        handle->cancel(); // harmless once abandoned
    }
}

TEST(TaskLifetime, ADetachedTaskRunsToTheEndAndIsFreedWithoutHandles)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto log = makeLog();
    {
        auto handle = spawn(executor, sleepLogging(log, "detached", 5s));
        auto holder = spawn(executor, holdAndSleep(std::move(token), 5s));
    }
    executor->advance(4s);
    EXPECT_EQ(executor->liveTaskCount(), 2u);
    EXPECT_FALSE(watch.expired());
    executor->advance(1s);
    EXPECT_EQ(*log, (std::vector<std::string>{"detached woke"}));
    EXPECT_EQ(executor->liveTaskCount(), 0u);
    EXPECT_TRUE(watch.expired());
}
