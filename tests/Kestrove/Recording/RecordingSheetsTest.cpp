/*
 * Drives the two recording sheets as a user or a screen reader would meet them, and checks what
 * they show, say and set off. Both fixtures build their sheet on the model of RecordingFlowTest:
 * one hands it rows, the other puts a Project in the store and hands over its id. A test then acts
 * on the sheet and calls run() to let the started work go on. Results are read back from the
 * sheet, the recorded tool runs, the requests sent, the marker file in the folder and the linked
 * folders. Requests to the server stay open until the test answers them, so steps that wait for an
 * answer are checked in between.
 */
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/CommandBox.h"
#include "Kestrove/Recording/RecordThisMacSheet.h"
#include "Kestrove/Recording/RepositoryLinkSection.h"
#include "Kestrove/Recording/WhereWorkHappensSheet.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Recording/RecordingTestSupport.h"
#include "Kestrove/Platform/Announcements.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include <algorithm>
#include <functional>

namespace kestrove::test {
namespace {

namespace fs = std::filesystem;
using app::RecordingSheetRow;
using Kind = RecordingRowState::Kind;

// The role and remote are fixed, and the remote is the one most tests here give their git folder,
// so a chosen folder matches the Project unless a test makes it differ.
ProjectSummary listed(std::int64_t id, std::string key, std::string name)
{
    ProjectSummary project;
    project.id = id;
    project.key = std::move(key);
    project.name = std::move(name);
    project.role = ProjectRole::member;
    project.repositoryRemote = "git@github.com:tovra/kestrel-vista.git";
    return project;
}

// The open question over `owner`, answered.
bool answerQuestion(QWidget& owner, bool confirm)
{
    // Questions that were closed may still be children of `owner`, so hidden ones are passed over,
    // and the last visible one is taken. With none open the result is false, which lets a test
    // assert that the question was asked at all.
    app::MessageSheet* question = nullptr;
    for (auto* shown : owner.findChildren<app::MessageSheet*>())
        if (shown->isVisible()) question = shown;
    if (!question) return false;
    if (confirm) question->accept();
    else question->reject();
    return true;
}

// The shown button of `sheet` that reads `text`.
QAbstractButton* recordingSheetButton(QWidget& sheet, const QString& text)
{
    // Visibility is asked relative to the sheet, so a button hidden in a row or section is skipped
    // even when its text matches. The text must match exactly, and the first match wins.
    for (auto* button : sheet.findChildren<QAbstractButton*>())
        if (button->text() == text && button->isVisibleTo(&sheet)) return button;
    return nullptr;
}

// Pressed from the keyboard, the sheet's button keeps the keyboard while the work it starts runs:
// busy, taking no press, where a disabled button threw the focus on to the next control.
void expectKeepsTheKeyboardWhileItRuns(QDialog& sheet, const QString& text, const std::function<void()>& begin,
                                       const std::function<bool()>& running, const std::function<void()>& finish)
{
    // A widget reports focus only while its window is active, so without this wait the hasFocus()
    // checks below would fail for a reason that has nothing to do with the button.
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QAbstractButton* button = recordingSheetButton(sheet, text);
    ASSERT_NE(button, nullptr) << text.toStdString();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    // `begin` carries the work to a point where it is under way but not over. Done is running as
    // soon as it is pressed, so its caller passes nothing here, while "Start recording" is given a
    // run() that stops at the unanswered request.
    begin();
    ASSERT_TRUE(running()) << text.toStdString();
    EXPECT_TRUE(button->hasFocus()) << text.toStdString();
    EXPECT_FALSE(app::looksEnabled(*button)) << text.toStdString();
    // `finish` must end the work without closing the sheet, or no shown button is left to hold the
    // keyboard. Both callers see to that, one with a manual outcome and the other with a refused
    // request.
    finish();
    EXPECT_FALSE(running()) << text.toStdString();
    EXPECT_TRUE(button->hasFocus()) << text.toStdString();
}

// Rows are reached in two ways: state() takes the row's place from 0, while choose() and skip()
// take the Project's id. With ids 1 and 2, choose(1) changes state(0) and skip(2) changes
// state(1).
class RecordThisMacSheetTest : public RecordingFlowTest {
protected:
    std::unique_ptr<app::RecordThisMacSheet> sheet;

    void TearDown() override
    {
        // The sheet was built on the base fixture's model, so it has to go before the base takes
        // that down.
        sheet.reset();
        RecordingFlowTest::TearDown();
    }

