/*
 * Checks the callout that explains why a Task was not moved, first as plain data from
 * HoldCalloutLook::of and then as a live HoldCallout widget. The fixture gives each widget
 * callbacks that record presses, opened prerequisites and dismissals, and an action that stays
 * running until the test sets a shared flag. Lifetimes and actions run on a ManualExecutor, so
 * their time passes when a test advances it, while window activation, focus and key presses go
 * through Qt's own event loop. A widget test usually shows the callout, drains the executor so its
 * timers begin, acts, advances, and compares the records.
 */
#include "Kestrove/Board/HoldCallout.h"

#include "Kestrove/Model/HoldNotice.h"
#include "Kestrove/Platform/BusyHold.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace kestrove::app {
namespace {

using Row = HoldCalloutLook::Row;
using Action = HoldNotice::Action;

const Stage calloutDoing{502, "Doing", StageCategory::inProgress, 2};

// Makes a notice the way a refused move does. "offline" becomes the offline error and drops the
// details; any other code becomes a 422 API error. Each call stands for a separate notice, even
// with equal arguments, so a test that wants the same notice told again must copy the first one.
HoldNotice calloutNotice(const std::string& code, bool mayDecide, std::optional<JSONValue> details = std::nullopt)
{
    TaskSummary task;
    task.id = 42;
    task.identifier = "KV-42";
    task.primaryOwner = Person{7, "Mira Okafor", "MO", ActorKind::human};
    const auto error = code == "offline" ? WorkspaceError::offline()
                                         : WorkspaceError::api(APIError(422, code, "Held.", std::move(details)));
    return HoldNotice::forRefusal(error, task, calloutDoing, std::nullopt, mayDecide);
}

TEST(HoldCalloutLook, TheOfferShowsAsTheScreenAllows)
{
    struct Case {
        const char* name;
        HoldNotice notice;
        bool offersOpenTask;
        bool working;
        Row row;
        std::string mainLabel;
        bool mainBusy;
        std::optional<std::string> openLabel;
    };
    // Starts from an approval notice and swaps its action and label, so the row is shown to follow
    // those two fields and not the refusal's code.
    auto moveOffer = calloutNotice("readiness_required", true);
    moveOffer.action = Action::move;
    moveOffer.actionLabel = "Move to Doing";
    // Keeps the action but takes its label away: a button without words is not drawn, so this must
    // end with no row.
    auto unlabelled = calloutNotice("blocked", true);
    unlabelled.actionLabel.reset();
    // For "blocked", opening the Task is the action itself, so the board gets one button and the
    // Task page gets none. For an approval the offer shows on both, and "Open KV-42" joins it
    // where opening is offered. While working, the main label is replaced and the open label
    // stays.
    const std::vector<Case> cases = {
        {"open, board", calloutNotice("blocked", true), true, false, Row::openTask, "Open Blockers", false,
         std::nullopt},
        {"open, Task page", calloutNotice("blocked", true), false, false, Row::none, "", false, std::nullopt},
        {"approve, board", calloutNotice("readiness_required", true), true, false, Row::offer, "Approve readiness",
         false, "Open KV-42"},
        {"approve, Task page", calloutNotice("readiness_required", true), false, false, Row::offer,
         "Approve readiness", false, std::nullopt},
        {"approve, working", calloutNotice("readiness_required", true), true, true, Row::offer, "Working", true,
         "Open KV-42"},
        {"move, board", moveOffer, true, false, Row::offer, "Move to Doing", false, "Open KV-42"},
        {"offline", calloutNotice("offline", true), true, false, Row::none, "", false, std::nullopt},
        {"sample data", calloutNotice("sample_read_only", true), true, false, Row::none, "", false, std::nullopt},
        {"not moved", calloutNotice("stage_locked", true), true, false, Row::none, "", false, std::nullopt},
        {"action without label", unlabelled, true, false, Row::none, "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto look = HoldCalloutLook::of(c.notice, c.offersOpenTask, c.working);
        EXPECT_EQ(look.row, c.row);
        EXPECT_EQ(look.mainLabel, c.mainLabel);
        EXPECT_EQ(look.mainBusy, c.mainBusy);
        EXPECT_EQ(look.openLabel, c.openLabel);
        // The heading is the same for each case, with or without a row, because it comes from the
        // stage the Task was headed for.
        EXPECT_EQ(look.heading, "Not moved to Doing");
        EXPECT_EQ(look.spoken, c.notice.spoken());
    }
}

TEST(HoldCalloutLook, EachPrerequisiteIsAChipInOrder)
{
    // The prerequisites are out of number order on purpose: 3, 1, 2 must come back as 3, 1, 2, so
    // sorting them would fail.
    const auto notice = calloutNotice(
        "dependencies_unresolved", false,
        JSONValue::object({{"prerequisites", JSONValue::array({"KV-3", "KV-1", "KV-2"})}}));
    const auto look = HoldCalloutLook::of(notice, true, false);
    EXPECT_EQ(look.chips, (std::vector<HoldCalloutLook::Chip>{
                              {"KV-3", "Open KV-3"}, {"KV-1", "Open KV-1"}, {"KV-2", "Open KV-2"}}));
}

// A callout on virtual time whose actions wait until the test lets them end.
class HoldCalloutTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    test::QtMessageGuard messages;
    int dismissed = 0;
    std::vector<std::string> dismissedIds;
    // Filled as an action starts, not as it ends, so its size counts the presses that got through.
    std::vector<Action> performed;
    std::vector<std::string> opened;
    // Set by a running action; the test ends it.
    std::shared_ptr<bool> release = std::make_shared<bool>(false);

    // The flag is taken by value, so the coroutine's frame holds its own share of it for as long
    // as it waits. It looks again every 100ms of virtual time: setting the flag ends nothing until
    // the executor is advanced by that much.
    static Task<void> waitUntil(std::shared_ptr<bool> flag)
    {
        while (!*flag) co_await sleepFor(100ms);
    }

    // Takes the board's or the Task page's setup and replaces its callbacks. They capture the
    // fixture, so a callout must be gone before the fixture is. The dismiss callback just records,
    // which leaves the callout on screen and usable after it asks to go.
    HoldCallout::Setup setup(bool board = true)
    {
        auto made = board ? HoldCallout::boardSetup() : HoldCallout::pageSetup();
        made.perform = [this](Action action) {
            performed.push_back(action);
            return waitUntil(release);
        };
        made.openPrerequisite = [this](const std::string& name) { opened.push_back(name); };
        made.dismiss = [this](const std::string& noticeId) {
            ++dismissed;
            dismissedIds.push_back(noticeId);
        };
        return made;
    }
    // Runs the executor dry after moving the clock, so that whatever the elapsed timers resume has
    // finished before the next check.
    void advance(std::chrono::milliseconds by)
    {
        executor->advance(by);
        executor->runUntilIdle();
    }
    // Sends the events straight to the callout, so no real pointer is needed and the result is in
    // place when the call returns. sendEvent does not take ownership, which is why the events can
    // live on the stack.
    static void hover(HoldCallout& callout, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(5, 20), QPointF(5, 20), callout.mapToGlobal(QPointF(5, 20)));
            QApplication::sendEvent(&callout, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&callout, &leave);
        }
    }
    void TearDown() override
    {
        *release = true;
        // One second is well past the 100ms between looks at the flag, so an action still waiting
        // ends here, while the fixture's members are alive.
        executor->advance(1s);
        executor->runUntilIdle();
        EXPECT_TRUE(messages.takeMessages().empty());
    }
};

