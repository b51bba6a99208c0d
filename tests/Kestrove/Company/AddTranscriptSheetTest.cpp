/*
 * Checks the sheet that adds a call transcript at three levels: the plain functions in app that
 * decide what is sent and shown, the sheet itself over a model and store, and a single row for a
 * recent call. The sheet tests share one fixture, which enters a workspace and gives every opened
 * sheet the same host widget as parent. Requests stay held until a test answers them, and file
 * reads finish off the main thread, so a test can look at the sheet while either is under way.
 * Changes to recent calls go in through the store and are read back from the sheet's rows, frame
 * by frame where motion matters.
 */
#include "Kestrove/Company/AddTranscriptSheet.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/KestroveKit/Store/CompanyTestSupport.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextLayout>

#include <fstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The title comes from the id, so id 1 is "Call 1", and tests find a row again by that title. A
// transcript starts without placements; tests that need them add them afterwards.
CallTranscript transcriptFixture(std::int64_t id, CallTranscriptStatus status)
{
    CallTranscript transcript;
    transcript.id = id;
    transcript.title = "Call " + std::to_string(id);
    transcript.status = status;
    transcript.addedBy = Person{1, "Maya", "M", ActorKind::human};
    // Thirty seconds before the 10:00:00 that the face and row tests pass as now, which is what
    // makes them expect "just now".
    transcript.createdAt = at("2026-03-05T09:59:30Z");
    return transcript;
}

// A placement still being read has no summary, so callers pass nullopt for it and the line shown
// is then a stock sentence. With a summary, the line is made from that text.
CallTranscript::Placement placementFixture(std::string project, std::optional<SourceReading> reading,
                                           std::optional<std::string> summary)
{
    CallTranscript::Placement placement;
    placement.project.name = std::move(project);
    placement.project.routeColour = RouteColour::blue;
    placement.reading = reading;
    placement.summary = std::move(summary);
    return placement;
}

