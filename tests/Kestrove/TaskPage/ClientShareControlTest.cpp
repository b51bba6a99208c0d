/*
 * Checks the control that starts and stops sharing a task with a client, from the pure functions
 * that choose its face and wording up to focus and fades in a live window. The table tests call
 * face() and markerText() directly. The fixture tests build a real control on the app model, press
 * its buttons, let run() carry the work through, answer the PATCH held by the test transport, and
 * read back text, focus or toasts. A successful stop does not end there: the test then plays the
 * page and passes the share to setInputs(), which is where the shown face changes.
 */
#include "Kestrove/TaskPage/ClientShareControl.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/SharedWithClient.h"
#include "Kestrove/Views/TimelineLink.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/TaskPage/NextStepTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace kestrove::test {
namespace {

using app::ClientShareControl;

// The id 42 must match the request path and the store lookups below. The flag and the date are set
// independently, so a test can build a share marked shared that has no date.
ConcourseShare shareFor(bool shared, std::optional<Instant> sharedAt)
{
    ConcourseShare share;
    share.taskId = 42;
    share.identifier = "KV-42";
    share.client.companyName = "Harbour Hotels";
    share.shared = shared;
    share.sharedAt = sharedAt;
    return share;
}

TEST(ClientShareControlFace, SharedNeedsADateAndAskedMakesThePrimaryButton)
{
    // In each expected face the first flag after the button label is true just for the asked,
    // unshared row, and the last one is false just while stopping.
    struct Case {
        const char* name;
        ConcourseShare share;
        bool asked;
        bool stopping;
        ClientShareControl::Face face;
    };
    const Instant sharedAt = at("2026-03-05T09:30:00Z");
    // Being shared takes both the flag and a date: shared=true with no date gives exactly the face
    // of the unshared row. The "shared" row passes asked=true and still expects that flag false,
    // since asking has no bearing once the share exists.
    const std::vector<Case> cases = {
        {"not shared", shareFor(false, std::nullopt), false, false,
         {false, "Harbour Hotels", std::nullopt, "Share with Harbour Hotels", false, true}},
        {"asked", shareFor(false, std::nullopt), true, false,
         {false, "Harbour Hotels", std::nullopt, "Share with Harbour Hotels", true, true}},
        {"shared without a date", shareFor(true, std::nullopt), false, false,
         {false, "Harbour Hotels", std::nullopt, "Share with Harbour Hotels", false, true}},
        {"shared", shareFor(true, sharedAt), true, false, {true, "Harbour Hotels", sharedAt, "", false, true}},
        {"stopping", shareFor(true, sharedAt), false, true, {true, "Harbour Hotels", sharedAt, "", false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClientShareControl::face(c.share, c.asked, c.stopping), c.face);
    }
}

TEST(SharedWithClientText, TheMarkerSaysWhomAndWhenAndWhoSawIt)
{
    // A fixed UTC calendar and a fixed now keep the wording independent of the machine's zone and
    // date.
    const auto utc = platform::Calendar::utc();
    const Instant now = at("2026-03-05T18:00:00Z");
    struct Case {
        Instant sharedAt;
        std::optional<std::vector<std::string>> seenBy;
        std::string text;
    };
    // No seenBy list leaves the seen phrase out, while an empty list says "Not seen yet". Three
    // names give the first one plus a count, 3 - 1 = 2 others. With now on 5 March, the same day
    // shows a time, 4 March becomes "yesterday" and 1 March a date, both without the time.
    const std::vector<Case> cases = {
        {at("2026-03-05T15:05:00Z"), std::nullopt, "Shared with Harbour Hotels at 3:05 PM"},
        {at("2026-03-05T12:00:00Z"), std::vector<std::string>{}, "Shared with Harbour Hotels at noon \u00B7 Not seen yet"},
        {at("2026-03-04T09:00:00Z"), std::vector<std::string>{"Elena Marsh"},
         "Shared with Harbour Hotels yesterday \u00B7 Elena Marsh has seen it"},
        {at("2026-03-01T09:00:00Z"), std::vector<std::string>{"Elena", "Tom", "Ria"},
         "Shared with Harbour Hotels on 1 Mar \u00B7 Elena and 2 others have seen it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::SharedWithClient::markerText({"Harbour Hotels", c.sharedAt, c.seenBy, now, utc}), c.text);
    }
}

// A control for Task 42 of Project 17; the wall clock reads 2026-03-05 10:00 UTC.
class ClientShareControlTest : public AppModelTest {
protected:
    QtMessageGuard messages;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        // Toggling flips the setting, so it must be skipped when the reference is already zulu.
        // The expected times, such as 9:30 AM for 09:30Z, depend on it.
        if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    }
    void TearDown() override
    {
        // The base class is torn down first, so a message raised while it cleans up fails the test
        // as well.
        AppModelTest::TearDown();
        EXPECT_EQ(messages.takeMessages(), std::vector<std::string>());
    }
    // The control has no parent, so it is its own window and the caller owns it. It is built on
    // the fixture's model, and as a local of the test body it is gone before TearDown runs.
    std::unique_ptr<ClientShareControl> make(ConcourseShare share, bool asked = false)
    {
        auto control = std::make_unique<ClientShareControl>(*model, std::move(share), 17, asked);
        control->resize(420, 40);
        control->show();
        run();
        return control;
    }
    // The stop sent is answered, and the page hands the stored share back in.
    void answerStop(ClientShareControl& control)
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/42/concourse_share", 200,
                                       shareBody(shareFor(false, std::nullopt))));
        run();
        // The share comes from the store and not from the reply, so this also shows that the
        // answer was stored under task 42.
        control.setInputs(model->store()->concourseShares().at(42), 17, false);
    }
    static std::string shareBody(const ConcourseShare& share)
    {
        return "{\"concourse_share\":" + encodeJSON(share) + "}";
    }
};