// The pointer comes in before any time passes and stays for 17 seconds, beyond the 14 by which a
// callout left alone has gone. Once it leaves, one second is enough: the lifetime does not begin
// again.
TEST_F(HoldCalloutTest, ItLeavesAfterItsLifetimeButNotWhileThePointerRestsOnIt)
{
    HoldCallout callout(calloutNotice("blocked", true), setup(), executor);
    callout.resize(280, callout.sizeHint().height());
    callout.show();
    executor->runUntilIdle();
    hover(callout, true);
    advance(14s);
    EXPECT_EQ(dismissed, 0);
    advance(3s);
    EXPECT_EQ(dismissed, 0);
    hover(callout, false);
    advance(1s);
    EXPECT_EQ(dismissed, 1);
}

// The keyboard in it keeps it as the pointer does: a screen reader's user reading it, or about to
// press its button, does not lose it from under them.
TEST_F(HoldCalloutTest, ItStaysWhileTheKeyboardIsInIt)
{
    // A widget gets the keyboard only in an active window, so the callout is put in a real window
    // beside another button that can take the focus from it. The window owns both children.
    QWidget window;
    auto* outside = new QPushButton(QStringLiteral("Elsewhere"), &window);
    auto* callout = new HoldCallout(calloutNotice("readiness_required", true), setup(), executor, &window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(outside);
    column->addWidget(callout);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    executor->runUntilIdle();
    ASSERT_NE(callout->mainButton(), nullptr);
    callout->mainButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), callout->mainButton());
    advance(14s);
    advance(5s);
    EXPECT_EQ(dismissed, 0);
    // With the focus outside, nothing holds the callout any more, and the 19 seconds already
    // passed count, so it goes within the next second.
    outside->setFocus(Qt::TabFocusReason);
    advance(1s);
    EXPECT_EQ(dismissed, 1);
}

