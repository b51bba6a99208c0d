/*
 * Checks how a ProjectAgentApp is decoded from JSON and how dormant apps are listed in one line of
 * text. The decoding test feeds a single complete object to the shared presence and enum helpers.
 * The wording test builds its records directly and needs no JSON.
 */
#include "KestroveKit/Records/ProjectAgentApp.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

json appFixture()
{
    // The icon text differs from the key, so an icon worked out from the key would fail the
    // claudeDesign check. One time has fractional seconds and the other has none; both forms have
    // to decode.
    return {{"key", "figma"},
            {"name", "Figma"},
            {"icon", "claude_design"},
            {"enabled", true},
            {"first_recorded_at", "2026-02-01T10:00:00Z"},
            {"last_recorded_at", "2026-03-01T10:00:00.125Z"},
            {"last_task", {{"identifier", "KV-42"}, {"title", "Lobby board"}}},
            {"dormant", false}};
}

TEST(ProjectAgentAppDecoding, PresenceRulesAndIcons)
{
    // A required path under an optional one binds only when the parent is there: last_task may be
    // absent, but one that is sent needs both identifier and title.
    checkPresenceRules<ProjectAgentApp>(appFixture(), {{"/key", Presence::required},
                                                       {"/name", Presence::required},
                                                       {"/icon", Presence::required},
                                                       {"/enabled", Presence::required},
                                                       {"/first_recorded_at", Presence::optional},
                                                       {"/last_recorded_at", Presence::optional},
                                                       {"/last_task", Presence::optional},
                                                       {"/last_task/identifier", Presence::required},
                                                       {"/last_task/title", Presence::required},
                                                       {"/dormant", Presence::required}});
    checkUnknownEnumTexts<ProjectAgentApp>(appFixture(), {"/icon"});
    EXPECT_EQ(decodeJSON<ProjectAgentApp>(appFixture().dump()).icon, AgentAppIcon::claudeDesign);
}

TEST(ProjectAgentAppReadings, DormantLine)
{
    const auto app = [](std::string name, bool dormant) {
        ProjectAgentApp made;
        made.key = name;
        made.name = name;
        made.dormant = dormant;
        return made;
    };
    struct Case {
        std::vector<ProjectAgentApp> apps;
        std::optional<std::string> expected;
    };
    // Dormant names keep list order and live apps are skipped, so A, Live, B gives A, B. With
    // nothing dormant the result is nullopt, not a bare prefix.
    const std::vector<Case> cases = {
        {{app("A", true), app("Live", false), app("B", true)}, "Not used lately: A, B"},
        {{app("Paper", true)}, "Not used lately: Paper"},
        {{app("Live", false)}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dormantAgentAppsLine(c.apps), c.expected);
}

} // namespace
} // namespace kestrove::test
