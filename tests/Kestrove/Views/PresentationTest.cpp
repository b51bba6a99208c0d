/*
 * Checks sheets and popovers that a coroutine presents and then awaits, and the function that
 * places a popover beside its anchor. Small coroutines await one presentation each and store the
 * result in a shared outcome; a test spawns one on a hand-driven executor, runs it until it waits,
 * ends the presentation in some way and runs the executor again to read the result. Closing
 * without an answer yields an empty answer, while cancelling the task yields an exception and no
 * outcome. Unless deleted with their parent, presented widgets go by deferred deletion, so a test
 * flushes those events before it expects them gone.
 */
#include "Kestrove/Views/Presentation.h"

#include "Kestrove/Controls/MessageSheet.h"
#include "KestroveKit/Async/Async.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kestrove::app {
namespace {

using PresentedAnswer = std::optional<std::optional<std::string>>;

// The outcome has two layers: the outer optional stays empty until the await returns, the inner
// one is the answer, or empty if none was given. A cancelled await throws before the assignment
// and leaves the outer layer empty. The answer is taken by value, yet what a test gives through
// its own object arrives here, so copies of an Answer share their state.
Task<void> awaitSheetAnswer(QDialog* dialog, Answer<std::string> answer, std::shared_ptr<PresentedAnswer> out)
{
    *out = co_await presentSheet(dialog, answer);
}

// The popover counterpart, with the same two-layer outcome; it also needs the anchor that the
// popover opens from.
Task<void> awaitPopoverAnswer(QWidget* popover, QWidget* anchor, Answer<std::string> answer,
                              std::shared_ptr<PresentedAnswer> out)
{
    *out = co_await presentPopover(popover, anchor, answer);
}

// A field that takes the focus as it shows, as one that asks for it does.
class FocusingField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void showEvent(QShowEvent* event) override
    {
        QLineEdit::showEvent(event);
        // This comes during the show itself, so the field already has its claim on the focus when
        // the popover settles where the focus goes.
        setFocus(Qt::OtherFocusReason);
    }
};

// No event loop runs between the steps of a test, so objects passed to deleteLater() would linger.
// Sending the posted DeferredDelete events deletes them now; the null receiver means those of
// every object.
void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Holds a shown window, an executor that moves only when told to, and the outcome that the
// awaiting coroutines write to. The window is owned by a unique_ptr so that a test can destroy it
// in the middle of an await.
class PresentationTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::shared_ptr<PresentedAnswer> outcome = std::make_shared<PresentedAnswer>();
    Answer<std::string> answer;
    test::QtMessageGuard messages;

    PresentationTest()
    {
        window->resize(500, 400);
        window->show();
    }
    void TearDown() override
    {
        // Flushed before the messages are read, so that a warning raised while a widget is being
        // deleted counts as well.
        deleteLaterNow();
        EXPECT_TRUE(messages.takeMessages().empty());
    }
};

// One way for a sheet to end. The function gets the live dialog, its parent and the answer to give
// through; an empty expected value means the await returns without an answer.
struct SheetEnding {
    const char* name;
    std::function<void(QDialog&, QWidget&, Answer<std::string>&)> end;
    std::optional<std::string> expected;
};

TEST_F(PresentationTest, ASheetIsAwaitedToItsEndHoweverItCloses)
{
    const std::vector<SheetEnding> endings{
        {"accepted with an answer",
         [](QDialog& dialog, QWidget&, Answer<std::string>& given) {
             // The answer goes in before the dialog closes, since closing is what ends the await.
             given.give("Ship it");
             dialog.accept();
         },
         "Ship it"},
        {"done(Accepted) with an answer given on the way",
         [](QDialog& dialog, QWidget&, Answer<std::string>& given) {
             // Giving twice keeps the later value.
             given.give("first");
             given.give("second");
             dialog.done(QDialog::Accepted);
         },
         "second"},
        {"rejected after an answer", [](QDialog& dialog, QWidget&, Answer<std::string>& given) {
             // A rejected dialog drops what was given, so an answer counts only together with
             // acceptance.
             given.give("typed, then cancelled");
             dialog.reject();
         }, std::nullopt},
        {"Escape", [](QDialog& dialog, QWidget&, Answer<std::string>&) { QTest::keyClick(&dialog, Qt::Key_Escape); },
         std::nullopt},
        {"the window's close button", [](QDialog& dialog, QWidget&, Answer<std::string>&) { dialog.close(); },
         std::nullopt},
        {"hidden", [](QDialog& dialog, QWidget&, Answer<std::string>&) { dialog.hide(); }, std::nullopt},
        {"deleted", [](QDialog& dialog, QWidget&, Answer<std::string>&) { delete &dialog; }, std::nullopt},
        {"its parent deleted", [](QDialog&, QWidget& parent, Answer<std::string>&) { delete &parent; },
         std::nullopt},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Each ending gets a parent of its own, because one of them deletes it; the fixture's
        // window must outlast the loop.
        auto* parent = new QWidget(window.get());
        // The QPointer turns null when the dialog is deleted, by whichever route, so it can be
        // tested after any ending.
        QPointer<QDialog> dialog = new QDialog(parent);
        Answer<std::string> given;
        *outcome = std::nullopt;
        const auto handle = spawn(executor, awaitSheetAnswer(dialog, given, outcome));
        // Runs the coroutine up to its wait, which is what puts the sheet on the screen.
        executor->runUntilIdle();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(handle.done());

        // The dialog or its parent may be gone when this returns, so from here on the dialog is
        // reached only through the QPointer and the parent not at all.
        ending.end(*dialog, *parent, given);
        executor->runUntilIdle();
        ASSERT_TRUE(handle.done());
        // Closing without an answer is an ordinary return, even when the dialog was deleted; only
        // cancellation throws.
        EXPECT_NO_THROW(handle.result());
        ASSERT_TRUE(outcome->has_value());
        // The first star goes through the shared pointer, the second through the outer optional,
        // which leaves the answer itself to compare.
        EXPECT_EQ(**outcome, ending.expected);
        deleteLaterNow();
        EXPECT_FALSE(dialog); // a presented sheet is not left behind
    }
}

