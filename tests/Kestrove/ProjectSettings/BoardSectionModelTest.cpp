#include "Kestrove/ProjectSettings/BoardSectionModel.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace PS = Copy::ProjectSettings;

TEST(BoardSectionModelTest, OnlyAStoredTopShowsTopAndPickingTheShownPlacementSendsNothing)
{
    ProjectDetail project;
    struct Case {
        std::optional<NewTaskPlacement> stored;
        NewTaskPlacement shown;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, NewTaskPlacement::bottom},
                                           {NewTaskPlacement::unknown, NewTaskPlacement::bottom},
                                           {NewTaskPlacement::bottom, NewTaskPlacement::bottom},
                                           {NewTaskPlacement::top, NewTaskPlacement::top}}) {
        project.newTaskPlacement = c.stored;
        EXPECT_EQ(app::shownPlacement(&project), c.shown);
        EXPECT_FALSE(app::placementPickSaves(&project, c.shown));
        EXPECT_TRUE(app::placementPickSaves(&project, c.shown == NewTaskPlacement::top ? NewTaskPlacement::bottom
                                                                                        : NewTaskPlacement::top));
    }
    EXPECT_EQ(app::shownPlacement(nullptr), NewTaskPlacement::bottom);
    EXPECT_TRUE(app::placementPickSaves(nullptr, NewTaskPlacement::bottom)) << "a missing record saves";
}

TEST(BoardSectionModelTest, WhoMayChangeTheBoardAndWhatTheyRead)
{
    ProjectDetail project;
    project.role = ProjectRole::guest;
    auto face = app::boardSectionFace(project, false, false);
    EXPECT_FALSE(face.placementEnabled);
    EXPECT_FALSE(face.rename);
    EXPECT_EQ(face.placementFootnote, std::string(PS::priorityNote) + " Project leads change this.");
    EXPECT_EQ(face.cardsFootnote, std::string(PS::labelsFieldsNote) + " " + std::string(PS::leadsChangeThese));

    project.role = ProjectRole::lead;
    face = app::boardSectionFace(project, false, false);
    EXPECT_TRUE(face.placementEnabled) << "a sample lead may use the controls";
    EXPECT_FALSE(face.rename) << "but sees no Rename";
    EXPECT_EQ(face.placementFootnote, PS::priorityNote);
    EXPECT_TRUE(app::boardSectionFace(project, true, false).rename);

    face = app::boardSectionFace(project, true, true);
    EXPECT_TRUE(face.placementBusy) << "nothing while a save runs";
    EXPECT_TRUE(face.timelineBusy);
    EXPECT_TRUE(face.placementEnabled) << "told busy, not unavailable";
}

TEST(BoardSectionModelTest, StagesCardsAndTheTimelineFollowTheRecord)
{
    ProjectDetail project;
    project.role = ProjectRole::lead;
    project.stages = {Stage{3, "Shipped", StageCategory::complete, 4},
                      Stage{1, "Inbox", StageCategory::backlog, 0},
                      Stage{2, "Doing", StageCategory::inProgress, 2}};
    auto face = app::boardSectionFace(project, true, false);
    EXPECT_EQ(face.stages, (std::vector<app::StageRowFace>{{1, "Inbox", "Backlog"}, {2, "Doing", "In progress"},
                                                           {3, "Shipped", "Complete"}}))
        << "board order, whatever order the server sent";
    ProjectDetail odd = project;
    odd.stages = {Stage{9, "Odd", StageCategory::unknown, 0}};
    EXPECT_EQ(app::boardSectionFace(odd, true, false).stages.at(0).category, "Unknown stage");
    EXPECT_FALSE(face.labelsCard);
    EXPECT_FALSE(face.fieldsCard);
    EXPECT_FALSE(face.timelineGroup);

    project.labels = std::vector<TaskLabel>{};
    project.fields = std::vector<TaskField>{};
    project.timelineInReview = false;
    EXPECT_FALSE(app::boardSectionFace(project, true, false).timelineGroup) << "both values are needed";
    project.timelineCompleted = true;
    face = app::boardSectionFace(project, true, false);
    EXPECT_FALSE(face.labelsCard) << "an empty label list shows no card";
    EXPECT_TRUE(face.fieldsCard) << "an empty fields list still shows its card";
    EXPECT_TRUE(face.timelineGroup);
    EXPECT_FALSE(face.inReview);
    EXPECT_TRUE(face.completed);
    project.labels = std::vector<TaskLabel>{TaskLabel{}};
    EXPECT_TRUE(app::boardSectionFace(project, true, false).labelsCard);
}

} // namespace
} // namespace kestrove::test
