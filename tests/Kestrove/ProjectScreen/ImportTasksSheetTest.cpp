/*
 * Tests the import sheet on two levels: the plain functions that turn a state or a dry run's
 * result into words and flags, and the live sheet over a model. A sheet test runs show(), read()
 * for a file, answer() for its dry run, then Import and a second answer(). The order matters, as
 * files are read on a worker and requests stay held until the test answers them. The motion tests
 * play a change frame by frame and measure how far the buttons travel. The fixture ends by
 * checking that Qt had nothing to say.
 */
#include "Kestrove/ProjectScreen/ImportTasksSheet.h"

#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/ImportFileReading.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyTaskTransfer.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "Platform/NlohmannJSON.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <fstream>

namespace kestrove::test {
namespace {

using app::ImportTasksFace;
using app::ImportTasksSheet;
using app::ImportTasksState;
using json = nlohmann::json;
using namespace std::chrono_literals;

// The 7 has to agree with importSheetProject() and with the id show() gives the sheet, or the
// answers would find no request to go to.
constexpr const char* importSheetPath = "projects/7/tasks/import";

// The name and the colour are what the title and its dot show once the Project is loaded; until
// then the sheet has only the id.
ProjectDetail importSheetProject()
{
    ProjectDetail project;
    project.id = 7;
    project.name = "Website";
    project.key = "WEB";
    project.routeColour = RouteColour::blue;
    return project;
}

// `parent` carries the parent's words as the row will show them: "Lobby board" becomes "Subtask of
// Lobby board". The stage's name can be chosen, while its category stays "backlog".
json importSheetTaskJSON(std::string identifier, std::string title, std::optional<std::string> from = std::nullopt,
                      std::optional<std::string> parent = std::nullopt, std::string stage = "Backlog")
{
    return {{"identifier", identifier},
            {"title", title},
            {"from", from ? json(*from) : json(nullptr)},
            {"stage", {{"name", stage}, {"category", "backlog"}}},
            {"deliverable", nullptr},
            {"parent", parent ? json(*parent) : json(nullptr)},
            {"primary_owner", {{"id", 3}, {"name", "Ada"}, {"initials", "A"}, {"kind", "human"}}},
            {"readiness_status", "draft"},
            {"checklist_steps", 0},
            {"prerequisites", json::array()}};
}

// The Tasks as a vector: a braced list of one json value would be a copy of it to one compiler
// and an array of it to another.
json importSheetAnswer(std::vector<json> created, int existing = 0, bool dryRun = true)
{
    // The Tasks already there are numbered from WEB-1, so `existing` 2 gives WEB-1 and WEB-2.
    // Created Tasks in the tests may bear the same identifiers, as the two lists are separate.
    json already = json::array();
    for (int index = 0; index < existing; ++index)
        already.push_back({{"identifier", "WEB-" + std::to_string(index + 1)},
                           {"title", "Here already"},
                           {"from", nullptr},
                           {"matched_by", "same_title"}});
    // `created` turns into a JSON array whatever its length, so no Tasks give an empty array and
    // not null.
    return {{"import",
             {{"dry_run", dryRun},
              {"format", "Asana CSV"},
              {"source_name", nullptr},
              {"created", created},
              {"existing", already},
              {"deliverables", json::array()},
              {"dependency_count", 0},
              {"warnings", json::array()}}}};
}

// The same kind of result as a value, for the tests that need no server. Identifiers start at
// WEB-10 and titles at 0: two Tasks are WEB-10 "Imported 0" and WEB-11 "Imported 1".
TaskImportResult importSheetResult(std::size_t created, std::size_t existing = 0)
{
    TaskImportResult result;
    result.format = "Asana CSV";
    for (std::size_t index = 0; index < created; ++index) {
        ImportedTask task;
        task.identifier = "WEB-" + std::to_string(index + 10);
        task.title = "Imported " + std::to_string(index);
        task.stage.name = "Backlog";
        result.created.push_back(task);
    }
    // Blank entries will do, as the face tells only how many there are.
    result.existing.resize(existing);
    return result;
}

// Walks the face through the states of an import with a table. The face is worked out from the
// state alone, so a case needs no window, model or request.
TEST(ImportTasksFace, FollowsTheSheetFromEmptyToImporting)
{
    const TaskImportFile csv{"Name,Section\nBoard,Doing\n", "asana.csv", true};
    // Begins with a line break and spaces, so the brace is not the first byte. This is the file
    // for which the sections switch is expected to be hidden.
    const TaskImportFile kestroveFile{"\n  {\"tasks\": []}", "other.json", true};
    // Starts from a default state and applies one change, so a case names only what sets it apart
    // and the rest keeps its defaults.
    const auto with = [](auto change) {
        ImportTasksState state;
        change(state);
        return state;
    };
    // Three rules are easy to miss in the rows. A drag over a loaded file changes the symbol and
    // headline but leaves the note. A preview with nothing to create leaves Import disabled, as
    // with 0 created and 3 existing. While importing, importEnabled stays true and the busy flag
    // goes up beside it, whereas the drop zone is shut.
    const struct {
        const char* name;
        ImportTasksState state;
        std::string symbol;
        bool inked;
        std::string headline;
        std::string note;
        bool sections;
        bool reading;
        bool previewShown;
        std::string importTitle;
        bool importEnabled;
        bool dropEnabled;
    } cases[] = {
        {"empty", {}, "doc.badge.plus", false, "Drop a file here, or click to choose one",
         "A CSV file, or a Kestrove file (.json)", false, false, false, "Import 0 Tasks", false, true},
        {"targeted", with([](auto& s) { s.dropTargeted = true; }), "arrow.down.doc", true, "Drop to read this file",
         "A CSV file, or a Kestrove file (.json)", false, false, false, "Import 0 Tasks", false, true},
        {"reading a CSV file", with([&](auto& s) { s.file = csv, s.previewing = true; }), "tablecells", true,
         "asana.csv", "Drop or choose another file", true, true, false, "Import 0 Tasks", false, true},
        {"targeted over a loaded file", with([&](auto& s) { s.file = csv, s.dropTargeted = true; }), "arrow.down.doc",
         true, "Drop to read this file", "Drop or choose another file", true, false, false, "Import 0 Tasks", false,
         true},
        {"a Kestrove file", with([&](auto& s) { s.file = kestroveFile, s.preview = importSheetResult(2); }), "tablecells",
         true, "other.json", "Drop or choose another file", false, false, true, "Import 2 Tasks", true, true},
        {"one to add", with([&](auto& s) { s.file = csv, s.preview = importSheetResult(1); }), "tablecells", true,
         "asana.csv", "Drop or choose another file", true, false, true, "Import 1 Task", true, true},
        {"everything here", with([&](auto& s) { s.file = csv, s.preview = importSheetResult(0, 3); }), "tablecells", true,
         "asana.csv", "Drop or choose another file", true, false, true, "Import 0 Tasks", false, true},
        {"dry run failed", with([&](auto& s) { s.file = csv; }), "tablecells", true, "asana.csv",
         "Drop or choose another file", true, false, false, "Import 0 Tasks", false, true},
        {"importing", with([&](auto& s) { s.file = csv, s.preview = importSheetResult(11), s.importing = true; }),
         "tablecells", true, "asana.csv", "Drop or choose another file", true, false, true, "Importing", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportTasksFace face = app::importTasksFace(c.state, nullptr);
        EXPECT_EQ(face.dropSymbol, c.symbol);
        EXPECT_EQ(face.dropInked, c.inked);
        EXPECT_EQ(face.dropHeadline, c.headline);
        EXPECT_EQ(face.dropNote, c.note);
        EXPECT_EQ(face.showsSections, c.sections);
        // This and importBusy follow directly from the state's importing flag, so they have no
        // column in the table.
        EXPECT_EQ(face.sectionsEnabled, !c.state.importing);
        EXPECT_EQ(face.reading, c.reading);
        EXPECT_EQ(face.preview.has_value(), c.previewShown);
        EXPECT_EQ(face.importTitle, c.importTitle);
        EXPECT_EQ(face.importEnabled, c.importEnabled);
        EXPECT_EQ(face.importBusy, c.state.importing);
        EXPECT_EQ(face.dropEnabled, c.dropEnabled);
    }

    const auto project = importSheetProject();
    const auto named = app::importTasksFace({}, &project);
    EXPECT_EQ(named.title, "Import Tasks into Website");
    EXPECT_EQ(named.routeDot, RouteColour::blue);
    // A null Project stands for one that is not loaded: the title falls back to general words and
    // the dot is absent rather than given some default colour.
    const auto unnamed = app::importTasksFace({}, nullptr);
    EXPECT_EQ(unnamed.title, "Import Tasks into this Project");
    EXPECT_EQ(unnamed.routeDot, std::nullopt);
}

TEST(ImportTasksFace, ThePreviewCountsNamesAndNotes)
{
    TaskImportResult result = importSheetResult(0, 4);
    result.format = "Kestrove file";
    result.sourceName = "Lobby";
    const auto task = [](std::string identifier, std::optional<std::string> from, std::optional<std::string> parent) {
        ImportedTask made;
        made.identifier = std::move(identifier);
        made.title = "Title of " + made.identifier;
        made.from = std::move(from);
        made.parent = std::move(parent);
        made.stage.name = "Doing";
        return made;
    };
    // The four Tasks cover the ways `from` and `parent` meet. WEB-1 came from its own identifier,
    // so its note is empty; WEB-2 has both, joined by a dot; WEB-3 has only a parent and WEB-4
    // only a former name.
    result.created = {task("WEB-1", "WEB-1", std::nullopt), task("WEB-2", "OLD-9", "Billing"),
                      task("WEB-3", std::nullopt, "Billing"), task("WEB-4", "OLD-4", std::nullopt)};
    result.deliverables = {{"A", "Onboarding"}, {"B", "Billing"}};
    result.warnings = {"Row 4 has no name.", "Two columns are called Section."};

    const auto face = app::importPreviewFace(result);
    EXPECT_EQ(face.summary, "Four Tasks to add");
    EXPECT_EQ(face.sourceLine, "Kestrove file \u00B7 Lobby");
    EXPECT_EQ(face.alreadyHere, "4 already here, left as they are");
    EXPECT_EQ(face.newDeliverables, "New Deliverables: A \u00B7 Onboarding, B \u00B7 Billing");
    const std::vector<app::ImportedTaskRow> rows = {
        {"WEB-1", "Title of WEB-1", "", "Doing"},
        {"WEB-2", "Title of WEB-2", "was OLD-9 \u00B7 Subtask of Billing", "Doing"},
        {"WEB-3", "Title of WEB-3", "Subtask of Billing", "Doing"},
        {"WEB-4", "Title of WEB-4", "was OLD-4", "Doing"},
    };
    EXPECT_EQ(face.rows, rows);
    EXPECT_EQ(face.warnings, result.warnings);

    // The number opens the sentence as a word up to nine at least and in figures at 11; ten is
    // left open here. Zero has a sentence of its own instead of "Zero Tasks to add".
    const struct {
        std::size_t created;
        std::string summary;
    } counts[] = {{1, "One Task to add"}, {9, "Nine Tasks to add"}, {11, "11 Tasks to add"},
                  {0, "Everything in this file is already here."}};
    for (const auto& [created, summary] : counts) {
        const auto counted = app::importPreviewFace(importSheetResult(created));
        EXPECT_EQ(counted.summary, summary);
        EXPECT_EQ(counted.rows.size(), created);
        // Lines with nothing to tell are absent, not empty strings. The source line stays and is
        // the format alone when there is no source name.
        EXPECT_EQ(counted.alreadyHere, std::nullopt);
        EXPECT_EQ(counted.newDeliverables, std::nullopt);
        EXPECT_EQ(counted.sourceLine, "Asana CSV");
    }
}

// The sheet over a model on virtual time whose store's requests wait for the test's answers.
class ImportTasksSheetTest : public AppModelTest {
protected:
    TemporaryFolder files;
    QtMessageGuard qtMessages;
    // The sheet's parent, and so its owner, and the window it is modal to.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // A QPointer because a test may delete the sheet in the middle of its run; TearDown then finds
    // null instead of a dangling pointer.
    QPointer<ImportTasksSheet> sheet;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }

    // Puts the Project in the store before the sheet is built, or leaves it out for the tests of a
    // sheet that does not know its name. It uses open(), which returns at once, where exec() would
    // hold the test in a loop of its own.
    ImportTasksSheet& show(bool projectLoaded = true)
    {
        if (projectLoaded) model->store()->setProjectDetails({{7, importSheetProject()}});
        sheet = new ImportTasksSheet(*model, 7, window.get());
        sheet->open();
        run();
        return *sheet;
    }

    // Binary, so that line breaks and bytes such as \xE9 reach the disk as written, and a string
    // with a zero byte is written to its full length. The stream closes within the statement, so
    // the path returned leads to a finished file.
    QString file(const std::string& name, const std::string& bytes)
    {
        std::ofstream(files.path() / name, std::ios::binary) << bytes;
        return QString::fromStdString((files.path() / name).string());
    }

    // Reads on a worker: waits until the file is taken or a toast says why not.
    void read(const QString& path)
    {
        // Both are noted before the read starts, as it can end either way. The wait looks for a
        // new toast or another file value, so reading the same file twice in a row could leave it
        // nothing to notice.
        const auto toasts = model->toasts().size();
        const auto before = sheet->state().file;
        sheet->readFile(path);
        // An ASSERT that fails here leaves read() and not the test, which goes on to its next
        // line.
        ASSERT_TRUE(executor->runUntil(
            [&] { return model->toasts().size() > toasts || sheet->state().file != before; }));
        run();
    }

    // Counts dry runs and real imports together, answered or still held. One file previewed and
    // then imported makes 2.
    std::size_t sentImports() const { return transport->requests(HTTPMethod::post, importSheetPath).size(); }
    // Needs at least one import request to have been sent, as back() on an empty list is
    // undefined.
    json lastBody() const { return json::parse(transport->requests(HTTPMethod::post, importSheetPath).back().body.value_or("")); }
    // Returns whether a request was there to answer, and runs the executor first, so the sheet has
    // taken the answer in by the time the test looks.
    bool answer(const json& body, int status = 200)
    {
        const bool answered = transport->respond(HTTPMethod::post, importSheetPath, status, body.dump());
        run();
        return answered;
    }
    // Answers the held request at `index`, 0 being the oldest still held.
    bool answerAt(std::size_t index, const json& body)
    {
        // The index counts whatever the transport holds and not just imports, so it suits a moment
        // when the imports are the oldest requests waiting.
        const bool answered = transport->respondAt(index, HTTPResponse{200, body.dump()});
        run();
        return answered;
    }
    app::StyledButton* importButton() const { return shownChild<app::StyledButton>(*sheet, "import"); }

    // What a change shows frame by frame on the virtual clock: what the watch finds, and where
    // each of `followed` is drawn in the sheet in every frame, its motion offsets included.
    struct Played {
        std::vector<std::string> findings;
        // One path for each followed widget, with one rectangle per frame: drawn[1][0] is the
        // second widget in the first frame.
        std::vector<std::vector<QRectF>> drawn;
    };
    Played play(const std::vector<QWidget*>& followed, const std::function<void()>& change)
    {
        Played played;
        played.drawn.resize(followed.size());
        played.findings = watchChange(*sheet, *executor, change, [&] {
            for (std::size_t i = 0; i < followed.size(); ++i) {
                QPointF at;
                // Climbs from the widget to the sheet and adds position and motion offset at each
                // level, so a container that is moving counts for what it holds. A button at y 20
                // in a container at y 300 whose offset is -12 is drawn at 308. Qt's own mapping
                // would know nothing of the offsets.
                for (const QWidget* on = followed[i]; on && on != sheet; on = on->parentWidget())
                    at += QPointF(on->pos()) + app::motionLookOf(*on).offset;
                played.drawn[i].emplace_back(at, QSizeF(followed[i]->size()));
            }
        });
        return played;
    }

    // The sheet goes first, while its parent window and the model it refers to still stand. The
    // messages are taken last, so that those from tearing down count as well. If the test has
    // already deleted the sheet, the delete meets null and does nothing.
    void TearDown() override
    {
        delete sheet.data();
        window.reset();
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

// The whole way through once: an empty sheet, a file, its dry run, the import by Return, then the
// toast and the closing.
TEST_F(ImportTasksSheetTest, AFileIsPreviewedThenImportedAndTheSheetCloses)
{
    show();
    EXPECT_EQ(sheet->width(), 600);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(importButton()->text(), QStringLiteral("Import 0 Tasks"));
    EXPECT_FALSE(importButton()->isEnabled());

    read(file("asana.csv", "Name,Section\nLobby board,Doing\n"));
    EXPECT_EQ(sheet->face().dropHeadline, "asana.csv");
    EXPECT_TRUE(sheet->face().reading);
    // Reading the file is enough to send the dry run; nothing was pressed for it.
    ASSERT_EQ(sentImports(), 1u);
    // Compared as a whole object, so a field added to the request or dropped from it fails here
    // too.
    EXPECT_EQ(lastBody(), (json{{"content", "Name,Section\nLobby board,Doing\n"},
                                {"filename", "asana.csv"},
                                {"deliverables_from_sections", true},
                                {"dry_run", true}}));
    EXPECT_TRUE(shownChild<QWidget>(*sheet, "sections"));

    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-12", "Lobby board", "LOBBY-1"),
                                     importSheetTaskJSON("WEB-13", "Arrivals", std::nullopt, "Lobby board")},
                                    1)));
    ASSERT_TRUE(sheet->face().preview) << ::testing::PrintToString(toastTexts());
    EXPECT_EQ(sheet->face().preview->summary, "Two Tasks to add");
    EXPECT_EQ(sheet->face().preview->alreadyHere, "1 already here, left as they are");
    EXPECT_TRUE(shownChild<QWidget>(*sheet, "importList"));
    // The painted rows are heard one by one, as a list's items.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(shownChild<QWidget>(*sheet, "importRows"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    QStringList items;
    for (int index = 0; index < list->childCount(); ++index) {
        EXPECT_EQ(list->child(index)->role(), QAccessible::ListItem) << index;
        items << list->child(index)->text(QAccessible::Name);
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("WEB-12, Lobby board, was LOBBY-1, Backlog"),
                                  QStringLiteral("WEB-13, Arrivals, Subtask of Lobby board, Backlog")}));
    EXPECT_EQ(importButton()->text(), QStringLiteral("Import 2 Tasks"));
    ASSERT_TRUE(importButton()->isEnabled());
    EXPECT_TRUE(toastTexts().empty()) << "a dry run says nothing on success";

    // Sent to the sheet and not to the button: Return must import wherever the keyboard is in the
    // sheet.
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    ASSERT_EQ(sentImports(), 2u);
    // The import sends the file's whole text a second time, now with dry_run off.
    EXPECT_EQ(lastBody()["dry_run"], false);
    EXPECT_EQ(lastBody()["content"], "Name,Section\nLobby board,Doing\n");
    EXPECT_EQ(importButton()->text(), QStringLiteral("Importing"));
    // The face says enabled and busy at once while importing, as the table above has it; the
    // button gives that pair as not enabled.
    EXPECT_FALSE(importButton()->isEnabled());
    EXPECT_FALSE(sheet->face().dropEnabled);

    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-12", "Lobby board"), importSheetTaskJSON("WEB-13", "Arrivals")},
                                    1, false)));
    // Reads that follow the import are held like the import itself, so they are answered before
    // the toast and the closing are looked at.
    answerHeldReads();
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Imported 2 Tasks into Website."});
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    // Closing hides the sheet without deleting it, so its result can still be read; TearDown
    // deletes it.
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// The longest step of `path` in one frame, and its whole length.
std::pair<double, double> longestStepAndPath(const std::vector<QRectF>& path)
{
    // A step adds up the changes of x, y, width and height, so a widget that is squeezed counts as
    // moving. Heights 0, 10, 30, 40 give steps of 10, 20 and 10: longest 20, whole 40. The whole
    // is the way travelled, so going there and back counts twice. Fewer than two frames give 0 and
    // 0.
    double longest = 0;
    double whole = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double step = std::abs(path[i].x() - path[i - 1].x()) + std::abs(path[i].y() - path[i - 1].y()) +
                            std::abs(path[i].width() - path[i - 1].width()) +
                            std::abs(path[i].height() - path[i - 1].height());
        longest = std::max(longest, step);
        whole += step;
    }
    return {longest, whole};
}