TEST_F(PresentationTest, CancellingTheAwaitingTaskClosesTheSheet)
{
    QPointer<QDialog> dialog = new QDialog(window.get());
    const auto handle = spawn(executor, awaitSheetAnswer(dialog, answer, outcome));
    executor->runUntilIdle();
    ASSERT_TRUE(dialog && dialog->isVisible());
    handle.cancel();
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_THROW(handle.result(), Cancelled);
    // An empty outer layer is what tells a cancelled await from a dismissed sheet, which would
    // have stored an empty answer.
    EXPECT_FALSE(outcome->has_value());
    // The sheet is hidden by now but still exists; its deletion is only posted and takes effect at
    // the flush below.
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isVisible());
    deleteLaterNow();
    EXPECT_FALSE(dialog);

    // A task cancelled before it presents never shows its sheet.
    QPointer<QDialog> late = new QDialog(window.get());
    const auto refused = spawn(executor, awaitSheetAnswer(late, answer, outcome));
    // Cancelled before the executor has been run. The dialog must still be disposed of, although
    // its parent window lives on and would otherwise keep it.
    refused.cancel();
    executor->runUntilIdle();
    EXPECT_THROW(refused.result(), Cancelled);
    deleteLaterNow();
    EXPECT_FALSE(late);
}

TEST_F(PresentationTest, AnExecutorGoingAwayMidAwaitTakesTheSheetDown)
{
    QPointer<QDialog> dialog = new QDialog(window.get());
    {
        auto doomed = std::make_shared<ManualExecutor>();
        // The handle is dropped at once and the sheet still shows afterwards, so letting go of a
        // handle does not cancel its task.
        spawn(doomed, awaitSheetAnswer(dialog, answer, outcome));
        doomed->runUntilIdle();
        ASSERT_TRUE(dialog && dialog->isVisible());
    }
    // The test's reference to the executor ended with the block. The waiting coroutine is not run
    // any further, yet the sheet has been hidden and is due for deletion.
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isVisible());
    deleteLaterNow();
    EXPECT_FALSE(dialog);
}

// The flag is set only after the await returns, so it stays false for as long as the message is
// up.
Task<void> awaitMessage(QWidget* parent, std::shared_ptr<bool> closed)
{
    co_await presentMessageSheet(parent, "Check for Updates", "Kestrove is up to date.");
    *closed = true;
}

TEST_F(PresentationTest, TheMessageSheetIsAwaitedUntilItsButton)
{
    auto closed = std::make_shared<bool>(false);
    spawn(executor, awaitMessage(window.get(), closed));
    executor->runUntilIdle();
    // The sheet is created inside presentMessageSheet, so the test has to look it up among the
    // window's children.
    auto* sheet = window->findChild<MessageSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    sheet->findChild<QPushButton*>("okButton")->click();
    executor->runUntilIdle();
    EXPECT_TRUE(*closed);
}

