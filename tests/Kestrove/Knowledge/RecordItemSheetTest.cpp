/*
 * Opens the sheet in a test workspace and checks what it shows, sends and announces, after first
 * checking the plain functions that decide its texts and its rights. The fixture signs in as
 * account 9 and gives Project 7 two Tasks; requests wait at the transport until a test answers
 * them, and run() lets the work in between go on. The motion tests play frames by hand on an
 * AnimationClock and measure where parts are drawn, which during a motion differs from where the
 * layout has put them.
 */
#include "Kestrove/Knowledge/RecordItemSheet.h"

#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Wire/KestroveJSON.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <functional>

namespace kestrove::test {
namespace {

using app::RecordItemContext;
using app::RecordItemFields;
using app::RecordItemSheet;

// The 7 is the Project id that SetUp and show() use. If they differ, sentItems() finds nothing and
// the answers reach no request.
constexpr const char* itemsPath = "projects/7/knowledge/items";

// Builds the listed Tasks for both the plain function tests and the fixture's store. The title is
// required here, and the identifier comes from the number, not the id: number 3 gives "WEB-3".
TaskSummary sheetTask(std::int64_t id, std::int64_t number, std::int64_t owner, std::string title)
{
    TaskSummary task;
    task.id = id;
    task.number = number;
    task.identifier = "WEB-" + std::to_string(number);
    task.title = std::move(title);
    task.primaryOwner.id = owner;
    return task;
}

// Holds the same two Tasks that SetUp puts in the store, seen by a person who owns Task 70 and not
// Task 71. No lead flag is set, so what this person may agree rests on ownership alone.
RecordItemContext memberContext()
{
    RecordItemContext context;
    context.accountId = 9;
    context.tasks = {sheetTask(70, 3, 9, "Lobby board"), sheetTask(71, 5, 4, "Arrivals feed")};
    return context;
}

// Without a scope the item belongs to the whole Project. The statement is never blank here, so a
// disabled action in a test has another cause unless the test empties the text itself.
RecordItemFields fieldsFor(KnowledgeItemKind kind, std::optional<std::int64_t> scope = std::nullopt, bool agreed = false)
{
    RecordItemFields fields;
    fields.kind = kind;
    fields.scope = scope;
    fields.agreed = agreed;
    fields.statement = "Boards refresh every twenty seconds";
    return fields;
}

TEST(RecordItemSheetModel, OnlyALeadOrTheTasksOwnerMayRecordAsAgreed)
{
    RecordItemContext lead = memberContext();
    lead.leadOrAdmin = true;
    // Each variant takes away one thing from a pair that is otherwise allowed, account 9 with Task
    // 70, so a failing case names the condition that went wrong.
    RecordItemContext signedOut = memberContext();
    signedOut.accountId.reset();
    RecordItemContext noTasks = memberContext();
    noTasks.tasks.clear();
    const struct {
        const char* name;
        RecordItemContext context;
        std::optional<std::int64_t> scope;
        bool may;
    } cases[] = {
        {"a lead, the whole Project", lead, std::nullopt, true},
        {"a lead, another's Task", lead, 71, true},
        {"the owner of the Task", memberContext(), 70, true},
        {"another person's Task", memberContext(), 71, false},
        {"the whole Project", memberContext(), std::nullopt, false},
        {"a Task not in the list", memberContext(), 99, false},
        {"nobody signed in", signedOut, 70, false},
        {"no Task list loaded", noTasks, 70, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the kinds inside each case shows that the right to agree is the same for all of
        // them, while the open question alone never makes use of it.
        for (const KnowledgeItemKind kind : knowledgeItemKindChoices) {
            const auto on = fieldsFor(kind, c.scope, true);
            const bool question = kind == KnowledgeItemKind::openQuestion;
            EXPECT_EQ(app::canRecordAgreed(on, c.context), c.may);
            EXPECT_EQ(app::recordItemFace(on, c.context).showsAgreedSwitch, c.may && !question);
            EXPECT_EQ(app::recordsAgreed(on, c.context), c.may && !question);
            // Sent agreed only when it may be, whatever the switch says.
            EXPECT_EQ(app::recordedItem(on, c.context).agreed, c.may && !question);
            EXPECT_FALSE(app::recordsAgreed(fieldsFor(kind, c.scope, false), c.context));
        }
    }
}

TEST(RecordItemSheetModel, TheKindAndTheSwitchChooseEveryText)
{
    RecordItemContext lead = memberContext();
    lead.leadOrAdmin = true;
    const std::string proposals = "Proposals wait for a person to accept or reject them. Nothing an agent writes is agreed.";
    // Rows are checked as a lead on the whole Project, so agreeing is permitted throughout and a
    // difference between rows comes from the kind or the switch. The question row turns the switch
    // on to show that it is ignored there.
    const struct {
        KnowledgeItemKind kind;
        bool agreed;
        std::string statementTitle;
        std::string prompt;
        std::string rationaleTitle;
        std::string symbol;
        std::string consequence;
        std::string action;
        std::string toast;
    } cases[] = {
        {KnowledgeItemKind::decision, false, "Statement", "What was decided", "Rationale (optional)", "circle.dashed",
         proposals, "Propose", "Proposed. It waits for a person to accept it."},
        {KnowledgeItemKind::decision, true, "Statement", "What was decided", "Rationale (optional)", "checkmark.seal",
         "Recorded as agreed, attributed to you.", "Record as agreed", "Recorded as agreed."},
        {KnowledgeItemKind::requirement, false, "Statement", "What must be true", "Rationale (optional)",
         "circle.dashed", proposals, "Propose", "Proposed. It waits for a person to accept it."},
        {KnowledgeItemKind::constraint, true, "Statement", "What limits the work", "Rationale (optional)",
         "checkmark.seal", "Recorded as agreed, attributed to you.", "Record as agreed", "Recorded as agreed."},
        {KnowledgeItemKind::assumption, false, "Statement", "What is being taken as true", "Rationale (optional)",
         "circle.dashed", proposals, "Propose", "Proposed. It waits for a person to accept it."},
        {KnowledgeItemKind::openQuestion, true, "Question", "What still needs an answer", "Why it matters (optional)",
         "circle.dashed",
         "Open questions stay open until someone who may decide answers them. Agents are told not to assume an answer.",
         "Raise question", "Question raised."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + (c.agreed ? " agreed" : ""));
        const auto fields = fieldsFor(c.kind, std::nullopt, c.agreed);
        const auto face = app::recordItemFace(fields, lead);
        EXPECT_EQ(face.statementTitle, c.statementTitle);
        EXPECT_EQ(face.statementPrompt, c.prompt);
        EXPECT_EQ(face.rationaleTitle, c.rationaleTitle);
        EXPECT_EQ(face.consequenceSymbol, c.symbol);
        EXPECT_EQ(face.consequence, c.consequence);
        EXPECT_EQ(face.actionTitle, c.action);
        EXPECT_TRUE(face.actionEnabled);
        EXPECT_EQ(app::recordSuccessMessage(fields, lead), c.toast);
        // Taken as a copy, so the face and the success message above are still judged on fields
        // that are not saving.
        auto saving = fields;
        saving.saving = true;
        EXPECT_EQ(app::recordItemFace(saving, lead).actionTitle, "Recording");
        EXPECT_FALSE(app::recordItemFace(saving, lead).actionEnabled);
    }
}

TEST(RecordItemSheetModel, TheItemIsSentTrimmedWithItsScope)
{
    auto fields = fieldsFor(KnowledgeItemKind::constraint, 70);
    // The white space stands at both ends and mixes spaces, tabs and newlines, so trimming one
    // side or one sort of it would fail the comparison below.
    fields.statement = " \n Boards stay yellow on black\t\n";
    fields.rationale = "  Brand rules  ";
    // agreed and citations stand beside the item, while the kind, the texts and the task id stand
    // inside it. Citations are sent as an empty list instead of being left out.
    EXPECT_EQ(writeJSON(app::recordedItem(fields, memberContext()).body()),
              "{\"agreed\":false,\"citations\":[],\"item\":{\"kind\":\"constraint\",\"rationale\":\"Brand rules\","
              "\"statement\":\"Boards stay yellow on black\",\"task_id\":70}}");
    // Both optional parts are emptied at once. They must come out as no value, which is different
    // from an empty text or a task id of zero.
    fields.rationale = " \n ";
    fields.scope.reset();
    const auto item = app::recordedItem(fields, memberContext());
    EXPECT_EQ(item.rationale, std::nullopt);
    EXPECT_EQ(item.taskId, std::nullopt);

    fields.statement = " \n\t ";
    EXPECT_FALSE(app::recordItemFace(fields, memberContext()).actionEnabled);
}

TEST(RecordItemSheetModel, TheScopePickerListsTheTasksByNumber)
{
    // The list is out of order so that the sort has work to do, and number 12 is there because it
    // sorts before 3 as text but after it as a number.
    const std::vector<TaskSummary> listed = {sheetTask(72, 12, 9, "Gate screens"), sheetTask(70, 3, 9, "Lobby board"),
                                             sheetTask(71, 5, 4, "Arrivals feed")};
    RecordItemContext context;
    context.tasks = app::recordItemTasks(&listed);
    const std::vector<app::ScopeChoice> expected = {{std::nullopt, "The whole Project"},
                                                    {70, "WEB-3 \u00B7 Lobby board"},
                                                    {71, "WEB-5 \u00B7 Arrivals feed"},
                                                    {72, "WEB-12 \u00B7 Gate screens"}};
    EXPECT_EQ(app::scopeChoices(context), expected);
    EXPECT_EQ(app::recordItemFace(fieldsFor(KnowledgeItemKind::decision, 71), context).scopeLabel,
              "WEB-5 \u00B7 Arrivals feed");
    EXPECT_EQ(app::recordItemFace(fieldsFor(KnowledgeItemKind::decision), context).scopeLabel, "The whole Project");
    EXPECT_TRUE(app::recordItemTasks(nullptr).empty());
    // An empty context still yields one choice, so the picker always has the whole Project to fall
    // back on.
    EXPECT_EQ(app::scopeChoices({}), (std::vector<app::ScopeChoice>{{std::nullopt, "The whole Project"}}));
}

// Owns the window the sheet is opened over and the sheet itself, and gathers Qt's messages over
// the whole test, so that a warning printed anywhere, even while things are torn down, fails it.
class RecordItemSheetTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The sheet can be deleted by a test or together with its parent window. A QPointer turns null
    // when that happens, so TearDown can delete it without first asking whether it still exists.
    QPointer<RecordItemSheet> sheet;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // The account must be the owner of Task 70 and not of Task 71, as the tests of ownership
        // tell the two apart by it. The base SetUp comes first because the store is reached
        // through its model.
        enterWorkspace(9);
        model->store()->setTaskLists(
            {{7, {sheetTask(71, 5, 4, "Arrivals feed"), sheetTask(70, 3, 9, "Lobby board")}}});
    }
    void TearDown() override
    {
        // The sheet was built on the model, so it goes first, then its window, and the base class
        // is torn down last. The messages are read after all three, so that those printed on the
        // way down count too.
        delete sheet.data();
        window.reset();
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // Opens a sheet and leaves its reads unanswered, so that a test can look at the requests
    // first. A taskId chooses the scope the sheet starts with; without one it starts on the whole
    // Project.
    RecordItemSheet& show(std::optional<ProjectRole> role, std::optional<std::int64_t> taskId = std::nullopt)
    {
        ProjectDetail project;
        project.id = 7;
        project.name = "Website";
        project.role = role;
        sheet = new RecordItemSheet(*model, project, taskId, window.get());
        // open() returns at once, where exec() would wait in its own event loop and the test could
        // not go on to act on the sheet.
        sheet->open();
        run();
        // Drawn once, as a person sees it before they choose.
        QApplication::processEvents();
        return *sheet;
    }
    // The sheet of a Project lead, its reads answered: its action button.
    app::StyledButton& showForLead()
    {
        // The button belongs to the sheet, so the reference handed back is valid no longer than
        // the sheet is.
        show(ProjectRole::lead);
        answerHeldReads();
        return *sheet->actionButton();
    }
    // Runs `check` on a lead's sheet with full motion, then on a fresh one under Reduce Motion.
    void onEachMotion(const std::function<void(AnimationClock&)>& check)
    {
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(reduced ? "reduced" : "full motion");
            // Set before the sheet is made, so that the choice already holds when it opens, and
            // undone at the end of the pass.
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            AnimationClock animations{*executor};
            showForLead();
            check(animations);
            // The sheet goes while the clock and the motion setting of this pass still exist,
            // since both were made before it. The next pass then starts with no sheet from this
            // one in the window.
            delete sheet.data();
        }
    }
    // Reads every item posted so far, answered or not, so a test that sends more than once
    // compares counts. A request without a body is parsed as an empty text, which throws and fails
    // the test.
    std::vector<json> sentItems() const
    {
        std::vector<json> sent;
        for (const auto& request : transport->requests(HTTPMethod::post, itemsPath))
            sent.push_back(json::parse(request.body.value_or("")));
        return sent;
    }
};

TEST_F(RecordItemSheetTest, TheOwnerOfATaskRecordsItAsAgreedAfterARefusal)
{
    // A member has no right over the whole Project, so whatever this person may agree to comes
    // from owning a Task. The test goes through the scopes none, 71 and 70, and the switch appears
    // at the last.
    show(ProjectRole::member);
    EXPECT_EQ(sheet->width(), RecordItemSheet::sheetWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Complete Tasks are asked for so that a finished one can be chosen.
    bool askedForTasks = false;
    // Looks through all requests, because the sheet may send others and their order is not the
    // point. This has to come before the reads are answered to show that the sheet itself asked.
    for (const auto& request : transport->requests())
        askedForTasks = askedForTasks || (request.method == HTTPMethod::get && apiPath(request) == "projects/7/tasks");
    EXPECT_TRUE(askedForTasks);
    answerHeldReads();

    // isVisibleTo(sheet) tells whether the row itself is hidden within the sheet, whether or not
    // the window above is on the screen.
    EXPECT_FALSE(sheet->agreedRow()->isVisibleTo(sheet)) << "the whole Project needs a lead";
    EXPECT_FALSE(sheet->actionButton()->isEnabled());
    sheet->setScope(71);
    EXPECT_FALSE(sheet->agreedRow()->isVisibleTo(sheet)) << "another person's Task";
    sheet->setScope(70);
    ASSERT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->scopePicker()->text(), QStringLiteral("WEB-3 \u00B7 Lobby board"));
    // The switch is heard with both lines that label it, the note not again on its own.
    const AccessibleRead agreedHeard = accessibleRead(*sheet->agreedSwitch());
    EXPECT_EQ(agreedHeard.name, "Record as agreed now");
    EXPECT_EQ(agreedHeard.description, "Attributed to you. People and agents treat it as binding.");
    auto* agreedNote = sheet->agreedRow()->findChild<QLabel*>(QStringLiteral("agreedNote"));
    ASSERT_NE(agreedNote, nullptr);
    EXPECT_TRUE(accessibleRead(*agreedNote).hidden);
    sheet->agreedSwitch()->click();
    EXPECT_TRUE(sheet->fields().agreed);
    EXPECT_EQ(sheet->consequenceSymbol(), "checkmark.seal");

    // An open question hides the switch and keeps its position for the other kinds. The switch
    // was seen, faded in, before it is chosen away.
    stepMotions(*sheet, 1);
    QApplication::processEvents();
    // Kept before the kind changes, because the hidden row can't be relied on to tell its place
    // afterwards. The fading picture is found by this rectangle.
    const QRect switchStood = sheet->agreedRow()->geometry();
    // Segment 4 is the open question and segment 0 the decision.
    sheet->kindPicker()->segment(4)->click();
    EXPECT_FALSE(sheet->agreedRow()->isVisibleTo(sheet));
    // The switch fades out where it stood, and what followed it moves from where it was.
    QPointer<QWidget> switchGoing;
    // The name alone could match the picture of some other leaving part, so the one standing
    // exactly where the switch stood is chosen.
    for (auto* picture : sheet->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (picture->geometry() == switchStood) switchGoing = picture;
    ASSERT_TRUE(switchGoing);
    // The layout has already moved the button up, and the offset draws it back where it was. It
    // shrinks as the motion goes on: not zero at the start, smaller at half way and gone at the
    // end. Sizes are compared without their sign, so the direction doesn't matter.
    const QPointF lift = app::motionLookOf(*sheet->actionButton()).offset;
    EXPECT_NE(lift.y(), 0) << "the action starts where it stood";
    // The consequence the kind decides cross-fades in its place.
    EXPECT_NE(app::fadingTextOf(*sheet->consequence()), nullptr);
    EXPECT_EQ(app::motionLookOf(*sheet->consequence()).opacity, 0);
    stepMotions(*sheet, 0.5);
    EXPECT_NE(app::motionLookOf(*sheet->actionButton()).offset.y(), 0);
    EXPECT_LT(std::abs(app::motionLookOf(*sheet->actionButton()).offset.y()), std::abs(lift.y()));
    EXPECT_TRUE(goneAfterMotions(*sheet, switchGoing));
    EXPECT_EQ(app::motionLookOf(*sheet->actionButton()), app::MotionLook{});
    EXPECT_EQ(sheet->statementField()->text(), QString());
    EXPECT_EQ(sheet->consequenceSymbol(), "circle.dashed");
    // The switch is not clicked again after this. That the item is later sent with agreed true
    // shows its position was kept while it was hidden.
    sheet->kindPicker()->segment(0)->click();
    EXPECT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));
    // The switch and the consequence the kind decides fade in with it on the quick curve.
    EXPECT_EQ(app::motionLookOf(*sheet->agreedRow()).opacity, 0);
    auto* consequence = sheet->findChild<QWidget*>(QStringLiteral("consequence"));
    ASSERT_NE(consequence, nullptr);
    EXPECT_EQ(app::motionLookOf(*consequence).opacity, 0);
    stepMotions(*sheet, 0.5);
    EXPECT_GT(app::motionLookOf(*sheet->agreedRow()).opacity, 0);
    stepMotions(*sheet, 1);
    EXPECT_EQ(app::motionLookOf(*sheet->agreedRow()), app::MotionLook{});
    EXPECT_EQ(app::motionLookOf(*consequence), app::MotionLook{});

