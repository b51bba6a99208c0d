#include "KestroveKit/Agents/SingleRun.h"
#include "KestroveKit/Async/Async.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace kestrove {
namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

Task<void> sleepingJob(Log log, std::string name, Duration length)
{
    log->push_back(name + " start");
    co_await sleepFor(length);
    log->push_back(name + " end");
}

SingleRun::Job job(Log log, std::string name, Duration length = 10s)
{
    return [log, name, length] { return sleepingJob(log, name, length); };
}

class SingleRunTest : public ::testing::Test {
protected:
    TaskHandle<bool> call(bool keepIfBusy, std::string name, Duration length = 10s)
    {
        auto handle = spawn(executor, runs->run(keepIfBusy, job(log, std::move(name), length)));
        executor->runUntilIdle();
        return handle;
    }

    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<SingleRun> runs = SingleRun::make();
    Log log = std::make_shared<std::vector<std::string>>();
};

TEST_F(SingleRunTest, CallsOneAfterAnotherBothRun)
{
    auto first = call(false, "a");
    executor->advance(10s);
    ASSERT_TRUE(first.done());
    EXPECT_TRUE(first.result());
    auto second = call(false, "b");
    executor->advance(10s);
    EXPECT_TRUE(second.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"a start", "a end", "b start", "b end"}));
}

TEST_F(SingleRunTest, BusyCallsAreDroppedOrCollapseIntoOneFollowUp)
{
    auto first = call(false, "a");
    auto dropped = call(false, "dropped");
    ASSERT_TRUE(dropped.done());
    EXPECT_FALSE(dropped.result());
    auto kept1 = call(true, "k1");
    auto kept2 = call(true, "k2");
    auto kept3 = call(true, "k3");
    for (auto* handle : {&kept1, &kept2, &kept3}) {
        ASSERT_TRUE(handle->done());
        EXPECT_FALSE(handle->result());
    }
    executor->advance(10s);
    EXPECT_FALSE(first.done()); // the follow-up runs within the first call
    // A request kept while the follow-up itself runs gives one more.
    auto late = call(true, "late");
    EXPECT_FALSE(late.result());
    executor->advance(10s);
    EXPECT_FALSE(first.done());
    executor->advance(10s);
    ASSERT_TRUE(first.done());
    EXPECT_TRUE(first.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"a start", "a end", "k3 start", "k3 end", "late start", "late end"}));

    // Idle again: the next call starts at once.
    auto next = call(false, "n", 1s);
    EXPECT_EQ(log->back(), "n start");
    executor->advance(1s);
    EXPECT_TRUE(next.result());
}

TEST_F(SingleRunTest, ACancelledCallerStillWaitsForItsJobAndItsFollowUps)
{
    auto first = call(false, "a");
    auto kept = call(true, "k");
    first.cancel();
    executor->runUntilIdle();
    EXPECT_FALSE(first.done());
    // Its job still runs: nothing starts beside it.
    auto beside = call(false, "beside");
    ASSERT_TRUE(beside.done());
    EXPECT_FALSE(beside.result());
    executor->advance(10s);
    EXPECT_FALSE(first.done());
    executor->advance(10s);
    ASSERT_TRUE(first.done());
    EXPECT_TRUE(first.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"a start", "a end", "k start", "k end"}));
}

Task<void> failingJob()
{
    co_await sleepFor(1s);
    throw std::runtime_error("job failed");
}

TEST_F(SingleRunTest, AFailingJobDoesNotBlockLaterRuns)
{
    auto failing = spawn(executor, runs->run(false, [] { return failingJob(); }));
    executor->runUntilIdle();
    auto kept = call(true, "kept");
    executor->advance(1s);
    ASSERT_TRUE(failing.done());
    EXPECT_THROW(failing.result(), std::runtime_error);
    auto after = call(false, "after", 1s);
    executor->advance(1s);
    EXPECT_TRUE(after.result());
    EXPECT_EQ(*log, (std::vector<std::string>{"after start", "after end"}));
}

} // namespace
} // namespace kestrove
