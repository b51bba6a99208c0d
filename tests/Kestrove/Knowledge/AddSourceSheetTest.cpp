/*
 * Drives the add-source sheet as a person would, with typing, clicks, drops and key presses, and
 * checks what it sends, says and draws. A test shows the sheet over a plain window, acts on it,
 * lets the executor run, reads the request bodies held by the transport and answers each by hand,
 * so nothing goes on until the test says so. The list of pending files is shared between the
 * fixture and the sheet: files appended by a test turn up in the open sheet, and files the server
 * has taken leave the list. The later tests pin Reduce Motion and look at every frame of a change
 * through watchChange, comparing where things are drawn and not just where they end.
 */
#include "Kestrove/Knowledge/AddSourceSheet.h"

#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/LayoutMotion.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Knowledge/SourceFixtures.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/support/kit/TaskFixtures.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace kestrove::test {
namespace {

using app::AddSourceMode;
using app::AddSourceSheet;
using app::PendingSourceFile;

// The 7 is the id that addSheetProject gives its project; the two have to agree, or the requests
// looked up by this path are not found.
constexpr const char* addPath = "projects/7/knowledge/sources";

ProjectDetail addSheetProject()
{
    ProjectDetail project;
    project.id = 7;
    project.name = "Website";
    return project;
}

// The server's answer to an add and to a revision alike: the whole source under "source". The kind
// is note whatever the test sent, so kinds are checked on the request and not on this answer.
json addedSourceJSON(std::int64_t id, std::string title)
{
    return {{"source",
             {{"id", id},
              {"reference", "S-" + std::to_string(id)},
              {"project_id", 7},
              {"kind", "note"},
              {"title", title},
              {"authority", "supporting"},
              {"ai_access", true},
              {"shareable", false},
              {"origin", "upload"},
              {"added_by", personJSON(9, "Ada Lovelace", "AL")},
              {"created_at", "2026-03-05T10:00:00Z"},
              {"updated_at", "2026-03-05T10:00:00Z"},
              {"versions", json::array()},
              {"passages", json::array()}}}};
}

// Sent with status 422. The message inside is what the tests expect to read in the toast, word for
// word.
const json refusal = {{"error", {{"code", "invalid_source"}, {"message", "That source is too long."}}}};

// Makes a pending file as if its text had been read already; "16 characters" is the true length of
// "Text of the file". With an id in replaces, a known source "Gate rules" is handed along, and a
// name such as "gate rules v2.docx" is then taken for its new version. Without one there is no
// known source to match, so the file is a new source. The name must be one that pendingSourceFile
// accepts, as the result is dereferenced straight away.
PendingSourceFile pendingFile(std::string name, std::optional<std::int64_t> replaces = std::nullopt)
{
    std::vector<KnowledgeSource> sources;
    if (replaces) {
        KnowledgeSource source;
        source.id = *replaces;
        source.title = "Gate rules";
        sources.push_back(source);
    }
    return *app::pendingSourceFile(std::move(name), {"Text of the file", "16 characters"}, sources);
}

// Holds one sheet at a time together with what it is built on. The sheet refers to the model, is a
// child of the window and shares the pending files, which sets the order in which these are taken
// down.
class AddSourceSheetTest : public AppModelTest {
protected:
    TemporaryFolder folder;
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::shared_ptr<app::PendingSourceFiles> files = std::make_shared<app::PendingSourceFiles>();
    // Becomes null when the sheet is destroyed, so a test may delete the sheet itself and
    // TearDown's delete then does nothing.
    QPointer<AddSourceSheet> sheet;
    // The ids the sheet reports through onAdded, in order. It stays empty while a send has failed
    // files and when several files went out together.
    std::vector<std::int64_t> added;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    // The sheet goes first, since it refers to the model and has the window as its parent. The
    // messages are read last, so that one logged while the widgets are destroyed fails the test
    // too.
    void TearDown() override
    {
        delete sheet.data();
        window.reset();
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // The files are in the list before the sheet is built, so it opens with their rows and does
    // not animate them in. Pending files are appended to what is listed: a test that shows a
    // second sheet deletes the first and clears the list beforehand, or the old files would show
    // again.
    AddSourceSheet& show(AddSourceMode mode, std::vector<PendingSourceFile> pending = {})
    {
        files->append(std::move(pending));
        sheet = new AddSourceSheet(*model, addSheetProject(), files, mode, window.get());
        sheet->onAdded = [this](std::int64_t id) { added.push_back(id); };
        sheet->open();
        run();
        // A turn of the event loop passes once it shows, as in the app.
        QCoreApplication::processEvents();
        return *sheet;
    }

    // Requests already answered still count, so the sizes checked in a test grow over its whole
    // length: 1, 2, then 3 for two files and one retry. A request without a body is parsed as
    // empty text, which throws and so fails the test.
    std::vector<json> bodies(HTTPMethod method, std::string_view path) const
    {
        std::vector<json> sent;
        for (const auto& request : transport->requests(method, path)) sent.push_back(json::parse(request.body.value_or("")));
        return sent;
    }
    // Answers a request that is waiting on this path, then runs the executor so that the sheet has
    // acted on the answer on return. A failed ASSERT leaves this method but not the test that
    // called it, so the path is printed to tell which answer found no request.
    void answer(HTTPMethod method, std::string_view path, int status, const json& body)
    {
        ASSERT_TRUE(transport->respond(method, path, status, body.dump())) << path;
        run();
    }
    // Reads the shared list and not the rows, so it also holds before the sheet has laid out a
    // change.
    std::vector<std::string> listedNames() const
    {
        std::vector<std::string> names;
        for (const auto& file : files->files()) names.push_back(file.fileName);
        return names;
    }
};

TEST_F(AddSourceSheetTest, ASecondFileThatFailsStaysListedWithTheFailureSaid)
{
    show(AddSourceMode::files, {pendingFile("Kickoff call.vtt"), pendingFile("notes.md")});
    EXPECT_EQ(sheet->width(), AddSourceSheet::sheetWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add 2 sources"));
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    EXPECT_EQ(shownChild<QWidget>(*sheet, "fileList")->findChildren<QWidget*>(QStringLiteral("fileRow")).size(), 2);

    // Return goes to the sheet and not to the button: it has to add from anywhere in the dialog
    // that does not keep the key for itself.
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Adding"));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    EXPECT_TRUE(sheet->cancelButton()->isEnabled());
    // One at a time: the second waits for the first.
    ASSERT_EQ(bodies(HTTPMethod::post, addPath).size(), 1u);
    EXPECT_EQ(bodies(HTTPMethod::post, addPath)[0]["source"]["title"], "Kickoff call.vtt");
    EXPECT_EQ(bodies(HTTPMethod::post, addPath)[0]["format"], "transcript");

    answer(HTTPMethod::post, addPath, 201, addedSourceJSON(61, "Kickoff call.vtt"));
    // Reads still held after the 201 are answered before the second post is looked for.
    answerHeldReads();
    ASSERT_EQ(bodies(HTTPMethod::post, addPath).size(), 2u);
    EXPECT_EQ(bodies(HTTPMethod::post, addPath)[1]["source"]["title"], "notes.md");
    answer(HTTPMethod::post, addPath, 422, refusal);

    EXPECT_EQ(toastTexts(), std::vector<std::string>{"That source is too long."});
    EXPECT_TRUE(sheet->isVisible());
    // The server took file 61, but the send as a whole failed, so nothing is reported yet.
    EXPECT_TRUE(added.empty());
    // The file the server took leaves the list, so that sending again does not add it twice.
    EXPECT_EQ(listedNames(), std::vector<std::string>{"notes.md"});
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add source"));
    ASSERT_TRUE(sheet->addButton()->isEnabled());

    sheet->addButton()->click();
    run();
    ASSERT_EQ(bodies(HTTPMethod::post, addPath).size(), 3u);
    EXPECT_EQ(bodies(HTTPMethod::post, addPath)[2]["source"]["title"], "notes.md");
    answer(HTTPMethod::post, addPath, 201, addedSourceJSON(62, "notes.md"));
    answerHeldReads();
    // The last toast alone is compared, as the refusal's toast may still be in the list.
    EXPECT_EQ(toastTexts().back(), "Added. Claude will suggest what was agreed.");
    // The retry carried one file and counts by itself, so 62 is reported as a single source. The
    // 61 taken in the first try is not reported afterwards.
    EXPECT_EQ(added, std::vector<std::int64_t>{62});
    EXPECT_TRUE(files->files().empty());
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(AddSourceSheetTest, ANewSourceAndANewVersionGoOutInOrderAndTheListEmpties)
{
    show(AddSourceMode::files, {pendingFile("brief.md"), pendingFile("gate rules v2.docx", 40)});
    // One new version among the files changes the noun: two new sources read "Add 2 sources", a
    // source and a version "Add 2 files".
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add 2 files"));
    // Only the new source offers its kind; the new version says what it revises.
    const auto kinds = sheet->fileList()->findChildren<app::StyledButton*>(QStringLiteral("fileKind"));
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_EQ(kinds.front()->text(), QStringLiteral("Project Brief"));
    // What is heard of a file row and the footer: the row by its file, the menu by the kind it holds
    // and what it chooses, the tile not at all, the switch's words once.
    struct Heard {
        const char* what;
        QWidget* view;
        QString name;
        QString description;
        bool hidden;
    };
    // The paste fields exist while the files are shown, so their kind picker can be found and read
    // here without a change of mode.
    auto* pasteKind = sheet->findChild<QWidget*>(QStringLiteral("pasteKind"));
    ASSERT_NE(pasteKind, nullptr);
    // value(0) gives null for an empty list where an index would be out of range, so a missing
    // view is caught by the ASSERT in the loop, with its name printed.
    const std::vector<Heard> heard{
        {"row", sheet->fileList()->findChildren<QWidget*>(QStringLiteral("fileRow")).value(0),
         QStringLiteral("brief.md"), {}, false},
        {"kind menu", kinds.front(), QStringLiteral("Project Brief"), QStringLiteral("What kind of source this is"),
         false},
        {"badge", sheet->fileList()->findChildren<QWidget*>(QStringLiteral("sourceBadge")).value(0), {}, {}, true},
        {"remove", sheet->fileList()->findChildren<QWidget*>(QStringLiteral("removeFile")).value(0),
         QStringLiteral("Remove brief.md"), {}, false},
        {"switch", sheet->aiSwitch(), QStringLiteral("Agents can read these"),
         QStringLiteral("Agents and AI providers may read these with a person's access."), false},
        {"switch label", sheet->findChild<QWidget*>(QStringLiteral("aiLabel")), {}, {}, true},
    };
    for (const auto& h : heard) {
        ASSERT_NE(h.view, nullptr) << h.what;
        const auto read = accessibleRead(*h.view);
        EXPECT_EQ(read.hidden, h.hidden) << h.what;
        // A view that is not heard has no name or description worth comparing; the empty ones in
        // its table entry are not checked.
        if (h.hidden) continue;
        EXPECT_EQ(read.name, h.name) << h.what;
        EXPECT_EQ(read.description, h.description) << h.what;
    }
    // Each file is heard as its row reads: its name first, then its size, its kind, its remove.
    EXPECT_EQ(heardInOrder(*sheet->fileList()),
              (QStringList{QStringLiteral("brief.md"), QStringLiteral("16 characters"), QStringLiteral("Project Brief"),
                           QStringLiteral("Remove brief.md"), QStringLiteral("gate rules v2.docx"),
                           QStringLiteral("16 characters, new version of Gate rules"),
                           QStringLiteral("Remove gate rules v2.docx")}));
    // The kind menu is heard as a menu button, and a screen reader's press opens the kinds.
    QAccessibleInterface* kindMenu = QAccessible::queryAccessibleInterface(kinds.front());
    EXPECT_EQ(kindMenu->role(), QAccessible::ButtonMenu);
    // The action is looked up by name first, so that the press below cannot silently do nothing on
    // a button that offers no menu.
    ASSERT_TRUE(kindMenu->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    kindMenu->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    auto* kindsShown = sheet->findChild<QMenu*>(QStringLiteral("kindMenu"));
    ASSERT_NE(kindsShown, nullptr);
    EXPECT_TRUE(kindsShown->isVisible());
    kindsShown->close();
    // The paste picker is a combo box labelled "Kind", named by the chosen kind it holds.
    const auto picker = accessibleRead(*pasteKind);
    EXPECT_EQ(picker.role, QAccessible::ComboBox);
    EXPECT_EQ(picker.label, QStringLiteral("Kind"));
    EXPECT_EQ(picker.name, static_cast<QAbstractButton*>(pasteKind)->text());
    EXPECT_EQ(picker.value, static_cast<QAbstractButton*>(pasteKind)->text());
    // Name and value are both compared with the button's own text, so an empty picker would pass
    // those two checks; this one rules that out.
    EXPECT_FALSE(picker.value.isEmpty());
    const auto details = sheet->fileList()->findChildren<app::ThemedLabel*>(QStringLiteral("fileDetail"));
    ASSERT_EQ(details.size(), 2);
    // The row shows a middle dot between size and note, while the words heard for the same row
    // above have a comma there.
    EXPECT_EQ(details[1]->text(), QStringLiteral("16 characters \u00B7 new version of Gate rules"));

    sheet->chooseKind(files->files()[0].id, SourceKind::glossary);
    // This call is made to be ignored: the second file replaces source 40, so it has no kind of
    // its own to choose.
    sheet->chooseKind(files->files()[1].id, SourceKind::glossary);
    EXPECT_EQ(files->files()[0].kind, SourceKind::glossary);
    EXPECT_EQ(files->files()[1].kind, SourceKind::reference) << "a new version keeps its kind";

    // One switch holds for every file in the sheet. It starts on, so a single click turns access
    // off, and the first request must then carry ai_access false.
    sheet->aiSwitch()->click();
    EXPECT_FALSE(sheet->fields().aiAccess);
    EXPECT_EQ(sheet->aiSwitch()->toolTip(), QStringLiteral("Agents and AI providers never see these. People still can."));
    sheet->addButton()->click();
    run();
    // The revision waits for the answer to the new source, so one post is out at this point and
    // the revise path is looked at after the 201.
    ASSERT_EQ(bodies(HTTPMethod::post, addPath).size(), 1u);
    const json first = bodies(HTTPMethod::post, addPath)[0];
    EXPECT_EQ(first["source"]["kind"], "glossary");
    EXPECT_EQ(first["source"]["ai_access"], false);
    EXPECT_EQ(first["source"]["origin"], "upload");
    answer(HTTPMethod::post, addPath, 201, addedSourceJSON(61, "brief.md"));
    answerHeldReads();

    const auto revisions = bodies(HTTPMethod::post, "knowledge/sources/40/revise");
    ASSERT_EQ(revisions.size(), 1u);
    // The whole body is compared, so this also shows what a revision leaves out: neither the
    // title, the kind nor the ai_access set above goes along. The note is made from the file's
    // name.
    EXPECT_EQ(revisions[0], (json{{"content", "Text of the file"}, {"format", "markdown"},
                                  {"note", "Added from gate rules v2.docx"}}));
    answer(HTTPMethod::post, "knowledge/sources/40/revise", 200, addedSourceJSON(40, "Gate rules"));
    answerHeldReads();

    // One toast covers both files and counts the new version as a source; a toast for each would
    // make this list longer.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"2 sources added. Claude will suggest what was agreed."});
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    EXPECT_EQ(model->toasts().back().symbol, "checkmark.circle");
    EXPECT_TRUE(added.empty()) << "only a single source is told";
    EXPECT_TRUE(files->files().empty());
    EXPECT_FALSE(sheet->isVisible());
}

// Two stages: first the button stays off until both title and text are there, then a 422 must
// leave every typed character in place so that the same content can be sent again.
TEST_F(AddSourceSheetTest, ARefusalKeepsTheSheetOpenWithWhatWasTyped)
{
    show(AddSourceMode::paste);
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    // The spaces around the title are typed on purpose: they are trimmed in the request but must
    // still stand in the field after the refusal.
    QTest::keyClicks(sheet->pasteTitle()->lineEdit(), QStringLiteral("  Kick-off call  "));
    EXPECT_FALSE(sheet->addButton()->isEnabled()) << "no text yet";
    QTest::keyClicks(sheet->pasteContent()->editor(), QStringLiteral("Mara: we ship in May."));
    // Return in the text box is a line break, not the add.
    QTest::keyClick(sheet->pasteContent()->editor(), Qt::Key_Return);
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, addPath).empty());
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add source"));

    sheet->addButton()->click();
    run();
    const auto sent = bodies(HTTPMethod::post, addPath);
    ASSERT_EQ(sent.size(), 1u);
    // The title has lost its two spaces on either side, while the text goes out untrimmed: the
    // line break at its end is the one typed with Return above. The comparison is exact, so an
    // extra key in the body would fail as well.
    EXPECT_EQ(sent[0], (json{{"content", "Mara: we ship in May.\n"},
                             {"format", "transcript"},
                             {"source",
                              {{"title", "Kick-off call"},
                               {"kind", "meeting_transcript"},
                               {"authority", "supporting"},
                               {"ai_access", true},
                               {"shareable", false},
                               {"origin", "paste"}}}}));
    answer(HTTPMethod::post, addPath, 422, refusal);

    EXPECT_EQ(toastTexts(), std::vector<std::string>{"That source is too long."});
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->pasteTitle()->text(), QStringLiteral("  Kick-off call  "));
    EXPECT_EQ(sheet->pasteContent()->text(), QStringLiteral("Mara: we ship in May.\n"));
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add source"));
    ASSERT_TRUE(sheet->addButton()->isEnabled());

    // A second click with nothing typed in between: the fields kept after the refusal are enough
    // to send again.
    sheet->addButton()->click();
    run();
    answer(HTTPMethod::post, addPath, 201, addedSourceJSON(63, "Kick-off call"));
    answerHeldReads();
    EXPECT_EQ(added, std::vector<std::int64_t>{63});
    EXPECT_FALSE(sheet->isVisible());
}

// Pressed from the keyboard, Add keeps it while the source is sent, heard busy, and neither it nor
// the sheet's Return sends again; refused, the keyboard is still on it, available for another try.
TEST_F(AddSourceSheetTest, AddKeepsTheKeyboardUntilTheAnswerAndAfter)
{
    show(AddSourceMode::paste);
    QTest::keyClicks(sheet->pasteTitle()->lineEdit(), QStringLiteral("Kick-off call"));
    QTest::keyClicks(sheet->pasteContent()->editor(), QStringLiteral("Mara: we ship in May."));
    // The same button is watched from the press until after the refusal, so it has to be kept and
    // not rebuilt while the sheet is busy.
    QAbstractButton& add = *sheet->addButton();
    ASSERT_TRUE(pressWithKeyboard(add));
    run();
    ASSERT_EQ(transport->requests(HTTPMethod::post, addPath).size(), 1u);
    // The flag says whether the button is expected to be busy: true while the answer is awaited
    // here, false after the refusal below.
    EXPECT_TRUE(keyboardKeptOn(add, true));
    // Three ways to send again: Space and Return on the button, and Return on the sheet. The run
    // that follows gives a wrongly started send the chance to reach the transport before the count
    // is checked.
    QTest::keyClick(&add, Qt::Key_Space);
    QTest::keyClick(&add, Qt::Key_Return);
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, addPath).size(), 1u) << "sent again";
    answer(HTTPMethod::post, addPath, 422, refusal);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(keyboardKeptOn(add, false));
}