TEST_F(PresentationTest, APopoverOpensBelowItsAnchorAndAnswersOrIsDismissed)
{
    auto* anchor = new QPushButton(QStringLiteral("Move"), window.get());
    anchor->setGeometry(40, 30, 80, 24);
    anchor->show();

    // Answered by one of its controls.
    QPointer<QWidget> popover = new QWidget;
    auto* choice = new QPushButton(QStringLiteral("Done"), popover);
    choice->setObjectName("choice");
    // The popover is the connection's context object, so the connection ends with it, and the
    // captured QPointer does not keep it alive.
    QObject::connect(choice, &QPushButton::clicked, popover, [this, popover] {
        answer.give("Done");
        popover->close();
    });
    const auto handle = spawn(executor, awaitPopoverAnswer(popover, anchor, answer, outcome));
    executor->runUntilIdle();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->windowType(), Qt::Popup);
    // The popover was made without a parent; presenting it puts it under its anchor, which ties
    // its lifetime to the anchor's window.
    EXPECT_EQ(popover->parentWidget(), anchor);
    // Popups are placed in global coordinates, so the anchor's bottom left corner is mapped to the
    // screen before the gap of 4 is added.
    const QPoint anchorBottomLeft = anchor->mapToGlobal(QPoint(0, anchor->height()));
    EXPECT_EQ(popover->geometry().topLeft(), anchorBottomLeft + QPoint(0, 4));
    choice->click();
    executor->runUntilIdle();
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(*outcome, std::optional<std::string>("Done"));
    deleteLaterNow();
    EXPECT_FALSE(popover);

    // Dismissed with Escape: no answer.
    QPointer<QWidget> dismissed = new QWidget;
    // The same Answer object carried "Done" for the first popover, so the empty result expected
    // here also shows that an old answer does not leak into the next presentation.
    const auto second = spawn(executor, awaitPopoverAnswer(dismissed, anchor, answer, outcome));
    executor->runUntilIdle();
    ASSERT_TRUE(dismissed && dismissed->isVisible());
    QTest::keyClick(dismissed, Qt::Key_Escape);
    executor->runUntilIdle();
    ASSERT_TRUE(second.done());
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ(**outcome, std::nullopt);

    // Its anchor's window going away ends the await too.
    QPointer<QWidget> orphan = new QWidget;
    const auto third = spawn(executor, awaitPopoverAnswer(orphan, anchor, answer, outcome));
    executor->runUntilIdle();
    ASSERT_TRUE(orphan && orphan->isVisible());
    // Deletes the anchor with its window, and the popover as the anchor's child. That happens at
    // once, so no flush is needed before the pointer is checked.
    window.reset();
    EXPECT_FALSE(orphan);
    executor->runUntilIdle();
    ASSERT_TRUE(third.done());
    EXPECT_NO_THROW(third.result());
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ(**outcome, std::nullopt);
}

// A popover takes the focus as it opens, on its first control that Tab reaches (a field only where
// it asks for the focus itself), so that a screen reader hears it at once; closed, it gives the
// focus back to what opened it, even when a screen reader pressed that while the keyboard was
// elsewhere.
TEST_F(PresentationTest, APopoverTakesTheFocusOnItsFirstControlAndGivesItBackToItsAnchor)
{
    auto* anchor = new QPushButton(QStringLiteral("Open"), window.get());
    // A push button takes its default focus policy from the platform's style, so it is set
    // outright to keep the focus checks independent of that.
    anchor->setFocusPolicy(Qt::StrongFocus);
    anchor->setGeometry(40, 30, 80, 24);
    anchor->show();
    auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"), window.get());
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->setGeometry(40, 80, 80, 24);
    elsewhere->show();
    window->activateWindow();
    // Without an active window no widget would hold the keyboard focus, and the checks below would
    // have nothing to read.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        const char* name;
        bool focusesItsField;
        const char* expected;
    } cases[] = {{"a field that waits", false, "done"}, {"a field that asks", true, "field"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The keyboard starts away from the anchor, so finding the focus on the anchor at the end
        // cannot be a mere return to where it was.
        elsewhere->setFocus(Qt::TabFocusReason);
        QPointer<QWidget> popover = new QWidget;
        new QLabel(QStringLiteral("Review"), popover);
        auto* skipped = new QPushButton(QStringLiteral("Not now"), popover);
        // The label takes no focus and this button is disabled, so neither may be chosen although
        // both come before the field and the Done button.
        skipped->setEnabled(false);
        auto* field = c.focusesItsField ? new FocusingField(popover) : new QLineEdit(popover);
        field->setObjectName(QStringLiteral("field"));
        auto* done = new QPushButton(QStringLiteral("Done"), popover);
        done->setObjectName(QStringLiteral("done"));
        auto* column = new QVBoxLayout(popover);
        // Only direct children go into the column, in the order they were made, so a line edit's
        // inner widgets stay where they are.
        for (QWidget* view : popover->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) column->addWidget(view);
        const auto handle = spawn(executor, awaitPopoverAnswer(popover, anchor, answer, outcome));
        executor->runUntilIdle();
        ASSERT_TRUE(popover && popover->isVisible());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.expected);
        // Sent to the focused control rather than to the popover, so Escape has to close the
        // popover from inside it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        executor->runUntilIdle();
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(QApplication::focusWidget(), anchor);
        deleteLaterNow();
    }
}

