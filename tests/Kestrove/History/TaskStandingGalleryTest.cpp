/*
 * Draws the Task page's standing, its board and its loading preview in several states, in light
 * and in dark, and hands each picture to saveGalleryShot. Apart from one precondition on the
 * sample list, nothing here asserts a look: the pictures are the result. Each test builds a
 * fixed-width frame for one appearance, fills its column with captions and views, and passes it to
 * shoot. Views are given the frame as parent, so they go with it when that appearance's pass ends.
 */
#include "Kestrove/History/TaskPagePreview.h"
#include "Kestrove/History/TaskSign.h"
#include "Kestrove/History/TaskStanding.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/History/StandingTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Adds recorded facts to the plain standingTask. Stage 5 is the special case: recordedTask(5) is
// accepted and deployed to staging and production, while recordedTask(3) and recordedTask(4) have
// Acceptance requested and staging alone.
TaskDetail recordedTask(std::int64_t stageId)
{
    TaskDetail task = standingTask(stageId);
    task.deliveryFacts.execution.attemptCount = 3;
    task.deliveryFacts.verification.state = "passed_with_notes";
    task.deliveryFacts.acceptance.state = stageId == 5 ? "accepted" : "requested";
    DeliveryFactsDeployment staging;
    staging.environment = "staging";
    task.deliveryFacts.deployments = {staging};
    if (stageId == 5) {
        DeliveryFactsDeployment production;
        production.environment = "production";
        task.deliveryFacts.deployments.push_back(production);
    }
    return task;
}

class TaskStandingGallery : public SampleGalleryTest {
protected:
    std::unique_ptr<QWidget> canvas(Appearance appearance, int width)
    {
        auto frame = std::make_unique<QWidget>();
        paintGalleryCanvas(*frame, appearance);
        frame->setFixedWidth(width);
        // Constructing the layout with the frame installs it there. The tests fetch it back with
        // frame->layout() and an unchecked static_cast, so it has to stay a QVBoxLayout.
        auto* column = new QVBoxLayout(frame.get());
        column->setContentsMargins(48, 28, 48, 36);
        column->setSpacing(14);
        return frame;
    }

    void shoot(QWidget& frame, const QString& name, Appearance appearance)
    {
        // The order matters: grab() pictures the widget at its present size, so the height has to
        // be fitted and the view settled before it.
        frame.show();
        fitGalleryHeight(frame, *executor);
        settle();
        saveGalleryShot(frame.grab().toImage(), QStringLiteral("task-standing-"), name, appearance);
    }
};

TEST_F(TaskStandingGallery, ThePagesStandingInItsStates)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto frame = canvas(appearance, 900);
        auto* column = static_cast<QVBoxLayout*>(frame->layout());
        column->addWidget(new app::TaskSign(*model, recordedTask(3), frame.get()));
        column->addSpacing(18);
        column->addWidget(new app::TaskStanding(*model, recordedTask(3), standingProject(), frame.get()));
        column->addSpacing(26);
        column->addWidget(galleryCaption("Nothing recorded yet, first stage, human-reported", frame.get()));
        // Starts from standingTask rather than recordedTask, so no delivery fact is there and the
        // page shows its quiet line instead of the facts.
        TaskDetail quiet = standingTask(1);
        quiet.confidence.level = ConfidenceLevel::humanReported;
        column->addWidget(new app::TaskStanding(*model, quiet, standingProject(), frame.get()));
        column->addSpacing(26);
        column->addWidget(galleryCaption("At the last stage", frame.get()));
        column->addWidget(new app::TaskStanding(*model, recordedTask(5), standingProject(), frame.get()));
        column->addSpacing(26);
        column->addWidget(galleryCaption("Without the Project record, unconfirmed, never confirmed", frame.get()));
        TaskDetail alone = standingTask(4);
        // Clears the whole confidence record, the last confirmed time included. The level is set
        // afterwards because this assignment would wipe it.
        alone.confidence = {};
        alone.confidence.level = ConfidenceLevel::unconfirmed;
        column->addWidget(new app::TaskStanding(*model, alone, std::nullopt, frame.get()));
        shoot(*frame, QStringLiteral("page"), appearance);
    }
}

TEST_F(TaskStandingGallery, TheDarkStandingBoard)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        auto frame = canvas(appearance, 760);
        auto* column = static_cast<QVBoxLayout*>(frame->layout());
        column->addWidget(galleryCaption("Four days in its stage, facts recorded", frame.get()));
        column->addWidget(new app::StandingBoard(*model, recordedTask(4), standingProject(), frame.get()));
        column->addSpacing(16);
        column->addWidget(galleryCaption("Entered today, nothing recorded", frame.get()));
        TaskDetail today = standingTask(2);
        // The caption holds only while the fixture's clock stands on the same day as this moment.
        today.stageChangedAt = at("2026-03-05T08:40:00Z");
        today.confidence.level = ConfidenceLevel::unknown;
        column->addWidget(new app::StandingBoard(*model, today, standingProject(), frame.get()));
        column->addSpacing(16);
        column->addWidget(galleryCaption("No moment of entry known, at the last stage", frame.get()));
        TaskDetail unknown = recordedTask(5);
        // With no moment of entry there is nothing to count from, so the board is drawn without
        // its days in stage.
        unknown.stageChangedAt.reset();
        column->addWidget(new app::StandingBoard(*model, unknown, standingProject(), frame.get()));
        shoot(*frame, QStringLiteral("board"), appearance);
    }
}

TEST_F(TaskStandingGallery, ThePreviewWhileTheTaskLoads)
{
    const auto& listed = model->store()->taskLists().at(1);
    ASSERT_FALSE(listed.empty());
    TaskSummary task = listed.front();
    // There is no break, so the last listed Task with both a label and an execution owner is
    // taken; if none has both, the first listed Task stays.
    for (const auto& candidate : listed)
        if (candidate.label && candidate.executionOwner) task = candidate;
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        // Built by hand instead of through canvas(), because the preview is pictured without
        // margins around it, centred in a frame 1000 wide.
        auto frame = std::make_unique<QWidget>();
        paintGalleryCanvas(*frame, appearance);
        frame->setFixedWidth(1000);
        auto* column = new QVBoxLayout(frame.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new app::TaskPagePreview(*model, task, frame.get()), 0, Qt::AlignHCenter);
        shoot(*frame, QStringLiteral("preview"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