TEST_F(AddSourceSheetTest, ALinkNeedsAnAddressWithASchemeAndWhatItSays)
{
    show(AddSourceMode::link);
    QTest::keyClicks(sheet->linkTitle()->lineEdit(), QStringLiteral("Pricing page"));
    QTest::keyClicks(sheet->linkAddress()->lineEdit(), QStringLiteral("example.com/pricing"));
    QTest::keyClicks(sheet->linkContent()->editor(), QStringLiteral("Plans start at ten."));
    // Title and text are both filled in by now, so the address without a scheme is the one thing
    // that can keep the button off.
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    // Typed keys are inserted into what the field holds, so it is cleared before each new address.
    sheet->linkAddress()->lineEdit()->clear();
    QTest::keyClicks(sheet->linkAddress()->lineEdit(), QStringLiteral("notes://kick-off"));
    EXPECT_TRUE(sheet->addButton()->isEnabled()) << "any scheme";
    sheet->linkAddress()->lineEdit()->clear();
    QTest::keyClicks(sheet->linkAddress()->lineEdit(), QStringLiteral(" https://example.com/pricing "));
    ASSERT_TRUE(sheet->addButton()->isEnabled());
    // In this one-line field Return adds the source, whereas in the paste box it breaks the line.
    // The address was typed with a space on each side and is sent without them.
    QTest::keyClick(sheet->linkAddress()->lineEdit(), Qt::Key_Return);
    run();
    const auto sent = bodies(HTTPMethod::post, addPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["source"]["kind"], "link");
    EXPECT_EQ(sent[0]["source"]["origin_url"], "https://example.com/pricing");
    EXPECT_EQ(sent[0]["format"], "text");
}