// A preview long enough to scroll in its well, or short again, shows its rows where a short one
// stands: the well's scroll bar lies over their margin rather than narrowing them.
TEST_F(ImportTasksSheetTest, AListThatComesToScrollOrFitsAgainLeavesItsRowsInPlace)
{
    show();
    // The rows of the preview shown now, and the well they scroll in.
    const auto preview = [&](int count) -> std::pair<QWidget*, QScrollArea*> {
        std::vector<json> created;
        for (int index = 0; index < count; ++index)
            created.push_back(importSheetTaskJSON("WEB-" + std::to_string(10 + index), "Task " + std::to_string(index)));
        // The count in the name makes the file differ from the one before, which read() needs in
        // order to see that it was taken.
        read(file("tasks-" + std::to_string(count) + ".csv", "Name\nLobby board\n"));
        if (!answer(importSheetAnswer(created))) ADD_FAILURE() << "no dry run held";
        // Lets the room finish opening on the virtual clock. The turns of the event loop after it
        // deal with layout requests, which can post further ones.
        advance(2s);
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        // Rows of an earlier preview can still be among the children, so the right ones are known
        // by being visible and by their height, 32 a row: 96 for three Tasks, 384 for twelve.
        // Their parent is the scroll area's viewport, and its parent the scroll area.
        for (QWidget* rows : sheet->findChildren<QWidget*>(QStringLiteral("importRows")))
            if (rows->isVisible() && rows->height() == count * 32)
                return {rows, qobject_cast<QScrollArea*>(rows->parentWidget()->parentWidget())};
        return {nullptr, nullptr};
    };
    // Only the left edge and the width, the two that a scroll bar taking room would change.
    const auto placed = [](std::pair<QWidget*, QScrollArea*> shown) {
        return std::pair(shown.first->mapTo(shown.second, QPoint(0, 0)).x(), shown.first->width());
    };
    const auto few = preview(3);
    ASSERT_TRUE(few.first && few.second);
    ASSERT_FALSE(few.second->verticalScrollBar()->isVisible());
    const auto stood = placed(few);
    // First to a list that scrolls, then back to one that fits, each measured against the first
    // short list.
    for (const int count : {12, 3}) {
        SCOPED_TRACE(count);
        const auto shown = preview(count);
        ASSERT_TRUE(shown.first && shown.second);
        EXPECT_EQ(shown.second->verticalScrollBar()->isVisible(), count > 3);
        EXPECT_EQ(placed(shown), stood);
    }
}

