#include "Kestrove/TaskPage/AIAdjustmentNote.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Platform/Calendar.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "Kestrove/Platform/BusyHold.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/WatchChange.h"


#include <QApplication>

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

AIAdjustment aiNoteTestAdjustment(bool canRestore, std::optional<std::string> description = "As typed")
{
    AIAdjustment adjustment;
    adjustment.adjustedAt = *platform::parseISO8601("2026-03-03T10:00:00Z");
    adjustment.originalTitle = "fix backlog order";
    adjustment.originalDescription = std::move(description);
    adjustment.canRestore = canRestore;
    return adjustment;
}

TEST(AIAdjustmentNoteFace, ButtonsAndTheEditedLineFollowRightsAndState)
{
    const auto calendar = *platform::Calendar::zone("UTC");
    const struct {
        bool showsTyped, canEdit, canRestore;
        std::string toggle;
        bool putBack, editedSince;
    } cases[] = {
        {false, true, true, "Show what was typed", true, false},
        {false, false, true, "Show what was typed", false, false},
        {false, true, false, "Show what was typed", false, false},
        {true, true, true, "Hide what was typed", true, false},
        {true, false, true, "Hide what was typed", false, false},
        {true, true, false, "Hide what was typed", false, true},
        {true, false, false, "Hide what was typed", false, true},
    };
    for (const auto& c : cases) {
        const auto face = app::aiAdjustmentNoteFace(aiNoteTestAdjustment(c.canRestore), c.canEdit, c.showsTyped,
                                                    false, calendar, "en_GB");
        EXPECT_EQ(face.toggle, c.toggle);
        EXPECT_EQ(face.showsPutBack, c.putBack) << c.showsTyped << c.canEdit << c.canRestore;
        EXPECT_EQ(face.showsEditedSince, c.editedSince) << c.showsTyped << c.canEdit << c.canRestore;
    }
    const auto face = app::aiAdjustmentNoteFace(aiNoteTestAdjustment(true, ""), true, true, true, calendar, "en_GB");
    EXPECT_EQ(face.sentence,
              "Claude rewrote the title and description on 3 Mar so anyone on the Project can pick this up.");
    EXPECT_EQ(face.typedDescription, std::nullopt) << "an empty description reads as none typed";
    EXPECT_TRUE(face.putBackBusy);
}

class AIAdjustmentNoteTest : public AppModelTest {};

TEST_F(AIAdjustmentNoteTest, PutBackSendsOneRequestAndAFailureEnablesItAgain)
{
    enterWorkspace();
    app::AIAdjustmentNote note(*model, 5, true, aiNoteTestAdjustment(true));
    note.toggleTyped();
    EXPECT_TRUE(note.showsTyped());
    EXPECT_FALSE(note.typedBlock()->isHidden());
    note.putBack();
    note.putBack();
    EXPECT_FALSE(note.putBackButton()->isEnabled());
    run();
    EXPECT_EQ(sent(HTTPMethod::delete_, "tasks/5/clarification"), 1U);
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "tasks/5/clarification", 503));
    run();
    EXPECT_FALSE(note.restoring());
    EXPECT_TRUE(note.putBackButton()->isEnabled());
    EXPECT_FALSE(toastTexts().empty());

    note.setTask(5, false, aiNoteTestAdjustment(true));
    EXPECT_TRUE(note.putBackButton()->isHidden());
    note.putBack();
    run();
    EXPECT_EQ(sent(HTTPMethod::delete_, "tasks/5/clarification"), 1U) << "a reader cannot put the wording back";
}