// Pressed with the keyboard on it, its button keeps the keyboard while the action runs, told busy
// and taking no press, and takes presses again once the action ends.
TEST_F(HoldCalloutTest, ItsButtonKeepsTheKeyboardWhileItsActionRuns)
{
    QWidget window;
    auto* callout = new HoldCallout(calloutNotice("readiness_required", true), setup(), executor, &window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(callout);
    // Gives the focus somewhere to go. Qt moves it on from a widget that becomes disabled, so
    // without a second button the loss this test looks for might not show.
    column->addWidget(new QPushButton(QStringLiteral("Elsewhere"), &window));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    executor->runUntilIdle();
    QAbstractButton* main = callout->mainButton();
    ASSERT_NE(main, nullptr);
    main->setFocus(Qt::TabFocusReason);
    main->click();
    executor->runUntilIdle();
    ASSERT_TRUE(callout->working());
    EXPECT_EQ(QApplication::focusWidget(), main) << "the keyboard was thrown on as the action began";
    // Looks and state are checked apart from the focus: the button has to appear unavailable and
    // report busy while still being the focus widget, which plainly disabling it would not allow.
    EXPECT_FALSE(looksEnabled(*main));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(main)->state().busy);
    // The button still receives the key since it holds the focus, so it is the button that must
    // turn the press away: the count stays at 1.
    QTest::keyClick(main, Qt::Key_Space);
    executor->runUntilIdle();
    EXPECT_EQ(performed.size(), 1U);

    *release = true;
    advance(100ms);
    ASSERT_FALSE(callout->working());
    EXPECT_EQ(QApplication::focusWidget(), main);
    EXPECT_TRUE(looksEnabled(*main));
}