    void open(std::vector<RecordingSheetRow> rows)
    {
        // The new sheet is built before the assignment destroys the one it replaces, so for a
        // moment both exist on the same model. A test that can't have that resets `sheet` first.
        sheet = std::make_unique<app::RecordThisMacSheet>(*model, std::move(rows));
        sheet->show();
    }
    // at() throws on a row that isn't there, so a wrong index fails the test instead of reading
    // past the rows.
    const RecordingRowState& state(std::size_t index) { return sheet->rows().at(index).state; }
};

TEST_F(RecordThisMacSheetTest, TheRowsStandEighteenApartInEitherLayout)
{
    // Two rows stack in the sheet, while six are past the five that fit and go into the scroller.
    for (const std::size_t count : {std::size_t{2}, std::size_t{6}}) {
        SCOPED_TRACE(count);
        std::vector<RecordingSheetRow> rows;
        for (std::size_t i = 0; i < count; ++i)
            rows.push_back({listed(static_cast<std::int64_t>(i) + 1, "K" + std::to_string(i), "Kestrel"),
                            RecordingRowState::needsFolder()});
        open(std::move(rows));
        QApplication::processEvents();
        // Widgets given to deleteLater() can outlast a plain processEvents(), and a discarded row
        // line would spoil the count below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The line has no meta-object of its own: found by its C++ type.
        std::vector<QWidget*> lines;
        for (auto* widget : sheet->findChildren<QWidget*>())
            if (dynamic_cast<app::RecordingRowLine*>(widget) && widget->isVisibleTo(sheet.get())) lines.push_back(widget);
        ASSERT_EQ(lines.size(), count);
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the extra 1. A row
        // at 0 that is 50 tall has its bottom at 49, and with the next one at 68 the gap is 68 -
        // 49 - 1 = 18.
        EXPECT_EQ(lines.at(1)->geometry().top() - lines.at(0)->geometry().bottom() - 1, 18);
    }
}

// A row whose new state says less (Skip on a Project not on this Mac) takes less room: its old
// words fade out where they stood, and the row closes with the fade, or under Reduce Motion once
// they have faded, never while they are still seen over the room that is gone.
TEST_F(RecordThisMacSheetTest, ARowsRoomClosesWithItsOldWordsFade)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        // Set before the sheet is opened, so the sheet meets the setting from its first layout on.
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        open({{listed(1, "KV", "Kestrel Vista"), RecordingRowState::needsFolder()},
              {listed(2, "KM", "Kestrel Mobile"), RecordingRowState::needsFolder()}});
        // The layout has to settle first, because the height read below is what every later frame
        // is measured against.
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        std::vector<app::RecordingRowLine*> lines;
        for (auto* widget : sheet->findChildren<QWidget*>())
            if (auto* line = dynamic_cast<app::RecordingRowLine*>(widget)) lines.push_back(line);
        ASSERT_EQ(lines.size(), 2u);
        QWidget* first = lines.front();
        const int tall = first->height();
        QAbstractButton* skip = nullptr;
        for (auto* button : first->findChildren<QAbstractButton*>(QStringLiteral("skip")))
            if (button->isVisibleTo(first)) skip = button;
        ASSERT_NE(skip, nullptr);
        // In each frame the old words are seen, the row's height then.
        std::vector<std::pair<double, int>> seen;
        // The second function samples the frames as the change runs. Pictures at 0.02 opacity or
        // less count as gone, and those 20 points tall or less are left out. Each sample pairs the
        // picture's opacity with the row's height at that moment.
        const auto found = watchChange(
            *sheet, *executor, [&] { skip->click(); },
            [&] {
                for (auto* picture : sheet->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    if (picture->isVisible() && app::motionLookOf(*picture).opacity > 0.02 && picture->height() > 20)
                        seen.emplace_back(app::motionLookOf(*picture).opacity, first->height());
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_LT(first->height(), tall) << "the row ends shorter";
        ASSERT_FALSE(seen.empty()) << "the old words fade out";
        const int end = first->height();
        // Under Reduce Motion the room may close only after the words are gone, so every frame
        // that still shows them must have the full height.
        if (reduced) {
            for (const auto& [opacity, height] : seen) EXPECT_EQ(height, tall) << "still seen at " << opacity;
        } else {
            // The frames are read backwards, so sorted means the height doesn't grow as time goes
            // on. Heights of 80, 70, 60 read back as 60, 70, 80 and pass, while 80, 60, 70 read
            // back as 70, 60, 80 and fail.
            EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend(), [](const auto& one, const auto& other) {
                return one.second < other.second;
            })) << "the room only closes";
            // A jump straight from the old height to the new one would also pass the order check,
            // so at least one frame has to lie strictly between the two.
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const auto& frame) {
                return frame.second < tall && frame.second > end;
            })) << "it closes on the way";
        }
        // The sheet goes while this pass's motion setting is still in force, and the next pass
        // starts with no sheet left from this one.
        sheet.reset();
    }
}

