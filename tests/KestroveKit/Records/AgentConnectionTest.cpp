/*
 * Checks how agent connections, ended connections and authorization messages are read from JSON,
 * and how a callback URL decides its delivery. Complete fixtures are decoded first, then bent key
 * by key to show which absences fail, which leave an empty optional and which fall back to a
 * default. Enum texts that are not recognised read as unknown instead of failing. The callback
 * test needs no JSON: it builds the value from a URL and asks for its delivery.
 */
#include "KestroveKit/Records/AgentConnection.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Carries a value for each optional field, which the check for empty optionals relies on; a new
// optional field needs a key here too. The status differs from the default, so a decoder that
// skipped the key would be noticed.
json connectionFixture()
{
    return json::parse(R"({
      "id": 31, "agent_name": "Claude Code", "client_name": "claude-code-cli",
      "connected_at": "2026-03-01T09:00:00Z", "last_used_at": "2026-03-02T10:00:00.500Z",
      "status": "failing", "last_failed_at": "2026-03-02T10:00:01Z", "plugin": "outdated",
      "plugin_version": "1.4.0"
    })");
}

json disconnectedFixture()
{
    return json::parse(R"({
      "id": 12, "agent_name": "Codex", "client_name": "codex",
      "connected_at": "2025-11-01T09:00:00Z", "last_used_at": "2025-11-20T09:00:00Z",
      "disconnected_at": "2026-02-18T09:00:00Z", "reason": "expired"
    })");
}

// The list's plugin version differs from the one inside the connection, so reading the wrong level
// would show.
json listFixture()
{
    return {{"agent_connections", json::array({connectionFixture()})},
            {"disconnected", json::array({disconnectedFixture()})},
            {"plugin_version", "1.5.0"}};
}

TEST(AgentConnectionDecoding, FixturesFillEveryField)
{
    const auto list = decodeJSON<AgentConnectionList>(listFixture().dump());
    // Stops the test here on a wrong size, because the next line indexes the list.
    ASSERT_EQ(list.agentConnections.size(), 1u);
    const AgentConnection& connection = list.agentConnections[0];
    EXPECT_EQ(emptyOptionals(connection), std::vector<std::string>{});
    EXPECT_EQ(connection.clientName, "claude-code-cli");
    EXPECT_EQ(connection.status, AgentConnectionStatus::failing);
    EXPECT_EQ(connection.plugin, AgentPluginStatus::outdated);
    ASSERT_EQ(list.disconnected.size(), 1u);
    EXPECT_EQ(emptyOptionals(list.disconnected[0]), std::vector<std::string>{});
    EXPECT_EQ(list.disconnected[0].reason, AgentDisconnectReason::expired);
    EXPECT_EQ(list.pluginVersion, "1.5.0");
}

TEST(AgentConnectionDecoding, EachKeyFollowsItsPresenceRule)
{
    // The status and client name are left out of this table because they follow neither rule: when
    // absent they take plain defaults, which a later test covers. The same goes for the
    // disconnected list further down.
    checkPresenceRules<AgentConnection>(connectionFixture(), {
                                                                 {"/id", Presence::required},
                                                                 {"/agent_name", Presence::required},
                                                                 {"/connected_at", Presence::required},
                                                                 {"/last_used_at", Presence::optional},
                                                                 {"/last_failed_at", Presence::optional},
                                                                 {"/plugin", Presence::optional},
                                                                 {"/plugin_version", Presence::optional},
                                                             });
    // Here the client name is a true optional, unlike in a live connection, where its absence
    // gives an empty string.
    checkPresenceRules<DisconnectedAgent>(disconnectedFixture(), {
                                                                     {"/id", Presence::required},
                                                                     {"/agent_name", Presence::required},
                                                                     {"/client_name", Presence::optional},
                                                                     {"/connected_at", Presence::required},
                                                                     {"/last_used_at", Presence::optional},
                                                                     {"/disconnected_at", Presence::required},
                                                                     {"/reason", Presence::required},
                                                                 });
    checkPresenceRules<AgentConnectionList>(listFixture(), {
                                                               {"/agent_connections", Presence::required},
                                                               {"/plugin_version", Presence::optional},
                                                           });
    checkUnknownEnumTexts<AgentConnection>(connectionFixture(), {"/status", "/plugin"});
    checkUnknownEnumTexts<DisconnectedAgent>(disconnectedFixture(), {"/reason"});
}

