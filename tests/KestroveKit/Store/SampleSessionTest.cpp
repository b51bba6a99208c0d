/*
 * Runs a whole WorkspaceStore on the sample transport, once by signing in and loading as a user
 * would, and once by seeding the samples directly. Executor and wall clock are under the test's
 * control, and store and transport share that clock, so dates in the generated content can be
 * compared exactly. Loading leaves the store online and changes are refused; seeding leaves it
 * offline. A final test checks that a preview store comes ready filled.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/Store/SampleContent.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/KestroveKit/Store/SampleTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

// A store over the sample transport, as the app builds one for the sample data: no snapshot
// cache, memory-only token and company, no live channel.
class SampleSessionTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<platform::FixedWallClock> wall =
        std::make_shared<platform::FixedWallClock>(at("2030-01-10T12:00:00Z"));
    // Must stay below executor and wall: members are initialised in the order they are declared,
    // and makeStore() uses both.
    std::shared_ptr<WorkspaceStore> store = makeStore();

    std::shared_ptr<WorkspaceStore> makeStore()
    {
        // The lambda holds its own shared pointer to the clock, so it stays valid however long the
        // store and the transport keep it.
        auto clock = [wall = wall] { return wall->now(); };
        APIClient client("https://sample.kestrove.example", std::nullopt,
                         std::make_shared<SampleTransport>(false, clock));
        return WorkspaceStore::make(executor, std::move(client), std::make_shared<InMemoryTokenStore>(), std::nullopt,
                                    clock, std::make_shared<InMemoryCompanyMemory>(), nullptr);
    }

    // Runs a task to its end on the manual executor and returns its result. An exception from the
    // task comes out of result(), which the refused change below relies on. It suits the sample
    // transport, whose answers need nothing from the test; a request held open would leave no
    // result to take.
    template <class T>
    auto await(Task<T> task)
    {
        auto handle = spawn<T>(executor, std::move(task));
        executor->runUntilIdle();
        return handle.result();
    }
};

TEST_F(SampleSessionTest, SignsInLoadsTheWorkspaceAndIsRefusedChanges)
{
    await(store->signIn("maya@larkfield.example", "any password"));
    ASSERT_TRUE(store->account().has_value());
    EXPECT_EQ(store->account()->id, SampleData::account().id);
    ASSERT_TRUE(store->currentCompany().has_value());
    EXPECT_EQ(store->currentCompany()->id, SampleData::account().companies.front().id);
    EXPECT_TRUE(store->connection().isOnline());
    // The token from signing in reaches the token store, which here lives in memory.
    EXPECT_EQ(store->tokenStore()->load(), "sample-session");
    // Signing in loads the company's workspace.
    EXPECT_EQ(store->overview(), SampleData::overview());
    EXPECT_EQ(store->projects(), SampleData::projects());
    EXPECT_EQ(store->people(), SampleData::people());
    EXPECT_TRUE(store->agentConnectionsLoaded());

    const auto projectId = SampleData::projects().front().id;
    await(store->loadProject(projectId));
    await(store->loadBoardChanges(projectId));
    await(store->loadHub(projectId));
    await(store->loadTask(17));
    await(store->loadHistory(HistoryScope::task(18), false));
    await(store->loadKnowledge(projectId));

    EXPECT_EQ(store->projectDetails().at(projectId).name, SampleData::projectDetails(wall->now()).front().name);
    EXPECT_EQ(store->taskLists().at(projectId), SampleData::tasks());
    // Five changes is the member's list; a guest would get three.
    EXPECT_EQ(store->boardChanges().at(projectId).changes.size(), 5u);
    // Forty hours before the fixture's noon, so the transport generated the hub from the shared
    // clock.
    EXPECT_EQ(store->projectHubs().at(projectId).since, at("2030-01-08T20:00:00Z"));
    EXPECT_EQ(store->taskDetails().at(17).identifier, "KV-17");
    EXPECT_EQ(store->histories().at(HistoryScope::task(18)).entries, SampleData::taskHistory().entries);
    EXPECT_EQ(store->knowledgeItems().at(projectId), SampleData::knowledgeItems());
    EXPECT_EQ(store->lastError(), std::nullopt);

    // Kept from before the attempt, to show that a refused rename leaves the loaded task as it
    // was.
    const auto titleBefore = store->taskDetails().at(17).title;
    TaskChanges rename;
    rename.title = "Renamed";
    // The error is caught by hand because its kind, code, status and message are all checked.
    // Without the failure in the try block, an accepted change would pass silently.
    try {
        await(store->send(API::updateTask("17", rename)));
        ADD_FAILURE() << "the change was accepted";
    } catch (const WorkspaceError& error) {
        ASSERT_EQ(error.kind(), WorkspaceError::Case::api);
        EXPECT_EQ(error.code(), SampleTransport::readOnlyCode);
        EXPECT_EQ(error.apiError()->status(), 422);
        EXPECT_EQ(error.message(), SampleTransport::readOnlyMessage);
    }
    EXPECT_EQ(store->taskDetails().at(17).title, titleBefore);
    // A 422 is still an answer from the server, so it must not turn the connection offline.
    EXPECT_TRUE(store->connection().isOnline());
}

TEST_F(SampleSessionTest, SeedingFillsTheStoreAsIfLoadedAndLeavesItOffline)
{
    // Seeding must leave an earlier error alone, so one is set here and looked for afterwards.
    const auto staleError = WorkspaceError::offline();
    store->setLastError(staleError);
    // An id that differs from the sample Project's, so seeding has no reason to touch this entry.
    const auto elsewhere = SampleData::projectDetails(wall->now()).front().id + 1000;
    store->editProjectDetails([&](IdTable<ProjectDetail>& details) {
        auto other = SampleData::projectDetails(wall->now()).front();
        other.id = elsewhere;
        details.insert_or_assign(elsewhere, other);
    });
    // The opposite case: an outdated entry under an id that the samples use, which seeding has to
    // overwrite.
    store->editTaskDetails([](IdTable<TaskDetail>& details) {
        auto stale = SampleData::taskDetails().front();
        stale.title = "Stale";
        details.insert_or_assign(stale.id, stale);
    });

    // Fills the store during the call itself; no executor run is needed before the checks.
    store->seedSampleData();

    // The offline state carries the time the sample overview was generated, not the current time.
    EXPECT_EQ(store->connection(), ConnectionState::offline(SampleData::overview().generatedAt));
    EXPECT_EQ(store->lastError(), staleError);
    EXPECT_EQ(store->account(), SampleData::account());
    EXPECT_EQ(store->projects(), SampleData::projects());
    EXPECT_EQ(store->people(), SampleData::people());
    EXPECT_EQ(store->receivedInbox(), SampleData::inbox());
    EXPECT_EQ(store->brief(), SampleData::brief());
    EXPECT_EQ(store->companyAI(), SampleData::companyAI());

    // Same keys replaced, other entries kept.
    EXPECT_TRUE(store->projectDetails().contains(elsewhere));
    const auto& first = SampleData::taskDetails().front();
    EXPECT_EQ(store->taskDetails().at(first.id), first);
    // An equal count means the stale task was replaced in place and nothing was left beside the
    // samples.
    EXPECT_EQ(store->taskDetails().size(), SampleData::taskDetails().size());

    // The Project's own samples sit under the sample Project alone.
    const auto projectId = SampleData::projectDetails(wall->now()).front().id;
    EXPECT_EQ(store->taskLists().at(projectId), SampleData::tasks());
    EXPECT_EQ(store->knowledgeSources().at(projectId), SampleData::knowledgeSources().sources);
    EXPECT_EQ(store->excludedSourceCounts().at(projectId), SampleData::knowledgeSources().excludedFromAi);
    EXPECT_EQ(store->knowledgeItems().at(projectId), SampleData::knowledgeItems());
    // The extra Project added above must not receive sources, counts or items of its own.
    for (std::size_t size : {store->knowledgeSources().size(), store->excludedSourceCounts().size(),
                             store->knowledgeItems().size()})
        EXPECT_EQ(size, 1u);
    EXPECT_EQ(store->taskLists().size(), 1u);
    EXPECT_EQ(store->projectHubs().size(), 1u);
    EXPECT_EQ(store->projectHubs().at(projectId).generatedAt, wall->now());
    // Reckoned from the store's clock, as the screens reckon: a past push, never one to come.
    EXPECT_EQ(store->projectDetails().at(projectId).lastPush.value().at, wall->now() - std::chrono::hours(3));
    EXPECT_EQ(store->histories(), SampleData::histories(wall->now()));
    EXPECT_TRUE(store->sourceDetails().contains(SampleData::knowledgeSource().id));
    EXPECT_TRUE(store->contextPacks().contains(SampleData::contextPack().context.task.id));
}

TEST(SamplePreviewTest, NeedsNoServerDiskOrKeychain)
{
    auto executor = std::make_shared<ManualExecutor>();
    // The executor is never run in this test, so everything checked below must be in place when
    // preview() returns.
    const auto store = WorkspaceStore::preview(executor);

    EXPECT_EQ(store->cache(), std::nullopt);
    EXPECT_EQ(store->liveTransport(), nullptr);
    EXPECT_EQ(store->client().token, std::nullopt);
    EXPECT_EQ(store->tokenStore()->load(), std::nullopt);
    // The cast gives null for any other kind of transport, hence the assertion before the pointer
    // is used.
    const auto* transport = dynamic_cast<const SampleTransport*>(store->client().transport().get());
    ASSERT_NE(transport, nullptr);
    EXPECT_FALSE(transport->asGuest());
    EXPECT_TRUE(store->connection().isOffline());
    EXPECT_EQ(store->account(), SampleData::account());
    EXPECT_FALSE(store->projectHubs().empty());
}

} // namespace
} // namespace kestrove::test