// A notice that takes the place of another (an approval that now offers the move) is made anew
// under the keyboard: the keyboard stays on the button in the same place, the new offer, or on
// Dismiss where the new notice has none; it is not thrown on to whatever follows the callout.
TEST_F(HoldCalloutTest, ANewNoticeKeepsTheKeyboardInTheCallout)
{
    HoldNotice approved = calloutNotice("readiness_required", true);
    approved.id = "approved";
    approved.tone = Tone::positive;
    approved.action = Action::move;
    approved.actionLabel = "Move to Doing";
    struct Case {
        const char* from;
        HoldNotice next;
        const char* heir;
    };
    // Each case names the focused button, the next notice and the button that should inherit the
    // focus. The last one starts on Dismiss and must stay there, even though the new notice has a
    // button of its own to offer.
    const std::vector<Case> cases = {{"offer", approved, "Move to Doing"},
                                     {"open", approved, "Open KV-42"},
                                     {"offer", calloutNotice("offline", true), "Dismiss"},
                                     {"dismiss", calloutNotice("blocked", true), "Dismiss"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.heir);
        QWidget window;
        auto* callout = new HoldCallout(calloutNotice("readiness_required", true), setup(), executor, &window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(callout);
        column->addWidget(new QPushButton(QStringLiteral("Elsewhere"), &window));
        window.resize(420, 300);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        executor->runUntilIdle();
        // Any word other than "offer" or "open" falls through to the Dismiss button, so a misspelt
        // case would quietly test that one.
        QAbstractButton* from = std::string(c.from) == "offer" ? callout->mainButton()
                                : std::string(c.from) == "open" ? callout->openButton()
                                                                : callout->dismissButton();
        ASSERT_NE(from, nullptr);
        from->setFocus(Qt::TabFocusReason);
        // The buttons are made anew here, so "from" must not be used afterwards; the heir is read
        // from the application's focus widget.
        callout->setNotice(c.next);
        QApplication::processEvents();
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(callout->isAncestorOf(focused));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name), c.heir);
    }
}