    // The outer spaces must be missing from what is sent but still in the field after the refusal,
    // so trimming may work on the sent copy and not on what was typed.
    QTest::keyClicks(sheet->statementField()->textEdit(), QStringLiteral("  Boards refresh every twenty seconds  "));
    // A blank rationale must leave no key at all in the item; the comparison below would fail on
    // an empty text as well as on a null.
    QTest::keyClicks(sheet->rationaleField()->textEdit(), QStringLiteral("   "));
    ASSERT_TRUE(sheet->actionButton()->isEnabled());
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Record as agreed"));
    sheet->actionButton()->click();
    run();
    // The request is still waiting for its answer here, so this is the state a person sees while
    // the item is on its way.
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Recording"));
    EXPECT_FALSE(sheet->actionButton()->isEnabled());
    ASSERT_EQ(sentItems().size(), 1u);
    EXPECT_EQ(sentItems()[0], (json{{"item", {{"kind", "decision"},
                                              {"statement", "Boards refresh every twenty seconds"},
                                              {"task_id", 70}}},
                                    {"agreed", true},
                                    {"citations", json::array()}}));

    const json refusal = {{"error", {{"code", "forbidden"}, {"message", "Only the Primary Owner may agree."}}}};
    // A refusal has to leave everything as it was: the sheet open, the text and the scope kept,
    // and the action ready for a second try. The toast carries the message from the answer word
    // for word.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 403, refusal.dump()));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Only the Primary Owner may agree."});
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->statementField()->text(), QStringLiteral("  Boards refresh every twenty seconds  "));
    EXPECT_EQ(sheet->fields().scope, 70);
    ASSERT_TRUE(sheet->actionButton()->isEnabled());

    // Return goes to the sheet and not to the button, which shows that the action also answers to
    // the key from elsewhere in the sheet. The fields are untouched, so the second item equals the
    // first.
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    ASSERT_EQ(sentItems().size(), 2u);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 201, json{{"item", knowledgeItemJSON()}}.dump()));
    run();
    answerHeldReads();
    // The last toast is read because the one from the refusal may still be in the list.
    EXPECT_EQ(toastTexts().back(), "Recorded as agreed.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// Pressed from the keyboard, the action keeps it while the item goes, heard busy, and Return sends
// nothing more; refused, the keyboard is still on it, unavailable where the statement was emptied
// meanwhile.
TEST_F(RecordItemSheetTest, TheActionPressedFromTheKeyboardKeepsItUntilTheAnswer)
{
    show(ProjectRole::lead);
    answerHeldReads();
    // Both passes use the same sheet. That works because the answers are refusals, which keep it
    // open.
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "statement emptied meanwhile" : "statement kept");
        QPlainTextEdit* statement = sheet->statementField()->textEdit();
        // Selecting everything first makes the typed words replace those left by the pass before,
        // instead of adding to them.
        statement->selectAll();
        QTest::keyClicks(statement, QStringLiteral("Boards refresh every twenty seconds"));
        app::StyledButton* action = sheet->actionButton();
        // Items add up over the passes, so counts are taken relative to this one.
        const std::size_t before = sentItems().size();
        ASSERT_TRUE(pressWithKeyboard(*action));
        run();
        EXPECT_TRUE(keyboardKeptOn(*action, true));
        // Return is tried on the button and on the sheet, as either way could send the item twice.
        // One more than before is the limit for both together.
        QTest::keyClick(action, Qt::Key_Return);
        QTest::keyClick(sheet, Qt::Key_Return);
        run();
        EXPECT_EQ(sentItems().size(), before + 1);
        if (emptied) {
            // Emptied while the request is out. The item already sent is unchanged, but the button
            // must be unavailable when the answer comes, and still hold the keyboard.
            statement->selectAll();
            QTest::keyClick(statement, Qt::Key_Delete);
        }
        const json refusal = {{"error", {{"code", "forbidden"}, {"message", "Not now."}}}};
        ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 403, refusal.dump()));
        run();
        ASSERT_TRUE(sheet->isVisible());
        EXPECT_TRUE(keyboardKeptOn(*action, false, !emptied));
        QTest::keyClick(action, Qt::Key_Return);
        run();
        // With the statement kept, the count goes from 0 to 1 with the first press and to 2 with
        // this Return. The second pass starts at 2, reaches 3 with its press and stays there,
        // because an empty statement sends nothing.
        EXPECT_EQ(sentItems().size(), before + 1 + (emptied ? 0 : 1)) << "Return is the sheet's own once it is back";
        // The extra request of the first pass is answered too, so that the next pass doesn't start
        // with the sheet still busy.
        if (!emptied) ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 403, refusal.dump()));
        run();
    }
}

