/*
 * Checks, without building a widget, the text, colours and flags worked out for a board card, and
 * the looks of its frame and its drag preview. Most cases shape a task from cardTask, wrap it with
 * cardInputs, pass it with cardClock to taskCardContent and compare the content that comes back.
 * The expected words for dates and times rest on that clock, which stands at about 10:00 UTC on 5
 * March 2026. Tests share no state, but within a test one task is often changed step by step, so
 * later expectations still include what was set earlier.
 */
#include "Kestrove/Board/TaskCard.h"

#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace kestrove::test {
namespace {

using app::CardSignal;
using app::taskCardContent;
namespace P = Tokens::Palette;

// Keeps the order of the content's lines, so comparing the result checks the order of the signals
// as well as their presence. An empty result means that the card has no signal line.
std::vector<std::string> signalTexts(const app::TaskCardContent& content)
{
    std::vector<std::string> texts;
    for (const auto& line : content.lines) texts.push_back(line.text);
    return texts;
}

TEST(TaskCardContent, ReadinessWarnsOutsideTheBacklogAndReassessmentEverywhere)
{
    struct Case {
        StageCategory category;
        ReadinessStatus status;
        std::vector<std::string> expected;
    };
    // Only the backlog silences notApproved, while reassessmentNeeded shows even on a complete
    // task. An unknown status is as silent as an approved one, so it must not be folded into the
    // warning cases.
    const std::vector<Case> cases{
        {StageCategory::backlog, ReadinessStatus::notApproved, {}},
        {StageCategory::ready, ReadinessStatus::notApproved, {"Readiness not approved"}},
        {StageCategory::inProgress, ReadinessStatus::notApproved, {"Readiness not approved"}},
        {StageCategory::backlog, ReadinessStatus::reassessmentNeeded, {"Reassessment needed"}},
        {StageCategory::complete, ReadinessStatus::reassessmentNeeded, {"Reassessment needed"}},
        {StageCategory::ready, ReadinessStatus::approved, {}},
        {StageCategory::ready, ReadinessStatus::unknown, {}},
    };
    for (const auto& c : cases) {
        auto task = cardTask(c.category);
        task.readinessStatus = c.status;
        const auto content = taskCardContent(cardInputs(task), cardClock());
        EXPECT_EQ(signalTexts(content), c.expected) << static_cast<int>(c.category) << " " << static_cast<int>(c.status);
        // Rows that expect no signal have no first line to index.
        if (!c.expected.empty()) {
            EXPECT_EQ(content.lines[0].symbol, "circle.dashed");
            EXPECT_EQ(content.lines[0].colour, P::text2);
        }
    }
}

TEST(TaskCardContent, DueDatesReadFromTodayAndOverdueOnesTurnToTheAttentionClock)
{
    struct Case {
        CalendarDate due;
        StageCategory category;
        std::optional<CardSignal> expected;
    };
    const auto attention = app::toneColor(app::Tone::attention);
    // With 5 March as today, only today and tomorrow get words of their own; the 12th is given as
    // a date. The day before turns to the clock symbol and the attention colour, but a complete
    // task drops its due line altogether.
    const std::vector<Case> cases{
        {{2026, 3, 5}, StageCategory::ready, CardSignal{"flag", "Due today", P::text2, "Due today"}},
        {{2026, 3, 6}, StageCategory::ready, CardSignal{"flag", "Due tomorrow", P::text2, "Due tomorrow"}},
        {{2026, 3, 4}, StageCategory::inProgress,
         CardSignal{"clock", "Past due · 4 Mar", attention, "Past due · 4 Mar"}},
        {{2026, 3, 12}, StageCategory::review, CardSignal{"flag", "Due 12 Mar", P::text2, "Due 12 Mar"}},
        {{2026, 3, 4}, StageCategory::complete, std::nullopt},
    };
    for (const auto& c : cases) {
        auto task = cardTask(c.category);
        task.dueOn = c.due;
        const auto content = taskCardContent(cardInputs(task), cardClock());
        // No expected signal means no lines at all, and the row must end here because there is
        // nothing to dereference below.
        if (!c.expected) {
            EXPECT_TRUE(content.lines.empty()) << c.due.text();
            continue;
        }
        // Has to be an ASSERT: it leaves the test before the first line is read from an empty
        // list.
        ASSERT_EQ(content.lines.size(), 1u) << c.due.text();
        EXPECT_EQ(content.lines[0], *c.expected) << c.due.text();
    }
    // Today is the calendar's day: late on the 4th in UTC is already the 5th in Tokyo.
    auto task = cardTask();
    task.dueOn = CalendarDate{2026, 3, 4};
    // Tokyo is nine hours ahead, so 20:00 UTC on the 4th is 05:00 on the 5th there and a task due
    // on the 4th is past due. Counted by the UTC day, the same task would be due today.
    auto tokyo = cardClock("2026-03-04T20:00:00Z");
    tokyo.calendar = *platform::Calendar::zone("Asia/Tokyo");
    EXPECT_EQ(taskCardContent(cardInputs(task), tokyo).lines.at(0).text, "Past due · 4 Mar");
}

TEST(TaskCardContent, BlockersConfidenceAndTheirOrder)
{
    // Raises four signals at once to fix their order: due date, blockers, confidence, readiness.
    // The indexes used further down rest on it, with the blocker line at 1 and the confidence line
    // at 2.
    auto task = cardTask(StageCategory::inProgress);
    task.openBlockerCount = 1;
    task.confidence.level = ConfidenceLevel::unconfirmed;
    task.readinessStatus = ReadinessStatus::reassessmentNeeded;
    task.dueOn = CalendarDate{2026, 3, 5};
    auto content = taskCardContent(cardInputs(task), cardClock());
    EXPECT_EQ(signalTexts(content), (std::vector<std::string>{"Due today", "1 open Blocker", "Unconfirmed",
                                                               "Reassessment needed"}));
    EXPECT_EQ(content.lines[1].colour, app::toneColor(app::Tone::error));
    // Without a message, the help falls back to the words the signal already shows.
    EXPECT_EQ(content.lines[2].help, "Unconfirmed");

    // The due date and the reassessment are still set, so the blocker and confidence lines keep
    // their places. A count above one takes the plural, and a message now replaces the fallback
    // help.
    task.openBlockerCount = 3;
    task.confidence.level = ConfidenceLevel::humanReported;
    task.confidence.message = "Lee said it is done.";
    content = taskCardContent(cardInputs(task), cardClock());
    EXPECT_EQ(content.lines[1].text, "3 open Blockers");
    EXPECT_EQ(content.lines[2], (CardSignal{"person.wave.2", "Human-reported", app::toneColor(app::Tone::info),
                                            "Lee said it is done."}));

    // Starts from a new task to drop the signals above; an unknown confidence then adds none of
    // its own.
    task = cardTask();
    task.confidence.level = ConfidenceLevel::unknown;
    EXPECT_FALSE(taskCardContent(cardInputs(task), cardClock()).hasSignals());
}

TEST(TaskCardContent, FooterHoldsChecklistTimeInStageAndOwners)
{
    auto task = cardTask();
    auto content = taskCardContent(cardInputs(task), cardClock());
    EXPECT_FALSE(content.hasFooter);

    // An owner alone is enough to bring the footer. The checklist and the time in stage stay
    // absent rather than becoming empty values.
    task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
    content = taskCardContent(cardInputs(task), cardClock());
    ASSERT_TRUE(content.hasFooter);
    EXPECT_FALSE(content.checklist);
    EXPECT_FALSE(content.timeInStage);
    EXPECT_EQ(content.owners->help, "Execution Owner: Grace Hopper");

    // With an agent set, the help names the agent first and the person as the one it works for.
    task.executionAgent = ExecutionAgent{"Claude Code"};
    EXPECT_EQ(taskCardContent(cardInputs(task), cardClock()).owners->help,
              "Claude Code for Grace Hopper, the Execution Owner");

    struct Checklist {
        std::int64_t done, total;
        std::string text, spoken;
        bool complete;
    };
    // The noun follows the total, not the number done: 0 of 1 says "step", 1 of 3 says "steps".
    // The list is complete where done equals total, as in 2 of 2.
    for (const auto& c : std::vector<Checklist>{{2, 2, "2/2", "2 of 2 Checklist steps done", true},
                                                {0, 1, "0/1", "0 of 1 Checklist step done", false},
                                                {1, 3, "1/3", "1 of 3 Checklist steps done", false}}) {
        task.checklist = {c.done, c.total};
        const auto list = taskCardContent(cardInputs(task), cardClock()).checklist;
        ASSERT_TRUE(list);
        EXPECT_EQ(*list, (app::CardChecklist{c.text, c.spoken, c.complete}));
    }
}

TEST(TaskCardContent, TimeInStageShowsOnlyInProgressAndReviewInWholeUnits)
{
    struct Case {
        StageCategory category;
        const char* entered;
        std::optional<std::string> expected;
    };
    // Units are cut down, never rounded up: from 08:30 to 10:00 is an hour and a half and reads "1
    // hour", and 25 hours read "1 day". Under a minute there is no count, so 30 seconds read "Just
    // now". A ready task shows no time although it has a stage change.
    const std::vector<Case> cases{
        {StageCategory::review, "2026-03-05T08:30:00Z", "1 hour"},
        {StageCategory::review, "2026-03-04T09:00:00Z", "1 day"},
        {StageCategory::inProgress, "2026-03-05T09:59:30Z", "Just now"},
        {StageCategory::inProgress, "2026-03-05T09:58:00Z", "2 minutes"},
        {StageCategory::inProgress, "2026-03-02T10:00:00Z", "3 days"},
        {StageCategory::ready, "2026-03-05T08:30:00Z", std::nullopt},
    };
    for (const auto& c : cases) {
        auto task = cardTask(c.category);
        task.stageChangedAt = at(c.entered);
        const auto content = taskCardContent(cardInputs(task), cardClock());
        EXPECT_EQ(content.timeInStage, c.expected) << c.entered;
        // These tasks are given no owner and no checklist, so the footer must come and go with the
        // time in stage alone.
        EXPECT_EQ(content.hasFooter, c.expected.has_value());
    }
}

TEST(TaskCardContent, TimeInStageHelpNamesTheStageAndTheAgentsLastStep)
{
    auto task = cardTask(StageCategory::inProgress);
    task.stageChangedAt = at("2026-03-04T08:05:00Z");
    auto content = taskCardContent(cardInputs(task), cardClock());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The formatted time after it is left open.
    EXPECT_EQ(content.timeInStageHelp.rfind("In Progress since ", 0), 0u) << content.timeInStageHelp;
    EXPECT_EQ(content.timeInStageHelp.find('\n'), std::string::npos);

    task.executionAgent = ExecutionAgent{"Codex"};
    // The step is two days old and comes before the stage change, yet the help still has to name
    // it.
    task.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-03T09:05:00Z")};
    content = taskCardContent(cardInputs(task), cardClock());
    // Takes what follows the first line break. Without a break, npos + 1 wraps to 0 and the whole
    // help is kept, which then fails the prefix check below.
    const auto lastLine = content.timeInStageHelp.substr(content.timeInStageHelp.find('\n') + 1);
    EXPECT_EQ(lastLine.rfind("Last step: pushed 3 commits at ", 0), 0u) << lastLine;
    EXPECT_NE(lastLine.find(" on 3 Mar."), std::string::npos) << lastLine;
}

TEST(TaskCardContent, MarksDeliverableAndTheDiscoveredTaskWithSmallChanges)
{
    auto task = cardTask();
    task.origin = TaskOrigin::discovered;
    task.deliverableId = 2;
    task.label = TaskLabel{1, "Design", RouteColour::purple, 0, false};
    auto content = taskCardContent(cardInputs(task), cardClock());
    EXPECT_TRUE(content.discovered);
    EXPECT_EQ(content.deliverable, (std::pair<std::string, std::string>("B", "Wayfinding")));
    EXPECT_EQ(content.labelHelp, "Label: Design");
    EXPECT_FALSE(content.pullRequest);

    // The origin is still discovered, but small changes take that mark's place and count as a
    // signal.
    task.maintenance = Maintenance{3, 10};
    // An id that matches no deliverable leaves the mark out, where id 2 above was resolved to its
    // letter and title.
    task.deliverableId = 99;
    content = taskCardContent(cardInputs(task), cardClock());
    EXPECT_FALSE(content.discovered);
    EXPECT_TRUE(content.hasSignals());
    EXPECT_FALSE(content.deliverable);

    auto inputs = cardInputs(cardTask());
    // The path looks like a pull request's, but the ftp scheme keeps the mark away; the https
    // address below brings it.
    inputs.code = TaskCode{std::string("kes-41-signs"), std::string("ftp://example.com/pull/4"), std::nullopt};
    EXPECT_FALSE(taskCardContent(inputs, cardClock()).pullRequest);
    inputs.code->pullRequestUrl = "https://github.com/tovra/kestrove/pull/4";
    EXPECT_TRUE(taskCardContent(inputs, cardClock()).pullRequest);
}

TEST(TaskCardContent, ADragImageNeitherPlaysItsMarksNorLoadsItsCover)
{
    auto task = cardTask();
    // Processing and a cascading change are both set so that the first half can show each mark
    // playing. Without that baseline, the false values for the drag image would prove nothing.
    task.processing = true;
    task.images = std::vector<TaskImage>{TaskImage{5, "sign.png", "image/png", 10, false}};
    auto inputs = cardInputs(task);
    inputs.change = BoardChange{41, BoardChangeWord::moved, at("2026-03-05T09:00:00Z"), "Ready", std::nullopt,
                                std::nullopt};
    inputs.changeCascades = true;
    auto content = taskCardContent(inputs, cardClock());
    EXPECT_TRUE(content.hasCover);
    EXPECT_FALSE(content.coverCachedOnly);
    EXPECT_TRUE(content.changeCascades);
    EXPECT_TRUE(content.processingCascades);

    // Only this flag differs from the inputs above, so it alone accounts for the changed results.
    inputs.isDragPreview = true;
    content = taskCardContent(inputs, cardClock());
    EXPECT_TRUE(content.coverCachedOnly);
    EXPECT_FALSE(content.changeCascades);
    EXPECT_FALSE(content.processingCascades);
}

TEST(TaskCardContent, SpokenLabelJoinsWhatTheCardShows)
{
    auto task = cardTask(StageCategory::inProgress);
    task.openBlockerCount = 2;
    task.checklist = {1, 2};
    task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
    // The label uses the spoken forms, "1 of 2 Checklist steps done" rather than the footer's 1/2,
    // and the owners' help text.
    EXPECT_EQ(taskCardContent(cardInputs(task), cardClock()).spoken,
              "KES-41, Draw the platform signs, 2 open Blockers, 1 of 2 Checklist steps done, "
              "Execution Owner: Grace Hopper");

    task.title = "Draw the platform signs?";
    EXPECT_EQ(taskCardContent(cardInputs(task), cardClock()).spoken,
              "KES-41, Draw the platform signs? 2 open Blockers, 1 of 2 Checklist steps done, "
              "Execution Owner: Grace Hopper")
        << "no comma after the title's own stop";
}

// Every mark the card shows is in what it says, in the card's order; while the agent's step shows in
// the footer it is said in place of the time in stage.
TEST(TaskCardContent, SpokenLabelHoldsEveryMarkAndTheStepShownInPlaceOfTheTime)
{
    auto task = cardTask(StageCategory::inProgress);
    // Two images are said as a count and the first one's name; the second name is not spoken.
    task.images = std::vector<TaskImage>{TaskImage{1, "plan.png", "image/png", 10, std::nullopt},
                                         TaskImage{2, "b.png", "image/png", 10, std::nullopt}};
    task.label = TaskLabel{1, "Design", RouteColour::purple, 0, false};
    task.origin = TaskOrigin::discovered;
    task.deliverableId = 2;
    task.stageChangedAt = at("2026-03-05T08:00:00Z");
    auto inputs = cardInputs(task);
    // No observed pull request is given, so the number 42 in the label has to be read from the
    // address.
    inputs.code = TaskCode{std::string("kes-41-signs"), std::string("https://github.com/tovra/kestrove/pull/42"),
                           std::nullopt};
    EXPECT_EQ(taskCardContent(inputs, cardClock()).spoken,
              "2 images, first plan.png, KES-41, Label: Design, Discovered, Pull request #42 linked, "
              "Draw the platform signs, Deliverable B, Wayfinding, 2 hours");

    // The stage change stays as it was, so the time can vanish from the label only because of the
    // step, which is three minutes old.
    inputs.task.executionAgent = ExecutionAgent{"Claude Code"};
    inputs.task.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:57:00Z")};
    const std::string spoken = taskCardContent(inputs, cardClock()).spoken;
    EXPECT_EQ(spoken.find("2 hours"), std::string::npos) << spoken;
    EXPECT_NE(spoken.find("3 commits"), std::string::npos) << spoken;
}

// What only the pointer finds over the card's parts is heard after its name: the words a part
// shows are said in the name, their help only where it says more.
TEST(TaskCardContent, SpokenHelpTellsWhatOnlyThePointerFinds)
{
    struct Case {
        const char* name;
        std::function<void(TaskSummary&)> shape;
        std::string help;
    };
    // An unconfirmed report without a message adds nothing, because its help equals the words
    // already in the name. Where two parts have help, the texts are joined by a space, discovery
    // before reading.
    const std::vector<Case> cases = {
        {"nothing beyond what it shows", [](TaskSummary& task) { task.openBlockerCount = 2; }, ""},
        {"an unconfirmed report without a message",
         [](TaskSummary& task) { task.confidence.level = ConfidenceLevel::unconfirmed; }, ""},
        {"a report's message",
         [](TaskSummary& task) {
             task.confidence.level = ConfidenceLevel::humanReported;
             task.confidence.message = "Lee said it is done";
         },
         "Lee said it is done"},
        {"a discovered Task being read",
         [](TaskSummary& task) {
             task.origin = TaskOrigin::discovered;
             task.processing = true;
         },
         "Created by a coding agent from work it found. Not planned by a person. "
         "Claude is reading this Task to make it clear to anyone who picks it up."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto task = cardTask();
        c.shape(task);
        EXPECT_EQ(taskCardContent(cardInputs(task), cardClock()).spokenHelp, c.help);
    }

    // Since when it is in its stage, where the card shows only how long.
    auto task = cardTask(StageCategory::inProgress);
    task.stageChangedAt = at("2026-03-05T08:00:00Z");
    const auto content = taskCardContent(cardInputs(task), cardClock());
    // An empty help would make the search at the end match at position 0, and the comparison could
    // pass with nothing in it.
    ASSERT_FALSE(content.timeInStageHelp.empty());
    // The spoken form is one line: simplified() trims the ends and turns each run of white space,
    // line breaks included, into a single space.
    EXPECT_EQ(content.spokenHelp, QString::fromStdString(content.timeInStageHelp).simplified().toStdString());
    EXPECT_EQ(content.spoken.find(content.timeInStageHelp), std::string::npos);
}

TEST(TaskCardFrame, SelectionWinsOverHoverAndReduceMotionKeepsTheCardInPlace)
{
    using app::taskCardFrameLook;
    // The arguments are selected, hovered and reduced motion, in that order.
    const auto rest = taskCardFrameLook(false, false, false);
    EXPECT_EQ(rest.border, P::lineSoft);
    EXPECT_EQ(rest.shadowOpacity, 0.04);
    EXPECT_EQ(rest.lift, 0);
    const auto hovered = taskCardFrameLook(false, true, false);
    EXPECT_EQ(hovered.border, P::lineStrong);
    EXPECT_EQ(hovered.borderOpacity, 0.7);
    EXPECT_EQ(hovered.shadowRadius, 8);
    EXPECT_EQ(hovered.shadowOffset, 3);
    EXPECT_EQ(hovered.lift, 1);
    // Reduced motion takes away only the lift. The shadow still deepens, from 0.04 at rest to
    // 0.14.
    const auto still = taskCardFrameLook(false, true, true);
    EXPECT_EQ(still.lift, 0);
    EXPECT_EQ(still.shadowOpacity, 0.14);
    // Hover is on as well, so the accent border at full opacity, rather than 0.7, shows that
    // selection wins.
    const auto selected = taskCardFrameLook(true, true, false);
    EXPECT_TRUE(selected.tinted);
    EXPECT_EQ(selected.border, P::accentLine);
    EXPECT_EQ(selected.borderOpacity, 1);
}

TEST(DragPreview, PeekingEdgesAndBadgeFollowTheCount)
{
    using app::dragPreviewLayout;
    EXPECT_EQ(dragPreviewLayout(1), app::DragPreviewLayout{});
    // Two cards show one edge behind the front card, and five show two rather than four, while the
    // badge gives the full count. The padding is 10 in both; a single card keeps the default
    // layout.
    EXPECT_EQ(dragPreviewLayout(2), (app::DragPreviewLayout{10, {4}, "2 Tasks"}));
    EXPECT_EQ(dragPreviewLayout(5), (app::DragPreviewLayout{10, {8, 4}, "5 Tasks"}));
}

} // namespace
} // namespace kestrove::test
