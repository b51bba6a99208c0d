#include "AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace kestrove;
using namespace kestrove::test;

namespace {

Task<int> failsLater(Duration delay)
{
    co_await sleepFor(delay);
    throw std::runtime_error("spawned failure");
}

Task<void> awaitAndLog(Log log, std::string name, TaskHandle<int> handle)
{
    try {
        log->push_back(name + " got " + std::to_string(co_await handle));
    } catch (const std::runtime_error& error) {
        log->push_back(name + " caught " + error.what());
    }
}

} // namespace

TEST(TaskHandle, IsAwaitedByManyTasksEachResumedByAPost)
{
    struct Case {
        const char* name;
        bool fails;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"value", false, {"a got 5", "b got 5"}},
        {"exception", true, {"a caught spawned failure", "b caught spawned failure"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto executor = std::make_shared<ManualExecutor>();
        auto log = makeLog();
        auto handle = c.fails ? spawn(executor, failsLater(1s)) : spawn(executor, valueAfter(1s, 5));
        auto first = spawn(executor, awaitAndLog(log, "a", handle));
        auto second = spawn(executor, awaitAndLog(log, "b", handle));
        executor->advance(1s - 1ns);
        EXPECT_FALSE(handle.done());
        EXPECT_TRUE(log->empty());
        executor->advance(1ns);
        EXPECT_TRUE(handle.done());
        EXPECT_TRUE(first.done() && second.done());
        EXPECT_EQ(*log, c.expected);
        // A late awaiter sees the same outcome.
        auto late = spawn(executor, awaitAndLog(log, "late", handle));
        executor->runUntilIdle();
        EXPECT_EQ(log->size(), 3u);
        EXPECT_EQ(log->back().substr(0, 5), "late ");
    }
}

TEST(TaskHandle, ReportsDoneAndRefusesResultBeforeThen)
{
    auto executor = std::make_shared<ManualExecutor>();
    TaskHandle<int> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.done());
    auto handle = spawn(executor, valueAfter(1s, 9));
    EXPECT_FALSE(handle.done());
    EXPECT_THROW(handle.result(), std::logic_error);
    executor->advance(1s);
    EXPECT_EQ(handle.result(), 9);
    handle.cancel(); // after the end: nothing to cancel
    EXPECT_EQ(handle.result(), 9);
}
