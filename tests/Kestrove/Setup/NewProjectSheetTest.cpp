/*
 * Types into a NewProjectSheet, presses Create and plays the server by hand, then reads what comes
 * of it on the sheet, in the request body and in the model. Creation is asynchronous: the tests
 * call `run()` after `create()` before they look for the POST, and again after `respond()` before
 * they read its outcome. After a 201, `answerReloads()` comes before the checks on toasts and
 * destination. Lasting results are read from the model, since the sheet may already be closed or
 * deleted. The last two tests step an animation clock frame by frame and measure where things are
 * drawn.
 */
#include "Kestrove/Setup/NewProjectSheet.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Recording/WorkPlaceTiles.h"
#include "Kestrove/Setup/RouteColourPicker.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Setup/SetupSheetTestSupport.h"
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace kestrove::test {
namespace {

using app::Destination;
using app::NewProjectSheet;
using app::ProjectMode;

// Name and key both follow from the id, so id 2 gives "Project 2" with key "P2". The route colour
// is passed in because the sheet's first choice of colour depends on which ones are taken.
ProjectSummary projectIn(std::int64_t id, RouteColour route)
{
    ProjectSummary project;
    project.id = id;
    project.name = "Project " + std::to_string(id);
    project.key = "P" + std::to_string(id);
    project.routeColour = route;
    return project;
}

// Replaces only the id and name in the detail fixture, so the rest of the answer, the key
// included, need not match what the test typed. The id is what the later checks on destination and
// mode look for.
std::string createdAnswer(std::int64_t id, const std::string& name)
{
    auto project = projectDetailFixture();
    project["id"] = id;
    project["name"] = name;
    return nlohmann::json{{"project", project}}.dump();
}

class NewProjectSheetTest : public SetupSheetTest {
protected:
    // The base has to be set up first, since entering the workspace builds on it. A test that
    // needs another role or the sample data enters again on top of this.
    void SetUp() override
    {
        SetupSheetTest::SetUp();
        enterWorkspace();
    }
    // Types at the cursor without clearing the field, so successive calls add up: "A", then
    // "pollo", leaves "Apollo".
    void typeName(NewProjectSheet& sheet, const QString& name)
    {
        QTest::keyClicks(sheet.nameField()->lineEdit(), name);
    }
};

TEST_F(NewProjectSheetTest, AProjectIsCreatedAndOpensOnItsOverview)
{
    // Red and orange are taken, which leaves yellow as the first free colour for the new sheet.
    model->store()->setProjects({projectIn(1, RouteColour::red), projectIn(2, RouteColour::orange)});
    // Focus and a board mode are planted for 17, the id the server hands out below, so the closing
    // checks show that creation replaces leftovers. The entry for 1 shows that other Projects keep
    // theirs.
    model->setBoardFocus({{17, StageCategory::review}, {1, StageCategory::review}});
    model->setProjectModes({{17, ProjectMode::board}});
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    EXPECT_EQ(sheet.width(), NewProjectSheet::sheetWidth);
    EXPECT_EQ(sheet.title()->text(), QStringLiteral("New Project in Company"));
    EXPECT_EQ(sheet.fields().route, RouteColour::yellow) << "the first colour no Project uses";
    EXPECT_EQ(sheet.routeDot()->route(), RouteColour::yellow);
    EXPECT_EQ(sheet.routePicker()->selection(), RouteColour::yellow);
    EXPECT_EQ(accessibleRead(*sheet.routePicker()).role, QAccessible::Grouping);
    EXPECT_EQ(accessibleRead(*sheet.routePicker()).name, QStringLiteral("Route colour"))
        << "the swatches' group, named by its title";
    EXPECT_EQ(sheet.categoryPicker(), nullptr) << "a member files no Projects";
    EXPECT_FALSE(sheet.createButton()->isEnabled());

    // The outer spaces are typed on purpose: the key still takes the initials W and R, and the
    // body sent below holds the name trimmed.
    typeName(sheet, QStringLiteral("  Website relaunch "));
    EXPECT_EQ(sheet.keyField()->text(), QStringLiteral("WR"));
    EXPECT_EQ(sheet.keyHintSymbol(), "info.circle");
    // The person's own colour, at once on the title's dot.
    sheet.routePicker()->swatch(RouteColour::purple)->click();
    EXPECT_EQ(sheet.fields().route, RouteColour::purple);
    EXPECT_EQ(sheet.routeDot()->route(), RouteColour::purple);
    // Return in the Brief adds a line and does not submit the sheet, as the single request counted
    // below confirms. The blank lines and spaces at both ends are trimmed from the text that is
    // sent.
    QTest::keyClick(sheet.briefField()->textEdit(), Qt::Key_Return);
    QTest::keyClicks(sheet.briefField()->textEdit(), QStringLiteral(" Move the site. "));
    QTest::keyClick(sheet.briefField()->textEdit(), Qt::Key_Return);
    ASSERT_TRUE(sheet.createButton()->isEnabled());
    EXPECT_EQ(sheet.createButton()->text(), QStringLiteral("Create Project"));

    sheet.createButton()->click();
    run();
    EXPECT_EQ(sheet.createButton()->text(), QStringLiteral("Creating Project"));
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    // A second `create()` while the first is out must send nothing, otherwise one press too many
    // would make two Projects. The count of one request is taken after `run()`, so a queued
    // duplicate would show.
    sheet.create();
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, "projects").size(), 1u);
    // The whole body is compared, so this also proves that an unanswered work question and a
    // missing category add no fields.
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects"),
              (nlohmann::json{{"project",
                               {{"name", "Website relaunch"},
                                {"key", "WR"},
                                {"route_colour", "purple"},
                                {"brief", "Move the site."}}}}));

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, createdAnswer(17, "Website relaunch")));
    run();
    answerReloads();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Website relaunch created. Only you and the company's admins can "
                                                     "see it until you add people."});
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    EXPECT_EQ(model->toasts().back().symbol, "checkmark.circle");
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(model->destination(), Destination::project(17));
    // The mode planted for 17 was the board; a Project just created opens on its overview instead.
    EXPECT_EQ(model->projectModes().at(17), ProjectMode::overview);
    EXPECT_FALSE(model->boardFocus().contains(17));
    EXPECT_TRUE(model->boardFocus().contains(1));
}