// A link's text box is named by the caption above it, heard once; its prompt says what goes in,
// also once the text stands in its place. The paste box, with no caption, is named by its prompt.
TEST_F(AddSourceSheetTest, TheLinksTextIsNamedByItsCaptionAndThePasteTextByItsPrompt)
{
    show(AddSourceMode::link);
    auto* caption = sheet->findChild<QLabel*>(QStringLiteral("whatItSays"));
    ASSERT_NE(caption, nullptr);
    QPlainTextEdit* says = sheet->linkContent()->editor();
    // The first round types nothing and reads the box while its prompt shows; the second reads it
    // with text in place of the prompt. Both must sound the same.
    for (const QString& typed : {QString(), QStringLiteral("Plans start at ten.")}) {
        QTest::keyClicks(says, typed);
        const auto read = accessibleRead(*says);
        EXPECT_EQ(read.name, QStringLiteral("What it says")) << typed.toStdString();
        EXPECT_EQ(read.description, QStringLiteral("Paste the text or a summary, so agents can read it"))
            << typed.toStdString();
        EXPECT_TRUE(accessibleRead(*caption).hidden) << typed.toStdString();
        EXPECT_TRUE(accessibleRead(*sheet->linkContent()->promptLabel()).hidden) << typed.toStdString();
    }

    sheet->setMode(AddSourceMode::paste);
    run();
    QPlainTextEdit* pasted = sheet->pasteContent()->editor();
    const auto read = accessibleRead(*pasted);
    EXPECT_EQ(read.name, QStringLiteral(
                             "Paste a transcript, spec or document. Speaker turns and Markdown headings become passages."));
    // The prompt already serves as the name here, so giving it as the description too would have
    // it heard twice.
    EXPECT_TRUE(read.description.isEmpty()) << read.description.toStdString();
    EXPECT_TRUE(accessibleRead(*sheet->pasteContent()->promptLabel()).hidden);
}