// A notice told anew while its offer runs, pressed from the keyboard, draws the callout again: the
// keyboard goes to the offer made anew, still heard busy while the same notice's offer runs and
// taking no press, and available once a new notice takes its place or the offer ends.
TEST_F(HoldCalloutTest, TheOfferKeepsTheKeyboardWhenTheNoticeIsToldAnewWhileItRuns)
{
    struct Told {
        const char* name;
        bool sameNotice;
    };
    // Both rounds change the detail, so the callout has something to redraw each time. What
    // differs is the identity: a copy of the first notice is still the one whose offer runs, while
    // a fresh notice is not.
    for (const Told told : {Told{"the same notice, changed", true}, Told{"a new notice", false}}) {
        SCOPED_TRACE(told.name);
        QWidget window;
        const HoldNotice first = calloutNotice("readiness_required", true);
        auto* callout = new HoldCallout(first, setup(), executor, &window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(callout);
        column->addWidget(new QPushButton(QStringLiteral("Elsewhere"), &window));
        window.resize(460, 240);
        executor->runUntilIdle();
        ASSERT_TRUE(callout->mainButton());
        // Pressing through the keyboard helper matters: the focus has to be on the offer when the
        // notice changes, or there would be nothing to keep.
        ASSERT_TRUE(test::pressWithKeyboard(*callout->mainButton()));
        executor->runUntilIdle();
        ASSERT_TRUE(callout->working());
        ASSERT_EQ(performed.size(), 1U);

        HoldNotice next = told.sameNotice ? first : calloutNotice("readiness_required", true);
        next.detail = "Approve it to move it on.";
        callout->setNotice(next);
        QApplication::processEvents();
        // Asked for again, because the button pressed before belongs to the drawing that was
        // replaced.
        QAbstractButton* main = callout->mainButton();
        ASSERT_TRUE(main);
        EXPECT_TRUE(test::keyboardKeptOn(*main, told.sameNotice));
        QTest::keyClick(main, Qt::Key_Space);
        executor->runUntilIdle();
        // For the same notice the press is refused and the count stays 1. For a new notice the
        // offer is available at once, so the press starts a second action while the first still
        // waits, giving 2.
        EXPECT_EQ(performed.size(), told.sameNotice ? 1U : 2U) << "pressed again only once available";

        *release = true;
        // Both actions wait on the same flag, so one step of 100ms ends them together. The flag
        // and the record are then reset, as the next round shares the fixture.
        advance(100ms);
        ASSERT_FALSE(callout->working());
        EXPECT_TRUE(test::keyboardKeptOn(*main, false));
        *release = false;
        performed.clear();
    }
}

TEST_F(HoldCalloutTest, ItStaysWhileItsActionRunsAndSaysItIsWorking)
{
    HoldCallout callout(calloutNotice("readiness_required", true), setup(), executor);
    callout.resize(420, callout.heightForWidth(420));
    callout.show();
    executor->runUntilIdle();
    ASSERT_NE(callout.mainButton(), nullptr);
    ASSERT_NE(callout.openButton(), nullptr);
    EXPECT_EQ(callout.mainButton()->text(), "Approve readiness");
    // The offer's words change in place: neither it nor "Open" beside it moves.
    const auto placed = [&callout] {
        // A change of text asks for a new layout through a posted event. Delivering it here makes
        // the sizes measured the settled ones and not those from before the change.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return std::pair{callout.mainButton()->width(), callout.openButton()->mapTo(&callout, QPoint(0, 0))};
    };
    const auto resting = placed();
    callout.mainButton()->click();
    executor->runUntilIdle();
    EXPECT_EQ(performed, std::vector<Action>{Action::approveReadiness});
    EXPECT_TRUE(callout.working());
    EXPECT_EQ(callout.mainButton()->text(), "Working");
    EXPECT_EQ(placed(), resting);
    // No focus is given to the button in this test, so there is no keyboard to keep and it can be
    // truly disabled.
    EXPECT_FALSE(callout.mainButton()->isEnabled());
    // The open button stays ready while the approval runs.
    EXPECT_TRUE(callout.openButton()->isEnabled());
    EXPECT_EQ(callout.openButton()->text(), "Open KV-42");

    // The running action holds the callout well past its lifetime. When the action ends, that time
    // has been spent, and the callout goes within a second, as it does after the pointer leaves.
    advance(20s);
    EXPECT_EQ(dismissed, 0);
    *release = true;
    advance(100ms);
    EXPECT_FALSE(callout.working());
    EXPECT_EQ(callout.mainButton()->text(), "Approve readiness");
    EXPECT_TRUE(callout.mainButton()->isEnabled());
    EXPECT_EQ(placed(), resting);
    advance(1s);
    EXPECT_EQ(dismissed, 1);
}

// The offer names a stage as the Project calls it: Alt and the letter after an '&' there runs
// nothing, on the first label and on the label it gets back after working.
TEST_F(HoldCalloutTest, AnAmpersandInTheOfferRunsNothingFromTheKeyboard)
{
    // In a Qt button's text an '&' marks the next letter as its shortcut, so "Move to R&D" would
    // answer to Alt+D if handed over as it is.
    auto notice = calloutNotice("readiness_required", true);
    notice.action = Action::move;
    notice.actionLabel = "Move to R&D";
    HoldCallout callout(notice, setup(), executor);
    callout.show();
    callout.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&callout));
    executor->runUntilIdle();
    ASSERT_NE(callout.mainButton(), nullptr);
    // A key's click is animated: the button goes down at once and clicks a moment later.
    const auto pressAltD = [&] {
        // The down state is checked before any waiting, and then 150 real milliseconds pass, since
        // the button's animation runs on Qt's timers and not on the executor.
        QTest::keyClick(&callout, Qt::Key_D, Qt::AltModifier);
        EXPECT_FALSE(callout.mainButton()->isDown());
        QTest::qWait(150);
        executor->runUntilIdle();
    };
    EXPECT_EQ(callout.mainButton()->text(), "Move to R&D");
    pressAltD();
    EXPECT_TRUE(performed.empty());

    // Runs the offer once to take the label through "Working" and back. Setting a button's text
    // sets its shortcut anew, so the second label needs its own check.
    callout.mainButton()->click();
    executor->runUntilIdle();
    *release = true;
    advance(100ms);
    ASSERT_EQ(callout.mainButton()->text(), "Move to R&D");
    // Drops the press made with click(), so that an empty record again means Alt+D did nothing.
    performed.clear();
    pressAltD();
    EXPECT_TRUE(performed.empty());
    // The name must be heard with a single '&', not with any doubling used to keep the shortcut
    // away.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(callout.mainButton())->text(QAccessible::Name), "Move to R&D");
}

