/*
 * Checks the rules that decide what a Task's Work History shows, without a widget, store or clock.
 * The tests hand entries and commits to a TaskHistoryStory, which puts them in one sequence of
 * steps, and ask free functions about the story, the feed, the code answer or the stage. The
 * present moment, time zone, locale and signed-in person are passed as arguments, so results do
 * not depend on the machine. Rules with several outcomes are tables whose case name or label
 * appears in the failure message.
 */
#include "Kestrove/History/WorkHistoryModel.h"

#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "tests/Kestrove/History/WorkHistoryTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace workhistory;
using namespace app;

// The state and the summary are set apart from each other, so a test can build pairs such as
// `written` with no summary. The summary is left blank because these tests turn on its presence
// alone.
TaskCommits codeWith(std::vector<PushedCommit> commits, CodeState state = CodeState::noPushes, bool summary = false)
{
    TaskCommits code;
    code.state = state;
    code.commits = std::move(commits);
    if (summary) code.summary = CodeSummary{};
    return code;
}

// A feed that has not come means loading, even when commits are already known. Once it is in, one
// entry or one commit is enough for steps, and a missing code answer counts like one without
// commits.
TEST(WorkHistoryModel, BodyUnderTheCodeCard)
{
    const HistoryFeed none;
    const HistoryFeed some{{entry(1, "2026-03-04T09:00:00Z", maya)}, std::nullopt};
    const TaskCommits noCommits = codeWith({});
    const TaskCommits pushed = codeWith({commit("a1b2c3d4e5", "2026-03-04T10:00:00Z")});
    struct Case {
        const char* name;
        const HistoryFeed* feed;
        const TaskCommits* code;
        WorkHistoryBody body;
    };
    const Case cases[] = {
        {"nothing loaded yet", nullptr, &pushed, WorkHistoryBody::loading},
        {"empty, no code answer", &none, nullptr, WorkHistoryBody::empty},
        {"empty, no commits", &none, &noCommits, WorkHistoryBody::empty},
        {"commits only", &none, &pushed, WorkHistoryBody::steps},
        {"entries", &some, nullptr, WorkHistoryBody::steps},
    };
    for (const auto& c : cases) {
        // The story is built from empty lists where the feed or the code is missing, so it cannot
        // tell "not loaded" from "nothing there". That is why the pointers are passed beside it.
        const TaskHistoryStory story(c.feed ? c.feed->entries : std::vector<WorkHistoryEntry>{},
                                     c.code ? c.code->commits : std::vector<PushedCommit>{});
        EXPECT_EQ(workHistoryBody(c.feed, c.code, story), c.body) << c.name;
    }
}

// A choice wins in either direction, whatever the stage. With none made, a Task in progress shows
// its steps and a complete one folds them.
TEST(WorkHistoryModel, FoldFollowsTheChoiceElseTheStage)
{
    EXPECT_TRUE(workHistoryStepsOpen(std::nullopt, StageCategory::inProgress));
    EXPECT_FALSE(workHistoryStepsOpen(std::nullopt, StageCategory::complete));
    EXPECT_TRUE(workHistoryStepsOpen(true, StageCategory::complete));
    EXPECT_FALSE(workHistoryStepsOpen(false, StageCategory::review));
}