// The sheet opens as tall as what it shows: its footer stands 18 points and its own 6 below the
// checkbox's block and the sheet's margin below that, with no blank band over it, however its
// wrapped words would fit on narrower lines.
TEST_F(RecordThisMacSheetTest, TheSheetOpensAsTallAsItsParts)
{
    // The empty list is tried too, as the footer's distances must hold with no rows above the
    // checkbox.
    for (const std::size_t count : {std::size_t{0}, std::size_t{2}, std::size_t{6}}) {
        SCOPED_TRACE(count);
        std::vector<RecordingSheetRow> rows;
        for (std::size_t i = 0; i < count; ++i)
            rows.push_back({listed(static_cast<std::int64_t>(i) + 1, "K" + std::to_string(i), "Kestrel"),
                            RecordingRowState::needsFolder()});
        open(std::move(rows));
        QApplication::processEvents();
        auto* clones = sheet->findChild<QWidget*>(QStringLiteral("newClones"));
        auto* done = sheet->findChild<QWidget*>(QStringLiteral("done"));
        ASSERT_TRUE(clones && done);
        // geometry() is in the parent's coordinates, so these sums rest on the checkbox's block
        // and Done both lying directly in the sheet. The added 1 turns the last pixel into the
        // edge: a block whose bottom() is 299 ends at 300, and Done then starts at 324.
        const int blockBottom = clones->parentWidget()->geometry().bottom() + 1;
        EXPECT_EQ(done->geometry().top() - blockBottom, 18 + 6);
        EXPECT_EQ(sheet->height() - done->geometry().bottom() - 1, 24);
    }
}

// Whether the rows stack or scroll, they line up with the sheet's words at either side; the bar of
// the scrolling ones lies beyond them, over the sheet's margin.
TEST_F(RecordThisMacSheetTest, TheRowsLineUpWithTheSheetsWordsInEitherLayout)
{
    for (const std::size_t count : {std::size_t{2}, std::size_t{6}}) {
        SCOPED_TRACE(count);
        std::vector<RecordingSheetRow> rows;
        for (std::size_t i = 0; i < count; ++i)
            rows.push_back({listed(static_cast<std::int64_t>(i) + 1, "K" + std::to_string(i), "Kestrel"),
                            RecordingRowState::needsFolder()});
        open(std::move(rows));
        // The scroller's bar and the rows' widths take several event turns to settle, and
        // positions read too early would be those of an unfinished layout.
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        auto* lead = sheet->findChild<QLabel*>(QStringLiteral("lead"));
        ASSERT_NE(lead, nullptr);
        // The words and the rows can have different parents, as the rows may lie in the scroller,
        // so both are mapped to the sheet before their sides are compared.
        const QRect words(lead->mapTo(sheet.get(), QPoint(0, 0)), lead->size());
        for (auto* widget : sheet->findChildren<QWidget*>()) {
            if (!dynamic_cast<app::RecordingRowLine*>(widget) || !widget->isVisibleTo(sheet.get())) continue;
            const QRect row(widget->mapTo(sheet.get(), QPoint(0, 0)), widget->size());
            EXPECT_EQ(std::pair(row.left(), row.right()), std::pair(words.left(), words.right()));
        }
        auto* scroller = sheet->findChild<QScrollArea*>(QStringLiteral("rowsScroller"));
        ASSERT_NE(scroller, nullptr);
        // The bar's visibility shows which layout is in use: hidden for two rows, shown for six.
        ASSERT_EQ(scroller->verticalScrollBar()->isVisible(), count > 5);
        if (count > 5) {
            const QRect bar(scroller->verticalScrollBar()->mapTo(sheet.get(), QPoint(0, 0)), scroller->verticalScrollBar()->size());
            // A clear band between the rows' trailing words or buttons and the bar, as the app's other
            // scrolled lists keep, where they ran into the bar's edge line.
            EXPECT_GE(bar.left() - words.right() - 1, 6) << "clear of the rows";
            // The last column of pixels in the sheet is width() - 1, so the bar must end at least
            // one short of it. In a sheet 480 wide, right() may be 478 at most.
            EXPECT_LT(bar.right(), sheet->width() - 1) << "within the sheet";
        }
    }
}

