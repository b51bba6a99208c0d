/*
 * Drives the store's agent calls against a scripted transport: loading the connections,
 * disconnecting an agent, and reading, approving or denying an authorization. Each test starts an
 * operation, runs the executor so that the request goes out, answers it by method and path, and
 * then looks at the result and the store's state. An operation that has not been answered is not
 * done, so the order of these steps matters.
 */
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/Records/AgentHealth.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

json connectionJSON(std::int64_t id, std::string name)
{
    return {{"id", id}, {"agent_name", std::move(name)}, {"connected_at", "2026-03-01T09:00:00Z"}};
}

json endedJSON(std::int64_t id, std::string name)
{
    return {{"id", id},
            {"agent_name", std::move(name)},
            {"connected_at", "2025-11-01T09:00:00Z"},
            {"disconnected_at", "2026-02-18T09:00:00Z"},
            {"reason", "expired"}};
}

class AgentOperationsTest : public OperationsTest {
protected:
    void loadConnections(const json& list)
    {
        auto loaded = start(store->loadAgentConnections());
        run();
        answer(HTTPMethod::get, "agent_connections", 200, list);
        ASSERT_TRUE(loaded.done());
    }

    std::vector<std::int64_t> connectionIds() const
    {
        // Puts both lists into one, with ended connections as negative ids: {32, -12} means 32 is
        // connected and 12 has ended. This works because the ids used here are positive.
        std::vector<std::int64_t> ids;
        for (const auto& connection : store->agentConnections()) ids.push_back(connection.id);
        for (const auto& ended : store->disconnectedAgents()) ids.push_back(-ended.id);
        return ids;
    }
};

TEST_F(AgentOperationsTest, TheSummaryWaitsForTheFirstLoadAndAlwaysListsTheKnownAgents)
{
    // Nothing has been loaded yet, so there is no summary. After a load, even an empty one, both
    // known agents are listed as not connected.
    EXPECT_FALSE(store->agentSummary(wall->now()));
    loadConnections({{"agent_connections", json::array()}});
    const auto summary = store->agentSummary(wall->now());
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->agents.size(), 2u);
    for (const auto& agent : summary->agents)
        EXPECT_TRUE(std::holds_alternative<AgentHealth::State::NotConnected>(agent.state.value)) << agent.name;
    EXPECT_EQ(summary->agents[0].name, "Claude Code");
    EXPECT_EQ(summary->agents[1].name, "Codex");
}

TEST_F(AgentOperationsTest, ADisconnectRemovesTheIdFromBothListsAndAMissingConnectionCountsAsDone)
{
    // Id 31 stands in both lists, so a single disconnect has to clear it from each.
    loadConnections({{"agent_connections", json::array({connectionJSON(31, "Claude Code"), connectionJSON(32, "Codex")})},
                     {"disconnected", json::array({endedJSON(31, "Claude Code"), endedJSON(12, "Codex")})}});
    struct Case {
        std::int64_t id;
        int status;
        std::vector<std::int64_t> left;
        bool throws;
    };
    // The cases share one store and build on each other, so their order matters. 404 means the
    // connection is already gone, so 32 is removed as if the call had succeeded; 403 is a real
    // failure, so 12 stays, the error is passed on and no change is announced.
    const Case cases[] = {
        {31, 204, {32, -12}, false},
        {77, 204, {32, -12}, false}, // in neither list: both are still told
        {32, 404, {-12}, false},
        {12, 403, {-12}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A new recorder for each case starts its counts at zero, so earlier notifications are not
        // counted again.
        NotificationRecorder recorder(store);
        auto disconnected = start(store->disconnectAgent(c.id));
        run();
        answer(HTTPMethod::delete_, "agent_connections/" + std::to_string(c.id), c.status);
        ASSERT_TRUE(disconnected.done());
        EXPECT_EQ(connectionIds(), c.left);
        EXPECT_EQ(failureOf(disconnected).has_value(), c.throws);
        EXPECT_EQ(recorder.count(StoreProperty::agentConnections), c.throws ? 0u : 1u);
        EXPECT_EQ(recorder.count(StoreProperty::disconnectedAgents), c.throws ? 0u : 1u);
    }
}

TEST_F(AgentOperationsTest, AuthorizationsEncodeTheIdentifierAndReturnTheServersAnswer)
{
    // The slash and the space must be escaped to keep the identifier a single path segment; a bare
    // slash would address another path.
    auto read = start(store->agentAuthorization("a/b c"));
    run();
    answer(HTTPMethod::get, "agent_authorizations/a%2Fb%20c", 200,
           json{{"agent_authorization", {{"agent_name", "Claude Code"},
                                         {"client_name", "claude-code-cli"},
                                         {"redirect_host", "localhost"},
                                         {"is_local", true},
                                         {"expires_at", "2026-03-01T10:10:00Z"},
                                         {"status", "pending"}}}});
    EXPECT_EQ(read.result().agentName, "Claude Code");

    // Both requests are open at the same time, and each answer finds its operation by its path.
    auto approved = start(store->approveAgentAuthorization("Req42"));
    auto denied = start(store->denyAgentAuthorization("Req43"));
    run();
    const json callback = {{"callback_url", "http://localhost:7777/cb?code=1"}, {"is_local", true}};
    answer(HTTPMethod::post, "agent_authorizations/Req42/approve", 200, callback);
    answer(HTTPMethod::post, "agent_authorizations/Req43/deny", 200, callback);
    EXPECT_EQ(approved.result().callbackUrl.text, "http://localhost:7777/cb?code=1");
    EXPECT_TRUE(denied.result().isLocal);

    // A failed transport gives no HTTP status at all. The caller gets the offline error, and the
    // store's own connection state turns offline too.
    auto offline = start(store->approveAgentAuthorization("Req44"));
    run();
    ASSERT_TRUE(transport->fail(HTTPMethod::post, "agent_authorizations/Req44/approve", "no connection"));
    run();
    EXPECT_EQ(failureCase(offline), WorkspaceError::Case::offline);
    EXPECT_TRUE(store->connection().isOffline());
}

} // namespace
} // namespace kestrove::test
