/*
 * Drives the share sheet as a user would, with clicks and keys, against a transport whose replies
 * each test gives by hand. Opening the sheet posts for a draft, a button or Return sends a patch,
 * and the reply comes back through the store to the sheet, so a test opens, answers the draft,
 * acts, then answers or refuses the save. Later tests step the animations frame by frame and
 * compare what is drawn. The fixture's window owns the sheet, which can be deleted while a test
 * still points at it.
 */
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Requests/ShareRows.h"
#include "Kestrove/Requests/ShareWithClientSheet.h"
#include "Kestrove/Requests/SheetTextEditor.h"
#include "Kestrove/Shell/RootView.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/SampleTransport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Requests/RequestSheetsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Both paths name Task 60, the id that open() gives to the store and to the sheet; all of them
// have to change together.
constexpr const char* shareSheetPath = "tasks/60/concourse_share";
constexpr const char* shareDraftPath = "tasks/60/concourse_share/draft";

class ShareWithClientSheetTest : public RequestSheetTest {
protected:
    // Parent of the sheets that open() shows, so resetting it destroys a sheet that is still open.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    void SetUp() override
    {
        RequestSheetTest::SetUp();
        window->resize(900, 900);
        window->show();
    }

    void TearDown() override
    {
        // The window goes first, taking any open sheet with it, while the model that sheet was
        // given is still in place.
        window.reset();
        RequestSheetTest::TearDown();
    }

    // Opens the sheet for Task 60 and leaves its draft request waiting for answerDraft(). With a
    // share held the editor shows at once; with nullopt nothing is stored and the loading face
    // shows, provided no earlier share for the Task is left in the store. The result is a QPointer
    // because closing the sheet can delete it, and it then reads as null.
    QPointer<app::ShareWithClientSheet> open(std::optional<ConcourseShare> held = requestSheetShare())
    {
        // Stored before the sheet is made, so the sheet finds the share as it opens instead of
        // receiving it later as an update.
        if (held) model->store()->storeConcourseShare(*held, 60);
        QPointer<app::ShareWithClientSheet> sheet = app::showShareWithClientSheet(*model, {60, 12}, window.get());
        // Qt reports a focus widget only within the active window, so the focus checks and key
        // presses need the sheet active before a test goes on.
        QApplication::setActiveWindow(sheet);
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        run();
        return sheet;
    }

    static std::string shareJSON(const ConcourseShare& share)
    {
        // Wraps the encoded share under the key that replies carry it in; both the draft and the
        // save are answered in this shape.
        return R"({"concourse_share":)" + writeJSON(coding::encodeValue(share)) + "}";
    }

    // A shown thumbnail of the picture `pictureId` and a plain picture of `colour` loaded in it.
    std::unique_ptr<app::ShareThumbnail> shownThumbnail(std::int64_t pictureId, QImage& image, Qt::GlobalColor colour)
    {
        TimelinePicture picture;
        picture.id = pictureId;
        picture.filename = "board.png";
        auto thumbnail = std::make_unique<app::ShareThumbnail>(*model, 60, picture);
        thumbnail->show();
        // The picture goes back to the caller and is not given to the thumbnail here. The test
        // calls loaded() itself, and can first look at the thumbnail without a picture. The size
        // puts the middle at (22, 14), the pixel that the tests read.
        image = QImage(44, 28, QImage::Format_ARGB32);
        image.fill(colour);
        return thumbnail;
    }
    // Answers the waiting draft request, then runs the pending work so that the share has reached
    // the sheet when this returns. It fails the test if no such request was sent.
    void answerDraft(const ConcourseShare& share)
    {
        EXPECT_TRUE(transport->respond(HTTPMethod::post, shareDraftPath, 200, shareJSON(share)));
        run();
    }

    // The same for a save: the patch must already have been sent, so a test presses a button and
    // calls run() first.
    void answerSave(const ConcourseShare& share)
    {
        EXPECT_TRUE(transport->respond(HTTPMethod::patch, shareSheetPath, 200, shareJSON(share)));
        run();
    }
};

TEST_F(ShareWithClientSheetTest, AHeldShareShowsAtOnceAndANewerOneReplacesOnlyUneditedText)
{
    auto sheet = open();
    ASSERT_TRUE(sheet->headlineField());
    EXPECT_TRUE(sheet->editor()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->loading()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->headlineField()->text(), QStringLiteral("Gate changes show at once"));
    EXPECT_EQ(sheet->steps()->text(), QStringLiteral("Open the departures board\nChange a gate in the test desk"));
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Share with Harbour Hotels"));
    EXPECT_EQ(sheet->secondaryButton()->text(), QStringLiteral("Keep it internal"));
    // A held share does not spare the request: the sheet shows what it has and still asks for the
    // newest draft, once.
    EXPECT_EQ(transport->requests(HTTPMethod::post, shareDraftPath).size(), 1U);

    auto newer = requestSheetShare();
    newer.headline = "Gates change in seconds";
    // Nothing has been typed yet, so the newer headline takes the place of the one shown.
    answerDraft(newer);
    EXPECT_EQ(sheet->headlineField()->text(), QStringLiteral("Gates change in seconds"));

    // One typed character makes the draft differ from what filled it. From here a newer share must
    // leave the text alone, although the store already holds "Written again".
    QTest::keyClicks(sheet->headlineField(), QStringLiteral("!"));
    newer.headline = "Written again";
    model->store()->storeConcourseShare(newer, 60);
    run();
    EXPECT_EQ(sheet->headlineField()->text(), QStringLiteral("Gates change in seconds!"));
}

