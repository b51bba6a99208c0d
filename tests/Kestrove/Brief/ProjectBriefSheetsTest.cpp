/*
 * Drives the brief's sheets and the deliverable row as a user would, against a transport that
 * holds requests until a test answers them. A test opens a sheet through present, types or clicks,
 * calls run so that waiting work goes ahead, checks the request, answers it and runs again. The
 * optional that present returns stays empty while the sheet is open, then tells how it closed.
 * After a successful change the store's own reloads are held too, so answerFollowUps has to clear
 * them before the sheet can be expected to finish.
 */
#include "Kestrove/Brief/DeliverableRow.h"
#include "Kestrove/Brief/ProjectBriefSheets.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include "Platform/NlohmannJSON.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Sends both halves of a key press straight to the widget, with the typed character as the event's
// text, which is what a line edit inserts.
void typeAccentedKey(QWidget* input)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(input, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(input, &release);
}

using nlohmann::json;

// The letters leave C as the first gap. Of the members, user 9 is the one the tests sign in as,
// and Gil is a guest who may not own anything.
ProjectDetail sheetsProject()
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Northern Line Signage";
    project.routeColour = RouteColour::orange;
    const auto member = [](std::int64_t id, std::string name, ProjectRole role) {
        Membership membership;
        membership.id = id * 10;
        membership.user.id = id;
        membership.user.name = std::move(name);
        membership.role = role;
        return membership;
    };
    project.members = {member(5, "Mara Quist", ProjectRole::lead), member(9, "Person", ProjectRole::member),
                       member(6, "Gil Guest", ProjectRole::guest)};
    for (const auto* letter : {"A", "B", "D"}) {
        Deliverable deliverable;
        deliverable.letter = letter;
        project.deliverables.push_back(deliverable);
    }
    // Listed out of board order on purpose: a sheet that took the stages as they come would show
    // Done first instead of Ideas.
    project.stages = {{33, "Done", StageCategory::complete, 0},
                      {31, "Ideas", StageCategory::backlog, 0},
                      {32, "Doing", StageCategory::inProgress, 0}};
    return project;
}

// The server's answer to a rename. The category and position are the same for each stage, as the
// tests only look at the id and name.
std::string stageAnswer(std::int64_t id, std::string_view name)
{
    return json{{"stage", {{"id", id}, {"name", name}, {"category", "backlog"}, {"position", 0}}}}.dump();
}

// Texts the caller's save received, in order.
struct SavedTexts {
    std::vector<std::string> texts;
};

// The parameters are taken by value because a coroutine can outlive the call that started it. Its
// own copies keep the store and the list alive until the save ends.
Task<void> recordSavedText(std::shared_ptr<SavedTexts> saved, std::shared_ptr<WorkspaceStore> store, std::string text)
{
    // Noted before anything is sent, so a save the server refuses is recorded too. The copy also
    // has to be made before the text is moved into the change below.
    saved->texts.push_back(text);
    // Something the server may refuse: a settings change stands in for the Project's save.
    BriefSettingsChange change;
    change.time = std::move(text);
    auto saving = store->updateBriefSettings(std::move(change));
    // A refusal comes out of this await and passes on to the sheet, which has to show it and stay
    // open.
    co_await std::move(saving);
}

class ProjectBriefSheetsTest : public AppModelTest {
protected:
    QtMessageGuard guard;
    QWidget host;

