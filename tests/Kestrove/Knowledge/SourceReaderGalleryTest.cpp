/*
 * Renders the source reader, its side column and its revise popover in the light and the dark
 * appearance and saves each state as an image, with checks on the focus mark and on opening from a
 * citation. A test first puts its sample records in the model's store, then opens a reader on a
 * source and an optional passage, lets pending work finish and hands the widget to the fixture's
 * helper for the image. Delayed work runs on the fixture's executor, whose time moves only when it
 * is advanced, so the moment of each picture is chosen and not raced.
 */
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Knowledge/CitationChip.h"
#include "Kestrove/Knowledge/ReviseSourcePopover.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/Knowledge/SourceSettings.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "KestroveKit/Async/Sleep.h"
#include "Kestrove/Knowledge/PassageRow.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Knowledge/SourceReaderTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// Stands in as the save callback the revise popover must be given. The gallery fills the popover's
// fields but does not submit them, so neither the hour's wait nor the false at its end reaches a
// picture.
Task<bool> gallerySaveNever(std::string, std::optional<std::string>)
{
    co_await sleepFor(std::chrono::hours(1));
    co_return false;
}

// A longer call, so the cited passage is scrolled to the middle.
KnowledgeSourceDetail galleryDetail()
{
    auto detail = readerDetail();
    const char* more[] = {
        "Arrivals come first because the hall screens are the oldest; the piers can wait for the new feed.",
        "Delays show in orange, cancellations in red, and nothing blinks. Staff asked for that twice.",
        "The board keeps the last twenty minutes of landed flights, then they drop off the bottom.",
        "Gate changes go out to the screens and the app at the same moment, never one before the other.",
        "The brand team sends the final type sizes by Friday; until then we build with the current ones.",
        "If the feed stops, the screens keep the last board and say when it was updated.",
    };
    // The added passages take positions 5 to 10, and the id is 120 plus the position. Passage 127,
    // which the tests cite, is therefore position 7: located at 00:28:10, since 14 + 7 * 2 is 28,
    // and spoken by Theo Lindqvist because 7 is odd.
    std::int64_t position = 5;
    for (const char* text : more) {
        detail.passages.push_back(readerPassage(120 + position, position, text,
                                                "00:" + std::to_string(14 + position * 2) + ":10",
                                                position % 2 ? "Theo Lindqvist" : "Elena Marsh"));
        ++position;
    }
    return detail;
}

class SourceReaderGallery : public SampleGalleryTest {
protected:
    void TearDown() override
    {
        // The sheet is reached through a free function and not through the fixture, so whatever a
        // test leaves in it would carry over into the next one. It is emptied before the base
        // class takes down its own state.
        app::knowledgeSourceSheet() = nullptr;
        SampleGalleryTest::TearDown();
    }

    ProjectDetail project() const { return model->store()->projectDetails().at(1); }

    // The caller owns the reader, and leaving the caller's scope destroys it. The appearance is
    // forced before the first show, so nothing is painted in the other one. With settled false
    // only one round of events runs, which leaves the reader in its loading state.
    std::unique_ptr<app::SourceReader> reader(app::SourceFocus focus, Appearance appearance, bool settled = true)
    {
        auto shown = std::make_unique<app::SourceReader>(*model, project(), focus);
        forceAppearance(*shown, appearance);
        shown->show();
        QApplication::processEvents();
        // The first settle lets the load come in, the 200 ms step releases work the executor holds
        // back for up to that long, and the second settle lets the widgets take up what that work
        // changed.
        if (settled) {
            settle();
            advance(200ms);
            settle();
        }
        return shown;
    }
    // The picture is rendered from the widget and its children, not copied from the screen, so
    // other windows over it do not matter.
    void shoot(QWidget& widget, const char* name, Appearance appearance)
    {
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("source-reader-"), QString::fromLatin1(name),
                        appearance);
    }
    // Running until idle after the step means that work falling due, and anything it starts at
    // once, is finished when this returns.
    void advance(Duration by)
    {
        executor->advance(by);
        executor->runUntilIdle();
    }
};

// A passage the keyboard reaches shows the app's focus mark, over the marked passage's wash too.
TEST_F(SourceReaderGallery, APassageShowsTheFocusMarkOnlyFromTheKeyboard)
{
    model->store()->storeSourceDetail(galleryDetail());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        auto shown = reader({12, 127}, appearance);
        shown->activateWindow();
        // Qt gives a widget keyboard focus only inside an active window, so the focus checks below
        // would have nothing to see before this wait succeeds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
        app::PassageRow* marked = shown->passageRow(127);
        ASSERT_TRUE(marked && marked->marked());
        app::PassageRow* plain = shown->passageRow(126);
        ASSERT_TRUE(plain && !plain->marked());
        for (app::PassageRow* row : {plain, marked}) expectFocusMarkOnlyFromTheKeyboard(*row);
        shoot(*shown, "passage-focus", appearance);
    }
}

