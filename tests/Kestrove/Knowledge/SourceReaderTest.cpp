/*
 * Runs the source reader against a model whose HTTP answers and clock the tests control, and
 * checks what it shows, sends, announces and animates. A test usually puts a record in the store
 * with hold, builds the reader with open, acts on it, answers the held request through the
 * transport and lets the reloads finish with answerReloads. The store is the shared state: storing
 * another record while a reader is open is how a test brings about a change. The motion tests then
 * step frames and look at widgets in between. The last fixture works on the sample data and
 * reaches the reader through a citation chip instead.
 */
#include "Kestrove/Knowledge/SourceReader.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Knowledge/CitationChip.h"
#include "Kestrove/Knowledge/PassageRow.h"
#include "Kestrove/Knowledge/SourceSettings.h"
#include "Kestrove/Knowledge/TextEditorBox.h"
#include "Kestrove/Knowledge/VersionRow.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/LaidOverBar.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/PicturedPart.h"
#include "tests/Kestrove/Knowledge/SourceReaderTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/GallerySupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The cited passage sits far enough down a long transcript for the column to scroll to it.
KnowledgeSourceDetail longDetail()
{
    auto detail = readerDetail();
    // Adds twenty passages whose ids are 120 plus their position: position 5 is id 125, position
    // 20 is id 140 and the last is id 144. Their times run from 00:15:00 to 00:34:00. With the
    // four passages already in readerDetail the record lists 24, a count the tests below rely on.
    for (std::int64_t position = 5; position <= 24; ++position)
        detail.passages.push_back(readerPassage(120 + position, position,
                                                "The arrivals hall opens in stages; this part of the call went "
                                                "through stage " + std::to_string(position) + " at length.",
                                                "00:" + std::to_string(10 + position) + ":00", "Elena Marsh"));
    return detail;
}

std::string sourceAnswer(const KnowledgeSourceDetail& detail)
{
    // The record goes in as it is, without quotes or escaping, because encodeJSON already yields
    // JSON. The same wrapper under "source" serves as the answer to a load, an edit and a new
    // version.
    return "{\"source\":" + encodeJSON(detail) + "}";
}

class SourceReaderTest : public AppModelTest {
protected:
    // Gathers what Qt logs during a test. TearDown expects the list to be empty, so a single
    // unexpected Qt message fails a test whose own checks all pass.
    QtMessageGuard qtMessages;
    // Addresses the reader handed to the desktop, in order. It is declared before desktop, so it
    // is destroyed after the actions that write to it.
    std::vector<QUrl> opened;
    // Holds the recording desktop actions in force from SetUp to TearDown, so that a click on a
    // link adds to opened instead of starting a browser.
    std::unique_ptr<app::ScopedDesktopActions> desktop;
    // The Project that open gives to its readers. As a member of the fixture it outlives them,
    // since they are locals of the test bodies.
    ProjectDetail project;