    void SetUp() override
    {
        // The base makes the model and transport that entering the workspace needs, so it goes
        // first.
        AppModelTest::SetUp();
        enterWorkspace();
        host.resize(800, 700);
        host.show();
    }
    void TearDown() override
    {
        // Closed sheets wait for a deferred delete, which Qt does not carry out by itself here. It
        // is forced before the base's teardown, because the sheets were built on its model.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        // Read last, so that messages raised while the sheets and the model go away count as well.
        EXPECT_TRUE(guard.takeMessages().empty());
    }
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    // Answers what the store loads after a change (the Project, its board) as unavailable.
    void answerFollowUps()
    {
        // A 503 ends each reload without the test having to write out a whole project or board.
        HTTPResponse unavailable;
        unavailable.status = 503;
        // Each answer can change the list of held requests and lead to new ones, so a round
        // answers one GET, runs, and reads the list again. It stops at the first round with
        // nothing to answer. The limit of 20 keeps endless reloading from hanging the test. Only
        // GETs are touched; a held save stays for the test to answer.
        for (int round = 0; round < 20; ++round) {
            bool answered = false;
            const auto held = transport->held();
            for (std::size_t i = 0; i < held.size(); ++i)
                if (held[i].method == HTTPMethod::get && transport->respondAt(i, unavailable)) {
                    answered = true;
                    break;
                }
            run();
            if (!answered) return;
        }
    }
    // Runs a sheet's presentation as the app does, and tells how it ended.
    std::shared_ptr<std::optional<int>> present(QDialog* sheet)
    {
        // Shared between the test and the coroutine, since the result is written later, when the
        // sheet closes. Until then the optional is empty, which is how tests tell that a sheet is
        // still open.
        auto result = std::make_shared<std::optional<int>>();
        spawn<void>(executor, presentAndNote(sheet, result));
        // Lets the presentation begin, so the sheet is open by the time the caller gets the
        // result.
        run();
        return result;
    }
    static Task<void> presentAndNote(QDialog* sheet, std::shared_ptr<std::optional<int>> result)
    {
        auto presenting = app::presentSheet(sheet);
        *result = co_await std::move(presenting);
    }
};

TEST_F(ProjectBriefSheetsTest, TheTextSheetSavesTheTrimmedTextAndClosesOnlyOnSuccess)
{
    auto saved = std::make_shared<SavedTexts>();
    auto* sheet = new app::BriefTextSheet(
        *model, "Why this Project exists", "The first paragraph shows.", "The agreed goals", "Signs for every line.",
        [saved, store = model->store()](std::string text) { return recordSavedText(saved, store, std::move(text)); },
        &host);
    // Turns null if the sheet is deleted, so the check after the failed save can stop the test
    // before it touches a sheet that is gone.
    QPointer<app::BriefTextSheet> alive(sheet);
    const auto ended = present(sheet);
    EXPECT_EQ(sheet->text(), "Signs for every line.");
    EXPECT_FALSE(sheet->primaryButton()->isEnabled()) << "nothing changed yet";

    sheet->textField()->textEdit()->setFocus();
    sheet->textField()->textEdit()->moveCursor(QTextCursor::End);
    // Two spaces at the end separate the two rules: the button compares the text as typed and
    // turns on, while the save gets it trimmed, the same as before.
    QTest::keyClicks(sheet->textField()->textEdit(), QStringLiteral("  "));
    ASSERT_TRUE(sheet->primaryButton()->isEnabled()) << "differs by white space only: still a change";
    ASSERT_TRUE(pressWithKeyboard(*sheet->primaryButton()));
    run();
    EXPECT_EQ(saved->texts, std::vector<std::string>{"Signs for every line."}) << "trimmed";
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Saving"));
    // Asks how the button looks, not whether it is enabled. Qt takes the focus from a widget that
    // is disabled, and the next line needs the focus to stay on it.
    EXPECT_FALSE(app::looksEnabled(*sheet->primaryButton()));
    EXPECT_EQ(QApplication::focusWidget(), sheet->primaryButton()) << "the keyboard stays on the button it pressed";
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());

    // The settings request stands in for the project's save, and the message in the server's error
    // is what the user must see.
    transport->respond(HTTPMethod::patch, "brief/settings", 422, R"({"error":{"code":"invalid","message":"Too long."}})");
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Too long."});
    ASSERT_TRUE(alive);
    EXPECT_TRUE(sheet->isVisible()) << "a failed save keeps the sheet open";
    EXPECT_EQ(sheet->text(), "Signs for every line.  ") << "as typed";
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Save"));
    EXPECT_TRUE(app::looksEnabled(*sheet->primaryButton()));
    EXPECT_EQ(QApplication::focusWidget(), sheet->primaryButton());
    EXPECT_FALSE(ended->has_value());

    // Tries again without typing anything: the text kept after the failure must be enough for a
    // second save.
    sheet->primaryButton()->click();
    run();
    transport->respond(HTTPMethod::patch, "brief/settings", 200,
                       json{{"email", true}, {"time", "07:30"}, {"quiet", "short"}}.dump());
    run();
    ASSERT_TRUE(ended->has_value()) << "closed after the success";
    EXPECT_TRUE(app::sheetAccepted(**ended));
    // Only the last toast is compared, as the one from the failed try may still be listed.
    EXPECT_EQ(toastMessages().back(), "Brief saved.");
}

