#include "Kestrove/ProjectPages/ProjectTimelineView.h"

#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/ProjectPages/TimelineComingNext.h"
#include "Kestrove/ProjectPages/TimelineControls.h"
#include "Kestrove/ProjectPages/TimelineDayGroup.h"
#include "Kestrove/ProjectPages/TimelineSmallFixes.h"
#include "Kestrove/ProjectPages/TimelineEmpty.h"
#include "Kestrove/ProjectPages/TimelineEntryView.h"
#include "Kestrove/ProjectPages/TimelineHeadline.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/ProjectPages/TimelineMarkerRow.h"
#include "Kestrove/ProjectPages/TimelinePill.h"
#include "Kestrove/Views/Clipboard.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/KestroveKit/Records/TimelineFixtures.h"

#include <QAbstractButton>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using Status = TimelineEntry::Status;
using app::TimelineFilters;

const std::string timelinePath = "projects/17/timeline";

// The choices as the Project screen keeps them: every write is recorded and told to the views.
struct HeldChoices {
    TimelineFilters value;
    std::vector<TimelineFilters> writes;
    std::function<void()> written;
};

app::TimelineChoices bound(const std::shared_ptr<HeldChoices>& held)
{
    return {[held] { return held->value; },
            [held](TimelineFilters filters) {
                held->value = filters;
                held->writes.push_back(filters);
                if (held->written) held->written();
            }};
}

// Two days since the reading (one in review), the marker, then one day read; an older page behind it.
ProjectTimeline twoPages()
{
    auto page = timelineOf({{.taskId = 3, .completedAt = "2026-03-05T08:00:00Z", .status = Status::inReview,
                             .credited = {{5}}},
                            {.taskId = 2, .completedAt = "2026-03-04T09:00:00Z", .credited = {{6}}},
                            {.taskId = 1, .completedAt = "2026-03-02T09:00:00Z", .credited = {{5}}}},
                           "2026-03-03T12:00:00Z", "c1");
    page.generatedAt = instantOf("2026-03-05T09:59:00Z");
    return page;
}

class ProjectTimelineViewTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::shared_ptr<HeldChoices> choices = std::make_shared<HeldChoices>();
    std::unique_ptr<app::ProjectTimelineView> page;
    ProjectDetail project = boardProject();

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    void show()
    {
        page = std::make_unique<app::ProjectTimelineView>(*model, project, bound(choices));
        choices->written = [this] { page->choicesChanged(); };
        page->resize(1200, 900);
        page->show();
        run();
    }
    void hold(ProjectTimeline timeline)
    {
        model->store()->editTimelines(
            [&](IdTable<ProjectTimeline>& table) { table.insert_or_assign(17, std::move(timeline)); });
    }
    void answerLoad(const ProjectTimeline& timeline)
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, timelinePath, HTTPResponse{200, encodeJSON(timeline)}));
        run();
        transport->respond(HTTPMethod::patch, timelinePath, 200, "{\"read_at\":\"2026-03-05T10:00:00Z\"}");
        run();
    }
    void failLoad()
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, timelinePath, 500));
        run();
    }
    std::size_t loads() const { return sent(HTTPMethod::get, timelinePath); }
};

TEST_F(ProjectTimelineViewTest, LoadsShowsTheDaysAroundTheMarkerAndMarksTheTimelineRead)
{
    show();
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loading);
    EXPECT_NE(page->loadingRow(), nullptr);
    EXPECT_EQ(loads(), 1u);

    answerLoad(twoPages());
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loaded);
    EXPECT_EQ(page->loadingRow(), nullptr);
    EXPECT_EQ(sent(HTTPMethod::patch, timelinePath), 1u) << "the store marks what it loaded read";
    EXPECT_EQ(page->rowIds(), (std::vector<std::string>{"day-1772668800-new", "day-1772582400-new", "marker",
                                                        "day-1772409600-read"}));
    auto* marker = qobject_cast<app::TimelineMarkerRow*>(page->row("marker"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->texts().label, "You read up to here");
    // Read as one element that joins its texts; they are not read again one by one.
    const AccessibleRead markerRead = accessibleRead(*marker);
    EXPECT_EQ(markerRead.name.toStdString(), marker->texts().label + ". " + marker->texts().sentence);
    EXPECT_EQ(markerRead.children, 0);
    auto* today = qobject_cast<app::TimelineDayGroup*>(page->row("day-1772668800-new"));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->texts().title, "Today");
    ASSERT_EQ(today->entries().size(), 1u);
    EXPECT_EQ(today->entries()[0]->inputs().entry.taskId, 3);
    EXPECT_TRUE(today->entries()[0]->inputs().isNew);
    EXPECT_FALSE(today->entries()[0]->inputs().sharing) << "no client, no sharing";
    EXPECT_NE(page->earlierLink(), nullptr);
    EXPECT_EQ(page->listMessage(), nullptr);
}

