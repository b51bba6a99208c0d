/*
 * Puts the review run's view and its entry through their states on sample data and saves pictures
 * of them, in light and dark for the still states. A test starts a run over three chosen Inbox
 * items, shows the view in a bare frame, then moves the run on by editing its session and lets the
 * interface settle before each picture. The finish is checked separately with motion on, by
 * stepping the model's executor until the animation stops. Each run is left before another begins.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/ReviewRun/KeyedLabel.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/ReviewRun/ReviewRunEnd.h"
#include "Kestrove/ReviewRun/ReviewRunEntry.h"
#include "Kestrove/ReviewRun/ReviewRunStopPage.h"
#include "Kestrove/ReviewRun/ReviewRunView.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

class ReviewRunGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        // The clock is set before the base fixture starts, so whatever that sets up already sees
        // this time.
        wall->set(at("2026-03-09T08:25:00Z"));
        SampleGalleryTest::SetUp();
        // reviewItems() dereferences the inbox without a check, so a failed load has to stop the
        // test here.
        ASSERT_TRUE(model->store()->inbox());
        // Still pictures are the default; the finish test turns motion back on for itself.
        model->setFlapMotion(false);
    }
    // The Inbox items of the sample's Review tab that the run covers itself, then one it does not.
    std::vector<InboxItem> reviewItems() const
    {
        std::vector<InboxItem> items;
        const auto inbox = model->store()->inbox();
        // Looping over the keys on the outside makes the result follow this order, not the
        // Inbox's. A key the Inbox lacks is dropped silently, which would shorten the run and
        // upset the tests' count of three stops.
        for (const char* key : {"review-18", "readiness_reassessment-52", "past_due-41"})
            for (const auto& item : inbox->items)
                if (item.key == key) items.push_back(item);
        return items;
    }
    // The run's view filling `frame`, drawn in `appearance` at the gallery's size and shown.
    app::ReviewRunView* showRunIn(QWidget& frame, Appearance appearance)
    {
        paintGalleryCanvas(frame, appearance);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        // The frame owns the view, so the returned pointer is good only while the caller's frame
        // lives.
        auto* view = new app::ReviewRunView(*model, &frame);
        column->addWidget(view);
        frame.resize(1240, 860);
        frame.show();
        return view;
    }

    void save(QWidget& widget, const QString& name, Appearance appearance)
    {
        // Settles first so that the grab shows the outcome of the last change. Both appearances
        // share a name, and the appearance is passed along to tell the shots apart.
        settle(500);
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("review-run-"), name, appearance);
    }
};

TEST_F(ReviewRunGallery, TheRunOnItsStopsAndAtItsEndInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        app::startReviewRunInOrder(*model, reviewItems());
        ASSERT_TRUE(model->reviewRun());
        QWidget frame;
        auto* view = showRunIn(frame, appearance);
        settle(300);
        // The cast gives null when the current stop is another kind of page, and the assertion
        // then ends the test before the pointer is used.
        auto* page = dynamic_cast<app::ReviewRunStopPage*>(view->stop());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->content().hasTask) << "the window loaded the Task of its stop";
        save(frame, QStringLiteral("review-stop"), appearance);

        // Clicked before any note is written, to picture the request for one; filling in the field
        // gives the next picture.
        page->sendBackButton()->click();
        save(frame, QStringLiteral("note-needed"), appearance);
        page->noteField()->setPlainText(QStringLiteral("The push recorder drops commits made offline; see the retry."));
        save(frame, QStringLiteral("with-note"), appearance);

        // The sample server keeps its data as it is, so the verdicts are given to the run directly.
        const auto decide = [this](std::optional<ReviewRunVerdict> verdict) {
            model->editReviewRun([verdict](auto& session) {
                if (verdict) session->run.decide(*verdict);
                else session->run.skip();
            });
            settle(300);
        };
        // From here the run leaves its first stop, so page is not touched again. Three items take
        // three steps: the first is sent back, the second approved and the third skipped, after
        // which end() must exist.
        decide(ReviewRunVerdict::sentBack);
        save(frame, QStringLiteral("readiness-stop"), appearance);
        decide(ReviewRunVerdict::approved);
        save(frame, QStringLiteral("other-kind"), appearance);
        decide(std::nullopt);
        ASSERT_NE(view->end(), nullptr);
        save(frame, QStringLiteral("end"), appearance);
        // Left while the frame still exists, with pending work run, so the next appearance starts
        // a fresh run in a new frame.
        app::leaveReviewRun(*model);
        run();
    }
}

// The finish with split-flap motion on, played on the model's clock a frame at a time, so that the
// motion check watches the board unfold, its tiles riffle and the statement rise in.
TEST_F(ReviewRunGallery, TheFinishPlaysWithSplitFlapMotionOn)
{
    model->setFlapMotion(true);
    app::startReviewRunInOrder(*model, reviewItems());
    ASSERT_TRUE(model->reviewRun());
    QWidget frame;
    auto* view = showRunIn(frame, Appearance::light);
    settle(300);
    // The sample server keeps its data as it is, so the verdicts are given to the run directly.
    model->editReviewRun([this](auto& session) {
        session->run.decide(ReviewRunVerdict::approved);
        session->run.decide(ReviewRunVerdict::sentBack);
        session->run.decide(ReviewRunVerdict::approved);
        // Comes after the third verdict, since the run has three stops and is not done before
        // that.
        app::finishReviewRunIfDone(*session, "gallery", *model);
    });
    executor->runUntilIdle();
    ASSERT_NE(view->end(), nullptr);
    // Where the system asks for reduced motion the finish need not animate, so either condition
    // passes.
    const bool played = app::reducesMotion() || view->end()->animating();
    EXPECT_TRUE(played) << "the finish plays with split-flap motion on";
    // At most 400 steps of 16 ms, or 6.4 seconds on the model's clock; the cap keeps an animation
    // that never ends from hanging the test, and the check after the loop reports it.
    for (int step = 0; step < 400 && view->end()->animating(); ++step) {
        executor->advance(std::chrono::milliseconds(16));
        // Advancing the executor does not by itself deliver Qt events, so they are processed at
        // each step to let the widgets keep up.
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(view->end()->animating()) << "the finish has run its course";
    settle(300);
    app::leaveReviewRun(*model);
    run();
}

TEST_F(ReviewRunGallery, TheEntryAtRestAndHoveredInBothAppearances)
{
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget frame;
        paintGalleryCanvas(frame, appearance);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        column->addWidget(new app::ReviewRunEntry(4, [] {}, &frame));
        auto* hovered = new app::ReviewRunEntry(12, [] {}, &frame);
        column->addWidget(hovered);
        frame.resize(460, 130);
        frame.show();
        // Only the second entry is hovered, so one picture shows both states, with a one-digit and
        // a two-digit count.
        hoverInGallery(*hovered);
        save(frame, QStringLiteral("entry"), appearance);
    }
}

} // namespace
} // namespace kestrove::test
