/*
 * Checks what a card shows and says while a Task is being captured, once its number has come, and
 * after a failure. The content tests call captureCardContent directly, without a widget. The view
 * tests place a CaptureCard in a host window and feed it one state after another through
 * setCapture. Its Retry and Edit callbacks only raise counters, so the test itself supplies the
 * state that would follow a press. Motions run on a manual executor, and stepMotions carries them
 * forward.
 */
#include "Kestrove/Board/CaptureCard.h"

#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

Capture captureOf(Capture::State state, std::string title = "Replace the platform clocks")
{
    Capture made;
    made.id = "0F6A";
    made.projectId = 7;
    made.task.title = std::move(title);
    made.state = std::move(state);
    return made;
}

// A TaskDetail is itself one of the capture's states, the one that brings a number. The title
// stays unset here, so a title expected on an arrived card can only come from the capture's own
// task.
TaskDetail arrivedTask(std::int64_t number)
{
    TaskDetail detail;
    detail.number = number;
    return detail;
}

TEST(CaptureCardContent, EachStateShowsItsCellsFailureAndLabel)
{
    struct Case {
        Capture::State state;
        std::optional<std::string> number;
        std::optional<std::string> failure;
        bool retry;
        std::string spoken;
    };
    const std::string title = "Replace the platform clocks";
    // Retry is offered for no answer and for being offline, but not for a refusal, whose reason is
    // shown in the server's words. Spoken text joins title, "Not captured" and reason, each closed
    // by a full stop.
    const std::vector<Case> cases{
        {Capture::Sending{}, std::nullopt, std::nullopt, false, title + ", being captured"},
        {arrivedTask(105), "105", std::nullopt, false, title + ", being captured"},
        {CaptureFailure{CaptureFailure::Refused{"Titles must be unique."}}, std::nullopt, "Titles must be unique.", false,
         title + ". Not captured. Titles must be unique."},
        {CaptureFailure{CaptureFailure::NoAnswer{}}, std::nullopt, "The server did not answer.", true,
         title + ". Not captured. The server did not answer."},
        {CaptureFailure{CaptureFailure::Offline{}}, std::nullopt, "You are offline.", true,
         title + ". Not captured. You are offline."},
    };
    for (const auto& c : cases) {
        const auto content = app::captureCardContent(captureOf(c.state), "KES", 2);
        EXPECT_EQ(content.keyText, "KES-");
        EXPECT_EQ(content.number, c.number) << c.spoken;
        EXPECT_EQ(content.dimmed, !c.number);
        EXPECT_EQ(content.failure, c.failure);
        EXPECT_EQ(content.offersRetry, c.retry);
        EXPECT_EQ(content.spoken, c.spoken);
        // The display keeps its label once the number is there.
        EXPECT_EQ(content.displayLabel, title + ", being captured");
    }
}

// The last argument is the estimate. Number 105 needs three cells and beats an estimate of 2;
// number 7 needs one, so an estimate of 3 stands; a capture still sending has no number and keeps
// its 2.
TEST(CaptureCardContent, CellsAreTheLargerOfTheEstimateAndTheNumber)
{
    EXPECT_EQ(app::captureCardContent(captureOf(arrivedTask(105)), "KES", 2).cells, 3u);
    EXPECT_EQ(app::captureCardContent(captureOf(arrivedTask(7)), "KES", 3).cells, 3u);
    EXPECT_EQ(app::captureCardContent(captureOf(Capture::Sending{}), "KES", 2).cells, 2u);
}

class CaptureCardView : public ::testing::Test {
protected:
    // Declared before the host, so it is destroyed after the host and the cards that the host
    // owns.
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QWidget host;
    QtMessageGuard guard;
    int retries = 0;
    int edits = 0;

    void SetUp() override { app::setMotionExecutor(host, executor); }
    // Runs while the host and its cards still exist; a Qt message caught during any of these tests
    // fails that test.
    void TearDown() override { EXPECT_TRUE(guard.takeMessages().empty()); }

    // The host is the parent and so deletes the card, unless a test deletes it sooner. Events are
    // processed once so that showing and layout have happened before the test looks.
    app::CaptureCard* card(const Capture& shown)
    {
        auto* made = new app::CaptureCard(shown, "KES", 2, [this] { ++retries; }, [this] { ++edits; }, &host);
        made->resize(260, made->sizeHint().height());
        host.resize(300, 240);
        host.show();
        QApplication::processEvents();
        return made;
    }
};

