/*
 * Checks how a screenshot run picks what it stages on a board: the Task held by a refused move,
 * the columns to hide, and the mode a Project opens in. Tables of hand-made stages and Tasks cover
 * the choices without a model. The tests on the sample workspace then go through AppModel, where
 * the Project's detail has to be loaded before a hold can be found. The helpers build records with
 * only the fields these choices need, and ids are reused as names so that a result can be traced
 * to its input.
 */
#include "Kestrove/Screenshots/ScreenshotStaging.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::HiddenColumnsChange;
using app::HoldNotice;

// The id also goes into the name, and position stays 0 unless a case depends on the order of
// stages.
Stage stagingStage(std::int64_t id, StageCategory category, std::int64_t position = 0)
{
    return Stage{id, "Stage " + std::to_string(id), category, position};
}

// Server order differs from board order: the second "Doing" comes first on the board.
ProjectDetail stagingProject(std::vector<Stage> stages)
{
    ProjectDetail project;
    project.id = 7;
    project.stages = std::move(stages);
    return project;
}

// Stages 12 and 13 are both in progress. 12 is listed first but has position 4 against 1, so a
// target of 13 shows that position decides and not the list.
const std::vector<Stage> stagingBoard = {
    stagingStage(10, StageCategory::backlog),     stagingStage(12, StageCategory::inProgress, 4),
    stagingStage(11, StageCategory::ready),       stagingStage(13, StageCategory::inProgress, 1),
    stagingStage(14, StageCategory::complete),
};

TaskSummary stagingTask(std::int64_t id, StageCategory category, ReadinessStatus readiness, std::int64_t position)
{
    TaskSummary task;
    task.id = id;
    task.number = id;
    task.identifier = "KV-" + std::to_string(id);
    // A backlog Task sits in stage 10, the backlog column of stagingBoard. Any other category gets
    // stage 99, which is not on that board.
    task.stage = stagingStage(category == StageCategory::backlog ? 10 : 99, category);
    task.readinessStatus = readiness;
    task.position = position;
    return task;
}

