#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

Task<void> observeCancellation(Log log)
{
    auto flag = currentCancellation();
    auto registration = onCancel([log] { log->push_back("callback"); });
    auto removed = onCancel([log] { log->push_back("removed callback ran"); });
    removed.reset();
    log->push_back(isCancelled() ? "cancelled early" : "running");
    try {
        co_await sleepFor(1h);
    } catch (const Cancelled& cancelled) {
        log->push_back(std::string("sleep threw ") + cancelled.what());
    }
    log->push_back(isCancelled() && flag->isCancelled() ? "flag raised" : "flag down");
    try {
        checkCancellation();
    } catch (const Cancelled&) {
        log->push_back("check threw");
    }
    try {
        co_await sleepFor(0s);
    } catch (const Cancelled&) {
        log->push_back("next sleep threw");
    }
}

Task<void> spawnChildren(Log log)
{
    auto child = spawnChild(sleepLogging(log, "spawned child", 1h));
    std::vector<Task<void>> children;
    children.push_back(sleepLogging(log, "whenAll child", 1h));
    co_await whenAll(std::move(children));
}

Task<void> parentOutlivesCancelledChild(Log log)
{
    auto child = spawnChild(sleepLogging(log, "child", 1h));
    co_await sleepFor(1s);
    child.cancel();
    co_await sleepFor(1s);
    log->push_back(isCancelled() ? "parent cancelled" : "parent fine");
    log->push_back(endedCancelled(child) ? "child ended cancelled" : "child still running");
}

Task<void> awaitHandleLogging(Log log, TaskHandle<int> handle)
{
    try {
        log->push_back("got " + std::to_string(co_await handle));
    } catch (const Cancelled&) {
        log->push_back("awaiter cancelled");
    }
}

} // namespace

TEST(Cancellation, EndsASleepAtOnceWithoutMovingTime)
{
    auto executor = std::make_shared<ManualExecutor>();
    const auto start = executor->now();
    auto log = makeLog();
    auto handle = spawn(executor, observeCancellation(log));
    executor->runUntilIdle();
    EXPECT_EQ(executor->timerCount(), 1u);
    handle.cancel();
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(executor->now(), start);
    EXPECT_EQ(executor->timerCount(), 0u);
    EXPECT_EQ(*log,
        (std::vector<std::string>{
            "running", "callback", "sleep threw cancelled", "flag raised", "check threw", "next sleep threw"}));
}

// Registrations made once cancelled run at once, like platform::Cancellation's.
TEST(Cancellation, ATaskCancelledBeforeItStartsStillRunsAndItsFirstSleepThrows)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, observeCancellation(log));
    handle.cancel();
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(*log,
        (std::vector<std::string>{
            "callback", "removed callback ran", "cancelled early", "sleep threw cancelled", "flag raised", "check threw", "next sleep threw"}));
}

TEST(Cancellation, ReachesSpawnedAndWhenAllChildren)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto parent = spawn(executor, spawnChildren(log));
    executor->advance(1s);
    parent.cancel();
    executor->runUntilIdle();
    EXPECT_TRUE(endedCancelled(parent));
    std::sort(log->begin(), log->end());
    EXPECT_EQ(*log, (std::vector<std::string>{"spawned child cancelled", "whenAll child cancelled"}));
    EXPECT_EQ(executor->liveTaskCount(), 0u);
}

TEST(Cancellation, CancellingAChildLeavesItsParentRunning)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto parent = spawn(executor, parentOutlivesCancelledChild(log));
    executor->advance(2s);
    ASSERT_TRUE(parent.done());
    EXPECT_NO_THROW(parent.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"child cancelled", "parent fine", "child ended cancelled"}));
}

TEST(Cancellation, AnAwaiterCancelledFirstStopsWaitingAndTheAwaitedTaskCarriesOn)
{
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto awaited = spawn(executor, valueAfter(10s, 42));
    auto impatient = spawn(executor, awaitHandleLogging(log, awaited));
    auto patient = spawn(executor, awaitHandleLogging(log, awaited));
    executor->advance(1s);
    impatient.cancel();
    executor->runUntilIdle();
    EXPECT_TRUE(impatient.done());
    EXPECT_EQ(*log, (std::vector<std::string>{"awaiter cancelled"}));
    EXPECT_FALSE(awaited.done());
    executor->advance(9s);
    EXPECT_EQ(awaited.result(), 42);
    EXPECT_EQ(*log, (std::vector<std::string>{"awaiter cancelled", "got 42"}));
}

namespace {

inline TaskLocal<std::string> requestLabel{"none"};
inline TaskLocal<int> depth{0};

Task<void> recordLocals(Log log, std::string name)
{
    log->push_back(name + ":" + requestLabel.get() + "/" + std::to_string(depth.get()));
    co_await sleepFor(1s); // bindings hold across suspensions
    log->push_back(name + " after sleep:" + requestLabel.get() + "/" + std::to_string(depth.get()));
}

Task<void> childWithOwnBinding(Log log)
{
    co_await depth.withValue(2, recordLocals(log, "rebound child"));
    log->push_back("rebound child after its binding:" + std::to_string(depth.get()));
}

Task<void> bodyWithLabel(Log log)
{
    auto spawned = spawnChild(recordLocals(log, "spawned"));
    std::vector<Task<void>> children;
    children.push_back(childWithOwnBinding(log));
    children.push_back(recordLocals(log, "sibling"));
    co_await whenAll(std::move(children));
    co_await recordLocals(log, "inline");
    co_await spawned;
}

Task<void> parentWithLocals(Log log)
{
    co_await requestLabel.withValue("load", bodyWithLabel(log));
    log->push_back("parent after binding:" + requestLabel.get());
}

} // namespace

TEST(TaskLocals, ChildrenInheritBindingsAndTheirOwnBindingsDoNotLeak)
{
    EXPECT_EQ(requestLabel.get(), "none");
    auto executor = std::make_shared<ManualExecutor>();
    auto log = makeLog();
    auto handle = spawn(executor, parentWithLocals(log));
    executor->advance(10s);
    ASSERT_TRUE(handle.done());
    EXPECT_NO_THROW(handle.result());
    std::vector<std::string> expected{
        "spawned:load/0",
        "rebound child:load/2",
        "sibling:load/0",
        "spawned after sleep:load/0",
        "rebound child after sleep:load/2",
        "rebound child after its binding:0",
        "sibling after sleep:load/0",
        "inline:load/0",
        "inline after sleep:load/0",
        "parent after binding:none",
    };
    EXPECT_EQ(*log, expected);
}
