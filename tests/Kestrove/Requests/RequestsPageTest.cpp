/*
 * Drives the requests page with held server answers and direct edits to the workspace store, then
 * checks its rows, sections, detail and the selection kept in the model. A test usually shows the
 * page, answers the list request, changes the store and runs the executor before it looks again.
 * The motion tests build on the same fixture: they find the animations running on a widget and set
 * their time by hand, so a half-way look can be checked without waiting. Widgets that leave are
 * deleted through posted events, so those must be flushed before a tracked pointer turns null.
 */
#include "Kestrove/Requests/RequestsPage.h"

#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Requests/RequestDetail.h"
#include "Kestrove/Requests/RequestDetailParts.h"
#include "Kestrove/Requests/RequestRow.h"
#include "Kestrove/Requests/RequestsSign.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Requests/RequestsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {


// The look changes running on `view`, driven by hand so no real time passes.
std::vector<QSequentialAnimationGroup*> requestsMotionRunning(QWidget& view)
{
    // Only groups that are direct children of the view count, so a motion running on a widget
    // inside it is not taken for its own.
    std::vector<QSequentialAnimationGroup*> running;
    for (auto* group : view.findChildren<QSequentialAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly))
        if (group->state() == QAbstractAnimation::Running) running.push_back(group);
    return running;
}

// Gives -1 when no motion runs or when several do, so a test that expects 260 also proves that
// exactly one is running.
int requestsMotionLength(QWidget& view)
{
    const auto running = requestsMotionRunning(view);
    return running.size() == 1 ? running.front()->totalDuration() : -1;
}

// Setting the time to a group's full length ends it: it stops, reports that it finished, and is no
// longer found by requestsMotionRunning().
void requestsMotionAt(QWidget& view, int ms)
{
    for (auto* group : requestsMotionRunning(view)) group->setCurrentTime(ms);
}

// Carries out pending deleteLater() calls, which otherwise wait for the event loop. Tests call it
// part way through a motion to show a widget is still wanted, and after the end to show it is
// gone.
void requestsMotionSettle() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class RequestsPageTest : public AppModelTest {
protected:
    QWidget host;
    app::RequestsPage* page = nullptr;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        host.resize(1200, 800);
    }
    void TearDown() override
    {
        // The page goes before the base class tears down, since it was built on `*model`. Deleting
        // it also takes it out of `host`, so the host does not delete it a second time.
        delete page;
        AppModelTest::TearDown();
        requestsMotionSettle();
    }
    // The host has no layout, so the page is sized by hand here, and must be sized again by a test
    // that resizes the host. The list request is still unanswered on return unless the test filled
    // the store beforehand.
    void showPage()
    {
        page = new app::RequestsPage(*model, requestsProject(), &host);
        page->resize(host.size());
        host.show();
        run();
    }
    void answerList(int status, std::string body)
    {
        // Checked first, so a page that did not ask for its list fails here and not later on
        // missing rows. A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17/concourse_requests"));
        transport->respond(HTTPMethod::get, "projects/17/concourse_requests", status, std::move(body));
        run();
    }
    std::vector<std::int64_t> rowIds() const
    {
        std::vector<std::int64_t> ids;
        for (const auto* row : page->rows()) ids.push_back(row->request().id);
        return ids;
    }
    // Collects the ids of the rows that draw themselves as selected. It is a list so that two
    // selected rows at once would show up as a failure.
    std::vector<std::int64_t> selectedRows() const
    {
        std::vector<std::int64_t> ids;
        for (const auto* row : page->rows())
            if (row->selected()) ids.push_back(row->request().id);
        return ids;
    }
    // The model keeps one chosen request id per project. No entry for project 17 gives nullopt,
    // which is how a forgotten choice reads.
    std::optional<std::int64_t> chosen() const
    {
        const auto& selected = model->selectedRequest();
        const auto found = selected.find(17);
        return found == selected.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    }
    // Reads the title through its accessible name. The detail must hold a label named
    // requestTitle, as the result is used without a check.
    static QString detailTitle(const app::RequestDetail& detail)
    {
        return detail.findChild<QLabel*>(QStringLiteral("requestTitle"))->accessibleName();
    }
};

