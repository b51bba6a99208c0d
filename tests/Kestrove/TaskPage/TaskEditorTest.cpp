/*
 * Drives the sheet that edits a task's title, description and acceptance criteria, and checks what
 * it shows, saves and announces. The first tests call the functions that work out the look and the
 * starting texts, with no window. The rest open a real editor through a fixture, send it keys and
 * clicks, and read the results its two callbacks leave in the fixture. Tests of motion step the
 * animations by hand, so a frame can be compared with the one before. Order matters there: heights
 * and positions are read before typing, then at the start, midway and end.
 */
#include "Kestrove/TaskPage/TaskEditor.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Platform/Announcements.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/SheetFrames.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::TaskEditorDraft;

// The baseline task is approved and editable, with description and criteria left at their
// defaults. The tests count on those being empty: "nothing typed" passes two empty strings and
// expects no notice.
TaskDetail editorTask(ReadinessStatus readiness = ReadinessStatus::approved, bool canEdit = true)
{
    TaskDetail task;
    task.id = 7;
    task.identifier = "KV-7";
    task.title = "Lobby board";
    task.readinessStatus = readiness;
    task.permissions.canEdit = canEdit;
    return task;
}

TEST(TaskEditorLook, TheNoticeFollowsApprovedRequirementsExactly)
{
    // Saved texts that aren't empty let the table tell "differs from the task" apart from "is not
    // empty".
    TaskDetail described = editorTask();
    described.description = "Words";
    described.acceptanceCriteria = "- One";
    struct Case {
        const char* name;
        TaskDetail task;
        std::string title;
        std::string description;
        std::string criteria;
        bool notice;
    };
    // The notice needs an approved task and a description or criteria that differs from the saved
    // one, character for character: "Words " against "Words" counts as a change, while a new title
    // alone doesn't.
    const Case cases[] = {
        {"nothing typed", editorTask(), "Lobby board", "", "", false},
        {"description typed", editorTask(), "Lobby board", "x", "", true},
        {"criteria typed", editorTask(), "Lobby board", "", "- A", true},
        {"only the title changed", editorTask(), "Another title", "", "", false},
        {"a trailing space", described, "Lobby board", "Words ", "- One", true},
        {"typed back to the saved text", described, "Lobby board", "Words", "- One", false},
        {"not approved", editorTask(ReadinessStatus::notApproved), "Lobby board", "x", "y", false},
        {"reassessment already needed", editorTask(ReadinessStatus::reassessmentNeeded), "Lobby board", "x", "y",
         false},
    };
    for (const auto& c : cases) {
        // The rows share one expectation line, so the trace is what names the row that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::TaskEditorLook::of(c.task, c.title, c.description, c.criteria).showsReassessment, c.notice);
    }
}