TEST_F(ImportTasksSheetTest, TheTitleTakesTheProjectsNameInPlace)
{
    // Fixes reduced motion to off for this test, so that the change is played in full.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show(false);
    // Handles what showing the sheet left in the queue, so that it is not taken for part of the
    // change being watched.
    QCoreApplication::processEvents();
    const QPointer<app::ThemedLabel> title = shownChild<app::ThemedLabel>(*sheet, "title");
    ASSERT_TRUE(title);
    // The same line with the new words, and the dot comes beside it.
    EXPECT_EQ(play({}, [&] { model->store()->setProjectDetails({{7, importSheetProject()}}); }).findings,
              std::vector<std::string>{});
    // The pointer still being set shows that the label was not replaced, and the next line that it
    // is the one on view. A new label with the right words would fail here.
    ASSERT_TRUE(title);
    EXPECT_EQ(shownChild<app::ThemedLabel>(*sheet, "title"), title.data());
    EXPECT_EQ(title->text(), QStringLiteral("Import Tasks into Website"));
    EXPECT_TRUE(shownChild<app::RouteDot>(*sheet));
}

TEST_F(ImportTasksSheetTest, TheResultOpensAndClosesItsRoomOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show();
    QCoreApplication::processEvents();
    auto* cancel = shownChild<QWidget>(*sheet, "cancel");
    ASSERT_TRUE(cancel);
    // Reading, then the preview: the room opens on the curve and the buttons below glide down.
    const auto glides = [&](const Played& played, const char* change) {
        EXPECT_EQ(played.findings, std::vector<std::string>{}) << change;
        for (std::size_t i = 0; i < played.drawn.size(); ++i) {
            const auto [longest, whole] = longestStepAndPath(played.drawn[i]);
            EXPECT_GT(whole, 8) << change << ": the room opens under the buttons";
            EXPECT_LE(longest, whole / 2) << change << ": button " << i << " jumps";
        }
    };
    const QString path = file("asana.csv", "Name,Section\nLobby board,Doing\n");
    glides(play({cancel, importButton()},
                [&] {
                    // Waits for the dry run's request within the change and leaves it unanswered,
                    // so the sheet is still reading when the frames are played. A failed ASSERT in
                    // here leaves the lambda alone.
                    sheet->readFile(path);
                    ASSERT_TRUE(executor->runUntil([&] { return sentImports() > 0; }));
                    run();
                }),
           "reading");
    ASSERT_TRUE(sheet->face().reading);
    // Brings the lines a preview can have at once, summary, Tasks already here, list and a
    // warning, so the room opens for all four of them together.
    json preview = importSheetAnswer({importSheetTaskJSON("WEB-12", "Lobby board", "LOBBY-1"),
                                      importSheetTaskJSON("WEB-13", "Arrivals", std::nullopt, "Lobby board")},
                                     1);
    preview["import"]["warnings"] = json::array({"Row 4 has no name."});
    glides(play({cancel, importButton()}, [&] { ASSERT_TRUE(answer(preview)); }), "previewed");
    ASSERT_TRUE(sheet->face().preview);
    for (const char* line : {"summary", "alreadyHere", "importList", "warning"})
        EXPECT_TRUE(shownChild<QWidget>(*sheet, line)) << line;
    EXPECT_FALSE(shownChild<QWidget>(*sheet, "reading"));

    // Read again, then refused: the preview's room closes to the reading line, then shuts.
    glides(play({cancel, importButton()}, [&] { sheet->setSectionsAsDeliverables(false); }), "read again");
    ASSERT_TRUE(sheet->face().reading);
    const json refusal = {{"error", {{"code", "invalid_import"}, {"message", "The file has no Name column."}}}};
    glides(play({cancel, importButton()}, [&] { ASSERT_TRUE(answer(refusal, 422)); }), "refused");
    EXPECT_FALSE(shownChild<QWidget>(*sheet, "reading"));
}