TEST_F(RequestsPageTest, RowsComeNewestFirstAndTheNewestToReadIsSelectedAndLoadedInFull)
{
    showPage();
    EXPECT_NE(page->listSpinner(), nullptr) << "loading";
    // Requests 1, 2 and 3 are to read, from 10:00, 11:00 and 09:00, so they come as 2, 1, 3.
    // Request 4 waits on the client and stands below them, and 5 is declined and gets no row. The
    // closing 2, 0, 1 are the counts the tally line shows.
    answerList(200, requestListJSON(requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                                        requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z"),
                                                        requestFixture(3, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z"),
                                                        requestFixture(4, ConcourseRequestState::asked, "2026-03-04T09:00:00Z"),
                                                        requestFixture(5, ConcourseRequestState::declined, "2026-03-04T09:00:00Z")},
                                                       2, 0, 1)));
    EXPECT_EQ(page->listSpinner(), nullptr);
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{2, 1, 3, 4}));
    ASSERT_NE(page->waitingLabel(), nullptr);
    ASSERT_NE(page->tallyLine(), nullptr);
    EXPECT_EQ(page->tallyLine()->text(), QStringLiteral("Answered this month: 2 accepted, 0 joined, 1 declined"));
    EXPECT_EQ(chosen(), 2) << "the default is written to the model";
    EXPECT_EQ(selectedRows(), std::vector<std::int64_t>{2});
    ASSERT_NE(page->detail(), nullptr);
    // Kept to prove that the full record is put into this same detail and does not build another.
    const auto* first = page->detail();
    EXPECT_EQ(first->request().id, 2);

    // The full record replaces the list's entry in the same detail.
    transport->respond(HTTPMethod::get, "concourse_requests/2", 200,
                       requestJSON(requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z", "In full")));
    run();
    EXPECT_EQ(page->detail(), first);
    EXPECT_EQ(detailTitle(*page->detail()), QStringLiteral("In full"));

    // A newer request arriving later does not take the selection.
    model->store()->editConcourseRequests([](auto& lists) {
        // Added at the end of the stored list, yet it becomes the first row: the page orders by
        // time, and 12:00 is the newest.
        lists[17].requests.push_back(requestFixture(6, ConcourseRequestState::toRead, "2026-03-05T12:00:00Z"));
    });
    run();
    EXPECT_EQ(rowIds().front(), 6);
    EXPECT_EQ(chosen(), 2);

    // The rows now read 6, 2, 1, 3, so index 2 is request 1.
    page->rows()[2]->click();
    run();
    EXPECT_EQ(chosen(), 1);
    EXPECT_EQ(selectedRows(), std::vector<std::int64_t>{1});
    ASSERT_NE(page->detail(), nullptr);
    EXPECT_EQ(page->detail()->request().id, 1);
    // The choice asks for the full record, which stays unanswered here; the detail already shows
    // request 1 from the list's entry.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "concourse_requests/1"));
}

TEST_F(RequestsPageTest, WaitingOnlyListsStartWithTheLabelAndAnAnsweredOnlyListShowsJustTheTally)
{
    // The list is in the store before the page is built, so the rows are there without an answer
    // from the server.
    model->store()->setConcourseRequests(
        {{17, requestListFixture({requestFixture(1, ConcourseRequestState::asked, "2026-03-05T10:00:00Z"),
                                  requestFixture(2, ConcourseRequestState::asked, "2026-03-05T11:00:00Z")})}});
    showPage();
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{2, 1}));
    ASSERT_NE(page->waitingLabel(), nullptr);
    EXPECT_EQ(page->tallyLine(), nullptr) << "nothing answered: no tally";
    // With nothing to read, the default falls on the newest waiting request: 11:00 before 10:00.
    EXPECT_EQ(chosen(), 2);

    // Drops the default made above, so the next list is met with no choice and the test can show
    // that an accepted request is not picked as one.
    model->setSelectedRequest({});
    model->store()->setConcourseRequests(
        {{17, requestListFixture({requestFixture(3, ConcourseRequestState::accepted, "2026-03-05T10:00:00Z")}, 2, 0, 1)}});
    run();
    EXPECT_TRUE(page->rows().empty());
    EXPECT_EQ(page->waitingLabel(), nullptr);
    ASSERT_NE(page->tallyLine(), nullptr);
    EXPECT_EQ(page->detail(), nullptr) << "no detail without an explicit choice";
    EXPECT_EQ(page->detailSpinner(), nullptr);
}