TEST_F(ShareWithClientSheetTest, TheSheetIsNamedByItsTitleHeardOnceTheCardLabelIsAHeadingAndPlaceholdersAreNotReadAgain)
{
    auto sheet = open();
    ASSERT_TRUE(sheet->steps());
    // The sheet is announced by its question as it opens, not by the card's label.
    EXPECT_EQ(accessibleRead(*sheet).name, QStringLiteral("Show this to Harbour Hotels? They see nothing until you share it."));
    // Emptied, so that their placeholders show.
    sheet->bodyField()->clear();
    sheet->steps()->setText(QString());
    expectReadings({
        // Its question is the sheet's name: not read again after it.
        {sheet->titleLabel(), "hidden"},
        {sheet->findChild<QWidget*>(QStringLiteral("shareCardLabel")), "heading: What the client will read"},
        {sheet->bodyField(), "field: What changed, in a few sentences"},
        {sheet->bodyField()->placeholder(), "hidden"},
        {sheet->steps()->editor(), "field: Steps to try"},
        {sheet->steps()->editor()->placeholder(), "hidden"},
    });
    // Named by its placeholder, the body does not tell it again.
    EXPECT_EQ(accessibleRead(*sheet->bodyField()).description, QString());
}

// A new picture arriving from the store must update the picture row in place. Building the fields
// again would lose the focus, the cursor and the text being typed.
TEST_F(ShareWithClientSheetTest, ANewPictureLeavesTheFieldBeingTypedInItsFocusAndCursor)
{
    auto sheet = open();
    ASSERT_TRUE(sheet->tryField());
    QPointer<QLineEdit> tryURL = sheet->tryField();
    QPointer<QLineEdit> headline = sheet->headlineField();
    QPointer<QLineEdit> caption = sheet->captionField();
    tryURL->setFocus();
    // Selecting everything makes the typed address replace whatever the field held.
    tryURL->selectAll();
    QTest::keyClicks(tryURL, QStringLiteral("https://test.example"));
    tryURL->setCursorPosition(8);

    auto newer = requestSheetShare();
    newer.picture->id = 78;
    newer.picture->caption = "A newer board";
    model->store()->storeConcourseShare(newer, 60);
    run();
    ASSERT_TRUE(sheet);
    // The pointers are compared, not the texts: a new field with the same words would fail here.
    EXPECT_EQ(sheet->tryField(), tryURL.data());
    EXPECT_EQ(sheet->headlineField(), headline.data());
    ASSERT_TRUE(tryURL);
    EXPECT_TRUE(tryURL->hasFocus());
    EXPECT_EQ(tryURL->text(), QStringLiteral("https://test.example"));
    EXPECT_EQ(tryURL->cursorPosition(), 8);
    EXPECT_EQ(sheet->captionField(), caption.data()) << "the new picture shows in the same row";
    const auto* thumbnail = sheet->thumbnail();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->accessibleName(), QStringLiteral("A newer board"));
}

TEST_F(ShareWithClientSheetTest, WhileClaudeWritesOnlyKeepingItInternalWorks)
{
    auto writing = requestSheetShare();
    writing.writing = true;
    // The headline is empty while the text is being written, so the words checked at the end can
    // come only from the later answer.
    writing.headline = "";
    auto sheet = open(writing);
    EXPECT_EQ(sheet->note()->text(), QStringLiteral("Claude is writing what the client will read…"));
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->secondaryButton()->isEnabled());
    EXPECT_FALSE(sheet->headlineField()->isEnabled());
    EXPECT_FALSE(sheet->tryField()->isEnabled());

    auto written = requestSheetShare();
    // The answer has writing off again, which both fills the fields and enables them and the
    // default button, with no further action from the user.
    answerDraft(written);
    EXPECT_EQ(sheet->headlineField()->text(), QStringLiteral("Gate changes show at once"));
    EXPECT_TRUE(sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->headlineField()->isEnabled());
}

TEST_F(ShareWithClientSheetTest, SharingUneditedSendsSharedAloneAndSavingSendsTheChangedKeys)
{
    auto sheet = open();
    answerDraft(requestSheetShare());
    sheet->primaryButton()->click();
    run();
    // The whole body is compared, so an unedited headline or step that was sent along would fail.
    EXPECT_EQ(lastBody(HTTPMethod::patch, shareSheetPath), nlohmann::json({{"shared", true}}));
    EXPECT_TRUE(sheet->sending());
    EXPECT_FALSE(app::looksEnabled(*sheet->primaryButton())) << "held while it goes, the keyboard on it";
    // Escape must not close the sheet while the save is on its way.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    answerSave(requestSheetShare(true));
    answerHeldReads();
    // After the save the sheet may be hidden or already deleted, and the pointer has to be tested
    // before it is used.
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Shared with Harbour Hotels."});

    // Lets Qt carry out the deletion of the closed sheet before a second one opens on the same
    // window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheet = open(requestSheetShare(true));
    answerDraft(requestSheetShare(true));
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(sheet->secondaryButton()->text(), QStringLiteral("Cancel"));
    // Edits of a share that the client can already see: the headline and the steps are trimmed,
    // and the blank line is dropped.
    sheet->headlineField()->setText(QStringLiteral("  Gates change at once "));
    sheet->steps()->setText(QStringLiteral(" Open the board\n\n"));
    // Return in a field acts as the default button, here Save.
    QTest::keyClick(sheet->headlineField(), Qt::Key_Return);
    run();
    // The body and the other untouched fields are absent. The shared flag is sent even though the
    // share is shared already, since saving adds it as sharing does.
    EXPECT_EQ(lastBody(HTTPMethod::patch, shareSheetPath),
              nlohmann::json(
                  {{"headline", "Gates change at once"}, {"steps", {"Open the board"}}, {"shared", true}}));
    answerSave(requestSheetShare(true));
    answerHeldReads();
    EXPECT_EQ(toastTexts().back(), "Saved. Harbour Hotels sees it now.");
}

