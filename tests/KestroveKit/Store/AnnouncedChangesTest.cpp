#include "tests/KestroveKit/Store/LiveTestSupport.h"

#include "KestroveKit/Store/WorkspaceStoreTypes.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Paths = std::vector<std::string>;

WorkspaceChange change(std::optional<std::int64_t> projectId, std::optional<std::int64_t> taskId,
                       std::optional<std::string> requestId = std::nullopt)
{
    return WorkspaceChange{projectId, taskId, std::move(requestId)};
}

// The requests of one batch with nothing held: the company lists and the attention reload.
const Paths companyLevel = {"inbox", "overview", "project_categories", "projects"};

Paths with(Paths paths, const Paths& more)
{
    paths.insert(paths.end(), more.begin(), more.end());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class AnnouncedChangesTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // The categories come first and the Project list after them: answered at once, both
        // show up in the batch's requests.
        transport->answerAlways(HTTPMethod::get, "project_categories", HTTPResponse{200, R"({"categories":[]})"});
    }

    // Lists held for Projects 4 and 5; Tasks 7 and 9 of Project 4 and Task 12 of Project 6 in full.
    void holdBoards()
    {
        store->setTaskLists({{4, {}}, {5, {}}});
        IdTable<TaskDetail> details;
        for (auto [taskId, projectId] : {std::pair{7, 4}, std::pair{9, 4}, std::pair{12, 6}}) {
            TaskDetail detail;
            detail.id = taskId;
            detail.projectId = projectId;
            details.emplace(taskId, detail);
        }
        store->setTaskDetails(details);
    }

    // Applies a batch and gives the requests it made, sorted.
    Paths applied(std::vector<WorkspaceChange> changes)
    {
        const auto from = transport->requests().size();
        auto applying = start(store->applyChanges(std::move(changes)));
        run();
        return pathsSince(from);
    }

    void ownChangeAgo(std::int64_t taskId, Duration age) { store->ownChanges()[taskId] = executor->now() - age; }
};

TEST_F(AnnouncedChangesTest, ABurstWithinTheSettleTimeIsOneBatch)
{
    holdBoards();
    const auto from = transport->requests().size();
    store->announceChange(change(4, 7));
    EXPECT_TRUE(store->catchingUp());
    advance(100ms);
    store->announceChange(change(4, 9));
    advance(100ms);
    store->announceChange(change(5, std::nullopt));
    advance(50ms - 1ns);
    EXPECT_EQ(transport->requests().size(), from);
    EXPECT_EQ(store->announcedChanges().size(), 3u);

    advance(1ns);
    EXPECT_TRUE(store->announcedChanges().empty());
    EXPECT_EQ(pathsSince(from), with(companyLevel, {"projects/4/tasks", "projects/5/tasks", "tasks/7", "tasks/9"}));
}

TEST_F(AnnouncedChangesTest, AChangeDuringAnApplyWaitsForTheNextCycle)
{
    store->announceChange(change(std::nullopt, std::nullopt));
    advance(250ms);
    EXPECT_EQ(sentCount(HTTPMethod::get, "overview"), 1u);
    advance(50ms);
    store->announceChange(change(std::nullopt, std::nullopt));

    // The first batch ends when its reloads do; the next cycle then waits its own settle time.
    advance(1s);
    while (transport->respondAt(0, HTTPResponse{503, {}})) {
    }
    run();
    EXPECT_TRUE(store->catchingUp());
    advance(250ms - 1ns);
    EXPECT_EQ(sentCount(HTTPMethod::get, "overview"), 1u);
    advance(1ns);
    EXPECT_EQ(sentCount(HTTPMethod::get, "overview"), 2u);
    EXPECT_TRUE(store->catchingUp());

    while (transport->respondAt(0, HTTPResponse{503, {}})) {
    }
    run();
    EXPECT_FALSE(store->catchingUp());
}