    void SetUp() override
    {
        // The base fixture comes first: signing in and everything a test does with the model
        // builds on it.
        AppModelTest::SetUp();
        signIn();
        project.id = 1;
        project.name = "Harbour Air";
        app::DesktopActions actions;
        // Returning true reports the address as opened. The lambda holds this, so it must not
        // outlive the fixture; TearDown drops it by resetting desktop.
        actions.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        actions.reveal = [](const std::filesystem::path&) {};
        desktop = std::make_unique<app::ScopedDesktopActions>(std::move(actions));
    }
    void TearDown() override
    {
        // Widgets given to deleteLater are destroyed here, before the base fixture is torn down.
        // They have to be sent by name because processEvents, called outside a running event loop,
        // leaves deferred deletes waiting.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        desktop.reset();
        // Read last, so that messages logged while widgets and model are torn down count as well.
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // Writes to the store directly, with no request. Called before open it gives the reader a
    // record to start from; called afterwards it changes the record under an open reader, which
    // has to follow at once.
    void hold(const KnowledgeSourceDetail& detail) { model->store()->storeSourceDetail(detail); }

    std::unique_ptr<app::SourceReader> open(app::SourceFocus focus)
    {
        // The focus is a source id and an optional passage id: {12, 140} cites passage 140 of
        // source 12, and {12, std::nullopt} opens the source without a cited passage.
        auto reader = std::make_unique<app::SourceReader>(*model, project, focus);
        reader->show();
        QApplication::processEvents();
        // Runs the work the reader queued while opening, so that its request for the source is
        // already held by the transport when a test gets the reader.
        run();
        return reader;
    }
    // An edit ends once the store has reloaded the Project's knowledge; those loads may fail.
    void answerReloads()
    {
        // Call this after answering the edit itself. The first run lets the edit's answer be taken
        // and the reloads go out; the next line then answers whatever is held, which would include
        // an edit still waiting.
        run();
        answerEveryHeldRequest(*transport, *executor);
        QApplication::processEvents();
    }
    std::vector<std::string> toastMessages() const
    {
        // Keeps the model's order, in which the newest toast is last, so a test can compare the
        // whole list or look at back() for the latest.
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    static HTTPResponse refusal(std::string message)
    {
        // A 422 in the server's error shape. The message is the part a test can recognise later,
        // since the toast for a refused edit has to contain it.
        return jsonAnswer(422, JSONValue::object({{"error", JSONValue::object({{"code", "invalid"},
                                                                               {"message", std::move(message)},
                                                                               {"details", JSONValue::object()}})}}));
    }
};

// The passages and the details beside them keep their place as a scroll bar comes or goes, the bar
// lying over their trailing margin with a clear band between it and what they hold.
TEST_F(SourceReaderTest, AScrollBarThatComesOrGoesLeavesThePassagesAndTheDetailsInPlace)
{
    // Few enough details to fit beside the passages.
    KnowledgeSourceDetail detail = readerDetail();
    // One version is left and made the current one, so that the record still names a version from
    // its own list. Without an origin address the details have no original to show either, which
    // shortens them further.
    detail.versions.resize(1);
    detail.currentVersion = detail.versions.front();
    detail.originUrl.reset();
    hold(detail);
    auto reader = open({12, std::nullopt});
    auto* scroll = reader->findChild<QScrollArea*>(QStringLiteral("sourcePassageScroll"));
    auto* side = reader->findChild<QScrollArea*>(QStringLiteral("sourceSideScroll"));
    ASSERT_TRUE(scroll && side);
    {
        // The inner block ends this trace before the details are checked; otherwise a failure
        // there would be labelled as one of the passages too.
        SCOPED_TRACE("the passages");
        expectBarComesAndGoesInPlace(*scroll, nullptr, 6);
    }
    SCOPED_TRACE("the details");
    expectBarComesAndGoesInPlace(*side, side->findChild<QWidget*>(QStringLiteral("sourceSettingsContent")), 6);
}

// The request for the source stays unanswered until the mark has been checked, which shows that
// neither the passages nor the mark wait for the server when a record is held.
TEST_F(SourceReaderTest, AHeldRecordShowsAtOnceAndTheCitedPassageIsCentredAndMarkedAfterTheSheetSettles)
{
    hold(longDetail());
    auto reader = open({12, 140});
    EXPECT_EQ(reader->state(), app::SourceReaderState::reading);
    EXPECT_EQ(reader->spinner(), nullptr) << "no progress indicator for a record already held";
    // A held record does not spare the request: the reader shows what it has and still asks for
    // the current one.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "knowledge/sources/12"));
    EXPECT_EQ(reader->passageRows().size(), 24u);
    EXPECT_EQ(reader->earlierVersionNote(), nullptr);
    auto* title = reader->findChild<app::LimitedLines*>(QStringLiteral("sourceReaderTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->selectable());

    // A screen reader hears the cited passage as the selected one once it is drawn marked.
    const auto heardSelected = [&reader](std::int64_t id) {
        return QAccessible::queryAccessibleInterface(reader->passageRow(id))->state().selected;
    };
    // The mark comes after a short delay. At 170 ms there is none yet, and at 190 ms it has to be
    // there, so the two steps bracket the moment it appears.
    advance(170ms);
    EXPECT_EQ(reader->marked(), std::nullopt);
    EXPECT_FALSE(heardSelected(140));
    advance(20ms);
    ASSERT_EQ(reader->marked(), 140);
    app::PassageRow* row = reader->passageRow(140);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->marked());
    EXPECT_FALSE(reader->passageRow(139)->marked());
    EXPECT_TRUE(heardSelected(140));
    EXPECT_FALSE(heardSelected(139));
    QWidget* content = reader->passageScroll()->widget();
    // The row's middle in the column, less half the visible height, is the scroll value that
    // centres it. A row at y 1500 that is 60 high, in a viewport 400 high, gives 1500 + 30 - 200 =
    // 1330.
    const int centre = row->mapTo(content, QPoint(0, 0)).y() + row->height() / 2 -
                       reader->passageScroll()->viewport()->height() / 2;
    // A scroll bar here starts at 0, so a passage near the top could not be centred and the
    // comparison below would not test the centring.
    ASSERT_GT(centre, 0) << "the passage lies below the first screen";
    EXPECT_EQ(reader->scrollTarget(), centre);

    // The server's answer replaces what was held; the mark stays.
    auto answered = longDetail();
    answered.title = "Kickoff call with Harbour Air (corrected)";
    // This answers the request that open started. Only the title differs from the held record, so
    // a changed title proves that the answer was taken.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "knowledge/sources/12", 200, sourceAnswer(answered)));
    run();
    EXPECT_TRUE(reader->loaded());
    EXPECT_EQ(reader->readingFace().title, "Kickoff call with Harbour Air (corrected)");
    EXPECT_EQ(reader->marked(), 140);
    // The row is looked up again by id instead of through the earlier pointer, so the check does
    // not depend on the row object having survived the answer.
    ASSERT_NE(reader->passageRow(140), nullptr);
    EXPECT_TRUE(reader->passageRow(140)->marked());
}

// The cited passage's wash comes in as the column scrolls to it, with and without Reduce Motion,
// instead of standing there at full strength from the scroll's first frame.
TEST_F(SourceReaderTest, TheCitedPassagesMarkComesInWithTheScroll)
{
    // Each pass builds its own motion setting, clock and reader. The reader is declared last of
    // the three, so it is destroyed first, while the other two still exist.
    for (const bool reduce : {false, true}) {
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        AnimationClock animations{*executor};
        hold(longDetail());
        auto reader = open({12, 140});
        app::PassageRow* row = reader->passageRow(140);
        ASSERT_NE(row, nullptr);
        // On the row's padding at its trailing edge, where only the wash is drawn.
        const auto drawn = [row] { return row->grab().toImage().pixelColor(row->width() - 4, row->height() / 2); };
        // Taken before the delay has passed, as the colour to compare with: later pictures must
        // differ from it once the wash is drawn.
        const QColor unmarked = drawn();
        advance(190ms);
        ASSERT_EQ(reader->marked(), 140) << reduce;
        // A single 16 ms frame catches the start of both motions. The twenty frames further down
        // bring the total to 336 ms, by which time scroll and wash must have finished.
        playFrame(*executor, animations, 16ms);
        const QColor early = drawn();
        const int scrolledEarly = reader->passageScroll()->verticalScrollBar()->value();
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, animations, 16ms);
        const QColor settled = drawn();
        EXPECT_NE(settled, unmarked) << reduce;
        EXPECT_NE(early, settled) << reduce << ": the mark is whole while the scroll has just begun";
        EXPECT_NE(early, unmarked) << reduce << ": the mark starts with the scroll";
        // The fallbacks make a missing target fail. No scroll position is below 0, so value_or(0)
        // cannot pass here, and none equals the -1 used in the next check. The scroll is expected
        // to be under way after one frame with Reduce Motion as well.
        EXPECT_LT(scrolledEarly, reader->scrollTarget().value_or(0)) << reduce;
        EXPECT_EQ(reader->passageScroll()->verticalScrollBar()->value(), reader->scrollTarget().value_or(-1)) << reduce;
    }
}

// Opening a citation leaves the keyboard on the reader's Done: once the cited passage is in view it
// takes the keyboard, so that a screen reader says it and the menu key copies from it.
TEST_F(SourceReaderTest, TheCitedPassageTakesTheKeyboardOnceItIsInView)
{
    AnimationClock animations{*executor};
    hold(longDetail());
    auto reader = open({12, 140});
    // A widget has the keyboard focus only inside the active window, so without this the hasFocus
    // checks would fail whatever the reader does.
    QApplication::setActiveWindow(reader.get());
    ASSERT_NE(reader->doneButton(), nullptr);
    reader->doneButton()->setFocus();
    ASSERT_TRUE(reader->doneButton()->hasFocus());
    advance(190ms);
    ASSERT_EQ(reader->marked(), 140);
    playFrame(*executor, animations, 16ms);
    EXPECT_TRUE(reader->doneButton()->hasFocus()) << "not while it scrolls into view";
    // Plays frames until the row takes the keyboard, for 40 frames or 640 ms at most. The loop
    // itself checks nothing; if the limit runs out, the expectations after it fail.
    for (int frame = 0; frame < 40 && !reader->passageRow(140)->hasFocus(); ++frame)
        playFrame(*executor, animations, 16ms);
    EXPECT_EQ(reader->passageScroll()->verticalScrollBar()->value(), reader->scrollTarget().value_or(-1));
    EXPECT_TRUE(reader->passageRow(140)->hasFocus());
}

// One reader is taken from loading to unavailable to reading, with its announced name checked in
// the first two states. Escape is then pressed on it while reading and on a second reader that is
// still loading.
TEST_F(SourceReaderTest, ASourceTheServerDoesNotReturnIsUnavailableAndEscapeClosesTheReaderInEveryState)
{
    // Nothing is held for source 44, so the reader has to start with its spinner and wait for the
    // answer.
    auto reader = open({44, std::nullopt});
    // A screen reader announces the sheet by what it shows in each state.
    const auto announced = [&reader] { return QAccessible::queryAccessibleInterface(reader.get())->text(QAccessible::Name); };
    EXPECT_EQ(reader->state(), app::SourceReaderState::loading);
    ASSERT_NE(reader->spinner(), nullptr);
    EXPECT_TRUE(reader->spinner()->isVisible());
    EXPECT_EQ(announced(), "Loading the source");
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "knowledge/sources/44", 404));
    run();
    EXPECT_EQ(reader->state(), app::SourceReaderState::unavailable);
    EXPECT_EQ(announced(), "This source is not available");
    ASSERT_NE(reader->unavailable(), nullptr);
    EXPECT_EQ(reader->unavailable()->titleLabel()->text().toStdString(), "This source is not available");
    EXPECT_EQ(reader->unavailable()->messageLabel()->text().toStdString(),
              "It may have been archived, or it is not in the last synced view.");
    // The flag changes while the reader is open, and the message has to follow without a new
    // request or a new reader.
    model->setIsSample(true);
    EXPECT_EQ(reader->unavailable()->messageLabel()->text().toStdString(),
              "The sample data includes one source in full.");