TEST_F(RecordThisMacSheetTest, ChoosingAFolderMakesTheRowReadyOrNamesTheProblem)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::needsFolder()},
          {listed(2, "BR", "Birch"), RecordingRowState::needsFolder()}});
    // One answer is used up by each choose(): first a cancelled panel, then a folder that is no
    // repository, then a good one.
    panelAnswers = {std::nullopt, RepositoryFolder::Problem{"Downloads"}, readFolder(root)};
    // What the row says after the panel closes is told: the focus is back on its button.
    std::vector<std::string> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });

    sheet->choose(1);
    run();
    EXPECT_EQ(state(0).kind, Kind::needsFolder);
    sheet->choose(1);
    run();
    EXPECT_EQ(state(0), RecordingRowState::problem("Downloads isn't a git repository. Choose the folder you cloned."));
    // Only the problem is in the list, which also proves that the cancelled panel before it was
    // told as nothing.
    EXPECT_EQ(told, std::vector<std::string>{state(0).message.value_or("")});
    sheet->choose(1);
    run();
    EXPECT_EQ(state(0), RecordingRowState::ready(root.string()));
    // The marker and the link are written as the folder is chosen; Done hasn't been pressed at
    // this point.
    EXPECT_EQ(RepositoryFolder::markerKey(root), "KV");
    EXPECT_EQ(linkedFolder(1, "KV"), root.string());
    EXPECT_EQ(state(1).kind, Kind::needsFolder);

    sheet->skip(2);
    EXPECT_EQ(state(1).kind, Kind::skipped);
}

// Every row has its "Skip" and "Choose…": each tells the Project it is for.
TEST_F(RecordThisMacSheetTest, EachRowsButtonsTellTheProjectTheyAreFor)
{
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::needsFolder()},
          {listed(2, "BR", "Birch"), RecordingRowState::needsFolder()}});
    QStringList told;
    for (auto* widget : sheet->findChildren<QWidget*>())
        if (dynamic_cast<app::RecordingRowLine*>(widget))
            for (const char* button : {"skip", "choose"})
                told << accessibleRead(*widget->findChild<QWidget*>(QLatin1String(button))).description;
    // Sorted so that the check doesn't hang on the order in which the sheet holds its children.
    // Two rows with two buttons each give every name twice.
    told.sort();
    EXPECT_EQ(told, (QStringList{"Birch", "Birch", "Kestrel", "Kestrel"}));
}

// A row is heard as a group named by its Project, whatever its state: the Project comes before what
// its folder says, and its name is not read again inside.
TEST_F(RecordThisMacSheetTest, EachRowIsHeardAsAGroupNamedByItsProject)
{
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::problem("Downloads isn't a git repository.")},
          {listed(2, "BR", "Birch"), RecordingRowState::recording("/home/ada/birch", false, std::nullopt)}});
    QStringList heard;
    for (auto* widget : sheet->findChildren<QWidget*>())
        if (dynamic_cast<app::RecordingRowLine*>(widget)) {
            const auto row = accessibleRead(*widget);
            EXPECT_EQ(row.role, QAccessible::Grouping);
            // The name label is hidden from assistive technology because the group already carries
            // it, and otherwise the Project would be heard twice.
            EXPECT_TRUE(accessibleRead(*widget->findChild<QWidget*>(QStringLiteral("projectName"))).hidden);
            heard << row.name;
        }
    heard.sort();
    EXPECT_EQ(heard, (QStringList{"Birch", "Kestrel"}));
}

TEST_F(RecordThisMacSheetTest, AFolderNamingAnotherProjectAsksBeforeItIsTaken)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    // The temporary stream is closed at the end of this statement, so the marker is on disk before
    // readFolder() looks at the folder below. The remote still matches, which leaves the marker as
    // the only thing to ask about.
    std::ofstream(root / ".kestrove.json") << "{ \"project\": \"OTHER\" }\n";
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::needsFolder()}});
    panelAnswers = {readFolder(root), readFolder(root)};

    sheet->choose(1);
    run();
    // A refusal must leave both sides as they were: the row still needs a folder, and the marker
    // keeps the other Project's key.
    ASSERT_TRUE(answerQuestion(*sheet, false));
    EXPECT_EQ(state(0).kind, Kind::needsFolder);
    EXPECT_EQ(RepositoryFolder::markerKey(root), "OTHER");

    sheet->choose(1);
    run();
    // The same folder is asked about again, since the earlier refusal isn't remembered. Only this
    // yes lets the marker change from OTHER to KV.
    ASSERT_TRUE(answerQuestion(*sheet, true));
    EXPECT_EQ(state(0), RecordingRowState::ready(root.string()));
    EXPECT_EQ(RepositoryFolder::markerKey(root), "KV");
}

TEST_F(RecordThisMacSheetTest, AMarkerThatCannotBeWrittenLinksNothing)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    // The folder is read while it is still good, and only then does a directory take the marker's
    // path. A file can't be written where a directory stands, so choosing succeeds and the write
    // that follows fails.
    auto picked = readFolder(root);
    fs::create_directories(root / ".kestrove.json");
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::needsFolder()}});
    panelAnswers = {picked};
    std::vector<std::string> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });
    sheet->choose(1);
    run();
    EXPECT_EQ(state(0), RecordingRowState::problem(std::string(Copy::Recording::markerNotWritten)));
    EXPECT_EQ(told, std::vector<std::string>{std::string(Copy::Recording::markerNotWritten)});
    // A link without its marker would be half a setup, so a failed write must leave the list of
    // linked folders empty.
    EXPECT_EQ(LinkedFolders{defaults}.all(), std::vector<std::string>{});
}