TEST_F(AddSourceSheetTest, FilesDroppedInPasteModeShowFilesModeAndTheTypedTextStays)
{
    show(AddSourceMode::paste);
    QTest::keyClicks(sheet->pasteTitle()->lineEdit(), QStringLiteral("Kick-off"));
    // Just this file is written to the folder. The second dropped address, slides.key, has nothing
    // behind it and stands for the file that cannot be read.
    const auto readable = writeSourceFile(folder.path() / "standup notes.md", "# Standup\n");
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(readable.string())),
                     QUrl::fromLocalFile(QString::fromStdString((folder.path() / "slides.key").string()))});

    // The events are sent straight to the sheet, without a real drag. They point at the mime data
    // and do not own it, so it has to outlive both of them.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The sheet counts as dropped on from the accepted enter until the drop, which has to clear
    // the flag again.
    EXPECT_TRUE(sheet->fields().dropping);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(sheet->fields().dropping);
    // Each file is read by itself: the unreadable one is told while the other is still read.
    ASSERT_TRUE(executor->runUntil([&] { return !model->toasts().empty() && !files->files().empty(); }));
    run();

    EXPECT_EQ(sheet->fields().mode, AddSourceMode::files);
    ASSERT_EQ(listedNames(), std::vector<std::string>{"standup notes.md"});
    // Nobody chose this kind: it was suggested when the file was read.
    EXPECT_EQ(files->files()[0].kind, SourceKind::meetingTranscript);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"slides.key: Kestrove can't read the text in this file."});
    // The drop changed the mode but not the paste fields, so the title typed earlier is still
    // held.
    EXPECT_EQ(sheet->fields().title, "Kick-off");
    // The motion started by the drop is run to its end and widgets waiting for deletion are
    // destroyed, so that the leaving picture found below can come only from the click back to the
    // pasted text.
    stepMotions(*sheet, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheet->modePicker()->segment(1)->click();
    EXPECT_EQ(sheet->fields().mode, AddSourceMode::paste);
    EXPECT_EQ(sheet->pasteTitle()->text(), QStringLiteral("Kick-off"));
    // The files' fields fade out where they stood as the pasted text's fade in, on the toggle motion.
    QPointer<QWidget> filesGoing = leavingPicture(*sheet);
    ASSERT_TRUE(filesGoing);
    EXPECT_EQ(runningDurations(*filesGoing), std::vector<int>{160});
    EXPECT_TRUE(goneAfterMotions(*sheet, filesGoing));

    // Dragged text is no drop of files.
    QMimeData text;
    // The data carries words and no addresses, which is what the sheet goes by when it turns the
    // drag away.
    text.setText(QStringLiteral("words"));
    QDragEnterEvent words(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sheet, &words);
    EXPECT_FALSE(words.isAccepted());
    EXPECT_FALSE(sheet->fields().dropping);
}