TEST(RouteColourPickerLayout, TheSwatchesStandEightApartAndEachCircleIsPaddedByThree)
{
    app::RouteColourPicker picker(RouteColour::red);
    // The picker is never shown here, so it is sized and its layout activated by hand; without
    // that the swatches would have no settled positions to measure.
    picker.adjustSize();
    picker.layout()->activate();
    const auto* red = picker.swatch(RouteColour::red);
    const auto* orange = picker.swatch(RouteColour::orange);
    ASSERT_TRUE(red && orange);
    // A swatch widget is wider than its circle by the padding on both sides, so a padding of 3
    // adds 6 to the width. The gap of 8 below is measured between widget edges, not between
    // circles.
    EXPECT_EQ(red->width(), app::RouteColourPicker::swatchSize + 2 * app::RouteColourPicker::swatchPadding);
    EXPECT_EQ(orange->x() - (red->x() + red->width()), 8);
}

TEST_F(NewProjectSheetTest, CreateKeepsItsWidthSoCancelStaysAsItTurnsBusy)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    typeName(sheet, QStringLiteral("Website relaunch"));
    auto* cancel = sheet.findChild<QWidget*>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    // Lets pending layout work finish, so that the idle positions are the settled ones.
    QApplication::processEvents();
    // Reads both geometries afresh on each call, so the same lambda serves for before and after.
    const auto places = [&] { return std::pair(sheet.createButton()->geometry(), cancel->geometry()); };
    const auto idle = places();
    sheet.create();
    run();
    QApplication::processEvents();
    // The label must really have changed to the longer text first; equal positions would prove
    // nothing if the button had not turned busy.
    ASSERT_EQ(sheet.createButton()->text(), QStringLiteral("Creating Project"));
    EXPECT_EQ(places(), idle);
}

