/*
 * Drives the timeline's entry, small-fix and picture views as a user would, by click, key and
 * screen reader, and checks what they show, send and ask of the model. Each test builds entries,
 * hands them to a view inside a shown window and lets work run; answers come from a transport that
 * the test feeds by hand. Later changes go through setInputs on the same view, and pointers taken
 * before the change are compared with those after it to tell a part that stayed from one made
 * anew. Tests of fades step frames themselves and sample the drawn opacity or pixels on the way.
 */
#include "Kestrove/ProjectPages/TimelineEntryView.h"

#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Views/SharedWithClient.h"
#include "Kestrove/ProjectPages/StatusTag.h"
#include "Kestrove/ProjectPages/TimelineCodeCard.h"
#include "Kestrove/ProjectPages/TimelineEntryModel.h"
#include "Kestrove/ProjectPages/TimelineFact.h"
#include "Kestrove/ProjectPages/TimelineHeadline.h"
#include "Kestrove/ProjectPages/TimelineHowToTry.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/ProjectPages/TimelinePictureView.h"
#include "Kestrove/ProjectPages/TimelineShareControls.h"
#include "Kestrove/ProjectPages/TimelineSmallFixes.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/ProjectPages/TimelineEntryTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

using namespace app;

// The path of the stop-sharing request for Task 24, which is the default Task of
// bareTimelineEntry. The small-fix tests use other Tasks and spell out their own paths.
constexpr const char* sharePath = "tasks/24/concourse_share";

// Encodes a real PNG in memory, so a reply carrying it goes through the view's own decoding. The
// size is the caller's, which lets a test check how the picture is scaled.
std::string pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Views of Project 1's timeline in a shown window; the wall clock reads 2026-03-05 10:00 UTC.
class TimelineEntryViewTest : public AppModelTest {
protected:
    // Gathers Qt's messages while a test runs. TearDown expects none to be left, so a test in this
    // fixture also fails on a warning it never asked about.
    QtMessageGuard messages;
    // The parent of the views made here, which therefore owns them. A view that a test does not
    // delete goes with the window when the fixture is destroyed.
    QWidget window;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        window.resize(760, 900);
        window.show();
    }
    void TearDown() override
    {
        // Widgets let go with deleteLater are destroyed here, before the base fixture is torn down
        // and before the messages are read, so a warning from their destruction still counts
        // against the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(messages.takeMessages(), std::vector<std::string>());
    }
    // The present is fixed at 18:00 UTC, a little under three hours after a bare entry was
    // completed at 15:04 the same day. Without a sharing context the view makes no sharing
    // controls, even for an entry that carries a share.
    TimelineEntryInputs inputsFor(TimelineEntry entry, std::optional<TimelineSharing> sharing = std::nullopt)
    {
        TimelineEntryInputs inputs;
        inputs.entry = std::move(entry);
        inputs.sharing = std::move(sharing);
        inputs.now = at("2026-03-05T18:00:00Z");
        return inputs;
    }
    // Gives back a view that the window owns, laid out 720 wide at the height it hints for itself.
    // The height is taken once, so a test that changes the width sets the height again.
    TimelineEntryView* shown(TimelineEntryInputs inputs)
    {
        auto* view = new TimelineEntryView(*model, std::move(inputs), &window);
        view->resize(720, view->sizeHint().height());
        view->show();
        run();
        return view;
    }
    // Tells the Task opened last, or nothing when the path is empty. Tests of several openers
    // empty the path between clicks to keep the answers apart.
    std::optional<std::int64_t> topTask() const
    {
        if (model->path().empty()) return std::nullopt;
        return model->path().back().id;
    }
    void closeTasks() { model->setPath({}); }
};

