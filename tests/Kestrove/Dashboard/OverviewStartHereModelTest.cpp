/*
 * These tests pin the steps shown to someone starting on a new project: which steps appear, in
 * what order, and the words and buttons of each. `startSteps` picks the steps from two flags, and
 * `startStepContent` then fills in one step for a given project. Buttons are compared as whole
 * lists, so their order, style and action are all part of the expectation.
 */
#include "Kestrove/Dashboard/OverviewStartHereModel.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::StartAction;
using app::StartButtonStyle;
using app::StartStep;

TEST(OverviewStartHereModel, StepsInTheirOrder)
{
    struct Case {
        bool recording;
        bool concourse;
        std::vector<StartStep> steps;
    };
    // Capturing is in every row and comes first. The first flag adds the link step and the second
    // adds the client step, each independently, and link stays ahead of client when both are on.
    const Case cases[] = {
        {false, false, {StartStep::capture}},
        {false, true, {StartStep::capture, StartStep::client}},
        {true, false, {StartStep::capture, StartStep::link}},
        {true, true, {StartStep::capture, StartStep::link, StartStep::client}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::startSteps(c.recording, c.concourse), c.steps);
    // Numbers are padded to two digits, so 3 becomes "03".
    EXPECT_EQ(app::startNumber(1), "01");
    EXPECT_EQ(app::startNumber(3), "03");
}

TEST(OverviewStartHereModel, CaptureNamesTheFirstBacklogStage)
{
    ProjectDetail project = overviewProject();
    // Listed last, yet first in board order.
    project.stages.push_back({9, "  Inbox \n", StageCategory::backlog, -1});
    auto capture = app::startStepContent(StartStep::capture, project, true);
    EXPECT_EQ(capture.title, "Capture the first Task");
    EXPECT_EQ(capture.detail, "It starts in Inbox. Capturing work does not start it.");
    EXPECT_EQ(capture.buttons,
              (std::vector<app::StartButton>{{"Capture a Task", StartButtonStyle::primary, StartAction::newTask}}));

    // Replacing the stages leaves no backlog stage to name, so the sentence falls back to "the
    // backlog". Passing false also turns the capture button from primary to secondary.
    project.stages = {{2, "Doing", StageCategory::inProgress, 0}};
    capture = app::startStepContent(StartStep::capture, project, false);
    EXPECT_EQ(capture.detail, "It starts in the backlog. Capturing work does not start it.");
    EXPECT_EQ(capture.buttons.front().style, StartButtonStyle::secondary);
}

// Both offers put the declining button first, in the ghost style, and the accepting one second.
// The last argument is true here as well, yet neither offer gets a primary button; that style is
// expected for capture alone.
TEST(OverviewStartHereModel, OfferStepsDeclineThenAccept)
{
    const ProjectDetail project = overviewProject();
    const auto link = app::startStepContent(StartStep::link, project, true);
    EXPECT_EQ(link.title, "Link where the work happens");
    EXPECT_EQ(link.buttons, (std::vector<app::StartButton>{
                                {"Nothing to record", StartButtonStyle::ghost, StartAction::nothingToRecord},
                                {"Link where it happens\u2026", StartButtonStyle::secondary,
                                 StartAction::linkWhereItHappens}}));
    const auto client = app::startStepContent(StartStep::client, project, true);
    EXPECT_EQ(client.title, "Open it to a client");
    EXPECT_EQ(client.buttons,
              (std::vector<app::StartButton>{{"No client", StartButtonStyle::ghost, StartAction::noClient},
                                             {"Open to a client\u2026", StartButtonStyle::secondary,
                                              StartAction::openToClient}}));
}

} // namespace
} // namespace kestrove::test