    // A record stored later switches the layout at once.
    auto detail = readerDetail();
    // The record must carry the id the reader was opened for, or the reader would have no reason
    // to take it.
    detail.id = 44;
    hold(detail);
    EXPECT_EQ(reader->state(), app::SourceReaderState::reading);

    QTest::keyClick(reader.get(), Qt::Key_Escape);
    EXPECT_FALSE(reader->isVisible());
    // Its request is never answered, so this reader is still loading when Escape arrives.
    auto loading = open({45, std::nullopt});
    QTest::keyClick(loading.get(), Qt::Key_Escape);
    EXPECT_FALSE(loading->isVisible());
}

// Passage 77 is not among the held record's passages, so the reader says that the citation belongs
// to an earlier version and neither scrolls nor marks anything.
TEST_F(SourceReaderTest, ACitationOfAnEarlierVersionIsExplainedAndNeverMarked)
{
    hold(readerDetail());
    auto reader = open({12, 77});
    ASSERT_NE(reader->earlierVersionNote(), nullptr);
    const auto labels = reader->earlierVersionNote()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text().toStdString(),
              "The cited passage is in an earlier version. This is v3, the current text.");
    // Well past the 190 ms after which a cited passage is marked in the tests above, so a late
    // mark would be seen here.
    advance(1s);
    EXPECT_EQ(reader->marked(), std::nullopt);
    EXPECT_EQ(reader->scrollTarget(), std::nullopt);
    for (auto* row : reader->passageRows()) EXPECT_FALSE(row->marked());
}