TEST_F(ClientShareControlTest, StopIsSentOnceAndAFailureLeavesTheLinkReady)
{
    auto control = make(shareFor(true, at("2026-03-05T09:30:00Z")));
    ASSERT_NE(control->sharedLine(), nullptr);
    EXPECT_EQ(control->sharedLine()->text(), "Shared with Harbour Hotels at 9:30 AM");
    ASSERT_NE(control->stopLink(), nullptr);
    // Two clicks and a direct call all come before run(). The direct call does not pass through
    // the link, so disabling the link could not hold it back; stop() itself has to ignore a call
    // while one stop is under way.
    control->stopLink()->click();
    control->stopLink()->click();
    control->stop();
    run();
    EXPECT_TRUE(control->stopping());
    EXPECT_FALSE(control->stopLink()->isEnabled());
    EXPECT_EQ(transport->requests(HTTPMethod::patch, "tasks/42/concourse_share").size(), 1u);
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/42/concourse_share", 422,
                                   "{\"error\":{\"code\":\"invalid\",\"message\":\"No.\"}}"));
    run();
    EXPECT_FALSE(control->stopping());
    ASSERT_NE(control->stopLink(), nullptr);
    EXPECT_TRUE(control->stopLink()->isEnabled());
    EXPECT_NE(control->sharedLine(), nullptr);

    // A second press after the refusal must send a new request, which the 200 below then answers.
    control->stopLink()->click();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/42/concourse_share", 200,
                                   shareBody(shareFor(false, std::nullopt))));
    run();
    EXPECT_EQ(model->toasts().back().message, "Stopped sharing with Harbour Hotels.");
    // The page hands the stored share back in.
    control->setInputs(model->store()->concourseShares().at(42), 17, false);
    ASSERT_NE(control->shareButton(), nullptr);
    EXPECT_EQ(control->shareButton()->text(), "Share with Harbour Hotels");
}

// A keyboard user who presses "Stop sharing" stays on it while the stop runs and after it fails;
// once the share is gone the keyboard is on the share button that takes its place, and once shared
// again on the new "Stop sharing", never thrown on to the control after it.
TEST_F(ClientShareControlTest, TheKeyboardStaysOnTheControlAsItChangesFace)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* control = new ClientShareControl(*model, shareFor(true, at("2026-03-05T09:30:00Z")), 17, false, &window);
    column->addWidget(control);
    // Gives the focus another place to go, so that losing it would show.
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    column->addWidget(after);
    // A change of face can delete the link, and QPointer turns null then where a raw pointer would
    // dangle.
    QPointer<QAbstractButton> stop = control->stopLink();
    ASSERT_TRUE(pressWithKeyboard(*stop));
    run();
    ASSERT_TRUE(control->stopping());
    // Qt takes the focus away from a widget that is disabled, so keeping the focus and looking
    // disabled are checked separately.
    EXPECT_EQ(QApplication::focusWidget(), stop.data());
    EXPECT_FALSE(app::looksEnabled(*stop));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/42/concourse_share", 422,
                                   "{\"error\":{\"code\":\"invalid\",\"message\":\"No.\"}}"));
    run();
    EXPECT_EQ(QApplication::focusWidget(), stop.data());
    EXPECT_TRUE(app::looksEnabled(*stop));

    QTest::keyClick(stop, Qt::Key_Space);
    run();
    answerStop(*control);
    ASSERT_NE(control->shareButton(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), control->shareButton());

    // The new time, 9:45 instead of 9:30, tells this share's line from the earlier one.
    control->setInputs(shareFor(true, at("2026-03-05T09:45:00Z")), 17, false);
    ASSERT_NE(control->stopLink(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), control->stopLink());
    EXPECT_EQ(control->sharedLine()->text(), "Shared with Harbour Hotels at 9:45 AM");
}

