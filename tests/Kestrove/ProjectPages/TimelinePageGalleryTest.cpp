/*
 * Builds the timeline page and its loose parts off the sample Project and saves a picture of each
 * in light and dark, with few checks, since the pictures are the result. The first two tests go
 * through screen(), which puts the page under a toolbar; the third lays the empty state and the
 * marker rows straight on a painted canvas. Widgets are shown and settled before they are grabbed,
 * because a grab takes what stands at that moment. The tests tell their pictures apart by a name
 * and the appearance passed to saveGalleryShot.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/ProjectPages/ProjectTimelineView.h"
#include "Kestrove/ProjectPages/TimelineEmpty.h"
#include "Kestrove/ProjectPages/TimelineMarkerRow.h"
#include "Kestrove/ProjectScreen/ProjectView.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/KestroveKit/Records/TimelineFixtures.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

class TimelinePageGallery : public SampleGalleryTest {
protected:
    // The appearance belongs to the application and not to a widget, so the dark that a test's
    // last round set would carry over into the next test if it were not put back here.
    void TearDown() override
    {
        app::applyAppearance(app::AppearancePreference::system);
        SampleGalleryTest::TearDown();
    }

    // The sample Project's screen in its Timeline mode, under the page toolbar.
    std::unique_ptr<QWidget> screen(Appearance appearance)
    {
        // Set before the view is built, so that the view comes up on its timeline; the tests
        // assert timeline() right after.
        model->setProjectMode(app::ProjectMode::timeline, 1);
        auto frame = std::make_unique<QWidget>();
        // The header's sign takes its colours from the application's appearance.
        app::applyAppearance(appearance == Appearance::dark ? app::AppearancePreference::dark
                                                            : app::AppearancePreference::light);
        const auto column = galleryColumnWithToolbar(*frame, appearance);
        // Owned by the frame through its parent, so dropping the returned pointer takes the view
        // along. The tests find it again with findChild.
        auto* view = new app::ProjectView(*model, 1, frame.get());
        view->addPageActions(*column.toolbar);
        column.column->addWidget(view, 1);
        frame->resize(1320, 1180);
        frame->show();
        settle();
        return frame;
    }
};

TEST_F(TimelinePageGallery, TheSampleTimelineWithItsControlsInTheHeader)
{
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        auto frame = screen(appearance);
        auto* view = frame->findChild<app::ProjectView*>();
        ASSERT_NE(view->timeline(), nullptr);
        // A timeline without rows would still give a picture, so this keeps the sample shot from
        // turning into an empty one unnoticed.
        EXPECT_FALSE(view->timeline()->rowIds().empty());
        saveGalleryShot(frame->grab().toImage(), QStringLiteral("timeline-page-"), QStringLiteral("sample"),
                        appearance);
    }
}

TEST_F(TimelinePageGallery, AFilterThatLeavesNothingAndAnOlderPage)
{
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        auto frame = screen(appearance);
        auto* view = frame->findChild<app::ProjectView*>();
        ASSERT_NE(view->timeline(), nullptr);
        // Something to page back to, and one person's work in review, of which nothing is loaded.
        auto held = model->store()->timelines().at(1);
        held.nextBefore = "sample-older";
        const auto person = held.creditedPeople().back().id;
        // insert_or_assign, since key 1 is already there and a plain insert would leave the old
        // timeline standing. The dark round meets the store as the light round left it and writes
        // the same values again.
        model->store()->editTimelines(
            [&](IdTable<ProjectTimeline>& table) { table.insert_or_assign(1, std::move(held)); });
        view->session()->state.timelineStatus = TimelineStatusFilter::inReview;
        view->session()->state.timelinePerson = person;
        // The two filters are plain fields, so one notify() after both lets the page take them in
        // together.
        view->session()->notify();
        settle();
        saveGalleryShot(frame->grab().toImage(), QStringLiteral("timeline-page-"), QStringLiteral("filtered"),
                        appearance);
    }
}

TEST_F(TimelinePageGallery, TheEmptyStateAndTheMarkers)
{
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        auto canvas = std::make_unique<QWidget>();
        paintGalleryCanvas(*canvas, appearance);
        auto* column = new QVBoxLayout(canvas.get());
        column->setContentsMargins(40, 32, 40, 48);
        column->setSpacing(12);

        column->addWidget(galleryCaption("No entries yet, two Tasks on the way", canvas.get()));
        auto empty = timelineOf({}, "2026-03-04T16:12:00Z");
        empty.inProgressCount = 2;
        empty.inReviewCount = 1;
        column->addWidget(new app::TimelineEmpty(empty, [] {}, canvas.get()));

        // Read once for the three rows, so that they share the same span of 18 hours.
        const auto now = model->wallClock()->now();
        const std::pair<const char*, TimelineMarker> markers[] = {
            {"New work above", TimelineMarker::newAbove},
            {"New work the filters hide", TimelineMarker::noneShownAbove},
            {"Nothing new", TimelineMarker::upToDate},
        };
        for (const auto& [caption, marker] : markers) {
            column->addSpacing(12);
            column->addWidget(galleryCaption(caption, canvas.get()));
            column->addWidget(new app::TimelineMarkerRow(
                {marker, now - std::chrono::hours(18), now, platform::Calendar::utc(), TimeReference::local},
                canvas.get()));
        }
        // Takes the height left over in the 640, which the layout would otherwise share out among
        // the rows and pull them apart.
        column->addStretch(1);
        canvas->resize(1208, 640);
        canvas->show();
        settle();
        saveGalleryShot(canvas->grab().toImage(), QStringLiteral("timeline-page-"), QStringLiteral("rows"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
