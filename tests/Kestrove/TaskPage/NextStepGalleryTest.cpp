/*
 * Renders the next-step bars, their popovers, the update composer and the share control to PNG
 * files, one set per appearance, and checks a few keys, pointers and the captured Qt messages on
 * the way. The fixture fills the store by answering held requests from SampleTransport; the first
 * test builds its bars from those Tasks and from small changed ones. Work started by a request, a
 * show or a click is let through with run() before its result is checked or captured.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/TaskPage/ClientShareControl.h"
#include "Kestrove/TaskPage/HumanUpdateComposer.h"
#include "Kestrove/TaskPage/NextStepBar.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/TaskPage/NextStepTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>

using namespace std::chrono_literals;

namespace kestrove::test {
namespace {

using app::NextStepBar;

// The page's canvas behind the pieces.
class NextStepCanvas final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(app::ViewColor::canvas, *this));
    }
};

class NextStepGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    // Answers the oldest held request, then runs so that a request triggered by the answer can
    // join the queue before the next round. The loop ends when nothing is held; the limit of 40
    // rounds keeps an endless chain of requests from hanging the test.
    void answerFromSamples()
    {
        const SampleTransport samples;
        for (int round = 0; round < 40 && transport->heldCount() > 0; ++round) {
            const auto request = transport->held().front();
            transport->respondAt(0, samples.answer(request.method, request.url));
            run();
        }
    }
    void loadSamples()
    {
        enterWorkspace();
        start(model->store()->loadProject(1));
        // These are the Tasks the gallery asks sample() for, so an id added there needs loading
        // here too.
        for (std::int64_t id : {17, 24, 59}) start(model->store()->loadTask(id));
        start(model->store()->loadProjectConcourse(1, true));
        start(model->store()->loadConcourseShare(24));
        run();
        answerFromSamples();
    }
    // Returns a copy of the loaded detail. at() throws for an id the store does not hold, so
    // loadSamples() must come first.
    TaskDetail sample(std::int64_t id) const { return model->store()->taskDetails().at(id); }
    std::optional<ProjectDetail> sampleProject() const { return model->store()->projectDetails().at(1); }

    static TaskDetail changed(Stage stage, const std::function<void(TaskDetail&)>& change)
    {
        TaskDetail task = nextTask(std::move(stage));
        change(task);
        return task;
    }

    // The steps the small fixtures show beside the sample Tasks.
    std::vector<TaskDetail> fixtures() const
    {
        // Order counts here: the gallery puts three sample bars in front, so the fifth entry, at
        // index 4, becomes bars[7]. An entry inserted before it would shift that index.
        const Instant now = wall->now();
        return {
            changed(nextDoing,
                    [](TaskDetail& t) {
                        t.readinessStatus = ReadinessStatus::reassessmentNeeded;
                        t.readiness.invalidatedReason = "The acceptance criteria changed after approval";
                    }),
            changed(nextDoing,
                    [now](TaskDetail& t) {
                        t.blockers = {nextBlocker(1, "The platform feed from the station is down.", now - 2h)};
                    }),
            changed(nextBacklog,
                    [](TaskDetail& t) {
                        t.dependencies = {nextDependency(1, "KV-12", false), nextDependency(2, "KV-14", false)};
                    }),
            changed(nextDoing,
                    [](TaskDetail& t) {
                        t.acceptanceCriteria.reset();
                        t.executionAgent = ExecutionAgent{"Claude Code"};
                    }),
            changed(nextDoing,
                    [](TaskDetail& t) {
                        t.confidence.level = ConfidenceLevel::unconfirmed;
                        t.confidence.message = "No word from Claude Code since Tuesday. The last push was two days ago.";
                        t.executionAgent = ExecutionAgent{"Claude Code"};
                    }),
            changed(nextDoing, [](TaskDetail& t) { t.confidence.code = "reported_complete"; }),
            nextTask(nextReview),
            changed(nextReview, [](TaskDetail& t) { t.permissions.canConfirmCompletion = false; }),
        };
    }
};

// Every step's bar, from the sample Tasks and small fixtures, then the popovers, the composer and
// both faces of the share control, in both appearances.
TEST_F(NextStepGallery, EveryStepAndItsPopovers)
{
    loadSamples();
    ASSERT_TRUE(model->store()->taskDetails().contains(24));
    for (const auto& [appearance, suffix] :
         {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        // A new canvas for each appearance. As the parent it owns the layout and the bars, so the
        // raw pointers in bars are valid until this iteration ends.
        NextStepCanvas canvas;
        app::forceAppearance(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        std::vector<NextStepBar*> bars;
        // Task 59 lands at bars[0] and Task 24 at bars[2], which the key checks and the approval
        // step rely on. Task 24 is also the one whose share was loaded.
        for (std::int64_t id : {59, 17, 24}) bars.push_back(new NextStepBar(*model, sample(id), sampleProject(), &canvas));
        for (const auto& task : fixtures()) bars.push_back(new NextStepBar(*model, task, nextProject(), &canvas));
        for (auto* bar : bars) column->addWidget(bar);
        // The size hint gives a first height for showing the canvas. Once run() has let the layout
        // settle, heightForWidth(820) sets the height that the bars need at the real width.
        canvas.resize(820, canvas.sizeHint().height());
        canvas.show();
        run();
        canvas.resize(820, canvas.heightForWidth(820));
        EXPECT_EQ(bars[0]->look().key, "approve");
        EXPECT_EQ(bars[2]->look().key, "complete");
        EXPECT_NE(bars[2]->shareControl(), nullptr) << "the sample Project's portal is open and the share loaded";
        stageGalleryScreen(canvas, QStringLiteral("next-step-bars-%1.png").arg(QLatin1String(suffix)), 400);

        // The approval popover, with a scope typed.
        bars[0]->button(NextStepBar::Button::Role::approve)->click();
        run();
        ASSERT_NE(bars[0]->approvalPopover(), nullptr);
        bars[0]->approvalPopover()->findChild<app::KestroveTextField*>()->setText("The arrival board only");
        stageGalleryScreen(*bars[0]->approvalPopover(), QStringLiteral("next-step-approval-%1.png").arg(QLatin1String(suffix)), 400);
        bars[0]->approvalPopover()->close();
        run();

        // The update popover of the unconfirmed step.
        NextStepBar* unconfirmed = bars[7];
        // Stops the test if the index no longer points at an in-progress bar, before the wrong
        // popover is captured.
        ASSERT_EQ(unconfirmed->look().key, "progress");
        unconfirmed->button(NextStepBar::Button::Role::addUpdate)->click();
        run();
        ASSERT_NE(unconfirmed->updatePopover(), nullptr);
        stageGalleryScreen(*unconfirmed->updatePopover(), QStringLiteral("next-step-update-%1.png").arg(QLatin1String(suffix)), 400);
        unconfirmed->updatePopover()->close();
        run();
    }
    // Checked after the loop, when both canvases are gone, so messages raised while the widgets
    // are torn down count as well.
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

TEST_F(NextStepGallery, TheComposerAndBothShareFaces)
{
    enterWorkspace();
    // Puts the Task in the store directly, with no request to answer. The composers below get the
    // model and the id 42 rather than a TaskDetail, so this comes before they are built.
    model->store()->storeServerTask(nextTask());
    for (const auto& [appearance, suffix] :
         {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        NextStepCanvas canvas;
        app::forceAppearance(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        app::HumanUpdateComposer::Setup setup;
        setup.startingKind = HumanUpdateKind::completion;
        // A callback that does nothing is still a set one, so this composer has a cancel handler;
        // the second, built from {}, keeps the default Setup.
        setup.cancel = [] {};
        auto* composer = new app::HumanUpdateComposer(*model, 42, std::move(setup), &canvas);
        column->addWidget(composer);
        auto* typed = new app::HumanUpdateComposer(*model, 42, {}, &canvas);
        typed->field()->setText("Checked on staging: platform 4 shows the change within a minute.");
        column->addWidget(typed);

        // One share serves three controls. The first two differ only in the bool argument; the
        // share is then marked as shared 40 minutes ago for the third.
        ConcourseShare share;
        share.taskId = 42;
        share.client.companyName = "Harbour Hotels";
        column->addWidget(new app::ClientShareControl(*model, share, 17, false, &canvas), 0, Qt::AlignLeft);
        column->addWidget(new app::ClientShareControl(*model, share, 17, true, &canvas), 0, Qt::AlignLeft);
        share.shared = true;
        share.sharedAt = wall->now() - 40min;
        column->addWidget(new app::ClientShareControl(*model, share, 17, false, &canvas), 0, Qt::AlignLeft);
        // The stretch takes up spare height, so the widgets stay packed at the top.
        column->addStretch(1);
        canvas.resize(560, canvas.sizeHint().height());
        canvas.show();
        run();
        EXPECT_EQ(composer->kind(), HumanUpdateKind::completion);
        stageGalleryScreen(canvas, QStringLiteral("next-step-composer-share-%1.png").arg(QLatin1String(suffix)), 400);
    }
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

} // namespace
} // namespace kestrove::test