TEST_F(SourceReaderGallery, StatesSideColumnAndRevising)
{
    auto current = galleryDetail();
    auto archived = readerDetail();
    // An id of its own lets both records be stored and opened side by side, as sources 12 and 13.
    archived.id = 13;
    archived.reference = "S-13";
    archived.title = "Gate display rules, first draft from the brand agency before the March review";
    archived.kind = SourceKind::brandGuidelines;
    archived.authority = SourceAuthority::superseded;
    archived.aiAccess = false;
    archived.shareable = true;
    archived.origin = "google_drive";
    archived.originUrl = "smb://harbour-air/brand/gate-rules.docx";
    archived.archivedAt = at("2026-03-01T08:00:00Z");
    archived.summary.reset();
    // Without passages the reader falls back to the whole text, so the content set below is what
    // this record shows.
    archived.passages.clear();
    archived.versions = {readerVersion(1, "2026-02-10T09:00:00Z", std::nullopt, "gate-rules.docx", 0)};
    archived.versions.front().format = "markdown";
    archived.versions.front().reference = "S-13 v1";
    // This is a copy, so it has to come after the format and reference of the version are set;
    // taken earlier, it would miss both.
    archived.currentVersion = archived.versions.front();
    archived.content = "Gate numbers in the display face at 96 points, the destination below at 48.\n\n"
                       "Departure times in the tabular figures; never italic, never condensed.";
    model->store()->storeSourceDetail(current);
    model->store()->storeSourceDetail(archived);

    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        {
            // No record 99 is stored here. The unsettled reader is caught while loading, and once
            // the load has ended without a record the same reader shows that the source is
            // unavailable.
            auto loading = reader({99, std::nullopt}, appearance, false);
            shoot(*loading, "loading", appearance);
            settle();
            shoot(*loading, "unavailable", appearance);
        }
        {
            auto marked = reader({12, 127}, appearance);
            shoot(*marked, "marked", appearance);
        }
        {
            // Passage 77 is not among the current version's passages, so the reader explains this
            // in a note and marks no row.
            auto earlier = reader({12, 77}, appearance);
            shoot(*earlier, "earlier-version", appearance);
        }
        {
            auto gone = reader({13, std::nullopt}, appearance);
            shoot(*gone, "archived", appearance);
        }
        {
            // The whole side column at its full height.
            auto shown = reader({12, std::nullopt}, appearance);
            // The column needs a reader to refer to, and the one declared above outlives it:
            // locals go in reverse order, so the frame and the column inside it are destroyed
            // first.
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* row = new QHBoxLayout(&frame);
            row->setContentsMargins(0, 0, 0, 0);
            auto* copy = new app::SourceSettings(*model, *shown, &frame);
            copy->setDetail(current);
            copy->setFixedWidth(app::SourceSettings::width);
            row->addWidget(copy);
            frame.show();
            frame.adjustSize();
            settle(50);
            shoot(frame, "side-column", appearance);
        }
        {
            QWidget frame;
            paintGalleryCanvas(frame, appearance);
            auto* row = new QHBoxLayout(&frame);
            row->setContentsMargins(24, 24, 24, 24);
            row->setSpacing(24);
            // With neither text nor current version this popover shows the first version being
            // added, next to one that revises an existing text.
            auto fresh = readerDetail();
            fresh.content.reset();
            fresh.currentVersion.reset();
            row->addWidget(new app::ReviseSourcePopover(fresh, &gallerySaveNever, executor, &frame), 0, Qt::AlignTop);
            auto* filled = new app::ReviseSourcePopover(current, &gallerySaveNever, executor, &frame);
            QPlainTextEdit* editor = filled->editor()->editor();
            // Inserted text goes in at the cursor, so without this move the new paragraph would
            // not be sure to land after the current text.
            editor->moveCursor(QTextCursor::End);
            editor->insertPlainText(QStringLiteral("\n\nGate changes reach the screens and the app together."));
            QTest::keyClicks(filled->noteField()->lineEdit(), QStringLiteral("Revised after the client call"));
            row->addWidget(filled, 0, Qt::AlignTop);
            frame.show();
            frame.adjustSize();
            settle(50);
            shoot(frame, "revise", appearance);
        }
    }
}

TEST_F(SourceReaderGallery, OpenedFromACitationChip)
{
    app::installSourceReader();
    const auto found = citingInboxItem(*model->store());
    ASSERT_TRUE(found);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        QWidget window;
        paintGalleryCanvas(window, appearance);
        window.resize(800, 700);
        auto* pane = new app::KnowledgeDecision(*model, *found, *found->knowledgeItem, &window);
        pane->resize(780, 680);
        window.show();
        settle(50);
        QTest::mouseClick(pane->chips().front(), Qt::LeftButton);
        settle();
        advance(200ms);
        settle();
        // The search covers only the window's descendants, so it also proves that the chip opened
        // the reader inside this window.
        auto* shown = window.findChild<app::SourceReader*>();
        ASSERT_NE(shown, nullptr);
        shoot(*shown, "from-citation", appearance);
        // The reader is dismissed and its closing work run while the window still exists, so the
        // second appearance starts from a fresh window with nothing left open.
        shown->dismiss();
        settle(50);
    }
}

} // namespace
} // namespace kestrove::test
