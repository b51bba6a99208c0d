#include "Kestrove/Knowledge/DecisionPopover.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

using namespace std::chrono_literals;

TEST(DecisionPopoverFace, TheFieldAndTheActionFollowTheKindOfTextAskedFor)
{
    struct Case {
        bool primary;
        bool requiresNote;
        std::string_view note;
        bool working;
        DecisionPopoverFace face;
    };
    const Case cases[] = {
        // A required answer holds a primary action back until something but blanks is typed.
        {true, true, "", false, {"Answer", "The answer", "Answer it", false}},
        {true, true, " \n\t\u00A0\u2028", false, {"Answer", "The answer", "Answer it", false}},
        {true, true, " x ", false, {"Answer", "The answer", "Answer it", true}},
        {true, true, " x ", true, {"Answer", "The answer", "Saving", false}},
        // A secondary action never waits for text.
        {false, true, "", false, {"Answer", "The answer", "Answer it", true}},
        {false, true, "", true, {"Answer", "The answer", "Saving", false}},
        // An optional note never holds the action back.
        {true, false, "", false, {"Note (optional)", "Why", "Answer it", true}},
        {false, false, "", false, {"Note (optional)", "Why", "Answer it", true}},
        {true, false, "because", true, {"Note (optional)", "Why", "Saving", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.primary << c.requiresNote << " '" << c.note << "' " << c.working);
        const DecisionPopoverSetup setup{"Question", "Why it matters", "Answer it", c.primary, c.requiresNote, {}};
        EXPECT_EQ(decisionPopoverFace(setup, c.note, c.working), c.face);
    }
}

// What perform was handed, and a switch that makes it wait on the virtual clock first.
struct DecisionPerformLog {
    std::vector<std::string> texts;
    int finished = 0;
};

Task<void> performDecisionSlowly(std::shared_ptr<DecisionPerformLog> log, std::string text)
{
    log->texts.push_back(std::move(text));
    co_await sleepFor(2s);
    ++log->finished;
}

class DecisionPopoverTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<DecisionPerformLog> log = std::make_shared<DecisionPerformLog>();
    test::QtMessageGuard messages;

    std::unique_ptr<DecisionPopover> make(bool primary, bool requiresNote)
    {
        DecisionPopoverSetup setup{"Answer the question", "The agents wait for this.", "Answer", primary,
                                   requiresNote, [log = log](std::string text) {
                                       return performDecisionSlowly(log, std::move(text));
                                   }};
        auto popover = std::make_unique<DecisionPopover>(std::move(setup), executor);
        popover->show();
        return popover;
    }
    static void type(DecisionPopover& popover, const QString& text)
    {
        QTest::keyClicks(popover.field()->textEdit(), text);
    }
    void TearDown() override
    {
        executor->runUntilIdle();
        EXPECT_TRUE(messages.takeMessages().empty());
    }
};

TEST_F(DecisionPopoverTest, AnAnswerWaitsForTextSavesTheTrimmedTextAndKeepsItAfterwards)
{
    auto popover = make(true, true);
    StyledButton* action = popover->actionButton();
    EXPECT_TRUE(isDefaultAction(*action));
    EXPECT_FALSE(action->isEnabled());
    type(*popover, QStringLiteral("   "));
    EXPECT_FALSE(action->isEnabled()) << "blanks are no answer";
    type(*popover, QStringLiteral("Weekly  "));
    ASSERT_TRUE(action->isEnabled());

    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_TRUE(popover->working());
    EXPECT_EQ(action->text(), QStringLiteral("Saving"));
    EXPECT_FALSE(looksEnabled(*action));
    executor->runUntilIdle();
    EXPECT_EQ(log->texts, std::vector<std::string>{"Weekly"});

    // A second press while saving starts nothing.
    popover->press();
    QTest::mouseClick(action, Qt::LeftButton);
    executor->advance(1s);
    EXPECT_EQ(log->texts.size(), 1u);
    EXPECT_EQ(action->text(), QStringLiteral("Saving"));

    executor->advance(1s);
    EXPECT_EQ(log->finished, 1);
    EXPECT_FALSE(popover->working());
    EXPECT_EQ(action->text(), QStringLiteral("Answer"));
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(popover->note(), "   Weekly  ") << "the typed text stays";
    EXPECT_TRUE(popover->isVisible()) << "closing belongs to the creator";
}

