/*
 * Checks the text and ranking that a project route strip shows, using in-memory records and no
 * stored data. Small builders produce a project with fixed stage totals and Tasks with nothing
 * holding them up, and each test then changes just the fields it is about. The three tests cover
 * the one-line project summary, the face of one stage stop, and the face of a single attention
 * line. The stop face draws on two sources, the project's totals and an optional list of loaded
 * Tasks, and the fixtures make these disagree so that a mix-up shows.
 */
#include "Kestrove/Route/ProjectRouteStripModel.h"

#include "KestroveKit/Records/Overview.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

ProjectOverview routeProject()
{
    ProjectOverview project;
    project.id = 17;
    project.name = "Lobby";
    project.key = "KV";
    // Positions follow the stage order: the tests below read 3 for review and 0 for ready, so
    // reordering these values breaks them.
    project.totals.stageCounts = {4, 0, 2, 3, 6};
    return project;
}

// Approved readiness and confirmed confidence form a neutral baseline, so an in-progress Task
// built here gets no attention line until a test alters it. A review Task gets one from its
// category alone.
TaskSummary routeTask(std::int64_t number, StageCategory category)
{
    TaskSummary task;
    task.id = 100 + number;
    task.number = number;
    task.identifier = "KV-" + std::to_string(number);
    task.title = "Task " + std::to_string(number);
    task.stage.category = category;
    task.readinessStatus = ReadinessStatus::approved;
    task.confidence.level = ConfidenceLevel::confirmed;
    return task;
}

TaskSummary blocked(std::int64_t number, StageCategory category)
{
    auto task = routeTask(number, category);
    task.openBlockerCount = 1;
    return task;
}

std::vector<std::string> identifiers(const std::vector<TaskSummary>& tasks)
{
    std::vector<std::string> names;
    for (const auto& task : tasks) names.push_back(task.identifier);
    return names;
}

