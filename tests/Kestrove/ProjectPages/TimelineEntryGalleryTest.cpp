/*
 * Renders timeline entries and small fixes into screenshots, one light and one dark for each case.
 * The fixture builds a canvas of fixed width, lets a callback fill it, shows it, waits until a
 * picture has loaded or failed, fits the height and saves the shot. Two tests put their entries
 * together by hand, often by copying an earlier one and changing it, while the last decodes a
 * whole sample timeline. The assertions cover only decoding and picture loading.
 */
#include "Kestrove/ProjectPages/TimelineEntryView.h"
#include "Kestrove/ProjectPages/TimelinePictureView.h"
#include "Kestrove/ProjectPages/TimelineSmallFixes.h"
#include "tests/Kestrove/Screenshots/GallerySampleExtras.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/Kestrove/ProjectPages/TimelineEntryTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace kestrove::test {
namespace {

// The wall clock of the sample gallery reads 2026-03-05 10:00 UTC.
constexpr const char* galleryNow = "2026-03-05T18:00:00Z";

// The base for several shots. Its first fact opens with "Not tested", so it is drawn as a warning,
// while the other two are plain, which puts both kinds side by side. Callers get their own copy
// and may clear or replace parts of it.
TimelineEntry writtenEntry()
{
    auto entry = bareTimelineEntry();
    entry.credit = timelineCredit(2, 110);
    entry.body = "The Backlog now gathers each person's Tasks together and puts the newest at the top, so what just "
                 "came in is the first thing you see.";
    entry.worthKnowing = {"Not tested on a phone. The layout was checked on a laptop and a large screen.",
                          "Agents' Tasks keep a group of their own.", "The old order is one click away."};
    return entry;
}

class TimelineEntryGallery : public SampleGalleryTest {
protected:
    // Settles once more after the resize, so that a grab straight afterwards sees the layout at
    // its final height.
    void fit(QWidget& shown)
    {
        fitGalleryHeight(shown, *executor);
        settle();
    }
    // One canvas of the width a timeline page gives its entries, holding what `fill` adds.
    std::unique_ptr<QWidget> canvas(Appearance appearance, const std::function<void(QWidget&, QVBoxLayout&)>& fill)
    {
        auto shown = std::make_unique<QWidget>();
        paintGalleryCanvas(*shown, appearance);
        auto* column = new QVBoxLayout(shown.get());
        // With 40 on either side, an 800 wide canvas leaves 720 for the entry itself.
        column->setContentsMargins(40, 32, 40, 32);
        // The window takes the height the entry needs at its width, not the tallest a narrow width would need.
        column->setSizeConstraint(QLayout::SetNoConstraint);
        column->setSpacing(0);
        fill(*shown, *column);
        // Takes up the spare height, so the content stays at the top instead of being spread over
        // the canvas before it is fitted.
        column->addStretch(1);
        shown->resize(800, 400);
        return shown;
    }
    // Leaves the calendar and the time reference at their defaults; `shoot` sets the reference
    // afterwards.
    app::TimelineEntryInputs inputs(TimelineEntry entry, std::optional<app::TimelineSharing> sharing = std::nullopt)
    {
        app::TimelineEntryInputs made;
        made.entry = std::move(entry);
        made.sharing = std::move(sharing);
        made.now = at(galleryNow);
        return made;
    }
    // Takes both appearances of one entry. A failed assertion in here returns from this helper
    // only, so the test that called it goes on to its next shot.
    void shoot(const QString& name, TimelineEntry entry, std::optional<app::TimelineSharing> sharing = std::nullopt,
               TimeReference reference = TimeReference::local)
    {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            // Set inside the callback, which `canvas` runs before it returns, so it is filled by
            // the time it is read below. The canvas owns the view as its parent.
            app::TimelineEntryView* view = nullptr;
            auto shown = canvas(appearance, [&](QWidget& parent, QVBoxLayout& column) {
                // Copies the entry and the sharing rather than moving them, because the second
                // appearance needs them again.
                auto made = inputs(entry, sharing);
                made.reference = reference;
                view = new app::TimelineEntryView(*model, std::move(made), &parent);
                column.addWidget(view);
            });
            shown->show();
            settle();
            // Null for an entry without a picture, which then has nothing to wait for. A failed
            // load ends the wait too, so this helper also photographs a picture that could not be
            // loaded.
            if (auto* picture = view->pictureView()) {
                ASSERT_TRUE(executor->runUntil([&] { return picture->image() || picture->failed(); }));
            }
            // Comes after the wait, so the height is measured with the picture in its final state.
            fit(*shown);
            saveGalleryShot(shown->grab().toImage(), QStringLiteral("timeline-entry-"), name, appearance);
        }
    }
};