TEST(TaskEditorLook, SaveNeedsATitleBeyondSpacesAndTabs)
{
    // Blank characters alone don't make a title, but blanks around one do no harm: "  Lobby  "
    // still enables Save.
    const struct {
        const char* title;
        bool enabled;
    } cases[] = {{"", false}, {"   ", false}, {"\t \t", false}, {"  Lobby  ", true}, {"x", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(app::TaskEditorLook::of(editorTask(), c.title, "", "").saveEnabled, c.enabled);
    }
    EXPECT_EQ(app::TaskEditorLook::of(editorTask(), "x", "", "").header, "Edit KV-7");
    EXPECT_TRUE(app::TaskEditorLook::of(editorTask(), "x", "", "").showsCriteria);
    // The same approved task loses its criteria once canEdit is false, so the permission decides
    // this and not the readiness.
    EXPECT_FALSE(app::TaskEditorLook::of(editorTask(ReadinessStatus::approved, false), "x", "", "").showsCriteria);
}

TEST(TaskEditorLook, StartsFromTheDraftElseTheTask)
{
    TaskDetail task = editorTask();
    task.description = "Words";
    EXPECT_EQ(app::startingTexts(task, std::nullopt), (TaskEditorDraft{"Lobby board", "Words", "", true}));
    const TaskEditorDraft kept{"Kept", "", "- Kept", true};
    // A draft is taken whole, not merged with the task: its empty description stays empty although
    // the task has "Words".
    EXPECT_EQ(app::startingTexts(task, kept), kept);
}

// Owns what the callbacks record and closes the editors a test leaves open. TearDown runs before
// the members are destroyed, so a callback fired by that closing still finds them.
class TaskEditorTest : public ::testing::Test {
protected:
    QtMessageGuard qtMessages;
    std::vector<TaskEditorDraft> saved;
    int cancelled = 0;

    // The editor has no parent and deletes itself after closing, so the returned pointer must not
    // be used once the sheet is closed and deferred deletes have run. Both callbacks capture the
    // fixture.
    app::TaskEditor* makeEditor(TaskDetail task, std::optional<TaskEditorDraft> draft = std::nullopt)
    {
        auto* editor = new app::TaskEditor(
            std::move(task), std::move(draft), [this](TaskEditorDraft draft) { saved.push_back(std::move(draft)); },
            [this] { ++cancelled; }, nullptr);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        // The QPointer turns null when the editor is deleted, which lets TearDown skip the sheets
        // a test has already got rid of.
        editors_.emplace_back(editor);
        editor->show();
        // Drawn once, as a sheet is before anyone types into it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        QApplication::processEvents();
        return editor;
    }

    void TearDown() override
    {
        // A sheet left open is modal: it would take the keyboard from every later window.
        for (const QPointer<app::TaskEditor>& editor : editors_)
            if (editor) editor->close();
        // Deferred deletes are sent explicitly so that the editors are destroyed here. The message
        // check comes after, so a Qt warning raised while closing or destroying them fails the
        // test too.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

private:
    std::vector<QPointer<app::TaskEditor>> editors_;
};

TEST_F(TaskEditorTest, TypingIntoAnApprovedTaskShowsTheNoticeAndSaveHandsTheTextsOver)
{
    auto* editor = makeEditor(editorTask());
    ASSERT_NE(editor->criteriaField(), nullptr);
    EXPECT_FALSE(editor->reassessmentNotice()->isVisibleTo(editor));
    QTest::keyClicks(editor->descriptionField()->textEdit(), "Show it");
    EXPECT_TRUE(editor->reassessmentNotice()->isVisibleTo(editor));
    // Runs the motions to their end, so that the geometry read next is the notice's resting place
    // and not a point on its way in.
    stepMotions(*editor, 1);
    const QRect noticeStood = editor->reassessmentNotice()->geometry();
    // "Show it" has seven characters, so seven backspaces bring the description back to the saved
    // empty text and the notice has no reason to stay.
    for (int index = 0; index < 7; ++index) QTest::keyClick(editor->descriptionField()->textEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(editor->reassessmentNotice()->isVisibleTo(editor));
    // The notice fades out where it stood, as it came in.
    QPointer<QWidget> noticeGoing = leavingPicture(*editor);
    // The notice already counts as hidden here, so the fade is looked for on a separate widget.
    // The QPointer makes it possible to see that widget deleted once its motion ends.
    ASSERT_TRUE(noticeGoing);
    EXPECT_EQ(noticeGoing->geometry(), noticeStood);
    EXPECT_EQ(runningDurations(*noticeGoing), std::vector<int>{180});
    EXPECT_TRUE(goneAfterMotions(*editor, noticeGoing));
    QTest::keyClicks(editor->criteriaField()->textEdit(), "- Shown");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (TaskEditorDraft{"Lobby board", "", "- Shown", true}));
    EXPECT_EQ(cancelled, 0);
}

// The notice comes beside the field that keeps the focus: a screen reader hears it each time typing
// brings it, once, and nothing while it stays or when it goes.
TEST_F(TaskEditorTest, TheNoticeIsHeardEachTimeTypingBringsIt)
{
    std::vector<std::string> heard;
    // The announcer keeps a reference to the list, which is declared first and so outlives it.
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text.toStdString()); });
    auto* editor = makeEditor(editorTask());
    const std::string notice = std::string(
        "Readiness was approved for the current requirements. Saving asks for reassessment before work moves forward.");
    // Four keys, one announcement: the first letter brings the notice and the other three find it
    // already there.
    QTest::keyClicks(editor->descriptionField()->textEdit(), "Show");
    EXPECT_EQ(heard, std::vector<std::string>{notice});
    for (int index = 0; index < 4; ++index) QTest::keyClick(editor->descriptionField()->textEdit(), Qt::Key_Backspace);
    ASSERT_FALSE(editor->reassessmentNotice()->isVisibleTo(editor));
    // The wording is the same as before, yet it must be heard again, because the notice went away
    // in between.
    QTest::keyClicks(editor->criteriaField()->textEdit(), "- Shown");
    EXPECT_EQ(heard, (std::vector<std::string>{notice, notice}));
}

