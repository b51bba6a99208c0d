/*
 * Checks the two parts of a Task's plan that depend on what it holds: its list of subtasks, and
 * the folded line that names what is missing. Plain functions that turn a Task into titles, counts
 * and words are tested first, on tables of cases without widgets. The widgets built on them
 * follow, on a fixture that supplies the model, the executor and a held server: a test changes its
 * own Task, hands it over through setInputs, then reads the widget back. Where motion matters, the
 * change is made inside watchChange, whose empty list of findings is the pass.
 */
#include "Kestrove/TaskPage/SubtasksSection.h"

#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/TaskPage/FoldedPlanLine.h"
#include "Kestrove/TaskPage/RaiseBlockerForm.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/TaskPage/PlanTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// ---- Subtasks -----------------------------------------------------------------------------------

TEST(SubtasksHeaderModel, SmallChangesCountTheCompleteOnesAndTheRoomLeft)
{
    using C = StageCategory;
    // An empty accessory means the header shows none at all, which differs from one with a count
    // of 0.
    struct Case {
        const char* name;
        std::optional<Maintenance> maintenance;
        std::vector<StageCategory> stages;
        std::string title;
        std::optional<std::string> accessory;
    };
    // The room left is the second Maintenance number less the first, never below zero: {3, 5}
    // gives 2, and {7, 4} gives 0 rather than -3. The complete count comes from the subtasks'
    // stages instead, so {4, 4} with one complete subtask still reads "1 complete".
    const std::vector<Case> cases{
        {"plain subtasks", std::nullopt, {C::complete, C::backlog}, "Subtasks", std::nullopt},
        {"room left", Maintenance{3, 5}, {C::complete, C::complete, C::review}, "Small changes",
         "2 complete \u00B7 room for 2 more"},
        {"nothing complete", Maintenance{5, 6},
         {C::backlog, C::ready, C::inProgress, C::review, C::unknown}, "Small changes",
         "0 complete \u00B7 room for 1 more"},
        {"full", Maintenance{4, 4}, {C::complete}, "Small changes", "1 complete \u00B7 room for 0 more"},
        {"over capacity", Maintenance{7, 4}, {}, "Small changes", "0 complete \u00B7 room for 0 more"},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.maintenance = c.maintenance;
        // Ids count up from 60 so that no two subtasks of a case share one.
        std::int64_t id = 60;
        for (const auto stage : c.stages) task.subtasks.push_back(planSubtask(id++, stage));
        const auto header = app::subtasksHeaderModel(task);
        EXPECT_EQ(header.title, c.title) << c.name;
        // The header counts subtasks in whatever stage, an unknown one included; the accessory
        // alone singles out the complete ones.
        EXPECT_EQ(header.count, static_cast<int>(c.stages.size())) << c.name;
        EXPECT_EQ(header.accessory, c.accessory) << c.name;
    }
}

TEST(TaskLineContent, PillsAndTheSecondLine)
{
    auto task = planSubtask(60, StageCategory::review);
    auto content = app::taskLineContent(task, std::nullopt);
    EXPECT_EQ(content.identifier, "KV-60");
    EXPECT_EQ(content.projectName, std::nullopt);
    EXPECT_EQ(content.message, std::nullopt);
    EXPECT_EQ(content.blockers, std::nullopt);
    EXPECT_EQ(content.stage, (app::ListRowStage{"Review", "eye", app::Tone::attention}));

    // One and three open Blockers are both tried because the word changes with the number; with
    // none, as above, the pill is absent rather than "0 Blockers".
    task.openBlockerCount = 1;
    task.confidence.message = "Nobody has checked it yet.";
    content = app::taskLineContent(task, "Kestrel Vista");
    EXPECT_EQ(content.blockers, "1 Blocker");
    EXPECT_EQ(content.projectName, "Kestrel Vista");
    EXPECT_EQ(content.message, "Nobody has checked it yet.");
    task.openBlockerCount = 3;
    EXPECT_EQ(app::taskLineContent(task, std::nullopt).blockers, "3 Blockers");
}

// Adds nothing to its base: it gives these tests a suite name of their own.
class SubtasksSectionTest : public PlanSectionTest {};