// A part that takes another height by itself, outside any change of the sheet's, takes the sheet's
// height with it: the buttons glide down with the bottom edge instead of jumping or being cut off.
TEST_F(ImportTasksSheetTest, APartThatGrowsByItselfTakesTheSheetsHeightOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show();
    QCoreApplication::processEvents();
    auto* cancel = shownChild<QWidget>(*sheet, "cancel");
    auto* zone = shownChild<QWidget>(*sheet, "dropZone");
    ASSERT_TRUE(cancel && zone);
    const int was = sheet->height();
    // Resized straight from outside, with no state of the sheet changing, so the sheet has to
    // notice the new height through its layout.
    const Played played = play({cancel, importButton()}, [&] { zone->setFixedHeight(zone->height() + 40); });
    // The part's own growth at once is the change staged here; everything else follows it smoothly.
    std::vector<std::string> others;
    // The findings name the widget they are about. Including the bracket after the name keeps the
    // filter to the zone itself and off a widget whose name only begins the same.
    for (const auto& finding : played.findings)
        if (finding.find("ImportDropZone#dropZone (") == std::string::npos) others.push_back(finding);
    EXPECT_EQ(others, std::vector<std::string>{});
    for (std::size_t i = 0; i < played.drawn.size(); ++i) {
        const auto [longest, whole] = longestStepAndPath(played.drawn[i]);
        // The zone grows by 40 and the buttons should go down as much; 30 is enough to show that
        // they followed, again with no frame taking more than half the way.
        EXPECT_GT(whole, 30) << "button " << i << " goes down with the part";
        EXPECT_LE(longest, whole / 2) << "button " << i << " jumps";
    }
    EXPECT_EQ(sheet->height(), was + 40);
}