// Follows one edit from click to settled switch: first the request with the stored value still
// shown, then the answer stored, then the motion from the old state to the new one.
TEST_F(SourceReaderTest, ASwitchShowsTheStoredRecordUntilTheServersAnswerIsStoredAndThenGlidesUnderTheKeyboard)
{
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    QApplication::setActiveWindow(reader.get());
    // A QPointer turns null when its widget is destroyed. The checks after the answer can
    // therefore tell a switch that was kept from a new one built in its place.
    QPointer<app::KestroveSwitch> access = reader->settings()->aiAccessSwitch();
    QPointer<QAbstractButton> authority = reader->settings()->authorityButton();
    ASSERT_TRUE(access->isChecked());
    access->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(access->hasFocus());
    QTest::mouseClick(access, Qt::LeftButton);
    EXPECT_TRUE(access->isChecked()) << "nothing changes ahead of the server";
    run();
    const auto sent = transport->heldRequest(HTTPMethod::patch, "knowledge/sources/12");
    ASSERT_TRUE(sent);
    // The body names just the field that changed, so an edit here cannot overwrite other settings
    // of the source.
    EXPECT_EQ(sent->body, R"({"source":{"ai_access":false}})");

    auto answered = readerDetail();
    answered.aiAccess = false;
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", 200, sourceAnswer(answered)));
    answerReloads();
    EXPECT_FALSE(reader->settings()->aiAccessSwitch()->isChecked());
    EXPECT_EQ(reader->settings()->face().accessNote,
              "Agents and AI providers never see it. Its passages are left out of every context.");
    ASSERT_EQ(toastMessages(), std::vector<std::string>{"S-12 is excluded from AI."});
    EXPECT_EQ(model->toasts().front().tone, app::Tone::positive);
    // The stored record is taken in place: the switch under the keyboard stays, its knob glides
    // and the description cross-fades.
    ASSERT_TRUE(access);
    EXPECT_EQ(reader->settings()->aiAccessSwitch(), access.data());
    EXPECT_EQ(reader->settings()->authorityButton(), authority.data());
    EXPECT_TRUE(access->hasFocus());
    // The glide has to be running already at this point: it begins when the stored record changes,
    // before the test plays any frame.
    ASSERT_TRUE(access->fade().running());
    auto* note = reader->settings()->findChild<QLabel*>(QStringLiteral("sourceAccessNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(app::fadingTextOf(*note)) << "the old description fades out";
    // The knob's travel goes from 1 for on to 0 for off. After 48 ms it must lie strictly between
    // them, which a jump would not satisfy, and 30 more frames of 16 ms must bring it to exactly
    // 0.
    playFrame(*executor, animations, 48ms);
    EXPECT_GT(access->fade().current().travel, 0);
    EXPECT_LT(access->fade().current().travel, 1) << "on its way";
    for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
    EXPECT_EQ(access->fade().current().travel, 0);
}

// Both edits are refused. The column shows what the store holds, so a refusal needs no undoing:
// the switch is still off and the button still offers to archive.
TEST_F(SourceReaderTest, ARefusedEditLeavesTheColumnOnTheStoredRecordAndAFailedArchiveLeavesTheReaderOpen)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    QTest::mouseClick(reader->settings()->shareableSwitch(), Qt::LeftButton);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", refusal("Only leads may share sources.")));
    answerReloads();
    EXPECT_FALSE(reader->settings()->shareableSwitch()->isChecked());
    EXPECT_FALSE(model->store()->sourceDetails().at(12).shareable);
    // One toast, not in the positive tone, that includes the server's own words. It is searched
    // for the text and not compared whole, so words around it may change.
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_NE(model->toasts().front().tone, app::Tone::positive);
    EXPECT_NE(model->toasts().front().message.find("Only leads may share sources."), std::string::npos);

    QTest::mouseClick(reader->settings()->archiveButton(), Qt::LeftButton);
    run();
    // The refused switch edit has been answered by now, so the request held under this address is
    // the one from the archive button.
    const auto sent = transport->heldRequest(HTTPMethod::patch, "knowledge/sources/12");
    ASSERT_TRUE(sent);
    // Archiving is an ordinary edit with one field: a time archives the source, and null, as the
    // next test shows, restores it.
    EXPECT_EQ(sent->body, R"({"source":{"archived_at":"2026-03-05T10:00:00.000Z"}})");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", refusal("Archiving is off.")));
    answerReloads();
    EXPECT_TRUE(reader->isVisible());
    EXPECT_EQ(reader->settings()->archiveButton()->text().toStdString(), "Archive source");
    EXPECT_EQ(reader->archivedPill(), nullptr);
}

// The same method is called twice, and the stored record decides what it does: it archives a
// source with no archive time and restores one that has it.
TEST_F(SourceReaderTest, ArchivingClosesTheReaderOnlyOnceTheServerTookItAndRestoringKeepsItOpen)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    reader->settings()->archiveOrRestore();
    run();
    // The request is out but unanswered. Closing now would hide a refusal that may still come.
    EXPECT_TRUE(reader->isVisible());
    auto archived = readerDetail();
    archived.archivedAt = at("2026-03-05T10:00:00Z");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", 200, sourceAnswer(archived)));
    answerReloads();
    EXPECT_FALSE(reader->isVisible());
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"S-12 archived. Citations to it still open."});

    // Opens on the archived record that the answer above left in the store, so the mark and the
    // restore button have to be there from the start.
    auto again = open({12, std::nullopt});
    ASSERT_NE(again->archivedPill(), nullptr);
    EXPECT_EQ(again->settings()->archiveButton()->text().toStdString(), "Restore source");
    again->settings()->archiveOrRestore();
    run();
    EXPECT_EQ(transport->heldRequest(HTTPMethod::patch, "knowledge/sources/12")->body,
              R"({"source":{"archived_at":null}})");
    // The plain record has no archive time, which is what takes the mark away and brings the
    // archive button back.
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", 200, sourceAnswer(readerDetail())));
    answerReloads();
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->archivedPill(), nullptr);
    EXPECT_EQ(again->settings()->archiveButton()->text().toStdString(), "Archive source");
}

// Archived or restored while it is open, the reader keeps its header: only the "Archived" mark
// fades in at the end of the identity line or out where it stood, in both motion settings.
TEST_F(SourceReaderTest, ArchivedOrRestoredTheHeaderStandsAndOnlyItsMarkFades)
{
    auto archived = readerDetail();
    archived.archivedAt = at("2026-03-05T10:00:00Z");
    // Four passes: archiving and restoring, each in full motion and with Reduce Motion. Archiving
    // starts from the plain record and restoring from the archived one.
    for (const bool reduced : {false, true})
        for (const bool archiving : {true, false}) {
            SCOPED_TRACE(std::string(archiving ? "archiving" : "restoring") + (reduced ? ", Reduce Motion" : ""));
            app::ManualReduceMotion reduce(reduced, QApplication::instance());
            hold(archiving ? readerDetail() : archived);
            auto reader = open({12, std::nullopt});
            stepMotions(*reader, 1);
            const QPointer<QWidget> header = reader->findChild<QWidget*>(QStringLiteral("sourceReaderHeader"));
            ASSERT_TRUE(header);
            QWidget* pill = reader->archivedPill();
            // The mark is there at the start exactly when the pass restores. The picture and place
            // taken below are therefore empty when archiving, where they are not used.
            ASSERT_EQ(pill != nullptr, !archiving);
            // What is needed to recognise the leaving mark is collected before the change: the
            // widget itself, its picture and its rectangle in the reader's coordinates. Afterwards
            // the reader may no longer give access to it.
            const QPointer<QWidget> going(pill);
            const QImage was = pill ? app::partPicture(*pill).toImage() : QImage();
            const QRect stood = pill ? QRect(pill->mapTo(reader.get(), QPoint()), pill->size()) : QRect();
            std::vector<double> seen;
            const auto found = watchChange(
                *reader, *executor, [&] { model->store()->storeSourceDetail(archiving ? archived : readerDetail()); },
                [&] {
                    // A mark that does not exist yet counts as opacity 0, so the readings cover
                    // the time before it appears too.
                    if (archiving) seen.push_back(reader->archivedPill() ? drawnOpacity(*reader->archivedPill()) : 0);
                    else seen.push_back(opacitySeenGoing(*reader, going, was, stood));
                },
                reduced);
            // watchChange returns its findings as text, so an empty list means it found nothing
            // wrong, and a failure prints what it found.
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(reader->findChild<QWidget*>(QStringLiteral("sourceReaderHeader")), header.data());
            // At least one reading must be well between absent and full. Readings of 0, 0.5 and 1
            // show a fade; 0 followed by 1 would be a jump and fails.
            EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double opacity) { return opacity > 0.2 && opacity < 0.8; }))
                << ::testing::PrintToString(seen);
            EXPECT_EQ(seen.back(), archiving ? 1 : 0);
            EXPECT_EQ(reader->archivedPill() != nullptr, archiving);
        }
}