// What sent the share from the keyboard, its button or Return in a field, keeps the keyboard while
// the share goes, looking and acting disabled, so the outcome is read from there.
TEST_F(ShareWithClientSheetTest, WhatSentTheShareKeepsTheKeyboardWhileItGoes)
{
    auto sheet = open();
    answerDraft(requestSheetShare());
    // Pressed from the keyboard and not with click(), because the focus has to be on the button
    // for this test to mean anything.
    ASSERT_TRUE(pressWithKeyboard(*sheet->primaryButton()));
    run();
    ASSERT_TRUE(sheet->sending());
    EXPECT_EQ(QApplication::focusWidget(), sheet->primaryButton());
    EXPECT_FALSE(app::looksEnabled(*sheet->primaryButton()));
    EXPECT_FALSE(app::looksEnabled(*sheet->secondaryButton()));
    // A read-only refusal belongs to no field, so the focus stays on the button. A refused
    // headline would move it to the headline field.
    refuse(HTTPMethod::patch, shareSheetPath, SampleTransport::readOnlyCode, SampleTransport::readOnlyMessage);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(QApplication::focusWidget(), sheet->primaryButton());
    EXPECT_TRUE(app::looksEnabled(*sheet->primaryButton()));

    sheet->headlineField()->setFocus();
    QTest::keyClick(sheet->headlineField(), Qt::Key_Return);
    run();
    ASSERT_TRUE(sheet->sending());
    // The field that sent the share keeps the focus. It can't be disabled outright, since Qt takes
    // the focus from a disabled widget, so it just looks and acts disabled.
    EXPECT_EQ(QApplication::focusWidget(), sheet->headlineField());
    EXPECT_FALSE(app::looksEnabled(*sheet->headlineField()));
    EXPECT_FALSE(sheet->tryField()->isEnabled()) << "what the keyboard is not in is disabled as it was";
}

// The keyboard on the default button as Claude starts writing the text again keeps it there, heard
// busy and taking no press, until the text is written.
TEST_F(ShareWithClientSheetTest, TheKeyboardOnTheDefaultStaysWhileClaudeWrites)
{
    auto sheet = open();
    sheet->primaryButton()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), sheet->primaryButton());
    auto writing = requestSheetShare();
    writing.writing = true;
    // The answer says that writing has begun again, while the focus is already on the default
    // button.
    answerDraft(writing);
    EXPECT_TRUE(keyboardKeptOn(*sheet->primaryButton(), true));
    // Space goes to the button itself and Return to the sheet, the two ways a keyboard could press
    // the default. Neither may send a patch.
    QTest::keyClick(sheet->primaryButton(), Qt::Key_Space);
    QTest::keyClick(sheet, Qt::Key_Return);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, shareSheetPath), 0u);

    model->store()->storeConcourseShare(requestSheetShare(), 60);
    run();
    EXPECT_TRUE(keyboardKeptOn(*sheet->primaryButton(), false));
}

// The keyboard on the loading face's Cancel as the text arrives: that Cancel goes, and the keyboard
// lands on the editor's default button (on the one beside it while Claude still writes and the
// default cannot share), not in a field, which takes the focus only after a refusal.
TEST_F(ShareWithClientSheetTest, TheKeyboardOnTheLoadingCancelLandsOnAButtonAsTheTextArrives)
{
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "writing" : "written");
        // The first pass leaves a share in the store. Without this the second would open straight
        // on the editor and have no loading face to test.
        model->store()->setConcourseShares({});
        auto sheet = open(std::nullopt);
        ASSERT_TRUE(sheet->loading()->isVisibleTo(sheet));
        QWidget* cancel = sheet->loading()->findChild<QWidget*>(QStringLiteral("shareLoadingCancel"));
        ASSERT_TRUE(cancel);
        cancel->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), cancel);
        auto share = requestSheetShare();
        share.writing = writing;
        answerDraft(share);
        ASSERT_TRUE(sheet->editor() && sheet->editor()->isVisibleTo(sheet));
        // While Claude writes the default is disabled and cannot take the focus, so it goes to the
        // button beside it.
        EXPECT_EQ(QApplication::focusWidget(), writing ? sheet->secondaryButton() : sheet->primaryButton())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        sheet->close();
        run();
    }
}

