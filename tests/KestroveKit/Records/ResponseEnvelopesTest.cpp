/*
 * Checks the wrapper objects around response records: the expected key must be present under its
 * snake_case name, unknown keys are ignored, and a bad record inside fails the whole wrapper. Each
 * test wraps a valid fixture, alters it where needed and decodes it. Expected successes mostly go
 * through decodeJSON, which reads text, and expected failures through decoded, whose empty result
 * can be tested as false.
 */
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(ResponseEnvelopes, TheOneKeyIsRequiredAndOthersAreIgnored)
{
    const json task = taskDetailFixture();
    // The additional meta key must not disturb the decoding.
    EXPECT_EQ(decodeJSON<TaskEnvelope>(json{{"task", task}, {"meta", 1}}.dump()).task.id, 4201);
    // The plural key doesn't satisfy an envelope for one task, and a null task counts as little as
    // a missing one.
    EXPECT_FALSE(decoded<TaskEnvelope>(json{{"tasks", json::array({taskSummaryFixture()})}}));
    EXPECT_FALSE(decoded<TaskEnvelope>(json{{"task", nullptr}}));
    // An empty list is a valid answer; only the key itself is required.
    EXPECT_EQ(decodeJSON<TasksEnvelope>(json{{"tasks", json::array()}}.dump()).tasks.size(), 0u);
    // One summary without a title fails the whole list, although the one before it is valid. Bad
    // entries are not dropped silently.
    json broken = taskSummaryFixture();
    broken.erase("title");
    EXPECT_FALSE(decoded<TasksEnvelope>(json{{"tasks", json::array({taskSummaryFixture(), broken})}}));
    EXPECT_EQ(decodeJSON<UsersEnvelope>(json{{"users", json::array({personJSON(7, "Ada", "A")})}}.dump()).users[0].id, 7);
}

TEST(ResponseEnvelopes, SnakeCaseKeysReachTheirFields)
{
    // Without its underscore the key isn't recognised, so the envelope fails as if it were
    // missing.
    EXPECT_FALSE(decoded<DecisionRequestsEnvelope>(json{{"decisionrequests", json::array()}}));
    EXPECT_TRUE(decodeJSON<DecisionRequestsEnvelope>(json{{"decision_requests", json::array()}}.dump())
                    .decisionRequests.empty());
    EXPECT_TRUE(decodeJSON<HumanUpdatesEnvelope>(json{{"human_updates", json::array()}}.dump()).humanUpdates.empty());
    const json authorization = {{"agent_name", "Codex"}, {"client_name", "codex"}, {"redirect_host", "localhost"},
                                {"is_local", true}, {"expires_at", "2026-03-02T10:10:00Z"}, {"status", "pending"}};
    EXPECT_EQ(decodeJSON<AgentAuthorizationEnvelope>(json{{"agent_authorization", authorization}}.dump())
                  .agentAuthorization.agentName,
              "Codex");
}

TEST(TaskPage, CountAndTimeAreOptional)
{
    // Both optional keys are filled, so the check for empty optionals below would name a field
    // that its key didn't reach.
    const json page = {{"tasks", json::array({taskSummaryFixture()})},
                       {"complete_count", 12},
                       {"complete_since", "2026-02-01T00:00:00Z"}};
    const auto read = decodeJSON<TaskPage>(page.dump());
    EXPECT_EQ(read.completeCount, 12);
    EXPECT_EQ(emptyOptionals(read), std::vector<std::string>{});
    checkPresenceRules<TaskPage>(page, {{"/tasks", Presence::required},
                                        {"/complete_count", Presence::optional},
                                        {"/complete_since", Presence::optional}});
    const auto bare = decodeJSON<TaskPage>(R"({"tasks": []})");
    EXPECT_FALSE(bare.completeCount);
    EXPECT_FALSE(bare.completeSince);
    // A null time is read as none and leaves the count beside it untouched.
    const auto nullTime = decodeJSON<TaskPage>(R"({"tasks": [], "complete_count": 12, "complete_since": null})");
    EXPECT_EQ(nullTime.completeCount, 12);
    EXPECT_FALSE(nullTime.completeSince);
}

TEST(ErrorEnvelope, DetailsAreOptional)
{
    const json error = {{"error", {{"code", "logo_refused"}, {"message", "Use an SVG or PNG logo up to 1 MB."},
                                   {"details", {{"darker", "#123456"}}}}}};
    const auto read = decodeJSON<ErrorEnvelope>(error.dump());
    EXPECT_EQ(read.error.code, "logo_refused");
    // Ends the test when there are no details, because the next line dereferences them.
    ASSERT_TRUE(read.error.details);
    EXPECT_EQ(*read.error.details->member("darker")->asString(), "#123456");
    // The details are not in this table; the checks below cover them, including the null case.
    checkPresenceRules<ErrorEnvelope>(error, {{"/error", Presence::required},
                                              {"/error/code", Presence::required},
                                              {"/error/message", Presence::required}});
    // Any JSON value is a detail; only a missing or null one is none.
    for (Bend bend : {Bend::drop, Bend::null})
        EXPECT_FALSE(decodeJSON<ErrorEnvelope>(bent(error, "/error/details", bend).dump()).error.details);
    // An empty array is still a value, so details are present here even though they hold nothing.
    EXPECT_TRUE(decodeJSON<ErrorEnvelope>(replaced(error, "/error/details", json::array()).dump()).error.details);
}

} // namespace
} // namespace kestrove::test