// A new version keeps the row of every passage that stays, with the keyboard on it: a new passage
// fades in and a gone one fades out where it stood, the column's height following.
TEST_F(SourceReaderTest, ANewVersionKeepsThePassagesThatStayAndFadesTheOthersWhereTheyStand)
{
    auto revised = longDetail();
    // Indexes shift as the list is edited. It starts 121, 122, 123, 124, 125; removing index 2
    // drops 123, and inserting at index 3 puts 150 after 124: 121, 122, 124, 150, 125. The two
    // passages added at the end bring the count from 24 to 26.
    revised.passages.erase(revised.passages.begin() + 2);
    revised.passages.insert(revised.passages.begin() + 3,
                            readerPassage(150, 4, "The piers follow once the hall has settled.", "00:17:20", "Priya Nair"));
    revised.passages.push_back(readerPassage(151, 25, "Signage for the piers is a later call.", "00:40:00", "Theo Lindqvist"));
    // An id that is already in the list. The reader has to give it a second row, while
    // passageRow(124) goes on returning the row that was there before.
    revised.passages.push_back(readerPassage(124, 26, "Listed again by the server."));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        hold(longDetail());
        auto reader = open({12, std::nullopt});
        QApplication::setActiveWindow(reader.get());
        stepMotions(*reader, 1);
        // These rows lie before, between and after the changes in the list. The QPointers show
        // whether each widget itself survived, not just whether a row with its id exists.
        std::vector<QPointer<app::PassageRow>> kept;
        for (const std::int64_t id : {121, 122, 124, 144}) kept.emplace_back(reader->passageRow(id));
        ASSERT_TRUE(kept[2]);
        // Passage 124 moves up by one when 123 goes and is also the one listed twice, so it is the
        // row most easily rebuilt by mistake, which would lose the keyboard.
        kept[2]->setFocus(Qt::TabFocusReason);
        const QPointer<QWidget> content = reader->passageScroll()->widget();
        const QPointer<QWidget> going(reader->passageRow(123));
        ASSERT_TRUE(going);
        // Picture, place and column height are taken before the new version is stored, since the
        // row for 123 leaves with it.
        const QImage was = app::partPicture(*going).toImage();
        const QRect stood(going->mapTo(reader.get(), QPoint()), going->size());
        const int tall = content->height();
        std::vector<double> coming, leaving;
        std::vector<int> heights;
        const auto found = watchChange(
            *reader, *executor, [&] { model->store()->storeSourceDetail(revised); },
            [&] {
                const app::PassageRow* fresh = reader->passageRow(150);
                // No row yet, or one not shown, is read as 0, so the readings for the new passage
                // begin before it appears.
                coming.push_back(fresh && fresh->isVisible() ? drawnOpacity(*fresh) : 0);
                leaving.push_back(opacitySeenGoing(*reader, going, was, stood));
                heights.push_back(reader->passageScroll()->widget()->height());
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        for (std::size_t at = 0; at < kept.size(); ++at) {
            // The pointer is checked before it is used, because the next line reads the passage's
            // id through it.
            ASSERT_TRUE(kept[at]) << at;
            EXPECT_EQ(reader->passageRow(kept[at]->passage().id), kept[at].data()) << at;
        }
        EXPECT_TRUE(kept[2]->hasFocus());
        EXPECT_EQ(reader->passageScroll()->widget(), content.data()) << "the column stands";
        const auto midway = [](const std::vector<double>& seen) {
            return std::any_of(seen.begin(), seen.end(), [](double opacity) { return opacity > 0.2 && opacity < 0.8; });
        };
        EXPECT_TRUE(midway(coming)) << ::testing::PrintToString(coming);
        EXPECT_TRUE(midway(leaving)) << ::testing::PrintToString(leaving);
        EXPECT_EQ(coming.back(), 1);
        EXPECT_EQ(leaving.back(), 0);
        // Every passage listed is a row, the one listed twice included.
        EXPECT_EQ(reader->passageRows().size(), revised.passages.size());
        // Two rows more than before make the column taller once it has settled.
        EXPECT_GT(heights.back(), tall);
        // In full motion the height must pass through values between the old and the final one.
        // With Reduce Motion just the final height is checked, so a direct change is accepted
        // there.
        if (!reduced)
            EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&](int height) {
                return height > tall && height < heights.back();
            })) << ::testing::PrintToString(heights);
    }
}

