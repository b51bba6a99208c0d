/*
 * Opens the add-source sheet over sample Project 1 in each of its modes and saves pictures of its
 * states in light and in dark, checking button text and kept files on the way. The fixture loads
 * the Project before a test body runs; after that open() shows a sheet and shoot() takes its
 * picture. The pending file list and the toasts outlive a single sheet, so each round clears the
 * list and open() clears the toasts. The tests delete one sheet before opening the next.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/ToastStack.h"
#include "Kestrove/Knowledge/AddSourceSheet.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "tests/Kestrove/Knowledge/SourceFixtures.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>

namespace kestrove::test {
namespace {

using app::AddSourceMode;
using app::AddSourceSheet;

// The sheet as the Knowledge page shows it over the sample Project, with the app's toasts below
// it when there are any.
class AddSourceSheetGallery : public SampleGalleryTest {
protected:
    TemporaryFolder folder;
    // Handed to each sheet the fixture opens, so files taken in the light round would still be
    // listed in the dark one without a clear(). The tests also read it to see what the sheet kept.
    std::shared_ptr<app::PendingSourceFiles> files = std::make_shared<app::PendingSourceFiles>();

    // A default-constructed QLocale takes the default in force when the fixture is built, before
    // SetUp() replaces it. That is the value TearDown() puts back.
    QLocale previousLocale;

    void SetUp() override
    {
        // Counts grouped as a reader in English sees them, whatever the machine's locale.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // The pointer stays off the sheet, so no part of it shows hovered.
        QCursor::setPos(0, 0);
        SampleGalleryTest::SetUp();
        start(model->store()->loadKnowledge(1));
        run();
        // open() takes the Project with at(1), so it has to be loaded by now. A fatal failure here
        // keeps the test body from running.
        ASSERT_TRUE(model->store()->projectDetails().contains(1));
        ASSERT_TRUE(model->store()->knowledgeSources().contains(1));
    }

    void TearDown() override
    {
        // The default locale belongs to the whole process, so en_US would otherwise carry over
        // into later tests. This runs even when SetUp() failed.
        QLocale::setDefault(previousLocale);
        SampleGalleryTest::TearDown();
    }

    // The sheet gets no parent here, so the caller deletes it. The QPointer turns null once the
    // sheet is gone.
    QPointer<AddSourceSheet> open(AddSourceMode mode, Appearance appearance)
    {
        // Toasts live in the model, not in the sheet. One left from an earlier round would send
        // shoot() down its canvas branch and appear in the wrong picture.
        clearToasts();
        QPointer<AddSourceSheet> sheet =
            new AddSourceSheet(*model, model->store()->projectDetails().at(1), files, mode);
        app::forceAppearance(*sheet, appearance);
        sheet->show();
        run();
        return sheet;
    }

    void clearToasts()
    {
        while (!model->toasts().empty()) model->dismissToast(model->toasts().front().id);
    }

    // `settled`: the store's answers are let in first; otherwise the sheet is shown as it waits.
    void shoot(AddSourceSheet& sheet, const char* name, Appearance appearance, bool settled = true)
    {
        // files-saving passes false: letting the refusal in would end the send, and the button
        // would no longer say Adding.
        if (settled)
            settle();
        else
            QTest::qWait(400);
        QImage picture = sheet.grab().toImage();
        if (!model->toasts().empty()) {
            // Toasts are not part of the sheet's own grab, so its picture goes on a canvas with a
            // live ToastStack below. The label, layout and stack are children of the canvas and go
            // with it.
            QWidget canvas;
            paintGalleryCanvas(canvas, appearance);
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(12);
            auto* shot = new QLabel(&canvas);
            shot->setPixmap(QPixmap::fromImage(picture));
            column->addWidget(shot, 0, Qt::AlignHCenter);
            auto* toasts = new app::ToastStack(*model, &canvas);
            toasts->setFixedWidth(app::ToastStack::maximumToastWidth);
            column->addWidget(toasts, 0, Qt::AlignHCenter);
            canvas.show();
            QTest::qWait(400);
            // The toasts have come in: the canvas takes their full height.
            toasts->setFixedHeight(toasts->sizeHint().height());
            canvas.adjustSize();
            QTest::qWait(50);
            picture = canvas.grab().toImage();
        }
        saveGalleryShot(picture, QStringLiteral("add-source-"), QLatin1String(name), appearance);
    }

    // Writes four files and returns five paths. Nothing is written for "Lobby slides.key", so it
    // ends up in a toast while the other four become rows.
    std::vector<std::filesystem::path> sampleFiles()
    {
        const auto transcript = writeSourceFile(folder.path() / "Kickoff call with Harbour Air.vtt",
                                                "WEBVTT\n\n00:00:01.000 --> 00:00:04.000\nMara: Welcome.\n\n"
                                                "00:47:12.000 --> 00:47:15.000\nMara: Thanks, all.\n");
        std::vector<std::string> pages;
        for (int page = 1; page <= 12; ++page) pages.push_back("Gate display rules, page " + std::to_string(page));
        const auto pdf = writeSourceFile(folder.path() / "Gate display rules.pdf", pdfDocument(pages));
        // One run of 12470 characters, enough for a count to need grouping: 12,470 in en_US.
        const auto docx = writeZip(folder.path() / "Terminal brand guide.docx",
                                   {{"word/document.xml",
                                     wordDocumentXml("<w:p><w:r><w:t>" + std::string(12470, 'x') + "</w:t></w:r></w:p>")}});
        const auto revised = writeSourceFile(folder.path() / "Board review notes v2.md", "# Board review\n\nAgreed.\n");
        return {transcript, pdf, docx, revised, folder.path() / "Lobby slides.key"};
    }
};

TEST_F(AddSourceSheetGallery, FilesInEveryState)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The refused send of the light round leaves its four files in the list, so the dark round
        // would not start empty without this.
        files->clear();
        auto sheet = open(AddSourceMode::files, appearance);
        shoot(*sheet, "files-empty", appearance);

        sheet->takeFiles(sampleFiles());
        // The files are read asynchronously, so the wait is for both results: four rows and the
        // toast for the fifth path.
        ASSERT_TRUE(executor->runUntil([&] { return files->files().size() == 4 && !model->toasts().empty(); }));
        run();
        // One of the four is a new version, so the label counts files rather than sources.
        EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Add 4 files"));
        // Read, one a new version, and the unreadable one named in the toast below.
        shoot(*sheet, "files-listed", appearance);

        // The drag event keeps only a pointer to this data, which therefore has to outlive it.
        // Nothing is dropped, so more.md need not exist.
        QMimeData dragged;
        dragged.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder.path() / "more.md").string()))});
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet, &enter);
        clearToasts();
        shoot(*sheet, "files-dropping", appearance);
        // Ends the drag before the send, so the next pictures do not show the drop state.
        QDragLeaveEvent leave;
        QApplication::sendEvent(sheet, &leave);

        // The sample data is read-only: the first send is refused and everything stays.
        sheet->add();
        // Read before run(), while the send is still waiting for its answer.
        EXPECT_EQ(sheet->addButton()->text(), QStringLiteral("Adding"));
        shoot(*sheet, "files-saving", appearance, false);
        run();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(files->files().size(), 4u);
        shoot(*sheet, "files-refused", appearance);
        delete sheet.data();
    }
}

TEST_F(AddSourceSheetGallery, PasteAndLinkEmptyAndFilled)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        files->clear();
        auto paste = open(AddSourceMode::paste, appearance);
        shoot(*paste, "paste-empty", appearance);
        QTest::keyClicks(paste->pasteTitle()->lineEdit(), QStringLiteral("Kick-off call with Harbour Air"));
        paste->pasteContent()->editor()->setFocus();
        QTest::keyClicks(paste->pasteContent()->editor(),
                         QStringLiteral("Mara: Boards refresh every twenty seconds, and the gate screens follow the "
                                        "same arrivals feed. Jonas: Departures stay yellow on black."));
        EXPECT_TRUE(paste->addButton()->isEnabled());
        shoot(*paste, "paste-filled", appearance);
        // Deleted before the link sheet opens, which starts with fields of its own.
        delete paste.data();

        auto link = open(AddSourceMode::link, appearance);
        shoot(*link, "link-empty", appearance);
        QTest::keyClicks(link->linkTitle()->lineEdit(), QStringLiteral("Harbour Air pricing page"));
        QTest::keyClicks(link->linkAddress()->lineEdit(), QStringLiteral("https://harbourair.example/pricing"));
        QTest::keyClicks(link->linkContent()->editor(),
                         QStringLiteral("Three plans: Terminal, Concourse and Fleet. Fleet adds gate screens."));
        // Flips the switch from how link-empty showed it. The add button stays enabled, as the
        // next check shows.
        link->aiSwitch()->click();
        EXPECT_TRUE(link->addButton()->isEnabled());
        shoot(*link, "link-filled", appearance);
        delete link.data();
    }
}

} // namespace
} // namespace kestrove::test
