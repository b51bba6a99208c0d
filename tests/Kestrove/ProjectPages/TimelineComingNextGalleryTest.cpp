/*
 * Draws the strip of coming work from fixed items and hands pictures of it, folded and unfolded,
 * in light and dark, to the gallery. The two input builders supply the content, and shoot() does
 * the rest: it builds a canvas, lets virtual time settle the strip and grabs the result. The tests
 * differ just in content, fold state and picture name.
 */
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ProjectPages/TimelineComingNext.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/ProjectPages/ComingNextTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using NextStage = ComingNextItem::Stage;

// A fixed present, 20600 whole days after the clock's epoch, so the ages shown do not depend on
// when the pictures are made.
const platform::Instant stripNow = platform::Instant(std::chrono::hours(24 * 20600));

// The age is given backwards from the fixed present: 5h sets the start five hours before it. The
// person takes the item's id, so the same name on two items stands for two ids.
ComingNextItem galleryItem(std::int64_t id, NextStage stage, std::string title, std::string person,
                           platform::Instant::duration ago, bool reviewWaits = false, bool question = false)
{
    ComingNextItem made = comingNextItem(id, stage, reviewWaits, question);
    made.title = std::move(title);
    made.since = stripNow - ago;
    made.person = Person{id, std::move(person), "", ActorKind::unknown};
    return made;
}

class TimelineComingNextGallery : public ManualClockViewTest {
protected:

    // The flag marks one item in each section: the first review as waiting and the first item in
    // progress as having a question. All else is equal, so the two variants can be compared
    // picture by picture.
    static app::TimelineComingNextInputs bothSections(bool waiting)
    {
        app::TimelineComingNextInputs inputs;
        inputs.items = {
            galleryItem(18, NextStage::review, "Record work from the pushes to git", "Maya Okafor", 5h, waiting),
            galleryItem(31, NextStage::review, "Name the client on every shared entry", "Theo Lindqvist", 26h),
            galleryItem(17, NextStage::inProgress, "Let clients attach screenshots to requests", "Priya Nair", 72h, false,
                        waiting),
            galleryItem(45, NextStage::inProgress, "Show the offline banner when the server is out of reach",
                        "Theo Lindqvist", 20h),
        };
        // Four in review although two are listed, so this count is larger than the number of its
        // rows; the two in progress match theirs.
        inputs.inReview = 4;
        inputs.inProgress = 2;
        inputs.now = stripNow;
        inputs.openTask = [](std::int64_t) {};
        return inputs;
    }

    // Lists no reviews and leaves their count at its default. The ages run from 40 minutes through
    // 20 hours to 72 hours.
    static app::TimelineComingNextInputs onlyInProgress()
    {
        app::TimelineComingNextInputs inputs;
        inputs.items = {
            galleryItem(17, NextStage::inProgress, "Let clients attach screenshots to requests", "Priya Nair", 72h),
            galleryItem(45, NextStage::inProgress, "Show the offline banner when the server is out of reach",
                        "Theo Lindqvist", 20h),
            galleryItem(52, NextStage::inProgress, "Week sign as an image to share", "Maya Okafor", 40min),
        };
        inputs.inProgress = 3;
        inputs.now = stripNow;
        inputs.openTask = [](std::int64_t) {};
        return inputs;
    }

    void shoot(app::TimelineComingNextInputs inputs, bool open, const QString& name)
    {
        for (const auto appearance : {Appearance::light, Appearance::dark}) {
            // Built anew for each appearance, so no fold state, focus or motion carries over from
            // the light picture to the dark one.
            QWidget canvas;
            paintGalleryCanvas(canvas, appearance);
            // Set before the strip is created, so the strip finds the virtual clock from the
            // start.
            app::setMotionExecutor(canvas, executor);
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(32, 0, 32, 0);
            column->setSpacing(0);
            auto* strip = new app::TimelineComingNext(inputs, &canvas);
            column->addWidget(strip);
            // The stretch takes up the spare height, so the strip keeps its own.
            column->addStretch(1);
            canvas.resize(1200, 200);
            canvas.show();
            // Unfolds after the canvas is shown, as a user would; the virtual second that follows
            // gives the motion time before the height is fitted.
            if (open) strip->toggle();
            executor->advance(1s);
            fitGalleryHeight(canvas, *executor);
            // The strip at rest, the keyboard on none of it: a window the platform makes active as
            // it shows (offscreen does, Xvfb does not) hands it to the first row, washed.
            if (QWidget* focused = canvas.focusWidget()) focused->clearFocus();
            // Comes after the focus is cleared, so whatever the row does on losing it is settled
            // before the grab.
            settleGallery(*executor);
            saveGalleryShot(canvas.grab().toImage(), QStringLiteral("timeline-coming-next-"), name, appearance);
        }
    }
};

TEST_F(TimelineComingNextGallery, Folded)
{
    shoot(bothSections(false), false, QStringLiteral("folded"));
}

TEST_F(TimelineComingNextGallery, FoldedWaitingOnYou)
{
    shoot(bothSections(true), false, QStringLiteral("folded-waiting"));
}

TEST_F(TimelineComingNextGallery, UnfoldedBothSections)
{
    shoot(bothSections(false), true, QStringLiteral("unfolded"));
}

TEST_F(TimelineComingNextGallery, UnfoldedWaitingOnYou)
{
    shoot(bothSections(true), true, QStringLiteral("unfolded-waiting"));
}

TEST_F(TimelineComingNextGallery, OnlyInProgress)
{
    shoot(onlyInProgress(), true, QStringLiteral("in-progress"));
}

} // namespace
} // namespace kestrove::test