// A server may list one request twice, even in both sections: the page shows it once, and what it
// finds of the list (the rows, the waiting label, the tally) is what the list shows.
TEST_F(RequestsPageTest, ARequestListedTwiceShowsOnceWithTheLabelAndTallyInPlace)
{
    // Request 1 is listed three times, twice to read and once as asked. It keeps its place among
    // those to read, and the copy in the waiting section is dropped. Request 2 is newer but still
    // stands below, because the sections come before the times.
    model->store()->setConcourseRequests(
        {{17, requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                  requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                  requestFixture(2, ConcourseRequestState::asked, "2026-03-05T11:00:00Z"),
                                  requestFixture(1, ConcourseRequestState::asked, "2026-03-05T10:00:00Z")},
                                 2, 0, 1)}});
    showPage();
    EXPECT_EQ(rowIds(), (std::vector<std::int64_t>{1, 2}));
    ASSERT_NE(page->waitingLabel(), nullptr);
    ASSERT_NE(page->tallyLine(), nullptr);
    // No entry here is answered, so these numbers can come only from the counts given with the
    // list.
    EXPECT_EQ(page->tallyLine()->text(), QStringLiteral("Answered this month: 2 accepted, 0 joined, 1 declined"));
}

TEST_F(RequestsPageTest, AFailedFirstLoadSaysSoUntilAListArrivesAndAFailedReloadKeepsTheList)
{
    showPage();
    answerList(500, R"({"error":{"code":"server_error","message":"Broken"}})");
    EXPECT_TRUE(page->loadFailed());
    ASSERT_NE(page->failureLine(), nullptr);
    EXPECT_EQ(page->failureLine()->message(), QStringLiteral("The requests didn't load."));
    EXPECT_EQ(page->listSpinner(), nullptr);

    // Leaving without a loaded list keeps the choice.
    model->editSelectedRequest([](auto& selected) { selected[17] = 77; });
    // Hiding the host is how the page is left. Without a loaded list the page cannot tell whether
    // request 77 still exists, so it must not drop the choice.
    host.hide();
    EXPECT_EQ(chosen(), 77);
    model->setSelectedRequest({});

    // A reload elsewhere brings the list: the line gives way.
    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z")})}});
    // Showing the host again also starts the page's own reload. The failure line gives way to the
    // list in the store before that reload is answered.
    host.show();
    run();
    EXPECT_EQ(page->failureLine(), nullptr);
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{1});

    // The page's own reload (showing it again) fails: the list stays.
    answerList(500, R"({"error":{"code":"server_error","message":"Broken"}})");
    // A failed reload counts as a failed load only while there is no list to show.
    EXPECT_FALSE(page->loadFailed());
    EXPECT_EQ(page->failureLine(), nullptr);
    EXPECT_EQ(rowIds(), std::vector<std::int64_t>{1});
}