TEST_F(AddSourceSheetTest, FilesTakenInLaterJoinTheListAndTheListedOnesKeepTheirRows)
{
    show(AddSourceMode::files, {pendingFile("a.md"), pendingFile("b.md")});
    // Looks the rows up anew at each call, since the list changes during the test.
    const auto rowsNow = [this] { return sheet->fileList()->findChildren<QWidget*>(QStringLiteral("fileRow")); };
    ASSERT_EQ(rowsNow().size(), 2);
    // Guarded pointers to the first row and its kind button: had the row been rebuilt, they would
    // be null and the comparisons below would fail, where plain pointers could match a new widget
    // at the old address.
    const QPointer<QWidget> first(rowsNow()[0]);
    const QPointer<app::StyledButton> kind(first->findChild<app::StyledButton*>(QStringLiteral("fileKind")));
    ASSERT_TRUE(kind);
    // Asks whether the line would show within its own row, whatever the row or the sheet is doing
    // at that moment.
    const auto ruleShown = [](QWidget* row) { return row->findChild<QWidget*>(QStringLiteral("fileRule"))->isVisibleTo(row); };
    EXPECT_TRUE(ruleShown(first));
    EXPECT_FALSE(ruleShown(rowsNow()[1])) << "no hairline under the last row";

    files->append({pendingFile("c.md")});
    // The kind changes before the executor runs, so the kept row has to take its new words in the
    // same update that brings in the third row.
    sheet->chooseKind(files->files()[0].id, SourceKind::glossary);
    run();
    ASSERT_EQ(rowsNow().size(), 3);
    EXPECT_EQ(rowsNow()[0], first.data());
    EXPECT_EQ(first->findChild<app::StyledButton*>(QStringLiteral("fileKind")), kind.data());
    EXPECT_EQ(kind->text(), QStringLiteral("Glossary"));
    EXPECT_TRUE(ruleShown(rowsNow()[1])) << "the row above the new one gets its hairline";
    EXPECT_FALSE(ruleShown(rowsNow()[2]));
}