TEST_F(RecordItemSheetTest, TheSheetTakesTheKindsHeightOnItsCurveAsTheWordsCrossFade)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    show(ProjectRole::lead);
    answerHeldReads();
    ASSERT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));
    // The height with the switch shown. The first pass must end below it and the second must come
    // back to exactly this.
    const int tall = sheet->height();
    // The second pass starts from where the first one ended, so the pair covers the switch leaving
    // and then returning. Their order can't be changed.
    for (const auto& [segment, switchGoes] : {std::pair{4, true}, std::pair{0, false}}) {
        std::vector<double> heights;
        std::vector<double> actionTops;
        // Takes one sample of the frame now drawn. It adds the height before it checks the old
        // words, so a size of 1 means the sample right after the click, which the check of the old
        // words leaves out.
        const auto look = [&] {
            heights.push_back(sheet->height());
            const DrawnPart action = drawnPart(*sheet->actionButton());
            actionTops.push_back(action.drawn.top());
            EXPECT_EQ(action.visible, action.drawn) << "the sheet never cuts off its action, frame " << heights.size();
            // Once drawn, the old words go with their line and their button, never left behind
            // where they stood.
            if (heights.size() > 1)
                for (QWidget* words : {static_cast<QWidget*>(sheet->consequence()), static_cast<QWidget*>(sheet->actionButton())})
                    if (QWidget* old = app::fadingTextOf(*words); old && old->isVisible())
                        EXPECT_LE((drawnPart(*old).drawn.topLeft() - drawnPart(*words).drawn.topLeft()).manhattanLength(),
                                  1)
                            << words->objectName().toStdString() << ", frame " << heights.size();
        };
        sheet->kindPicker()->segment(segment)->click();
        // The words the kind decides cross-fade in their place.
        EXPECT_NE(app::fadingTextOf(*sheet->consequence()), nullptr) << segment;
        EXPECT_NE(app::fadingTextOf(*sheet->actionButton()), nullptr) << segment;
        // So does the prompt of the empty statement, with its title.
        app::KestroveTextField& statement = *sheet->statementField();
        // The field is edited through a one-line or a many-line editor, and the prompt fades on
        // whichever of them it has.
        QWidget* entry = statement.lineEdit() ? static_cast<QWidget*>(statement.lineEdit()) : statement.textEdit();
        EXPECT_NE(app::fadingTextOf(*entry), nullptr) << segment;
        if (switchGoes) {
            // The switch fades where it stood, beneath the line that moves up into its room.
            QWidget* going = leavingPicture(*sheet);
            ASSERT_NE(going, nullptr);
            // Qt paints siblings in the order of the child list, so a lower index lies beneath.
            const QObjectList& order = sheet->children();
            EXPECT_LT(order.indexOf(going), order.indexOf(sheet->consequence()));
        }
        // One sample before any frame and one after each of 30 gives 31 in all, over 480 ms. The
        // first is needed to show that the motion begins at the old place without a jump.
        look();
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            look();
        }
        EXPECT_TRUE(glidesAlong(heights)) << segment;
        EXPECT_TRUE(glidesAlong(actionTops)) << segment;
        // One comparison serves both directions: the sheet must end shorter when the switch goes,
        // and must not when it returns.
        EXPECT_EQ(heights.back() < tall, switchGoes) << segment;
    }
    EXPECT_EQ(sheet->height(), tall);
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Propose"));
}

