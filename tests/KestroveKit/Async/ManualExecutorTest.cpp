#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

TEST(ManualExecutor, RunsPostedWorkInOrderIncludingWorkPostedWhileRunning)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    executor->post([log] { log->push_back("a"); });
    executor->post([log, executor] {
        log->push_back("b");
        executor->post([log] { log->push_back("d"); });
    });
    executor->post([log] { log->push_back("c"); });
    EXPECT_EQ(executor->pendingCount(), 3u);
    EXPECT_EQ(executor->runUntilIdle(), 4u);
    EXPECT_EQ(*log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(executor->runOne());
}

TEST(ManualExecutor, FiresTimersInDueOrderWithTiesInPostingOrderEachAtItsOwnTime)
{
    auto executor = std::make_shared<ManualExecutor>();
    const auto start = executor->now();
    auto log = makeLog();
    auto record = [log, executor, start](std::string name) {
        return [log, executor, start, name] {
            log->push_back(name + "@" + std::to_string((executor->now() - start) / 1ms));
        };
    };
    executor->postAfter(3s, record("late"));
    executor->postAfter(1s, record("first"));
    executor->postAfter(1s, record("second"));
    executor->postAfter(2s, [executor, record] {
        record("middle")();
        // Work a timer posts runs at that timer's time, before later timers.
        executor->post(record("posted"));
        executor->postAfter(500ms, record("chained"));
    });
    executor->postAfter(1500ms, record("cancelled")).cancel();
    executor->post(record("ready"));

    EXPECT_EQ(executor->timerCount(), 4u);
    EXPECT_EQ(executor->nextTimerDue(), start + 1s);
    executor->advance(1s);
    EXPECT_EQ(*log, (std::vector<std::string>{"ready@0", "first@1000", "second@1000"}));
    executor->advance(4s);
    EXPECT_EQ(*log,
        (std::vector<std::string>{
            "ready@0", "first@1000", "second@1000", "middle@2000", "posted@2000", "chained@2500", "late@3000"}));
    EXPECT_EQ(executor->now(), start + 5s);
    EXPECT_FALSE(executor->hasPendingTimers());
}

TEST(ManualExecutor, RunUntilIdleRunsDueTimersButNeverMovesTime)
{
    auto executor = std::make_shared<ManualExecutor>();
    const auto start = executor->now();
    int due = 0, later = 0;
    executor->postAfter(0s, [&] { ++due; });
    executor->postAfter(1ns, [&] { ++later; });
    executor->runUntilIdle();
    EXPECT_EQ(due, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(executor->now(), start);
    EXPECT_EQ(executor->timerCount(), 1u);
}

TEST(ManualExecutor, WaitsInRealTimeForWorkPostedFromAnotherThread)
{
    auto executor = std::make_shared<ManualExecutor>();
    bool arrived = false;
    std::thread::id ranOn;
    std::thread poster([queue = executor->workQueue(), &arrived, &ranOn] {
        std::this_thread::sleep_for(5ms);
        queue->push([&] {
            arrived = true;
            ranOn = std::this_thread::get_id();
        });
    });
    EXPECT_TRUE(executor->runUntil([&] { return arrived; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    poster.join();
}

TEST(ManualExecutor, WorkPostedAfterTheExecutorIsGoneIsDroppedNotRun)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto queue = executor->workQueue();
    auto payload = std::make_shared<int>(0);
    std::weak_ptr<int> watch = payload;
    executor->post([payload] { ++*payload; });
    payload.reset();
    executor.reset(); // queued work is destroyed, not run
    EXPECT_TRUE(watch.expired());
    bool ran = false;
    EXPECT_FALSE(queue->push([&ran] { ran = true; }));
    EXPECT_FALSE(ran);
}