// Pressed from the keyboard, the button keeps it while the answer is saved, heard busy; Return there
// or in the field starts nothing more, and the keyboard is still on the button once it is saved.
TEST_F(DecisionPopoverTest, TheButtonPressedFromTheKeyboardKeepsItWhileSaving)
{
    auto popover = make(true, true);
    type(*popover, QStringLiteral("Weekly"));
    StyledButton* action = popover->actionButton();
    ASSERT_TRUE(test::pressWithKeyboard(*action));
    executor->runUntilIdle();
    ASSERT_TRUE(popover->working());
    EXPECT_TRUE(test::keyboardKeptOn(*action, true));
    QTest::keyClick(action, Qt::Key_Return);
    QTest::keyClick(action, Qt::Key_Space);
    QTest::keyClick(popover->field()->textEdit(), Qt::Key_Return);
    executor->advance(1s);
    EXPECT_EQ(log->texts, std::vector<std::string>{"Weekly"});

    executor->advance(1s);
    ASSERT_EQ(log->finished, 1);
    EXPECT_TRUE(test::keyboardKeptOn(*action, false));
}

TEST_F(DecisionPopoverTest, ASecondaryActionConfirmsAnEmptyNote)
{
    auto popover = make(false, true);
    EXPECT_EQ(popover->field()->textEdit()->placeholderText(), QStringLiteral("The answer"));
    ASSERT_TRUE(popover->actionButton()->isEnabled());
    // Return presses the action from the field.
    QApplication::setActiveWindow(popover.get());
    popover->field()->focusInput();
    QTest::keyClick(popover->field()->textEdit(), Qt::Key_Return);
    executor->advance(2s);
    EXPECT_EQ(log->texts, std::vector<std::string>{""});
    EXPECT_EQ(log->finished, 1);
    EXPECT_TRUE(popover->actionButton()->isEnabled());
}

TEST_F(DecisionPopoverTest, APopoverClosedWhileSavingIsLeftAloneWhenTheWorkEnds)
{
    auto popover = make(true, false);
    popover->press();
    executor->runUntilIdle();
    ASSERT_EQ(log->texts.size(), 1u);
    popover.reset();
    // The work goes on and ends without reaching the deleted form (ASan would say so).
    executor->advance(2s);
    EXPECT_EQ(log->finished, 1);
}

// Opened to answer a question, the popover is told as a dialog named by its title and holds the
// keys, its field waiting to be reached by Tab; Escape closes it and the focus goes back to what
// opened it. Its button waits for an answer, so the popover itself takes the focus, where the focus
// told would stay on the button beneath while the keys went to the popover.
TEST_F(DecisionPopoverTest, OpenedItIsHeardByItsTitleTabReachesItsFieldAndEscapeGivesTheFocusBack)
{
    QWidget window;
    auto* anchor = new QPushButton(QStringLiteral("Answer"), &window);
    anchor->setFocusPolicy(Qt::StrongFocus);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    anchor->setFocus(Qt::TabFocusReason);

    QPointer<DecisionPopover> popover = make(true, true).release();
    popover->hide();
    const auto shown = spawn(executor, presentPopover(popover, anchor));
    executor->runUntilIdle();
    ASSERT_TRUE(popover && popover->isVisible());

    // The focus told is the dialog's: the field takes no focus by itself.
    EXPECT_EQ(QApplication::focusWidget(), popover.data());
    const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(popover.data());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Dialog);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Answer the question"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), popover->field()->textEdit());
    type(*popover, QStringLiteral("Weekly"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), popover->actionButton());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    executor->runUntilIdle();
    EXPECT_TRUE(shown.done());
    EXPECT_TRUE(log->texts.empty()) << "Escape sends nothing";
    EXPECT_EQ(QApplication::focusWidget(), anchor);
}

} // namespace
} // namespace kestrove::app