TEST_F(RequestsPageTest, AnAnsweredRequestOpenedElsewhereShowsInTheDetailOnlyAndIsForgottenOnceGone)
{
    // Makes the choice before the page exists, so the page starts with an id it has no request
    // for.
    model->openRequest(17, 9);
    showPage();
    EXPECT_EQ(page->detail(), nullptr);
    EXPECT_NE(page->detailSpinner(), nullptr) << "the choice names a request nobody holds yet";
    // The list brings request 9 and the detail can show it. Request 1 is to read, but the default
    // does not replace a choice already made.
    answerList(200, requestListJSON(requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                                                        requestFixture(9, ConcourseRequestState::declined, "2026-03-01T10:00:00Z")})));
    EXPECT_EQ(page->detailSpinner(), nullptr);
    ASSERT_NE(page->detail(), nullptr);
    EXPECT_EQ(page->detail()->request().id, 9);
    EXPECT_TRUE(selectedRows().empty()) << "an answered request has no row";

    // Still in the list when leaving: kept, so it shows again on return.
    host.hide();
    EXPECT_EQ(chosen(), 9);
    host.show();
    run();
    // A reload removed it: leaving forgets it.
    model->store()->setConcourseRequests({{17, requestListFixture({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z")})}});
    run();
    // The choice is looked at after the hide, since leaving is the moment the page compares it
    // with the loaded list: 9 was kept above while listed, and goes now.
    host.hide();
    EXPECT_EQ(chosen(), std::nullopt);
}

class RequestsMotionTest : public RequestsPageTest {
protected:
    void showLoaded(std::vector<ConcourseRequest> requests)
    {
        showPage();
        answerList(200, requestListJSON(requestListFixture(std::move(requests))));
        // Delivers the layout events still posted, so positions a test records next are the rows'
        // settled places.
        QApplication::sendPostedEvents();
    }
    // Changes project 17's list in the store and lets the page react, with no server answer
    // involved.
    void editList(const std::function<void(std::vector<ConcourseRequest>&)>& edit)
    {
        model->store()->editConcourseRequests([&](auto& lists) { edit(lists[17].requests); });
        run();
    }
    QList<app::RequestRow*> leavingRows() const
    {
        // A row on its way out is no longer in `rows()`, but it stays under the page with this
        // object name until its motion ends.
        return page->findChildren<app::RequestRow*>(QStringLiteral("requestRowLeaving"));
    }
};

TEST_F(RequestsMotionTest, ARowTheListNoLongerHoldsSlidesOutWhereItStoodThenGoes)
{
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z"),
                requestFixture(3, ConcourseRequestState::toRead, "2026-03-05T08:00:00Z")});
    ASSERT_EQ(page->rows().size(), 3U);
    EXPECT_TRUE(requestsMotionRunning(*page->rows()[0]).empty()) << "the first list comes without motion";
    // Taken in the page's coordinates, so the comparison holds whichever widget carries the row
    // while it leaves.
    const QPoint stood = page->rows()[1]->mapTo(page, QPoint(0, 0));

    // Index 1 is request 2 in the store and on the page alike, as the list was given newest first.
    editList([](auto& requests) { requests.erase(requests.begin() + 1); });
    ASSERT_EQ(page->rows().size(), 2U);
    auto leaving = leavingRows();
    ASSERT_EQ(leaving.size(), 1U);
    // Turns null when the row is deleted, which is what the checks below rely on.
    QPointer<app::RequestRow> row(leaving.front());
    EXPECT_EQ(row->request().id, 2);
    EXPECT_EQ(row->mapTo(page, QPoint(0, 0)), stood);
    EXPECT_EQ(requestsMotionLength(*row), 260);
    requestsMotionAt(*row, 130);
    const auto partWay = app::motionLookOf(*row);
    EXPECT_GT(partWay.opacity, 0);
    EXPECT_LT(partWay.opacity, 1);
    EXPECT_GT(partWay.offset.x(), 0) << "it slides to the right";
    EXPECT_EQ(partWay.offset.y(), 0);
    // Flushing half way shows that the deletion has not been asked for yet.
    requestsMotionSettle();
    EXPECT_FALSE(row.isNull()) << "still there part way";

    // The end of the motion asks for the deletion, and the flush after it carries that out.
    requestsMotionAt(*row, 260);
    requestsMotionSettle();
    EXPECT_TRUE(row.isNull());
    EXPECT_TRUE(leavingRows().empty());

    // A new request drops in from above; one that is only answered leaves at once.
    editList([](auto& requests) { requests.push_back(requestFixture(4, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z")); });
    ASSERT_EQ(page->rows().front()->request().id, 4);
    EXPECT_EQ(requestsMotionLength(*page->rows().front()), 260);
    // Read at the start of the motion: a negative offset draws the row above its place, from where
    // it drops.
    EXPECT_LT(app::motionLookOf(*page->rows().front()).offset.y(), 0);
    // The front of the stored list is request 1. Once accepted it has no row, which leaves 4 and
    // 3, but the list still holds it, so no row slides out.
    editList([](auto& requests) { requests.front().state = ConcourseRequestState::accepted; });
    EXPECT_EQ(page->rows().size(), 2U);
    EXPECT_TRUE(leavingRows().empty()) << "a change of state alone moves nothing";
}

// In a page just tall enough for its list, two requests that come bring the list's scroll bar and
// going again take it away: the rows that stay and the detail beside keep their places and widths
// in every frame, the bar lying over the list's trailing margin, and with nothing to scroll the rows
// stand as far from either side of the list.
TEST_F(RequestsMotionTest, AScrollBarThatComesOrGoesWithRequestsLeavesTheRowsInPlace)
{
    // Sets Reduce Motion to off for this test, so the full motions run whatever the machine's own
    // setting is.
    const app::ManualReduceMotion moving(false, QApplication::instance());
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z"),
                requestFixture(3, ConcourseRequestState::toRead, "2026-03-05T08:00:00Z")});
    requestsMotionSettle();
    auto* list = page->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->widget()->objectName(), QStringLiteral("requestsList"));
    // The height the page needs beyond its list. With content 300 high and 50 of chrome, the page
    // is made 360 high and the list gets 310, ten more than it needs.
    const int chrome = page->height() - list->height();
    host.resize(host.width(), list->widget()->sizeHint().height() + 10 + chrome);
    page->resize(host.size());
    // One layout pass can post another, so several turns are run before the scroll bar is looked
    // at.
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    ASSERT_FALSE(list->verticalScrollBar()->isVisible()) << "ten points to spare";
    QWidget* kept = page->rows().back();
    ASSERT_EQ(page->rows().back()->request().id, 3);
    QWidget* detail = list->parentWidget()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    // Takes the left edge and width as drawn, and leaves the vertical place out: rows do move down
    // when others come in above them.
    const auto across = [](const QWidget& view) {
        const QRect drawn = drawnPart(view).drawn;
        return std::pair(drawn.left(), drawn.width());
    };
    // The order matters, as the second change undoes the first. The two new requests are shown on
    // top but stored at the end, so cutting the list to three removes exactly those.
    const struct {
        const char* what;
        std::function<void(std::vector<ConcourseRequest>&)> edit;
        bool scrolls;
    } changes[] = {
        {"two come", [](auto& requests) {
             requests.push_back(requestFixture(4, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z"));
             requests.push_back(requestFixture(5, ConcourseRequestState::toRead, "2026-03-05T12:00:00Z"));
         }, true},
        {"they go", [](auto& requests) { requests.resize(3); }, false}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken anew before each change, so the frames are compared with the state that change
        // starts from.
        const auto stood = across(*kept);
        const auto detailStood = across(*detail);
        int frame = 0;
        watchChange(host, *executor, [&] { editList(change.edit); }, [&] {
            EXPECT_EQ(across(*kept), stood) << "frame " << frame;
            EXPECT_EQ(across(*detail), detailStood) << "frame " << frame;
            ++frame;
        });
        requestsMotionSettle();
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        EXPECT_EQ(list->verticalScrollBar()->isVisible(), change.scrolls);
        // QRect::right() is the last pixel inside the rectangle, hence the ones below. In a list
        // 400 wide, a row at 20 with width 360 has its right at 379, leaving 400 - 1 - 379 = 20 on
        // the trailing side as well; a scroll bar clear of that row starts at 380 or later.
        const QRect inList(kept->mapTo(list, QPoint(0, 0)), kept->size());
        if (!change.scrolls) EXPECT_EQ(inList.left(), list->width() - 1 - inList.right()) << "even margins";
        if (change.scrolls)
            EXPECT_GE(list->verticalScrollBar()->mapTo(list, QPoint(0, 0)).x(), inList.right() + 1) << "over the margin";
    }
}

TEST_F(RequestsMotionTest, RowsThatStayAreKeptAndGlideToTheirNewPlaces)
{
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::asked, "2026-03-05T09:00:00Z", "Brighter lobby")});
    ASSERT_EQ(page->rows().size(), 2U);
    // Tracked pointers serve two checks: that the page keeps these widgets when the list changes,
    // and that a leaving one still lives after the page has let go of it.
    QPointer<app::RequestRow> first(page->rows()[0]);
    QPointer<app::RequestRow> waiting(page->rows()[1]);
    QPointer<QWidget> label(page->waitingLabel());
    ASSERT_TRUE(label);
    const QPoint firstStood = first->mapTo(page, QPoint(0, 0));

    // A newer request comes on top: the rows below it are the same widgets, drawn where they stood and
    // gliding down to their places over the list's motion.
    editList([](auto& requests) { requests.push_back(requestFixture(3, ConcourseRequestState::toRead, "2026-03-05T11:00:00Z")); });
    // Lays out the longer list now, so the rows' geometry is already that of their new places.
    QApplication::sendPostedEvents();
    ASSERT_EQ(page->rows().size(), 3U);
    EXPECT_EQ(page->rows()[1], first.data());
    EXPECT_EQ(page->rows()[2], waiting.data());
    EXPECT_EQ(page->waitingLabel(), label.data());
    for (QWidget* kept : std::initializer_list<QWidget*>{first, waiting}) {
        EXPECT_EQ(requestsMotionLength(*kept), 260);
        EXPECT_LT(app::motionLookOf(*kept).offset.y(), 0) << "it starts above its new place";
    }
    // Geometry and drawing differ during a glide. The widget sits at its new place at once, and
    // the look's offset draws it back: a row moved down by 60 starts with an offset of -60, so the
    // sum is where it stood.
    EXPECT_EQ(first->mapTo(page, QPoint(0, 0)) + app::motionLookOf(*first).offset.toPoint(), firstStood);
    requestsMotionAt(*first, 260);
    // The resting look has no offset and full opacity, so nothing of the motion is left over.
    EXPECT_EQ(app::motionLookOf(*first), app::MotionLook{});

    // The last waiting request goes: its row slides out to the right, the section's label only fades.
    stepMotions(*page, 1);
    // The stored order is 1, 2, 3 because 3 was added last, so index 1 is request 2, the only
    // waiting one.
    editList([](auto& requests) { requests.erase(requests.begin() + 1); });
    EXPECT_EQ(page->waitingLabel(), nullptr);
    ASSERT_TRUE(label && waiting);
    // The fade runs on the widget that holds the label, so the motion is looked for there. The
    // page has already let go of the label, but the label still lives.
    QWidget* holder = label->parentWidget();
    EXPECT_EQ(requestsMotionLength(*holder), 260);
    requestsMotionAt(*holder, 130);
    requestsMotionAt(*waiting, 130);
    EXPECT_LT(app::motionLookOf(*holder).opacity, 1);
    EXPECT_EQ(app::motionLookOf(*holder).offset, QPointF());
    EXPECT_GT(app::motionLookOf(*waiting).offset.x(), 0);
}

TEST_F(RequestsMotionTest, UnderReduceMotionAChosenRowsHighlightFadesInPlace)
{
    // Turns Reduce Motion on until the end of the test; it has to be set before the choice, as the
    // motion is picked when the row is clicked.
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z")});
    app::RequestRow* was = page->rows()[0];
    app::RequestRow* next = page->rows()[1];
    EXPECT_EQ(was->highlightLevel(), 1);
    next->click();
    run();
    EXPECT_TRUE(next->selected());
    EXPECT_EQ(next->highlightLevel(), 0) << "no glide: it fades in where it is";
    // Both fades have only begun, so the levels are still those from before the click: 1 for the
    // old row, 0 for the new.
    EXPECT_EQ(was->highlightLevel(), 1);
    // The highlight moves through plain value animations inside the row, which requestsMotionAt()
    // does not reach, so they are found here and set to 60 of their 120.
    for (app::RequestRow* row : {was, next})
        for (auto* change : row->findChildren<QVariantAnimation*>())
            if (change->state() == QAbstractAnimation::Running) {
                EXPECT_EQ(change->duration(), 120);
                change->setCurrentTime(60);
            }
    EXPECT_GT(next->highlightLevel(), 0);
    EXPECT_LT(was->highlightLevel(), 1);
}

// The second line's ink follows the highlight on the selection's curve, in either motion setting:
// half way through, the chosen row's line and the one it leaves both stand between quiet text and
// the softer ink, where they snapped at the press.
TEST_F(RequestsMotionTest, TheLinesInkCrossesWithTheHighlight)
{
    // Finds the label by the text the row gives for its second line; null when none matches, which
    // the assertion further down catches.
    const auto lineOf = [](app::RequestRow& row) -> app::ThemedLabel* {
        for (auto* label : row.findChildren<app::ThemedLabel*>())
            if (label->text() == row.lineText()) return label;
        return nullptr;
    };
    // Compares the red part of the light colour, strictly on both sides. An ink that had snapped
    // would equal one of the two ends and fail.
    const auto between = [](const app::ThemedLabel& line) {
        const double red = line.colour().light.red;
        return red > Tokens::Palette::text2.light.red && red < Tokens::Palette::text3.light.red;
    };
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z")});
    // Down to the second row, then back up under Reduce Motion.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // The first pass goes from row 0 to row 1. The second starts with row 1 chosen and goes
        // back, so the starting inks hold in both passes without a reset.
        app::RequestRow* was = page->rows()[reduced ? 1 : 0];
        app::RequestRow* next = page->rows()[reduced ? 0 : 1];
        app::ThemedLabel* wasLine = lineOf(*was);
        app::ThemedLabel* nextLine = lineOf(*next);
        ASSERT_TRUE(wasLine && nextLine);
        EXPECT_EQ(wasLine->colour(), Tokens::Palette::text2);
        EXPECT_EQ(nextLine->colour(), Tokens::Palette::text3);
        next->click();
        run();
        // Tells a missing animation apart from one with the wrong colours: with nothing running,
        // the loop below would touch nothing and say nothing.
        bool ran = false;
        for (app::ThemedLabel* line : {wasLine, nextLine})
            for (auto* change : line->findChildren<QVariantAnimation*>())
                if (change->state() == QAbstractAnimation::Running) {
                    ran = true;
                    change->setCurrentTime(change->duration() / 2);
                }
        EXPECT_TRUE(ran) << "the ink moves over the selection's curve";
        EXPECT_TRUE(between(*nextLine)) << "the chosen row's line, half way";
        EXPECT_TRUE(between(*wasLine)) << "the left row's line, half way";
        // Runs the inks to their end, so the final colours can be read and the next pass starts
        // from settled rows.
        for (app::ThemedLabel* line : {wasLine, nextLine})
            for (auto* change : line->findChildren<QVariantAnimation*>())
                if (change->state() == QAbstractAnimation::Running) change->setCurrentTime(change->duration());
        EXPECT_EQ(nextLine->colour(), Tokens::Palette::text2);
        EXPECT_EQ(wasLine->colour(), Tokens::Palette::text3);
    }
}

TEST_F(RequestsMotionTest, UnderReduceMotionALeavingRowOnlyFadesOnTheEaseInOut)
{
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z")});
    // Takes away the lower row, request 2, so no remaining row has to close a gap.
    editList([](auto& requests) { requests.pop_back(); });
    auto leaving = leavingRows();
    ASSERT_EQ(leaving.size(), 1U);
    EXPECT_EQ(requestsMotionLength(*leaving.front()), 120);
    requestsMotionAt(*leaving.front(), 60);
    // An ease-in-out curve is symmetric, so half the time gives half the opacity: 60 of 120 is
    // 0.5. A curve that only eases out would be well past the middle by then.
    EXPECT_NEAR(app::motionLookOf(*leaving.front()).opacity, 0.5, 0.02);
    EXPECT_EQ(app::motionLookOf(*leaving.front()).offset, QPointF());
}

TEST_F(RequestsMotionTest, TheOldDetailFadesOutWhileTheNextRisesAndIsDeletedAfter)
{
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::toRead, "2026-03-05T09:00:00Z")});
    QPointer<app::RequestDetail> first(page->detail());
    ASSERT_FALSE(first.isNull());
    // Ends the first detail's own entrance, so that its fade is the only motion found on it later.
    requestsMotionAt(*first, 220);

    page->rows()[1]->click();
    run();
    ASSERT_NE(page->detail(), nullptr);
    EXPECT_NE(page->detail(), first.data());
    EXPECT_EQ(requestsMotionLength(*page->detail()), 220);
    EXPECT_GT(app::motionLookOf(*page->detail()).offset.y(), 0) << "it rises from below";

    // The row-choice moves the selection highlight over 0.16 s.
    bool glides = false;
    // Searches the whole page, since this test does not depend on which widget carries the
    // highlight's motion.
    for (auto* change : page->findChildren<QVariantAnimation*>())
        glides = glides || (change->state() == QAbstractAnimation::Running && change->duration() == 160);
    EXPECT_TRUE(glides);

    // The page already names the new detail while the old one still lives and fades.
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(requestsMotionLength(*first), 120);
    requestsMotionAt(*first, 60);
    const auto partWay = app::motionLookOf(*first);
    EXPECT_GT(partWay.opacity, 0);
    EXPECT_LT(partWay.opacity, 1);
    EXPECT_EQ(partWay.offset, QPointF()) << "a plain fade";
    requestsMotionSettle();
    ASSERT_FALSE(first.isNull());
    requestsMotionAt(*first, 120);
    requestsMotionSettle();
    EXPECT_TRUE(first.isNull());
    // Counted by type over the widgets under the page, so an old detail that was replaced but not
    // deleted shows up whatever its object name.
    int details = 0;
    for (auto* view : page->findChildren<QWidget*>()) details += dynamic_cast<app::RequestDetail*>(view) ? 1 : 0;
    EXPECT_EQ(details, 1) << "nothing is left behind";
}