TEST_F(RecordThisMacSheetTest, DoneSetsTheReadyFoldersUpThroughTheToolAndClosesWhenTheyRecord)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::ready(root.string())},
          {listed(2, "BR", "Birch"), RecordingRowState::skipped()}});
    sheet->setNewClones(false);
    sheet->done();
    EXPECT_TRUE(sheet->running());
    // Escape or a close while the work runs must not dismiss the sheet, or its outcome would have
    // nowhere to show.
    sheet->reject();
    EXPECT_TRUE(sheet->isVisible());
    run();
    ASSERT_EQ(tool->count("setup"), 1u);
    EXPECT_EQ(tool->runs.front().folder, root.string());
    // The run carries no template because setNewClones(false) was called before done().
    EXPECT_FALSE(tool->runs.front().withTemplate);
    EXPECT_EQ(state(0).kind, Kind::recording);
    // The skipped Project is kept in the model as well as in the row, so the choice outlives the
    // sheet.
    EXPECT_TRUE(model->macRecording().skipped.contains(2));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(RecordThisMacSheetTest, HiddenAndShownAgainItStillClosesWhenTheFoldersRecord)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::ready(root.string())}});
    sheet->setNewClones(false);
    // Hiding a dialog isn't the end of it. State tied to the first showing would leave the sheet
    // open here or give it the wrong result.
    sheet->hide();
    sheet->show();
    sheet->done();
    run();
    EXPECT_EQ(state(0).kind, Kind::recording);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(RecordThisMacSheetTest, AManualOutcomeOrACloneNoteKeepsTheSheetOpen)
{
    // The tool's answer has to be in place before done() starts the run.
    answerManualOutcomeFailedTemplate();
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::ready("/home/ada/kv")},
          {listed(2, "BR", "Birch"), RecordingRowState::skipped()}});
    std::vector<std::string> told;
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });
    sheet->done();
    run();
    EXPECT_EQ(state(0).kind, Kind::manual);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->running());
    ASSERT_TRUE(sheet->newClonesNote().has_value());
    // The outcome is told in the sheet's words, the row it set up by its Project, the note after it.
    EXPECT_EQ(told, std::vector<std::string>{"Kestrel, Add one line. " + *sheet->newClonesNote()});
}

TEST_F(RecordThisMacSheetTest, DonePressedFromTheKeyboardKeepsItWhileItRuns)
{
    // With a manual outcome the sheet stays open, so there is still a button whose focus can be
    // checked once the work is over.
    answerManualOutcomeFailedTemplate();
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::ready("/home/ada/kv")}});
    expectKeepsTheKeyboardWhileItRuns(*sheet, QStringLiteral("Done"), [] {}, [this] { return sheet->running(); },
                                      [this] { run(); });
    EXPECT_TRUE(sheet->isVisible()) << "a manual outcome keeps the sheet open";
}

// "Skip" pressed from the keyboard goes as the row is skipped: the keyboard lands on the row's
// "Choose…", and what the row says now is told, as after a folder is chosen.
TEST_F(RecordThisMacSheetTest, ASkipFromTheKeyboardLeavesItOnTheRowsChooseAndTellsTheRowsNewWords)
{
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::needsFolder()},
          {listed(2, "BR", "Birch"), RecordingRowState::needsFolder()}});
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    const auto lines = sheet->findChildren<app::RecordingRowLine*>();
    auto* row = *std::find_if(lines.begin(), lines.end(),
                              [](const QWidget* line) { return line->accessibleName() == QStringLiteral("Birch"); });
    auto* skip = row->findChild<QAbstractButton*>(QStringLiteral("skip"));
    auto* choose = row->findChild<QAbstractButton*>(QStringLiteral("choose"));
    ASSERT_TRUE(skip && choose);
    std::vector<std::string> told;
    // Listening starts after the sheet has opened and become active, so only what the skip itself
    // sets off is collected.
    app::ScopedAnnouncer announcer([&told](QWidget*, const QString& text) { told.push_back(text.toStdString()); });
    skip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(skip, Qt::Key_Space);
    run();
    EXPECT_EQ(state(1).kind, Kind::skipped);
    EXPECT_TRUE(choose->hasFocus());
    EXPECT_EQ(told, std::vector<std::string>{std::string(Copy::Recording::skippedOnThisMac)});
}