// The missing credit is what makes the headline a label instead of a button. A sharing context is
// passed all the same, which shows that it adds no credit row to an entry without credit.
TEST_F(TimelineEntryViewTest, AnUncreditedCompleteEntryIsOnlyItsStatusLineAndPlainHeadline)
{
    auto* view = shown(inputsFor(bareTimelineEntry(), harbourSharing()));
    EXPECT_EQ(view->statusTag(), nullptr);
    ASSERT_NE(view->clockLabel(), nullptr);
    EXPECT_EQ(view->reviewButton(), nullptr);
    EXPECT_EQ(view->headlineButton(), nullptr);
    ASSERT_NE(view->headlineLabel(), nullptr);
    EXPECT_TRUE(view->headlineLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The getters return pointers to different widget classes, so they are cast to one type for
    // the list. Each of these parts must be absent, not merely hidden.
    for (QWidget* part : {view->writingNote(), static_cast<QWidget*>(view->bodyLabel()),
                          static_cast<QWidget*>(view->pictureView()), static_cast<QWidget*>(view->codeCard()),
                          view->worthKnowingSection(), static_cast<QWidget*>(view->howToTry()), view->creditRow()})
        EXPECT_EQ(part, nullptr);
}

// Gives one entry nearly all its optional parts, then presses each of the three controls that lead
// to its Task. The sharing context is left out, so no sharing controls may appear.
TEST_F(TimelineEntryViewTest, TheHeadlineReviewAndOpenTaskEachOpenTheTask)
{
    auto entry = bareTimelineEntry();
    entry.status = TimelineEntry::Status::inReview;
    entry.reviewWaitsOnYou = true;
    entry.credit = timelineCredit(5, 48);
    entry.body = "The Backlog now gathers each person's Tasks together.";
    // Both facts are handed over as plain words with no mark of their own. The view must still
    // show the first as a warning and the second as an ordinary fact.
    entry.worthKnowing = {"Not tested on a phone. The layout was checked on a laptop.", "The old order is one click away."};
    entry.writing = true;
    auto* view = shown(inputsFor(entry));
    ASSERT_NE(view->statusTag(), nullptr);
    EXPECT_EQ(view->statusTag()->shownText(), "IN REVIEW");
    EXPECT_EQ(view->statusTag()->accessibleName(), "In review");
    ASSERT_NE(view->waitingLabel(), nullptr);
    EXPECT_EQ(view->waitingLabel()->text(), "waiting on you");
    EXPECT_NE(view->writingNote(), nullptr);
    ASSERT_EQ(view->facts().size(), 2u);
    EXPECT_TRUE(view->facts()[0]->warning());
    EXPECT_FALSE(view->facts()[1]->warning());
    // Five people are credited but three avatars are expected, so the row does not grow with the
    // number of people.
    EXPECT_EQ(view->avatarCount(), 3);
    ASSERT_NE(view->creditRecordLabel(), nullptr);
    // The line is drawn in capitals while its accessible name keeps ordinary case. The two texts
    // have to be kept in step when the wording changes.
    EXPECT_EQ(view->creditRecordLabel()->text(), "KV-24 \u00B7 PULL REQUEST 48");
    EXPECT_EQ(view->creditRecordLabel()->accessibleName(), "KV-24 \u00B7 Pull request 48");
    EXPECT_EQ(view->shareControls(), nullptr) << "no sharing context";

    const std::vector<std::pair<const char*, QWidget*>> openers{
        {"review", view->reviewButton()}, {"headline", view->headlineButton()}, {"open task", view->openTaskLink()}};
    for (const auto& [name, button] : openers) {
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        // Empties the path before each press. Without it the Task opened by the opener before
        // would still be on top, and a dead button would pass.
        closeTasks();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
        run();
        EXPECT_EQ(topTask(), 24);
    }
    EXPECT_EQ(view->reviewButton()->accessibleName(), "Review KV-24");
    EXPECT_EQ(view->openTaskLink()->accessibleName(), "Open Task KV-24");
    EXPECT_EQ(view->headlineButton()->toolTip(), "Open Task KV-24");
}

// Uses Project 7 instead of the default 1, so the request {24, 7} can only be right if its second
// number is taken from the sharing context that the view was given.
TEST_F(TimelineEntryViewTest, TheShareButtonAndTheEditLinkAskForTheShareSheet)
{
    auto entry = bareTimelineEntry();
    entry.credit = timelineCredit(1);
    entry.share = timelineShare(false, std::nullopt, {"Open the Backlog", "Look at your Tasks"});
    // Somebody having asked for the share is what turns the button into the primary style checked
    // below.
    entry.share->askedBy = std::vector<std::string>{"Elena Marsh"};
    auto* view = shown(inputsFor(entry, harbourSharing(7)));
    ASSERT_NE(view->shareControls(), nullptr);
    StyledButton* button = view->shareControls()->shareButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Share with Harbour Hotels");
    EXPECT_EQ(button->accessibleName(), "Share with Harbour Hotels KV-24");
    EXPECT_EQ(button->body().colors, PrimaryButtonStyle{}.body().colors) << "asked for";
    button->click();
    EXPECT_EQ(model->shareRequest(), (ShareRequest{24, 7}));

    // Clears the first request, so the equal one expected at the end has to come from the "Edit"
    // link and not from the button pressed before it.
    model->setShareRequest(std::nullopt);
    ASSERT_NE(view->howToTry(), nullptr);
    // The dot drawn between the note and "Edit" is not read out.
    EXPECT_EQ(view->howToTry()->noteLabel()->text(), QStringLiteral("Written with this entry \u00B7"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view->howToTry()->noteLabel())->text(QAccessible::Name),
              QStringLiteral("Written with this entry"));
    view->howToTry()->editLink()->click();
    EXPECT_EQ(model->shareRequest(), (ShareRequest{24, 7}));
}


// Where the sharing controls fit in the credit row, they stand between the record line and "Open
// Task", and Tab and a screen reader take them there, left to right as drawn; in a line of their
// own below the row they come after it.
TEST_F(TimelineEntryViewTest, TheCreditRowIsTabbedAndHeardInTheOrderItIsDrawn)
{
    // The two forms put different controls beside "Open Task": an unshared entry has a share
    // button, a shared one a marker and a stop link. The loop below takes whichever control can
    // hold the keyboard.
    const struct {
        const char* form;
        TimelineShare share;
    } forms[] = {{"the share button", timelineShare(false)}, {"the marker and Stop sharing", timelineShare(true, at("2026-03-05T09:07:00Z"))}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        auto entry = bareTimelineEntry();
        entry.credit = timelineCredit(2, 48);
        entry.share = form.share;
        // The window is made wider than the widest view, 1400, so that the view is not cut off
        // when its place in the row is tested.
        window.resize(1480, 900);
        auto* view = shown(inputsFor(entry, harbourSharing(7)));
        // Widened and narrowed again as the window is, the controls move into the row and out.
        for (const int width : {420, 1400, 420, 1400}) {
            // Each width comes twice, so the controls are checked after moving into the row and
            // again after moving out. An order of Tab stops set once at the start would fail on
            // one of the passes.
            SCOPED_TRACE(width);
            view->resize(width, view->sizeHint().height());
            // Lets posted layout work run after the resize, since the positions read below would
            // otherwise be those of the former width.
            QCoreApplication::processEvents();
            TimelineShareControls* share = view->shareControls();
            TimelineLink* open = view->openTaskLink();
            ASSERT_TRUE(share && open);
            QWidget* control = share->shareButton() ? static_cast<QWidget*>(share->shareButton()) : share->stopLink();
            ASSERT_NE(control, nullptr);
            // Both positions are mapped to the view, because the control and the link have
            // different parents and their own coordinates could not be compared.
            const QPoint controlAt = control->mapTo(view, QPoint(0, 0));
            const QPoint openAt = open->mapTo(view, QPoint(0, 0));
            // Compares vertical centres, as the two widgets may differ in height, and allows 4
            // pixels. A control at y 10 and 30 high has its centre at 25, a link at y 16 and 20
            // high at 26; they differ by 1 and count as one row.
            const bool inRow = std::abs(controlAt.y() + control->height() / 2 - openAt.y() - open->height() / 2) <= 4;
            EXPECT_EQ(inRow, width > 1000) << "the controls fit in the row only where it is wide";
            // Drawn first: in the row to the left of the link, or on the line under it.
            const bool controlFirst = inRow ? controlAt.x() < openAt.x() : controlAt.y() < openAt.y();
            const std::vector<QWidget*> stops = tabStopsIn(*view);
            // A widget that is no Tab stop gives the size of the list, which would pass for the
            // last place. The two assertions below rule that out before the places are compared.
            const auto stopAt = [&](QWidget* stop) { return std::find(stops.begin(), stops.end(), stop) - stops.begin(); };
            ASSERT_LT(std::size_t(stopAt(control)), stops.size());
            ASSERT_LT(std::size_t(stopAt(open)), stops.size());
            EXPECT_EQ(stopAt(control) < stopAt(open), controlFirst) << "Tab takes them as they are drawn";
            const QStringList heard = heardInOrder(*view);
            // Finds a part by the name it is read by, with white space simplified. A name that is
            // not heard gives -1, which would pass for the first place, so both results are
            // checked to be 0 or more before they are compared.
            const auto heardAt = [&](QWidget* part) {
                return heard.indexOf(QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name).simplified());
            };
            ASSERT_GE(heardAt(control), 0) << heard.join(" | ").toStdString();
            ASSERT_GE(heardAt(open), 0) << heard.join(" | ").toStdString();
            EXPECT_EQ(heardAt(control) < heardAt(open), controlFirst) << heard.join(" | ").toStdString();
        }
        // Removes this form's view before the next one is made in the same window.
        delete view;
    }
}