// The action keeps the width of its widest words: its old words fade inside its body, centred in it
// as its words are, never past its edge and never off to one side.
TEST_F(RecordItemSheetTest, TheActionsOldWordsFadeCentredInItsBodyAtTheWidthOfItsWidestWords)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    show(ProjectRole::lead);
    answerHeldReads();
    app::StyledButton& action = *sheet->actionButton();
    // To an open question it reads "Raise question"; back to a requirement, "Propose".
    for (const int segment : {4, 1}) {
        SCOPED_TRACE(segment);
        // Measured before the click, so a change of width in the very first frame would be
        // noticed.
        const int was = action.width();
        sheet->kindPicker()->segment(segment)->click();
        int seen = 0;
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            EXPECT_EQ(action.width(), was) << "frame " << frame;
            auto* old = qobject_cast<app::ScreenSnapshot*>(app::fadingTextOf(action));
            if (!old || !old->isVisible()) continue;
            // Frames without visible old words are skipped, so they are counted. Without the
            // count, a fade that never took place would pass unnoticed.
            ++seen;
            const QRect body = drawnPart(action).drawn;
            const QRect words = drawnPart(*old).drawn;
            // The distances at the left and the right edge are added, so 1 is the allowance for
            // both together: one edge may be off by a rounding, but not both.
            EXPECT_LE(std::abs(words.left() - body.left()) + std::abs(words.right() - body.right()), 1)
                << "old words stand in " << words.left() << ".." << words.right() << ", the body " << body.left() << ".."
                << body.right() << ", frame " << frame;
            // The picture can be smaller than the widget that holds it, so the centre is taken
            // from the picture itself. A widget as wide as the button could still hold its words
            // to one side.
            const QPoint centre = old->mapTo(sheet, old->pictureArea().center());
            EXPECT_LE(std::abs(centre.x() - body.center().x()), 1) << "frame " << frame;
        }
        EXPECT_GT(seen, 2) << "the old words fade";
        // Lets the motion end, so that the next kind is chosen with the button at rest and old
        // words from this pass can't be taken for those of the next.
        for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    }
}