TEST_F(RecordThisMacSheetTest, RecordingElsewhereAsksToMoveFirst)
{
    // recordingCLIServer() gives a reference into the model, so this sets the server the tool is
    // taken to record to. As it isn't the one in use, done() has to ask first.
    model->recordingCLIServer() = "https://old.example.test";
    open({{listed(1, "KV", "Kestrel"), RecordingRowState::ready("/home/ada/kv")}});
    sheet->done();
    run();
    ASSERT_TRUE(answerQuestion(*sheet, false));
    run();
    // Saying no must stop before the tool is run, and must leave the sheet able to start again.
    EXPECT_EQ(tool->count("setup"), 0u);
    sheet->done();
    // No run() comes before this answer, so the question has to be up by the time done() returns.
    ASSERT_TRUE(answerQuestion(*sheet, true));
    run();
    EXPECT_EQ(tool->count("setup"), 1u);
}

// ---- Where work happens --------------------------------------------------------------------------

class WhereWorkHappensSheetTest : public RecordingFlowTest {
protected:
    std::unique_ptr<app::WhereWorkHappensSheet> sheet;

    void TearDown() override
    {
        sheet.reset();
        RecordingFlowTest::TearDown();
    }

    // No remote means that no repository is linked yet. One app is listed in either case, and
    // `designOn` sets only whether it is enabled; a test that wants no list at all resets
    // agentApps itself.
    ProjectDetail project(std::optional<std::string> remote, bool designOn = false)
    {
        auto detail = kestrelProject(WorkAnswer::notAsked, std::move(remote), ProjectRole::lead);
        ProjectAgentApp paper;
        paper.key = "paper";
        paper.name = "Paper";
        paper.enabled = designOn;
        detail.agentApps = std::vector<ProjectAgentApp>{paper};
        return detail;
    }

    void open(ProjectDetail detail)
    {
        // The sheet is given only the id and finds the Project in the store, so the store must be
        // filled first.
        model->store()->setProjectDetails({{detail.id, detail}});
        sheet = std::make_unique<app::WhereWorkHappensSheet>(*model, detail.id);
        sheet->show();
    }

    // Counts the PATCH requests from 0 in the order sent. A body of
    // {"project":{"work_answer":"linked"}} gives {"work_answer":"linked"}. An index past the last
    // request gives a null value, so the caller's comparison fails instead of reading out of
    // range.
    json sentChange(std::size_t index)
    {
        const auto sent = transport->requests(HTTPMethod::patch, "projects/17");
        if (index >= sent.size()) return json();
        return json::parse(sent[index].body.value_or("{}")).value("project", json::object());
    }
};

TEST_F(WhereWorkHappensSheetTest, StartingWithAPickedFolderLinksItRecordsTheAnswerAndSetsRecordingUp)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    open(project(std::nullopt));
    // With neither a remote nor a folder there is nothing to record from, so starting is held back
    // until one is picked.
    EXPECT_FALSE(sheet->canStart());
    sheet->linkSection()->take(readFolder(root));
    EXPECT_TRUE(sheet->canStart());
    sheet->startRecording();
    run();
    EXPECT_EQ(sentChange(0), (json{{"github_repository", "tovra/kestrel-vista"},
                                   {"repository_remote", "git@github.com:tovra/kestrel-vista.git"}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200,
                                   projectAnswer(17, {{"repository_remote", "git@github.com:tovra/kestrel-vista.git"}})));
    run();
    EXPECT_EQ(RepositoryFolder::markerKey(root), "KV");
    EXPECT_EQ(linkedFolder(17, "KV"), root.string());
    // The work answer is a request of its own, sent only once the repository has been accepted.
    // The final state is checked after this one is answered too.
    EXPECT_EQ(sentChange(1), (json{{"work_answer", "linked"}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(17)));
    run();
    EXPECT_EQ(tool->count("setup"), 1u);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(WhereWorkHappensSheetTest, ARememberedFolderThatMovedOnIsNotLinked)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/moved.git");
    std::ofstream(root / ".kestrove.json") << "{ \"project\": \"KV\" }\n";
    // Linked before the sheet opens, so the sheet finds the folder by itself, with no take(). The
    // marker agrees with the Project and only the remote differs, so it's the remote that has to
    // stop the link.
    LinkedFolders{defaults}.link(root, 17);
    open(project("git@github.com:tovra/kestrel-vista.git"));
    ASSERT_TRUE(sheet->pick().folder());
    sheet->startRecording();
    run();
    EXPECT_EQ(sheet->note(), std::string(Copy::WorkPlace::differentRepository));
    // The mismatch is found before anything is sent, so the server is left untouched and the sheet
    // is ready for another try.
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_FALSE(sheet->running());
}

TEST_F(WhereWorkHappensSheetTest, DesignAloneSendsEveryAppAndARefusalKeepsTheSheetOpen)
{
    open(project("git@github.com:tovra/kestrel-vista.git"));
    sheet->setDesign(true);
    sheet->startRecording();
    run();
    // The Project already has its remote, so no repository request comes first, and the answer and
    // the apps travel together. The inner braces make an object, {"paper": true}, because the JSON
    // library reads a list of pairs that start with a string that way.
    EXPECT_EQ(sentChange(0), (json{{"work_answer", "linked"}, {"agent_apps", {{"paper", true}}}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422,
                                   R"({"error":{"code":"invalid","message":"Not now."}})"));
    run();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->running());
    EXPECT_EQ(tool->count("setup"), 0u);
}

TEST_F(WhereWorkHappensSheetTest, StartRecordingPressedFromTheKeyboardKeepsItWhileItRuns)
{
    open(project("git@github.com:tovra/kestrel-vista.git"));
    sheet->setDesign(true);
    expectKeepsTheKeyboardWhileItRuns(
        *sheet, QStringLiteral("Start recording"), [this] { run(); }, [this] { return sheet->running(); },
        [this] {
            // An ASSERT inside a lambda leaves only the lambda, so a failure here is recorded
            // while the helper carries on with its own checks.
            ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 422,
                                           R"({"error":{"code":"invalid","message":"Not now."}})"));
            run();
        });
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(WhereWorkHappensSheetTest, HiddenAndShownAgainItStillClosesOnceSaved)
{
    open(project("git@github.com:tovra/kestrel-vista.git"));
    sheet->hide();
    sheet->show();
    sheet->setDesign(true);
    sheet->startRecording();
    run();
    // Only the accepted request closes the sheet, so the hide and show above must not have cut it
    // off from the answer.
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(17)));
    run();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(WhereWorkHappensSheetTest, NothingToRecordIsOfferedOnlyWithoutARemote)
{
    open(project(std::nullopt));
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("nothingToRecord")));
    sheet->answerNothingToRecord();
    run();
    EXPECT_EQ(sentChange(0), (json{{"work_answer", "nothing_to_record"}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17", 200, projectAnswer(17)));
    run();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);

    // An open sheet follows the store, so the first one is put away before open() changes the
    // Project underneath it.
    sheet.reset();
    open(project("git@github.com:tovra/kestrel-vista.git"));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("nothingToRecord")));
}