TEST_F(RequestsMotionTest, TheFailureLineFadesInAtTheLoadsEnd)
{
    showPage();
    // Tracks the spinner itself, because the page's own pointer is null as soon as the load ends.
    QPointer<QWidget> spinner(page->listSpinner());
    ASSERT_TRUE(spinner);
    const QPoint stood = spinner->mapTo(page, QPoint(0, 0));
    answerList(500, R"({"error":{"code":"server_error","message":"Broken"}})");
    ASSERT_NE(page->failureLine(), nullptr);
    // The spinner it replaces fades out where it stood over the same motion, then goes.
    EXPECT_EQ(page->listSpinner(), nullptr);
    // The page has let go of the spinner, but the widget has to live on until its fade ends.
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->mapTo(page, QPoint(0, 0)), stood);
    EXPECT_EQ(requestsMotionLength(*spinner), 120);
    requestsMotionAt(*spinner, 120);
    requestsMotionSettle();
    EXPECT_TRUE(spinner.isNull());
    // The fade runs on the line's holder, not on the line. At its start the holder is fully
    // transparent and already in place.
    QWidget& holder = *page->failureLine()->parentWidget();
    EXPECT_EQ(requestsMotionLength(holder), 120);
    EXPECT_EQ(app::motionLookOf(holder), (app::MotionLook{0, QPointF()})) << "a plain fade";
    requestsMotionAt(holder, 120);
    EXPECT_EQ(app::motionLookOf(holder), app::MotionLook{});
}