// The second notice arrives at 10 seconds. At 20 the callout is still there, since the new notice
// is just 10 seconds old, and by 24 it has asked to go.
TEST_F(HoldCalloutTest, ANewNoticeGetsItsWholeLifetimeAgain)
{
    HoldCallout callout(calloutNotice("blocked", true), setup(), executor);
    callout.show();
    executor->runUntilIdle();
    advance(10s);
    const auto second = calloutNotice("blocked", true);
    callout.setNotice(second);
    advance(10s);
    EXPECT_EQ(dismissed, 0);
    advance(4s);
    // It asks to dismiss the notice it shows, not the one it was made for.
    EXPECT_EQ(dismissedIds, std::vector<std::string>{second.id});
    // The callback did not remove the callout, so its close button still works. The same id is
    // recorded twice, once by the timer and once by the click.
    callout.dismissButton()->click();
    EXPECT_EQ(dismissedIds, (std::vector<std::string>{second.id, second.id}));
}

TEST_F(HoldCalloutTest, ACalloutThatLeavesTheScreenNeverDismissesItself)
{
    // Made on the heap so it can be deleted while its lifetime is running and the pointer rests on
    // it. Whatever still waits on the executor must then leave the destroyed callout alone.
    auto* callout = new HoldCallout(calloutNotice("blocked", true), setup(), executor);
    callout->show();
    executor->runUntilIdle();
    hover(*callout, true);
    advance(5s);
    delete callout;
    advance(30s);
    HoldCallout hidden(calloutNotice("blocked", true), setup(), executor);
    hidden.show();
    executor->runUntilIdle();
    // Hidden but alive is the other way off the screen: here the callout could still call back,
    // and 30 seconds must pass without it doing so.
    hidden.hide();
    advance(30s);
    EXPECT_EQ(dismissed, 0);
}

TEST_F(HoldCalloutTest, TheOfferAndOpenShowTheirWholeTextsSideBySideOrStacked)
{
    struct Case {
        int width;
        bool working;
        bool stacked;
    };
    // 200 is a board card's width; "Approve readiness" and "Open KV-42" need more than that.
    const std::vector<Case> cases = {{420, false, false}, {200, false, true}, {200, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        HoldCallout callout(calloutNotice("readiness_required", true), setup(), executor);
        // The height depends on the width, because stacked buttons need more of it. It is worked
        // out again after the press, as the new label may alter it.
        callout.resize(c.width, callout.heightForWidth(c.width));
        callout.show();
        executor->runUntilIdle();
        if (c.working) {
            callout.mainButton()->click();
            executor->runUntilIdle();
        }
        callout.resize(c.width, callout.heightForWidth(c.width));
        QApplication::processEvents();
        EXPECT_EQ(callout.actionsStacked(), c.stacked);
        QAbstractButton* main = callout.mainButton();
        QAbstractButton* open = callout.openButton();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(main->text(), c.working ? "Working" : "Approve readiness");
        for (QAbstractButton* button : {main, open}) {
            EXPECT_TRUE(button->isVisibleTo(&callout));
            // A button at least as wide as its hint has room for its whole text, so this fails if
            // words are cut to fit the card.
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            const QRect inCallout(button->mapTo(&callout, QPoint(0, 0)), button->size());
            // Keeps 12 pixels clear at the left, right and bottom, leaving 176 of a 200-pixel card
            // for the buttons. The top is not held to a margin.
            EXPECT_TRUE(callout.rect().adjusted(12, 0, -12, -12).contains(inCallout)) << button->text().toStdString();
        }
        const QRect mainAt(main->mapTo(&callout, QPoint(0, 0)), main->size());
        const QRect openAt(open->mapTo(&callout, QPoint(0, 0)), open->size());
        EXPECT_FALSE(mainAt.intersects(openAt));
        if (c.stacked) {
            EXPECT_EQ(mainAt.left(), openAt.left());
            // bottom() is the last row of pixels inside the rectangle, so a strictly smaller value
            // means the open button starts below the main one without sharing a row.
            EXPECT_LT(mainAt.bottom(), openAt.top());
        } else {
            EXPECT_EQ(mainAt.top(), openAt.top());
        }
        *release = true;
        executor->advance(1s);
        executor->runUntilIdle();
        *release = false;
    }
}

// Every callout's close cross is heard as "Dismiss" inside the group the notice names, which the
// focus comes into first: the notice it drops is heard just before it, and not again after its
// name. A notice shown anew names the group by its own words.
TEST_F(HoldCalloutTest, EachDismissIsHeardInTheNoticeItDrops)
{
    HoldCallout blocked(calloutNotice("blocked", true), setup(), executor);
    HoldCallout readiness(calloutNotice("readiness_required", true), setup(), executor);
    // Gives the name and the description separately, since the notice's words belong in the
    // group's name and must not turn up in the Dismiss button's description.
    const auto heard = [](QWidget& view) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
        return std::pair{face->text(QAccessible::Name).toStdString(), face->text(QAccessible::Description).toStdString()};
    };
    const auto title = [](const HoldCallout& callout) { return HoldCalloutLook::of(callout.notice(), true, false).title; };
    for (HoldCallout* callout : {&blocked, &readiness}) {
        EXPECT_EQ(heard(*callout->dismissButton()), std::pair(std::string("Dismiss"), std::string()));
        EXPECT_NE(heard(*callout).first.find(title(*callout)), std::string::npos) << heard(*callout).first;
    }
    // Without this the check after setNotice would prove nothing: if both titles were equal, the
    // old name would pass for the new one.
    EXPECT_NE(title(blocked), title(readiness));
    blocked.setNotice(calloutNotice("readiness_required", true));
    EXPECT_NE(heard(blocked).first.find(title(readiness)), std::string::npos);
    EXPECT_EQ(heard(*blocked.dismissButton()).second, std::string());
}