TEST_F(NewProjectSheetTest, ARefusalKeepsEverythingTypedForAnotherTry)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    EXPECT_EQ(sheet.fields().route, RouteColour::red) << "no Projects yet";
    typeName(sheet, QStringLiteral("Apollo"));
    sheet.create();
    run();
    // The message in the refusal is what the toast has to show, word for word.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 422,
                                   R"({"error":{"code":"invalid","message":"Key APO is taken."}})"));
    run();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Key APO is taken."});
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.fields().creating);
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("Apollo"));
    EXPECT_EQ(sheet.createButton()->text(), QStringLiteral("Create Project"));
    EXPECT_EQ(model->destination(), Destination::overview());

    // Corrected and sent again.
    sheet.keyField()->lineEdit()->selectAll();
    // The selected key is typed over. Letters are raised to capitals and the hyphen is dropped, so
    // "ap-2" becomes "AP2".
    QTest::keyClicks(sheet.keyField()->lineEdit(), QStringLiteral("ap-2"));
    EXPECT_EQ(sheet.keyField()->text(), QStringLiteral("AP2"));
    // Return on the sheet itself submits, just as the button does. The refused request still
    // counts, so the corrected body is the second one, at index 1.
    QTest::keyClick(&sheet, Qt::Key_Return);
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, "projects").size(), 2u);
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects", 1)["project"]["key"], "AP2");
}

// Create pressed from the keyboard keeps the keyboard while the creation is out (busy, taking no
// press) and after a refusal, for another try.
TEST_F(NewProjectSheetTest, CreatePressedFromTheKeyboardKeepsIt)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    typeName(sheet, QStringLiteral("Apollo"));
    // A widget only reports focus while its window is active, so the focus checks below need this
    // wait to succeed.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.createButton()->setFocus();
    QTest::keyClick(sheet.createButton(), Qt::Key_Space);
    run();
    ASSERT_TRUE(sheet.fields().creating);
    EXPECT_TRUE(sheet.createButton()->hasFocus());
    // Asks how the button looks, not whether Qt has it enabled: Qt moves focus away from a widget
    // that is disabled, so a busy button that keeps the keyboard has to appear disabled by other
    // means.
    EXPECT_FALSE(app::looksEnabled(*sheet.createButton()));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 422,
                                   R"({"error":{"code":"invalid","message":"Key APO is taken."}})"));
    run();
    EXPECT_TRUE(sheet.createButton()->hasFocus());
    EXPECT_TRUE(app::looksEnabled(*sheet.createButton()));
}

TEST_F(NewProjectSheetTest, TheKeyHintWarnsAndCreateWaitsForAValidKey)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    // A one-letter name gives a one-letter key, which is under the minimum of two, so the hint
    // warns and Create stays off.
    typeName(sheet, QStringLiteral("A"));
    EXPECT_EQ(sheet.keyField()->text(), QStringLiteral("A"));
    EXPECT_EQ(sheet.keyHintSymbol(), "exclamationmark.circle");
    EXPECT_FALSE(sheet.createButton()->isEnabled());

    // A typed key stops following the name.
    sheet.keyField()->lineEdit()->selectAll();
    QTest::keyClicks(sheet.keyField()->lineEdit(), QStringLiteral("wr-9"));
    EXPECT_EQ(sheet.keyField()->text(), QStringLiteral("WR9"));
    EXPECT_EQ(sheet.keyHintSymbol(), "info.circle");
    EXPECT_TRUE(sheet.createButton()->isEnabled());
    // The name now reads "Apollo", yet the key typed by hand stays.
    typeName(sheet, QStringLiteral("pollo"));
    EXPECT_EQ(sheet.keyField()->text(), QStringLiteral("WR9"));

    // Cleared, it follows the name again from its next change.
    sheet.keyField()->lineEdit()->selectAll();
    QTest::keyClick(sheet.keyField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(sheet.keyField()->text(), QString());
    EXPECT_EQ(sheet.keyHintSymbol(), "info.circle") << "an empty key is refused without a warning";
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    // The name becomes "Apollo 9". A word that is a digit counts as an initial too, which gives
    // "A9".
    typeName(sheet, QStringLiteral(" 9"));
    EXPECT_EQ(sheet.keyField()->text(), QStringLiteral("A9"));

    sheet.keyField()->lineEdit()->selectAll();
    // Six characters are within the allowed length, so the leading digit is the only thing wrong
    // with this key.
    QTest::keyClicks(sheet.keyField()->lineEdit(), QStringLiteral("9lives"));
    EXPECT_EQ(sheet.keyHintSymbol(), "exclamationmark.circle");
    EXPECT_FALSE(sheet.createButton()->isEnabled());
    // Return must obey the same check as the disabled button, or it would send a key the sheet
    // refuses.
    QTest::keyClick(&sheet, Qt::Key_Return);
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "projects").empty());
}

