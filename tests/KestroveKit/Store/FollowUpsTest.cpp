/*
 * Checks the follow-up reloads that the store runs after a change to refresh what it already
 * holds. Each test schedules work, lets the executor run, and compares the paths that reached the
 * in-memory transport; the fixture remembers how far it has read, so each check sees just the
 * traffic since the one before. Requests stay held until a test answers them, which is how a pass
 * is kept open or brought to its end. The job handle in the store tells whether a pass is still
 * due or running.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kestrove::test {
namespace {

class FollowUpsTest : public LoadsTest {
protected:
    void holdHistory(std::int64_t taskId)
    {
        store->editHistories([&](HistoryTable& histories) { histories[HistoryScope::task(taskId)] = HistoryFeed{}; });
    }
    void holdList(std::int64_t projectId)
    {
        store->editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) { lists[projectId] = {}; });
    }
    // The paths asked for since the last call.
    std::vector<std::string> newRequests()
    {
        const auto all = transport->requests();
        std::vector<std::string> paths;
        for (auto request = all.begin() + static_cast<std::ptrdiff_t>(seen_); request != all.end(); ++request)
            paths.push_back(apiPath(*request));
        // Moves the mark past everything just read, so a second call without new traffic gives an
        // empty list.
        seen_ = all.size();
        return paths;
    }
    // Ignores order but keeps duplicates, so a path asked for twice fails a check that a plain set
    // would pass.
    static std::multiset<std::string> asSet(const std::vector<std::string>& paths) { return {paths.begin(), paths.end()}; }
    void failAllHeld()
    {
        // Each answer takes the first request off the held ones, so the loop ends once none is
        // left.
        while (transport->respondAt(0, HTTPResponse{503, ""})) {
        }
        // What these answers set off is sent only here, after the loop, and so stays held for the
        // next call.
        run();
    }

private:
    std::size_t seen_ = 0;
};

TEST_F(FollowUpsTest, ChangesOfOneStretchShareOnePassThatReloadsOnlyWhatIsHeld)
{
    holdHistory(3);
    holdHistory(7);
    holdList(1);
    store->setCallTranscripts(std::vector<CallTranscript>{});
    store->scheduleFollowUps({}, 7, 1);
    store->scheduleFollowUps({}, 3, 1);
    // Neither history 9 nor list 2 is held, so this call adds no path of its own, and project 1,
    // named twice above, is reloaded once.
    store->scheduleFollowUps({}, 9, 2);
    EXPECT_TRUE(store->followUpTask());
    EXPECT_TRUE(newRequests().empty());

    run();
    const auto paths = newRequests();
    EXPECT_EQ(asSet(paths), (std::multiset<std::string>{"overview", "inbox", "transcripts", "tasks/3/history",
                                                         "tasks/7/history", "projects/1/tasks"}));
    // Histories go out by ascending task id, although 7 was scheduled before 3.
    EXPECT_LT(std::find(paths.begin(), paths.end(), "tasks/3/history"),
              std::find(paths.begin(), paths.end(), "tasks/7/history"));

    failAllHeld();
    EXPECT_TRUE(newRequests().empty());
    EXPECT_FALSE(store->followUpTask());
}

TEST_F(FollowUpsTest, ScheduleDuringAPassRunsOneMorePassAndTheWaitCoversIt)
{
    auto idle = start(store->waitForFollowUps());
    run();
    EXPECT_TRUE(idle.done());

    holdList(1);
    store->scheduleFollowUps({}, std::nullopt, 1);
    run();
    EXPECT_EQ(asSet(newRequests()), (std::multiset<std::string>{"overview", "inbox", "projects/1/tasks"}));
    const auto runner = *store->followUpTask();
    auto waiter = start(store->waitForFollowUps());
    // The set names the kinds to leave out. The first pass has already asked for the inbox, so the
    // second one asks only for the overview and the list.
    store->scheduleFollowUps({Attention::inbox}, std::nullopt, 1);
    run();
    EXPECT_EQ(*store->followUpTask(), runner);
    EXPECT_TRUE(newRequests().empty());

    failAllHeld();
    EXPECT_EQ(asSet(newRequests()), (std::multiset<std::string>{"overview", "projects/1/tasks"}));
    EXPECT_FALSE(waiter.done());
    failAllHeld();
    EXPECT_TRUE(waiter.done());
    EXPECT_FALSE(store->followUpTask());

    store->scheduleFollowUps({}, std::nullopt, std::nullopt);
    ASSERT_TRUE(store->followUpTask());
    // The old job ended with its last pass, so a later schedule has to start a new one.
    EXPECT_FALSE(*store->followUpTask() == runner);
    run();
    failAllHeld();
}

TEST_F(FollowUpsTest, LeftOutKindsAndUnheldTranscriptsAreNotReloaded)
{
    for (const bool transcriptsHeld : {false, true}) {
        SCOPED_TRACE(transcriptsHeld);
        if (transcriptsHeld) store->setCallTranscripts(std::vector<CallTranscript>{});
        store->scheduleFollowUps({Attention::inbox}, std::nullopt, std::nullopt);
        run();
        std::multiset<std::string> expected{"overview"};
        if (transcriptsHeld) expected.insert("transcripts");
        EXPECT_EQ(asSet(newRequests()), expected);
        // Ends this round's pass, so the next round starts its own instead of joining it.
        failAllHeld();
    }
}

TEST_F(FollowUpsTest, FailedReloadsStayQuiet)
{
    const auto shown = WorkspaceError::offline();
    store->setLastError(shown);
    holdHistory(3);
    store->scheduleFollowUps({}, 3, std::nullopt);
    run();
    // Three kinds of failure in one pass: a server error, an unreadable body and a refused
    // request. None may replace the error already shown.
    transport->respond(HTTPMethod::get, "overview", 500, "");
    transport->respond(HTTPMethod::get, "inbox", 200, "not json");
    transport->respond(HTTPMethod::get, "tasks/3/history", 422, "");
    run();
    EXPECT_EQ(store->lastError(), shown);
    EXPECT_FALSE(store->followUpTask());
}

TEST_F(FollowUpsTest, CompanySwitchDropsWhatWasPending)
{
    holdHistory(7);
    holdList(1);
    store->scheduleFollowUps({}, 7, 1);
    store->reset();
    run();
    EXPECT_TRUE(newRequests().empty());
    EXPECT_FALSE(store->followUpTask());
}

} // namespace
} // namespace kestrove::test