TEST_F(HoldCalloutTest, ButtonsCallTheScreensActions)
{
    // The board's single open button, the prerequisites and the close cross.
    HoldCallout board(calloutNotice("dependencies_unresolved", true,
                                    JSONValue::object({{"prerequisites", JSONValue::array({"KV-3", "KV-1"})}})),
                      setup(), executor);
    board.show();
    executor->runUntilIdle();
    // Opening the Task is this notice's own action, so it takes the main button's place and there
    // is no second button for it.
    EXPECT_EQ(board.openButton(), nullptr);
    ASSERT_NE(board.mainButton(), nullptr);
    EXPECT_EQ(board.mainButton()->text(), "Open to override");
    board.mainButton()->click();
    const auto chips = board.chipButtons();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[1]->toolTip(), "Open KV-1");
    // The chips are pressed in reverse, so the record must read KV-1, KV-3: each chip opens its
    // own prerequisite and not the first or the next in line.
    chips[1]->click();
    chips[0]->click();
    board.dismissButton()->click();
    executor->runUntilIdle();
    EXPECT_EQ(performed, std::vector<Action>{Action::openTask});
    EXPECT_EQ(opened, (std::vector<std::string>{"KV-1", "KV-3"}));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(board.accessibleName().toStdString(), board.notice().spoken());
    EXPECT_EQ(board.pointerReserve(), 7);

    // The Task page offers no way to the page it is on.
    HoldCallout page(calloutNotice("blocked", true), setup(false), executor);
    // The sole action of a blocked notice is to open the Task, so on the Task's own page no button
    // is left. An approval keeps its offer there and loses just the open button.
    EXPECT_EQ(page.mainButton(), nullptr);
    EXPECT_EQ(page.pointerReserve(), 0);
    HoldCallout pageOffer(calloutNotice("readiness_required", true), setup(false), executor);
    ASSERT_NE(pageOffer.mainButton(), nullptr);
    EXPECT_EQ(pageOffer.openButton(), nullptr);
}

} // namespace
} // namespace kestrove::app