// The figure and the step are two labels on screen but one phrase to a screen reader: the step's
// name carries the number, and the figure itself is left out so that it is not heard twice.
TEST_F(TimelineEntryViewTest, EachStepToTryIsHeardOnceWithItsNumberAndEditTellsItsTask)
{
    auto entry = bareTimelineEntry();
    entry.credit = timelineCredit(1);
    entry.share = timelineShare(false, std::nullopt, {"Open the Backlog", "Look at your Tasks"});
    auto* view = shown(inputsFor(entry, harbourSharing(7)));
    ASSERT_NE(view->howToTry(), nullptr);
    const auto& numbers = view->howToTry()->numberLabels();
    const auto& steps = view->howToTry()->stepLabels();
    ASSERT_EQ(steps.size(), 2U);
    const std::vector<std::string> heard = {"1. Open the Backlog", "2. Look at your Tasks"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(heard[i]);
        EXPECT_TRUE(numbers[i]->isVisible());
        EXPECT_TRUE(accessibleRead(*numbers[i]).hidden) << "the figure is not read apart from its step";
        EXPECT_EQ(accessibleRead(*steps[i]).name.toStdString(), heard[i]);
    }
    // "Edit" stands in every shared entry's box and tells the Task it is for.
    EXPECT_EQ(accessibleRead(*view->howToTry()->editLink()).description.toStdString(), "KV-24");
}

// Follows one stop link through a refusal and then a success. The first press comes from click()
// and the second from the keyboard, because a link that holds the keyboard has to be held back in
// another way while the request runs.
TEST_F(TimelineEntryViewTest, StopSharingSendsOnceDisablesWhileRunningAndARefusalLeavesItReady)
{
    auto entry = bareTimelineEntry();
    entry.credit = timelineCredit(1);
    entry.share = timelineShare(true, at("2026-03-05T09:07:00Z"));
    entry.share->seenBy = {};
    auto* view = shown(inputsFor(entry, harbourSharing()));
    ASSERT_NE(view->shareControls(), nullptr);
    ASSERT_NE(view->shareControls()->marker(), nullptr);
    EXPECT_EQ(view->shareControls()->marker()->text(), "Shared with Harbour Hotels at 9:07 AM \u00B7 Not seen yet");
    TimelineLink* stop = view->shareControls()->stopLink();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->accessibleName(), "Stop sharing KV-24");

    // Both clicks come before any work is run, so the second meets a stop that is already under
    // way. One request is expected, and the link stays disabled until the answer.
    stop->click();
    stop->click();
    run();
    EXPECT_TRUE(view->stopping());
    EXPECT_FALSE(view->shareControls()->stopLink()->isEnabled());
    const auto sent = transport->requests(HTTPMethod::patch, sharePath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "{\"shared\":false}");

    // A refusal has to undo the waiting state and nothing else: the marker stays, the link can be
    // pressed again, and the message from the error body reaches the user as a toast.
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, sharePath, 422,
                                   "{\"error\":{\"code\":\"invalid\",\"message\":\"The portal is closed.\"}}"));
    run();
    EXPECT_FALSE(view->stopping());
    EXPECT_TRUE(view->shareControls()->stopLink()->isEnabled());
    EXPECT_NE(view->shareControls()->marker(), nullptr) << "the share stays as it was";
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().message, "The portal is closed.");

    // Pressed from the keyboard, the link keeps it while the stop runs, and hands it to the share
    // button that takes its place.
    ASSERT_TRUE(pressWithKeyboard(*view->shareControls()->stopLink()));
    run();
    // The link must look disabled and still have the focus. Qt moves the focus on from a widget
    // that is really disabled, which is why looksEnabled is asked here, where isEnabled was asked
    // after the plain clicks.
    EXPECT_EQ(QApplication::focusWidget(), view->shareControls()->stopLink());
    EXPECT_FALSE(app::looksEnabled(*view->shareControls()->stopLink()));
    // Made with the same coder that the records use and wrapped under the key of the reply, so the
    // answer follows the record's fields if they change.
    ConcourseShare answer;
    answer.taskId = 24;
    answer.identifier = "KV-24";
    answer.client.companyName = "Harbour Hotels";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, sharePath, 200, "{\"concourse_share\":" + encodeJSON(answer) + "}"));
    run();
    EXPECT_EQ(model->toasts().back().message, "Stopped sharing with Harbour Hotels.");
    EXPECT_TRUE(model->store()->concourseShares().contains(24)) << "the store keeps the answer";
    // The reloaded timeline hands the entry back unshared.
    entry.share = timelineShare(false);
    view->setInputs(inputsFor(entry, harbourSharing()));
    ASSERT_NE(view->shareControls()->shareButton(), nullptr);
    EXPECT_EQ(view->shareControls()->stopLink(), nullptr);
    // The stop link that held the keyboard is gone, so the focus has to be handed to the button
    // that replaces it.
    EXPECT_EQ(QApplication::focusWidget(), view->shareControls()->shareButton());
}

// A share that ends, or one that begins, changes the entry's sharing controls by a fade: the marker
// and its "Stop sharing" fade out where they stood as the share button fades in, and back, with
// Reduce Motion on as well, where one took the other's place in a frame.
TEST_F(TimelineEntryViewTest, TheSharingControlsFadeFromOneFormToTheOther)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        // Set before the view is made and held for this pass of the loop, so the view is built and
        // changed under one setting.
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto shared = bareTimelineEntry();
        shared.credit = timelineCredit(1);
        shared.share = timelineShare(true, at("2026-03-05T09:07:00Z"));
        auto unshared = shared;
        unshared.share = timelineShare(false);
        const QPointer<TimelineEntryView> view = shown(inputsFor(shared, harbourSharing()));
        // Counts an opacity only when it is well between the ends. A form that jumps from 0 to 1
        // gives samples of 0 and 1 alone and is never counted, while one sample of 0.5 is enough.
        const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
        // The view starts shared, goes to unshared and then back, so the second pass depends on
        // the form the first one left. This is also why a marker is expected after the loop.
        for (const auto* to : {&unshared, &shared}) {
            bool goneSeen = false;
            bool comingSeen = false;
            const auto found = watchChange(
                window, *executor, [&] { view->setInputs(inputsFor(*to, harbourSharing())); },
                [&] {
                    // The form that leaves is looked for in the window as a picture of itself, as
                    // the controls already hold the new form by then. The flag stays true once any
                    // frame has shown it part way.
                    if (QWidget* picture = seenLeavingPicture(window)) goneSeen = goneSeen || between(drawnOpacity(*picture));
                    app::TimelineShareControls& controls = *view->shareControls();
                    // The share button exists in the unshared form; where there is none, the
                    // marker is the part that is coming. Both are looked up anew on each frame
                    // because the change replaces them.
                    QWidget* coming = controls.shareButton();
                    if (!coming) coming = controls.marker();
                    if (coming && coming->isVisible()) comingSeen = comingSeen || between(drawnOpacity(*coming));
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(goneSeen) << "the form that goes fades out";
            EXPECT_TRUE(comingSeen) << "the form that comes fades in";
        }
        EXPECT_NE(view->shareControls()->marker(), nullptr);
        delete view.data();
    }
}