// As an open question takes the switch away, the consequence line glides up into its room while
// its words cross-fade: the switch's fading picture adds nothing where the line is drawn, so the
// two are never seen one through the other.
TEST_F(RecordItemSheetTest, TheGoingSwitchIsNeverSeenThroughTheLineThatGlidesIntoItsRoom)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    showForLead();
    sheet->kindPicker()->segment(4)->click();
    // The picture may be deleted when its fade ends, which can happen within a played frame. The
    // pointer is therefore checked again after each one before it is used.
    QPointer<QWidget> going = leavingPicture(*sheet);
    ASSERT_TRUE(going) << "the switch fades where it stood";
    int overlapping = 0;
    for (int frame = 0; frame < 20 && going && going->isVisible(); ++frame) {
        playFrame(*executor, animations, 16ms);
        if (!going || !going->isVisible()) break;
        // grab() takes a rectangle in the sheet's own coordinates, so the drawn place is moved
        // back by where the sheet lies in its window.
        const QRect line = drawnPart(*sheet->consequence()).drawn.translated(-sheet->mapTo(sheet->window(), QPoint()));
        if (!line.intersects(drawnPart(*going).drawn.translated(-sheet->mapTo(sheet->window(), QPoint())))) continue;
        ++overlapping;
        // The same area is drawn twice, with the switch's picture and without it. If the picture
        // adds nothing there, the two images agree in every pixel, and a single differing one
        // shows it through the line. It is shown again afterwards so that the fade goes on as
        // before.
        const QImage seen = sheet->grab(line).toImage();
        going->hide();
        const QImage without = sheet->grab(line).toImage();
        going->show();
        int differ = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) differ += seen.pixel(x, y) != without.pixel(x, y);
        EXPECT_EQ(differ, 0) << "the switch seen through the line, frame " << frame;
    }
    // The comparison runs in frames where the two meet. If they never did, the test would have
    // proved nothing, so at least one such frame is required.
    EXPECT_GT(overlapping, 0) << "the line glides across the switch's room as it fades";
}