// A text that wraps to more lines takes the form's height with it on the curve, its buttons gliding
// down from where they were drawn.
TEST_F(ProjectBriefSheetsTest, ATextThatWrapsTakesTheFormsHeightOnTheCurve)
{
    // Holds reduced motion off whatever the machine is set to, as there would be no glide to watch
    // otherwise.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* sheet = new app::BriefTextSheet(
        *model, "Why this Project exists", "The first paragraph shows.", "The agreed goals", "Signs.",
        [](std::string) -> Task<void> { co_return; }, &host);
    present(sheet);
    // Several turns let the first layout come to rest. The starting height read below would
    // otherwise be one the sheet was about to leave.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    QApplication::setActiveWindow(sheet);
    sheet->textField()->textEdit()->setFocus();
    sheet->textField()->textEdit()->moveCursor(QTextCursor::End);
    const int was = sheet->height();
    // Long enough to wrap over several lines, so the form has to grow.
    QTest::keyClicks(sheet->textField()->textEdit(),
                     QStringLiteral(" Every line of the station gets its own signs, drawn in the line's colour and hung where "
                                    "a traveller first looks for the way out; each sign reads the gates' own feed every twenty "
                                    "seconds, so that a board that misses a refresh shows the time it last read, the late "
                                    "gates listed first and the cancelled ones struck through, and no one asks the desk twice"));
    // Collects the sheet's height and the button's top for each frame. The first height must equal
    // the one before typing, which rules out a jump, and both series must follow the curve, so the
    // button moves together with the sheet.
    const auto [heights, tops] = watchSheetFrames(*sheet, *sheet->primaryButton(), *executor, animations);
    EXPECT_GT(heights.back(), was) << "the text wraps";
    EXPECT_EQ(heights.front(), was) << "it starts at the height it was drawn";
    EXPECT_TRUE(glidesAlong(heights));
    EXPECT_TRUE(glidesAlong(tops));
    sheet->reject();
    run();
}

// The prompt is an example of what to write: the field is heard by what it holds, the sheet's
// title, and the example follows while the field is empty.
TEST_F(ProjectBriefSheetsTest, TheTextSheetsFieldIsHeardByTheSheetsTitle)
{
    // The sheet opens with an empty text, the state in which the example is part of what is heard.
    auto* sheet = new app::BriefTextSheet(
        *model, "Completion criteria", "One condition per line.", "- One condition per line", "",
        [](std::string) -> Task<void> { co_return; }, &host);
    present(sheet);
    auto* field = sheet->textField()->textEdit();
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Completion criteria"));
    EXPECT_TRUE(field->accessibleDescription().contains(QStringLiteral("One condition per line")))
        << field->accessibleDescription().toStdString();
    sheet->reject();
    run();
}