TEST_F(SubtasksSectionTest, OneLinePerSubtaskEachOpeningItsTaskAndOnlyLaterLinesDivided)
{
    auto task = planTask(64);
    task.maintenance = Maintenance{3, 5};
    task.subtasks = {planSubtask(60, StageCategory::complete), planSubtask(61, StageCategory::complete),
                     planSubtask(62, StageCategory::inProgress)};
    app::SubtasksSection section(*model, task, RouteColour::blue);
    EXPECT_EQ(section.headerView()->titleLabel()->text(), "Small changes");
    EXPECT_EQ(section.headerView()->countLabel()->text(), "3");
    // Without an accessory this is null, so the test must stop here before the next line reads its
    // text.
    ASSERT_NE(section.accessory(), nullptr);
    EXPECT_EQ(section.accessory()->text(), "2 complete \u00B7 room for 2 more");
    const auto lines = section.lines();
    ASSERT_EQ(lines.size(), 3u);
    // The divider belongs to the line below it, so the first line has none and three lines show
    // two.
    EXPECT_FALSE(lines[0]->showsDivider());
    EXPECT_TRUE(lines[1]->showsDivider());
    EXPECT_TRUE(lines[2]->showsDivider());
    EXPECT_EQ(lines[2]->content().identifier, "KV-62");
    // The middle line is pressed, so a section that opened the first or last Task whichever line
    // was clicked would fail: the path must end in 61.
    lines[1]->click();
    run();
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 61);

    // A finished subtask and a lost allowance show at once.
    task.maintenance.reset();
    // Only the stage changes and the ids stay, so the section must still hold three lines after
    // the new inputs.
    task.subtasks[2].stage = planStage(StageCategory::complete);
    section.setInputs(task, RouteColour::blue);
    EXPECT_EQ(section.headerView()->titleLabel()->text(), "Subtasks");
    EXPECT_EQ(section.accessory(), nullptr);
    EXPECT_EQ(section.lines().size(), 3u);
}

// A Task that loses its allowance keeps its header: the title's words cross-fade where they stand,
// the count and the accessory's words going with them, with or without Reduce Motion.
TEST_F(SubtasksSectionTest, ALostAllowanceCrossFadesTheTitleInItsHeader)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        // Declared ahead of the host, so the setting is in force while the section is built and is
        // undone only after the host and its children are destroyed, before the next pass.
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto task = planTask(64);
        task.maintenance = Maintenance{3, 5};
        task.subtasks = {planSubtask(60, StageCategory::complete), planSubtask(61, StageCategory::inProgress)};
        QWidget host;
        // The host owns the section and deletes it at the end of each pass.
        auto* section = new app::SubtasksSection(*model, task, RouteColour::blue, &host);
        withNeighbourBelow(host, *section, 40);
        host.resize(700, 500);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // A guarded pointer turns null if the header is deleted. A raw one could equal a new
        // header that happened to be allocated at the old address, and the check below would pass
        // wrongly.
        QPointer<app::SectionHeader> header = section->headerView();
        task.maintenance.reset();
        // The empty braces stand where a look at each frame could be passed; here the watch's own
        // findings are enough.
        const auto found =
            watchChange(host, *executor, [&] { section->setInputs(task, RouteColour::blue); }, {}, reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        EXPECT_EQ(section->headerView(), header.data());
        EXPECT_EQ(section->headerView()->titleLabel()->text(), "Subtasks");
        EXPECT_EQ(section->accessory(), nullptr);
    }
}

TEST_F(SubtasksSectionTest, ALineKeepsItsWidgetWhenTheListOrItsTaskChanges)
{
    auto task = planTask(64);
    task.subtasks = {planSubtask(60, StageCategory::inProgress), planSubtask(61, StageCategory::inProgress)};
    app::SubtasksSection section(*model, task, RouteColour::blue);
    // Shown because the visible title is looked for at the end, and a child of a hidden widget
    // never counts as visible.
    section.show();
    QPointer<app::TaskLine> second = section.lines().at(1);

    // The first subtask finishes and goes; a new one comes at the end.
    task.subtasks = {planSubtask(61, StageCategory::inProgress), planSubtask(63, StageCategory::backlog)};
    // Task 61 moves from index 1 to index 0, so a section that reused widgets by position would
    // hand it the line of Task 60.
    section.setInputs(task, RouteColour::blue);
    const auto lines = section.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], second.data()) << "the line under the pointer is the same widget";
    EXPECT_FALSE(second->showsDivider()) << "now the first line";
    EXPECT_EQ(lines[1]->content().identifier, "KV-63");
    EXPECT_TRUE(lines[1]->showsDivider());

    // A line whose Task changed shows it in the same widget.
    task.subtasks[0].stage = planStage(StageCategory::complete);
    task.subtasks[0].title = "Renamed subtask";
    section.setInputs(task, RouteColour::blue);
    // A widget given to deleteLater lives on until this event is delivered. Flushing it here makes
    // the guarded pointer null if the line was replaced, instead of letting a doomed widget pass.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(second);
    EXPECT_EQ(section.lines().at(0), second.data());
    EXPECT_EQ(second->content(), app::taskLineContent(task.subtasks[0], std::nullopt));
    // Read as what it shows now.
    EXPECT_TRUE(accessibleRead(*second).name.startsWith(QStringLiteral("KV-61, Renamed subtask")))
        << accessibleRead(*second);
    // Any visible label with the new title will do, since the line holds other labels too.
    const auto titles = second->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [](QLabel* label) {
        return label->isVisible() && label->text() == QStringLiteral("Renamed subtask");
    }));
}