// Sharing controls that come or go (the Project gains or loses its client) fade in or out in the
// credit row that stands, "Open Task" beside them keeping the keyboard or taking it from them, where
// the row was made again and the keyboard fell out of the entry.
TEST_F(TimelineEntryViewTest, SharingControlsThatComeOrGoLeaveTheCreditRowAndItsKeyboard)
{
    // A widget gets the focus only while its window is active, so the checks of hasFocus below
    // would fail without waiting for this.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto entry = bareTimelineEntry();
    entry.credit = timelineCredit(1);
    entry.share = timelineShare(true, at("2026-03-05T09:07:00Z"));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // Made without a sharing context, so the entry begins without controls although it carries
        // a share. The credit row and its link are remembered here and must be the same objects
        // after both changes.
        const QPointer<TimelineEntryView> view = shown(inputsFor(entry));
        const QPointer<QWidget> credit = view->creditRow();
        const QPointer<QWidget> openTask = view->openTaskLink();
        ASSERT_TRUE(credit && openTask);
        for (const bool comes : {true, false}) {
            SCOPED_TRACE(comes ? "they come" : "they go");
            // When the controls come, the keyboard begins on "Open Task" and has to stay. When
            // they go, it begins on the first control that can hold it and has to move over. Both
            // cases end in the same check.
            QWidget* focused = comes ? openTask.data() : focusablesIn(*view->shareControls()).front();
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus());
            const auto found = watchChange(
                window, *executor,
                [&] { view->setInputs(inputsFor(entry, comes ? std::optional(harbourSharing()) : std::nullopt)); }, {},
                reduced);
            // Carries out pending deletions before the pointers are compared. A credit row that
            // was merely waiting to be deleted would be gone now, leaving its QPointer null.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(view->creditRow(), credit.data()) << "the credit row stands";
            EXPECT_EQ(static_cast<QWidget*>(view->openTaskLink()), openTask.data());
            EXPECT_EQ(view->shareControls() != nullptr, comes);
            if (comes) EXPECT_TRUE(view->shareControls()->isVisible());
            EXPECT_TRUE(openTask && openTask->hasFocus()) << "the keyboard stays on \"Open Task\"";
        }
        delete view.data();
    }
}

// The three fixes cover different mixtures: 60 is credited and shared, 61 is shared without
// credit, and 62 is credited but not shared. Rows come in the order of the entries, so they are
// rows 0, 1 and 2.
TEST_F(TimelineEntryViewTest, SmallFixesStopApartAndOnlyCreditedLinesOpenTheirTask)
{
    auto sixty = bareTimelineEntry(60, "KV-60");
    sixty.credit = timelineCredit(1);
    sixty.share = timelineShare(true, at("2026-03-05T08:00:00Z"));
    auto sixtyOne = bareTimelineEntry(61, "KV-61");
    sixtyOne.share = timelineShare(true, at("2026-03-04T08:00:00Z"));
    auto sixtyTwo = bareTimelineEntry(62, "KV-62");
    sixtyTwo.credit = timelineCredit(1);
    sixtyTwo.share = timelineShare(false);
    TimelineSmallFixesInputs inputs{{sixty, sixtyOne, sixtyTwo}, harbourSharing(), at("2026-03-05T18:00:00Z"),
                                    platform::Calendar::utc()};
    auto* fixes = new TimelineSmallFixes(*model, inputs, &window);
    fixes->resize(720, fixes->sizeHint().height());
    fixes->show();
    run();
    ASSERT_EQ(fixes->rows().size(), 3u);
    EXPECT_EQ(fixes->headingLabel()->text(), "Three small fixes");
    EXPECT_EQ(fixes->rows()[1].opener, nullptr);

    ASSERT_NE(fixes->rows()[0].opener, nullptr);
    QTest::mouseClick(fixes->rows()[0].opener, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(topTask(), 60);

    ASSERT_NE(fixes->rows()[2].share, nullptr);
    ASSERT_NE(fixes->rows()[2].share->maintenanceLink(), nullptr);
    // The fix that is not shared asks for the share sheet through this link. Its request is {62,
    // 1}: its own Task and the default Project of harbourSharing.
    fixes->rows()[2].share->maintenanceLink()->click();
    EXPECT_EQ(model->shareRequest(), (ShareRequest{62, 1}));

    ASSERT_NE(fixes->rows()[0].share->marker(), nullptr);
    EXPECT_EQ(fixes->rows()[0].share->marker()->text(), "Shared with Harbour Hotels at 8:00 AM");
    // Two stops are left running together, so the list has to remember them by Task. One flag for
    // the whole list could not pass the checks after the first answer.
    fixes->rows()[0].share->stopLink()->click();
    fixes->rows()[1].share->stopLink()->click();
    run();
    EXPECT_TRUE(fixes->stopping(60));
    EXPECT_TRUE(fixes->stopping(61));
    EXPECT_FALSE(fixes->rows()[0].share->stopLink()->isEnabled());
    EXPECT_FALSE(fixes->rows()[1].share->stopLink()->isEnabled());
    // Only Task 61 is answered, and with a failure. Its link must be ready again while that of
    // Task 60 goes on waiting for its own request.
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/61/concourse_share", 503));
    run();
    EXPECT_TRUE(fixes->stopping(60));
    EXPECT_FALSE(fixes->stopping(61));
    EXPECT_FALSE(fixes->rows()[0].share->stopLink()->isEnabled());
    EXPECT_TRUE(fixes->rows()[1].share->stopLink()->isEnabled());
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "tasks/60/concourse_share").size(), 1u);
}

// A line is heard as it shows: its change and its Task, as one button where it opens the Task and
// as two texts where it does not; a change ending in its own stop is not followed by a comma.
TEST_F(TimelineEntryViewTest, ASmallFixIsHeardByItsChangeAndItsTask)
{
    auto opens = bareTimelineEntry(60, "KV-60");
    opens.credit = timelineCredit(1);
    auto stops = bareTimelineEntry(61, "KV-61");
    stops.credit = timelineCredit(1);
    stops.headline = "The typo is fixed.";
    auto plain = bareTimelineEntry(62, "KV-62");
    // No sharing context is given, so what is heard comes from the lines themselves and not from
    // controls beside them.
    TimelineSmallFixesInputs inputs{{opens, stops, plain}, std::nullopt, at("2026-03-05T18:00:00Z"),
                                    platform::Calendar::utc()};
    auto* fixes = new TimelineSmallFixes(*model, inputs, &window);
    fixes->resize(720, fixes->sizeHint().height());
    fixes->show();
    run();
    ASSERT_EQ(fixes->rows().size(), 3u);
    // The change and the identifier are joined by a comma, as in "newest first, KV-60". The second
    // headline already ends in a full stop, so a space alone follows: "fixed. KV-61".
    const struct {
        std::size_t row;
        QString name;
    } heard[] = {{0, QStringLiteral("Everyone's Backlog, newest first, KV-60")},
                 {1, QStringLiteral("The typo is fixed. KV-61")}};
    for (const auto& line : heard) {
        ASSERT_NE(fixes->rows()[line.row].opener, nullptr);
        const auto read = accessibleRead(*fixes->rows()[line.row].opener);
        EXPECT_EQ(read.role, QAccessible::Button);
        EXPECT_EQ(read.name, line.name);
        EXPECT_EQ(read.children, 0) << "its texts are heard in its name alone";
    }
    // The last fix has no credit and therefore no button to carry a joined name, so its two labels
    // are read one by one.
    EXPECT_EQ(accessibleRead(*fixes->rows()[2].headline).name, QStringLiteral("Everyone's Backlog, newest first"));
    EXPECT_EQ(accessibleRead(*fixes->rows()[2].identifier).name, QStringLiteral("KV-62"));
}