TEST_F(ProjectBriefSheetsTest, CancelClosesTheTextSheetWithoutSaving)
{
    auto saved = std::make_shared<SavedTexts>();
    auto* sheet = new app::BriefTextSheet(
        *model, "Completion criteria", "One condition per line.", "- One condition per line", "",
        [saved, store = model->store()](std::string text) { return recordSavedText(saved, store, std::move(text)); },
        &host);
    const auto ended = present(sheet);
    sheet->textField()->setText(QStringLiteral("- Maps live"));
    // Emitted by hand, so the sheet hears the new text as an edit by the user and not as a value
    // set by code.
    emit sheet->textField()->textEdited(QStringLiteral("- Maps live"));
    sheet->cancelButton()->click();
    run();
    ASSERT_TRUE(ended->has_value());
    EXPECT_FALSE(app::sheetAccepted(**ended));
    EXPECT_TRUE(saved->texts.empty());
    // Not one request of any kind: an edit that is cancelled leaves no trace on the server.
    EXPECT_TRUE(transport->requests().empty());
}

TEST_F(ProjectBriefSheetsTest, ANewDeliverableIsAddedWithTheTypedFieldsAndTheUserAsOwner)
{
    auto* sheet = new app::NewDeliverableSheet(*model, sheetsProject(), &host);
    const auto ended = present(sheet);
    EXPECT_EQ(sheet->letterField()->text(), QStringLiteral("C")) << "A, B and D are taken";
    EXPECT_EQ(sheet->bullet()->letter(), "C");
    EXPECT_EQ(sheet->ownerPicker()->text(), QStringLiteral("Person")) << "the signed-in member";
    EXPECT_FALSE(sheet->primaryButton()->isEnabled()) << "no title yet";

    // The letter field keeps two upper-case letters or numbers of what is typed.
    sheet->letterField()->lineEdit()->clear();
    // The filter works on each key as it comes: the hyphen vanishes, and the x finds the two
    // places taken.
    QTest::keyClicks(sheet->letterField()->lineEdit(), QStringLiteral("b-2x"));
    EXPECT_EQ(sheet->letterField()->text(), QStringLiteral("B2"));
    EXPECT_EQ(sheet->bullet()->letter(), "B2");
    sheet->letterField()->lineEdit()->clear();
    // A key of a layout that has it: QTest types only Latin-1 keys it knows.
    typeAccentedKey(sheet->letterField()->lineEdit());
    EXPECT_EQ(sheet->letterField()->text(), QString::fromUtf8("\xC3\x89"));
    EXPECT_EQ(sheet->bullet()->letter(), "?");

    // With the title filled in, the letter É is the only thing left that can hold the button back.
    QTest::keyClicks(sheet->titleField()->lineEdit(), QStringLiteral("  Launch site "));
    EXPECT_FALSE(sheet->primaryButton()->isEnabled()) << "the letter is not valid";
    sheet->letterField()->lineEdit()->clear();
    QTest::keyClicks(sheet->letterField()->lineEdit(), QStringLiteral("c"));
    ASSERT_TRUE(sheet->primaryButton()->isEnabled());

    // The owner menu offers the non-guests; choosing Mara makes her the owner.
    std::unique_ptr<QMenu> menu(sheet->makeOwnerMenu());
    // The project has three members and the menu two entries: Gil, the guest, is left out. The
    // test owns the menu, so the unique pointer deletes it.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Mara Quist"));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    menu->actions()[0]->trigger();
    EXPECT_EQ(sheet->ownerPicker()->text(), QStringLiteral("Mara Quist"));

    // Return is pressed in the letter field rather than the last one used, so adding must work
    // from there too.
    QTest::keyClick(sheet->letterField()->lineEdit(), Qt::Key_Return);
    run();
    const auto sent = transport->requests(HTTPMethod::post, "projects/17/deliverables");
    ASSERT_EQ(sent.size(), 1U) << "Return adds it";
    // Compared as parsed JSON, so the order of keys does not matter, but an extra one would fail.
    // The empty description must be absent, not sent as null or blank. Owner 5 is Mara, chosen in
    // the menu, in place of the signed-in user 9.
    EXPECT_EQ(json::parse(*sent[0].body),
              json({{"deliverable", {{"title", "Launch site"}, {"letter", "C"}, {"primary_owner_id", 5}}}}))
        << "no blank description";
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Adding"));

    const json answer = {{"deliverable",
                          {{"id", 40}, {"project_id", 17}, {"letter", "C"}, {"title", "Launch site"},
                           {"primary_owner", {{"id", 5}, {"name", "Mara Quist"}, {"initials", "MQ"}, {"kind", "human"}}},
                           {"co_owners", json::array()}, {"position", 3}, {"task_count", 0}}}};
    transport->respond(HTTPMethod::post, "projects/17/deliverables", 201, answer.dump());
    run();
    // The reloads that follow the new deliverable fail with a 503, and the sheet must still close
    // as accepted: the deliverable was already added.
    answerFollowUps();
    ASSERT_TRUE(ended->has_value());
    EXPECT_TRUE(app::sheetAccepted(**ended));
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Deliverable C \u00B7 Launch site added."});
}