// As a subtask comes or goes, the header's count rolls on the curve its lines move on.
TEST_F(SubtasksSectionTest, TheCountRollsOnTheCurveOfItsLines)
{
    auto task = planTask(64);
    task.subtasks = {planSubtask(60, StageCategory::inProgress), planSubtask(61, StageCategory::inProgress)};
    app::SubtasksSection section(*model, task, RouteColour::blue);
    section.show();
    task.subtasks.push_back(planSubtask(62, StageCategory::backlog));
    section.setInputs(task, RouteColour::blue);
    ASSERT_EQ(section.lines().size(), 3u);
    // The added line is the last one, and its running motion gives the duration to compare with.
    // It must not be empty, as front() is read from it next.
    const auto lineMotion = runningDurations(*section.lines().back());
    ASSERT_FALSE(lineMotion.empty());
    // Exactly one motion may run on the count, with the line's duration; a second one would make
    // the lists differ.
    EXPECT_EQ(runningDurations(*section.headerView()->countLabel()), std::vector<int>{lineMotion.front()});
}

// The lines follow the Task's record as the other plan sections' rows do: under Reduce Motion too
// they close a removed line's room on the curve the count rolls on, where they jumped up as its
// short fade ended.
TEST_F(SubtasksSectionTest, ALineThatGoesClosesItsRoomOnTheCountsCurveUnderReduceMotionToo)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto task = planTask(64);
        task.subtasks = {planSubtask(60, StageCategory::inProgress), planSubtask(61, StageCategory::inProgress),
                         planSubtask(62, StageCategory::backlog)};
        QWidget host;
        auto* section = new app::SubtasksSection(*model, task, RouteColour::blue, &host);
        withNeighbourBelow(host, *section, 40);
        host.resize(700, 500);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The first line goes, so both that remain have room to close; removing the last would
        // leave them where they stand.
        task.subtasks.erase(task.subtasks.begin());
        const auto found =
            watchChange(host, *executor, [&] { section->setInputs(task, RouteColour::blue); }, {}, reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        EXPECT_EQ(section->lines().size(), 2u);
    }
}

// ---- The folded plan line -------------------------------------------------------------------------

TEST(FoldedPlanModel, NamesWhatIsMissingAndOffersAButtonPerPartThatCanStartHere)
{
    using P = app::FoldedPlanPart;
    const auto openBlocker = planBlocker(1, "Open", at("2026-03-05T09:00:00Z"));
    // The same Blocker, resolved half an hour after it was raised, so the two differ in nothing
    // but being open.
    auto resolved = openBlocker;
    resolved.resolvedAt = at("2026-03-05T09:30:00Z");
    // The two section flags tell whether that section already stands on the page; a part whose
    // flag is false is named as missing.
    struct Case {
        const char* name;
        std::vector<Blocker> blockers;
        bool checklist;
        bool prerequisites;
        bool canEdit;
        std::optional<std::string> sentence;
        std::vector<P> buttons;
    };
    // The sentence and the buttons follow different rules for Blockers. The sentence asks for an
    // open one, while the button goes as soon as there is any: a single resolved Blocker gives "No
    // open Blockers." with no button. The sentence names Blockers first, but their button comes
    // last. Without the right to edit the sentence stays and the buttons go.
    const std::vector<Case> cases{
        {"everything shown", {openBlocker}, true, true, true, std::nullopt, {}},
        {"no open Blocker, only a resolved one", {resolved}, true, true, true, "No open Blockers.", {}},
        {"no Blocker at all", {}, true, true, true, "No open Blockers.", {P::blocker}},
        {"nothing at all", {}, false, false, true, "No open Blockers, prerequisites or Checklist steps.",
         {P::checklist, P::prerequisite, P::blocker}},
        {"two parts", {openBlocker}, false, false, true, "No prerequisites or Checklist steps.",
         {P::checklist, P::prerequisite}},
        {"a viewer", {}, false, true, false, "No open Blockers or Checklist steps.", {}},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.permissions.canEdit = c.canEdit;
        task.blockers = c.blockers;
        // The last flag is true for a resolved Blocker too, which is what takes the button away in
        // that case.
        const auto model = app::foldedPlanModel({task, c.checklist, c.prerequisites, !c.blockers.empty()});
        EXPECT_EQ(model.sentence, c.sentence) << c.name;
        std::vector<P> parts;
        for (const auto& button : model.buttons) parts.push_back(button.part);
        EXPECT_EQ(parts, c.buttons) << c.name;
    }
    const auto all = app::foldedPlanModel({planTask(), false, false, false});
    ASSERT_EQ(all.buttons.size(), 3u);
    EXPECT_EQ(all.buttons[0].title, "Checklist step");
    EXPECT_EQ(all.buttons[0].help, "Add a Checklist step");
    EXPECT_EQ(all.buttons[1].title, "Prerequisite");
    EXPECT_EQ(all.buttons[1].help, "Add a prerequisite");
    EXPECT_EQ(all.buttons[2].title, "Blocker\u2026");
    EXPECT_EQ(all.buttons[2].help, "Raise a Blocker");
}