TEST(ScreenshotStagingTest, TheRefusedMoveHoldsTheFirstBacklogTaskInColumnOrderAwaitingReadiness)
{
    using S = StageCategory;
    using R = ReadinessStatus;
    struct Case {
        const char* name;
        std::vector<Stage> stages;
        std::vector<TaskSummary> tasks;
        // Empty where no hold is expected.
        std::optional<std::int64_t> heldTask;
    };
    // In the column order case Task 6 has the lowest position but is approved, so it drops out.
    // Tasks 8 and 3 share position 1, ahead of 5 at position 3, and the lower id wins the tie: 3
    // is held although it is last in the list.
    const std::vector<Case> cases = {
        {"only approved backlog Tasks", stagingBoard,
         {stagingTask(1, S::backlog, R::approved, 0), stagingTask(2, S::backlog, R::approved, 1)}, std::nullopt},
        {"an unknown stage never holds, whatever its readiness", stagingBoard,
         {stagingTask(1, S::unknown, R::notApproved, 0), stagingTask(2, S::ready, R::notApproved, 0)}, std::nullopt},
        {"an unknown readiness is not a refusal", stagingBoard, {stagingTask(1, S::backlog, R::unknown, 0)},
         std::nullopt},
        {"first in column order, not in the store's list", stagingBoard,
         {stagingTask(5, S::backlog, R::notApproved, 3), stagingTask(6, S::backlog, R::approved, 0),
          stagingTask(8, S::backlog, R::notApproved, 1), stagingTask(3, S::backlog, R::notApproved, 1)},
         3},
        {"no in-progress stage", {stagingStage(10, S::backlog), stagingStage(14, S::complete)},
         {stagingTask(1, S::backlog, R::notApproved, 0)}, std::nullopt},
        {"no Tasks", stagingBoard, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const ProjectDetail project = stagingProject(c.stages);
        const auto hold = app::screenshotRefusedMoveHold(&project, c.tasks);
        // Fatal, so that past the next line both optionals are known to hold a value.
        ASSERT_EQ(hold.has_value(), c.heldTask.has_value()) << c.name;
        if (!hold) continue;
        EXPECT_EQ(hold->taskId, *c.heldTask) << c.name;
        EXPECT_EQ(hold->identifier, "KV-" + std::to_string(*c.heldTask)) << c.name;
        EXPECT_EQ(hold->target.id, 13) << "the first in-progress stage on the board";
        EXPECT_FALSE(hold->place.has_value());
        // Whoever is signed in may approve: the hold offers the approval itself.
        EXPECT_EQ(hold->action, HoldNotice::Action::approveReadiness) << c.name;
        EXPECT_FALSE(hold->travelledBack);
    }
    // No Project gives no hold, even with a Task that waits for readiness.
    EXPECT_FALSE(app::screenshotRefusedMoveHold(nullptr, {stagingTask(1, S::backlog, R::notApproved, 0)}));
}

TEST(ScreenshotStagingTest, TwoColumnsHideWhileAtLeastOneStaysVisible)
{
    const Stage a = stagingStage(10, StageCategory::backlog);
    const Stage b = stagingStage(11, StageCategory::ready);
    const Stage c = stagingStage(12, StageCategory::inProgress);
    const Stage d = stagingStage(14, StageCategory::complete);
    // Stage 99 is on none of the boards below; it stands for a stage the Project does not have.
    const Stage elsewhere = stagingStage(99, StageCategory::review);
    using Ids = std::vector<std::int64_t>;
    struct Case {
        const char* name;
        std::vector<Stage> stages;
        Ids hidden;
        // The two stages are tried in this order, which matters when only one more column may
        // hide.
        Stage first;
        Stage second;
        Ids after;
    };
    // Each stage is judged against what is hidden by then. With two stages, hiding 10 leaves only
    // 11 visible, so the second request is passed over. With 10, 11 and 12 of four hidden, 14 has
    // to stay and 10 is hidden already, so the list comes back as it was.
    const std::vector<Case> cases = {
        {"first and last of four", {a, b, c, d}, {}, a, d, {10, 14}},
        {"of two stages only the first", {a, b}, {}, a, b, {10}},
        {"one already hidden stays once, the other still hides", {a, b, c, d}, {10}, a, c, {10, 12}},
        {"a stage not on the board is passed over", {a, b, c}, {}, elsewhere, b, {11}},
        {"the last visible stage stays", {a, b, c, d}, {10, 11, 12}, d, a, {10, 11, 12}},
        {"hiding the same stage twice", {a, b, c}, {}, c, c, {12}},
    };
    for (const auto& cs : cases) {
        const ProjectDetail project = stagingProject(cs.stages);
        // The change carries the whole new list, and a replace is expected even where nothing new
        // was hidden.
        EXPECT_EQ(app::hideScreenshotColumns(cs.hidden, project, cs.first, cs.second),
                  HiddenColumnsChange::replace(cs.after))
            << cs.name;
    }
}

// The sample workspace's board: its backlog Tasks all wait for readiness.
class ScreenshotStagingSampleTest : public AppModelTest {};

TEST_F(ScreenshotStagingSampleTest, TheSampleBoardGetsAHoldOnceItsProjectIsLoaded)
{
    start(model->enterSampleData(false));
    run();
    ASSERT_TRUE(model->store());
    // The same call finds a hold further down; what lies between is the loading of Project 1.
    EXPECT_FALSE(app::screenshotRefusedMoveHold(*model, 1)) << "the detail is not loaded yet";

    start(model->store()->loadProject(1));
    run();
    const auto hold = app::screenshotRefusedMoveHold(*model, 1);
    ASSERT_TRUE(hold);
    EXPECT_EQ(hold->taskId, 59);
    EXPECT_EQ(hold->target.category, StageCategory::inProgress);
    // An id with no loaded Project behind it gives no hold.
    EXPECT_FALSE(app::screenshotRefusedMoveHold(*model, 404));
}

TEST_F(ScreenshotStagingSampleTest, AProjectIsStagedInItsModeWithoutAFocusedColumn)
{
    start(model->enterSampleData(false));
    run();
    // Both Projects get a focus and a mode, so the checks can show that staging Project 1 leaves
    // the entries of Project 2 alone.
    model->setBoardFocus({{1, StageCategory::review}, {2, StageCategory::ready}});
    model->setProjectModes({{1, app::ProjectMode::timeline}, {2, app::ProjectMode::list}});

    app::stageScreenshotProject(*model, 1, app::ProjectMode::board);
    EXPECT_EQ(model->destination(), app::Destination::project(1));
    EXPECT_EQ(model->projectModes(), (std::map<std::int64_t, app::ProjectMode>{{1, app::ProjectMode::board},
                                                                              {2, app::ProjectMode::list}}));
    // The entry for Project 1 is removed, not set to another column.
    EXPECT_EQ(model->boardFocus(), (std::map<std::int64_t, StageCategory>{{2, StageCategory::ready}}));

    // Created after the first staging, so it counts only what the repeated call announces. With no
    // entry left for Project 1, that call must not report a change of boardFocus.
    AppChangeRecorder changes(*model);
    app::stageScreenshotProject(*model, 1, app::ProjectMode::board);
    EXPECT_EQ(changes.count(app::AppProperty::boardFocus), 0u) << "no focus left to remove";
}

} // namespace
} // namespace kestrove::test
