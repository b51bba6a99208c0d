/*
 * Decodes one person's week from a JSON fixture and checks the required keys, the refusal of
 * impossible dates and the envelope around the week. The remaining tests alter a few fields of
 * that fixture and read the derived answers: whether it is the current Friday with something
 * completed, and whether and where one can step to a neighbouring week. Those answers come from
 * the sent fields alone, so no clock has to be set up.
 */
#include "KestroveKit/Records/PersonalWeek.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The week runs from Monday 2 March to Sunday 8 March 2026. It is the current one, with weeks_ago
// at 0, and has one completion, so unchanged it meets the Friday condition tested below.
json weekFixture()
{
    // The completed task and the moved one share this project, but each list gets its own copy, so
    // altering the path under /completed leaves /moved_forward as it was.
    const json project = {{"id", 17}, {"name", "Kestrel Vista"}, {"key", "KV"}, {"route_colour", "blue"}};
    return {{"from", "2026-03-02"},
            {"to", "2026-03-08"},
            {"today", "2026-03-06"}, // a Friday
            {"time_zone", "Europe/Berlin"},
            {"weeks_ago", 0},
            {"first_week", "2025-11-03"},
            {"person", personJSON(7, "Ada Lovelace", "AL")},
            {"company", {{"id", 2}, {"name", "Tovra"}}},
            {"completed", json::array({{{"id", 4201},
                                        {"identifier", "KV-42"},
                                        {"title", "Lobby board"},
                                        {"project", project},
                                        {"completed_on", "2026-03-04"}}})},
            {"in_review", 2},
            {"moved_forward", json::array({{{"id", 4230},
                                            {"identifier", "KV-47"},
                                            {"title", "Delays"},
                                            {"project", project},
                                            {"stage", stageJSON(503, "Review", "review", 0)},
                                            {"moved_on", "2026-03-05"}}})},
            {"credits", {{"people", json::array({personJSON(8, "Grace Hopper", "GH")})},
                         {"reviewed", true},
                         {"approved", false},
                         {"answered", true}}},
            {"reviewed_for_others", 3}};
}

TEST(PersonalWeekDecoding, PresenceRules)
{
    // in_review is the only optional key listed; even the lists are required, so a week without
    // completions sends an empty array.
    checkPresenceRules<PersonalWeek>(weekFixture(), {{"/from", Presence::required},
                                                     {"/to", Presence::required},
                                                     {"/today", Presence::required},
                                                     {"/time_zone", Presence::required},
                                                     {"/weeks_ago", Presence::required},
                                                     {"/first_week", Presence::required},
                                                     {"/person", Presence::required},
                                                     {"/company", Presence::required},
                                                     {"/company/name", Presence::required},
                                                     {"/completed", Presence::required},
                                                     {"/completed/0/project", Presence::required},
                                                     {"/completed/0/completed_on", Presence::required},
                                                     {"/in_review", Presence::optional},
                                                     {"/moved_forward", Presence::required},
                                                     {"/moved_forward/0/stage", Presence::required},
                                                     {"/moved_forward/0/moved_on", Presence::required},
                                                     {"/credits", Presence::required},
                                                     {"/credits/people", Presence::required},
                                                     {"/credits/answered", Presence::required},
                                                     {"/reviewed_for_others", Presence::required}});
    // The text has the right shape, but February has no 30th. Decoding must fail instead of
    // rolling the date over into March.
    EXPECT_FALSE(decoded<PersonalWeek>(replaced(weekFixture(), "/completed/0/completed_on", "2026-02-30")));
    checkUnknownEnumTexts<PersonalWeek>(weekFixture(),
                                        {"/moved_forward/0/stage/category", "/completed/0/project/route_colour"});
    // The week also arrives wrapped in an object under the key "week"; reading the 3 back shows
    // that the inner value is decoded in full.
    EXPECT_EQ(decodeJSON<PersonalWeekEnvelope>(json{{"week", weekFixture()}}.dump()).week.reviewedForOthers, 3);
}

TEST(PersonalWeekReadings, FridayWithCompletions)
{
    struct Case {
        const char* name;
        const char* today;
        int weeksAgo;
        bool withCompleted;
        bool expected;
    };
    // Each later row changes one condition of the first, so each is shown to be needed: the day,
    // the completion and the week being current. Moves do not stand in for completions, and a
    // Friday today does not count while an earlier week is on view.
    const std::vector<Case> cases = {
        {"current Friday with a completion", "2026-03-06", 0, true, true},
        {"Thursday", "2026-03-05", 0, true, false},
        {"Friday with moves only", "2026-03-06", 0, false, false},
        {"last week's Friday", "2026-03-06", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = replaced(replaced(weekFixture(), "/today", c.today), "/weeks_ago", c.weeksAgo);
        // Only the completions are emptied; moved_forward keeps its entry, which makes this the
        // row with moves only.
        if (!c.withCompleted)
            document["completed"] = json::array();
        EXPECT_EQ(decodeJSON<PersonalWeek>(document.dump()).isFridayWithCompletions(), c.expected);
    }
}

TEST(PersonalWeekReadings, Stepping)
{
    struct Case {
        const char* from;
        const char* firstWeek;
        int weeksAgo;
        bool earlier;
        bool later;
        const char* previous;
        const char* next;
    };
    // An earlier week exists if first_week lies before from, even by one day, as row two shows;
    // equal dates in row one mean there is none. A later week exists once weeks_ago is above 0.
    // The dates step by seven days across a year's end (28 December to 4 January) and over a leap
    // day: 26 February 2024 plus 7 is 4 March, where a 28-day February would give 5 March.
    const std::vector<Case> cases = {
        {"2026-12-28", "2026-12-28", 0, false, false, "2026-12-21", "2027-01-04"},
        {"2026-12-28", "2026-12-27", 2, true, true, "2026-12-21", "2027-01-04"},
        {"2024-02-26", "2024-01-01", 1, true, true, "2024-02-19", "2024-03-04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const PersonalWeek week = decodeJSON<PersonalWeek>(
            replaced(replaced(replaced(weekFixture(), "/from", c.from), "/first_week", c.firstWeek), "/weeks_ago",
                     c.weeksAgo)
                .dump());
        EXPECT_EQ(week.hasEarlierWeek(), c.earlier);
        EXPECT_EQ(week.hasLaterWeek(), c.later);
        // Row one expects both neighbours although neither may be visited. The steps do not stop
        // at the limits, so a caller has to ask hasEarlierWeek or hasLaterWeek first.
        EXPECT_EQ(week.previousWeek().text(), c.previous);
        EXPECT_EQ(week.nextWeek().text(), c.next);
    }
}

} // namespace
} // namespace kestrove::test