// A passage whose words change in a new version keeps its row, with the keyboard on it: its old
// words fade out where they stood as the new ones fade in, its new time and label over the old
// ones, its reference heard anew; a passage that loses its time fades it out within its row.
TEST_F(SourceReaderTest, APassageWhoseWordsChangeCrossFadesThemInItsRow)
{
    auto revised = longDetail();
    // Index 1 is passage 122 and index 2 is passage 123. Their ids stay the same, which is what
    // ties the changed passages to the rows they already have.
    revised.passages[1].content = "Departures stay in yellow on black, and the clock stays upright.";
    revised.passages[1].locator = "00:07:50";
    // An escape of this kind takes exactly four hex digits, so the text ends in a paragraph sign
    // followed by 2b; the digit after B6 is not part of the escape.
    revised.passages[1].reference = "S-12 v4 \u00B7 \u00B62b";
    revised.passages[2].locator = std::nullopt;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "full motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        hold(longDetail());
        auto reader = open({12, std::nullopt});
        QApplication::setActiveWindow(reader.get());
        stepMotions(*reader, 1);
        const QPointer<app::PassageRow> changed(reader->passageRow(122));
        const QPointer<app::PassageRow> headed(reader->passageRow(123));
        ASSERT_TRUE(changed && headed);
        changed->setFocus(Qt::TabFocusReason);
        // Kept apart from the row's pointer, to show that the text widget inside the row is reused
        // as well.
        const QPointer<QWidget> words(changed->contentText());
        // Each flag stays true once set. A cross-fade is visible for some of the watched frames,
        // so its state at the end would say nothing.
        bool wordsCrossed = false;
        bool timeCrossed = false;
        bool labelCrossed = false;
        const auto found = watchChange(
            *reader, *executor, [&] { model->store()->storeSourceDetail(revised); },
            [&] {
                // If a row or its text was wrongly replaced, the readings stop here instead of
                // using a null pointer, and the assertion after the watch reports it.
                if (!changed || !words) return;
                wordsCrossed = wordsCrossed || app::fadingTextOf(*words);
                labelCrossed = labelCrossed || app::fadingTextOf(*changed->shortLabel());
                // Looked up by name on each reading and allowed to be absent, so the watch does
                // not depend on the label being there in each frame.
                if (QLabel* time = changed->findChild<QLabel*>(QStringLiteral("passageHeaderText")))
                    timeCrossed = timeCrossed || app::fadingTextOf(*time);
            },
            reduced);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_TRUE(changed && headed) << "both rows stay";
        EXPECT_EQ(reader->passageRow(122), changed.data());
        EXPECT_EQ(reader->passageRow(123), headed.data());
        EXPECT_TRUE(changed->hasFocus()) << "the keyboard stays on the row";
        EXPECT_EQ(changed->contentText(), words.data()) << "its words change in place";
        EXPECT_TRUE(wordsCrossed) << "the old words fade out as the new ones fade in";
        EXPECT_TRUE(timeCrossed) << "the time it starts at crosses to the new one";
        EXPECT_TRUE(labelCrossed) << "so does its short label";
        // Compares the whole passage, so time and reference must have been taken over along with
        // the words.
        EXPECT_EQ(changed->passage(), revised.passages[1]);
        EXPECT_TRUE(changed->contentText()->property("text").toString().contains(
            QStringLiteral("the clock stays upright")));
        EXPECT_EQ(accessibleRead(*changed).value, QString::fromStdString(revised.passages[1].content));
        EXPECT_EQ(changed->accessibleName().toStdString(), app::passageAccessibleName(revised.passages[1]));
        // The header may remain in the row as long as it is hidden; having no header at all passes
        // too.
        for (const QWidget* header : headed->findChildren<QWidget*>(QStringLiteral("passageHeader")))
            EXPECT_FALSE(header->isVisible()) << "its time is gone";
    }
}

// The first choice is made through the menu and the second through chooseAuthority. The second
// names the value already stored, and the reader must send it all the same.
TEST_F(SourceReaderTest, ChoosingTheCurrentAuthorityStillSendsItAndTheMenuOffersTheFourSettableOnes)
{
    auto unrated = readerDetail();
    // An unknown authority is shown as "Unrated", yet the menu does not offer it: a source can
    // have that state but cannot be set to it here.
    unrated.authority = SourceAuthority::unknown;
    hold(unrated);
    auto reader = open({12, std::nullopt});
    EXPECT_EQ(reader->settings()->face().authority.label, "Unrated");
    QTest::mouseClick(reader->settings()->authorityButton(), Qt::LeftButton);
    auto* menu = reader->settings()->findChild<QMenu*>(QStringLiteral("sourceAuthorityChoices"));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    for (const QAction* action : menu->actions()) entries.push_back(action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Authoritative", "Supporting", "Reference", "Superseded"}));
    // Index 1 is "Supporting", as the list just checked establishes; a change in the menu's order
    // has to be followed here.
    menu->actions().at(1)->trigger();
    menu->close();
    run();
    EXPECT_EQ(transport->heldRequest(HTTPMethod::patch, "knowledge/sources/12")->body,
              R"({"source":{"authority":"supporting"}})");
    auto supporting = unrated;
    supporting.authority = SourceAuthority::supporting;
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", 200, sourceAnswer(supporting)));
    answerReloads();

    reader->settings()->chooseAuthority(SourceAuthority::supporting);
    run();
    EXPECT_EQ(transport->heldRequest(HTTPMethod::patch, "knowledge/sources/12")->body,
              R"({"source":{"authority":"supporting"}})");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "knowledge/sources/12", 200, sourceAnswer(supporting)));
    answerReloads();
    // Two identical toasts, one for each answered request, confirm that the repeated choice was
    // treated as an edit of its own.
    EXPECT_EQ(toastMessages(), (std::vector<std::string>{"S-12 is now supporting.", "S-12 is now supporting."}));
}

