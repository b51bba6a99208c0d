/*
 * Builds code cards from hand-made and sample data, lays them on a canvas and saves a picture of
 * each canvas on a light and a dark page. The hand-made cards start from one baseline that each
 * test alters, then go through a shared routine that shows them, runs the executor until they
 * settle and grabs the image. Those pictures are saved without being compared here; the sample
 * test alone also checks the card's row count. A Qt message left over at teardown fails the
 * hand-made tests.
 */
#include "Kestrove/ProjectPages/TimelineCodeCard.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ProjectPages/TimelineCodeCardModel.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kestrove::test {
namespace {

// The baseline has 23 files but only five rows, so 18 files are left for the line below the table.
// The task id also makes the identifier: 29 gives "WEB-29". Tests change the returned copy, so one
// card's edits never reach another.
app::TimelineCodeCardInputs galleryCard(std::int64_t taskId)
{
    app::TimelineCodeCardInputs inputs;
    inputs.entry.taskId = taskId;
    inputs.entry.identifier = "WEB-" + std::to_string(taskId);
    inputs.code.commits = 7;
    inputs.code.merged = true;
    inputs.code.files = 23;
    inputs.code.added = 1542;
    inputs.code.removed = 212;
    inputs.code.top = {
        {std::string("test/recording/push_report_test.rb"), "Tests", 210, 0},
        {std::string("cli/internal/recording/queue.go"), "CLI", 184, 0},
        {std::string("app/controllers/api/v1/pushes_controller.rb"), "API", 142, 0},
        {std::string("mac/Kestrove/Recording/RecordingPill.swift"), "Mac app", 120, 4},
        {std::string("Gemfile"), "Server", 6, 58},
    };
    inputs.code.moreAreas = {"API", "Mac app", "Plugin"};
    return inputs;
}

class TimelineCodeCardGallery : public AppModelTest {
protected:
    QtMessageGuard qtMessages;

    // Deferred deletions are delivered first, so that messages raised while widgets are destroyed
    // are already recorded when the list is compared with an empty one. The base teardown comes
    // last.
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // The cards one under another on the page's canvas, `width` points wide.
    QImage picture(Appearance appearance, int width, std::vector<std::pair<const char*, app::TimelineCodeCardInputs>> cards)
    {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        // Set before the cards are created, and on the same executor that settleGallery steps
        // below, so their motions advance with the test and not with real time.
        app::setMotionExecutor(canvas, executor);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(28, 24, 28, 28);
        column->setSpacing(10);
        for (auto& [caption, inputs] : cards) {
            column->addWidget(galleryCaption(caption, &canvas));
            // The canvas owns the card as its parent and destroys it on return, after the image
            // has been taken. Moving the inputs is fine because `cards` was passed by value.
            column->addWidget(new app::TimelineCodeCard(*model, std::move(inputs), &canvas));
            column->addSpacing(14);
        }
        // Takes up spare height, so the cards are not pulled taller than they need.
        column->addStretch(1);
        canvas.resize(width, canvas.sizeHint().height());
        canvas.show();
        settleGallery(*executor, 100);
        // The first height came from sizeHint, which knows nothing of `width`. Once shown, the
        // layout can tell its height at that width; heightForWidth gives -1 when the layout has no
        // such dependence, and then the hint is used again. The second settling lets the resize
        // take effect before the grab.
        canvas.resize(width, canvas.heightForWidth(width) > 0 ? canvas.heightForWidth(width) : canvas.sizeHint().height());
        settleGallery(*executor, 50);
        return canvas.grab().toImage();
    }
};

TEST_F(TimelineCodeCardGallery, CardsOnLightAndDarkPages)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(rawValue(appearance));
        auto turning = galleryCard(30);
        // A still of the turn a moment in: signs landed, digits riffling.
        turning.frozen = std::vector<std::vector<std::string>>{
            {"+", "1", "K", "P", " "}, {"\u2212", "2", "D", " "}, {"W", " "}};
        auto waiting = galleryCard(31);
        waiting.frozen = std::vector<std::vector<std::string>>{{" ", " ", " ", " ", " "}, {" ", " ", " ", " "}, {" ", " "}};
        auto guest = galleryCard(32);
        guest.code.commits = 1;
        guest.code.merged = false;
        guest.code.files = 4;
        // Losing one total is enough to drop both line counts, although 212 removed is still set;
        // only the file count remains.
        guest.code.added.reset();
        guest.code.top = {{std::nullopt, "Board", 40, 2}, {std::nullopt, "API client", std::nullopt, 12}};
        guest.code.moreAreas = {"Settings panes", "API client"};
        saveGalleryShot(picture(appearance, 780,
                                {{"Landed", galleryCard(29)},
                                 {"Turning (still)", std::move(turning)},
                                 {"Waiting to come into view (still)", std::move(waiting)},
                                 {"No line totals, no file paths", std::move(guest)}}),
                        "timeline-code-card-", "cards", appearance);
    }
}

TEST_F(TimelineCodeCardGallery, NarrowCardsTakeSmallerTilesAndStack)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(rawValue(appearance));
        // The signs and digits make 8 + 6 + 4 = 18 tiles, while the margins leave 420 - 28 - 28 =
        // 364 points at most.
        auto big = galleryCard(40);
        big.code.added = 1234567;
        big.code.removed = 76543;
        big.code.files = 1234;
        // Five files and five rows leave nothing over, so the areas still set in moreAreas are not
        // mentioned.
        auto listed = galleryCard(41);
        listed.code.files = 5;
        listed.code.merged = false;
        auto empty = galleryCard(42);
        empty.code.files = 3;
        empty.code.top.clear();
        empty.code.moreAreas = {"Board"};
        saveGalleryShot(picture(appearance, 420,
                                {{"Large counts in a narrow window", std::move(big)},
                                 {"Every file listed", std::move(listed)},
                                 {"No rows", std::move(empty)}}),
                        "timeline-code-card-", "narrow", appearance);
    }
}

class TimelineCodeCardSampleGallery : public SampleGalleryTest {};

TEST_F(TimelineCodeCardSampleGallery, TheSampleTimelinesCodeCard)
{
    start(model->store()->loadTimeline(1));
    run();
    // Stops the test here if loading failed, as `at(1)` below would throw.
    ASSERT_TRUE(model->store()->timelines().contains(1));
    const ProjectTimeline& timeline = model->store()->timelines().at(1);
    const auto withCode = std::ranges::find_if(timeline.entries, [](const TimelineEntry& entry) { return entry.code.has_value(); });
    ASSERT_NE(withCode, timeline.entries.end()) << "the sample timeline shows a code card";
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget canvas;
        paintGalleryCanvas(canvas, appearance);
        app::setMotionExecutor(canvas, executor);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(28, 24, 28, 28);
        // Built anew for each appearance, because the card takes the inputs by move while the
        // entry in the store must stay intact for the next pass.
        app::TimelineCodeCardInputs inputs{*withCode, *withCode->code, timeline.isNew(*withCode), std::nullopt};
        auto* card = new app::TimelineCodeCard(*model, std::move(inputs), &canvas);
        column->addWidget(card);
        canvas.resize(820, canvas.sizeHint().height());
        canvas.show();
        settle(100);
        EXPECT_EQ(card->content().rows.size(), withCode->code->top.size());
        saveGalleryShot(canvas.grab().toImage(), "timeline-code-card-", "sample", appearance);
    }
}

} // namespace
} // namespace kestrove::test