TEST_F(AddSourceSheetTest, TheSheetTakesEachChangesHeightOnTheCurveAndNothingInItJumps)
{
    // Reduce Motion is pinned off, so the test does not depend on the machine's own setting and
    // there are motions to watch.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show(AddSourceMode::files);
    const int empty = sheet->height();
    // The order matters, as each change starts from what the one before left: three files are
    // listed when the middle one goes, two are kept while the other modes show, and the last
    // change empties the list so that the sheet must be back at its first height.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"files come", [this] { files->append({pendingFile("a.md"), pendingFile("b.md")}); }},
        {"one more", [this] { files->append({pendingFile("c.md")}); }},
        {"one goes", [this] { sheet->removeFile(files->files()[1].id); }},
        {"pasted text", [this] { sheet->setMode(AddSourceMode::paste); }},
        {"a link", [this] { sheet->setMode(AddSourceMode::link); }},
        {"files again", [this] { sheet->setMode(AddSourceMode::files); }},
        {"every file goes", [this] { files->clear(); }},
    };
    app::StyledButton& add = *sheet->addButton();
    for (const auto& [name, change] : changes) {
        const int before = sheet->height();
        const QString wordsBefore = add.text();
        // The Add button's words ("Add source", "Add 2 sources") cross-fade as it takes their width.
        bool wordsFade = false;
        // A name from a structured binding cannot be captured by the plain reference default in
        // C++17, so change is captured by an initialiser.
        const auto changing = [&, &change = change] {
            change();
            // Read right after the change, while the fade has just begun; once watchChange has
            // played the motions it would be over.
            wordsFade = app::labelFadeOf(add).has_value();
        };
        // Each finding is a jump seen between frames, so an empty list means that everything moved
        // smoothly.
        EXPECT_EQ(watchChange(*sheet, *executor, changing), std::vector<std::string>{}) << name;
        if (std::string_view(name) == "files come") EXPECT_GT(sheet->height(), before) << name;
        // Holds in both directions: new words must fade, and a change that leaves the words as
        // they are must not start a fade.
        EXPECT_EQ(wordsFade, add.text() != wordsBefore) << name << ": " << add.text().toStdString();
    }
    EXPECT_EQ(sheet->height(), empty);
}

// The fields of the mode left fade where they stood, and none of them is seen under the footer as
// it glides up into their room: between the switch and Cancel the footer shows the sheet's ground
// on every frame, whether the sheet waits for them to fade or the room they leave is within it.
TEST_F(AddSourceSheetTest, TheFieldsOfTheModeLeftAreNeverSeenUnderTheFooter)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    const std::vector<std::pair<const char*, std::vector<PendingSourceFile>>> cases{
        {"no file listed", {}},
        {"two files listed", {pendingFile("a.md"), pendingFile("b.md")}},
    };
    for (const auto& played : cases) {
        const char* name = played.first;
        SCOPED_TRACE(name);
        // The files of the round before are still in the shared list and would join those that
        // show appends.
        files->clear();
        show(AddSourceMode::paste, played.second);
        sheet->pasteContent()->setText(QStringLiteral("Ada: we ship on Friday."));
        const int was = sheet->height();
        int frames = 0;
        int unlike = 0;
        const auto seen = [&] {
            ++frames;
            const QImage drawn = sheet->grab().toImage();
            const qreal ratio = drawn.devicePixelRatio();
            // The reference colour is taken near the top right corner, where the sheet is bare.
            // The image counts device pixels, so points are multiplied by the ratio: at a ratio of
            // 2, the point 4 down is read 8 pixels down.
            const QRgb ground = drawn.pixel(QPoint(sheet->width() - 4, 4) * ratio);
            // A widget in a layout motion is drawn away from where its geometry says it is, so the
            // row is found by where its parts are drawn in this very frame.
            const auto drawnAt = [](const QWidget& widget) {
                return QRect(app::LayoutMotion::drawnAt(widget).toPoint(), widget.size());
            };
            const QRect from = drawnAt(*sheet->aiSwitch());
            const QRect to = drawnAt(*sheet->cancelButton());
            // The footer's row: from below its hairline to the sheet's bottom edge.
            for (int y = from.top() - 10; y < sheet->height() - 2; y += 3)
                for (int x = from.right() + 12; x < to.left() - 12; x += 3) {
                    const QRgb pixel = drawn.pixel(QPoint(x, y) * ratio);
                    // Grey levels are compared, and a difference of up to 4 still counts as the
                    // sheet's ground.
                    if (std::abs(qGray(pixel) - qGray(ground)) > 4) ++unlike;
                }
        };
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { sheet->setMode(AddSourceMode::files); }, seen),
                  std::vector<std::string>{});
        // Without a few frames looked at, the count of unlike points would be zero for want of any
        // check.
        EXPECT_GT(frames, 3);
        EXPECT_EQ(unlike, 0) << "points of the footer's row drawn unlike the sheet's ground";
        // The sheet must end up shorter, or the footer would not have glided over the room the
        // fields left.
        EXPECT_LT(sheet->height(), was);
        delete sheet.data();
    }
}