// The hint under the key turns to a warning for the eye alone: the key field tells the rule as its
// description while the key breaks it, which a screen reader speaks as it comes; otherwise the
// hint is read in its place, and never twice.
TEST_F(NewProjectSheetTest, AKeyThatBreaksTheRuleIsHeardOnTheKeyField)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    QLineEdit* key = sheet.keyField()->lineEdit();
    auto* hint = sheet.findChild<QLabel*>(QStringLiteral("keyHint"));
    ASSERT_NE(hint, nullptr);
    const QString rule = QStringLiteral("2 to 6 letters or digits, starting with a letter. Task identifiers start with it.");
    // The steps run in order on one field and build on each other: "a" is too short, "ab" is
    // valid, "9lives" replaces it and starts with a digit, and the last step empties the field. No
    // name is typed, so nothing else fills the key.
    const struct Step {
        const char* what;
        std::function<void()> type;
        bool refused;
    } steps[] = {
        {"one letter", [&] { QTest::keyClicks(key, QStringLiteral("a")); }, true},
        {"a second", [&] { QTest::keyClicks(key, QStringLiteral("b")); }, false},
        {"a digit first", [&] { key->selectAll(); QTest::keyClicks(key, QStringLiteral("9lives")); }, true},
        {"cleared", [&] { key->selectAll(); QTest::keyClick(key, Qt::Key_Backspace); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.type();
        EXPECT_EQ(sheet.keyHintSymbol(), step.refused ? "exclamationmark.circle" : "info.circle");
        EXPECT_EQ(accessibleRead(*key).description, step.refused ? rule : QString());
        // The hint may have no accessible actions object at all, which counts as not hidden.
        const auto* hintRead = app::AccessibleActions::of(*hint);
        EXPECT_EQ(hintRead && hintRead->isHidden(), step.refused) << "the hint is heard once, on the field or in its place";
    }
}

TEST_F(NewProjectSheetTest, ClosedWhileCreatingTheProjectStillOpens)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    typeName(sheet, QStringLiteral("Apollo"));
    sheet.create();
    run();
    // Escape closes the sheet but does not withdraw the creation, which is still waiting for its
    // answer.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    // With the sheet destroyed before the answer comes, opening the Project and showing the toast
    // cannot depend on it. From here on the `sheet` reference is dead, so the checks read the
    // model alone.
    delete shown.data();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, createdAnswer(23, "Apollo")));
    run();
    answerReloads();
    EXPECT_EQ(model->destination(), Destination::project(23));
    EXPECT_EQ(model->projectModes().at(23), ProjectMode::overview);
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::positive);
}

TEST_F(NewProjectSheetTest, TheWorkAnswerIsSentAndTheFolderIsLinkedAfterCreation)
{
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    typeName(sheet, QStringLiteral("Apollo"));
    // Only the root is filled in, so the folder has no remote. That shapes both the work answer
    // sent and the refusal that follows creation.
    RepositoryFolder local;
    local.root = folder.path() / "apollo";
    sheet.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code);
    sheet.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::design);
    sheet.workPlaceTiles()->take(app::FolderPickResult(local));
    // The flags show code and design chosen and the third tile left alone.
    EXPECT_EQ(sheet.fields().workChoice, (WorkPlaceChoice{true, true, false}));
    ASSERT_TRUE(sheet.fields().folder);
    sheet.create();
    run();
    EXPECT_EQ(sentBody(HTTPMethod::post, "projects")["project"]["work_answer"], "linked")
        << "a folder without a remote records nothing, so design answers";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 201, createdAnswer(23, "Apollo")));
    run();
    answerReloads();
    // Created and opened; the folder is refused afterwards.
    EXPECT_EQ(model->destination(), Destination::project(23));
    // The order matters: the toast for the creation comes first and the folder's refusal second.
    // Failing to link does not undo the Project or keep it from opening.
    ASSERT_EQ(model->toasts().size(), 2u);
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::positive);
    EXPECT_EQ(model->toasts()[1].message, "This repository has no remote, so there are no pushes to record. Add one, "
                                          "then choose the folder again.");
    EXPECT_EQ(model->toasts()[1].tone, app::Tone::error);
    EXPECT_EQ(model->toasts()[1].symbol, "exclamationmark.octagon");

    // A folder deselected through the tiles is not linked.
    auto& again = open<NewProjectSheet>(std::nullopt);
    typeName(again, QStringLiteral("Borealis"));
    again.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code);
    again.workPlaceTiles()->take(app::FolderPickResult(local));
    // The second toggle turns code off again after the folder was taken. No tile is then chosen,
    // so there is no folder to link and the body leaves out `work_answer` altogether.
    again.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code);
    EXPECT_FALSE(app::folderToLink(again.fields()));
    again.create();
    run();
    EXPECT_FALSE(sentBody(HTTPMethod::post, "projects", 1)["project"].contains("work_answer"));
}

