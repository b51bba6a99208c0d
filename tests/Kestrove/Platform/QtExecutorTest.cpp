#include "Kestrove/Platform/QtExecutor.h"

#include "KestroveKit/Async/Async.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using kestrove::app::QtExecutor;

namespace {

kestrove::Task<int> sleepThenWorkOffMain()
{
    co_await kestrove::sleepFor(2ms);
    const int worked = co_await kestrove::offMain([] { return 20; });
    co_return worked + 1;
}

kestrove::Task<void> sleepLong(bool* finished)
{
    co_await kestrove::sleepFor(1h);
    *finished = true;
}

// Keeps the last owner of its own executor, as a task holding a store does once the app has gone.
kestrove::Task<void> holdingItsExecutor(std::shared_ptr<QtExecutor> executor, bool afterTimer, bool* finished)
{
    if (afterTimer)
        co_await kestrove::sleepFor(1ms);
    else
        co_await kestrove::offMain([] { return 0; });
    *finished = true;
    (void)executor;
}

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(QtExecutor, RunsPostsInOrderOnTheMainThreadWhoeverPosts)
{
    auto executor = std::make_shared<QtExecutor>();
    std::vector<int> order;
    bool allOnMain = true;
    auto note = [&](int step) {
        allOnMain = allOnMain && onMainThread();
        order.push_back(step);
    };
    executor->post([&] {
        note(1);
        executor->post([&] { note(4); });
    });
    executor->post([&] { note(2); });
    std::thread([&] { executor->post([&] { note(3); }); }).join();
    EXPECT_TRUE(order.empty()); // nothing runs outside the event loop

    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(allOnMain);
}

TEST(QtExecutor, TimersRunByDueTimeAndACancelledOneNeverRuns)
{
    auto executor = std::make_shared<QtExecutor>();
    std::vector<std::string> fired;
    const auto posted = executor->now();
    kestrove::TimePoint lastAt;
    // Far enough after the others that a stalled test process cannot post them past it.
    executor->postAfter(200ms, [&] {
        lastAt = executor->now();
        fired.push_back("last");
    });
    auto cancelled = executor->postAfter(1ms, [&] { fired.push_back("cancelled"); });
    executor->postAfter(5ms, [&] {
        fired.push_back("first");
        executor->postAfter(0ms, [&] { fired.push_back("posted by first"); });
    });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.pending());

    ASSERT_TRUE(QTest::qWaitFor([&] { return fired.size() == 3; }));
    // Under load both timers can be due at once, and then "last" is due before the timer "first"
    // posts, so only the order of the first two timers is fixed.
    EXPECT_EQ(fired.front(), "first");
    EXPECT_EQ(std::ranges::count(fired, "last"), 1);
    EXPECT_EQ(std::ranges::count(fired, "posted by first"), 1);
    EXPECT_GE(lastAt - posted, 200ms); // never early on the executor's own clock
}

TEST(QtExecutor, RunsAKitTaskToCompletion)
{
    auto executor = std::make_shared<QtExecutor>();
    auto handle = kestrove::spawn(executor, sleepThenWorkOffMain());
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle.done(); }));
    EXPECT_EQ(handle.result(), 21);
    EXPECT_EQ(executor->liveTaskCount(), 0u);
}

TEST(QtExecutor, DestroyingItDropsQueuedWorkTimersAndUnfinishedTasks)
{
    bool ran = false, finished = false;
    kestrove::TaskHandle<void> sleeper;
    {
        auto executor = std::make_shared<QtExecutor>();
        sleeper = kestrove::spawn(executor, sleepLong(&finished));
        ASSERT_TRUE(QTest::qWaitFor([&] { return executor->liveTaskCount() == 1 && !executor->workQueue()->size(); }));
        executor->post([&] { ran = true; });
        executor->postAfter(1ms, [&] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(finished);
    ASSERT_TRUE(sleeper.done());
    EXPECT_THROW(sleeper.result(), kestrove::Cancelled);
}

// The task's end frees the frame and with it the executor, from inside the executor's own work:
// nothing of the executor may be touched afterwards.
TEST(QtExecutor, ATaskMayHoldTheLastOwnerOfItsExecutor)
{
    for (const bool afterTimer : {false, true}) {
        bool finished = false;
        std::weak_ptr<QtExecutor> watch;
        {
            auto executor = std::make_shared<QtExecutor>();
            watch = executor;
            auto held = executor;
            kestrove::spawn(executor, holdingItsExecutor(std::move(held), afterTimer, &finished));
        }
        EXPECT_FALSE(watch.expired());
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished && watch.expired(); })) << afterTimer;
        QCoreApplication::processEvents();
    }
}

} // namespace

// Qt's own timers stop while the computer sleeps; the executor's clock does not. A clock moved by
// hand stands in for both a sleep (it jumps) and a clock that lags Qt's (it stands still).
TEST(QtExecutor, TimersRunByItsClockNotByQtTimers)
{
    auto offset = std::make_shared<std::atomic<std::int64_t>>(0);
    const auto start = kestrove::continuousNow();
    auto frozen = std::make_shared<std::atomic<bool>>(true);
    auto executor = std::make_shared<QtExecutor>([=] {
        return *frozen ? start + std::chrono::nanoseconds(offset->load())
                       : kestrove::continuousNow() + std::chrono::nanoseconds(offset->load());
    });
    bool shortFired = false;
    executor->postAfter(5ms, [&] { shortFired = true; });
    QTest::qWait(30);
    EXPECT_FALSE(shortFired); // Qt's timer is done, but not the executor's clock
    offset->store(std::chrono::nanoseconds(5ms).count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shortFired; }));

    // A timer an hour away, then the clock jumps past it as on waking from a sleep.
    bool longFired = false;
    executor->postAfter(1h, [&] { longFired = true; });
    *frozen = false;
    QTest::qWait(20);
    EXPECT_FALSE(longFired);
    offset->store(std::chrono::nanoseconds(2h).count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return longFired; }));
}

TEST(QtExecutor, ItsDefaultClockIsTheOneThatCountsThroughSleep)
{
    QtExecutor executor;
    const auto before = kestrove::continuousNow();
    const auto read = executor.now();
    EXPECT_GE(read, before);
    EXPECT_LE(read, kestrove::continuousNow());
}