TEST_F(TimelineEntryGallery, EntriesInEveryState)
{
    shoot(QStringLiteral("complete"), writtenEntry());

    // Also the base of the next two entries: whatever is set here reaches them unless they
    // override it.
    auto review = writtenEntry();
    review.taskId = 18;
    review.identifier = "KV-18";
    review.status = TimelineEntry::Status::inReview;
    review.reviewWaitsOnYou = true;
    review.headline = "Work is recorded from the pushes to git";
    review.body = "Every push that names a Task now shows on it: the commits, the files touched and the lines added "
                  "and removed, never the code itself.";
    review.worthKnowing = {"Recording is set up once per computer."};
    review.credit = timelineCredit(1, 109);
    shoot(QStringLiteral("in-review"), review);

    auto sentBack = review;
    sentBack.taskId = 45;
    sentBack.identifier = "KV-45";
    sentBack.status = TimelineEntry::Status::sentBack;
    // Must be turned off by hand, as the copied review has it on.
    sentBack.reviewWaitsOnYou = false;
    sentBack.headline = "The offline banner shows when the server is out of reach";
    sentBack.body = "The banner came back too early on a slow network; it goes back for another try.";
    sentBack.worthKnowing = {"Untested on a flaky connection."};
    shoot(QStringLiteral("sent-back"), sentBack, std::nullopt, TimeReference::zulu);

    // Keeps the task, headline, credit and In review status of the copied entry and takes away the
    // written text, leaving what shows while that text is still being made.
    auto writing = review;
    writing.writing = true;
    writing.reviewWaitsOnYou = false;
    writing.body.reset();
    writing.worthKnowing.clear();
    shoot(QStringLiteral("writing"), writing);

    auto pictured = writtenEntry();
    pictured.picture = TimelinePicture(702, "backlog-per-person.png",
                                       std::string("The Backlog with each person's Tasks together, the newest on top."));
    pictured.worthKnowing = {"The old order is one click away."};
    shoot(QStringLiteral("picture"), pictured);

    auto howToTry = writtenEntry();
    howToTry.worthKnowing.clear();
    // The steps show only when the share has some and a sharing context is passed, hence
    // `harbourSharing()` in the call below.
    howToTry.share = timelineShare(true, at("2026-03-05T09:07:00Z"),
                                   {"Open the Backlog of the Website Project", "Look for your own Tasks together",
                                    "Check that the newest is at the top"});
    howToTry.share->tryUrl = "https://test.harbourhotels.example/backlog";
    howToTry.share->seenBy = {"Elena Marsh"};
    howToTry.share->askedBy = std::vector<std::string>{"Elena Marsh"};
    shoot(QStringLiteral("how-to-try"), howToTry, harbourSharing());

    auto asked = writtenEntry();
    asked.worthKnowing.clear();
    asked.body.reset();
    // Five people, so that the row names all of them but draws only three avatars.
    asked.credit = timelineCredit(5, 79);
    asked.share = timelineShare(false);
    asked.share->askedBy = std::vector<std::string>{"Elena Marsh", "Oskar Brandt"};
    shoot(QStringLiteral("share-asked"), asked, harbourSharing());

    auto shared = asked;
    // Replaces the whole share, so the two askers are not carried over; the five credited people
    // are.
    shared.share = timelineShare(true, at("2026-03-04T16:30:00Z"));
    shared.share->seenBy = {"Elena Marsh", "Oskar Brandt", "Ines Duarte", "Tom Hale"};
    shoot(QStringLiteral("shared-with-client"), shared, harbourSharing());
}