TEST_F(NewProjectSheetTest, TheCategoryIsOfferedToAdminsAndTheGivenOneIsSentEitherWay)
{
    const std::vector<ProjectCategory> categories = {{2, "Clients", 0}, {5, "Internal", 1}};
    model->store()->setCategories(categories);
    {
        // The block keeps this `sheet` reference apart from the admin's below. A member gets no
        // picker, but the category the sheet was opened with is still sent.
        auto& sheet = open<NewProjectSheet>(std::optional<std::int64_t>(5));
        EXPECT_EQ(sheet.categoryPicker(), nullptr);
        typeName(sheet, QStringLiteral("Apollo"));
        sheet.create();
        run();
        EXPECT_EQ(sentBody(HTTPMethod::post, "projects")["project"]["category_id"], 5);
        // A failed creation ends this attempt, so the member's sheet can be deleted before the
        // workspace is entered again as an admin.
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects", 503));
        run();
    }
    delete shown.data();

    enterWorkspace(9, 3, CompanyRole::admin);
    auto& sheet = open<NewProjectSheet>(std::optional<std::int64_t>(5));
    ASSERT_NE(sheet.categoryPicker(), nullptr);
    EXPECT_EQ(sheet.categoryPicker()->text(), QStringLiteral("Internal"));
    // Clearing the category leaves `category_id` out of the body rather than sending it as null.
    sheet.setCategory(std::nullopt);
    EXPECT_EQ(sheet.categoryPicker()->text(), QStringLiteral("Uncategorised"));
    typeName(sheet, QStringLiteral("Borealis"));
    sheet.create();
    run();
    const auto sent = sentBody(HTTPMethod::post, "projects", 1);
    EXPECT_FALSE(sent["project"].contains("category_id"));
}

TEST_F(NewProjectSheetTest, WithoutACompanyTheTitleIsPlain)
{
    // Cleared before the sheet is opened, so the title has no company to name and drops the "in
    // Company" part.
    model->store()->setCurrentCompany(std::nullopt);
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    EXPECT_EQ(sheet.title()->text(), QStringLiteral("New Project"));
}

TEST_F(NewProjectSheetTest, TheSampleDataRefusesInPlace)
{
    enterSampleData();
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    typeName(sheet, QStringLiteral("Apollo"));
    sheet.create();
    run();
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().symbol, "lock");
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("Apollo"));
    // The refusal must also end the busy state, or the person could not press Create again.
    EXPECT_TRUE(sheet.createButton()->isEnabled());
}

