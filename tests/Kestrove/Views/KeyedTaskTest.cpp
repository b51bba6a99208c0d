/*
 * Checks that work tied to a view and a key runs while the view is shown, restarts when the key
 * changes and is cancelled when the view is hidden or deleted. The fixture's executor has a
 * hand-driven clock, so nothing moves on until a test calls runUntilIdle or advance. Each run
 * writes its start and its end or cancellation to a shared log, and the tests drain that log after
 * a step to see what the step caused. The last test covers a sleep that cancellation wakes without
 * an exception.
 */
#include "Kestrove/Views/KeyedTask.h"

#include "KestroveKit/Async/Async.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace kestrove::app {
namespace {

using KeyedRunLog = std::vector<std::string>;

// Starts, then waits ten seconds before it ends; says how it ended.
Task<void> keyedRun(std::shared_ptr<KeyedRunLog> log, int key)
{
    // The log is a by-value parameter, so the coroutine frame keeps it alive while the run is
    // suspended.
    log->push_back("start " + std::to_string(key));
    try {
        co_await sleepFor(10s);
    } catch (const Cancelled&) {
        log->push_back("cancel " + std::to_string(key));
        // Rethrown so that the run still ends as cancelled and does not go on to the end note.
        throw;
    }
    log->push_back("end " + std::to_string(key));
}

class KeyedTaskTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<KeyedRunLog> log = std::make_shared<KeyedRunLog>();
    test::QtMessageGuard messages;

    KeyedTask<int>* attach(QWidget& view, int key, KeyedTaskStart start = KeyedTaskStart::onDisplay)
    {
        // The lambda is not a coroutine: it hands its pointer to keyedRun, whose frame takes its
        // own copy, so a run does not lean on the lambda's captures.
        return new KeyedTask<int>(view, executor, key, [log = log](int k) { return keyedRun(log, k); }, start);
    }
    // What happened since the last look.
    KeyedRunLog happened()
    {
        executor->runUntilIdle();
        // Emptying the log as it is read makes each check see only the steps since the one before.
        return std::exchange(*log, {});
    }
    // The same, where the order does not matter: a cancelled run ends at its next step, which may
    // come after the first step of the run that replaced it.
    KeyedRunLog happenedInAnyOrder()
    {
        auto steps = happened();
        std::sort(steps.begin(), steps.end());
        return steps;
    }
    void TearDown() override { EXPECT_TRUE(messages.takeMessages().empty()); }
};

TEST_F(KeyedTaskTest, StartsOnDisplayRestartsOnANewKeyAndStopsWhenHidden)
{
    QWidget window;
    auto* view = new QWidget(&window);
    auto* task = attach(*view, 1);
    EXPECT_EQ(happened(), KeyedRunLog{});
    EXPECT_FALSE(task->running());

    window.show();
    EXPECT_EQ(happened(), KeyedRunLog{"start 1"});
    EXPECT_TRUE(task->running());

    // Setting the key it already has leaves the run alone.
    task->setKey(1);
    EXPECT_EQ(happened(), KeyedRunLog{});
    task->setKey(2);
    EXPECT_EQ(happenedInAnyOrder(), (KeyedRunLog{"cancel 1", "start 2"}));

    // Hidden with its window, then hidden by itself: each display starts one run.
    window.hide();
    EXPECT_EQ(happened(), KeyedRunLog{"cancel 2"});
    EXPECT_FALSE(task->running());
    // A key set while hidden starts nothing but is kept: the next display runs 3, not 2.
    task->setKey(3);
    EXPECT_EQ(happened(), KeyedRunLog{});
    window.show();
    EXPECT_EQ(happened(), KeyedRunLog{"start 3"});
    view->hide();
    EXPECT_EQ(happened(), KeyedRunLog{"cancel 3"});
    view->show();
    EXPECT_EQ(happened(), KeyedRunLog{"start 3"});

    executor->advance(10s);
    EXPECT_EQ(happened(), KeyedRunLog{"end 3"});
    EXPECT_FALSE(task->running());
}

TEST_F(KeyedTaskTest, AViewGoingAwayCancelsItsRun)
{
    QWidget window;
    auto* view = new QWidget(&window);
    attach(*view, 7);
    window.show();
    EXPECT_EQ(happened(), KeyedRunLog{"start 7"});
    delete view;
    EXPECT_EQ(happened(), KeyedRunLog{"cancel 7"});
    // The cancelled coroutine has finished by now, rather than just been told to stop.
    EXPECT_EQ(executor->liveTaskCount(), 0u);
}

TEST_F(KeyedTaskTest, AViewAlreadyShownStartsAtOnce)
{
    QWidget window;
    window.show();
    attach(window, 4);
    EXPECT_EQ(happened(), KeyedRunLog{"start 4"});
}

TEST_F(KeyedTaskTest, NotOnFirstDisplayStartsOnlyOnKeyChangesWhileShown)
{
    QWidget window;
    auto* task = attach(window, 1, KeyedTaskStart::onKeyChangeOnly);
    window.show();
    EXPECT_EQ(happened(), KeyedRunLog{});
    task->setKey(2);
    EXPECT_EQ(happened(), KeyedRunLog{"start 2"});
    task->setKey(3);
    EXPECT_EQ(happenedInAnyOrder(), (KeyedRunLog{"cancel 2", "start 3"}));
    window.hide();
    EXPECT_EQ(happened(), KeyedRunLog{"cancel 3"});
    // A change while hidden, then a new display: still nothing until the key changes again.
    task->setKey(4);
    window.show();
    EXPECT_EQ(happened(), KeyedRunLog{});
    task->setKey(5);
    EXPECT_EQ(happened(), KeyedRunLog{"start 5"});
}

Task<void> sleepThenNote(std::shared_ptr<KeyedRunLog> log)
{
    co_await sleepIgnoringCancellation(5s);
    // The sleep returns normally either way, so the flag is what tells the two endings apart.
    log->push_back(isCancelled() ? "woke cancelled" : "woke");
}

TEST_F(KeyedTaskTest, ASleepIgnoringCancellationEndsEarlyWithoutThrowing)
{
    const auto start = executor->now();
    const auto left = spawn(executor, sleepThenNote(log));
    const auto cancelled = spawn(executor, sleepThenNote(log));
    executor->runUntilIdle();
    executor->advance(2s);
    cancelled.cancel();
    EXPECT_EQ(happened(), KeyedRunLog{"woke cancelled"});
    EXPECT_NO_THROW(cancelled.result());
    // The clock stood at 2s when the other task was cancelled; 3s more brings this one to its full
    // 5s.
    executor->advance(3s);
    EXPECT_EQ(happened(), KeyedRunLog{"woke"});
    EXPECT_TRUE(left.done());
    EXPECT_EQ(executor->now() - start, 5s);
}

} // namespace
} // namespace kestrove::app