TEST_F(ShareWithClientSheetTest, KeepingItInternalSendsNothingUneditedAndNeverShared)
{
    auto sheet = open();
    answerDraft(requestSheetShare());
    sheet->secondaryButton()->click();
    run();
    // Nothing was edited, so the sheet closes without a request.
    EXPECT_TRUE(transport->requests(HTTPMethod::patch, shareSheetPath).empty());
    EXPECT_TRUE(!sheet || !sheet->isVisible());

    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sheet = open();
    answerDraft(requestSheetShare());
    sheet->pictureToggle()->click();
    // A picture left out stays visible but dimmed to 0.4, and its caption field goes, as there is
    // nothing left to caption.
    EXPECT_DOUBLE_EQ(sheet->thumbnail()->shownOpacity(), 0.4);
    EXPECT_FALSE(sheet->captionField()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->pictureToggle()->text(), QStringLiteral("Show it"));
    // Segment 1 is the maintenance choice, which shows one line and so hides the body.
    sheet->shownAs()->segment(1)->click();
    EXPECT_FALSE(sheet->bodyField()->isVisibleTo(sheet));
    sheet->secondaryButton()->click();
    run();
    // Two choices were changed and two keys are sent. The hidden caption and body are not sent as
    // cleared, and no shared key appears.
    EXPECT_EQ(lastBody(HTTPMethod::patch, shareSheetPath),
              nlohmann::json({{"show_picture", false}, {"shown_as", "maintenance"}}));
    answerSave(requestSheetShare());
    answerHeldReads();
    // Even a successful save is silent when the share is kept internal.
    EXPECT_TRUE(toastTexts().empty());
}

TEST_F(ShareWithClientSheetTest, HeadlineAndTryAddressRefusalsShowInPlaceAndGoOnEditing)
{
    auto sheet = open();
    answerDraft(requestSheetShare());
    // A blank headline is trimmed to an empty one and sent, not stopped in the sheet; the refusal
    // comes with the reply.
    sheet->headlineField()->setText(QStringLiteral("   "));
    sheet->secondaryButton()->click();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::patch, shareSheetPath), nlohmann::json({{"headline", ""}}));
    refuse(HTTPMethod::patch, shareSheetPath, "headline_missing", "Write a headline.");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->headlineRefusal()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->card()->refused());
    // A refused field takes the focus so that typing can go on at once, and the first key clears
    // both the line and the card's refused look.
    EXPECT_EQ(QApplication::focusWidget(), sheet->headlineField());
    QTest::keyClicks(sheet->headlineField(), QStringLiteral("G"));
    EXPECT_FALSE(sheet->headlineRefusal()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->card()->refused());

    sheet->tryField()->setText(QStringLiteral("not an address"));
    sheet->secondaryButton()->click();
    run();
    refuse(HTTPMethod::patch, shareSheetPath, "try_url_invalid", "Use a full web address.");
    EXPECT_TRUE(sheet->tryRefusal()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->tryFrame()->refused());
    EXPECT_EQ(QApplication::focusWidget(), sheet->tryField());
    // The refused address stays as typed, to be corrected instead of entered again.
    EXPECT_EQ(sheet->tryField()->text(), QStringLiteral("not an address"));
    // Both refusals were shown beside their fields, so neither is repeated as a toast.
    EXPECT_TRUE(toastTexts().empty());

    sheet->secondaryButton()->click();
    run();
    // This refusal names no field. It goes to a toast, and the address's earlier refusal is gone
    // because the same address was sent again.
    refuse(HTTPMethod::patch, shareSheetPath, SampleTransport::readOnlyCode, SampleTransport::readOnlyMessage);
    EXPECT_FALSE(sheet->tryRefusal()->isVisibleTo(sheet));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{std::string(SampleTransport::readOnlyMessage)});
}

TEST_F(ShareWithClientSheetTest, ADraftThatFailsWithNoShareSaysSoAndIsReported)
{
    auto sheet = open(std::nullopt);
    EXPECT_TRUE(sheet->loading()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->loadFailed());
    app::ProgressSpinner* spinner = nullptr;
    // The spinner has no accessor on the sheet, so it is found by its type among the children of
    // the loading face.
    for (auto* child : sheet->loading()->findChildren<QWidget*>())
        if (auto* turning = dynamic_cast<app::ProgressSpinner*>(child)) spinner = turning;
    ASSERT_NE(spinner, nullptr);
    QPointer<QWidget> spinnerBox(spinner->parentWidget());
    // Noted before the refusal, to show that the spinner's box does not move while it fades.
    const QRect stood = spinnerBox->geometry();
    refuse(HTTPMethod::post, shareDraftPath, "not_complete", "The Task isn't complete.");
    // The spinner fades out where it stood over the same quick motion, then is hidden in its place.
    ASSERT_TRUE(spinnerBox);
    EXPECT_TRUE(spinnerBox->isVisibleTo(sheet));
    EXPECT_EQ(spinnerBox->geometry(), stood);
    // Its own look change, not the spinner's turning.
    EXPECT_EQ(lookChangeDurations(*spinnerBox), std::vector<int>{120});
    // Halfway the opacity must lie strictly between 0 and 1; a box that vanished at once or stayed
    // until the end would fail one of the two checks.
    stepLookChanges(*spinnerBox, 0.5);
    EXPECT_GT(app::motionLookOf(*spinnerBox).opacity, 0);
    EXPECT_LT(app::motionLookOf(*spinnerBox).opacity, 1);
    stepLookChanges(*spinnerBox, 1);
    EXPECT_FALSE(spinnerBox->isVisibleTo(sheet));
    // The box is hidden but still held by the layout, not taken out of it.
    EXPECT_GE(sheet->loading()->layout()->indexOf(spinnerBox), 0);
    EXPECT_TRUE(sheet->loadFailed());
    EXPECT_TRUE(sheet->loading()->isVisibleTo(sheet));
    // The failure line fades in where the spinner was, on the field animation.
    app::RefusalLine* line = nullptr;
    for (auto* child : sheet->loading()->findChildren<QWidget*>())
        if (auto* refusal = dynamic_cast<app::RefusalLine*>(child)) line = refusal;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisibleTo(sheet));
    EXPECT_EQ(app::motionLookOf(*line).opacity, 0);
    EXPECT_EQ(runningDurations(*line), std::vector<int>{120});
    stepMotions(*line, 1);
    EXPECT_EQ(app::motionLookOf(*line), app::MotionLook{});
    // The failure is told twice, by the line in the sheet and by a toast with the reply's own
    // message.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"The Task isn't complete."});
    // A share that reaches the store later still opens the editor.
    model->store()->storeConcourseShare(requestSheetShare(), 60);
    run();
    EXPECT_FALSE(sheet->loading()->isVisibleTo(sheet));
    ASSERT_TRUE(sheet->editor());
    EXPECT_TRUE(sheet->editor()->isVisibleTo(sheet));
}