TEST_F(WhereWorkHappensSheetTest, TheNothingButtonAndTheDesignSwitchFollowTheStoredProject)
{
    auto detail = project(std::nullopt);
    // A missing list isn't the same as a list with its app turned off: without a list there is no
    // design switch, while the disabled app in project() still brings one.
    detail.agentApps.reset();
    open(detail);
    // Asks whether the control exists at all, not whether it is visible. No events run between a
    // store change and these checks, so a control that was only marked with deleteLater() would
    // still be found as the sheet's child.
    const auto shown = [this](const char* name) { return sheet->findChild<QWidget*>(QLatin1String(name)) != nullptr; };
    EXPECT_TRUE(shown("nothingToRecord"));
    EXPECT_FALSE(shown("designSwitch"));

    auto changed = project("git@github.com:tovra/kestrel-vista.git");
    model->store()->setProjectDetails({{changed.id, changed}});
    EXPECT_FALSE(shown("nothingToRecord"));
    EXPECT_TRUE(shown("designSwitch"));

    // The way back is checked as well, so controls taken away must be made again when the Project
    // returns to its earlier state.
    model->store()->setProjectDetails({{detail.id, detail}});
    EXPECT_TRUE(shown("nothingToRecord"));
    EXPECT_FALSE(shown("designSwitch"));
}