TEST_F(ProjectBriefSheetsTest, AProjectOfGuestsOnlySendsNoOwner)
{
    auto project = sheetsProject();
    // Takes out Mara and Person, the first two, and leaves Gil. The guests' place at the end of
    // the member list matters here.
    project.members.erase(project.members.begin(), project.members.begin() + 2);
    auto* sheet = new app::NewDeliverableSheet(*model, project, &host);
    present(sheet);
    EXPECT_FALSE(sheet->ownerPicker()->isEnabled());
    EXPECT_EQ(sheet->ownerPicker()->text(), QString());
    QTest::keyClicks(sheet->titleField()->lineEdit(), QStringLiteral("Launch site"));
    sheet->descriptionField()->setText(QStringLiteral(" The site. "));
    emit sheet->descriptionField()->textEdited(QStringLiteral(" The site. "));
    // The button works although no owner can be chosen: an owner is not required.
    sheet->primaryButton()->click();
    run();
    const auto sent = transport->requests(HTTPMethod::post, "projects/17/deliverables");
    ASSERT_EQ(sent.size(), 1U);
    // The owner's key is missing altogether, and the description arrives without its outer spaces.
    EXPECT_EQ(json::parse(*sent[0].body),
              json({{"deliverable", {{"title", "Launch site"}, {"letter", "C"}, {"description", "The site."}}}}));
    transport->respond(HTTPMethod::post, "projects/17/deliverables", 422,
                       R"({"error":{"code":"invalid","message":"Letter taken."}})");
    run();
    // After the refusal the sheet is ready for another try, its button back from "Adding" to the
    // first label.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->primaryButton()->isEnabled());
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Add Deliverable"));
}