// The body's words are soft ink under the headline's ink. While the share goes, sent from its button
// or from a field the keyboard stays in, every field reads as unavailable, and so do the choice of
// how it shows and the link beside the buttons; a failure gives them their inks back.
TEST_F(ShareWithClientSheetTest, TheBodyIsSoftInkAndWhileTheShareGoesEveryControlIsDrawnUnavailable)
{
    auto sheet = open();
    answerDraft(requestSheetShare());
    // The colours are resolved for this sheet, so the expected inks follow the appearance it is
    // drawn in.
    const QColor ink = app::resolve(Tokens::Palette::text1, *sheet);
    const QColor softInk = app::resolve(Tokens::Palette::text2, *sheet);
    const QColor unavailable = app::resolve(Tokens::Palette::text4, *sheet);
    // Each widget is paired with the ink it has when available. The unavailable ink is the same
    // for all of them, so the second check below ignores the pair's colour.
    const std::vector<std::pair<QWidget*, QColor>> fields{{sheet->headlineField(), ink},
                                                          {sheet->bodyField(), softInk},
                                                          {sheet->captionField(), ink},
                                                          {sheet->tryField(), ink},
                                                          {sheet->steps()->editor(), ink},
                                                          {sheet->shownAs()->segment(1), softInk}};
    // Compares the darkest pixel really drawn and not the palette, since a style could ignore the
    // palette. The gap of 16 leaves room for softened glyph edges.
    const auto drawnAvailable = [&] {
        for (const auto& [field, drawn] : fields)
            EXPECT_LE(inkGap(darkestDrawnInk(*field), drawn), 16) << field->objectName().toStdString();
    };
    const auto drawnUnavailable = [&] {
        for (const auto& [field, drawn] : fields)
            EXPECT_LE(inkGap(darkestDrawnInk(*field), unavailable), 16) << field->objectName().toStdString();
    };
    auto* link = sheet->findChild<app::SeeInConcourseLink*>();
    ASSERT_NE(link, nullptr);
    // The link is measured against its own first drawing, as it has no fixed ink in the list
    // above.
    const int linkShown = darkestDrawnInk(*link).lightness();
    drawnAvailable();

    ASSERT_TRUE(pressWithKeyboard(*sheet->primaryButton()));
    run();
    ASSERT_TRUE(sheet->sending());
    drawnUnavailable();
    // A fainter link has a lighter darkest pixel, so its lightness must rise by more than 60 while
    // the share goes.
    EXPECT_GT(darkestDrawnInk(*link).lightness(), linkShown + 60);
    refuse(HTTPMethod::patch, shareSheetPath, SampleTransport::readOnlyCode, SampleTransport::readOnlyMessage);
    ASSERT_TRUE(sheet);
    drawnAvailable();
    // The exact value returns after the refusal, with no tolerance, as the link is drawn again
    // just as it was.
    EXPECT_EQ(darkestDrawnInk(*link).lightness(), linkShown);

    // The second way to send. The field that keeps the focus is not truly disabled, so its faint
    // ink has to come from its look, where the other fields can get it from being disabled.
    sheet->headlineField()->setFocus();
    QTest::keyClick(sheet->headlineField(), Qt::Key_Return);
    run();
    ASSERT_TRUE(sheet->sending());
    EXPECT_EQ(QApplication::focusWidget(), sheet->headlineField());
    drawnUnavailable();
}

TEST_F(ShareWithClientSheetTest, ASaveThatEndsAfterTheSheetClosedStillShowsItsToast)
{
    auto sheet = open();
    answerDraft(requestSheetShare());
    sheet->primaryButton()->click();
    run();
    // Destroys the sheet with its window while the patch is still waiting for an answer.
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sheet);
    answerSave(requestSheetShare(true));
    answerHeldReads();
    // The toast is raised although the sheet is gone, so finishing a save must not depend on the
    // sheet being alive.
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Shared with Harbour Hotels."});
}

// The model's share request decides which sheet the root view shows, and closing the sheet writes
// back to the model. Both directions are followed here.
TEST_F(ShareWithClientSheetTest, TheRootViewPresentsOneSheetPerShareRequestAndClosingClearsIt)
{
    model->store()->storeConcourseShare(requestSheetShare(), 60);
    auto root = std::make_unique<app::RootView>(*model);
    root->resize(1000, 700);
    root->show();
    EXPECT_FALSE(root->shareSheet());
    model->setShareRequest(app::ShareRequest{60, 12});
    QPointer<app::ShareWithClientSheet> first = root->shareSheet();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->request(), (app::ShareRequest{60, 12}));
    // Setting an equal request again must not open a second sheet or rebuild the first, which
    // would lose the user's edits.
    model->setShareRequest(app::ShareRequest{60, 12});
    EXPECT_EQ(root->shareSheet(), first.data());

    model->setShareRequest(app::ShareRequest{61, 12});
    // The replaced sheet is deleted later by the event loop, so the event is delivered here before
    // the pointer is tested.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_TRUE(root->shareSheet());
    EXPECT_EQ(root->shareSheet()->request().taskId, 61);
    // Rejecting the sheet clears the request in the model. If it stayed set, asking for the same
    // Task again would count as no change.
    root->shareSheet()->reject();
    EXPECT_EQ(model->shareRequest(), std::nullopt);
    EXPECT_FALSE(root->shareSheet());
    // The view goes before the fixture takes down the model that it was built on.
    root.reset();
}