// The Project changed elsewhere takes away the control the keyboard is on: the design switch
// leaves it on its section, "Nothing to record" on the button beside it, not on nothing.
TEST_F(WhereWorkHappensSheetTest, TheProjectChangedElsewhereLeavesTheKeyboardBesideTheControlItTookAway)
{
    auto appsGone = project(std::nullopt);
    appsGone.agentApps.reset();
    // `on` names the control that holds the keyboard and is about to go, and `reached` the one
    // that should have it afterwards. Both start from a Project with no remote and a listed app,
    // where both controls are present.
    const struct {
        const char* name;
        const char* on;
        ProjectDetail after;
        const char* reached;
    } changes[] = {
        {"the design switch, the apps gone", "designSwitch", appsGone, "designSection"},
        {"nothing to record, a repository linked", "nothingToRecord", project("git@github.com:tovra/kestrel-vista.git"),
         "cancel"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        open(project(std::nullopt));
        auto* on = sheet->findChild<QWidget*>(QLatin1String(change.on));
        ASSERT_NE(on, nullptr);
        ASSERT_TRUE(keyboardTo(*on));
        model->store()->setProjectDetails({{change.after.id, change.after}});
        QApplication::processEvents();
        auto* reached = sheet->findChild<QWidget*>(QLatin1String(change.reached));
        ASSERT_NE(reached, nullptr);
        EXPECT_TRUE(keyboardKeptOn(*reached, false));
        // Without this the next open() would put the starting Project back under a sheet that is
        // still alive.
        sheet.reset();
    }
}

// A glyph is never heard on its own: it, or the tile it stands in, is not read.
void expectGlyphsUnheard(QWidget& root)
{
    for (auto* glyph : viewsOfType<app::SymbolView>(root))
        if (glyph->isVisibleTo(&root)) EXPECT_TRUE(unheardIn(*glyph, root)) << glyph->name();
}

TEST_F(WhereWorkHappensSheetTest, TheSheetIsNamedByItsTitleAHeadingGlyphsAreSilentAndTheInstructionsSayWhetherTheyAreOpen)
{
    open(project(std::nullopt));
    const auto title = accessibleRead(*sheet->findChild<QWidget*>(QStringLiteral("title")));
    EXPECT_EQ(title.role, QAccessible::Heading);
    EXPECT_EQ(title.name, QStringLiteral("Where does Kestrel Vista's work happen?"));
    // The sheet is announced by its question as it opens.
    EXPECT_EQ(accessibleRead(*sheet).name, title.name);
    const auto others = accessibleRead(*sheet->findChild<QWidget*>(QStringLiteral("otherApps")));
    // The row counts as one item with no children, so its title and its "Later" are heard together
    // in one name.
    EXPECT_EQ(others.children, 0);
    EXPECT_EQ(others.name, QStringLiteral("Docs, spreadsheets and other apps, Later"));
    expectGlyphsUnheard(*sheet);

    auto* disclosure = sheet->findChild<QWidget*>(QStringLiteral("addFileYourself"));
    ASSERT_NE(disclosure, nullptr);
    EXPECT_EQ(accessibleRead(*disclosure).value, QStringLiteral("Collapsed"));
    accessiblePress(*disclosure);
    EXPECT_TRUE(sheet->linkSection()->showsManual());
    // The press can rebuild the section, so discarded widgets are cleared out first and the
    // disclosure is then looked up again by name, not read through the earlier pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(accessibleRead(*sheet->findChild<QWidget*>(QStringLiteral("addFileYourself"))).value,
              QStringLiteral("Expanded"));
    // The file's lines are copied by "Copy": they are no command.
    auto* file = dynamic_cast<app::CommandBox*>(sheet->findChild<QWidget*>(QStringLiteral("projectFile")));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->copyButton(), nullptr);
    EXPECT_EQ(accessibleRead(*file->copyButton()).name, QStringLiteral("Copy"));

    // A chosen folder shows its badge, the ready mark and the status lines: none of their glyphs is heard.
    sheet->linkSection()->take(readFolder(gitRepository("kv", "git@github.com:tovra/kestrel-vista.git")));
    // The check that follows passes trivially on a sheet without glyphs, so enough of them must be
    // there first.
    EXPECT_GE(viewsOfType<app::SymbolView>(*sheet).size(), 4u);
    expectGlyphsUnheard(*sheet);
}

// The Code row's title stands at the top beside its tile, with the remote under it or without one,
// and as a picked folder brings its remote in, the title stays where it was drawn.
TEST_F(WhereWorkHappensSheetTest, TheCodeTitleStaysAtTheTopOfItsRowAsAPickedFolderBringsItsRemote)
{
    const auto root = gitRepository("kv", "git@github.com:tovra/kestrel-vista.git");
    open(project(std::nullopt));
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    auto* title = sheet->findChild<QWidget*>(QStringLiteral("codeTitle"));
    auto* remote = sheet->findChild<QWidget*>(QStringLiteral("remote"));
    auto* row = sheet->findChild<QWidget*>(QStringLiteral("codeSection"));
    ASSERT_TRUE(title && remote && row);
    // The remote's label exists from the start and is only hidden, so the same pointer can be used
    // after the folder is picked.
    ASSERT_FALSE(remote->isVisible());
    // The title, the row and the sheet needn't share a parent, so heights are compared in the
    // sheet's coordinates.
    const auto top = [&](const QWidget& view) { return view.mapTo(sheet.get(), QPoint()).y(); };
    const int drawnAt = top(*title);
    // Its words at the top of its row, where its tile stands: not centred in the tile's height.
    EXPECT_EQ(drawnAt, top(*row) + 16);
    // A label stretched beyond its own words could start at the right place and still draw them
    // lower down, so its height must be just what the words need.
    EXPECT_EQ(title->height(), title->sizeHint().height());

    // watchChange() follows the change as it runs and returns what it found wrong, so an empty
    // list is a pass. The comparison below then settles the title's final place.
    EXPECT_EQ(watchChange(*sheet, *executor, [&] { sheet->linkSection()->take(readFolder(root)); }),
              std::vector<std::string>{});
    EXPECT_TRUE(remote->isVisible());
    EXPECT_EQ(top(*title), drawnAt) << "the title stays as the remote comes under it";
}

} // namespace
} // namespace kestrove::test