// A newer day's small fixes keep the row of every Task that stays, its sharing controls taking
// their new form in place, and a fix that comes fades in among them, where the whole list was made
// again at once.
TEST_F(TimelineEntryViewTest, ANewerDaysSmallFixesKeepTheirRowsAndANewOneFadesIn)
{
    // Lets the test move animation time on by itself, so the opacity can be read at a chosen
    // moment of the fade.
    AnimationClock animations{*executor};
    auto sixty = bareTimelineEntry(60, "KV-60");
    sixty.share = timelineShare(false);
    auto sixtyOne = bareTimelineEntry(61, "KV-61");
    TimelineSmallFixesInputs inputs{{sixty, sixtyOne}, harbourSharing(), at("2026-03-05T18:00:00Z"),
                                    platform::Calendar::utc()};
    auto* fixes = new TimelineSmallFixes(*model, inputs, &window);
    fixes->resize(720, fixes->sizeHint().height());
    fixes->show();
    run();
    ASSERT_EQ(fixes->rows().size(), 2u);
    // Remembered before the change; equal pointers afterwards show that the rows were kept, which
    // equal words alone would not.
    const QPointer<QWidget> first = fixes->rows()[0].row;
    const QPointer<QWidget> second = fixes->rows()[1].row;

    sixty.share = timelineShare(true, at("2026-03-05T08:00:00Z"));
    // Covers three cases in one change: Task 60 has a new share, Task 61 is as it was, and Task 62
    // is new at the end.
    inputs.entries = {sixty, sixtyOne, bareTimelineEntry(62, "KV-62")};
    fixes->setInputs(inputs);
    ASSERT_EQ(fixes->rows().size(), 3u);
    EXPECT_EQ(fixes->rows()[0].row, first.data()) << "the shared fix keeps its row";
    EXPECT_EQ(fixes->rows()[1].row, second.data());
    ASSERT_NE(fixes->rows()[0].share, nullptr);
    EXPECT_NE(fixes->rows()[0].share->marker(), nullptr) << "its controls take the shared form";
    EXPECT_EQ(fixes->headingLabel()->text(), "Three small fixes");
    // Six frames of 16 ms make 96 ms, at which the fade must be under way. The 60 frames below add
    // 960 ms, after which the row must be fully opaque.
    for (int frame = 0; frame < 6; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    const double midway = drawnOpacity(*fixes->rows()[2].row);
    EXPECT_GT(midway, 0) << "the new fix fades in";
    EXPECT_LT(midway, 1);
    for (int frame = 0; frame < 60; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
    EXPECT_EQ(drawnOpacity(*fixes->rows()[2].row), 1);
}

// A fix whose words the server writes anew keeps its line, and the keyboard on it, showing and
// telling the new words, where the row was made again and the focus fell out of the list.
TEST_F(TimelineEntryViewTest, ASmallFixWrittenAnewKeepsItsLineAndTheKeyboard)
{
    // Each case keeps Task 60 and alters its words. The last one changes the identifier from KV-60
    // to WEB-60, so a row matched by identifier instead of by Task id would be made anew and lose
    // the keyboard.
    struct Case {
        const char* name;
        bool shared;
        std::string headline, identifier;
    };
    const Case cases[] = {
        {"a new headline", false, "The typo in the sign-in error is fixed", "KV-60"},
        {"a new headline beside sharing controls", true, "The typo in the sign-in error is fixed", "KV-60"},
        {"a new identifier", true, "Everyone's Backlog, newest first", "WEB-60"},
    };
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        auto fix = bareTimelineEntry(60, "KV-60");
        fix.credit = timelineCredit(1);
        if (step.shared) fix.share = timelineShare(true, at("2026-03-05T08:00:00Z"));
        TimelineSmallFixesInputs inputs{{fix, bareTimelineEntry(61, "KV-61")}, harbourSharing(),
                                        at("2026-03-05T18:00:00Z"), platform::Calendar::utc()};
        auto* fixes = new TimelineSmallFixes(*model, inputs, &window);
        fixes->resize(720, fixes->sizeHint().height());
        fixes->show();
        run();
        ASSERT_NE(fixes->rows().at(0).opener, nullptr);
        const QPointer<QWidget> row = fixes->rows()[0].row;
        const QPointer<QAbstractButton> opener = fixes->rows()[0].opener;
        opener->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(opener->hasFocus());

        // Changes the same entry and leaves its Task id, credit and share alone, so any part that
        // is replaced was replaced because of the words.
        fix.headline = step.headline;
        fix.identifier = step.identifier;
        inputs.entries.front() = fix;
        fixes->setInputs(inputs);
        run();
        ASSERT_EQ(fixes->rows().size(), 2u);
        EXPECT_EQ(fixes->rows()[0].row, row.data()) << "the fix keeps its row";
        // Stops the case here if the button was replaced, because the checks that follow go on to
        // use the remembered one.
        ASSERT_EQ(fixes->rows()[0].opener, opener.data()) << "and its line";
        EXPECT_TRUE(opener->hasFocus()) << "the keyboard stays on the line";
        // The label's text is read as HTML, since a headline may be held with markup. Converting
        // it to plain text leaves the words to compare.
        QTextDocument shows;
        shows.setHtml(fixes->rows()[0].headline->text());
        EXPECT_EQ(shows.toPlainText().toStdString(), step.headline);
        EXPECT_EQ(fixes->rows()[0].identifier->text(), QString::fromStdString(step.identifier));
        const auto read = accessibleRead(*opener);
        // Name and description must both follow the new words: for the last case, "Everyone's
        // Backlog, newest first, WEB-60" and "Open Task WEB-60".
        EXPECT_EQ(read.name, QString::fromStdString(step.headline + ", " + step.identifier));
        EXPECT_EQ(read.description, QString::fromStdString("Open Task " + step.identifier));
        EXPECT_EQ(fixes->rows()[0].share != nullptr, step.shared);
        delete fixes;
    }
}

// A fix whose line becomes or stops being a button, or whose sharing controls come or go, keeps its
// row and its words, and the keyboard stays in the row: on what stays, or, where what held it goes,
// on what stands beside it, where the row was made again and the focus fell out of the list.
TEST_F(TimelineEntryViewTest, ASmallFixTakingOrLosingItsButtonOrItsSharingKeepsItsRowAndTheKeyboard)
{
    // The two places in a row that can hold the keyboard: the button that opens the Task, and the
    // first control for sharing that takes the focus.
    enum class Keyboard { line, share };
    // Credit decides whether the line is a button, and the share whether there are sharing
    // controls. Keyboard names the place that has the focus before the change and the one expected
    // to have it afterwards.
    struct Case {
        const char* name;
        bool creditBefore, sharedBefore, creditAfter, sharedAfter;
        Keyboard on, after;
    };
    const Case cases[] = {
        {"its sharing controls come", true, false, true, true, Keyboard::line, Keyboard::line},
        {"its sharing controls go", true, true, true, false, Keyboard::line, Keyboard::line},
        {"its sharing controls go from under the keyboard", true, true, true, false, Keyboard::share, Keyboard::line},
        {"its line becomes a button", false, true, true, true, Keyboard::share, Keyboard::share},
        {"its line stops being a button", true, true, false, true, Keyboard::share, Keyboard::share},
        {"its line stops being a button under the keyboard", true, true, false, true, Keyboard::line, Keyboard::share},
    };
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        const auto fixWith = [](bool credited, bool shared) {
            auto fix = bareTimelineEntry(60, "KV-60");
            if (credited) fix.credit = timelineCredit(1);
            if (shared) fix.share = timelineShare(true, at("2026-03-05T08:00:00Z"));
            return fix;
        };
        TimelineSmallFixesInputs inputs{{fixWith(step.creditBefore, step.sharedBefore), bareTimelineEntry(61, "KV-61")},
                                        harbourSharing(), at("2026-03-05T18:00:00Z"), platform::Calendar::utc()};
        auto* fixes = new TimelineSmallFixes(*model, inputs, &window);
        fixes->resize(720, fixes->sizeHint().height());
        fixes->show();
        run();
        const QPointer<QWidget> row = fixes->rows().at(0).row;
        const QPointer<QLabel> headline = fixes->rows()[0].headline;
        // Reads the row anew on each call, so it can be used both before and after setInputs. It
        // gives null where the part does not exist, which the callers check before they use it.
        const auto keyboardIn = [&](Keyboard on) -> QWidget* {
            const SmallFixRowParts& parts = fixes->rows()[0];
            if (on == Keyboard::line) return parts.opener;
            return parts.share ? focusablesIn(*parts.share).front() : nullptr;
        };
        QWidget* focused = keyboardIn(step.on);
        ASSERT_NE(focused, nullptr);
        focused->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focused->hasFocus());

        inputs.entries.front() = fixWith(step.creditAfter, step.sharedAfter);
        fixes->setInputs(inputs);
        run();
        // Parts given up by the change are really destroyed here, so the remembered row and
        // headline are null below if they were among them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(fixes->rows().size(), 2u);
        const SmallFixRowParts& parts = fixes->rows()[0];
        EXPECT_EQ(parts.row, row.data()) << "the fix keeps its row";
        EXPECT_EQ(parts.headline, headline.data()) << "and its words";
        EXPECT_EQ(parts.opener != nullptr, step.creditAfter);
        EXPECT_EQ(parts.share != nullptr, step.sharedAfter);
        ASSERT_TRUE(headline);
        EXPECT_TRUE(headline->isVisible());
        // The words lie over the button where there is one and must let clicks through to it.
        // Where the line is no button, they keep the mouse for themselves.
        EXPECT_EQ(headline->testAttribute(Qt::WA_TransparentForMouseEvents), step.creditAfter)
            << "clicks on the words reach the line only where it is a button";
        // The heir is looked up after the change. When the line stops being a button under the
        // keyboard, for instance, it is the first sharing control; when the controls go, it is the
        // line.
        QWidget* heir = keyboardIn(step.after);
        ASSERT_NE(heir, nullptr);
        EXPECT_TRUE(heir->hasFocus()) << "the keyboard stays in the row";
        delete fixes;
    }
}