// A share that comes or goes changes the control's face in place: the face it showed fades out where
// it stood as the other fades in, the control taking its new width on the same curve, and under
// Reduce Motion they fade all the same.
TEST_F(ClientShareControlTest, TheFacesCrossFadeAsTheShareComesAndGoes)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget window;
        // The animations run on the test's executor, which watchChange() is also given. It is set
        // before the control is built inside the window.
        app::setMotionExecutor(window, executor);
        auto* control =
            new ClientShareControl(*model, shareFor(true, at("2026-03-05T09:30:00Z")), 17, false, &window);
        auto* column = new QVBoxLayout(&window);
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        row->addWidget(control);
        // The stretch takes up the spare width, leaving the control free to change its own width
        // with its face.
        row->addStretch(1);
        window.resize(500, 120);
        window.show();
        run();
        // The control starts out shared, so false comes first and each pass is a real change.
        for (const bool shared : {false, true}) {
            SCOPED_TRACE(shared ? "shared again" : "no longer shared");
            const ConcourseShare share =
                shared ? shareFor(true, at("2026-03-05T09:45:00Z")) : shareFor(false, std::nullopt);
            // These gather over repeated looks during the change. Opacity must be strictly between
            // 0 and 1 at some look, so a face that jumps straight from 0 to 1 leaves its flag
            // false.
            bool fadingIn = false;
            bool fadingOut = false;
            EXPECT_EQ(watchChange(window, *executor, [&] { control->setInputs(share, 17, false); }, [&] {
                // Looked up afresh each time because setInputs() brings the new face in. The cast
                // gives both branches of the conditional one pointer type.
                QWidget* coming = shared ? static_cast<QWidget*>(control->sharedLine()) : control->shareButton();
                if (coming && coming->isVisible()) {
                    const double opacity = drawnOpacity(*coming);
                    fadingIn = fadingIn || (opacity > 0 && opacity < 1);
                }
                // The outgoing face is searched for as a picture in the window, apart from the
                // control's current children.
                if (QWidget* picture = seenLeavingPicture(window))
                    fadingOut = fadingOut || (drawnOpacity(*picture) > 0 && drawnOpacity(*picture) < 1);
            }, reduced),
                      std::vector<std::string>{});
            EXPECT_TRUE(fadingIn);
            EXPECT_TRUE(fadingOut);
            EXPECT_EQ(shared, control->sharedLine() != nullptr);
        }
    }
}

// "Stop sharing" pressed with a click hands the keyboard to the share button in its place without
// the focus mark; pressed with Space, marked.
TEST_F(ClientShareControlTest, TheShareButtonInTheStopsPlaceIsMarkedOnlyWhereAKeyPressedStop)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Space" : "a click");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* control = new ClientShareControl(*model, shareFor(true, at("2026-03-05T09:30:00Z")), 17, false, &window);
        column->addWidget(control);
        QPointer<QAbstractButton> stop = control->stopLink();
        ASSERT_TRUE(keyboardTo(*stop));
        // The window gave the link the focus as it came.
        stop->clearFocus();
        // Both branches start with the link unfocused, so the way it is pressed decides the mark.
        // Tab as the focus reason makes the first a keyboard visit, while the click brings the
        // focus by mouse.
        if (byKey) {
            stop->setFocus(Qt::TabFocusReason);
            QTest::keyClick(stop, Qt::Key_Space);
        } else {
            QTest::mouseClick(stop, Qt::LeftButton);
        }
        ASSERT_EQ(QApplication::focusWidget(), stop.data());
        // Read before run(), so the press itself must set the stopping state, without waiting for
        // queued work.
        ASSERT_TRUE(control->stopping());
        run();
        answerStop(*control);
        ASSERT_NE(control->shareButton(), nullptr);
        ASSERT_EQ(QApplication::focusWidget(), control->shareButton());
        EXPECT_EQ(drawsFocusMark(*control->shareButton()), byKey);
    }
}

TEST_F(ClientShareControlTest, TheShareButtonAsksForTheSheet)
{
    auto control = make(shareFor(false, std::nullopt), true);
    ASSERT_NE(control->shareButton(), nullptr);
    EXPECT_EQ(control->stopLink(), nullptr);
    // The click leaves a request on the model, with the task id taken from the share and the
    // project id from the 17 given to the constructor.
    control->shareButton()->click();
    run();
    ASSERT_TRUE(model->shareRequest().has_value());
    EXPECT_EQ(model->shareRequest()->taskId, 42);
    EXPECT_EQ(model->shareRequest()->projectId, 17);
}

TEST_F(ClientShareControlTest, TheSharedLineKeepsItsTimePhraseCurrent)
{
    // Half a minute before midnight, and set before the control is built so that its first text
    // and its next update start from this time.
    wall->set(at("2026-03-05T23:59:30Z"));
    auto control = make(shareFor(true, at("2026-03-05T15:05:00Z")));
    EXPECT_EQ(control->sharedLine()->text(), "Shared with Harbour Hotels at 3:05 PM");
    // The wall clock is moved before time is advanced, so an update that falls due within the 30
    // seconds already reads 6 March and turns "at 3:05 PM" into "yesterday".
    wall->set(at("2026-03-06T00:00:00Z"));
    advance(30s);
    EXPECT_EQ(control->sharedLine()->text(), "Shared with Harbour Hotels yesterday");
    EXPECT_TRUE(transport->requests().empty()) << "the redraw asks nothing of the server";
}

} // namespace
} // namespace kestrove::test