TEST_F(ImportTasksSheetTest, OnlyTheLatestDryRunIsShownWhateverOrderTheAnswersCome)
{
    show();
    // The switch without a file changes only the switch.
    sheet->setSectionsAsDeliverables(false);
    run();
    EXPECT_EQ(sentImports(), 0u);
    EXPECT_FALSE(sheet->state().sectionsAsDeliverables);

    // Two files without an answer in between leave two dry runs held, the first of them already
    // out of date.
    read(file("first.csv", "Name\nFirst\n"));
    read(file("second.csv", "Name\nSecond\n"));
    ASSERT_EQ(sentImports(), 2u);
    EXPECT_EQ(lastBody()["deliverables_from_sections"], false);
    // Counts the dry runs that were started, one for each file. Setting the switch without a file
    // has not raised it.
    EXPECT_EQ(sheet->state().previewGeneration, 2);

    // The first file's answer comes after the second file was read: ignored, still reading.
    ASSERT_TRUE(answerAt(0, importSheetAnswer({importSheetTaskJSON("WEB-1", "First")})));
    EXPECT_TRUE(sheet->face().reading);
    EXPECT_EQ(sheet->state().preview, std::nullopt);
    // The only import still held is the second file's, so this answer belongs to the latest run
    // and ends the reading.
    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-2", "Second"), importSheetTaskJSON("WEB-3", "Third")})));
    EXPECT_FALSE(sheet->face().reading);
    ASSERT_TRUE(sheet->state().preview);
    EXPECT_EQ(sheet->state().preview->created.size(), 2u);

    // Off and on again quickly: two dry runs, the second one's answer shows even when it comes first.
    auto* toggle = shownChild<app::KestroveSwitch>(*sheet, "sectionsSwitch");
    ASSERT_TRUE(toggle);
    // The switch stands at off from the start of the test, so two clicks take it to on and back.
    // That makes the third request say true and the fourth false.
    toggle->click();
    toggle->click();
    run();
    ASSERT_EQ(sentImports(), 4u);
    EXPECT_EQ(json::parse(transport->requests(HTTPMethod::post, importSheetPath)[2].body.value_or(""))["deliverables_from_sections"], true);
    EXPECT_EQ(lastBody()["deliverables_from_sections"], false);
    EXPECT_EQ(sheet->state().file->deliverablesFromSections, false);
    // Index 1 is the later of the two still held, the run with the switch off. Answering it first
    // is what puts the older answer out of order below.
    ASSERT_TRUE(answerAt(1, importSheetAnswer({importSheetTaskJSON("WEB-9", "Off")})));
    ASSERT_TRUE(sheet->state().preview);
    EXPECT_EQ(sheet->state().preview->created.front().identifier, "WEB-9");
    EXPECT_FALSE(sheet->face().reading);
    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-7", "On"), importSheetTaskJSON("WEB-8", "On")})));
    EXPECT_EQ(sheet->state().preview->created.front().identifier, "WEB-9") << "the earlier run is dropped";
}