TEST(AddTranscriptSheetModel, WhatIsSentAndTheNameAFileSuggests)
{
    // Text of nothing but spaces, tabs and line breaks does not count as a transcript, and a true
    // second argument refuses even real text.
    EXPECT_FALSE(app::canAddTranscript(" \n\t\n", false));
    EXPECT_TRUE(app::canAddTranscript("\nHello\n", false));
    EXPECT_FALSE(app::canAddTranscript("Hello", true));

    // The name is trimmed but the content goes out exactly as given, blank lines included. A name
    // of only white space becomes no title at all, not an empty one.
    const auto named = app::newCallTranscript("  Weekly \n", "\n\nHello\n");
    EXPECT_EQ(named.title, "Weekly");
    EXPECT_EQ(named.content, "\n\nHello\n");
    EXPECT_EQ(app::newCallTranscript(" \n", "Hello").title, std::nullopt);

    struct Case {
        const char* file;
        const char* text;
        const char* typed;
        std::optional<std::string> expected;
    };
    // Underscores become spaces and only the last extension goes, so "notes.final.md" gives
    // "notes.final" and "README" stays whole. A typed name of white space counts as none, while
    // "Mine" stops any suggestion. Text that opens with a heading, as "# Weekly" does, gets no
    // suggestion from the file either.
    const Case cases[] = {
        {"weekly_sync.vtt", "WEBVTT", "", "weekly sync"},
        {"notes.final.md", "notes", " \t", "notes.final"},
        {"notes.md", "# Weekly", "", std::nullopt},
        {"notes.md", "notes", "Mine", std::nullopt},
        {"README", "text", "", "README"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(app::transcriptNameFromFile(c.file, c.text, c.typed), c.expected);
    }
    // The count is of characters, not UTF-8 bytes: 1,234 letters and one "é" take 1,236 bytes but
    // are shown as 1,235, grouped as the locale does.
    EXPECT_EQ(app::transcriptFileLabel("call.srt", std::string(1234, 'a') + "é", "en_US"),
              "call.srt · 1,235 characters");
    // These bytes are not valid UTF-8, so each one becomes the code point of the same value: E9
    // gives é and 80 gives U+0080. The next check holds the other side: text that is valid UTF-8
    // is not decoded a second time.
    EXPECT_EQ(app::decodeTranscriptBytes("caf\xE9 \x80"), "café \u0080");
    EXPECT_EQ(app::decodeTranscriptBytes("café"), "café");
}

TEST(AddTranscriptSheetModel, RecentRowsShowStateStatusAndPlacements)
{
    using C = app::TranscriptStateColour;
    auto needs = transcriptFixture(1, CallTranscriptStatus::needsProject);
    auto sorting = transcriptFixture(2, CallTranscriptStatus::sorting);
    auto sorted = transcriptFixture(3, CallTranscriptStatus::sorted);
    // The status of this copy is still sorted. One placement in reading is enough to give it the
    // dashed circle of a call being worked on instead of the check mark.
    auto reading = sorted;
    reading.placements = {placementFixture("Alpha", SourceReading::reading, std::nullopt)};
    EXPECT_EQ(app::transcriptStateSymbol(needs), (app::TranscriptStateSymbol{"clock", C::attention}));
    EXPECT_EQ(app::transcriptStateSymbol(sorting), (app::TranscriptStateSymbol{"circle.dashed", C::softInk}));
    EXPECT_EQ(app::transcriptStateSymbol(reading), (app::TranscriptStateSymbol{"circle.dashed", C::softInk}));
    EXPECT_EQ(app::transcriptStateSymbol(sorted), (app::TranscriptStateSymbol{"checkmark.circle", C::done}));

    const auto now = at("2026-03-05T10:00:00Z");
    const auto bare = app::recentTranscriptFace(sorted, now, "en_US");
    EXPECT_EQ(bare.statusLine, "Sorted.");
    EXPECT_EQ(bare.time, "just now");
    // Placements take the place of the status line, which goes from "Sorted." to none. "Two Tasks"
    // gains a full stop, while "Done." already has one and does not get a second.
    sorted.placements = {placementFixture("Alpha", SourceReading::read, "Two Tasks"),
                         placementFixture("Beta", SourceReading::read, "Done.")};
    const auto placed = app::recentTranscriptFace(sorted, now, "en_US");
    EXPECT_EQ(placed.statusLine, std::nullopt);
    ASSERT_EQ(placed.placements.size(), 2u);
    EXPECT_EQ(placed.placements[0].line, "Two Tasks.");
    EXPECT_EQ(placed.placements[1].line, "Done.");

    // At most four calls are listed, so five give four. A list that is absent, not just empty,
    // gives no rows.
    std::vector<CallTranscript> five(5, sorting);
    EXPECT_EQ(app::recentTranscripts(five).size(), 4u);
    EXPECT_TRUE(app::recentTranscripts(std::nullopt).empty());

    EXPECT_EQ(app::transcriptAddedToast(needs, "en_US"),
              (app::TranscriptAddedToast{"“Call 1” added. Which Project is this call about?", app::Tone::attention}));
    // The server's own detail, when there is one, replaces the stock question after "added."; the
    // call's title stays in front.
    needs.detail = "Say which.";
    EXPECT_EQ(app::transcriptAddedToast(needs, "en_US").message, "“Call 1” added. Say which.");
    EXPECT_EQ(app::transcriptAddedToast(sorting, "en_US").tone, app::Tone::positive);
}

class AddTranscriptSheetTest : public AppModelTest {
protected:
    // Parent of every sheet that open() makes, so a sheet a test leaves open is deleted with it.
    QWidget host;

    void SetUp() override
    {
        // The model and enterWorkspace are inherited, so the base has to be set up before the
        // lines below use them.
        AppModelTest::SetUp();
        enterWorkspace(9, 3, CompanyRole::member);
        host.resize(800, 800);
        host.show();
    }

    void TearDown() override
    {
        host.hide();
        // Runs every pending deleteLater now, whoever the receiver is, so those destructors are
        // done before the base fixture is taken down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }

    // The sheet is on the heap and belongs to the host. The reference holds until the host goes or
    // the test deletes the sheet itself.
    app::AddTranscriptSheet& open()
    {
        auto* sheet = new app::AddTranscriptSheet(*model, &host);
        sheet->show();
        run();
        return *sheet;
    }

    // Waits until no work is left off the main thread, then runs what that work handed back.
    // Before this call a sheet that was told to read a file still reports reading().
    void finishReads()
    {
        executor->runUntil([] { return offMainWorkInFlight() == 0; });
        run();
    }

    // Binary mode keeps line ends and bytes that are not UTF-8 as given. The stream is a
    // temporary, so it is flushed and closed before the path is returned.
    std::filesystem::path writeFile(const std::string& name, const std::string& bytes)
    {
        const auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(AddTranscriptSheetTest, OnlyARegularFileIsReadAndAnyOtherLeavesTheTextAsItWas)
{
    auto& sheet = open();
    sheet.setContent("typed before");
    // Opening a pipe would wait for a writer for ever.
    const auto pipe = folder.path() / "call.vtt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A named pipe, a name with nothing behind it and a directory: each has to end in an error
    // toast, with the typed text kept and no file name taken on.
    for (const auto& path : {pipe, folder.path() / "missing.srt", folder.path()}) {
        sheet.readFile(path);
        // The flag is up as soon as readFile returns, before any result is in, and comes down on
        // failure too.
        EXPECT_TRUE(sheet.reading());
        finishReads();
        EXPECT_FALSE(sheet.reading());
        ASSERT_FALSE(model->toasts().empty()) << path;
        EXPECT_TRUE(model->toasts().back().message.starts_with("That file could not be read. ")) << path;
        EXPECT_EQ(model->toasts().back().tone, app::Tone::error);
        EXPECT_EQ(sheet.content(), "typed before");
        EXPECT_FALSE(sheet.fileName());
    }
}

TEST_F(AddTranscriptSheetTest, ALatinOneFileFillsTheTextTheNameAndTheLabel)
{
    auto& sheet = open();
    sheet.setContent("typed before");
    // E9 alone is é in Latin-1 and is not valid UTF-8 before a space. The content has to come back
    // with é and with its CRLF pairs, which a text document would hold only as block ends.
    sheet.readFile(writeFile("weekly_sync.vtt", "WEBVTT\r\n\r\nCaf\xE9 call\r\n"));
    finishReads();
    EXPECT_EQ(sheet.content(), "WEBVTT\r\n\r\nCafé call\r\n");
    // Nothing was typed as a name, so the file name supplies it, in the sheet's value and in the
    // field alike.
    EXPECT_EQ(sheet.name(), "weekly sync");
    EXPECT_EQ(sheet.nameField()->text(), QStringLiteral("weekly sync"));
    // isVisibleTo asks whether the label would show if the sheet did, so the answer does not hang
    // on the state of the window around it.
    ASSERT_TRUE(sheet.fileLabel()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.fileLabel()->text().startsWith(QStringLiteral("weekly_sync.vtt · ")));
    EXPECT_TRUE(sheet.addButton()->isEnabled());
}

TEST_F(AddTranscriptSheetTest, AddsTheTranscriptAndToastsEvenAfterCancel)
{
    auto& sheet = open();
    answerHeldReads(200);
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    sheet.setContent("  \n ");
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    sheet.setContent("\nAda: hello\n");
    // "Add transcript" turning into "Adding" moves neither the button nor Cancel beside it.
    auto* cancel = sheet.findChild<QWidget*>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    // Lets pending layout finish first; otherwise a late layout could be taken for a move caused
    // by the new button text.
    QApplication::processEvents();
    // The pair deduces plain QRect values, so it keeps the old places as a copy while the widgets
    // go on changing.
    const std::pair placesBefore(sheet.addButton()->geometry(), cancel->geometry());
    sheet.add();
    run();
    QApplication::processEvents();
    EXPECT_EQ(std::pair(sheet.addButton()->geometry(), cancel->geometry()), placesBefore);
    EXPECT_EQ(sheet.addButton()->text(), QStringLiteral("Adding"));
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    // The post is sent but not answered, which holds the sheet in its "Adding" state for the
    // checks above.
    ASSERT_EQ(sent(HTTPMethod::post, "transcripts"), 1u);
    // The content keeps its outer line breaks, and with no name given the body has no title key.
    EXPECT_EQ(*transport->requests(HTTPMethod::post, "transcripts")[0].body, R"({"content":"\nAda: hello\n"})");

    QPointer<app::AddTranscriptSheet> guarded(&sheet);
    // Closing the sheet while the post is held must not end the add: the answer comes afterwards
    // and still has to reach the toast.
    sheet.reject();
    auto answered = transcriptFixture(50, CallTranscriptStatus::sorting);
    // Differs from the fixture's title to show that the toast names the call as the server
    // answered it.
    answered.title = "Server title";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "transcripts", 201, bodyOf("transcript", answered)));
    run();
    // The transcripts, then the inbox, reload before the add ends.
    for (int round = 0; round < 3 && transport->heldCount() > 0; ++round) answerHeldReads(200);
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().back().message, "“Server title” added. Working out which Projects it is about.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
}

TEST_F(AddTranscriptSheetTest, TheRecentSectionFollowsTheStore)
{
    auto& sheet = open();
    EXPECT_FALSE(sheet.recentSection()->isVisibleTo(&sheet));
    // Six calls are given and four rows are expected. All six share one id, and equal ids do not
    // fold into one row.
    model->store()->setCallTranscripts(std::vector<CallTranscript>(6, transcriptFixture(1, CallTranscriptStatus::sorted)));
    run();
    EXPECT_TRUE(sheet.recentSection()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.findChildren<QWidget*>("recentTranscript").size(), 4u);
    model->store()->setCallTranscripts(std::vector<CallTranscript>{});
    run();
    EXPECT_FALSE(sheet.recentSection()->isVisibleTo(&sheet));

    // A newer call comes in and another is sorted: the rows of the calls listed before stay.
    model->store()->setCallTranscripts(std::vector<CallTranscript>{transcriptFixture(1, CallTranscriptStatus::sorted),
                                                                   transcriptFixture(2, CallTranscriptStatus::sorting)});
    run();
    // Rows are told apart by the title on their face, which the fixture makes from the id. Null
    // means that no row shows that call.
    const auto rowOf = [&sheet](std::int64_t id) -> app::RecentTranscriptRow* {
        for (auto* row : sheet.findChildren<app::RecentTranscriptRow*>("recentTranscript"))
            if (row->face().title == "Call " + std::to_string(id)) return row;
        return nullptr;
    };
    // The QPointer turns null if the row is deleted, so the comparison further down fails when the
    // row was rebuilt and not just moved.
    const QPointer<app::RecentTranscriptRow> first(rowOf(1));
    ASSERT_TRUE(first);
    // Call 3 comes in at the top, call 1 moves from first to second place, and call 2 goes from
    // sorting to sorted.
    model->store()->setCallTranscripts(std::vector<CallTranscript>{transcriptFixture(3, CallTranscriptStatus::sorting),
                                                                   transcriptFixture(1, CallTranscriptStatus::sorted),
                                                                   transcriptFixture(2, CallTranscriptStatus::sorted)});
    run();
    EXPECT_EQ(rowOf(1), first.data());
    EXPECT_TRUE(rowOf(3));
}

// The recent calls come and go as the sheet takes its new height on the curve, from the height drawn.
TEST_F(AddTranscriptSheetTest, TheRecentSectionTakesTheSheetsHeightOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto& sheet = open();
    // Lets the opening layout settle, so that the height taken below is the resting one without
    // recent calls.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    const int without = sheet.height();
    // First two calls appear, then none are left. The second pass starts from the taller sheet and
    // has to end at the height measured without calls.
    for (const std::size_t calls : {2u, 0u}) {
        const int was = sheet.height();
        model->store()->setCallTranscripts(
            std::vector<CallTranscript>(calls, transcriptFixture(1, CallTranscriptStatus::sorted)));
        const auto [heights, tops] = watchSheetFrames(sheet, *sheet.addButton(), *executor, animations);
        EXPECT_EQ(heights.front(), was) << calls << ": it starts at the height it was drawn";
        EXPECT_TRUE(glidesAlong(heights)) << calls;
        EXPECT_EQ(heights.back() > without, calls > 0) << calls;
    }
    EXPECT_EQ(sheet.height(), without);
}

// The editor is named by the title shown above it, which is then not heard again; its prompt says
// what goes in, and the name stays once the prompt gives way to the text.
TEST_F(AddTranscriptSheetTest, TheTranscriptEditorIsNamedByItsTitle)
{
    auto& sheet = open();
    auto* title = sheet.findChild<QLabel*>(QStringLiteral("transcriptLabel"));
    ASSERT_NE(title, nullptr);
    QPlainTextEdit* editor = sheet.editor()->editor();
    // Checked empty, when the prompt shows, and with text, when it does not; name and description
    // have to be the same in both.
    for (const QString& text : {QString(), QStringLiteral("WEBVTT")}) {
        sheet.setContent(text.toStdString());
        run();
        const AccessibleRead read = accessibleRead(*editor);
        EXPECT_EQ(read.name, QStringLiteral("Transcript")) << text.toStdString();
        EXPECT_EQ(read.description, QStringLiteral("Paste the transcript, or choose a file")) << text.toStdString();
        EXPECT_TRUE(accessibleRead(*title).hidden) << text.toStdString();
    }
}

// A cue line's arrow and the like are drawn as the characters typed, each the glyph it has alone:
// the face's arrow ligature would show a character nobody typed.
TEST_F(AddTranscriptSheetTest, TheEditorDrawsWhatIsTypedWithoutLigatures)
{
    auto& sheet = open();
    // The font the editor lays its text out in.
    const QFont font = sheet.editor()->editor()->document()->defaultFont();
    // QTextLayout gives glyph runs only for lines laid out between beginLayout and endLayout, so
    // one line is made even though nothing is painted. Only glyph indexes are compared, so spacing
    // between characters plays no part.
    const auto glyphsOf = [&font](const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QList<quint32> glyphs;
        for (const QGlyphRun& run : layout.glyphRuns()) glyphs += run.glyphIndexes();
        return glyphs;
    };
    for (const QString& typed : {QStringLiteral("00:00:01.000 --> 00:00:04.000"), QStringLiteral("a->b<-c"),
                                 QStringLiteral("x=>y!=z")}) {
        QList<quint32> alone;
        // Each character is shaped by itself, where no neighbour can join it. A ligature in the
        // whole string would give other indexes than this list.
        for (const QChar character : typed) alone += glyphsOf(QString(character));
        EXPECT_EQ(glyphsOf(typed), alone) << typed.toStdString();
    }
}

// A recent call is one element that says each of its texts once, in the order they stand; its
// state mark and the Projects' dots are not read.
TEST_F(AddTranscriptSheetTest, ARecentCallIsHeardOnceAsOneElementOfItsTexts)
{
    auto placed = transcriptFixture(2, CallTranscriptStatus::sorted);
    placed.placements = {placementFixture("Alpha", SourceReading::read, "Two Tasks"),
                         placementFixture("Beta", SourceReading::read, "Done.")};
    const struct {
        const char* what;
        CallTranscript transcript;
        QString heard;
    } cases[] = {
        {"a status line", transcriptFixture(1, CallTranscriptStatus::sorted), QStringLiteral("Call 1, just now, Sorted.")},
        {"placements", placed, QStringLiteral("Call 2, just now, Alpha, Two Tasks. Beta, Done.")},
    };
    for (const auto& c : cases) {
        // Built straight from a transcript and a fixed time, with no sheet or store. It is a
        // local, so it leaves the host at the end of each pass.
        app::RecentTranscriptRow row(c.transcript, at("2026-03-05T10:00:00Z"), &host);
        row.show();
        const AccessibleRead read = accessibleRead(row);
        EXPECT_EQ(read.role, QAccessible::StaticText) << c.what;
        EXPECT_EQ(read.name, c.heard) << c.what;
        EXPECT_EQ(read.children, 0) << c.what;
    }
}

// A call that the server has sorted meanwhile takes its new state in the row that shows it, both
// motion settings: the status line fades out as the Projects' lines fade in, the call below makes
// room on the curve, and the row is heard with what it now shows.
TEST_F(AddTranscriptSheetTest, ACallThatMovesOnTakesItsNewStateInItsRow)
{
    // Sorted as a whole, yet Beta is still being read, so the row passes through an in-between
    // state before the last change below.
    auto sorted = transcriptFixture(1, CallTranscriptStatus::sorted);
    sorted.placements = {placementFixture("Alpha", SourceReading::read, "Two Tasks"),
                         placementFixture("Beta", SourceReading::reading, std::nullopt)};
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto& sheet = open();
        const auto later = transcriptFixture(2, CallTranscriptStatus::sorted);
        model->store()->setCallTranscripts(
            std::vector<CallTranscript>{transcriptFixture(1, CallTranscriptStatus::sorting), later});
        run();
        // Plays out the opening motion before the place of the row below is measured; otherwise
        // that motion would count as part of the change.
        for (int turn = 0; turn < 5; ++turn) {
            stepMotions(sheet, 1);
            QApplication::processEvents();
        }
        const auto rows = sheet.findChildren<app::RecentTranscriptRow*>("recentTranscript");
        ASSERT_EQ(rows.size(), 2u);
        // The order in which findChildren returns the rows is not relied on: the title decides
        // which is the changing row and which the one below.
        const QPointer<app::RecentTranscriptRow> row(rows[0]->face().title == "Call 1" ? rows[0] : rows[1]);
        const QWidget* below = rows[0] == row.data() ? rows[1] : rows[0];
        const int belowWas = drawnPart(*below).drawn.top();
        std::vector<double> belowTops;
        // The first callback makes the change and the second notes where the lower row is drawn as
        // the change is watched. An empty list of findings is the pass.
        const auto findings = watchChange(sheet, *executor, [&] {
            model->store()->setCallTranscripts(std::vector<CallTranscript>{sorted, later});
            run();
        }, [&] { belowTops.push_back(drawnPart(*below).drawn.top()); }, reduced);
        EXPECT_EQ(findings, std::vector<std::string>{});
        ASSERT_TRUE(row) << "the call keeps its row";
        EXPECT_EQ(row->findChildren<QWidget*>("transcriptStatus").size(), 0u);
        EXPECT_EQ(row->findChildren<QWidget*>("transcriptPlacement").size(), 2u);
        EXPECT_GT(belowTops.back(), belowWas) << "the call below makes room for the longer row";
        // With motion reduced only the end position matters; the path there has to follow the
        // curve only when motion is on.
        if (!reduced) EXPECT_TRUE(glidesAlong(belowTops)) << "and glides there";
        EXPECT_EQ(accessibleRead(*row).name,
                  QStringLiteral("Call 1, just now, Alpha, Two Tasks. Beta, Claude is reading it for Tasks and decisions."));

        // Beta is read: its line and the call's mark cross over in place.
        const QPointer<QWidget> beta(row->findChildren<QWidget*>("transcriptPlacement").back());
        auto read = sorted;
        read.placements[1] = placementFixture("Beta", SourceReading::read, "One decision");
        EXPECT_EQ(watchChange(sheet, *executor, [&] {
            model->store()->setCallTranscripts(std::vector<CallTranscript>{read, later});
            run();
        }, {}, reduced), std::vector<std::string>{});
        ASSERT_TRUE(row && beta) << "the row and the line are kept";
        // With both placements read, the mark goes from the dashed circle to the check mark.
        EXPECT_EQ(row->face().state.symbol, "checkmark.circle");
        EXPECT_EQ(accessibleRead(*row).name, QStringLiteral("Call 1, just now, Alpha, Two Tasks. Beta, One decision."));
        sheet.close();
        // Deleted here and not left to the host, so the next pass has a single sheet, and this one
        // goes while its motion setting still exists.
        delete &sheet;
        run();
    }
}

} // namespace
} // namespace kestrove::test