// A fact worth knowing or a step to try that comes or goes leaves the others standing, the keyboard
// on the one it was on, and fades in or out among them, where the whole section was made again.
TEST_F(TimelineEntryViewTest, AFactOrAStepThatComesOrGoesLeavesTheOthersStandingWithTheKeyboard)
{
    // A case changes either the facts or the steps and leaves the other list alone. The last item
    // of each list is the same before and after, because the test puts the keyboard there.
    struct Case {
        const char* name;
        std::vector<std::string> facts, factsAfter, steps, stepsAfter;
    };
    const std::vector<Case> cases{
        {"a fact comes", {"Agents keep a group.", "The old order is one click away."},
         {"Agents keep a group.", "Pushes without a Task are kept.", "The old order is one click away."}, {"Open it"}, {"Open it"}},
        {"a fact goes", {"Agents keep a group.", "Pushes without a Task are kept.", "The old order is one click away."},
         {"Agents keep a group.", "The old order is one click away."}, {"Open it"}, {"Open it"}},
        {"a step comes", {"Agents keep a group."}, {"Agents keep a group."}, {"Open the Backlog", "Look at your Tasks"},
         {"Open the Backlog", "Sign in as a guest", "Look at your Tasks"}},
        {"the first step goes", {"Agents keep a group."}, {"Agents keep a group."},
         {"Open the Backlog", "Sign in as a guest", "Look at your Tasks"}, {"Sign in as a guest", "Look at your Tasks"}},
    };
    for (const bool reduce : {false, true}) {
        // Lives through all the cases of one setting and is replaced for the next, so each case is
        // run with motion and with Reduce Motion.
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        for (const Case& step : cases) {
            SCOPED_TRACE(std::string(step.name) + (reduce ? ", Reduce Motion" : ""));
            const auto entry = [](const std::vector<std::string>& facts, const std::vector<std::string>& steps) {
                auto made = bareTimelineEntry();
                made.credit = timelineCredit(1);
                made.worthKnowing = facts;
                made.share = timelineShare(false, std::nullopt, steps);
                return made;
            };
            // Each case has a frame of its own, which owns the view and takes it along at the end
            // of the pass.
            QWidget frame;
            frame.resize(760, 900);
            auto* view = new TimelineEntryView(*model, inputsFor(entry(step.facts, step.steps), harbourSharing(7)), &frame);
            view->setMaximumWidth(720);
            withNeighbourBelow(frame, *view, 40);
            frame.show();
            run();
            const QPointer<QWidget> section = view->worthKnowingSection();
            const QPointer<QWidget> box = view->howToTry();
            ASSERT_TRUE(section && box);
            // The keyboard on the last fact and the last step, which stay.
            const QPointer<QLabel> lastFact = view->facts().back()->textLabel();
            const QPointer<QLabel> lastStep = view->howToTry()->stepLabels().back();
            // Equal fact lists mean that the case is about steps, so the last step gets the
            // keyboard; otherwise the last fact does. For "a fact comes" that is "The old order is
            // one click away."
            QWidget* focused = step.facts == step.factsAfter ? static_cast<QWidget*>(lastStep) : lastFact;
            // A label does not take the keyboard by default, so it is allowed to here before the
            // focus is set.
            focused->setFocusPolicy(Qt::StrongFocus);
            focused->setFocus();
            std::vector<double> comingOpacity;
            EXPECT_EQ(watchChange(frame, *executor,
                                  [&] { view->setInputs(inputsFor(entry(step.factsAfter, step.stepsAfter), harbourSharing(7))); },
                                  [&] {
                                      // Samples only when a list grows from two to three. The new
                                      // item is put in the middle, so it is at index 1. The cases
                                      // where something goes leave the samples empty and skip the
                                      // check of the fade.
                                      if (view->facts().size() == 3 && step.facts.size() == 2)
                                          comingOpacity.push_back(drawnOpacity(*view->facts()[1]));
                                      if (view->howToTry()->stepLabels().size() == 3 && step.steps.size() == 2)
                                          comingOpacity.push_back(drawnOpacity(*view->howToTry()->stepLabels()[1]));
                                  },
                                  reduce),
                      std::vector<std::string>{});
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(view->worthKnowingSection(), section.data());
            EXPECT_EQ(view->howToTry(), box.data());
            EXPECT_EQ(view->facts().back()->textLabel(), lastFact.data());
            EXPECT_EQ(view->howToTry()->stepLabels().back(), lastStep.data());
            EXPECT_EQ(QApplication::focusWidget(), focused) << "the keyboard stays where it was";
            if (!comingOpacity.empty()) {
                // One sample below 1 shows that the item did not appear whole, and the last sample
                // must be exactly 1, so that the fade is over when the watch ends.
                EXPECT_LT(*std::min_element(comingOpacity.begin(), comingOpacity.end()), 1) << "what comes fades in";
                EXPECT_EQ(comingOpacity.back(), 1);
            }
            // Steps are told by their numbers as they stand now.
            std::vector<std::string> heard;
            for (QLabel* label : view->howToTry()->stepLabels()) heard.push_back(accessibleRead(*label).name.toStdString());
            std::vector<std::string> wanted;
            // Builds the numbers from the new positions. After the first step goes, "Sign in as a
            // guest" must be heard with 1 instead of its former 2.
            for (std::size_t i = 0; i < step.stepsAfter.size(); ++i)
                wanted.push_back(std::to_string(i + 1) + ". " + step.stepsAfter[i]);
            EXPECT_EQ(heard, wanted);
        }
    }
}