// Put back pressed from the keyboard waits with the keyboard on it, looking and acting disabled;
// a failure leaves it there, enabled again.
TEST_F(AIAdjustmentNoteTest, PutBackPressedFromTheKeyboardKeepsTheKeyboardWhileItRuns)
{
    enterWorkspace();
    QWidget window;
    auto* note = new app::AIAdjustmentNote(*model, 5, true, aiNoteTestAdjustment(true), &window);
    window.resize(700, 300);
    ASSERT_TRUE(pressWithKeyboard(*note->putBackButton()));
    run();
    ASSERT_TRUE(note->restoring());
    EXPECT_EQ(QApplication::focusWidget(), note->putBackButton());
    EXPECT_FALSE(app::looksEnabled(*note->putBackButton()));
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "tasks/5/clarification", 503));
    run();
    EXPECT_FALSE(note->restoring());
    EXPECT_EQ(QApplication::focusWidget(), note->putBackButton());
    EXPECT_TRUE(app::looksEnabled(*note->putBackButton()));
}

TEST_F(AIAdjustmentNoteTest, TheLabelIsReadOnceAsWrittenNotInItsCapitals)
{
    enterWorkspace();
    app::AIAdjustmentNote note(*model, 5, true, aiNoteTestAdjustment(true));
    note.show();
    auto* label = note.findChild<QWidget*>(QStringLiteral("aiAdjustmentLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(accessibleReading(*label), "text: Adjusted by AI, children not read");
}

// The page reuses its note when it moves on to another Task.
TEST_F(AIAdjustmentNoteTest, ANoteGivenAnotherTaskPutsBackThatTasksWording)
{
    enterWorkspace();
    app::AIAdjustmentNote note(*model, 5, true, aiNoteTestAdjustment(true));
    note.toggleTyped();
    note.putBack();
    run();
    ASSERT_EQ(sent(HTTPMethod::delete_, "tasks/5/clarification"), 1U);

    note.setTask(6, true, aiNoteTestAdjustment(true));
    EXPECT_FALSE(note.showsTyped()) << "it opens closed, as a new page's note does";
    EXPECT_TRUE(note.typedBlock()->isHidden());
    EXPECT_FALSE(note.restoring()) << "Task 5's put-back is not this Task's";
    note.putBack();
    run();
    EXPECT_EQ(sent(HTTPMethod::delete_, "tasks/6/clarification"), 1U);
    EXPECT_EQ(sent(HTTPMethod::delete_, "tasks/5/clarification"), 1U);

    // Task 5's answer ends its put-back, not Task 6's.
    ASSERT_TRUE(transport->respond(HTTPMethod::delete_, "tasks/5/clarification", 503));
    run();
    EXPECT_TRUE(note.restoring());
    EXPECT_FALSE(note.putBackButton()->isEnabled());
}

// The typed wording opens and closes its room as it fades: the buttons below it and what follows
// the note glide, the block is seen all through its fade, and the toggle's title cross-fades on the
// same curve.
TEST_F(AIAdjustmentNoteTest, TheTypedWordingTakesAndGivesBackItsRoomOnItsCurve)
{
    enterWorkspace();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget window;
        window.resize(420, 500);
        auto* note = new app::AIAdjustmentNote(*model, 5, true, aiNoteTestAdjustment(false), &window);
        QWidget* below = withNeighbourBelow(window, *note, 24);
        window.show();
        for (const bool showing : {true, false}) {
            const int from = below->geometry().top();
            const QString was = note->toggleButton()->text();
            std::set<std::string> fadedFrom;
            const auto seen = [&] {
                if (const auto fade = app::labelFadeOf(*note->toggleButton());
                    fade && fade->progress > 0 && fade->progress < 1)
                    fadedFrom.insert(fade->from.toStdString());
            };
            EXPECT_EQ(watchChange(window, *executor, [note] { note->toggleTyped(); }, seen, reduced),
                      std::vector<std::string>{})
                << showing;
            EXPECT_EQ(note->typedBlock()->isHidden(), !showing);
            EXPECT_TRUE(showing ? below->geometry().top() > from : below->geometry().top() < from) << showing;
            EXPECT_EQ(fadedFrom, std::set<std::string>{was.toStdString()}) << showing;
            EXPECT_NE(note->toggleButton()->text(), was);
        }
    }
}

} // namespace
} // namespace kestrove::test