// Takes one popover through its whole life: opened with the current text, emptied, filled, sent,
// refused, sent again and closed. The two sends lead to opposite ends, so both paths run on the
// same typed text.
TEST_F(SourceReaderTest, AddingAVersionWaitsForANewTextSendsItAsTypedAndClosesOnlyOnSuccess)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    QTest::mouseClick(reader->settings()->addVersionButton(), Qt::LeftButton);
    run();
    ASSERT_TRUE(reader->revising());
    // The popover goes away by itself after a success, so it is watched through a QPointer; a
    // plain pointer would dangle at the end of the test.
    QPointer<app::ReviseSourcePopover> popover = reader->revisePopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->content(), *readerDetail().content) << "it starts from the current text";
    app::StyledButton* save = popover->saveButton();
    EXPECT_FALSE(save->isEnabled()) << "the current text adds nothing";
    // It opens heard by its title, which names the version it adds, and Return saves.
    EXPECT_EQ(accessibleRead(*popover).name, "Add version " + QString::number(readerDetail().currentVersion->number + 1));
    EXPECT_EQ(pressKeys(*save), QStringList{QStringLiteral("Return")});

    QPlainTextEdit* editor = popover->editor()->editor();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_TRUE(popover->editor()->promptShown());
    EXPECT_FALSE(save->isEnabled()) << "an empty text adds nothing";
    // Two separate rules meet here. The prompt depends on the text being empty, while saving needs
    // something other than blanks, so a single space hides the prompt and leaves the button off.
    QTest::keyClick(editor, Qt::Key_Space);
    EXPECT_FALSE(popover->editor()->promptShown()) << "a blank is already text";
    EXPECT_FALSE(save->isEnabled()) << "but blanks add nothing";
    // The space typed before stays in front and Return adds a line break, so the text now begins
    // and ends with white space on purpose for the check of what is sent.
    QTest::keyClicks(editor, QStringLiteral("Gates open at six."));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(save->isEnabled());
    QTest::keyClicks(popover->noteField()->lineEdit(), QStringLiteral("  After the call  "));

    QTest::mouseClick(save, Qt::LeftButton);
    // Checked before run, so the button must change on the click itself and not when the request
    // goes out.
    EXPECT_EQ(save->text().toStdString(), "Adding");
    EXPECT_FALSE(app::looksEnabled(*save));
    run();
    const auto sent = transport->heldRequest(HTTPMethod::post, "knowledge/sources/12/revise");
    ASSERT_TRUE(sent);
    // The content goes out exactly as typed, with its leading space and final line break. The note
    // is trimmed: "  After the call  " becomes "After the call".
    EXPECT_EQ(sent->body, R"({"content":" Gates open at six.\n","note":"After the call"})");

    // Refused: the popover stays with what was typed.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/sources/12/revise", refusal("Too long.")));
    answerReloads();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(reader->revising());
    // A refusal must not cost the user the text, and the button has to be ready for another try
    // with it.
    EXPECT_EQ(popover->content(), " Gates open at six.\n");
    EXPECT_EQ(save->text().toStdString(), "Add version");
    EXPECT_TRUE(save->isEnabled());

    // Sends the same text again without touching the editor, which works only because the refusal
    // left it in place.
    popover->press();
    run();
    auto revised = readerDetail();
    revised.currentVersion->number = 4;
    revised.content = " Gates open at six.\n";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/sources/12/revise", 200, sourceAnswer(revised)));
    answerReloads();
    // The popover is removed by a deferred delete, which processEvents does not carry out here.
    // Without this line the QPointer would still be set and the next check would fail.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popover) << "a saved version closes the popover";
    EXPECT_FALSE(reader->revising());
    EXPECT_EQ(toastMessages().back(), "Version added. Earlier citations still point at what was read.");
}

// Pressed from the keyboard, Add version keeps it while the version goes, heard busy, and Return
// there sends nothing more; refused, the keyboard is still on it, ready to try again.
TEST_F(SourceReaderTest, AddVersionPressedFromTheKeyboardKeepsItWhileTheVersionGoes)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    QTest::mouseClick(reader->settings()->addVersionButton(), Qt::LeftButton);
    run();
    QPointer<app::ReviseSourcePopover> popover = reader->revisePopover();
    ASSERT_TRUE(popover);
    // Any text added to the current one makes it a new version, so this is enough to enable the
    // button.
    QTest::keyClicks(popover->editor()->editor(), QStringLiteral(" Gates open at six."));
    app::StyledButton* save = popover->saveButton();
    ASSERT_TRUE(pressWithKeyboard(*save));
    run();
    // The second argument says whether the button should be heard as busy: true while the request
    // is out and false after the refusal.
    EXPECT_TRUE(keyboardKeptOn(*save, true));
    // Both keys that can press a button are tried while the first request is still unanswered. The
    // count of 1 below covers the whole test, so a second request from either would show.
    QTest::keyClick(save, Qt::Key_Return);
    QTest::keyClick(save, Qt::Key_Space);
    run();
    EXPECT_EQ(sent(HTTPMethod::post, "knowledge/sources/12/revise"), 1u);

    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/sources/12/revise", refusal("Too long.")));
    answerReloads();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(keyboardKeptOn(*save, false));
}

// The details hold either a link or a plain text for the original, and the scheme of the address
// decides which. Both accessors are checked each time, so showing the two together would fail.
TEST_F(SourceReaderTest, TheOriginalOpensOnlyAsAnHttpLinkAnyOtherAddressIsShownAsText)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    ASSERT_NE(reader->settings()->originalLink(), nullptr);
    EXPECT_EQ(reader->settings()->originalText(), nullptr);
    QTest::mouseClick(reader->settings()->originalLink(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://drive.example.com/calls/kickoff")));

    for (const char* unsafe : {"javascript:alert(document.cookie)", "file:///home/user/.ssh/id_rsa", "smb://share/x"}) {
        SCOPED_TRACE(unsafe);
        auto detail = readerDetail();
        detail.originUrl = unsafe;
        // Stored under the open reader, so the link from the first record has to turn into text,
        // and the text has to follow each further address.
        hold(detail);
        ASSERT_EQ(reader->settings()->originalLink(), nullptr);
        ASSERT_NE(reader->settings()->originalText(), nullptr);
        EXPECT_EQ(reader->settings()->originalText()->text().toStdString(), unsafe);
        // Called directly although there is no link to press: the method itself must refuse such
        // an address, whichever control calls it.
        reader->settings()->openOriginal();
    }
    EXPECT_EQ(opened.size(), 1u) << "nothing else is handed to the desktop";
}

// The same two commands are reached in two ways, through the context menu and through the
// accessible actions, and must put the same text on the clipboard.
TEST_F(SourceReaderTest, APassageCopiesItsReferenceOrItsTextWithTheReference)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    app::PassageRow* row = reader->passageRow(122);
    ASSERT_NE(row, nullptr);
    // The menu is made without a parent, so the unique_ptr is its owner.
    std::unique_ptr<QMenu> menu(row->makeContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text().toStdString(), "Copy reference S-12 v3 \u00B7 \u00B62");
    // The second entry copies the passage's text, a line break, a dash and the reference, so that
    // a pasted quotation carries its source.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(app::Clipboard::plainText(),
              "Departures stay in yellow on black. Nobody sets the clock in italics.\n\u2014 S-12 v3 \u00B7 \u00B62");
    menu->actions().at(0)->trigger();
    EXPECT_EQ(app::Clipboard::plainText(), "S-12 v3 \u00B7 \u00B62");

    // The keyboard reaches the row, which a screen reader hears by its reference (its mark said as a
    // word) and its text, with both commands beside its reading.
    EXPECT_TRUE(row->focusPolicy() & Qt::TabFocus);
    // What is drawn as a dot and a paragraph sign is spoken in words: the reference ending in the
    // sign and 2 is heard as "S-12 v3, paragraph 2".
    EXPECT_EQ(accessibleRead(*row).name.toStdString(),
              "Passage S-12 v3, paragraph 2, 00:07:45, Departures stay in yellow on black. Nobody sets the clock in italics.");
    // The reference copied from the menu is still on the clipboard. Unless it is overwritten, the
    // last check of this test would pass even if doAction copied nothing.
    app::Clipboard::copyPlainText("");
    auto* actions = QAccessible::queryAccessibleInterface(row)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // Offered by name, the reference's mark is said as its word, where the menu shows it, and the
    // dot drawn between its parts is no word either.
    const QString copyReference = QStringLiteral("Copy reference S-12 v3, paragraph 2");
    EXPECT_TRUE(actions->actionNames().contains(copyReference));
    EXPECT_TRUE(actions->actionNames().contains(menu->actions().at(1)->text()));
    // Actions are run by name, so the name has to match the offered one exactly. The clipboard
    // still gets the reference as drawn, not as spoken.
    actions->doAction(copyReference);
    EXPECT_EQ(app::Clipboard::plainText(), "S-12 v3 \u00B7 \u00B62");
}