TEST_F(ShareWithClientSheetTest, StepsEditorPlaceholderAndRowRule)
{
    app::StepsEditor steps;
    steps.resize(400, 92);
    EXPECT_FALSE(steps.editor()->placeholder()->isHidden());
    EXPECT_EQ(steps.editor()->placeholder()->text(),
              QStringLiteral("One step on each line. Leave it empty if there is nothing to try."));
    // One space counts as text: the placeholder hides, and the editor stops telling it as its
    // description.
    steps.setText(QStringLiteral(" "));
    EXPECT_TRUE(steps.editor()->placeholder()->isHidden());
    EXPECT_EQ(accessibleRead(*steps.editor()).description, QString());
    steps.setText(QString());
    EXPECT_FALSE(steps.editor()->placeholder()->isHidden());
    // Named "Steps to try", the editor tells the placeholder's words while they show, and only then.
    EXPECT_EQ(accessibleRead(*steps.editor()).name, QStringLiteral("Steps to try"));
    EXPECT_EQ(accessibleRead(*steps.editor()).description, steps.editor()->placeholder()->text());
    // Focus changes the frame's look but must not make it look refused.
    steps.frame()->setFocused(true);
    EXPECT_FALSE(steps.frame()->refused());

    app::ShareRow row("A label much too long to fit inside its column", true);
    // The label column keeps its 120 points however long the words are, so the fields of all rows
    // line up; words that don't fit are cut short.
    EXPECT_EQ(row.label()->width(), 120);
    EXPECT_TRUE(row.label()->elided());
}

TEST_F(ShareWithClientSheetTest, AThumbnailUsesTheCacheBeforeTheStoreAndKeepsTheFillOnAFailure)
{
    TimelinePicture picture;
    picture.id = 91;
    picture.filename = "board.png";
    // With no caption set, the thumbnail is named after its file.
    app::ShareThumbnail failing(*model, 60, picture);
    EXPECT_EQ(failing.accessibleName(), QStringLiteral("board.png"));
    failing.show();
    run();
    EXPECT_TRUE(transport->respond(HTTPMethod::get, "tasks/60/images/91", 500));
    run();
    // After the failed read there is no picture, and the thumbnail keeps its plain fill.
    EXPECT_FALSE(failing.image());

    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The cache entry has to match in scope, picture id and size. It is filled before the
    // thumbnail is shown, so the thumbnail has no need to ask.
    app::TaskImageCache::store(app::TaskImageCache::scopeOf(*model->store()), 92, app::ShareThumbnail::size,
                               std::make_shared<const QImage>(image));
    picture.id = 92;
    app::ShareThumbnail cached(*model, 60, picture);
    cached.show();
    run();
    EXPECT_TRUE(cached.image());
    // The picture could have come from a read as well; the absence of a request shows that it came
    // from the cache.
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "tasks/60/images/92").empty());
}

// The thumbnail is heard as the picture it is, by its caption, or by its file's name where it has
// none: read as a text, its caption would be a stray line before the caption's own field.
TEST_F(ShareWithClientSheetTest, AThumbnailIsHeardAsAPictureByItsCaptionElseItsFile)
{
    // A null, an empty and a blank caption all count as having none, so three cases give the
    // file's name and one its caption.
    for (const auto& [caption, heard] : std::vector<std::pair<std::optional<std::string>, QString>>{
             {std::nullopt, QStringLiteral("board.png")},
             {"", QStringLiteral("board.png")},
             {"  ", QStringLiteral("board.png")},
             {"The board after a gate change", QStringLiteral("The board after a gate change")}}) {
        TimelinePicture picture;
        picture.id = 95;
        picture.filename = "board.png";
        picture.caption = caption;
        app::ShareThumbnail thumbnail(*model, 60, picture);
        thumbnail.show();
        const auto read = accessibleRead(thumbnail);
        EXPECT_EQ(read.role, QAccessible::Graphic) << caption.value_or("none");
        EXPECT_EQ(read.name, heard) << caption.value_or("none");
    }
}