TEST_F(ProjectTimelineViewTest, AFailedFirstLoadOffersTryAgainButAHeldTimelineStaysOnScreen)
{
    show();
    failLoad();
    EXPECT_EQ(page->pageState(), app::TimelinePageState::failed);
    ASSERT_NE(page->failedRow(), nullptr);
    auto* again = page->failedRow()->findChild<QAbstractButton*>("timelineTryAgain");
    ASSERT_NE(again, nullptr);
    again->click();
    run();
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loading) << "back to loading while it waits";
    answerLoad(twoPages());
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loaded);

    // Another visit with the timeline held: it shows at once and a failing reload leaves it.
    page.reset();
    show();
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loaded);
    failLoad();
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loaded);
    EXPECT_FALSE(page->failed());
    EXPECT_EQ(page->failedRow(), nullptr);
}

TEST_F(ProjectTimelineViewTest, ALoadPutsBackChoicesTheTimelineCannotShow)
{
    struct Case {
        const char* name;
        TimelineFilters before;
        bool withReview;
        TimelineFilters after;
    };
    const Case cases[] = {
        {"fitting choices stay", {5, TimelineStatusFilter::inReview}, true, {5, TimelineStatusFilter::inReview}},
        {"shipped without review goes back", {5, TimelineStatusFilter::shipped}, false, {5, TimelineStatusFilter::everything}},
        {"an uncredited person goes", {9, TimelineStatusFilter::everything}, true, {std::nullopt, TimelineStatusFilter::everything}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choices->value = c.before;
        choices->writes.clear();
        auto timeline = twoPages();
        if (!c.withReview) timeline.entries.erase(timeline.entries.begin());
        show();
        answerLoad(timeline);
        EXPECT_EQ(choices->value, c.after);
        EXPECT_EQ(choices->writes.size(), c.before == c.after ? 0u : 1u);
        page.reset();
        model->store()->editTimelines([](IdTable<ProjectTimeline>& table) { table.clear(); });
    }
}

TEST_F(ProjectTimelineViewTest, FiltersRegroupTheListAndAnEmptiedListSaysWhy)
{
    hold(twoPages());
    show();
    choices->value = {std::nullopt, TimelineStatusFilter::shipped};
    page->choicesChanged();
    EXPECT_EQ(page->rowIds(), (std::vector<std::string>{"day-1772582400-new", "marker", "day-1772409600-read"}));
    EXPECT_EQ(page->listMessage(), nullptr);

    choices->value = {6, TimelineStatusFilter::inReview};
    page->choicesChanged();
    ASSERT_NE(page->listMessage(), nullptr);
    auto* title = page->listMessage()->findChild<QLabel*>("messageTitle");
    EXPECT_EQ(title->text().toStdString(), "Nothing in Review");
    EXPECT_EQ(page->rowIds(), (std::vector<std::string>{"marker"}));
    EXPECT_NE(page->foot(), nullptr) << "the foot stays under a message";
}

TEST_F(ProjectTimelineViewTest, EarlierShowsASpinnerWhileItLoadsThenTheMergedTimeline)
{
    hold(twoPages());
    show();
    transport->respond(HTTPMethod::get, timelinePath, HTTPResponse{200, encodeJSON(twoPages())});
    run();
    transport->respond(HTTPMethod::patch, timelinePath, 200, "{\"read_at\":\"2026-03-05T10:00:00Z\"}");
    run();
    ASSERT_NE(page->earlierLink(), nullptr);
    const QPointer<QWidget> today = page->row("day-1772668800-new");
    const QPointer<app::TimelineEntryView> entry = qobject_cast<app::TimelineDayGroup*>(today.data())->entries().at(0);
    page->earlierLink()->click();
    run();
    EXPECT_TRUE(page->loadingEarlier());
    EXPECT_EQ(page->earlierLink(), nullptr);
    EXPECT_NE(page->earlierSpinner(), nullptr);
    page->loadEarlier();
    run();
    ASSERT_EQ(transport->held().size(), 1u) << "one Earlier page at a time";
    EXPECT_EQ(queryItems(transport->held().front()), (std::vector<QueryItem>{{"with_review", "1"}, {"before", "c1"}}));

    auto older = timelineOf({{.taskId = 0, .completedAt = "2026-02-20T09:00:00Z"}}, "2026-03-03T12:00:00Z");
    ASSERT_TRUE(transport->respond(HTTPMethod::get, timelinePath, HTTPResponse{200, encodeJSON(older)}));
    run();
    EXPECT_FALSE(page->loadingEarlier());
    EXPECT_EQ(page->earlierLink(), nullptr) << "the merged timeline has no older page";
    EXPECT_EQ(page->earlierSpinner(), nullptr);
    EXPECT_EQ(page->rowIds().back(), "day-1771545600-read");
    EXPECT_EQ(page->row("day-1772668800-new"), today.data()) << "a shown day keeps its widget";
    EXPECT_EQ(qobject_cast<app::TimelineDayGroup*>(today.data())->entries().at(0), entry.data());
    QWidget* olderDay = page->row("day-1771545600-read");
    stepMotions(*page, 0);
    EXPECT_EQ(app::motionLookOf(*olderDay).opacity, 0) << "the older day comes in";
    stepMotions(*page, 1);
    EXPECT_EQ(app::motionLookOf(*olderDay), app::MotionLook{});
}

// "Try again" and "Earlier" pressed from the keyboard go away as they act: the spinner that stands
// in takes the keyboard, heard as loading, then what comes back in their place; Qt would throw it to
// a control elsewhere on the page.
TEST_F(ProjectTimelineViewTest, KeyboardPressesOfTryAgainAndEarlierHandTheKeyboardToWhatStandsIn)
{
    show();
    // Focus moves only within the active window.
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    failLoad();
    auto* again = page->failedRow()->findChild<QAbstractButton*>("timelineTryAgain");
    ASSERT_NE(again, nullptr);
    again->setFocus(Qt::TabFocusReason);
    QTest::keyClick(again, Qt::Key_Space);
    run();
    ASSERT_NE(page->loadingRow(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->loadingRow()->findChild<app::ProgressSpinner*>()) << "while it loads";
    answerLoad(twoPages());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), app::firstControlIn(*page)) << "once loaded";

    ASSERT_NE(page->earlierLink(), nullptr);
    page->earlierLink()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->earlierLink(), Qt::Key_Space);
    run();
    ASSERT_NE(page->earlierSpinner(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->earlierSpinner()) << "while the older page loads";
    auto older = timelineOf({{.taskId = 0, .completedAt = "2026-02-20T09:00:00Z"}}, "2026-03-03T12:00:00Z", "c0");
    ASSERT_TRUE(transport->respond(HTTPMethod::get, timelinePath, HTTPResponse{200, encodeJSON(older)}));
    run();
    QApplication::processEvents();
    ASSERT_NE(page->earlierLink(), nullptr) << "another older page";
    EXPECT_EQ(QApplication::focusWidget(), page->earlierLink());
}