TEST_F(ProjectBriefSheetsTest, StagesAreRenamedOneAfterAnotherInBoardOrder)
{
    auto* sheet = new app::StageNamesSheet(*model, sheetsProject(), &host);
    const auto ended = present(sheet);
    ASSERT_EQ(sheet->fields().size(), 3U);
    EXPECT_EQ(sheet->fields()[0]->text(), QStringLiteral("Ideas")) << "board order";
    EXPECT_EQ(sheet->fields()[2]->text(), QStringLiteral("Done"));
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    // The edit that takes focus is named by its stage, not the field around it.
    EXPECT_EQ(accessibleRead(*sheet->fields()[0]->lineEdit()).name, QStringLiteral("Ideas"));
    EXPECT_TRUE(sheet->fields()[0]->accessibleName().isEmpty());

    // Clears the field, then sends real key presses, so the sheet receives edits just as it does
    // from a user.
    const auto retype = [](app::KestroveTextField* field, const QString& text) {
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
    };
    // Filled in from the last field to the first, so requests that go out in board order cannot
    // owe it to the order of typing.
    retype(sheet->fields()[2], QStringLiteral(" Shipped "));
    retype(sheet->fields()[1], QStringLiteral("   "));
    retype(sheet->fields()[0], QStringLiteral("Backlog"));
    ASSERT_TRUE(sheet->primaryButton()->isEnabled());
    sheet->primaryButton()->click();
    run();
    // Two names changed, yet one request is held. The second rename must wait for the answer to
    // the first.
    ASSERT_EQ(transport->heldCount(), 1U) << "one rename at a time";
    const auto first = transport->requests(HTTPMethod::patch, "projects/17/stages/31");
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(json::parse(*first[0].body), json({{"stage", {{"name", "Backlog"}}}}));
    transport->respond(HTTPMethod::patch, "projects/17/stages/31", 200, stageAnswer(31, "Backlog"));
    run();
    // The first rename brings its own reloads, and the next rename is looked for only once they
    // are answered.
    answerFollowUps();
    const auto second = transport->requests(HTTPMethod::patch, "projects/17/stages/33");
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(json::parse(*second[0].body), json({{"stage", {{"name", "Shipped"}}}}));
    EXPECT_TRUE(transport->requests(HTTPMethod::patch, "projects/17/stages/32").empty()) << "the blank one is left out";
    transport->respond(HTTPMethod::patch, "projects/17/stages/33", 200, stageAnswer(33, "Shipped"));
    run();
    answerFollowUps();
    ASSERT_TRUE(ended->has_value());
    EXPECT_TRUE(app::sheetAccepted(**ended));
    // One toast for the whole save, not one for each stage.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Brief saved."});
}

// The text and Deliverable sheets open in their first field; the stage names open with no field
// taken, the keyboard on the sheet, which a screen reader tells by its title, and Tab enters the
// first name.
TEST_F(ProjectBriefSheetsTest, EachSheetTakesTheKeyboardWhereItOpens)
{
    // The first function makes the sheet, the second names the widget that should have the
    // keyboard at once. The third, where given, names the one Tab should reach; null skips that
    // part. The functions cast the sheet to the type made in the same row, so a new row must keep
    // them in step.
    struct Case {
        const char* name;
        std::function<app::BriefFormSheet*()> make;
        std::function<QWidget*(app::BriefFormSheet&)> keyboard;
        std::function<QWidget*(app::BriefFormSheet&)> afterTab;
    };
    const std::vector<Case> cases{
        {"text",
         [&] {
             return new app::BriefTextSheet(
                 *model, "Why this Project exists", "", "The agreed goals", "",
                 [](std::string) -> Task<void> { co_return; }, &host);
         },
         [](app::BriefFormSheet& sheet) -> QWidget* {
             return static_cast<app::BriefTextSheet&>(sheet).textField()->textEdit();
         },
         nullptr},
        {"deliverable", [&] { return new app::NewDeliverableSheet(*model, sheetsProject(), &host); },
         [](app::BriefFormSheet& sheet) -> QWidget* {
             return static_cast<app::NewDeliverableSheet&>(sheet).titleField()->lineEdit();
         },
         nullptr},
        {"stage names", [&] { return new app::StageNamesSheet(*model, sheetsProject(), &host); },
         [](app::BriefFormSheet& sheet) -> QWidget* { return &sheet; },
         [](app::BriefFormSheet& sheet) -> QWidget* {
             return static_cast<app::StageNamesSheet&>(sheet).fields()[0]->lineEdit();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sheet = c.make();
        const auto ended = present(sheet);
        // Qt reports a focus widget only for the active window, so the test waits for the sheet to
        // become active before it asks.
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        run();
        EXPECT_EQ(QApplication::focusWidget(), c.keyboard(*sheet));
        // Only the stage names sheet starts with the focus on itself, so only there is the sheet's
        // own role and title what a screen reader tells first.
        if (c.afterTab) {
            const auto told = accessibleRead(*sheet);
            EXPECT_EQ(told.role, QAccessible::Dialog);
            EXPECT_EQ(told.name, QStringLiteral("Stage names"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), c.afterTab(*sheet));
        }
        // Each sheet is closed and deleted before the next one opens, so that an old window cannot
        // hold on to the keyboard in the next case.
        sheet->cancelButton()->click();
        run();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ended->has_value());
    }
}

TEST_F(ProjectBriefSheetsTest, AFailedRenameStopsTheRestAndKeepsTheSheetOpen)
{
    auto* sheet = new app::StageNamesSheet(*model, sheetsProject(), &host);
    const auto ended = present(sheet);
    // "Stage" differs from each of the three present names, so three renames are due and the
    // failure of the first leaves two to hold back.
    for (auto* field : sheet->fields()) {
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("Stage"));
    }
    sheet->primaryButton()->click();
    run();
    transport->respond(HTTPMethod::patch, "projects/17/stages/31", 422,
                       R"({"error":{"code":"invalid","message":"Name taken."}})");
    run();
    // Counts requests of every kind: neither the renames of 32 and 33 nor a reload may follow the
    // refusal.
    EXPECT_EQ(transport->requests().size(), 1U) << "nothing after the failure";
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Name taken."});
    EXPECT_FALSE(ended->has_value());
    EXPECT_TRUE(sheet->primaryButton()->isEnabled());
    EXPECT_EQ(sheet->fields()[0]->text(), QStringLiteral("Stage")) << "as typed";
}