// Under Reduce Motion the switch fades in its room while the rest waits where it was drawn: the
// action, whose words change, waits inside the sheet at its width, never drawn past its edge nor
// over Cancel beside it, and takes its new place once the room is given back.
TEST_F(RecordItemSheetTest, UnderReduceMotionTheActionWaitsInsideTheSheetAndClearOfCancelWhileTheSwitchFades)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    AnimationClock animations{*executor};
    show(ProjectRole::lead);
    answerHeldReads();
    app::StyledButton& action = *sheet->actionButton();
    const int was = action.width();
    sheet->kindPicker()->segment(4)->click();
    ASSERT_NE(leavingPicture(*sheet), nullptr) << "the switch fades where it stood";
    // Frame 0 is looked at before any time has passed, which covers the moment right after the
    // click. The other 24 cover 384 ms.
    for (int frame = 0; frame <= 24; ++frame) {
        if (frame > 0) playFrame(*executor, animations, 16ms);
        // The drawn rectangle is used and not the geometry, because the button is laid out at its
        // new place while it is still drawn at the old one.
        const QRect drawn = drawnPart(action).drawn;
        EXPECT_TRUE(sheet->rect().contains(drawn))
            << "drawn " << drawn.left() << ".." << drawn.right() << " in a sheet " << sheet->width()
            << " wide, frame " << frame;
        const QRect cancel = drawnPart(*sheet->cancelButton()).drawn;
        EXPECT_FALSE(drawn.intersects(cancel)) << "the action " << drawn.left() << ".." << drawn.right()
                                               << " over Cancel " << cancel.left() << ".." << cancel.right()
                                               << ", frame " << frame;
    }
    EXPECT_EQ(action.text(), QStringLiteral("Raise question"));
    EXPECT_EQ(action.width(), was) << "it keeps the width of its widest words";
    EXPECT_TRUE(sheet->rect().contains(drawnPart(action).drawn));
}