// Adds what the picture tests share: the cache scope, the request path of an image of Task 24, and
// an entry with a picture. Each test uses image ids of its own, as a picture already in the cache
// is shown without a request.
class TimelinePictureViewTest : public TimelineEntryViewTest {
protected:
    // Taken from the store of the model that the views use, so a test looks into, or fills, the
    // same part of the cache as they do.
    std::string scope() const { return TaskImageCache::scopeOf(*model->store()); }
    static std::string imagePath(std::int64_t imageId) { return "tasks/24/images/" + std::to_string(imageId); }
    // Gives the picture part of a new entry view. That view stays with the window, so the pointer
    // remains good until the end of a test that does not delete it.
    TimelinePictureView* pictured(std::int64_t imageId, std::optional<std::string> caption = std::nullopt)
    {
        auto entry = bareTimelineEntry();
        entry.picture = TimelinePicture(imageId, "backlog.png", std::move(caption));
        auto* view = shown(inputsFor(entry));
        return view->pictureView();
    }
};

// Follows one picture from the request to the viewer, and then shows it again in a second view to
// prove that the cache is used.
TEST_F(TimelinePictureViewTest, ALoadedPictureIsCachedAtStorySizeAndOpensTheViewer)
{
    auto* picture = pictured(5701, std::string("The Backlog, newest first."));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image(), nullptr);
    EXPECT_FALSE(picture->button()->isEnabled()) << "nothing to open while loading";
    EXPECT_EQ(picture->button()->accessibleName(), "Open the picture larger: The Backlog, newest first.");
    // The caption under it, which the button's name says, is heard once.
    ASSERT_NE(picture->captionLabel(), nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(picture->captionLabel())->state().invisible);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(5701), 200, pngBytes(2000, 1000)));
    ASSERT_TRUE(executor->runUntil([&] { return picture->image() != nullptr; }));
    // The picture is scaled to 1440 wide with its proportions kept: 1440 / 2000 is 0.72, and 1000
    // times 0.72 gives 720.
    EXPECT_EQ(picture->image()->size(), QSize(1440, 720));
    // Compares pointers, not pixels: the view and the cache share one decoded image.
    EXPECT_EQ(TaskImageCache::cached(scope(), 5701, TaskImageCache::Size::story), picture->image());
    EXPECT_FALSE(picture->failed());
    ASSERT_TRUE(picture->button()->isEnabled());
    picture->button()->click();
    TaskImage opened;
    opened.id = 5701;
    opened.filename = "backlog.png";
    EXPECT_EQ(model->imageViewing(), (ImageViewing{24, "KV-24", {opened}, 0}));

    // Another view of the same picture shows it at once, asking nothing.
    auto* again = pictured(5701);
    EXPECT_EQ(again->image(), picture->image());
    // Still the one request of the first view. The second has no caption, so its button is named
    // after the file instead.
    EXPECT_EQ(transport->requests(HTTPMethod::get, imagePath(5701)).size(), 1u);
    EXPECT_EQ(again->button()->accessibleName(), "Open the picture larger: backlog.png");
}

// Takes the two ways a load can fail: a refused request, and a reply that succeeds but cannot be
// decoded. Both must end in the same state.
TEST_F(TimelinePictureViewTest, AFailedFetchOrBytesThatAreNoPictureShowThePlaceholderAndOpenNothing)
{
    auto* unreachable = pictured(5702);
    auto* unreadable = pictured(5703);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(5702), 503));
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(5703), 200, "not a picture"));
    ASSERT_TRUE(executor->runUntil([&] { return unreachable->failed() && unreadable->failed(); }));
    for (auto* picture : {unreachable, unreadable}) {
        EXPECT_EQ(picture->image(), nullptr);
        EXPECT_FALSE(picture->button()->isEnabled());
        // Calls the opening directly, past the disabled button, so the view itself has to refuse
        // when it has no picture.
        picture->openViewer();
    }
    EXPECT_EQ(model->imageViewing(), std::nullopt);
    // Bytes that could not be decoded must not be kept as a picture in the cache.
    EXPECT_EQ(TaskImageCache::cached(scope(), 5703, TaskImageCache::Size::story), nullptr);
}