// Orca announces a popover as it opens: a dialog named as it names itself, else by what opened it.
TEST_F(PresentationTest, APopoverIsHeardAsADialogNamedByItselfOrByItsAnchor)
{
    auto* anchor = new QPushButton(QStringLiteral("Add update\u2026"), window.get());
    anchor->setGeometry(40, 30, 100, 24);
    anchor->show();
    const struct {
        const char* name;
        QString own;
        QString heard;
    } cases[] = {{"untitled", {}, QStringLiteral("Add update\u2026")},
                 {"titled", QStringLiteral("Resolve Blocker"), QStringLiteral("Resolve Blocker")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> popover = new QWidget;
        // The untitled case leaves the popover without a name of its own, so the anchor's text is
        // what must be heard.
        popover->setAccessibleName(c.own);
        auto* column = new QVBoxLayout(popover);
        column->addWidget(new QPushButton(QStringLiteral("Done"), popover));
        const auto handle = spawn(executor, awaitPopoverAnswer(popover, anchor, answer, outcome));
        executor->runUntilIdle();
        ASSERT_TRUE(popover && popover->isVisible());
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(popover.data());
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Dialog);
        EXPECT_EQ(face->text(QAccessible::Name), c.heard);
        popover->close();
        executor->runUntilIdle();
        ASSERT_TRUE(handle.done());
        deleteLaterNow();
    }
}

TEST(PopoverGeometry, BelowTheAnchorUnlessOnlyAboveHasRoomAndAlwaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QSize size;
        QRect anchor;
        QPoint expected;
    };
    // The gap is 4. Below: 100 + 20 + 4 = 124. At 740 a popover below would end at 864, past 800,
    // so it goes above: 740 - 4 - 100 = 636. One 500 high fits neither side of the anchor at 300;
    // below has 476 against 296 above, so it stays below and is pulled up to 800 - 500 = 300.
    // Sideways, 900 + 200 passes 1000, giving 800, and a popover of 1200 stops at 0 rather than
    // -200.
    const Case cases[] = {
        {"below, leading edges aligned", {200, 100}, {100, 100, 80, 20}, {100, 124}},
        {"above when the bottom has no room", {200, 100}, {100, 740, 80, 20}, {100, 636}},
        {"below, clamped, when neither side has room but below has more", {200, 500}, {100, 300, 80, 20}, {100, 300}},
        {"moved left to stay on the screen", {200, 100}, {900, 100, 80, 20}, {800, 124}},
        {"never past the screen's leading edge", {1200, 100}, {900, 100, 80, 20}, {0, 124}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size must come back unchanged, even when it is larger than the screen.
        EXPECT_EQ(popoverGeometry(c.size, c.anchor, screen), QRect(c.expected, c.size));
    }
}

TEST(PopoverGeometry, LeadingStandsBeforeTheAnchorCentredOnItUnlessOnlyAfterHasRoom)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QSize size;
        QRect anchor;
        QPoint expected;
    };
    // Before the anchor: 600 - 4 - 300 = 296 across, and centred on the middle at 316, 316 - 50 =
    // 266 down. An anchor at 100 has no room for 304 before it, so the popover goes after: 100 +
    // 200 + 4 = 304. Near the top, 26 - 50 = -24 is held at 0; near the bottom, 790 - 50 = 740
    // would end at 840 and is held at 700.
    const Case cases[] = {
        {"before the anchor, centred on its middle", {300, 100}, {600, 300, 200, 32}, {296, 266}},
        {"after it when only the trailing side has room", {300, 100}, {100, 300, 200, 32}, {304, 266}},
        {"kept on the screen at the top", {300, 100}, {600, 10, 200, 32}, {296, 0}},
        {"kept on the screen at the bottom", {300, 100}, {600, 780, 200, 20}, {296, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(popoverGeometry(c.size, c.anchor, screen, PopoverEdge::leading), QRect(c.expected, c.size));
    }
    // Above prefers the other side, and gives way the same.
    EXPECT_EQ(popoverGeometry({200, 100}, {100, 300, 80, 20}, screen, PopoverEdge::above), QRect(QPoint(100, 196), QSize(200, 100)));
    // Above would start at 50 - 4 - 100 = -54, off the screen, so it drops below: 50 + 20 + 4 =
    // 74.
    EXPECT_EQ(popoverGeometry({200, 100}, {100, 50, 80, 20}, screen, PopoverEdge::above), QRect(QPoint(100, 74), QSize(200, 100)));
    // Below is the plain placement.
    EXPECT_EQ(popoverGeometry({200, 100}, {100, 100, 80, 20}, screen, PopoverEdge::below),
              popoverGeometry({200, 100}, {100, 100, 80, 20}, screen));
}

} // namespace
} // namespace kestrove::app