// Under Reduce Motion the action keeps the width its old words were drawn at while they fade, so
// they are never seen cut at its sides, and after they have.
TEST_F(RecordItemSheetTest, UnderReduceMotionTheActionKeepsItsWidthUntilItsOldWordsHaveFaded)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    AnimationClock animations{*executor};
    app::StyledButton& action = showForLead();
    // The question is chosen and left to settle first, so that the change under test goes from the
    // longer "Raise question" to the shorter "Propose". A button that shrank at once to its new
    // words would cut the old ones.
    sheet->kindPicker()->segment(4)->click();
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    const int wide = action.width();
    sheet->kindPicker()->segment(0)->click();
    int fading = 0;
    for (int frame = 0; frame < 30; ++frame) {
        playFrame(*executor, animations, 16ms);
        const auto* old = qobject_cast<app::ScreenSnapshot*>(app::fadingTextOf(action));
        if (!old || !old->isVisible()) continue;
        ++fading;
        EXPECT_EQ(action.width(), wide) << "frame " << frame;
        // A widget narrower than its picture would cut the words at the sides, even where the
        // button itself has the right width.
        EXPECT_GE(old->width(), old->pictureArea().width()) << "the old words are cut, frame " << frame;
    }
    EXPECT_GT(fading, 2) << "the old words fade";
    EXPECT_EQ(action.text(), QStringLiteral("Propose"));
    EXPECT_EQ(action.width(), wide) << "it keeps the width of its widest words";
    EXPECT_TRUE(sheet->rect().contains(drawnPart(action).drawn));
}

// The consequence takes a second line for an open question: its old line fades where it was drawn,
// riding with the label as it glides up into the switch's room or waiting there by its bottom edge
// under Reduce Motion, never dropped to the middle of the taller label.
TEST_F(RecordItemSheetTest, TheConsequencesOldLineFadesWhereItWasDrawnAsTheLabelTakesASecond)
{
    using namespace std::chrono_literals;
    onEachMotion([&](AnimationClock& animations) {
        QLabel& line = *sheet->consequence();
        // The top and the height are noted with the line still at rest and one line high. The
        // first is where the old line must be seen to begin fading, the second shows later that
        // the label really grew.
        const int stood = drawnPart(line).drawn.top();
        const int oneLine = line.height();
        sheet->kindPicker()->segment(4)->click();
        // Placed as the window is about to draw the change.
        QApplication::processEvents();
        // The distance from the label's drawn top to the old line, fixed in the first frame that
        // shows the old line. Seen first at 200 with the label at 190, it is 10; with the label
        // drawn at 180 later, the old line must be within 1 of 190. If the label waits, as under
        // Reduce Motion, the same rule keeps the old line still.
        std::optional<int> riding;
        for (int frame = 0; frame < 30; ++frame) {
            if (frame > 0) playFrame(*executor, animations, 16ms);
            const auto* old = qobject_cast<app::ScreenSnapshot*>(app::fadingTextOf(line));
            if (!old || !old->isVisible()) continue;
            const int top = old->mapTo(sheet, old->pictureArea().topLeft()).y();
            if (!riding) {
                EXPECT_NEAR(top, stood, 1) << "where it was drawn";
                riding = top - drawnPart(line).drawn.top();
            }
            EXPECT_NEAR(top - drawnPart(line).drawn.top(), *riding, 1) << "frame " << frame;
        }
        // Fails when the old line was never visible, in which case the checks in the loop would
        // all have been skipped.
        EXPECT_TRUE(riding.has_value()) << "the old line fades";
        EXPECT_GT(line.height(), oneLine) << "the question's consequence takes two lines";
    });
}

// Recording as agreed turns the consequence's mark to a check with its words: the mark fades in as
// the words do, never after them, whatever Reduce Motion.
TEST_F(RecordItemSheetTest, TheConsequencesMarkTurnsWithItsWords)
{
    using namespace std::chrono_literals;
    onEachMotion([&](AnimationClock& animations) {
        sheet->agreedSwitch()->click();
        // Finds the mark by its symbol name among all the widgets of the sheet, and counts it only
        // while it is visible. Without one it gives null, which ends the check in that frame.
        const auto check = [&]() -> QWidget* {
            for (auto* widget : sheet->findChildren<QWidget*>())
                if (const auto* symbol = dynamic_cast<app::SymbolView*>(widget);
                    symbol && symbol->name() == "checkmark.seal" && symbol->isVisible())
                    return widget;
            return nullptr;
        };
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            // Looked up again in each frame, so that no pointer is kept across a frame that might
            // replace the mark.
            QWidget* mark = check();
            ASSERT_NE(mark, nullptr) << "frame " << frame;
            // Both opacities are read from the same frame. A mark that began after the words had
            // faded in would differ by far more than 0.05 on the way, even if both ended alike.
            EXPECT_NEAR(drawnOpacity(*mark), drawnOpacity(*sheet->consequence()), 0.05) << "frame " << frame;
        }
        EXPECT_EQ(sheet->consequence()->text(), QStringLiteral("Recorded as agreed, attributed to you."));
        EXPECT_EQ(sheet->consequenceSymbol(), "checkmark.seal");
    });
}