// The list goes with its last file and the choose-files box, see-through where files are listed,
// takes its room: the list fades whole where it stood, the box keeping its place and its slim look
// until the list has faded, then the box grows into the room; under Reduce Motion at once.
TEST_F(AddSourceSheetTest, TheLastFileFadesWholeBeforeTheChooseBoxTakesItsRoom)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        files->clear();
        show(AddSourceMode::files, {pendingFile("a.md")});
        QWidget& box = *sheet->chooseBox();
        // Where the slim box is drawn before the change; it must stay exactly there in each frame
        // in which the list can still be seen.
        const QRect slim(app::LayoutMotion::drawnAt(box).toPoint(), box.size());
        int seen = 0;
        std::vector<double> tops;
        const auto findings = watchChange(
            *sheet, *executor, [&] { sheet->removeFile(files->files()[0].id); },
            [&] {
                const QRect drawn(app::LayoutMotion::drawnAt(box).toPoint(), box.size());
                tops.push_back(drawn.top());
                QWidget* list = seenLeavingPicture(*sheet);
                // Once the list is gone or at most a twentieth opaque, the box is free to grow, so
                // such a frame adds its top edge but is not checked further.
                if (!list || drawnOpacity(*list) <= 0.05) return;
                ++seen;
                const QRect stood(app::LayoutMotion::drawnAt(*list).toPoint(), list->size());
                // The region really drawn equals the full rectangle when no edge cuts the list
                // off.
                EXPECT_EQ(drawnRegion(*list), QRegion(drawnPart(*list).drawn)) << "cut while seen, frame " << tops.size();
                EXPECT_FALSE(drawn.intersects(stood)) << "the box in the list's room, frame " << tops.size();
                EXPECT_EQ(drawn, slim) << "frame " << tops.size();
            },
            reduced);
        EXPECT_EQ(findings, std::vector<std::string>{});
        // The checks in the callback run just while the list is seen, so a list that vanished at
        // once would pass them unseen; this count rules that out.
        EXPECT_GT(seen, reduced ? 3 : 1) << "the list is seen fading";
        EXPECT_EQ(box.height(), 120);
        // The box ends higher than it began, in the room the list gave up. Its path there is
        // checked below for the animated round alone, as under Reduce Motion it moves at once.
        EXPECT_LT(tops.back(), slim.top());
        if (!reduced) EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
        delete sheet.data();
    }
}

// A file that comes at the bottom of the list is never seen cut at the list's growing edge: it waits
// unseen until that edge has passed what it shows, then fades in whole while the sheet's height
// still glides.
TEST_F(AddSourceSheetTest, AFileThatComesIsSeenWholeInsideTheListsGrowingEdge)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show(AddSourceMode::files, {pendingFile("a.md"), pendingFile("b.md")});
    const auto drawnAt = [](const QWidget& widget) {
        return QRect(app::LayoutMotion::drawnAt(widget).toPoint(), widget.size());
    };
    QWidget& list = *sheet->fileList();
    // Set once the third row exists. Until then, and while the row is fully transparent, a frame
    // has nothing to check.
    QPointer<QWidget> coming;
    std::vector<std::pair<double, int>> seen;
    const auto findings = watchChange(*sheet, *executor, [&] { files->append({pendingFile("c.md")}); }, [&] {
        const auto rows = list.findChildren<QWidget*>(QStringLiteral("fileRow"));
        if (rows.size() == 3) coming = rows.back();
        if (!coming || drawnOpacity(*coming) <= 0) return;
        // Opacity and sheet height are kept as a pair, so that the check at the end can tell
        // whether the fade and the growth overlap.
        seen.emplace_back(drawnOpacity(*coming), sheet->height());
        for (const QWidget* part : coming->findChildren<QWidget*>())
            if (part->isVisible())
                EXPECT_TRUE(drawnAt(list).contains(drawnAt(*part)))
                    << part->objectName().toStdString() << " cut at the list's edge, frame " << seen.size();
    });
    EXPECT_EQ(findings, std::vector<std::string>{});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, 1);
    // By now the sheet has its final height, so this looks for a frame in which the row was half
    // faded in while the sheet was still shorter than that.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const auto& frame) {
        return frame.first < 1 && frame.second < sheet->height();
    })) << "it fades in as the sheet grows";
}

