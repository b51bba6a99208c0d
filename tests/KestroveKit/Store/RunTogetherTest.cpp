/*
 * Drives the store's runTogether while the test holds every request by hand. Each load writes its
 * start, its applied value and its end to a shared log, and the wrapper adds "together" once the
 * whole group has been awaited. Tests alternate run() with transport->respond(), so the log shows
 * which step waited for which answer.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// The parameters are taken by value because the coroutine outlives the call: the vector of paths
// in loads() is gone before the body runs.
Task<void> loadNamed(std::shared_ptr<WorkspaceStore> store, std::string path, Log log)
{
    log->push_back("start " + path);
    CachedLoad<Named> load;
    load.endpoint = namedEndpoint(path);
    load.apply = [log, path](Named value) { log->push_back(path + "=" + value.name); };
    co_await store->loadCached(std::move(load));
    log->push_back("end " + path);
}

Task<void> together(std::shared_ptr<WorkspaceStore> store, std::vector<Task<void>> loads, Log log)
{
    co_await store->runTogether(std::move(loads));
    log->push_back("together");
}

Task<void> quietly(std::shared_ptr<WorkspaceStore> store, std::vector<Task<void>> loads, Log log)
{
    // The body of together runs inside the binding, since a Task does not start when its function
    // is called.
    co_await WorkspaceStore::quietLoads.withValue(true, together(store, std::move(loads), log));
}

class RunTogetherTest : public StoreTest {
protected:
    Log log = makeLog();

    // Only builds the tasks. Nothing is logged until they are run, which lets a test reset the
    // store between building and starting.
    std::vector<Task<void>> loads(std::vector<std::string> paths)
    {
        std::vector<Task<void>> tasks;
        for (auto& path : paths) tasks.push_back(loadNamed(store, path, log));
        return tasks;
    }
};

TEST_F(RunTogetherTest, NoLoadsReturnAtOnceAndOneIsAwaitedWhateverTheEpoch)
{
    auto none = start(together(store, {}, log));
    run();
    EXPECT_TRUE(none.done());
    EXPECT_EQ(*log, (std::vector<std::string>{"together"}));

    log->clear();
    auto one = loads({"a"});
    store->reset();
    auto handle = start(together(store, std::move(one), log));
    run();
    transport->respond(HTTPMethod::get, "a", 200, namedBody("x"));
    run();
    // The load checks the epoch it starts under itself.
    EXPECT_EQ(*log, (std::vector<std::string>{"start a", "a=x", "end a", "together"}));
}

TEST_F(RunTogetherTest, ChildrenThatReachTheThreadAfterACompanyChangeDoNotRun)
{
    auto handle = start(together(store, loads({"a", "b"}), log));
    // Queued before the executor runs, so the reset takes effect before either child has logged
    // its start. The group itself still finishes.
    executor->post([store = store] { store->reset(); });
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(*log, (std::vector<std::string>{"together"}));
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(RunTogetherTest, LoadsInterleaveAndAFailureStopsNoneOfThem)
{
    auto handle = start(together(store, loads({"a", "b", "c"}), log));
    run();
    EXPECT_EQ(transport->heldCount(), 3u);
    transport->respond(HTTPMethod::get, "b", 500);
    run();
    EXPECT_FALSE(handle.done());
    transport->respond(HTTPMethod::get, "c", 200, namedBody("see"));
    transport->respond(HTTPMethod::get, "a", 200, namedBody("ay"));
    run();
    EXPECT_TRUE(handle.done());
    auto seen = *log;
    EXPECT_EQ(seen.back(), "together");
    // "together" was checked as last before sorting; the order among the three loads is left open.
    // "end b" without a "b=" entry shows that loadCached returns normally after the 500 and skips
    // apply.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a=ay", "c=see", "end a", "end b", "end c", "start a", "start b",
                                              "start c", "together"}));
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 500);
}

TEST_F(RunTogetherTest, TheQuietFlagReachesEveryChild)
{
    auto handle = start(quietly(store, loads({"a", "b"}), log));
    run();
    transport->respond(HTTPMethod::get, "a", 500);
    // A body that cannot be decoded is a second kind of failure, next to the 500.
    transport->respond(HTTPMethod::get, "b", 200, "not json");
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_FALSE(store->lastError());
    // Outside the binding the same failure reports.
    auto loud = start(together(store, loads({"a"}), log));
    run();
    transport->respond(HTTPMethod::get, "a", 500);
    run();
    EXPECT_TRUE(store->lastError());
}

} // namespace
} // namespace kestrove::test