TEST_F(AnnouncedChangesTest, WhatABatchReloadsFollowsWhatItsChangesName)
{
    holdBoards();
    struct Case {
        const char* name;
        std::vector<WorkspaceChange> changes;
        Paths expected;
    };
    const Case cases[] = {
        {"nothing named", {change(std::nullopt, std::nullopt)}, companyLevel},
        {"a Project", {change(4, std::nullopt)}, with(companyLevel, {"projects/4/tasks"})},
        {"a Project and a Task", {change(4, 7)}, with(companyLevel, {"projects/4/tasks", "tasks/7"})},
        {"a Task alone", {change(std::nullopt, 7)}, companyLevel},
        // A named Task that is not held in full is not asked for.
        {"a Task not held", {change(5, 30)}, with(companyLevel, {"projects/5/tasks"})},
        {"one Project twice", {change(4, 7), change(4, 9), change(4, std::nullopt)},
         with(companyLevel, {"projects/4/tasks", "tasks/7", "tasks/9"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applied(c.changes), c.expected);
        LiveTest::TearDown();
    }

    // Call transcripts are reloaded once they have been loaded.
    store->setCallTranscripts(std::vector<CallTranscript>{});
    EXPECT_EQ(applied({change(std::nullopt, std::nullopt)}), with(companyLevel, {"transcripts"}));
}

TEST_F(AnnouncedChangesTest, TheEchoTestAtItsEdges)
{
    advance(60s);
    store->client().sentRequestIds()->insert("sent-1");
    struct Case {
        const char* name;
        WorkspaceChange change;
        std::optional<Duration> ownAge; // of Task 7
        bool serverEchoesIds;
        bool echo;
    };
    const Case cases[] = {
        {"our id, our Task a minute ago", change(4, 7, "sent-1"), 60s, true, true},
        {"our id, a Task we did not change", change(4, 7, "sent-1"), std::nullopt, true, false},
        {"our id, no Task", change(4, std::nullopt, "sent-1"), 1s, true, false},
        {"another client's id, our Task", change(4, 7, "theirs"), 1s, true, false},
        {"no id, our Task 4.9 s ago", change(4, 7), 4900ms, false, true},
        {"no id, our Task 5 s ago", change(4, 7), 5s, false, false},
        {"no id once the server sends ids", change(4, 7), 1s, true, false},
        {"no id, no Task", change(4, std::nullopt), 1s, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store->ownChanges().clear();
        if (c.ownAge) ownChangeAgo(7, *c.ownAge);
        store->serverEchoesRequestIds() = c.serverEchoesIds;
        EXPECT_EQ(store->isOwnEcho(c.change), c.echo);
    }
}

TEST_F(AnnouncedChangesTest, EchoesAreDroppedAndOldOwnChangesForgottenByEveryBatch)
{
    holdBoards();
    advance(60s);
    ownChangeAgo(7, 4900ms);
    ownChangeAgo(9, 5s);
    ownChangeAgo(12, 1s);

    // All echoes: nothing is asked for, and the entry 5 s old goes all the same.
    EXPECT_EQ(applied({change(4, 7), change(6, 12)}), Paths{});
    EXPECT_FALSE(store->ownChanges().contains(9));
    EXPECT_TRUE(store->ownChanges().contains(7));

    // An id in the batch is trusted at once: the change without one is no echo any more.
    EXPECT_EQ(applied({change(std::nullopt, 30, "theirs"), change(4, 7)}),
              with(companyLevel, {"projects/4/tasks", "tasks/7"}));
    EXPECT_TRUE(store->serverEchoesRequestIds());
}

TEST_F(AnnouncedChangesTest, APollReloadsWhatIsHeldAndTheShownTask)
{
    // Nothing held: the company level only.
    const auto from = transport->requests().size();
    auto polling = start(store->pollRefresh());
    run();
    EXPECT_EQ(pathsSince(from), companyLevel);
    LiveTest::TearDown();

    holdBoards();
    ProjectDetail project;
    project.id = 6;
    store->setProjectDetails({{6, project}});
    store->shownTask() = [] { return std::optional<std::int64_t>(12); };
    const auto next = transport->requests().size();
    auto again = start(store->pollRefresh());
    run();
    const Paths everything =
        with(companyLevel, {"projects/4/tasks", "projects/5/tasks", "projects/6", "projects/6/tasks", "tasks/12"});
    EXPECT_EQ(pathsSince(next), everything);
    LiveTest::TearDown();

    // The shown Task changed here a moment ago is taken for our own echo; its Project still
    // catches up.
    advance(10s);
    ownChangeAgo(12, 1s);
    const auto last = transport->requests().size();
    auto third = start(store->pollRefresh());
    run();
    EXPECT_EQ(pathsSince(last),
              with(companyLevel, {"projects/4/tasks", "projects/5/tasks", "projects/6", "projects/6/tasks"}));
}

TEST_F(AnnouncedChangesTest, ACompanySwitchDropsChangesStillSettling)
{
    holdBoards();
    const auto from = transport->requests().size();
    store->announceChange(change(4, 7));
    advance(100ms);
    store->reset();
    advance(150ms);
    EXPECT_EQ(transport->requests().size(), from);
    EXPECT_FALSE(store->catchingUp());
}

} // namespace
} // namespace kestrove::test