TEST_F(ShareWithClientSheetTest, AThumbnailsPictureFadesOutWhenItGoesBackToNone)
{
    // Set explicitly so that the full motion is tested whatever the machine's own setting is.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QImage image;
    const auto shown = shownThumbnail(93, image, Qt::red);
    app::ShareThumbnail& thumbnail = *shown;
    // The green of the thumbnail's middle: none in the red picture, the fill's without it.
    const auto green = [&thumbnail] { return thumbnail.grab().toImage().pixelColor(22, 14).green(); };
    // Measured before the picture is loaded. Pure red has no green, so the value falls from this
    // to near 0 with the picture and rises back as it fades out.
    const int fill = green();
    // Makes sure that the fill and the picture are far enough apart for the halfway check to mean
    // something.
    ASSERT_GT(fill, 100);
    thumbnail.loaded(93, std::make_shared<const QImage>(image));
    stepMotions(thumbnail, 1);
    EXPECT_LT(green(), 10);

    // A null picture for the same id takes the picture away. The thumbnail reports none at once,
    // while the old one is still being drawn.
    thumbnail.loaded(93, nullptr);
    EXPECT_FALSE(thumbnail.image());
    // Step 0 draws the first frame of the fade, which must still look like the full picture.
    stepMotions(thumbnail, 0);
    EXPECT_LT(green(), 10) << "it starts from the picture";
    stepMotions(thumbnail, 0.5);
    EXPECT_GT(green(), 10);
    EXPECT_LT(green(), fill - 10) << "half way it still shows";
    stepMotions(thumbnail, 1);
    EXPECT_EQ(green(), fill);
}

// Shown as maintenance the body goes; the sheet and its buttons follow the curve both ways.
TEST_F(ShareWithClientSheetTest, TheBodyThatGoesAndComesTakesTheSheetsHeightOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto sheet = open();
    answerDraft(requestSheetShare());
    // A few turns of the event loop let the layout settle after the answer, so that the height
    // noted next is a resting one.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    AnimationClock animations{*executor};
    const int tall = sheet->height();
    // The first click hides the body and the second brings it back, so the second pass starts from
    // the shorter sheet.
    for (const int segment : {1, 0}) {
        const int was = sheet->height();
        sheet->shownAs()->segment(segment)->click();
        // Collects the sheet's height and the button's top frame by frame. Both must follow the
        // curve, or the button would jump while the sheet's edge glides.
        const auto [heights, tops] = watchSheetFrames(*sheet, *sheet->primaryButton(), *executor, animations);
        EXPECT_EQ(heights.front(), was) << segment << ": it starts at the height it was drawn";
        EXPECT_TRUE(glidesAlong(heights)) << segment;
        EXPECT_TRUE(glidesAlong(tops)) << segment;
        // Shorter than at first with the body gone, and not shorter once it is back.
        EXPECT_EQ(heights.back() < tall, segment == 1) << segment;
    }
    EXPECT_EQ(sheet->height(), tall);
}

// Shown as a line under Maintenance the headline takes the smaller face of the one sentence, and
// back: its words fade out and in again as the body fades beside it, with and without Reduce Motion.
TEST_F(ShareWithClientSheetTest, TheHeadlineFadesToItsOtherFaceAsTheBodyGoesAndComes)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        auto sheet = open();
        answerDraft(requestSheetShare());
        for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
        for (const int segment : {1, 0}) {
            bool crossFaded = false;
            // watchChange makes the change, calls the last function as the frames go by and
            // returns what it finds wrong, so an empty list is the passing result.
            EXPECT_EQ(watchChange(*sheet, *executor, [&] { sheet->shownAs()->segment(segment)->click(); }, [&] {
                // Remembered across frames because the fade exists just while the change runs; by
                // the end there is nothing left to find.
                crossFaded = crossFaded || app::fadingTextOf(*sheet->headlineField()) != nullptr;
            }, reduce), std::vector<std::string>{}) << segment;
            EXPECT_TRUE(crossFaded) << segment;
            // The font at rest: 13 for the single maintenance line, 15 and heavier when the
            // headline stands over a body.
            EXPECT_EQ(sheet->headlineField()->font(), segment == 1 ? app::systemFont(13) : app::systemFont(15, QFont::DemiBold))
                << segment;
        }
        // Deleted outright so that the next pass opens its own sheet under the other motion
        // setting.
        delete sheet.data();
        run();
    }
}

TEST_F(ShareWithClientSheetTest, LeavingThePictureOutCrossFadesItsRowAsTheThumbnailDims)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto sheet = open();
    answerDraft(requestSheetShare());
    QApplication::processEvents();
    // The first click leaves the picture out, the second shows it again; these are the opacities
    // that the thumbnail must end on.
    for (const double opacity : {0.4, 1.0}) {
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { sheet->pictureToggle()->click(); }), std::vector<std::string>{})
            << opacity;
        EXPECT_DOUBLE_EQ(sheet->thumbnail()->shownOpacity(), opacity);
    }

    // The thumbnail is then tested alone. Black stands far from the fill behind it, so dimming
    // changes the lightness clearly.
    QImage black;
    const auto shown = shownThumbnail(94, black, Qt::black);
    app::ShareThumbnail& thumbnail = *shown;
    thumbnail.loaded(94, std::make_shared<const QImage>(black));
    stepMotions(thumbnail, 1);
    // The picture drawn in the thumbnail's middle, over what lies behind it.
    const auto drawn = [&thumbnail] { return thumbnail.grab().toImage().pixelColor(22, 14).lightness(); };
    const int full = drawn();
    thumbnail.setDimmed(true);
    stepMotions(thumbnail, 1);
    const int dim = drawn();
    // The two resting values must be more than 20 apart, or the halfway checks below could not
    // tell them from a value in between.
    ASSERT_GT(std::abs(full - dim), 20);
    thumbnail.setDimmed(false);
    stepMotions(thumbnail, 0);
    EXPECT_EQ(drawn(), dim) << "it starts from the opacity drawn";
    stepMotions(thumbnail, 0.5);
    // Together with the next check this places the halfway frame away from both ends, so a jump in
    // either direction fails.
    EXPECT_GT(std::abs(drawn() - dim), 5);
    EXPECT_GT(std::abs(drawn() - full), 2) << "half way";
    stepMotions(thumbnail, 1);
    EXPECT_EQ(drawn(), full);
}