TEST_F(ImportTasksSheetTest, RefusalsKeepTheFileAndASecondTryCanFollow)
{
    show();
    // The file stays in the sheet when its dry run is refused, so the later tries in this test
    // read nothing again.
    read(file("asana.csv", "Name\nBoard\n"));
    const json refusal = {{"error", {{"code", "invalid_import"}, {"message", "The file has no Name column."}}}};
    ASSERT_TRUE(answer(refusal, 422));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"The file has no Name column."});
    EXPECT_FALSE(sheet->face().reading);
    EXPECT_EQ(sheet->state().preview, std::nullopt);
    EXPECT_TRUE(sheet->state().file);
    EXPECT_FALSE(importButton()->isEnabled());

    // Everything already here: nothing to import.
    sheet->runPreview();
    run();
    // No created Tasks and two existing still make a preview, with its summary, but without a list
    // and with nothing to import.
    ASSERT_TRUE(answer(importSheetAnswer({}, 2)));
    EXPECT_EQ(sheet->face().preview->summary, "Everything in this file is already here.");
    EXPECT_FALSE(shownChild<QWidget>(*sheet, "importList"));
    EXPECT_EQ(importButton()->text(), QStringLiteral("Import 0 Tasks"));
    EXPECT_FALSE(importButton()->isEnabled());
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    EXPECT_EQ(sentImports(), 2u) << "Return imports only through an enabled button";

    sheet->runPreview();
    run();
    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-5", "Board")})));
    importButton()->click();
    run();
    // This time the import itself is refused. Its preview stays, so another try needs no new dry
    // run and the button is ready at once.
    ASSERT_TRUE(answer(refusal, 422));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->state().importing);
    EXPECT_TRUE(sheet->state().preview);
    EXPECT_TRUE(importButton()->isEnabled());
    // One toast for each of the two refusals; the two dry runs that went well between them added
    // none.
    EXPECT_EQ(toastTexts().size(), 2u);
}

// Pressed from the keyboard, Import keeps it while the import goes, heard busy, and neither it nor
// the sheet's Return imports again; refused, the keyboard is still on it, available for another try.
TEST_F(ImportTasksSheetTest, ImportKeepsTheKeyboardUntilTheAnswerAndAfter)
{
    show();
    read(file("asana.csv", "Name\nBoard\n"));
    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-5", "Board")})));
    // Held on to for the whole test, because the keyboard must stay on this same widget; a button
    // built anew would have lost it.
    app::StyledButton* button = importButton();
    ASSERT_TRUE(button && button->isEnabled());
    ASSERT_TRUE(pressWithKeyboard(*button));
    run();
    ASSERT_EQ(sentImports(), 2u);
    EXPECT_TRUE(keyboardKeptOn(*button, true));
    // The three ways to import from the keyboard, Space and Return on the button and Return on the
    // sheet, while one import is under way. The count stays at 2: the dry run and that import.
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    EXPECT_EQ(sentImports(), 2u) << "imported again";

    ASSERT_TRUE(answer({{"error", {{"code", "invalid_import"}, {"message", "The file has no Name column."}}}}, 422));
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(keyboardKeptOn(*button, false));
}