// An older page to load shows "Earlier" at the foot's end fading in as the note beside it takes its
// narrower width on the curve, and the link goes the same way; under Reduce Motion it only fades.
TEST_F(ProjectTimelineViewTest, EarlierFadesInAndOutAtTheFootsEndAsTheNoteMakesRoom)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        auto timeline = twoPages();
        timeline.nextBefore.reset();
        hold(timeline);
        show();
        app::setMotionExecutor(*page, executor);
        ASSERT_NE(page->foot(), nullptr);
        ASSERT_EQ(page->earlierLink(), nullptr);
        auto* note = page->foot()->findChild<QWidget*>(QStringLiteral("timelineFootNote"));
        auto* earlier = page->foot()->findChild<QWidget*>(QStringLiteral("timelineEarlier"));
        ASSERT_NE(note, nullptr);
        ASSERT_NE(earlier, nullptr);
        for (const bool comes : {true, false}) {
            SCOPED_TRACE(comes ? "Earlier comes" : "Earlier goes");
            timeline.nextBefore = comes ? std::optional<std::string>("c1") : std::nullopt;
            std::vector<double> widths;
            bool halfSeen = false;
            const auto found = watchChange(
                *page, *executor, [&] { hold(timeline); },
                [&] {
                    widths.push_back(note->width());
                    const QWidget* fading = comes ? earlier : leavingPicture(*page->foot());
                    const double opacity = fading && fading->isVisible() ? drawnOpacity(*fading) : 0;
                    halfSeen = halfSeen || (opacity > 0.05 && opacity < 0.95);
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(page->earlierLink() != nullptr, comes);
            EXPECT_TRUE(halfSeen) << "the link fades where it stands";
            ASSERT_NE(widths.back(), widths.front());
            if (!reduced) EXPECT_TRUE(glidesAlong(widths)) << ::testing::PrintToString(widths);
        }
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProjectTimelineViewTest, TheStripTheEmptyStateAndTheMinuteFollowTheTimeline)
{
    auto empty = timelineOf({}, "2026-03-03T12:00:00Z");
    empty.inReviewCount = 3;
    ComingNextItem item;
    item.taskId = 40;
    item.title = "Gate screens";
    item.stage = ComingNextItem::Stage::review;
    empty.comingNext = {item};
    hold(empty);
    show();
    ASSERT_NE(page->comingNext(), nullptr);
    EXPECT_EQ(page->comingNext()->inputs().inReview, 3);
    ASSERT_TRUE(page->comingNext()->inputs().openTask);
    ASSERT_NE(page->emptyState(), nullptr);
    EXPECT_EQ(page->emptyState()->note(), std::nullopt);
    EXPECT_EQ(page->foot(), nullptr);
    page->emptyState()->openBoardLink()->click();
    EXPECT_EQ(model->projectModes().at(17), app::ProjectMode::board);

    // A guest opens no Task from the strip.
    project.role = ProjectRole::guest;
    page->setProject(project);
    EXPECT_FALSE(page->comingNext()->inputs().openTask);

    const auto before = page->now();
    wall->set(at("2026-03-05T10:01:00Z"));
    advance(std::chrono::minutes(1));
    EXPECT_GT(page->now(), before);
    EXPECT_EQ(page->comingNext()->inputs().now, page->now());
}

// A Task entering Review while the strip is unfolded: the entries below move down with the strip's
// height, frame by frame on its curve, where the page's head took the strip's end height at once.
TEST_F(ProjectTimelineViewTest, TheEntriesBelowGlideWithTheStripsHeight)
{
    AnimationClock animations{*executor};
    auto timeline = twoPages();
    ComingNextItem item;
    item.taskId = 40;
    item.identifier = "KV-40";
    item.title = "Gate screens";
    item.stage = ComingNextItem::Stage::review;
    timeline.inReviewCount = 1;
    timeline.comingNext = {item};
    hold(timeline);
    show();
    app::setMotionExecutor(*page, executor);
    ASSERT_NE(page->comingNext(), nullptr);
    page->comingNext()->toggle();
    playFrame(*executor, animations, std::chrono::seconds(1));
    QWidget* day = page->row("day-1772668800-new");
    ASSERT_NE(day, nullptr);
    const auto drawnTop = [&] {
        double top = 0;
        for (const QWidget* at = day; at && at != page.get(); at = at->parentWidget())
            top += at->y() + app::motionLookOf(*at).offset.y();
        return top;
    };
    const auto stripHeight = [&] { return static_cast<double>(page->comingNext()->height()); };

    item.taskId = 41;
    item.identifier = "KV-41";
    timeline.comingNext.push_back(item);
    timeline.inReviewCount = 2;
    std::vector<double> tops{drawnTop()};
    std::vector<double> heights{stripHeight()};
    hold(timeline);
    for (int frame = 0; frame < 40; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        tops.push_back(drawnTop());
        heights.push_back(stripHeight());
    }
    EXPECT_GT(tops.back(), tops.front() + 20) << "a row came in the strip";
    EXPECT_TRUE(glidesAlong(heights)) << ::testing::PrintToString(heights);
    EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
    // On the strip's curve: the entries stand as far below the strip's top as the strip is tall.
    for (std::size_t at = 0; at < tops.size(); ++at)
        EXPECT_NEAR(tops[at] - tops.front(), heights[at] - heights.front(), 1.5) << at;
}

// A filter that leaves no day brings the note that says so in over the days that fade where they
// stood, the marker gliding up to stand under it; choosing everything again takes the note away the
// same way. Nothing is pushed down by the note's room first.
TEST_F(ProjectTimelineViewTest, TheEmptiedListsNoteFadesInAsTheDaysGoAndTheMarkerGlides)
{
    AnimationClock animations{*executor};
    hold(twoPages());
    show();
    playFrame(*executor, animations, std::chrono::seconds(1));
    const auto drawnTop = [&](const QWidget* view) {
        double top = 0;
        for (const QWidget* at = view; at && at != page.get(); at = at->parentWidget())
            top += at->y() + app::motionLookOf(*at).offset.y();
        return top;
    };
    const auto seenOpacity = [&](const QWidget* view) {
        double opacity = 1;
        for (const QWidget* at = view; at && at != page.get(); at = at->parentWidget())
            opacity *= app::motionLookOf(*at).opacity;
        return opacity;
    };
    for (const TimelineFilters chosen : {TimelineFilters{6, TimelineStatusFilter::inReview}, TimelineFilters{}}) {
        SCOPED_TRACE(chosen.person ? "nothing left" : "everything again");
        const QPointer<QWidget> marker = page->row("marker");
        ASSERT_TRUE(marker);
        const QPointer<QWidget> noteBefore = page->listMessage();
        const QPointer<QWidget> dayBefore = page->row("day-1772668800-new");
        const double dayStood = dayBefore ? drawnTop(dayBefore) : 0;
        std::vector<double> markerTops{drawnTop(marker)};
        choices->value = chosen;
        page->choicesChanged();
        QWidget* note = page->listMessage();
        EXPECT_EQ(note != nullptr, chosen.person.has_value());
        if (note) EXPECT_LT(seenOpacity(note), 1) << "the note fades in";
        std::vector<double> noteOpacities;
        for (int frame = 0; frame < 40; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            markerTops.push_back(drawnTop(marker));
            if (note) noteOpacities.push_back(seenOpacity(note));
            if (noteBefore) noteOpacities.push_back(seenOpacity(noteBefore));
            if (dayBefore && dayBefore->isVisible() && seenOpacity(dayBefore) > 0)
                EXPECT_EQ(drawnTop(dayBefore), dayStood) << "a leaving day fades where it stood, frame " << frame;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(glidesAlong(markerTops)) << ::testing::PrintToString(markerTops);
        EXPECT_NE(markerTops.front(), markerTops.back());
        EXPECT_TRUE(std::ranges::any_of(noteOpacities, [](double at) { return at > 0 && at < 1; }))
            << ::testing::PrintToString(noteOpacities);
    }
    EXPECT_EQ(page->listMessage(), nullptr);
}

TEST_F(ProjectTimelineViewTest, AnEntryThatGrowsInPlaceCarriesTheDaysBelowAlongWithIt)
{
    struct Growth {
        const char* what;
        std::function<void(TimelineEntry&)> before;
        std::function<void(TimelineEntry&)> after;
    };
    const std::vector<Growth> growths{
        {"its write-up arrives",
         [](TimelineEntry& entry) {
             entry.written = false;
             entry.writing = true;
         },
         [](TimelineEntry& entry) {
             entry.body = "The gate screens now show the boarding group, and the next flight once the gate "
                          "closes, in the airline's own colours, so nobody waits at the wrong desk.";
         }},
        {"its review ends", {}, [](TimelineEntry& entry) { entry.status = Status::complete; }},
    };
    for (const bool reduced : {false, true}) {
        for (const Growth& growth : growths) {
            SCOPED_TRACE(std::string(growth.what) + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
            auto timeline = twoPages();
            if (growth.before) growth.before(timeline.entries.front());
            hold(timeline);
            show();
            app::setMotionExecutor(*page, executor);
            QWidget* day = page->row("day-1772668800-new");
            QWidget* below = page->row("day-1772582400-new");
            ASSERT_NE(day, nullptr);
            ASSERT_NE(below, nullptr);
            auto* entry = static_cast<app::TimelineDayGroup*>(day)->entries().front();
            const QWidget* content = entry->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            const QWidget* headline = entry->headlineButton();
            ASSERT_NE(headline, nullptr);
            std::vector<double> tops;
            std::vector<double> heights;
            growth.after(timeline.entries.front());
            const auto found = watchChange(
                *page, *executor, [&] { hold(timeline); },
                [&] {
                    tops.push_back(below->mapTo(page.get(), QPointF(0, 0)).y() + app::motionLookOf(*below).offset.y());
                    heights.push_back(day->height());
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(static_cast<app::TimelineDayGroup*>(day)->entries().front(), entry);
            EXPECT_EQ(entry->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly), content)
                << "the entry takes its new parts in the box that stands";
            EXPECT_EQ(static_cast<const QWidget*>(entry->headlineButton()), headline) << "what did not change stands";
            // The day and what follows it move as one: the room the entry takes is the room below.
            for (std::size_t at = 0; at < tops.size(); ++at)
                EXPECT_NEAR(tops[at] - tops.front(), heights[at] - heights.front(), 1.5) << at;
            if (!reduced && std::abs(heights.back() - heights.front()) > 4)
                EXPECT_TRUE(glidesAlong(heights)) << ::testing::PrintToString(heights);
            page.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A day's small fixes that come or go fade in or out under its entries while the days below glide
// with the room they take or give back, where the list stood or vanished in one frame.
TEST_F(ProjectTimelineViewTest, ADaysSmallFixesFadeInAndOutAsTheDaysBelowGlide)
{
    for (const bool reduced : {false, true}) {
        for (const bool coming : {true, false}) {
            SCOPED_TRACE(std::string(coming ? "they come" : "they go") + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
            auto plain = twoPages();
            auto withFix = plain;
            auto fix = withFix.entries.front();
            fix.taskId = 7;
            fix.identifier = "KV-7";
            fix.small = true;
            withFix.entries.insert(withFix.entries.begin() + 1, fix);
            hold(coming ? plain : withFix);
            show();
            app::setMotionExecutor(*page, executor);
            // What the page's opening plays ends first: the change is watched from a page at rest.
            {
                AnimationClock opening{*executor};
                playFrame(*executor, opening, std::chrono::seconds(1));
            }
            auto* day = qobject_cast<app::TimelineDayGroup*>(page->row("day-1772668800-new"));
            QWidget* below = page->row("day-1772582400-new");
            ASSERT_NE(day, nullptr);
            ASSERT_NE(below, nullptr);
            ASSERT_EQ(day->smallFixes() != nullptr, !coming);
            QPointer<QWidget> fixes = day->smallFixes();
            // The entry above the list stays where it stood, as tall as it was.
            QWidget* above = day->entries().front();
            std::vector<double> tops;
            std::vector<double> aboveHeights;
            std::vector<double> aboveTops;
            bool seenMidway = false;
            const auto found = watchChange(
                *page, *executor, [&] { hold(coming ? withFix : plain); },
                [&] {
                    if (coming && !fixes) fixes = day->smallFixes();
                    tops.push_back(below->mapTo(page.get(), QPointF(0, 0)).y() + app::motionLookOf(*below).offset.y());
                    aboveHeights.push_back(above->height());
                    aboveTops.push_back(app::LayoutMotion::drawnAt(*above).y());
                    if (fixes && fixes->isVisible()) {
                        const double opacity = drawnOpacity(*fixes);
                        seenMidway = seenMidway || (opacity > 0.05 && opacity < 0.95);
                    }
                },
                reduced);
            // Leaving, the page's content gives back the room it took past the window's height at
            // once as the room closes; nothing seen moves with it, so only their coming is watched.
            if (coming) EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(day->smallFixes() != nullptr, coming);
            EXPECT_TRUE(seenMidway) << "the small fixes fade";
            ASSERT_GE(tops.size(), 2u);
            const double path = std::abs(tops.back() - tops.front());
            EXPECT_GT(path, 40) << "the day below moves by their room";
            if (!reduced)
                EXPECT_TRUE(glidesAlong(tops)) << "the day below glides: " << ::testing::PrintToString(tops);
            else
                EXPECT_TRUE(std::ranges::all_of(tops, [&](double top) { return top == tops.front() || top == tops.back(); }))
                    << "the day below stands, then takes its place: " << ::testing::PrintToString(tops);
            EXPECT_TRUE(std::ranges::all_of(aboveHeights, [&](double height) { return height == aboveHeights.front(); }))
                << ::testing::PrintToString(aboveHeights);
            EXPECT_TRUE(std::ranges::all_of(aboveTops, [&](double top) { return top == aboveTops.front(); }))
                << ::testing::PrintToString(aboveTops);
            page.reset();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A day whose counts change (its review ends) takes the new ones cross-fading where the old ones
// stood, in motion and under Reduce Motion alike: a line it no longer needs fades with the old
// words, not gone in one frame.
TEST_F(ProjectTimelineViewTest, ADaysCountsCrossFadeAsTheyChange)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        // The day's counts take two lines, one in review and one sent back, then one as both ship.
        auto timeline = twoPages();
        auto sentBack = timeline.entries.front();
        sentBack.taskId = 4;
        sentBack.status = Status::sentBack;
        timeline.entries.insert(timeline.entries.begin() + 1, sentBack);
        hold(timeline);
        show();
        app::setMotionExecutor(*page, executor);
        QWidget* day = page->row("day-1772668800-new");
        ASSERT_NE(day, nullptr);
        auto* counts = day->findChild<QLabel*>(QStringLiteral("dayCounts"));
        ASSERT_NE(counts, nullptr);
        const QString before = counts->text();
        std::vector<double> heights;
        bool crossFaded = false;
        timeline.entries[0].status = Status::complete;
        timeline.entries[1].status = Status::complete;
        const auto found = watchChange(
            *page, *executor, [&] { hold(timeline); },
            [&] {
                heights.push_back(counts->height());
                const QWidget* old = app::fadingTextOf(*counts);
                const double opacity = drawnOpacity(*counts);
                crossFaded = crossFaded || (old && old->isVisible() && opacity > 0.05 && opacity < 0.95);
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_NE(counts->text(), before);
        EXPECT_LT(heights.back(), heights.front()) << "the counts take fewer lines";
        EXPECT_TRUE(crossFaded) << "the new counts fade in over the old ones";
        EXPECT_EQ(app::fadingTextOf(*counts), nullptr) << "and the old ones are gone at the end";
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The timeline read again (a reload after the mark) moves the marker above days that were new:
// each keeps its group, its entries standing, as the marker takes its new place, where the days
// were made again.
TEST_F(ProjectTimelineViewTest, ADayTheMarkerMovesPastKeepsItsGroup)
{
    auto readLater = twoPages();
    readLater.readAt = instantOf("2026-03-04T12:00:00Z");
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QCoreApplication::instance());
        hold(twoPages());
        show();
        app::setMotionExecutor(*page, executor);
        const QPointer<QWidget> day = page->row("day-1772582400-new");
        ASSERT_TRUE(day);
        const QPointer<app::TimelineEntryView> entry = static_cast<app::TimelineDayGroup*>(day.data())->entries().front();
        EXPECT_EQ(watchChange(*page, *executor, [&] { hold(readLater); }, {}, reduced), std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(page->row("day-1772582400-read"), day.data()) << "the day now read is the group that stood";
        ASSERT_TRUE(entry);
        EXPECT_EQ(static_cast<app::TimelineDayGroup*>(day.data())->entries().front(), entry.data());
        const std::vector<std::string> order{"day-1772668800-new", "marker", "day-1772582400-read", "day-1772409600-read"};
        EXPECT_EQ(page->rowIds(), order);
        page.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ProjectTimelineViewTest, AnotherProjectLoadsAnewAndMidnightRewordsTheDays)
{
    hold(twoPages());
    show();
    auto* today = qobject_cast<app::TimelineDayGroup*>(page->row("day-1772668800-new"));
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->texts().title, "Today");
    wall->set(at("2026-03-06T00:00:10Z"));
    advance(std::chrono::hours(14));
    EXPECT_EQ(today->texts().title, "Yesterday") << "the same row, worded against the new minute";

    auto other = project;
    other.id = 18;
    page->setProject(other);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "projects/18/timeline"), 1u);
    EXPECT_EQ(page->pageState(), app::TimelinePageState::loading) << "nothing held for that Project";
}

TEST_F(ProjectTimelineViewTest, AClientHandsSharingToEveryDay)
{
    auto shared = twoPages();
    shared.client = TimelineClient{"Harbour Air", "Gate displays", std::nullopt};
    hold(shared);
    show();
    for (const auto& id : page->rowIds()) {
        if (auto* day = qobject_cast<app::TimelineDayGroup*>(page->row(id))) {
            EXPECT_EQ(day->inputs().sharing, (app::TimelineSharing{17, *shared.client})) << id;
        }
    }
}

// ---- Controls -----------------------------------------------------------------------------------

class TimelineControlsTest : public ProjectTimelineViewTest {
protected:
    std::unique_ptr<app::TimelineControls> controls;

    void makeControls()
    {
        controls = std::make_unique<app::TimelineControls>(*model, project, bound(choices), true);
        choices->written = [this] { controls->choicesChanged(); };
        controls->show();
    }
    void TearDown() override
    {
        controls.reset();
        ProjectTimelineViewTest::TearDown();
    }
    void choose(app::TimelineMenuButton& menu, const char* title)
    {
        menu.rebuildMenu();
        for (auto* action : menu.items()->actions())
            if (action->text() == QLatin1String(title)) return action->trigger();
        ADD_FAILURE() << "no item " << title;
    }
};

TEST_F(TimelineControlsTest, MenusFollowThePageAndWriteTheChoices)
{
    makeControls();
    EXPECT_FALSE(controls->copyButton()->isVisibleTo(controls.get())) << "no page, no controls";

    hold(twoPages());
    EXPECT_TRUE(controls->statusMenu()->isVisibleTo(controls.get()));
    EXPECT_TRUE(controls->personMenu()->isVisibleTo(controls.get()));
    EXPECT_TRUE(controls->divider()->isVisibleTo(controls.get()));
    choose(*controls->statusMenu(), "In review");
    choose(*controls->statusMenu(), "In review");
    EXPECT_EQ(choices->value.status, TimelineStatusFilter::inReview) << "chosen again, it stays";
    EXPECT_EQ(controls->statusMenu()->words(), "In review");
    EXPECT_EQ(controls->statusMenu()->symbol(), "eye");
    choose(*controls->personMenu(), "Person 6");
    EXPECT_EQ(choices->value.person, 6);
    EXPECT_EQ(controls->personMenu()->words(), "Person 6");
    choose(*controls->personMenu(), "Everyone");
    EXPECT_EQ(choices->value.person, std::nullopt);

    controls->setDivider(false);
    EXPECT_FALSE(controls->divider()->isVisibleTo(controls.get()));
    EXPECT_EQ(controls->widthFor(true), controls->widthFor(false) + 1 + app::TimelineControls::spacing);
}

// A long name is cut in the menu's label, as it shows; a screen reader hears the whole name.
TEST_F(TimelineControlsTest, ALongNameCutInTheLabelIsHeardWhole)
{
    makeControls();
    auto page = twoPages();
    for (TimelineEntry& entry : page.entries)
        for (Person& person : entry.credit->people)
            if (person.id == 6) person.name = "Marguerite Okonkwo-Bell";
    hold(page);
    choose(*controls->personMenu(), "Marguerite Okonkwo-Bell");
    EXPECT_EQ(controls->personMenu()->words(), "Marguerite Okonkwo-Be\u2026");
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(controls->personMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(QAccessible::Name), "Marguerite Okonkwo-Bell");
    choose(*controls->personMenu(), "Everyone");
    EXPECT_EQ(menu->text(QAccessible::Name), "Everyone");
}

// The menus beside the copy pill wash in and out under the pointer as the pill does, over 0.12 s,
// where theirs came and went in one frame.
TEST_F(TimelineControlsTest, TheMenusAndThePillWashInAndOutOnTheSameHoverCurve)
{
    makeControls();
    hold(twoPages());
    QApplication::processEvents();
    QWidget* const controlsShown[] = {controls->statusMenu(), controls->personMenu(), controls->copyButton()};
    for (QWidget* control : controlsShown) {
        SCOPED_TRACE(control->metaObject()->className());
        const auto wash = [control] { return control->grab().toImage().pixelColor(4, control->height() / 2); };
        const QColor rest = wash();
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), control->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(control, &enter);
        EXPECT_EQ(runningDurations(*control), std::vector<int>{120});
        stepMotions(*control, 0.25);
        const QColor between = wash();
        stepMotions(*control, 1);
        const QColor hovered = wash();
        EXPECT_NE(hovered, rest);
        EXPECT_NE(between, rest) << "the wash comes over a few frames";
        EXPECT_NE(between, hovered);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
        EXPECT_EQ(runningDurations(*control), std::vector<int>{120});
        EXPECT_EQ(wash(), hovered) << "it goes from where it is";
        stepMotions(*control, 1);
        EXPECT_EQ(wash(), rest);
    }
}

TEST_F(TimelineControlsTest, CopyPutsTheShownDaysOnTheClipboardWithAToastAndNothingChangesNothing)
{
    hold(twoPages());
    makeControls();
    choices->value = {5, TimelineStatusFilter::everything};
    controls->copyButton()->click();
    EXPECT_EQ(app::Clipboard::plainText(),
              "Thursday 5 March 2026\n\nIn review: Entry 3\n\nMonday 2 March 2026\n\nEntry 1");
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Copied as text"}));

    app::Clipboard::copyPlainText("kept");
    choices->value = {6, TimelineStatusFilter::inReview};
    controls->copyAsText();
    EXPECT_EQ(app::Clipboard::plainText(), "kept");
    EXPECT_EQ(toastTexts().size(), 1u);
}

} // namespace
} // namespace kestrove::test