// The sheet asks nothing of Reduce Motion: the notice fades and the sheet grows on the same curve
// whatever it says.
TEST_F(TaskEditorTest, TheSheetGrowsOnTheNoticesCurveWhileTheButtonsGlideDown)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "motion");
        // On the test's own clock: on real time a loaded machine moves the motion on between a step
        // and the look.
        ManualExecutor clock;
        // Installed before the editor exists, so the motions of the sheet run on the manual clock
        // from the start.
        AnimationClock animations{clock};
        app::ManualReduceMotion reduce(reduceMotion, QApplication::instance());
        auto* editor = makeEditor(editorTask());
        const int closed = editor->height();
        QWidget* save = editor->saveButton();
        // Where the button is drawn: its place and its glide.
        const auto drawnAt = [save] { return save->y() + app::motionLookOf(*save).offset.y(); };
        const double stood = drawnAt();
        QTest::keyClicks(editor->descriptionField()->textEdit(), "Show it");
        QApplication::processEvents();
        // A step of 0 holds the motions at their first frame, where sheet and button must still be
        // drawn as they were before typing.
        stepMotions(*editor, 0);
        EXPECT_EQ(editor->height(), closed) << "it starts at the height it had";
        EXPECT_NEAR(drawnAt(), stood, 0.5);
        for (const int length : runningDurations(*editor)) EXPECT_EQ(length, 180);
        stepMotions(*editor, 0.5);
        QApplication::processEvents();
        EXPECT_GT(editor->height(), closed);
        EXPECT_GT(drawnAt(), stood);
        // Less than full opacity halfway shows the fade under way, and the loop demands it with
        // Reduce Motion on as well.
        EXPECT_LT(drawnOpacity(*editor->reassessmentNotice()), 1);
        const int halfway = editor->height();
        stepMotions(*editor, 1);
        QApplication::processEvents();
        // Growing past the halfway height rules out a sheet that jumps to its full size early.
        EXPECT_GT(editor->height(), halfway);
        EXPECT_GT(drawnAt(), stood);
        editor->reject();
        // Destroys this round's editor before its clock goes out of scope and before the next
        // round opens another sheet.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A description that wraps to more lines, and back, takes the sheet's height on its curve: the
// bottom edge and Save glide from where they were drawn.
TEST_F(TaskEditorTest, ADescriptionThatWrapsTakesTheSheetsHeightOnTheCurve)
{
    ManualExecutor clock;
    app::ManualReduceMotion reduce(false, QApplication::instance());
    // The task isn't approved, so typing brings no notice and the height can change through the
    // wrapped text alone.
    auto* editor = makeEditor(editorTask(ReadinessStatus::notApproved));
    QApplication::setActiveWindow(editor);
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    // The manual clock takes over only after the sheet has been activated and its pending events
    // processed.
    AnimationClock animations{clock};
    QPlainTextEdit* description = editor->descriptionField()->textEdit();
    description->setFocus();
    const int was = editor->height();
    QTest::keyClicks(description, QStringLiteral("The lobby board lists every departure of the day with its gate and "
                                                 "time; a gate that changes shows at once, the late ones first and "
                                                 "the cancelled ones struck through, so that nobody asks the desk "
                                                 "twice and the board never shows a time it did not read"));
    const auto growing = watchSheetFrames(*editor, *editor->saveButton(), clock, animations);
    EXPECT_EQ(growing.heights.front(), was) << "it starts at the height it was drawn";
    EXPECT_GT(growing.heights.back(), was) << "the text wraps";
    EXPECT_TRUE(glidesAlong(growing.heights));
    EXPECT_TRUE(glidesAlong(growing.tops));

    // Selecting everything first makes the removal a single edit, so the sheet shrinks in one
    // motion to exactly the height it had.
    description->selectAll();
    QTest::keyClick(description, Qt::Key_Backspace);
    const auto shrinking = watchSheetFrames(*editor, *editor->saveButton(), clock, animations);
    EXPECT_EQ(shrinking.heights.back(), was);
    EXPECT_TRUE(glidesAlong(shrinking.heights));
    EXPECT_TRUE(glidesAlong(shrinking.tops));
    editor->reject();
}