// What the sheet shows comes and goes on the sheet's curve: its bottom edge and the Create button
// glide there and back from where they were drawn, and it ends exactly as tall as what it shows.
TEST_F(NewProjectSheetTest, WhatComesAndGoesTakesTheSheetsHeightOnTheCurve)
{
    // Motion is switched on explicitly, so the outcome does not hang on the setting of the machine
    // that runs the test.
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    QApplication::setActiveWindow(&sheet);
    // A few turns of the event loop let the opening sheet settle before its height is taken as a
    // starting point.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    const auto brief = [&](const QString& text) {
        sheet.briefField()->textEdit()->setFocus();
        sheet.briefField()->textEdit()->selectAll();
        QTest::keyClicks(sheet.briefField()->textEdit(), text);
    };
    // Each change starts from the state the one before left: the second toggle removes the panel
    // the first brought, and the Brief then grows from one line to several.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"the code tile's folder panel comes", [&] { sheet.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code); }},
        {"the panel goes", [&] { sheet.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code); }},
        {"a Brief wraps", [&] {
             brief(QStringLiteral("Every line of the station gets its own signs, drawn in the line's colour and hung where "
                                  "a traveller first looks for the way out; each sign reads the gates' own feed every "
                                  "twenty seconds, so that a board that misses a refresh shows the time it last read, "
                                  "the late gates listed first and the cancelled ones struck through, and no one asks "
                                  "the desk twice"));
         }},
    };
    for (const auto& [what, change] : changes) {
        const int was = sheet.height();
        change();
        const auto [heights, tops] = watchSheetFrames(sheet, *sheet.createButton(), *executor, animations);
        EXPECT_EQ(heights.front(), was) << what << ": it starts at the height it was drawn";
        // The height must end somewhere else, otherwise a sheet that never moved could pass as
        // gliding.
        EXPECT_NE(heights.back(), was) << what;
        EXPECT_TRUE(glidesAlong(heights)) << what;
        EXPECT_TRUE(glidesAlong(tops)) << what;
        const QLayout& column = *sheet.layout();
        // Wrapped text makes a layout's height depend on its width, so the expected height is
        // asked for at the sheet's fixed width; a layout without that dependence gives its plain
        // size hint.
        EXPECT_EQ(sheet.height(), column.hasHeightForWidth() ? column.totalHeightForWidth(NewProjectSheet::sheetWidth)
                                                             : column.totalSizeHint().height())
            << what << ": as tall as what it shows";
    }
}

// Under Reduce Motion nothing moves: as the code tile's folder panel goes it fades in its room,
// and the Brief and the buttons below wait where they were drawn, the sheet at its height, until it
// has faded; then the room closes.
TEST_F(NewProjectSheetTest, UnderReduceMotionTheFolderPanelFadesInItsRoomBeforeWhatFollowsTakesIt)
{
    using namespace std::chrono_literals;
    app::ManualReduceMotion reduce(true, QApplication::instance());
    auto& sheet = open<NewProjectSheet>(std::nullopt);
    QApplication::setActiveWindow(&sheet);
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    sheet.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code);
    // Twenty frames of 16 ms, 320 ms in all, let the panel finish arriving, so the positions noted
    // next are those of the open sheet at rest.
    for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, 16ms);
    const int tall = sheet.height();
    const double briefStood = drawnTopIn(*sheet.briefField(), sheet);
    const double createStood = drawnTopIn(*sheet.createButton(), sheet);

    sheet.workPlaceTiles()->toggle(WorkPlaceChoice::Tile::code);
    int fading = 0;
    // Frame 0 is looked at before time moves on, to catch a jump made at the moment of the toggle.
    // The other 19 frames each advance the clock by 16 ms first.
    for (int frame = 0; frame < 20; ++frame) {
        if (frame > 0) playFrame(*executor, animations, 16ms);
        const QWidget* panel = leavingPicture(sheet);
        // Once the panel is missing, hidden or fainter than 0.05 it counts as gone, and the sheet
        // is free to close the room. Only frames where it can still be seen must hold everything
        // in place.
        if (!panel || !panel->isVisible() || drawnOpacity(*panel) < 0.05) continue;
        ++fading;
        EXPECT_EQ(drawnTopIn(*sheet.briefField(), sheet), briefStood) << "frame " << frame;
        EXPECT_EQ(drawnTopIn(*sheet.createButton(), sheet), createStood) << "frame " << frame;
        EXPECT_EQ(sheet.height(), tall) << "frame " << frame;
    }
    // At least three frames must have been checked; without this the loop could skip them all and
    // still pass.
    EXPECT_GT(fading, 2) << "the panel is seen fading";
    EXPECT_LT(sheet.height(), tall) << "its room closes once it has faded";
    EXPECT_LT(drawnTopIn(*sheet.briefField(), sheet), briefStood);
}

} // namespace
} // namespace kestrove::test
