#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

struct Threads {
    std::thread::id worker;
    std::thread::id resumedOn;
};

Task<int> compute(std::shared_ptr<Threads> threads)
{
    auto value = co_await offMain(
        [](std::shared_ptr<Threads> shared, int factor) {
            shared->worker = std::this_thread::get_id();
            return 6 * factor;
        },
        threads, 7);
    threads->resumedOn = std::this_thread::get_id();
    co_return value;
}

Task<std::string> failOffMain()
{
    try {
        co_await offMain([] { throw std::runtime_error("disk full"); });
        co_return "no error";
    } catch (const std::runtime_error& error) {
        co_return std::string("caught ") + error.what();
    }
}

// Blocks until its cancellation flag goes up (or a generous real-time bound passes).
int blockUntilCancelled(platform::CancellationPtr cancellation, std::shared_ptr<std::atomic<bool>> sawCancel)
{
    std::promise<void> raised;
    auto wait = raised.get_future();
    platform::CancellationScope scope(cancellation, [&raised] { raised.set_value(); });
    *sawCancel = wait.wait_for(10s) == std::future_status::ready;
    return 1;
}

Task<std::string> cancellableRead(std::shared_ptr<std::atomic<bool>> sawCancel, std::shared_ptr<std::atomic<bool>> returned)
{
    try {
        co_await offMain(
            [](platform::CancellationPtr cancellation, std::shared_ptr<std::atomic<bool>> saw,
                std::shared_ptr<std::atomic<bool>> done) {
                auto value = blockUntilCancelled(std::move(cancellation), saw);
                *done = true;
                return value;
            },
            sawCancel, returned);
    } catch (const Cancelled&) {
        co_return "cancelled";
    }
    co_return "finished";
}

Task<void> offMainThenSleep([[maybe_unused]] std::shared_ptr<int> token, std::shared_ptr<std::atomic<bool>> sawCancel,
    std::shared_ptr<std::atomic<bool>> returned)
{
    co_await cancellableRead(sawCancel, returned);
    co_await sleepFor(1h);
}

} // namespace

TEST(OffMain, RunsOnAWorkerAndResumesOnTheExecutorThread)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto threads = std::make_shared<Threads>();
    auto handle = spawn(executor, compute(threads));
    ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }));
    EXPECT_EQ(handle.result(), 42);
    EXPECT_NE(threads->worker, std::this_thread::get_id());
    EXPECT_EQ(threads->resumedOn, std::this_thread::get_id());

    auto failing = spawn(executor, failOffMain());
    ASSERT_TRUE(executor->runUntil([&] { return failing.done(); }));
    EXPECT_EQ(failing.result(), "caught disk full");
}

TEST(OffMain, CancellingTheTaskRaisesTheWorksFlagAndEndsWithCancelled)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto handle = spawn(executor, cancellableRead(sawCancel, returned));
    executor->runUntilIdle();
    handle.cancel();
    ASSERT_TRUE(executor->runUntil([&] { return handle.done(); }));
    EXPECT_TRUE(*sawCancel);
    EXPECT_TRUE(*returned); // the await waited for the work to return
    EXPECT_EQ(handle.result(), "cancelled");
}

TEST(OffMain, AnAlreadyCancelledTaskDoesNotStartTheWork)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto handle = spawn(executor, cancellableRead(sawCancel, returned));
    handle.cancel();
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result(), "cancelled");
    EXPECT_FALSE(*returned);
}

// The executor goes away while the work still blocks on a worker: the task's frame is freed at once,
// the work's flag is raised, and its late result is dropped without touching the executor.
TEST(OffMain, DestroyingTheExecutorWhileWorkRunsIsSafe)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    auto returned = std::make_shared<std::atomic<bool>>(false);
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto handle = spawn(executor, offMainThenSleep(std::move(token), sawCancel, returned));
    executor->runUntilIdle();
    executor.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(endedCancelled(handle));
    for (int i = 0; i < 1000 && !*returned; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(*returned);
    EXPECT_TRUE(*sawCancel);
}

// Every blocking worker waits (requests up to their time-out): local work still runs at once.
TEST(OffMain, LocalWorkDoesNotQueueBehindBlockingWork)
{
    auto executor = std::make_shared<ManualExecutor>();
    std::promise<void> release;
    auto released = std::make_shared<std::shared_future<void>>(release.get_future().share());
    const auto blocked = [](std::shared_ptr<std::shared_future<void>> gate) {
        gate->wait();
        return 0;
    };
    std::vector<TaskHandle<int>> blocking;
    for (int index = 0; index < 6; ++index) blocking.push_back(spawn(executor, offMain(blocked, released)));
    auto local = spawn(executor, offMainOn(OffMainLane::local, [](int value) { return value * 2; }, 21));
    EXPECT_TRUE(executor->runUntil([&] { return local.done(); }, 5s));
    release.set_value();
    ASSERT_TRUE(executor->runUntil([&] { return offMainWorkInFlight() == 0; }));
    executor->runUntilIdle();
    EXPECT_EQ(local.result(), 42);
    for (auto& handle : blocking) EXPECT_TRUE(handle.done());
}