TEST_F(ProjectBriefSheetsTest, ASheetClosedDuringItsSaveLetsTheSaveFinish)
{
    auto* sheet = new app::StageNamesSheet(*model, sheetsProject(), &host);
    const auto ended = present(sheet);
    sheet->fields()[0]->lineEdit()->clear();
    QTest::keyClicks(sheet->fields()[0]->lineEdit(), QStringLiteral("Backlog"));
    sheet->primaryButton()->click();
    run();
    sheet->cancelButton()->click();
    run();
    // Deletes the sheet for real while its request is still held. The answer then arrives with the
    // sheet gone, so the rest of the save must not depend on it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(ended->has_value());
    // The sheet counts as cancelled although the rename goes through later: the result tells how
    // the sheet was closed, not how its save ended.
    EXPECT_FALSE(app::sheetAccepted(**ended));
    transport->respond(HTTPMethod::patch, "projects/17/stages/31", 200, stageAnswer(31, "Backlog"));
    run();
    answerFollowUps();
    // The user still learns that the names were saved, through the model's toast, which does not
    // need the sheet.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Brief saved."});
}

TEST_F(ProjectBriefSheetsTest, ADeliverableRowShowsItsDescriptionOnlyWhenThereIsOne)
{
    Deliverable deliverable;
    deliverable.letter = "B";
    deliverable.title = "Station maps";
    deliverable.taskCount = 1;
    deliverable.primaryOwner.name = "Mara Quist";
    app::DeliverableRow bare(deliverable, RouteColour::blue, &host);
    // Without a description there is no label at all, not an empty one that would take up room in
    // the row.
    EXPECT_EQ(bare.descriptionLabel(), nullptr);
    EXPECT_EQ(bare.countLabel()->text(), QStringLiteral("1 Task"));
    EXPECT_EQ(bare.ownerLabel()->text(), QStringLiteral("Primary Owner \u00B7 Mara Quist"));
    EXPECT_TRUE(bare.accessibleName().contains(QStringLiteral("Station maps")));

    // Set after the first row was built, so a second row is made to show it.
    deliverable.description = "Every map <redrawn> & hung.";
    app::DeliverableRow described(deliverable, RouteColour::blue, &host);
    ASSERT_NE(described.descriptionLabel(), nullptr);
    // The label holds rich text, so the angle brackets and the ampersand must be escaped in it.
    // Put in raw, "<redrawn>" would be read as a tag and disappear from the row.
    EXPECT_TRUE(described.descriptionLabel()->text().contains(QStringLiteral("Every map &lt;redrawn&gt; &amp; hung.")))
        << "shown as written, never as markup";
}

} // namespace
} // namespace kestrove::test