TEST_F(CaptureCardView, ARefusedCaptureOffersOnlyEdit)
{
    auto* made = card(captureOf(CaptureFailure{CaptureFailure::Refused{"Titles must be unique."}}));
    ASSERT_TRUE(made->failureBlock()->isVisibleTo(made));
    EXPECT_FALSE(made->retryButton()->isVisibleTo(made));
    ASSERT_TRUE(made->editButton()->isVisibleTo(made));
    QTest::mouseClick(made->editButton(), Qt::LeftButton);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(made->display().content().dimmed);
    EXPECT_EQ(made->display().content().value, "");
}

TEST_F(CaptureCardView, RetryThenSendingFadesTheFailureOutAndTheNumberFlipsIn)
{
    auto* made = card(captureOf(CaptureFailure{CaptureFailure::NoAnswer{}}));
    ASSERT_TRUE(made->retryButton()->isVisibleTo(made));
    QTest::mouseClick(made->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    // Sending has no failure to show, but the block has to fade first, so its absence is checked
    // after the motions are stepped to their end.
    made->setCapture(captureOf(Capture::Sending{}));
    stepMotions(host, 1);
    QApplication::processEvents();
    EXPECT_FALSE(made->failureBlock()->isVisibleTo(made));
    EXPECT_TRUE(made->display().content().dimmed);
    // It says the key it shows, and the number once it has come.
    EXPECT_EQ(made->accessibleName().toStdString(), "KES, Replace the platform clocks, being captured");

    made->setCapture(captureOf(arrivedTask(105)));
    EXPECT_EQ(made->accessibleName().toStdString(), "KES-105, Replace the platform clocks, being captured");
    EXPECT_EQ(made->display().content().value, "105");
    // Three digits outgrow the estimate of 2 that the card was built with.
    EXPECT_EQ(made->display().content().length, std::optional<std::size_t>(3));
    EXPECT_FALSE(made->display().content().dimmed);
    EXPECT_EQ(made->display().content().label, "Replace the platform clocks, being captured");
}

// One failure after another keeps the block and cross-fades its reason, on the quick motion or the
// short ease under Reduce Motion.
TEST_F(CaptureCardView, ANewReasonCrossFadesFromTheOneShown)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        auto* made = card(captureOf(CaptureFailure{CaptureFailure::NoAnswer{}}));
        // On the second pass the host is already visible, and Qt does not show a child added to a
        // visible parent by itself.
        made->show();
        auto* message = made->failureBlock()->findChild<QLabel*>(QStringLiteral("captureFailureMessage"));
        ASSERT_NE(message, nullptr);
        made->setCapture(captureOf(CaptureFailure{CaptureFailure::Offline{}}));
        EXPECT_EQ(message->text(), "You are offline.");
        EXPECT_NE(app::fadingTextOf(*message), nullptr) << "the old reason fades out where it stood";
        EXPECT_TRUE(made->failureBlock()->isVisibleTo(made));
        stepMotions(host, 1);
        // Deferred deletions normally wait for an event loop, which this test does not run, so
        // they are sent by type before checking that the old text is gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app::fadingTextOf(*message), nullptr);
        delete made;
    }
}

// "Retry" pressed from the keyboard goes with the failure (or alone, when the capture is then
// refused): the keyboard stays on the card, heard saying what it now shows, or on "Edit", where it
// jumped to whatever came after the card.
TEST_F(CaptureCardView, TheKeyboardStaysOnTheCardWhenRetryGoesAway)
{
    struct Case {
        const char* name;
        Capture next;
        bool onCard;
    };
    for (const auto& c : {Case{"sending again", captureOf(Capture::Sending{}), true},
                          Case{"refused", captureOf(CaptureFailure{CaptureFailure::Refused{"Titles must be unique."}}),
                               false}}) {
        SCOPED_TRACE(c.name);
        auto* made = card(captureOf(CaptureFailure{CaptureFailure::NoAnswer{}}));
        auto* after = new QPushButton(QStringLiteral("After"), &host);
        after->move(0, 200);
        after->show();
        // Qt reports a focus widget only within the active window, so the host is activated before
        // the button takes focus.
        QApplication::setActiveWindow(&host);
        made->retryButton()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), made->retryButton());
        // A push button clicks when Space is released; keyClick sends both press and release.
        QTest::keyClick(made->retryButton(), Qt::Key_Space);
        made->setCapture(c.next);
        QWidget* expected = c.onCard ? static_cast<QWidget*>(made) : made->editButton();
        // Waits up to three seconds with events running, so a focus change that comes through a
        // later event still counts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }, 3000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString() : "nothing");
        if (c.onCard) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(made)->text(QAccessible::Name).toStdString(),
                      "KES, Replace the platform clocks, being captured");
        }
        delete after;
        delete made;
    }
    // The counter lasts across both cases, with one key press in each.
    EXPECT_EQ(retries, 2);
}

} // namespace
} // namespace kestrove::test