TEST_F(TaskEditorTest, WithoutEditPermissionTheCriteriaStayOutAndAsTheTaskHasThem)
{
    TaskDetail task = editorTask(ReadinessStatus::approved, false);
    // With no criteria field to read, the saved draft must carry the task's own text: "- Kept"
    // comes back unchanged, and the last member is false.
    task.acceptanceCriteria = "- Kept";
    auto* editor = makeEditor(task);
    EXPECT_EQ(editor->criteriaField(), nullptr);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (TaskEditorDraft{"Lobby board", "", "- Kept", false}));
}

TEST_F(TaskEditorTest, ABlankTitleKeepsSaveDisabledAndEscapeCancels)
{
    auto* editor = makeEditor(editorTask(), TaskEditorDraft{"   ", "Kept words", "", true});
    EXPECT_EQ(editor->descriptionField()->text(), QStringLiteral("Kept words"));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // Calls accept directly, past the disabled button, so the refusal of a blank title has to sit
    // in accept itself. The sheet stays open, as the Escape that follows still cancels it.
    editor->accept();
    EXPECT_TRUE(saved.empty());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(saved.empty());
}

// No field takes the keyboard as the sheet comes forward: it rests on the sheet, Tab goes through
// the fields in the order they stand, and Return still saves.
TEST_F(TaskEditorTest, TheKeyboardStartsOnTheSheetAndTabEntersTheFieldsInOrder)
{
    auto* editor = makeEditor(editorTask());
    editor->activateWindow();
    // A window must be active before focusWidget can report anything in it, so the test stops here
    // if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    for (const auto* field : {editor->titleField(), editor->descriptionField(), editor->criteriaField()})
        EXPECT_FALSE(field->focused()) << field->objectName().toStdString();
    const std::vector<QWidget*> order{editor->titleField()->lineEdit(), editor->descriptionField()->textEdit(),
                                      editor->criteriaField()->textEdit(), editor->cancelButton(),
                                      editor->saveButton()};
    for (QWidget* next : order) {
        // The key goes to whichever widget has the focus, so each Tab starts where the last one
        // landed. In the two multi-line fields it must move on and not type a tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Cancelling leaves the saved list empty, so the single entry expected below can only come
    // from Return in the second sheet.
    editor->reject();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* again = makeEditor(editorTask());
    again->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(again));
    ASSERT_EQ(QApplication::focusWidget(), again);
    QTest::keyClick(again, Qt::Key_Return);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, "Lobby board");
}

TEST_F(TaskEditorTest, TheNoticeFollowsTheTaskWhileTheSheetIsOpen)
{
    // The draft's "New" already differs from the task's empty description; only the readiness
    // holds the notice back.
    auto* editor = makeEditor(editorTask(ReadinessStatus::notApproved), TaskEditorDraft{"Lobby board", "New", "", true});
    EXPECT_FALSE(editor->look().showsReassessment);
    // The new task is weighed against the texts in the open sheet, so the notice is due without
    // another key typed.
    editor->setTask(editorTask(ReadinessStatus::approved));
    EXPECT_TRUE(editor->look().showsReassessment);
    editor->reject();
    EXPECT_EQ(cancelled, 1);
}

} // namespace
} // namespace kestrove::test