// The choose-files box's fill fades between its looks as its height follows the curve, frame by
// frame: neither look is seen at the other's height.
TEST_F(AddSourceSheetTest, TheChooseBoxFadesItsFillAsItsHeightFollowsTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show(AddSourceMode::files);
    auto& box = *sheet->chooseBox();
    struct Seen {
        int height;
        int fill;
    };
    // The fill's grey level at the left of the box, clear of its outline and words, as drawn.
    const auto seen = [&box] {
        const QRect drawn = drawnPart(box).drawn;
        const QImage window = box.window()->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QPoint at(drawn.left() + 16, drawn.center().y());
        return Seen{box.height(), qGray(window.pixel((QPointF(at) * ratio).toPoint()))};
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"files come", [this] { files->append({pendingFile("a.md")}); }},
        {"every file goes", [this] { files->clear(); }},
    };
    for (const auto& [name, change] : changes) {
        std::vector<Seen> frames;
        watchChange(*sheet, *executor, change, [&] { frames.push_back(seen()); });
        // There has to be a frame between the first and the last, since those two match the line
        // by definition.
        ASSERT_GE(frames.size(), 3U) << name;
        const Seen first = frames.front();
        const Seen last = frames.back();
        // This and the next check also keep the divisions in the loop from dividing by zero.
        ASSERT_NE(first.height, last.height) << name;
        ASSERT_GT(std::abs(first.fill - last.fill), 4) << name;
        for (const Seen& frame : frames) {
            // How far the height has come, from 0 to 1, to be held against how far the fill has
            // come. If the box goes from 120 to 42 and a frame shows 81, that is -39 / -78 = 0.5,
            // and the fill must then be between 0.3 and 0.7 of its way. The cast keeps this from
            // being a whole-number division.
            const double grown = double(frame.height - first.height) / (last.height - first.height);
            const double faded = double(frame.fill - first.fill) / (last.fill - first.fill);
            EXPECT_NEAR(faded, grown, 0.2) << name << ": " << frame.height << " high, grey " << frame.fill;
        }
    }
}

// A part that takes another height by itself, outside any change of the sheet's, takes the sheet's
// height with it: the bottom edge and the buttons glide to where the sheet ends, as tall as it shows.
TEST_F(AddSourceSheetTest, APartThatGrowsByItselfTakesTheSheetsHeightOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    show(AddSourceMode::paste);
    auto& content = *sheet->pasteContent();
    const int was = sheet->height();
    // The part's own growth at once is the change staged here; everything else follows it smoothly.
    std::vector<std::string> others;
    // The height is set on the part directly, without any call on the sheet, so the sheet has to
    // notice it by itself. The jump staged here is reported as well, under the part's own name,
    // and is left out by that name; whatever else is found fails the test.
    for (const auto& finding : watchChange(*sheet, *executor, [&] { content.setFixedHeight(content.height() + 40); }))
        if (finding.find("TextEditorBox#pasteContent (") == std::string::npos) others.push_back(finding);
    EXPECT_EQ(others, std::vector<std::string>{});
    EXPECT_EQ(sheet->height(), was + 40);
}

// One file is removed by its button and the other through the sheet's method, and both must take
// the file out of the shared list.
TEST_F(AddSourceSheetTest, RemovingEveryFileLeavesTheTallBoxAndNothingToAdd)
{
    show(AddSourceMode::files, {pendingFile("a.md"), pendingFile("b.md")});
    EXPECT_EQ(sheet->chooseBox()->height(), 42);
    EXPECT_EQ(sheet->chooseBox()->text(), QStringLiteral("Drop more, or choose files"));
    const auto removes = sheet->fileList()->findChildren<QAbstractButton*>(QStringLiteral("removeFile"));
    ASSERT_EQ(removes.size(), 2);
    EXPECT_EQ(removes[0]->accessibleName(), QStringLiteral("Remove a.md"));
    removes[0]->click();
    EXPECT_EQ(listedNames(), std::vector<std::string>{"b.md"});
    sheet->removeFile(files->files()[0].id);
    run();
    EXPECT_TRUE(files->files().empty());
    // Asked relative to the sheet, so it tells whether the list itself is hidden.
    EXPECT_FALSE(sheet->fileList()->isVisibleTo(sheet));
    // The box grows to its tall height on the sheet's curve.
    EXPECT_LT(sheet->chooseBox()->height(), 120);
    // Plays the growth to its end; before this the box must still be below its full 120.
    stepMotions(*sheet, 1);
    EXPECT_EQ(sheet->chooseBox()->height(), 120);
    EXPECT_EQ(sheet->chooseBox()->text(), QStringLiteral("Drop files here, or choose"));
    EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add source"));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    // An emptied list does not send the sheet to another mode.
    EXPECT_EQ(sheet->fields().mode, AddSourceMode::files);

    // Escape closes the sheet and sends nothing.
    QTest::keyClick(sheet, Qt::Key_Escape);
    run();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_TRUE(transport->requests(HTTPMethod::post, addPath).empty());
}

TEST_F(AddSourceSheetTest, ThePageShowsTheSheetOverItselfUntilItCloses)
{
    files->append({pendingFile("a.md")});
    // The call stays pending for as long as the sheet is open and finishes with the dialog's
    // result, so it is started here and its outcome is read after the close.
    auto presented = start(app::presentAddSourceSheet(*model, addSheetProject(), files, AddSourceMode::files, window.get()));
    run();
    // The sheet is built inside the call, so the fixture's own pointer stays null and the sheet is
    // found as a child of the window.
    auto* shown = window->findChild<AddSourceSheet*>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    // The list was filled before the call, and the sheet shows that same list.
    EXPECT_EQ(shown->files().size(), 1u) << "the page's pending files";
    EXPECT_FALSE(presented.done());
    shown->cancelButton()->click();
    run();
    ASSERT_TRUE(presented.done());
    EXPECT_EQ(presented.result(), QDialog::Rejected);
    EXPECT_EQ(files->files().size(), 1u) << "closing keeps the page's files";
}

} // namespace
} // namespace kestrove::test