class FoldedPlanLineTest : public PlanSectionTest {};

TEST_F(FoldedPlanLineTest, ButtonsOpenTheEmptySectionsAndRaiseABlockerInAPopover)
{
    showTask(planTask());
    // The line reports a press through these callbacks and opens no section itself. They capture
    // the counters by reference, so the counters are declared first and outlive the line.
    int checklists = 0;
    int prerequisites = 0;
    app::FoldedPlanLine line(*model, {storedTask(59), false, false, false}, [&checklists] { ++checklists; },
                             [&prerequisites] { ++prerequisites; });
    line.show();
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.sentence()->text(), "No open Blockers, prerequisites or Checklist steps.");
    line.button(app::FoldedPlanPart::checklist)->click();
    line.button(app::FoldedPlanPart::prerequisite)->click();
    EXPECT_EQ(checklists, 1);
    EXPECT_EQ(prerequisites, 1);

    auto* blocker = line.button(app::FoldedPlanPart::blocker);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->toolTip(), "Raise a Blocker");
    blocker->click();
    run();
    EXPECT_TRUE(line.raising());
    // The form is looked for beneath the button, so it has to be parented there, not to the line
    // or a window of its own.
    auto* form = blocker->findChild<app::RaiseBlockerForm*>();
    ASSERT_NE(form, nullptr);
    form->type("Waiting on legal");
    form->confirmButton()->click();
    run();
    // The popover has closed although the server has not answered yet: the answer is given further
    // down.
    EXPECT_FALSE(line.raising());
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/blockers"), R"({"description":"Waiting on legal"})");

    // With a Blocker the page shows its section: the button goes, the sentence stays.
    auto answered = planTask();
    answered.blockers = {planBlocker(1, "Waiting on legal", at("2026-03-05T10:00:00Z"))};
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/blockers", 200, planTaskAnswer(answered)));
    run();
    // The two changes have separate causes: the true flag takes the Blocker button away, and the
    // Task's open Blocker drops "open Blockers" from the sentence.
    line.setInputs({storedTask(59), false, false, true});
    EXPECT_EQ(line.button(app::FoldedPlanPart::blocker), nullptr);
    EXPECT_NE(line.button(app::FoldedPlanPart::checklist), nullptr);
    EXPECT_EQ(line.sentence()->text(), "No prerequisites or Checklist steps.");

    // Nothing missing: the line hides itself.
    line.setInputs({storedTask(59), true, true, true});
    // The line was shown explicitly above, so being hidden now is its own doing.
    EXPECT_FALSE(line.isVisible());
}

TEST_F(FoldedPlanLineTest, AViewerSeesTheSentenceWithoutButtons)
{
    auto task = planTask();
    task.permissions.canEdit = false;
    // The callbacks can be left empty because a viewer has no button that would call them.
    app::FoldedPlanLine line(*model, {task, false, true, false}, {}, {});
    EXPECT_EQ(line.sentence()->text(), "No open Blockers or Checklist steps.");
    // A part that is not offered gives null rather than a disabled button.
    EXPECT_EQ(line.button(app::FoldedPlanPart::checklist), nullptr);
    EXPECT_EQ(line.button(app::FoldedPlanPart::blocker), nullptr);
}

} // namespace
} // namespace kestrove::test