// The card gives way only to a summary that is present while the state is `written` or
// `newCommits`. A summary still being written does not displace it, nor does the state `written`
// with no summary.
TEST(WorkHistoryModel, HandOffCardAtTopOnlyWhileNoWrittenSummaryTells)
{
    const TaskHistoryStory withHandOff({handOff(3, "2026-03-04T09:00:00Z", "Check the retry.")}, {});
    const TaskHistoryStory without({entry(1, "2026-03-04T09:00:00Z", maya)}, {});
    struct Case {
        const char* name;
        const TaskHistoryStory* story;
        // Empty means the answer has not come and reaches the function as a null pointer. That
        // holds the card back, unlike an answer that reports no pushes.
        std::optional<TaskCommits> code;
        bool atTop;
    };
    const Case cases[] = {
        {"no hand-off", &without, codeWith({}), false},
        {"code answer not in", &withHandOff, std::nullopt, false},
        {"no pushes", &withHandOff, codeWith({}), true},
        {"summary written", &withHandOff, codeWith({}, CodeState::written, true), false},
        {"summary with new commits", &withHandOff, codeWith({}, CodeState::newCommits, true), false},
        {"summary being written", &withHandOff, codeWith({}, CodeState::writing, true), true},
        {"written without a summary", &withHandOff, codeWith({}, CodeState::written), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handOffAtTop(*c.story, c.code ? &*c.code : nullptr), c.atTop) << c.name;
}

TEST(WorkHistoryModel, HandOffCardCreditsAndPullRequest)
{
    const TaskHistoryStory open({handOff(3, "2026-03-04T10:00:00Z", "Check the retry."),
                                 entry(1, "2026-03-04T09:00:00Z", lee)},
                                {});
    // A hand-off with something left to do credits its own side, here Maya Okafor. The closed one
    // below passes nullopt for that text, and the credit moves to Lee Park, the actor of the other
    // entry. A story without steps gives a blank person.
    EXPECT_EQ(handOffCardPerson(open), (HistoryPerson{21, "Maya Okafor"}));
    const TaskHistoryStory closed({handOff(3, "2026-03-04T10:00:00Z", std::nullopt),
                                   entry(1, "2026-03-04T09:00:00Z", lee)},
                                  {});
    EXPECT_EQ(handOffCardPerson(closed), (HistoryPerson{2, "Lee Park"}));
    EXPECT_EQ(handOffCardPerson(TaskHistoryStory{}), HistoryPerson{});

    const std::string pr = "https://github.com/tovra/kv/pull/311";
    const HandOff withPR{{"Wired it."}, std::nullopt, pr, std::nullopt};
    const auto linked = entry(4, "2026-03-04T11:00:00Z", maya, "task.code_linked", "Linked pull request " + pr);
    // The card leaves its pull request out when an entry already links the same address. The last
    // check passes a hand-off with no pull request and still gets true, so true alone does not
    // mean there is a link to show.
    EXPECT_FALSE(handOffCardShowsPullRequest(withPR, {linked}));
    EXPECT_TRUE(handOffCardShowsPullRequest(withPR, {entry(5, "2026-03-04T11:00:00Z", maya)}));
    EXPECT_TRUE(handOffCardShowsPullRequest(HandOff{{"Wired it."}, std::nullopt, std::nullopt, std::nullopt}, {linked}));
}

TEST(WorkHistoryModel, QuietStretchFromADayWithoutEntries)
{
    const HistoryFeed feed{{entry(2, "2026-03-04T10:00:00Z", maya), entry(1, "2026-03-01T10:00:00Z", maya)},
                           std::nullopt};
    const HistoryFeed empty;
    // The newest entry, at 10:00 on 4 March, sets the limit, and the one from 1 March plays no
    // part. At 09:59 the next day 23 hours 59 minutes have passed and nothing is quiet; at 10:00
    // the full day is reached, and the result is the time of that entry, not the moment the limit
    // was crossed.
    EXPECT_EQ(quietSince(StageCategory::inProgress, &feed, at("2026-03-05T09:59:00Z")), std::nullopt);
    EXPECT_EQ(quietSince(StageCategory::inProgress, &feed, at("2026-03-05T10:00:00Z")), at("2026-03-04T10:00:00Z"));
    // A complete Task is never quiet however long ago its last entry was, and without an entry
    // there is no moment to count from.
    EXPECT_EQ(quietSince(StageCategory::complete, &feed, at("2026-03-09T10:00:00Z")), std::nullopt);
    EXPECT_EQ(quietSince(StageCategory::inProgress, &empty, at("2026-03-09T10:00:00Z")), std::nullopt);
    EXPECT_EQ(quietSince(StageCategory::inProgress, nullptr, at("2026-03-09T10:00:00Z")), std::nullopt);
}

TEST(WorkHistoryModel, DaysAndClocksFollowTheTimeReference)
{
    // 23:30 and 00:30 in UTC are both the evening before in New York.
    const TaskHistoryStory story({entry(3, "2026-03-05T00:30:00Z", lee), entry(2, "2026-03-04T23:30:20Z", maya),
                                  entry(1, "2026-03-04T23:30:00Z", maya)},
                                 {commit("ffff000111", std::nullopt)});
    const Instant now = at("2026-03-05T10:00:00Z");
    using Day = std::optional<std::string>;
    // The steps run oldest first: 23:30, 23:30:20, 00:30, then the commit without a time. Only the
    // first step of a day carries a label, so in UTC the third starts "Today". New York is five
    // hours behind, which puts all three at 18:30 to 19:30 on 4 March, one "Yesterday".
    EXPECT_EQ(workHistoryDays(story, TimeReference::zulu, now, "en_US", "America/New_York"),
              (std::vector<Day>{"Yesterday", std::nullopt, "Today", std::nullopt}));
    EXPECT_EQ(workHistoryDays(story, TimeReference::local, now, "en_US", "America/New_York"),
              (std::vector<Day>{"Yesterday", std::nullopt, std::nullopt, std::nullopt}));

    const auto& steps = story.steps;
    // The flag says whether the step shows its clock at all. `stepClock` does not compare
    // neighbours, so steps[1] is blank because of the false passed for it, not because it shares
    // its minute with steps[0].
    EXPECT_EQ(stepClock(steps[0], true, TimeReference::zulu, "America/New_York", "en_US"), "23:30Z");
    EXPECT_EQ(stepClock(steps[0], true, TimeReference::local, "America/New_York", "en_US"), "6:30 PM");
    EXPECT_EQ(stepClock(steps[1], false, TimeReference::zulu, "America/New_York", "en_US"), "");
    // A commit without a time keeps its column empty whatever it is told.
    EXPECT_EQ(stepClock(steps[3], true, TimeReference::zulu, "America/New_York", "en_US"), "");
}

// Maya is the lead person of this story, so her own entries need no chip. An agent working for her
// still gets one, with her name instead of the agent's, and an agent with no person behind it goes
// by its own name. System actors and automatic entries get none, even when the automatic one is
// Lee's.
TEST(WorkHistoryModel, ActorChipNamesEveryoneButTheLeadPerson)
{
    const auto automatic = details({{"automatic", true}});
    const TaskHistoryStory story({entry(9, "2026-03-04T12:00:00Z", lee), entry(8, "2026-03-04T11:00:00Z", maya)}, {});
    struct Case {
        const char* name;
        WorkHistoryEntry entry;
        // The signed-in person's id, or empty when nobody is known. Lee's id is 2, so with 2 here
        // his entry reads "You".
        std::optional<std::int64_t> you;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {"lead person", entry(1, "2026-03-04T09:00:00Z", maya), std::nullopt, std::nullopt},
        {"someone else", entry(1, "2026-03-04T09:00:00Z", lee), std::nullopt, "Lee Park"},
        {"the user", entry(1, "2026-03-04T09:00:00Z", lee), 2, "You"},
        {"agent for a person", entry(1, "2026-03-04T09:00:00Z", claude), std::nullopt, "Maya Okafor"},
        {"agent alone", entry(1, "2026-03-04T09:00:00Z", {30, "Codex", ActorKind::agent}), std::nullopt, "Codex"},
        {"system", entry(1, "2026-03-04T09:00:00Z", kestroveBot), std::nullopt, std::nullopt},
        {"automatic", entry(1, "2026-03-04T09:00:00Z", lee, "task.updated", "Moved.", automatic), std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto chip = actorChip(c.entry, story, c.you);
        EXPECT_EQ(chip ? std::optional(chip->label) : std::nullopt, c.label) << c.name;
    }
    // Without people, every human actor is named.
    EXPECT_TRUE(actorChip(entry(1, "2026-03-04T09:00:00Z", maya), TaskHistoryStory{}, std::nullopt));
}

TEST(WorkHistoryModel, OnlyTheNewestHandOffDefersToTheTop)
{
    const TaskHistoryStory story({handOff(5, "2026-03-04T12:00:00Z", "Check it."),
                                  handOff(3, "2026-03-03T12:00:00Z", "Older.")},
                                 {});
    // The last argument says whether the card stands at the top. Entry 5 is the newest, so its
    // first flag is the reverse of that argument; entry 3 keeps its first flag even with the card
    // up, and alone has the second.
    EXPECT_EQ(handOffStepRole(5, story, true), (HandOffStepRole{false, false}));
    EXPECT_EQ(handOffStepRole(5, story, false), (HandOffStepRole{true, false}));
    EXPECT_EQ(handOffStepRole(3, story, true), (HandOffStepRole{true, true}));
}

TEST(WorkHistoryModel, FoldedRouteShowsTheLastFourStops)
{
    std::vector<TaskHistoryStory::Stop> stops;
    for (const char* name : {"Backlog", "Ready", "Doing", "Review", "Doing", "Review", "Complete"})
        stops.push_back({name, at("2026-03-04T09:00:00Z")});
    // The first stop, before any change, has no time of its own.
    stops.front().at.reset();
    // Seven stops are cut to the last four, and `clipped` records that something was left out.
    const auto clipped = shownStops(stops);
    EXPECT_TRUE(clipped.clipped);
    // Heard as the names alone: neither the times nor the "…" before a cut route.
    EXPECT_EQ(stopsSpoken(clipped.stops), "Review, Doing, Review, Complete");
    EXPECT_EQ(stopsSpoken({stops[0], stops[1]}), "Backlog, Ready");
    // Four is the most that fits uncut: the stops come back unchanged, the first still without a
    // time, and `clipped` stays false.
    stops.resize(4);
    EXPECT_EQ(shownStops(stops), (ShownStops{stops, false}));
}

TEST(WorkHistoryModel, UpdateBylineAndPill)
{
    const auto mine = update(7, "2026-03-04T09:05:00Z", maya, "Shipped to staging.");
    // Id 1 is Maya's, so her update reads "You" to her and carries her name when no signed-in
    // person is given. The agent's update names Maya as the person it works for, and does not
    // become "You" even for her.
    EXPECT_EQ(updateByline(mine, 1, TimeReference::zulu, "UTC", "en_US"), "You \u00B7 09:05Z");
    EXPECT_EQ(updateByline(mine, std::nullopt, TimeReference::zulu, "UTC", "en_US"), "Maya Okafor \u00B7 09:05Z");
    EXPECT_EQ(updateByline(update(8, "2026-03-04T09:05:00Z", claude, "Done."), 1, TimeReference::zulu, "UTC", "en_US"),
              "Maya Okafor \u00B7 09:05Z");

    struct Case {
        Attribution attribution;
        AttributionPill pill;
    };
    // Each attribution has its own label and symbol, but tones are shared: both reported kinds use
    // info, while unconfirmed and unknown use attention. Only an observed update is positive.
    const Case cases[] = {
        {Attribution::observed, {"Observed", "eye", Tone::positive}},
        {Attribution::humanReported, {"Human-reported", "person.wave.2", Tone::info}},
        {Attribution::agentReported, {"Agent-reported", "terminal", Tone::info}},
        {Attribution::unconfirmed, {"Unconfirmed", "questionmark.circle", Tone::attention}},
        {Attribution::unknown, {"Unattributed", "circle.dashed", Tone::attention}},
    };
    for (const auto& c : cases) EXPECT_EQ(updatePill(c.attribution), c.pill) << c.pill.label;
}

} // namespace
} // namespace kestrove::test
