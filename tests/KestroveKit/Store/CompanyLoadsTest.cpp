/*
 * Loads the company's lists through a transport that holds requests, then answers or fails them by
 * path and reads back what the store keeps. A 404 on the categories counts as an empty list, a 500
 * on the overview is reported in lastError(), and a lost connection falls back to cached
 * snapshots. Agent connections are treated apart from the rest: they outlive reset(), while
 * answers to people and category requests made before a reset are dropped. Nothing moves until
 * run(), so it follows both the start of a load and its answers.
 */
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The lists are empty, so the version is what tests read to see that this answer arrived.
const std::string agentsBody = R"({"agent_connections":[],"disconnected":[],"plugin_version":"2.4.0"})";
const std::string categoriesBody = R"({"categories":[{"id":3,"name":"Clients","position":1}]})";
const std::string peopleBody = R"({"users":[{"id":9,"name":"Ada Lovelace","initials":"AL","kind":"human"}]})";

class CompanyLoadsTest : public LoadsTest {};

TEST_F(CompanyLoadsTest, CompanyDataAsksForAgentsThenTheFiveListsSideBySide)
{
    auto handle = start(store->loadCompanyData());
    run();
    // All six are held together, so no list waits for the agents' answer; their order below is the
    // order of asking.
    EXPECT_EQ(transport->heldCount(), 6u);
    std::vector<std::string> paths;
    for (auto& request : transport->held()) paths.push_back(apiPath(request));
    EXPECT_EQ(paths, (std::vector<std::string>{"agent_connections", "overview", "inbox", "projects",
                                               "project_categories", "users"}));

    // A missing categories resource is an empty list, not a failure; a failing overview reports
    // without stopping the others.
    transport->respond(HTTPMethod::get, "project_categories", 404);
    transport->respond(HTTPMethod::get, "overview", 500);
    transport->respond(HTTPMethod::get, "users", 200, peopleBody);
    transport->respond(HTTPMethod::get, "agent_connections", 200, agentsBody);
    run();
    // The inbox and the projects are still unanswered, and the load ends only when the last one
    // has come in.
    EXPECT_FALSE(handle.done());
    EXPECT_TRUE(store->categories().empty());
    ASSERT_EQ(store->people().size(), 1u);
    EXPECT_EQ(store->people()[0].name, "Ada Lovelace");
    ASSERT_TRUE(store->lastError());
    EXPECT_EQ(store->lastError()->apiError()->status(), 500);
    EXPECT_FALSE(store->overview());
    EXPECT_TRUE(store->agentConnectionsLoaded());
    EXPECT_EQ(store->expectedPluginVersion(), "2.4.0");

    // Two more failures still let the load finish.
    transport->respond(HTTPMethod::get, "inbox", 404);
    transport->respond(HTTPMethod::get, "projects", 503);
    run();
    EXPECT_TRUE(handle.done());
}

TEST_F(CompanyLoadsTest, CategoriesAnsweredAndAMissingOneEmptiesThem)
{
    auto first = start(store->loadCategories());
    run();
    transport->respond(HTTPMethod::get, "project_categories", 200, categoriesBody);
    run();
    ASSERT_EQ(store->categories().size(), 1u);
    EXPECT_EQ(store->categories()[0].name, "Clients");
    EXPECT_TRUE(cache.load(SnapshotKey::projectCategories(), API::projectCategories()));

    // The list was filled first, so that its emptying can be seen.
    auto second = start(store->loadCategories());
    run();
    transport->respond(HTTPMethod::get, "project_categories", 404);
    run();
    EXPECT_TRUE(store->categories().empty());
    EXPECT_FALSE(store->lastError());
}

TEST_F(CompanyLoadsTest, AgentConnectionsReplaceTheVersionAndAnEqualAnswerNotifiesNothing)
{
    auto first = start(store->loadAgentConnections());
    run();
    transport->respond(HTTPMethod::get, "agent_connections", 200, agentsBody);
    run();
    EXPECT_EQ(store->expectedPluginVersion(), "2.4.0");

    // Created after the first load, so it counts only what the second, equal answer sets off.
    NotificationRecorder recorder(store);
    auto again = start(store->loadAgentConnections());
    run();
    transport->respond(HTTPMethod::get, "agent_connections", 200, agentsBody);
    run();
    EXPECT_EQ(recorder.count(StoreProperty::agentConnections), 0u);
    EXPECT_EQ(recorder.count(StoreProperty::expectedPluginVersion), 0u);
    EXPECT_EQ(recorder.count(StoreProperty::agentConnectionsLoaded), 0u);
    EXPECT_TRUE(store->agentConnectionsLoaded());

    auto withoutVersion = start(store->loadAgentConnections());
    run();
    transport->respond(HTTPMethod::get, "agent_connections", 200, R"({"agent_connections":[]})");
    run();
    EXPECT_FALSE(store->expectedPluginVersion());
}

TEST_F(CompanyLoadsTest, AFailedAgentLoadKeepsWhatIsHeldAndCompanySwitchKeepsAgents)
{
    auto first = start(store->loadAgentConnections());
    run();
    transport->respond(HTTPMethod::get, "agent_connections", 200, agentsBody);
    run();
    // reset() stands for the company switch; agent data must come through it.
    store->reset();
    EXPECT_EQ(store->expectedPluginVersion(), "2.4.0");
    EXPECT_TRUE(store->agentConnectionsLoaded());

    auto failing = start(store->loadAgentConnections());
    run();
    transport->respond(HTTPMethod::get, "agent_connections", 500);
    run();
    EXPECT_EQ(store->expectedPluginVersion(), "2.4.0");
    EXPECT_TRUE(store->agentConnectionsLoaded());
}

TEST_F(CompanyLoadsTest, AnswersForACompanyLeftBehindAreDropped)
{
    auto handle = start(store->loadCompanyLists());
    run();
    store->reset();
    // Both answers are well formed and would fill the lists, so empty lists mean they were dropped
    // because of the reset().
    transport->respond(HTTPMethod::get, "users", 200, peopleBody);
    transport->respond(HTTPMethod::get, "project_categories", 200, categoriesBody);
    run();
    EXPECT_TRUE(store->people().empty());
    EXPECT_TRUE(store->categories().empty());
}

TEST_F(CompanyLoadsTest, UnreachableServerShowsSnapshotsOfKeyedListsOnly)
{
    // Only the categories get a snapshot. Its time comes back below as the time in the offline
    // state.
    cache.save(categoriesBody, SnapshotKey::projectCategories(), at("2026-03-01T08:00:00Z"));
    auto handle = start(store->loadCompanyLists());
    run();
    // These are failures to connect, not error statuses: they lead to the offline state and leave
    // lastError() empty. All five have to be settled before the load is done.
    for (auto path : {"overview", "inbox", "projects", "project_categories", "users"})
        transport->fail(HTTPMethod::get, path, "no connection");
    run();
    EXPECT_TRUE(handle.done());
    ASSERT_EQ(store->categories().size(), 1u);
    EXPECT_TRUE(store->people().empty());
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T08:00:00Z")));
    EXPECT_FALSE(store->lastError());
}

} // namespace
} // namespace kestrove::test