// The row's menu opens from the keyboard, by Shift+F10 as by the menu key, beside the row.
TEST_F(SourceReaderTest, APassagesMenuOpensFromTheKeyboard)
{
    hold(readerDetail());
    auto reader = open({12, std::nullopt});
    app::PassageRow* row = reader->passageRow(122);
    ASSERT_NE(row, nullptr);
    // An open menu is a window of its own, so it is searched for among the top-level widgets. Null
    // means that no menu is showing.
    const auto shownMenu = []() -> QMenu* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) return menu;
        return nullptr;
    };
    // The order matters: the first pass opens a menu and closes it again, so a menu found in the
    // second pass could only come from F10 alone.
    for (const QKeyCombination key : {QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), QKeyCombination(Qt::Key_F10)}) {
        row->setFocus();
        QTest::keyClick(row, key.key(), key.keyboardModifiers());
        QMenu* menu = shownMenu();
        if (key.keyboardModifiers() != Qt::ShiftModifier) {
            EXPECT_EQ(menu, nullptr) << "F10 alone opens nothing";
            continue;
        }
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions().at(0)->text().toStdString(), "Copy reference S-12 v3 \u00B7 \u00B62");
        // A menu's position is in screen coordinates, so it is mapped into the row before it is
        // compared with the row's rectangle.
        EXPECT_TRUE(row->rect().contains(row->mapFromGlobal(menu->pos()))) << "it opens by the row";
        menu->close();
    }
}

// The decisions pane's citation chips open the installed reader on the sample data.
class SourceReaderSampleTest : public SampleGalleryTest {
protected:
    void TearDown() override
    {
        // The hook is shared by the whole program and not held by the fixture. If it stayed set,
        // tests that run later would start with a reader installed.
        app::knowledgeSourceSheet() = nullptr;
        SampleGalleryTest::TearDown();
    }
};

// Two panes are built for the same decision, one before the reader is installed and one after. The
// first has chips that cannot be pressed; the second is pressed to open the reader.
TEST_F(SourceReaderSampleTest, ACitationChipOpensTheReaderOnTheCitedPassageOnceTheReaderIsInstalled)
{
    const auto found = citingInboxItem(*model->store());
    ASSERT_TRUE(found);
    const KnowledgeCitation citation = found->knowledgeItem->citations.front();

    // Cleared here too, so the first half holds even if something run earlier left a reader
    // installed.
    app::knowledgeSourceSheet() = nullptr;
    auto before = std::make_unique<app::KnowledgeDecision>(*model, *found, *found->knowledgeItem);
    ASSERT_FALSE(before->chips().empty());
    EXPECT_FALSE(before->chips().front()->isEnabled()) << "no reader, no press";

    app::installSourceReader();
    QWidget window;
    window.resize(720, 720);
    // A new pane is built after the installation, and its chip is the one expected to be enabled.
    // The window owns the pane, which is why a plain new is enough.
    auto* pane = new app::KnowledgeDecision(*model, *found, *found->knowledgeItem, &window);
    pane->resize(700, 700);
    window.show();
    run();
    app::CitationChip* chip = pane->chips().front();
    ASSERT_TRUE(chip->isEnabled());
    QTest::mouseClick(chip, Qt::LeftButton);
    run();
    // The reader is looked for below the window that holds the pane, so it has to open as part of
    // that window.
    auto* reader = window.findChild<app::SourceReader*>();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->isVisible());
    EXPECT_EQ(reader->focus(), (app::SourceFocus{citation.sourceId, citation.passageId}));
    EXPECT_EQ(reader->state(), app::SourceReaderState::reading);
    // Past the 190 ms at which the reader marks a cited passage; the passage to be marked is the
    // one named by the pressed chip.
    advance(200ms);
    EXPECT_EQ(reader->marked(), citation.passageId);
    EXPECT_GE(reader->settings()->versionRows().size(), 2u);
    EXPECT_NE(reader->settings()->originalLink(), nullptr);
    // A passage row and a version row are each heard as one line, not again text by text.
    ASSERT_TRUE(citation.passageId);
    std::vector<QWidget*> rows{reader->passageRow(*citation.passageId)};
    for (auto* version : reader->settings()->versionRows()) rows.push_back(version);
    for (QWidget* row : rows) {
        ASSERT_NE(row, nullptr);
        auto* read = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(read, nullptr);
        // A child here would be a label inside the row offered separately, and a screen reader
        // would then read the same text twice.
        EXPECT_EQ(read->childCount(), 0) << row->objectName().toStdString();
        EXPECT_FALSE(read->text(QAccessible::Name).isEmpty()) << row->objectName().toStdString();
    }
    // The current version, told on screen by its badge's colours alone, is heard as current.
    std::vector<bool> heardCurrent, current;
    for (auto* version : reader->settings()->versionRows()) {
        // The commas are part of the search, so the word has to stand as an item of its own in the
        // name and not within another phrase.
        heardCurrent.push_back(accessibleRead(*version).name.contains(QStringLiteral(", current, ")));
        current.push_back(version->current());
    }
    // Makes sure that some version is current. Without it, the comparison of the two lists would
    // also pass if both were false throughout.
    EXPECT_NE(std::find(current.begin(), current.end(), true), current.end());
    EXPECT_EQ(heardCurrent, current);
    // Closes the reader and runs what that queues while the window and the pane still exist.
    reader->dismiss();
    run();
}

} // namespace
} // namespace kestrove::test