TEST_F(TimelineEntryGallery, SmallFixes)
{
    // Three rows with different controls: one credited and shared, one credited and not yet shared
    // with a headline long enough to wrap, and one with neither credit nor share, which gets no
    // controls.
    auto typo = bareTimelineEntry(60, "KV-60");
    typo.headline = "A typo in the sign-in error message is fixed";
    typo.credit = timelineCredit(1);
    typo.share = timelineShare(true, at("2026-03-05T08:30:00Z"));
    auto checker = bareTimelineEntry(61, "KV-61");
    checker.headline = "The code style checker is up to date, and every file it complained about was reformatted "
                       "so the next review starts clean";
    checker.credit = timelineCredit(1);
    checker.share = timelineShare(false);
    auto logs = bareTimelineEntry(62, "KV-62");
    logs.headline = "The server's log settings are tidied";
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto shown = canvas(appearance, [&](QWidget& parent, QVBoxLayout& column) {
            column.addWidget(new app::TimelineSmallFixes(
                *model, {{typo, checker, logs}, harbourSharing(), at(galleryNow), platform::Calendar::utc()}, &parent));
        });
        shown->show();
        fit(*shown);
        saveGalleryShot(shown->grab().toImage(), QStringLiteral("timeline-entry-"), QStringLiteral("small-fixes"),
                        appearance);
    }
}

TEST_F(TimelineEntryGallery, TheSampleTimeline)
{
    // As the screenshot mode shows it: with work in Review and sent back, shares and a client.
    const test::GallerySampleTransport staged(
        std::make_shared<SampleTransport>(false, [wall = wall] { return wall->now(); }));
    // Goes through the JSON decoder, so the entries arrive by the same route as a server answer.
    const ProjectTimeline timeline = decodeJSON<ProjectTimeline>(
        staged.answer(HTTPMethod::get, "https://sample.test/api/v1/projects/1/timeline").body);
    // Stops the test here, since the next line dereferences the client.
    ASSERT_TRUE(timeline.client.has_value());
    const app::TimelineSharing sharing{1, *timeline.client};
    // One UTC calendar both groups the entries into days and formats their times, so the two agree
    // and do not depend on the machine's time zone.
    const auto calendar = platform::Calendar::utc();
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto shown = canvas(appearance, [&](QWidget& parent, QVBoxLayout& column) {
            // Overrides the canvas spacing of 0, which suits a single entry; here many stand below
            // each other.
            column.setSpacing(40);
            for (const auto& section : timeline.sections(calendar, std::nullopt, TimelineStatusFilter::everything)) {
                const TimelineDay* day = section.asDay();
                // Sections that are not days have no entries to draw.
                if (!day) continue;
                // The inputs are filled by position, so their order must follow the struct. The
                // time of reference is the moment the timeline was generated, not `galleryNow`.
                for (const auto& entry : day->entries)
                    column.addWidget(new app::TimelineEntryView(
                        *model, {entry, calendar, TimeReference::local, day->isNew, sharing, timeline.generatedAt},
                        &parent));
                if (!day->small.empty())
                    column.addWidget(new app::TimelineSmallFixes(
                        *model, {day->small, sharing, timeline.generatedAt, calendar}, &parent));
            }
        });
        shown->show();
        settle();
        for (auto* entry : shown->findChildren<app::TimelineEntryView*>())
            if (auto* picture = entry->pictureView()) {
                ASSERT_TRUE(executor->runUntil([&] { return picture->image() || picture->failed(); }));
                // Stricter than `shoot`: a failed load ends the wait but still fails the test.
                EXPECT_TRUE(picture->image()) << "the sample has the picture";
            }
        fit(*shown);
        saveGalleryShot(shown->grab().toImage(), QStringLiteral("timeline-entry-"), QStringLiteral("sample"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