// As the switch goes the sheet shrinks with the buttons that glide up: its bottom edge reaches its
// end in the frame they are drawn at theirs, never standing a point below them to the last frame.
TEST_F(RecordItemSheetTest, TheShrinkingSheetsEdgeEndsWithTheButtonsThatGlideUp)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    showForLead();
    sheet->kindPicker()->segment(4)->click();
    // Height and button top share an index, so each pair comes from one frame.
    const auto [heights, tops] = watchSheetFrames(*sheet, *sheet->actionButton(), *executor, animations);
    // If the sheet didn't shrink, all heights would be equal and the loop below would pass without
    // testing anything.
    ASSERT_LT(heights.back(), heights.front()) << "the sheet shrinks";
    // The tops are rounded to whole points before they are compared. With a last top of 412.0, a
    // frame at 412.4 counts as arrived and must already have the final height, while one at 412.6
    // rounds to 413 and is still on its way.
    for (std::size_t frame = 0; frame < tops.size(); ++frame)
        if (std::round(tops[frame]) == std::round(tops.back()))
            EXPECT_EQ(heights[frame], heights.back()) << "the action drawn at its end, frame " << frame;
}

TEST_F(RecordItemSheetTest, AStatementThatWrapsToAnotherLineTakesTheSheetsHeightOnTheCurve)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion moving(false, QApplication::instance());
    AnimationClock animations{*executor};
    show(ProjectRole::lead);
    answerHeldReads();
    // Qt gives the keyboard focus to a widget in the active window, so the sheet is made active
    // before the field asks for it.
    QApplication::setActiveWindow(sheet);
    sheet->statementField()->textEdit()->setFocus();
    QTest::keyClicks(sheet->statementField()->textEdit(), QStringLiteral("Boards refresh"));
    // Thirty frames let the motions of opening and of the first words end, so that the height
    // noted next is one at rest.
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    const int threeLines = sheet->height();
    // No frame is played while these keys are sent, so the sheet is still drawn at its old height
    // when the watching starts. The text is long enough to wrap past the room the field has at
    // first.
    QTest::keyClicks(sheet->statementField()->textEdit(),
                     QStringLiteral(" every twenty seconds, and each refresh reads the whole feed again from the gates' own "
                                    "log, so that the counts on every board never drift apart; a board that misses a refresh "
                                    "shows the time it last read, and the desk can ask it to read again at once, which it does "
                                    "within a second, the late gates listed first and the cancelled ones struck through"));
    const auto [heights, actionTops] = watchSheetFrames(*sheet, *sheet->actionButton(), *executor, animations);
    EXPECT_GT(heights.back(), threeLines) << "the statement wraps past three lines";
    EXPECT_EQ(heights.front(), threeLines) << "the sheet starts at the height it was drawn";
    EXPECT_TRUE(glidesAlong(heights));
    EXPECT_TRUE(glidesAlong(actionTops));
}

TEST_F(RecordItemSheetTest, ALeadRaisesAQuestionForATaskChosenFromTheStart)
{
    // A lead may agree for Task 71 although account 4 owns it, so the switch is there from the
    // start without a scope being chosen by hand.
    show(ProjectRole::lead, 71);
    answerHeldReads();
    EXPECT_EQ(sheet->fields().scope, 71);
    EXPECT_TRUE(sheet->agreedRow()->isVisibleTo(sheet));
    // Turned on before the kind is changed. The item is still sent with agreed false, which shows
    // that an open question overrides a switch that was left on.
    sheet->agreedSwitch()->click();
    sheet->setKind(KnowledgeItemKind::openQuestion);
    EXPECT_EQ(sheet->actionButton()->text(), QStringLiteral("Raise question"));
    QTest::keyClicks(sheet->statementField()->textEdit(), QStringLiteral("Which feed do the gates read?"));
    // Records by a direct call instead of a click or a key, so this way in must build the same
    // item.
    sheet->record();
    run();
    ASSERT_EQ(sentItems().size(), 1u);
    EXPECT_EQ(sentItems()[0]["agreed"], false);
    EXPECT_EQ(sentItems()[0]["item"]["kind"], "open_question");
    EXPECT_EQ(sentItems()[0]["item"]["task_id"], 71);
    ASSERT_TRUE(transport->respond(HTTPMethod::post, itemsPath, 201, json{{"item", knowledgeItemJSON()}}.dump()));
    run();
    answerHeldReads();
    // The whole list is compared, so a second toast would fail the test as well as a wrong one.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Question raised."});
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(RecordItemSheetTest, ThePageShowsTheSheetOverItselfUntilItCloses)
{
    ProjectDetail project;
    project.id = 7;
    project.name = "Website";
    // The call goes on until the sheet closes, so it is started and held here while the test acts
    // on the sheet. Its result is how the dialog was closed.
    auto presented = start(app::presentRecordItemSheet(*model, project, 70, window.get()));
    run();
    // The page function makes its own sheet, so it is looked for among the window's children. The
    // fixture's pointer stays null, and TearDown removes this sheet together with the window.
    auto* shown = window->findChild<RecordItemSheet*>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->fields().scope, 70);
    QTest::keyClick(shown, Qt::Key_Escape);
    // Gives the waiting call a turn to notice that the sheet has closed; the result is read after
    // that.
    run();
    ASSERT_TRUE(presented.done());
    EXPECT_EQ(presented.result(), QDialog::Rejected);
    // Leaving with Escape must send nothing, not even a proposal.
    EXPECT_TRUE(transport->requests(HTTPMethod::post, itemsPath).empty());
}

} // namespace
} // namespace kestrove::test