// A default covers absence only. A dropped key and an explicit null both give a working status, an
// empty client name and an empty disconnected list, but a value of the wrong type still fails the
// decoding.
TEST(AgentConnectionDecoding, MissingOrNullStatusAndClientNameTakeTheirDefaults)
{
    for (Bend bend : {Bend::drop, Bend::null}) {
        SCOPED_TRACE(std::string(bendName(bend)));
        const auto connection = decodeJSON<AgentConnection>(
            bent(bent(connectionFixture(), "/status", bend), "/client_name", bend).dump());
        EXPECT_EQ(connection.status, AgentConnectionStatus::working);
        EXPECT_EQ(connection.clientName, "");
        const auto list = decodeJSON<AgentConnectionList>(bent(listFixture(), "/disconnected", bend).dump());
        EXPECT_TRUE(list.disconnected.empty());
    }
    // A number is not an unknown status: only unrecognised text gets that tolerance.
    EXPECT_FALSE(decoded<AgentConnection>(replaced(connectionFixture(), "/status", 3)));
    EXPECT_FALSE(decoded<AgentConnection>(replaced(connectionFixture(), "/client_name", false)));
}

TEST(AgentConnectionDecoding, DisconnectReasonIsReadOnlyInItsWireSpelling)
{
    EXPECT_EQ(decodeJSON<DisconnectedAgent>(replaced(disconnectedFixture(), "/reason", "refresh_reused").dump()).reason,
              AgentDisconnectReason::refreshReused);
    // The C++ spelling of the enumerator is not accepted as an alias; it decodes, but as unknown.
    EXPECT_EQ(decodeJSON<DisconnectedAgent>(replaced(disconnectedFixture(), "/reason", "refreshReused").dump()).reason,
              AgentDisconnectReason::unknown);
    // The expected text includes the quotation marks, since the encoded value is a complete JSON
    // string.
    EXPECT_EQ(encodeJSON(AgentDisconnectReason::refreshReused), R"("refresh_reused")");
}

TEST(AgentAuthorization, RequestComesInItsEnvelopeWithEveryKeyRequired)
{
    const json request = json::parse(R"({
      "agent_name": "Claude Code", "client_name": "claude-code-cli", "redirect_host": "localhost",
      "is_local": true, "expires_at": "2026-03-02T10:10:00Z", "status": "pending"
    })");
    // The additional key shows that unknown members beside the request are ignored.
    const json envelope = {{"agent_authorization", request}, {"other", 1}};
    const auto read = decodeJSON<AgentAuthorizationEnvelope>(envelope.dump()).agentAuthorization;
    EXPECT_EQ(read.redirectHost, "localhost");
    EXPECT_TRUE(read.isLocal);
    std::vector<PresenceRule> rules;
    // Paths start at the envelope, because that is the type being decoded; the envelope's own key
    // is added after the loop.
    for (const char* key : {"agent_name", "client_name", "redirect_host", "is_local", "expires_at", "status"})
        rules.push_back({std::string("/agent_authorization/") + key, Presence::required});
    rules.push_back({"/agent_authorization", Presence::required});
    checkPresenceRules<AgentAuthorizationEnvelope>(envelope, rules);
}

TEST(AgentCallback, DecodesBothKeysRequired)
{
    const json callback = {{"callback_url", "http://localhost:5173/callback?code=x"}, {"is_local", true}};
    // The URL keeps its text unchanged, with port, path and query.
    EXPECT_EQ(decodeJSON<AgentCallback>(callback.dump()).callbackUrl.text, "http://localhost:5173/callback?code=x");
    checkPresenceRules<AgentCallback>(callback,
                                      {{"/callback_url", Presence::required}, {"/is_local", Presence::required}});
}

TEST(AgentCallback, DeliveryFollowsSchemeAndHost)
{
    using Delivery = AgentCallback::Delivery;
    const struct {
        const char* url;
        Delivery delivery;
    } cases[] = {
        {"http://localhost/cb", Delivery::fetchOnThisMac},
        {"http://localhost:8123/cb?state=1", Delivery::fetchOnThisMac},
        {"HTTP://LocalHost:8123/cb", Delivery::fetchOnThisMac},
        {"http://127.0.0.1:9000/", Delivery::fetchOnThisMac},
        {"http://[::1]:9000/cb", Delivery::fetchOnThisMac},
        {"http://example.com/cb", Delivery::refused},
        {"http://127.0.0.2/cb", Delivery::refused},
        {"http://localhost.example.com/cb", Delivery::refused},
        {"http:/cb", Delivery::refused},
        {"https://localhost/cb", Delivery::openWithSystem},
        {"https://example.com/cb", Delivery::openWithSystem},
        {"cursor://anysphere.cursor-retrieval/callback", Delivery::openWithSystem},
        {"file:///etc/passwd", Delivery::refused},
        {"FILE:///tmp/x", Delivery::refused},
        {"/callback", Delivery::refused},
        {"//localhost/cb", Delivery::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The local flag is true in every row, so the refused rows show that it does not override
        // what the URL says.
        EXPECT_EQ((AgentCallback{URL{c.url}, true}.delivery()), c.delivery);
    }
}

} // namespace
} // namespace kestrove::test