TEST_F(ImportTasksSheetTest, FilesThatCannotBeSentSayWhyAndSendNothing)
{
    show();
    // The first file can be read but is no text, which calls for attention; the second path was
    // never written, so the system's own reason is in the toast and the tone is error. The length
    // 6 is given because a string made from the literal alone would stop at the zero byte, after
    // "Name".
    const struct {
        QString path;
        std::string toast;
        app::Tone tone;
    } cases[] = {
        {file("binary.csv", std::string("Name\0\x81", 6)), "That file is not text Kestrove can read.",
         app::Tone::attention},
        {QString::fromStdString((files.path() / "gone.csv").string()),
         "That file could not be read. No such file or directory.", app::Tone::error},
    };
    for (const auto& c : cases) {
        read(c.path);
        ASSERT_FALSE(model->toasts().empty()) << c.toast;
        EXPECT_EQ(model->toasts().back().message, c.toast);
        EXPECT_EQ(model->toasts().back().tone, c.tone);
    }
    // Past any former limit the file is still read: zero bytes are no text.
    const auto large = file("large.csv", "");
    // Qt fills the added part with zeros, so the file gets to 21 * 1024 * 1024, or 22,020,096
    // bytes, without being written out.
    ASSERT_TRUE(QFile::resize(large, 21 * 1024 * 1024));
    read(large);
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().message, Copy::TaskTransfer::notReadable);
    // Of the three files, none was kept and none led to a request.
    EXPECT_EQ(sheet->state().file, std::nullopt);
    EXPECT_EQ(sentImports(), 0u);

    // A Windows-1252 file is read and sent as text.
    read(file("latin.csv", "Name\nCaf\xE9 menu\n"));
    ASSERT_EQ(sentImports(), 1u);
    // The single byte E9 before a space is not valid UTF-8, so the reader has to take the file as
    // Windows-1252. What is sent is the letter U+00E9, not the byte.
    EXPECT_EQ(lastBody()["content"], "Name\nCaf\u00E9 menu\n");
}

TEST_F(ImportTasksSheetTest, DropsTakeTheFirstFileAndOnlyImportableOnes)
{
    show();
    const QUrl link(QStringLiteral("https://example.test/tasks.csv"));
    // handleDrop() says whether it took something. A link has no local file behind it, so it is
    // turned down.
    EXPECT_FALSE(sheet->handleDrop({link}));
    EXPECT_TRUE(model->toasts().empty()) << "a link alone is refused without a word";

    // The length is given so that the 8 bytes go into the file exactly. This picture and the
    // folder after it are local, so unlike the link they are refused with a toast.
    const auto picture = QUrl::fromLocalFile(file("board.png", std::string("\x89PNG\r\n\x1A\n", 8)));
    const auto folder = QUrl::fromLocalFile(QString::fromStdString(files.path().string()));
    for (const auto& refused : {picture, folder}) {
        EXPECT_FALSE(sheet->handleDrop({refused}));
        EXPECT_EQ(model->toasts().back().message, "Drop a CSV file or a Kestrove file (.json).");
        EXPECT_EQ(model->toasts().back().tone, app::Tone::attention);
    }

    // A Kestrove file hides the switch; the switch's value is still sent.
    sheet->setSectionsAsDeliverables(false);
    const auto exported = QUrl::fromLocalFile(file("exported.json", "\n {\"tasks\": []}"));
    const auto before = model->toasts().size();
    // The link is passed over, the export is taken as the first local file, and the picture behind
    // it is neither read nor complained about: the number of toasts stays as it was.
    EXPECT_TRUE(sheet->handleDrop({link, exported, picture}));
    ASSERT_TRUE(executor->runUntil([&] { return sheet->state().file.has_value(); }));
    run();
    EXPECT_EQ(model->toasts().size(), before);
    EXPECT_EQ(sheet->state().file->filename, "exported.json");
    EXPECT_FALSE(shownChild<QWidget>(*sheet, "sections"));
    // The switch is hidden for this file, yet its false, set before the drop, still goes out with
    // the dry run.
    EXPECT_EQ(lastBody()["deliverables_from_sections"], false);

    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-1", "Board")})));
    // Left unanswered, so that the next drop comes while the import is still under way.
    importButton()->click();
    run();
    EXPECT_FALSE(sheet->handleDrop({QUrl::fromLocalFile(file("again.csv", "Name\n"))}));
    EXPECT_EQ(model->toasts().size(), before) << "a drop while importing is refused without a word";
}