TEST(ProjectRouteStripModel, TheSummaryCountsTasksAndDeliverablesThenSaysWhenItEnds)
{
    struct Case {
        std::int64_t tasks;
        std::size_t deliverables;
        bool ongoing;
        std::optional<std::string> target;
        const char* expected;
    };
    // The rows pin the joining rules: only a count of 1 is singular, zero Deliverables drop out
    // instead of reading "0 Deliverables", and ongoing wins over a target when both are set.
    const Case cases[] = {
        {1, 0, false, std::nullopt, "1 Task"},
        {0, 0, false, std::nullopt, "0 Tasks"},
        {12, 1, false, "2026-06-30", "12 Tasks \u00B7 1 Deliverable \u00B7 Target 2026-06-30"},
        {3, 2, true, "2026-06-30", "3 Tasks \u00B7 2 Deliverables \u00B7 Ongoing"},
        {3, 2, false, std::nullopt, "3 Tasks \u00B7 2 Deliverables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto project = routeProject();
        project.totals.taskCount = c.tasks;
        project.deliverables.resize(c.deliverables);
        project.ongoing = c.ongoing;
        project.targetDate = c.target;
        EXPECT_EQ(app::routeSummary(project), c.expected);
    }
}

TEST(ProjectRouteStripModel, AStopRanksItsTasksByUrgencyAndCountsTheRest)
{
    const auto project = routeProject();
    auto unconfirmed = routeTask(1, StageCategory::review);
    unconfirmed.confidence.level = ConfidenceLevel::unconfirmed;
    // Five of these are in review, listed out of order, while the project total says 3. The
    // blocked backlog and complete Tasks must not leak into the review stop.
    const std::vector<TaskSummary> tasks = {
        routeTask(2, StageCategory::review),    blocked(9, StageCategory::review), unconfirmed,
        blocked(5, StageCategory::review),      blocked(7, StageCategory::review), blocked(3, StageCategory::backlog),
        blocked(4, StageCategory::complete),
    };
    const auto review = app::routeStopFace(project, StageCategory::review, &tasks);
    EXPECT_EQ(review.name, "In review");
    EXPECT_EQ(review.count, 3) << "the count comes from the company overview, not the loaded Tasks";
    // Blocked Tasks come first, and among them the lower number leads although the input order is
    // 9, 5, 7. Two lines are shown, so the overflow is 5 - 2 = 3, not the stage total less two.
    EXPECT_EQ(identifiers(review.lines), (std::vector<std::string>{"KV-5", "KV-7"}));
    EXPECT_EQ(review.overflow, "+3 more") << "KV-9, the unconfirmed KV-1 and KV-2 in review wait behind them";
    EXPECT_EQ(review.tooltip, "Open the board at In review");
    EXPECT_EQ(review.spokenLabel, "In review, 3 Tasks");

    const auto complete = app::routeStopFace(project, StageCategory::complete, &tasks);
    EXPECT_TRUE(complete.lines.empty()) << "a Complete Task never needs attention, Blocker or not";
    EXPECT_FALSE(complete.overflow);

    const auto ready = app::routeStopFace(project, StageCategory::ready, &tasks);
    EXPECT_TRUE(ready.quiet);
    EXPECT_EQ(ready.spokenLabel, "Ready, 0 Tasks");
    EXPECT_FALSE(app::routeStopFace(project, StageCategory::backlog, &tasks).quiet);

    // A null list means the Tasks are not loaded: the count still appears, but there are no lines
    // and no overflow.
    const auto unloaded = app::routeStopFace(project, StageCategory::review, nullptr);
    EXPECT_TRUE(unloaded.lines.empty());
    EXPECT_FALSE(unloaded.overflow);
    EXPECT_EQ(unloaded.count, 3);
}

TEST(ProjectRouteStripModel, AnAttentionLineNamesItsHoldUpOnlyForBlockedAndUnconfirmed)
{
    auto agent = routeTask(4, StageCategory::inProgress);
    // The agent needs a value before its name can be set through the arrow.
    agent.executionAgent = ExecutionAgent{};
    agent.executionAgent->name = "Claude";
    auto unconfirmed = routeTask(2, StageCategory::inProgress);
    unconfirmed.confidence.level = ConfidenceLevel::unconfirmed;
    auto readiness = routeTask(3, StageCategory::ready);
    readiness.readinessStatus = ReadinessStatus::reassessmentNeeded;
    struct Case {
        TaskSummary task;
        const char* symbol;
        app::Tone tone;
        std::optional<std::string> word;
        const char* tooltip;
    };
    const Case cases[] = {
        {blocked(1, StageCategory::inProgress), "exclamationmark.octagon", app::Tone::error, "Blocked",
         "KV-1 \u00B7 1 open Blocker"},
        {unconfirmed, "questionmark.circle", app::Tone::info, "Unconfirmed", "KV-2 \u00B7 Unconfirmed"},
        {routeTask(5, StageCategory::review), "eye", app::Tone::attention, std::nullopt, "KV-5 \u00B7 Review required."},
        {readiness, "circle.dashed", app::Tone::neutral, std::nullopt, "KV-3 \u00B7 Reassessment needed"},
        {agent, "terminal", app::Tone::neutral, std::nullopt, "KV-4 \u00B7 Claude is doing the work"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tooltip);
        const auto face = app::attentionLineFace(c.task);
        // A missing face ends the whole test here, because the lines below dereference it.
        ASSERT_TRUE(face);
        EXPECT_EQ(face->symbol, c.symbol);
        EXPECT_EQ(face->tone, c.tone);
        // An empty word must match too, so a word appearing on the review, readiness or agent row
        // fails.
        EXPECT_EQ(face->word, c.word);
        EXPECT_EQ(face->tooltip, c.tooltip);
        EXPECT_EQ(face->title, c.task.title);
    }
    EXPECT_FALSE(app::attentionLineFace(routeTask(6, StageCategory::inProgress)));
}

} // namespace
} // namespace kestrove::test