// What the load brings fades into the box, the picture as the placeholder of one that could not be
// had, where the placeholder stood there at once.
TEST_F(TimelinePictureViewTest, WhatTheLoadBringsFadesIn)
{
    AnimationClock animations{*executor};
    // One load brings a picture and the other the placeholder of a failure, and both go through
    // the same checks.
    const struct {
        std::int64_t imageId;
        int status;
        std::string body;
    } loads[] = {{5704, 200, pngBytes(2000, 1000)}, {5705, 503, ""}};
    for (const auto& load : loads) {
        auto* picture = pictured(load.imageId);
        ASSERT_NE(picture, nullptr);
        // Takes the button as it is drawn now, so that the moments of the fade can be compared by
        // their pixels.
        const auto drawn = [picture] { return picture->button()->grab().toImage(); };
        const QImage loading = drawn();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(load.imageId), load.status, load.body));
        ASSERT_TRUE(executor->runUntil([&] { return picture->image() || picture->failed(); })) << load.imageId;
        // One frame of 16 ms must already differ from the waiting box and still differ from the
        // end. Twenty more, 336 ms in all, are allowed for the fade to settle.
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        const QImage first = drawn();
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
        const QImage settled = drawn();
        EXPECT_NE(settled, loading) << load.imageId;
        EXPECT_NE(first, settled) << load.imageId << ": whole at the first frame";
        EXPECT_NE(first, loading) << load.imageId << ": not begun at the first frame";
    }
}

// A picture that another takes the place of fades out as the new one fades in, or as the box
// waits for it, where it went at once.
TEST_F(TimelinePictureViewTest, APictureReplacedFadesOutAsTheNextComes)
{
    AnimationClock animations{*executor};
    const auto solid = [](Qt::GlobalColor colour) {
        QImage image(800, 400, QImage::Format_RGB32);
        image.fill(colour);
        return std::make_shared<const QImage>(std::move(image));
    };
    // Both pictures are put in the cache beforehand, so they show without a request. Image 5712 is
    // left out on purpose of the table below, where it stands for a next picture that has yet to
    // load.
    TaskImageCache::store(scope(), 5710, TimelinePictureView::size, solid(Qt::darkCyan));
    TaskImageCache::store(scope(), 5711, TimelinePictureView::size, solid(Qt::darkRed));
    const struct {
        std::int64_t next;
        bool kept;
    } replacements[] = {{5711, true}, {5712, false}};
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.next);
        auto entry = bareTimelineEntry();
        entry.picture = TimelinePicture(5710, "backlog.png", std::nullopt);
        auto* view = shown(inputsFor(entry));
        TimelinePictureView* picture = view->pictureView();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->image(), nullptr);
        const auto drawn = [picture] { return picture->button()->grab().toImage(); };
        const QImage before = drawn();

        entry.picture = TimelinePicture(replacement.next, "board.png", std::nullopt);
        view->setInputs(inputsFor(entry));
        // Checked before any frame is played: a cached picture is there as soon as the inputs are
        // set, while for one that must be fetched the view holds no image.
        ASSERT_EQ(picture->image() != nullptr, replacement.kept);
        // After 48 ms the drawing must match neither the old picture nor the end, which holds when
        // the old one is still fading. The end is taken after 20 more frames, at 368 ms.
        for (int frame = 0; frame < 3; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
        const QImage midway = drawn();
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, std::chrono::milliseconds(16));
        const QImage settled = drawn();
        EXPECT_NE(settled, before);
        EXPECT_NE(midway, before) << "the old picture still whole";
        EXPECT_NE(midway, settled) << "the old picture gone at once";
    }
}

// The keyboard on a picture that another takes the place of stays on it while the new one loads,
// the button told busy rather than disabled; once the load ends it opens the new picture, or, where
// it could not be had, stays there heard unavailable, opening nothing, until Tab goes on.
TEST_F(TimelinePictureViewTest, APictureReplacedUnderTheKeyboardKeepsItWhileTheNextLoads)
{
    const struct {
        const char* outcome;
        int status;
        std::string body;
    } outcomes[] = {{"the next picture comes", 200, pngBytes(2000, 1000)},
                    {"the next picture fails", 503, std::string()},
                    {"the next bytes are no picture", 200, "not a picture"}};
    // Each outcome asks for a new id, 5731 to 5733. With one id for all, the picture loaded in the
    // first case would come from the cache in the others.
    std::int64_t nextId = 5731;
    for (const auto& step : outcomes) {
        SCOPED_TRACE(step.outcome);
        // The first outcome ends with the viewer open, and the checks below need it closed.
        model->setImageViewing(std::nullopt);
        QImage first(800, 400, QImage::Format_RGB32);
        first.fill(Qt::darkCyan);
        TaskImageCache::store(scope(), 5730, TimelinePictureView::size, std::make_shared<const QImage>(std::move(first)));
        auto entry = bareTimelineEntry();
        entry.picture = TimelinePicture(5730, "backlog.png", std::nullopt);
        auto* view = shown(inputsFor(entry));
        TimelinePictureView* picture = view->pictureView();
        ASSERT_NE(picture, nullptr);
        QAbstractButton* button = picture->button();
        ASSERT_TRUE(button->isEnabled());
        // Gives Tab another place to go, so that leaving the picture can be told from staying on
        // it.
        auto* after = new QPushButton(QStringLiteral("After"), &window);
        after->show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());

        const std::int64_t next = nextId++;
        entry.picture = TimelinePicture(next, "board.png", std::nullopt);
        view->setInputs(inputsFor(entry));
        run();
        ASSERT_EQ(picture->image(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), button) << "the keyboard moved on while the next picture loads";
        // The button keeps the focus because it is told as busy. Disabling it would make Qt move
        // the keyboard on.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().busy);
        EXPECT_EQ(button->accessibleName(), "Open the picture larger: board.png");
        button->click();
        EXPECT_FALSE(model->imageViewing()) << "a press opens nothing before the picture has come";

        ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(next), step.status, step.body));
        ASSERT_TRUE(executor->runUntil([&] { return picture->image() != nullptr || picture->failed(); }));
        // The end of the load must not move the keyboard either, whether the picture came or not.
        EXPECT_EQ(QApplication::focusWidget(), button) << "the keyboard moved on as the load ended";
        EXPECT_FALSE(heldBusy(*button));
        const QAccessible::State heard = QAccessible::queryAccessibleInterface(button)->state();
        EXPECT_FALSE(heard.busy);
        if (picture->image()) {
            ASSERT_TRUE(button->isEnabled());
            button->click();
            ASSERT_TRUE(model->imageViewing());
            EXPECT_EQ(model->imageViewing()->images.at(0).id, next);
        } else {
            // The button is heard as disabled while it still has the focus. It is really disabled
            // once the keyboard has left, which is checked after Tab below.
            EXPECT_TRUE(heard.disabled) << "heard unavailable";
            EXPECT_TRUE(heard.focused);
            button->click();
            // Presses by click and by key are both tried, since the button that holds the keyboard
            // can still receive them.
            QTest::keyClick(button, Qt::Key_Space);
            EXPECT_FALSE(model->imageViewing()) << "a picture that could not be had opens nothing";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), button) << "Tab goes on from it";
            EXPECT_FALSE(button->isEnabled());
            // Qt gives no focus to a disabled widget, so asking for it again must leave the
            // keyboard elsewhere.
            button->setFocus();
            EXPECT_NE(QApplication::focusWidget(), button) << "once left it is disabled as any other";
        }
        delete after;
        delete view;
    }
}

} // namespace
} // namespace kestrove::test