TEST_F(ImportTasksSheetTest, ADragOverTheZoneTargetsItAndItsDropReadsTheFile)
{
    show();
    auto* zone = shownChild<QWidget>(*sheet, "dropZone");
    ASSERT_TRUE(zone);
    // Heard with both its lines, as it shows them.
    EXPECT_EQ(zone->accessibleName(), QStringLiteral("Drop a file here, or click to choose one, A CSV file, or a Kestrove file (.json)"));
    // The events point to this data and do not own it, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("dragged.csv", "Name\nDragged\n"))});
    QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(sheet->state().dropTargeted);
    EXPECT_EQ(sheet->face().dropHeadline, "Drop to read this file");
    QDragLeaveEvent leave;
    QApplication::sendEvent(zone, &leave);
    EXPECT_FALSE(sheet->state().dropTargeted);

    // The leave has ended the first drag, so the zone is entered anew: the drop has to come to a
    // zone that is targeted, as in a real drag.
    QApplication::sendEvent(zone, &enter);
    QDropEvent drop(QPointF(zone->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The targeting ends with the drop itself, before the worker has read the file.
    EXPECT_FALSE(sheet->state().dropTargeted);
    ASSERT_TRUE(executor->runUntil([&] { return sheet->state().file.has_value(); }));
    EXPECT_EQ(sheet->state().file->filename, "dragged.csv");
    run();
    EXPECT_EQ(zone->accessibleName(), QStringLiteral("dragged.csv, Drop or choose another file"));
}

// The drop zone's words, symbol and headline, cross-fade as a drag comes or goes, on the curve its
// fill and border take: the words it showed are still seen in the first frame, the new ones come
// in over the frames after. Under Reduce Motion too, on the short ease-in-out.
TEST_F(ImportTasksSheetTest, TheZonesWordsCrossFadeAsADragComesAndGoes)
{
    show();
    // The zone is grabbed frame by frame below, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* zone = shownChild<QWidget>(*sheet, "dropZone");
    ASSERT_TRUE(zone);
    AnimationClock animations{*executor};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("dragged.csv", "Name\nDragged\n"))});
    // How far each pixel stands from the zone's ground, read at its left end, where nothing is drawn.
    const auto inkOf = [](const QImage& picture, const QPoint& at) {
        const QColor ground = picture.pixelColor(8, picture.height() / 2);
        const QColor colour = picture.pixelColor(at);
        return std::abs(colour.red() - ground.red()) + std::abs(colour.green() - ground.green()) +
               std::abs(colour.blue() - ground.blue());
    };
    // The ink of `picture` where `other` has none.
    const auto inkOnlyIn = [&](const QImage& picture, const QImage& other, const QImage& frame) {
        double ink = 0;
        for (int y = 4; y < picture.height() - 4; ++y)
            for (int x = 12; x < picture.width() - 12; ++x)
                if (inkOf(picture, {x, y}) > 60 && inkOf(other, {x, y}) < 10) ink += inkOf(frame, {x, y});
        return ink;
    };
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // Entering comes first, since the leave needs a zone that is targeted, and it brings the
        // zone back for the next round.
        for (const bool enters : {true, false}) {
            SCOPED_TRACE(std::string(enters ? "a drag enters" : "the drag leaves") + (reduced ? ", reduced" : ""));
            playFrame(*executor, animations, 16ms);
            const QImage before = zone->grab().toImage();
            if (enters) {
                QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(zone, &enter);
            } else {
                QDragLeaveEvent leave;
                QApplication::sendEvent(zone, &leave);
            }
            ASSERT_EQ(sheet->state().dropTargeted, enters);
            std::vector<QImage> frames;
            // 20 frames of 16 ms are 320 ms, and the last of them is taken as the finished state.
            for (int frame = 0; frame < 20; ++frame) {
                playFrame(*executor, animations, 16ms);
                frames.push_back(zone->grab().toImage());
            }
            const QImage& after = frames.back();
            const double oldWords = inkOnlyIn(before, after, before);
            const double newWords = inkOnlyIn(after, before, after);
            // Both sums are divided by below, so neither may be zero. A share of 1 means words
            // seen in full, 0 words that are gone.
            ASSERT_GT(oldWords, 0);
            ASSERT_GT(newWords, 0);
            const double oldSeen = inkOnlyIn(before, after, frames.front()) / oldWords;
            const double newSeen = inkOnlyIn(after, before, frames.front()) / newWords;
            EXPECT_GT(oldSeen, 0.25) << "the words it showed are still seen in the first frame";
            EXPECT_LT(newSeen, 0.9) << "the new words do not come at once";
            bool between = false;
            for (const QImage& frame : frames) {
                const double oldAt = inkOnlyIn(before, after, frame) / oldWords;
                const double newAt = inkOnlyIn(after, before, frame) / newWords;
                // Both sets have to be part way in the same frame. Shares of 0.6 and 0.35 count;
                // old words at 0 before the new ones begin do not, so a fade by way of an empty
                // zone fails.
                between = between || (oldAt > 0.1 && oldAt < 0.9 && newAt > 0.1 && newAt < 0.9);
            }
            EXPECT_TRUE(between) << "a frame shows both words part way";
        }
    }
}

TEST_F(ImportTasksSheetTest, TheZoneOpensTheChooserWhoseFileIsRead)
{
    show();
    const auto chosen = file("chosen.csv", "Name\nChosen\n");
    auto* zone = shownChild<QAbstractButton>(*sheet, "dropZone");
    ASSERT_TRUE(zone);
    zone->click();
    run();
    EXPECT_TRUE(sheet->state().choosing);
    auto* chooser = sheet->findChild<QFileDialog*>(QStringLiteral("importFileChooser"));
    ASSERT_TRUE(chooser);
    chooser->selectFile(chosen);
    // accept() is protected in QFileDialog and public in QDialog, hence the cast. It is virtual,
    // so the file dialog's own accept still runs and takes the chosen file.
    static_cast<QDialog*>(chooser)->accept();
    run();
    // Accepting only starts the read, which goes to a worker as it does for a drop.
    ASSERT_TRUE(executor->runUntil([&] { return sheet->state().file.has_value(); }));
    run();
    EXPECT_FALSE(sheet->state().choosing);
    EXPECT_EQ(sheet->state().file->content, "Name\nChosen\n");
    EXPECT_EQ(sentImports(), 1u);
}

TEST_F(ImportTasksSheetTest, AnImportOutlivesItsSheetAndNamesTheProjectItKnows)
{
    // The Project is not loaded, so neither the title nor the toast at the end has a name to use.
    show(false);
    EXPECT_EQ(sheet->face().title, "Import Tasks into this Project");
    read(file("asana.csv", "Name\nBoard\n"));
    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-1", "Board")})));
    importButton()->click();
    run();

    // Escape goes even while importing; the import still ends with its toast.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    // Deleted while its import is still held: the answer that follows must be handled by the model
    // alone, without touching the sheet. answer() uses only the transport and the executor, so it
    // still works here.
    delete sheet.data();
    ASSERT_TRUE(answer(importSheetAnswer({importSheetTaskJSON("WEB-1", "Board")}, 0, false)));
    answerHeldReads();
    // One Task takes the singular, and without a name the toast says "the Project" where the title
    // said "this Project".
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Imported 1 Task into the Project."});
}

} // namespace
} // namespace kestrove::test