// The hairline over the rows is theirs: as a refusal under the card pushes them down, it is drawn
// at the rows' drawn top in every frame, not at their new place from the first.
TEST_F(ShareWithClientSheetTest, TheRuleOverTheRowsGoesWithThemAsTheyGlide)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    // The refusal is passed to the sheet directly below, so no save has to be sent first.
    auto sheet = open();
    answerDraft(requestSheetShare());
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    QWidget* rows = sheet->findChild<QWidget*>(QStringLiteral("shareRows"));
    ASSERT_NE(rows, nullptr);
    // Between the rows' label column and their fields, where only rules are drawn.
    const int x = rows->mapTo(sheet.data(), QPoint(125, 0)).x();
    // The rule is found in the grabbed picture by its exact colour.
    const QColor line = app::resolve(Tokens::Palette::line, *sheet);
    std::vector<double> gaps;
    const auto findings = watchChange(*sheet, *executor, [&] {
        sheet->failed(ConcourseRefusal::of(ConcourseRefusal::Field::headline, "Write a headline."));
    }, [&] {
        const QImage picture = sheet->grab().toImage();
        // Uses the top at which the rows are drawn in this frame, which differs from their
        // geometry while they glide.
        const int top = static_cast<int>(std::lround(drawnTopIn(*rows, *sheet)));
        // Starts at the picture's height, so a frame in which no line is found gives a large gap
        // and fails instead of passing unseen.
        double nearest = picture.height();
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(x, y) == line) nearest = std::min(nearest, double(std::abs(y - top)));
        gaps.push_back(nearest);
    });
    EXPECT_EQ(findings, std::vector<std::string>{});
    // Guards the loop below: with no frames recorded it would pass without checking anything.
    ASSERT_GT(gaps.size(), 4u);
    // One point of slack covers rounding of a top that lies between two pixels.
    for (std::size_t frame = 0; frame < gaps.size(); ++frame) EXPECT_LE(gaps[frame], 1) << "frame " << frame;
}

// The try address's refusal comes and goes inside its row as the rows around it move: it fades in
// where it shows and leaves a picture fading where it stood, with and without Reduce Motion.
TEST_F(ShareWithClientSheetTest, TheTryAddressRefusalFadesInAndOutInItsRow)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        auto sheet = open();
        answerDraft(requestSheetShare());
        for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
        bool fadedIn = false;
        EXPECT_EQ(watchChange(*sheet, *executor, [&] {
            sheet->failed(ConcourseRefusal::of(ConcourseRefusal::Field::tryURL, "Use a whole web address."));
        }, [&] {
            // A refusal that is not yet visible counts as opacity 0, so the frames before it shows
            // do not count as fading.
            const double seen = sheet->tryRefusal()->isVisible() ? drawnOpacity(*sheet->tryRefusal()) : 0;
            // One frame between 0.1 and 0.9 is enough. A line that appeared at once would never be
            // seen in that range.
            fadedIn = fadedIn || (seen > 0.1 && seen < 0.9);
        }, reduce), std::vector<std::string>{});
        EXPECT_TRUE(fadedIn);
        bool fadedOut = false;
        // Typing a character clears the refusal, as it does for the headline.
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { QTest::keyClicks(sheet->tryField(), QStringLiteral("s")); }, [&] {
            // On the way out the line itself is hidden at once, and what fades is a picture of it
            // left in its place, so the picture is measured and not the line.
            const QWidget* picture = seenLeavingPicture(*sheet);
            fadedOut = fadedOut || (picture && drawnOpacity(*picture) > 0.1 && drawnOpacity(*picture) < 0.9);
        }, reduce), std::vector<std::string>{});
        EXPECT_TRUE(fadedOut);
        EXPECT_FALSE(sheet->tryRefusal()->isVisible());
        delete sheet.data();
        run();
    }
}

// The note's words change as Claude starts writing: the new ones come in where the old stood as
// the rows below take the room they leave, not at once while the rows glide. The words the editor
// first shows come in with it, without a fade of their own.
TEST_F(ShareWithClientSheetTest, TheNoteCrossFadesToItsNewWordsAsTheRowsMove)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    // Opened without a share, so the editor and its note first appear while the frames are being
    // watched.
    auto sheet = open(std::nullopt);
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    std::size_t fadingAsItCame = 0;
    // Adds up the words found fading in each frame as the editor arrives; the sum must stay 0,
    // since the note comes in with the editor.
    EXPECT_EQ(watchChange(*window, *executor, [&] { answerDraft(requestSheetShare()); },
                          [&] { fadingAsItCame += fadingWordsOpacities(*sheet).size(); }),
              std::vector<std::string>{});
    EXPECT_EQ(fadingAsItCame, 0u);
    bool crossFaded = false;
    auto writing = requestSheetShare();
    writing.writing = true;
    // Now the note is already on screen and its words change, so at least one frame must show
    // words fading.
    EXPECT_EQ(watchChange(*sheet, *executor, [&] { model->store()->storeConcourseShare(writing, 60); },
                          [&] { crossFaded = crossFaded || !fadingWordsOpacities(*sheet).empty(); }),
              std::vector<std::string>{});
    EXPECT_TRUE(crossFaded);
    EXPECT_EQ(sheet->note()->text().toStdString(), "Claude is writing what the client will read…");
}

} // namespace
} // namespace kestrove::test