TEST_F(RequestsMotionTest, RowsReadAsSelectableAndTheHeadingsAsHeadings)
{
    showLoaded({requestFixture(1, ConcourseRequestState::toRead, "2026-03-05T10:00:00Z"),
                requestFixture(2, ConcourseRequestState::asked, "2026-03-05T09:00:00Z", "Brighter lobby")});
    ASSERT_EQ(page->rows().size(), 2U);
    // Built on the same model without a parent, so it reads the list just loaded: one request to
    // read and one waiting, hence the singular in its words.
    app::RequestsSign sign(*model, requestsProject());
    // One widget with what a screen reader should get from it. `view` may be null when the page
    // lacks that part, so it is checked before it is used.
    struct Case {
        const char* what;
        QWidget* view;
        QAccessible::Role role;
        bool selected;
        QString name;
    };
    // A row says both its lines, as it shows them: who asked, when and what kind follow the title.
    ASSERT_TRUE(page->rows()[0]->lineText().startsWith(QStringLiteral("Elena Marsh · ")));
    // A row's line as heard: the dots drawn between its parts are not said.
    const auto heardLine = [](const app::RequestRow& row) {
        return row.lineText().replace(QStringLiteral(" \u00B7 "), QStringLiteral(", "));
    };
    const std::vector<Case> cases{
        {"selected row", page->rows()[0], QAccessible::ListItem, true,
         QStringLiteral("Request 1, ") + heardLine(*page->rows()[0])},
        {"other row", page->rows()[1], QAccessible::ListItem, false,
         QStringLiteral("Brighter lobby, ") + heardLine(*page->rows()[1])},
        {"section label", page->waitingLabel(), QAccessible::Heading, false, QStringLiteral("Waiting on the client")},
        {"detail title", page->detail()->findChild<QLabel*>(QStringLiteral("requestTitle")), QAccessible::Heading,
         false, QStringLiteral("Request 1")},
        {"sign words", sign.findChild<QWidget*>(QStringLiteral("requestsSignWords")), QAccessible::Heading, false,
         QStringLiteral("One request to read. It is not on the board yet.")},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.view, nullptr) << c.what;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(c.view);
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->role(), c.role) << c.what;
        EXPECT_EQ(read->state().selected, c.selected) << c.what;
        // A chosen row must read as selected and not as something to tick.
        EXPECT_FALSE(read->state().checkable) << c.what;
        EXPECT_EQ(read->text(QAccessible::Name), c.name) << c.what;
    }

    // Moves the choice from the section to read into the waiting one. The old row has to lose the
    // selected state as the new one gains it, or a screen reader would find two.
    page->rows()[1]->click();
    run();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(page->rows()[0])->state().selected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(page->rows()[1])->state().selected);
}

} // namespace
} // namespace kestrove::test
