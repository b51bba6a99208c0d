/*
 * Drives the Concourse settings pane the way a user and a server would, and checks both the
 * requests that leave it and what its widgets then show. Most tests load the pane from a settings
 * JSON, act on one row, let queued work go on with run() or advance(), look at the request, answer
 * it and run again before checking the settled state. That order matters: what is checked before
 * the answer is the value in flight, what is checked after it is the stored one. The colour wheel
 * is shared by the whole process, so the tests that open it also end its owner's turn.
 */
#include "tests/Kestrove/ClientPortal/ConcourseSettingsTestSupport.h"

#include "Kestrove/ClientPortal/AddressAndEmails.h"
#include "Kestrove/ClientPortal/BrandCard.h"
#include "Kestrove/ClientPortal/Captioned.h"
#include "Kestrove/ClientPortal/ClientProjects.h"
#include "Kestrove/ClientPortal/ColourDraft.h"
#include "Kestrove/ClientPortal/ColourRow.h"
#include "Kestrove/ClientPortal/ColourWheel.h"
#include "Kestrove/ClientPortal/ConcoursePreview.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/ClientPortal/Swatch.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/ClientPortal/LogoImage.h"
#include "Kestrove/ClientPortal/LogoRow.h"
#include "Kestrove/ClientPortal/NameRow.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/ClientPortal/SignatureRow.h"
#include "Kestrove/ClientPortal/TurnOnFooter.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QScrollArea>
#include <QDropEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <fstream>
#include <functional>
#include <tuple>

#include <sys/stat.h>

#include <QScrollBar>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The file lives as long as `folder`: QTemporaryDir deletes its contents when it is destroyed.
// Keep the folder in the test's own scope until finishReads() has returned, or the row would be
// reading a file that is gone.
std::string writeFile(const QTemporaryDir& folder, const std::string& name, const std::string& bytes)
{
    const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // path returned next names a complete file; with a named stream the last bytes could still be
    // in its buffer. Binary mode keeps the byte count exact, which the size limit test relies on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A request without a body reads as an empty string, so a comparison fails and prints both sides
// instead of throwing on an empty optional.
std::string patchBody(const HTTPRequest& request)
{
    return request.body.value_or("");
}

// Turning the portal on changes the head's words where they stand: the sign and its pill stay
// (a pill under the pointer stays hovered), the words that change cross-fade, the green dot comes
// with its room and the intro goes with its.
TEST_F(ConcourseSettingsTest, TheHeadTakesANewFaceInPlace)
{
    // False leaves motion on. With motion reduced there would be no fades for the frames below to
    // catch.
    app::ManualReduceMotion moving(false, QApplication::instance());
    CompanyConcourse concourse;
    concourse.brand.name = "Harbour";
    concourse.brand.ready = true;
    QWidget frame;
    frame.resize(760, 400);
    auto* column = new QVBoxLayout(&frame);
    auto* header = new app::ConcourseHeader("Harbour Air", concourse, &frame);
    column->addWidget(header);
    // The stretch takes the spare height of the 400 point frame, so the header is not pulled
    // taller when its intro leaves.
    column->addStretch(1);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // One round may post layout or show events for the next, so several are run. The head is then
    // at rest, and what moves later comes from setContent() alone.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    // A QPointer turns null when its widget is deleted. If setContent() built a new sign, the
    // comparison below would fail even if the new one landed on the old address, which a raw
    // pointer could not tell.
    const QPointer<app::KestroveSign> sign(header->sign());
    const QPointer<app::ThemedLabel> pill(header->pill());
    ASSERT_TRUE(sign && pill);
    EXPECT_EQ(pill->text(), QStringLiteral("OFF"));
    EXPECT_FALSE(header->pillDot()->isVisible());
    const QString label = sign->labelView()->findChild<QLabel*>()->text();

    AnimationClock animations{*executor};
    concourse.on = true;
    header->setContent("Harbour Air", concourse);
    EXPECT_EQ(header->sign(), sign.data());
    EXPECT_EQ(header->pill(), pill.data());
    EXPECT_EQ(pill->text(), QStringLiteral("ON"));
    EXPECT_NE(app::fadingTextOf(*pill), nullptr) << "the pill's words cross-fade";
    EXPECT_NE(app::fadingTextOf(*sign->statementLabel()), nullptr) << "so do the statement's";
    // A text that does not change must not fade: setContent() is given the same company name, so
    // the label has no old words to fade out. A fade started regardless of the text would show
    // here.
    EXPECT_EQ(app::fadingTextOf(*sign->labelView()), nullptr) << "the label's words stay as they were";
    EXPECT_EQ(sign->labelView()->findChild<QLabel*>()->text(), label);
    EXPECT_TRUE(header->pillDot()->isVisible());
    std::vector<double> dot;
    // The opacity is noted after each frame, 40 frames of 16 ms making 640 ms. The first value, 16
    // ms in, has to be below 1 and the last exactly 1, so a dot that pops in at full strength
    // fails, and so does one that stops short.
    for (int frameAt = 0; frameAt < 40; ++frameAt) {
        playFrame(*executor, animations, 16ms);
        dot.push_back(drawnOpacity(*header->pillDot()));
    }
    EXPECT_LT(dot.front(), 1) << "the dot fades in";
    EXPECT_EQ(dot.back(), 1);
    EXPECT_FALSE(header->intro()->isVisible());
    // Objects given to deleteLater() go on a DeferredDelete event, and no event loop returns here
    // to deliver it. Without this line the faded words could still be found although their fade is
    // over.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app::fadingTextOf(*pill), nullptr) << "the old words are gone at the end";
}

// The role alone decides the state: no answer is ever given here, yet the final notice stands and
// no GET was counted. An admin in the same place would be shown the loading notice.
TEST_F(ConcourseSettingsTest, MembersSeeOnlyTheNoticeAndNothingIsAsked)
{
    enterWorkspace(9, 3, CompanyRole::member);
    showPane();
    EXPECT_EQ(pane->state(), app::ConcoursePaneState::notForThisUser);
    EXPECT_EQ(pane->notice()->text().toStdString(), "Concourse is set up by a company admin.");
    // isVisibleTo(pane) asks whether the page would show if the pane did, so the result depends on
    // the pane's own hiding and showing and not on whether the window is on the screen. The tests
    // below use it for the same reason.
    EXPECT_FALSE(pane->page()->isVisibleTo(pane.get()));
    EXPECT_EQ(sent(HTTPMethod::get, path), 0U);
}

// Counts the GETs through a load and a return: one on show, still one after an activation with no
// deactivation before it, two once the window was left and entered again. A 404 is no dead end
// either, as the second load puts the page in place of the notice.
TEST_F(ConcourseSettingsTest, AnAdminLoadsOnShowAndQuietlyWhenTheWindowIsActiveAgain)
{
    enterWorkspace(9, 3, CompanyRole::admin);
    showPane();
    EXPECT_EQ(sent(HTTPMethod::get, path), 1U);
    EXPECT_EQ(pane->notice()->text().toStdString(), "Loading the brief.");
    transport->respond(HTTPMethod::get, path, 404, refusalJSON("not_found", "None."));
    run();
    EXPECT_EQ(pane->notice()->text().toStdString(), "This server doesn't run Concourse yet.");

    // sendEvent() delivers at once and does not take ownership, so the events can live on the
    // stack and the same activation can be sent twice. Sending them straight to the pane leaves
    // the desktop's own window activation out of the count.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(pane.get(), &activate);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, path), 1U) << "opening active is no return to the window";
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(pane.get(), &deactivate);
    QApplication::sendEvent(pane.get(), &activate);
    run();
    EXPECT_EQ(sent(HTTPMethod::get, path), 2U);
    // The first argument says whether the portal is on, the second whether the brand is ready.
    // With the portal off the page reads as steps, hence "1 · Your brand", which loses its number
    // once the portal is on.
    transport->respond(HTTPMethod::get, path, 200, concourseJSON(false, false).dump());
    run();
    EXPECT_EQ(pane->state(), app::ConcoursePaneState::pageOff);
    EXPECT_TRUE(pane->page()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->brandBlock()->titleLabel()->text().toStdString(), "1 · Your brand");
    EXPECT_FALSE(pane->brandBlock()->noteLabel()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->header()->intro()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->nextStep()->isVisibleTo(pane.get()));
    EXPECT_TRUE(pane->turnOnFooter()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->addressAndEmails()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->clientProjects()->isVisibleTo(pane.get()));
}

// The counterpart of the page with the portal off: what was visible there (intro, next step,
// footer) is hidden here, and the address and the Projects take their place. A section added to
// the page needs its line in both tests.
TEST_F(ConcourseSettingsTest, ThePortalOnShowsAddressAndProjectsInsteadOfTheFooter)
{
    showLoadedPane();
    EXPECT_EQ(pane->state(), app::ConcoursePaneState::pageOn);
    EXPECT_EQ(pane->brandBlock()->titleLabel()->text().toStdString(), "Your brand");
    EXPECT_FALSE(pane->header()->intro()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->header()->face().statement, "1 of 1 client Project is open.");
    EXPECT_TRUE(pane->addressAndEmails()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->addressAndEmails()->address()->text().toStdString(), "harbour.concourse.example");
    EXPECT_TRUE(pane->clientProjects()->isVisibleTo(pane.get()));
    // Rows are looked up by Project id, not by position. The assert stops the test before the null
    // row of an unknown id would be used on the next line.
    ASSERT_NE(pane->clientProjects()->row(1), nullptr);
    EXPECT_EQ(pane->clientProjects()->row(1)->clientText()->text().toStdString(), "Gull Hotels · 3 people");
    EXPECT_FALSE(pane->turnOnFooter()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->nextStep()->isVisibleTo(pane.get()));
}

// The link is held for as long as its request is out, however long that takes: 3 s without an
// answer do not free it, and a click meanwhile sends nothing. A failed answer frees it as well, so
// the third click makes the second POST.
TEST_F(ConcourseSettingsTest, ThePreviewLinkRunsOnceUntilItsRequestHasAnswered)
{
    showLoadedPane();
    auto* link = pane->brandCard()->preview()->link();
    ASSERT_NE(link, nullptr);
    const std::string previewPath = "projects/1/concourse_preview";
    link->click();
    run();
    EXPECT_EQ(sent(HTTPMethod::post, previewPath), 1U);
    // The server is slow: the link stays running past its resting second.
    advance(3s);
    EXPECT_TRUE(link->running());
    link->click();
    run();
    EXPECT_EQ(sent(HTTPMethod::post, previewPath), 1U) << "a second click opened a second preview";
    transport->respond(HTTPMethod::post, previewPath, 503);
    run();
    // The running state is checked a second after the answer, not right after it, as the link has
    // a resting time of its own.
    advance(1s);
    EXPECT_FALSE(link->running());
    link->click();
    run();
    EXPECT_EQ(sent(HTTPMethod::post, previewPath), 2U);
}

// Follows one name through its three forms. The row trims what it sends ("  Gull & Co " goes out
// as "Gull & Co"), leaves the field as typed while the save is out, and then shows what the server
// stored.
TEST_F(ConcourseSettingsTest, ANameChangeShowsTheValueInFlightThenTheStoredOne)
{
    showLoadedPane();
    app::NameRow& row = *pane->brandCard()->nameRow();
    // Trimmed, this is "Harbour", the stored name. The row compares after trimming, so nothing is
    // sent for a change in white space.
    row.field()->setText(" Harbour \n");
    row.commit();
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, path), 0U) << "only white space differs";

    row.field()->setText("  Gull & Co ");
    row.commit();
    // The second commit comes while the first is being saved and has to be dropped, not queued: a
    // queued one would show up as a second PATCH.
    row.commit();
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U) << "one save at a time";
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).front()), R"({"name":"Gull & Co"})");
    EXPECT_TRUE(row.saving());
    EXPECT_FALSE(row.field()->isEnabled());
    EXPECT_EQ(row.field()->text().toStdString(), "  Gull & Co ");

    auto answer = concourseJSON(true);
    // The server's name differs from the one sent on purpose of the check: only a row that reads
    // the answer, and not its own text, can end up with "Gull and Co". The header's title has to
    // follow the same answer.
    answer["brand"]["name"] = "Gull and Co";
    transport->respond(HTTPMethod::patch, path, 200, answer.dump());
    run();
    EXPECT_FALSE(row.saving());
    EXPECT_TRUE(row.field()->isEnabled());
    EXPECT_EQ(row.field()->text().toStdString(), "Gull and Co");
    EXPECT_EQ(pane->header()->face().title, "Clients see Gull and Co, not Kestrove.");
    EXPECT_TRUE(toastTexts().empty());
}

// Return in the name field saves, and the keyboard stays in the field while the save goes on: it
// is told busy and takes no typing, where Qt would have moved the focus on to the next control.
TEST_F(ConcourseSettingsTest, ReturnInTheNameFieldKeepsTheFocusThereWhileItSaves)
{
    showLoadedPane();
    // QApplication::focusWidget() is null while no window of the application is active. The wait
    // therefore comes before the field gets the focus and before any check on where the keyboard
    // is.
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    app::NameRow& row = *pane->brandCard()->nameRow();
    QLineEdit* field = row.field();
    field->setFocus(Qt::TabFocusReason);
    field->setText("Gull & Co");
    QTest::keyClick(field, Qt::Key_Return);
    run();
    ASSERT_TRUE(row.saving());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(field)->state().busy);
    // The keys are sent to the field itself, not to whatever has the focus, so an unchanged text
    // proves that the field refuses typing while it is busy.
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text().toStdString(), "Gull & Co");

    transport->respond(HTTPMethod::patch, path, 200, concourseJSON(true).dump());
    run();
    EXPECT_FALSE(row.saving());
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(field)->state().busy);
}

// The refusal's code decides where it shows: "colour_invalid" is about this row and goes under its
// field, "brand_incomplete" is not and becomes a toast. When turning the portal on gets that same
// "brand_incomplete", it shows in the footer.
TEST_F(ConcourseSettingsTest, AColourRefusalShowsInTheRowAndAnyOtherAsAToast)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    EXPECT_EQ(row.field()->text().toStdString(), "#1F6FEB");
    EXPECT_TRUE(row.readableLine()->isVisibleTo(&row));

    // The text lives in the pane's colour draft, which the row reads on commit. "blue" goes out as
    // typed: a text that is no hex colour is left for the server to judge, unlike one that can be
    // read and is too light, which the row stops itself.
    pane->colourDraft().setText("blue");
    row.commit();
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U);
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"colour":"blue"})");
    transport->respond(HTTPMethod::patch, path, 422, refusalJSON("colour_invalid", "Use a colour like #1F6FEB."));
    run();
    EXPECT_TRUE(row.refusalLine()->isVisibleTo(&row));
    EXPECT_EQ(row.refusalLine()->message().toStdString(), "Use a colour like #1F6FEB.");
    EXPECT_TRUE(row.frame()->refused());
    EXPECT_TRUE(toastTexts().empty());
    // The row remembers the text that was refused. Committing it again sends nothing, as the count
    // of one shows, until the draft changes; setting another text clears the refusal at once,
    // before any request.
    row.commit();
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, path), 1U) << "a refused text is not sent again";

    pane->colourDraft().setText("#2D66B8");
    EXPECT_FALSE(row.refusalLine()->isVisibleTo(&row)) << "a new text clears the refusal";
    row.commit();
    run();
    transport->respond(HTTPMethod::patch, path, 422, refusalJSON("brand_incomplete", "Add a logo first."));
    run();
    EXPECT_FALSE(row.refusalLine()->isVisibleTo(&row));
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Add a logo first."});
}

// A colour the row can judge by itself never reaches the server: white is refused with no PATCH
// sent. One click on the offered shade then both fills it in and saves it, with no separate
// commit.
TEST_F(ConcourseSettingsTest, ALightColourIsRefusedLocallyWithADarkerShadeToUse)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    pane->colourDraft().setText("#FFFFFF");
    row.commit();
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, path), 0U);
    EXPECT_TRUE(row.refusalLine()->isVisibleTo(&row));
    ASSERT_TRUE(row.darkerButton()->isVisibleTo(&row));
    EXPECT_EQ(row.darkerButton()->text().toStdString(), "Use #757575");
    row.darkerButton()->click();
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U);
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"colour":"#757575"})");
    EXPECT_FALSE(row.field()->isEnabled());
}

// The shade taken from the keyboard goes into the field and the keyboard with it, there while it is
// saved and after: the button that goes does not throw it on past the row.
TEST_F(ConcourseSettingsTest, TheDarkerShadeTakenFromTheKeyboardLeavesItOnTheField)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    pane->colourDraft().setText("#FFFFFF");
    run();
    QAbstractButton* darker = row.darkerButton();
    ASSERT_TRUE(darker->isVisibleTo(&row));
    // The button hides during the press itself, as the checks before run() show. Qt would move the
    // focus off a widget that hides, so the row has to have placed it on the field by then.
    ASSERT_TRUE(pressWithKeyboard(*darker));
    EXPECT_FALSE(darker->isVisibleTo(&row));
    EXPECT_EQ(row.field()->text().toStdString(), "#757575");
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U);
    // The second argument says whether the control must be heard as busy: true while the save is
    // out, false once it is answered.
    EXPECT_TRUE(keyboardKeptOn(*row.field(), true));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, path, 200,
                                   concourseJSON(true, true, "#757575").dump()));
    run();
    EXPECT_TRUE(keyboardKeptOn(*row.field(), false));
}

// A pick waits 700 ms, and each new one starts the wait again. The first comes at 0 ms and the
// second at 500; at 1100 nothing has gone out, at 1200 one PATCH goes with the second colour
// alone. Without the restart the first colour would have been sent at 700 ms.
TEST_F(ConcourseSettingsTest, PicksAreSavedOnceSevenTenthsOfASecondAfterTheLast)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    row.openPanel();
    QColorDialog* panel = app::ColourWheel::shared().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentColor(), QColor("#1F6FEB")) << "the panel opens on the typed colour";
    EXPECT_FALSE(panel->testOption(QColorDialog::ShowAlphaChannel));
    // Without OK and Cancel nothing confirms a colour, so a pick has to count the moment the
    // panel's current colour changes. Not being modal, the panel leaves the settings behind it
    // usable.
    EXPECT_TRUE(panel->testOption(QColorDialog::NoButtons));
    EXPECT_FALSE(panel->isModal());

    panel->setCurrentColor(QColor("#2D66B8"));
    EXPECT_EQ(pane->colourDraft().text(), "#2D66B8");
    advance(500ms);
    panel->setCurrentColor(QColor("#1E3A8A"));
    advance(600ms);
    EXPECT_EQ(sent(HTTPMethod::patch, path), 0U);
    advance(100ms);
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U);
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"colour":"#1E3A8A"})");

    // A pick while that save is out waits for its answer and is then sent.
    panel->setCurrentColor(QColor("#123456"));
    advance(1s);
    EXPECT_EQ(sent(HTTPMethod::patch, path), 1U);
    // The answer stores the earlier pick while the draft already holds #123456. It must not put
    // the old colour back: the newer one, its 700 ms long over, goes out as soon as the first save
    // is answered.
    auto answer = concourseJSON(true, true, "#1E3A8A");
    transport->respond(HTTPMethod::patch, path, 200, answer.dump());
    advance(100ms);
    ASSERT_EQ(sent(HTTPMethod::patch, path), 2U);
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"colour":"#123456"})");
    // The wheel outlives this test, so the turn is ended here; left open, the panel would still
    // belong to this row when the next test asks for it.
    app::ColourWheel::shared().close(row.wheelOwner());
}

// The swatch is a button the keyboard reaches, the stop before the colour field, and Space or
// Return on it opens the panel as a click does.
TEST_F(ConcourseSettingsTest, TheKeyboardReachesTheSwatchAndOpensThePanelWithIt)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    QAbstractButton* swatchButton = row.swatchButton();
    auto* field = pane->findChild<QLineEdit*>(QStringLiteral("colourField"));
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
    // pane->focusWidget() is the pane's own record of its focused child and works without an
    // active window, unlike QApplication::focusWidget(). That is why this test does not wait for
    // activation.
    ASSERT_EQ(pane->focusWidget(), swatchButton);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // The panel is closed before each key, so each has to open it by itself; otherwise Return
        // would pass on what Space had opened. In the first round the row owns nothing and the
        // call changes nothing.
        app::ColourWheel::shared().close(row.wheelOwner());
        QTest::keyClick(swatchButton, key);
        EXPECT_EQ(app::ColourWheel::shared().owner(), row.wheelOwner()) << "key " << key;
    }
    app::ColourWheel::shared().close(row.wheelOwner());
}

// Tab goes along the colour row as it shows: the swatch, the field, then the darker shade to use
// beside them, made before the field's group was put in the row; Shift-Tab goes back the same way.
TEST_F(ConcourseSettingsTest, TabGoesAlongTheColourRowAsItShows)
{
    showLoadedPane();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    // White is too light, so the darker shade's button comes up and the row has three stops
    // instead of two.
    pane->colourDraft().setText("#FFFFFF");
    run();
    ASSERT_TRUE(row.darkerButton()->isVisibleTo(&row));
    QAbstractButton* swatchButton = row.swatchButton();
    swatchButton->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached;
    for (int press = 0; press < 3; ++press) {
        // The stop is noted before the key is pressed, so three rounds give the starting widget
        // and the two reached after it. The third press leaves the row and where it lands is not
        // looked at.
        reached.push_back(pane->focusWidget());
        QTest::keyClick(pane->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{swatchButton, row.field(), row.darkerButton()}));
    row.darkerButton()->setFocus(Qt::BacktabFocusReason);
    reached.clear();
    for (int press = 0; press < 3; ++press) {
        reached.push_back(pane->focusWidget());
        QTest::keyClick(pane->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{row.darkerButton(), row.field(), swatchButton}));
}

// The wheel hands one panel round: opening it for a new owner ends the turn of the one before, and
// picks go to the present owner. Owners are told apart by their string, which update() and close()
// check before they act. Each turn ends once, whether by a new owner or by the closing of the
// panel.
TEST(ColourWheel, ThePanelHasOneOwnerAtATime)
{
    auto& wheel = app::ColourWheel::shared();
    std::vector<std::string> picksA, picksB;
    int doneA = 0, doneB = 0;
    wheel.open("a", std::string("#3D76B9"), [&](std::string c) { picksA.push_back(c); }, [&] { ++doneA; });
    QColorDialog* panel = wheel.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    panel->setCurrentColor(QColor("#102030"));
    EXPECT_EQ(picksA, std::vector<std::string>{"#102030"});

    // Owner "a" left the panel on #102030, so finding #3D76B9 again shows that opening without a
    // colour resets it. That change comes from the wheel and not from the user, so "b" must not
    // hear of it.
    wheel.open("b", std::nullopt, [&](std::string c) { picksB.push_back(c); }, [&] { ++doneB; });
    EXPECT_EQ(doneA, 1) << "the previous owner's turn ended";
    EXPECT_EQ(panel->currentColor(), QColor("#3D76B9")) << "no colour opens on the default";
    EXPECT_TRUE(picksB.empty()) << "setting the panel's colour sends no pick";
    wheel.update("#FFFFFF", "a");
    EXPECT_EQ(panel->currentColor(), QColor("#3D76B9")) << "only the owner moves the panel";
    // The owner's own update moves the panel without coming back as a pick. If it did, a colour
    // typed in a field would return through the panel and be taken for a new choice.
    wheel.update("#445566", "b");
    EXPECT_TRUE(picksB.empty());
    panel->setCurrentColor(QColor("#0A0B0C"));
    EXPECT_EQ(picksA.size(), 1U);
    EXPECT_EQ(picksB, std::vector<std::string>{"#0A0B0C"});

    // A close from someone who is no longer the owner is ignored. Otherwise a row that tidies up
    // late would shut the panel another row has just opened.
    wheel.close("a");
    EXPECT_EQ(wheel.owner(), std::string("b"));
    EXPECT_TRUE(panel->isVisible());
    // Closes the panel as its window button would, past the wheel. The wheel has to notice and end
    // b's turn itself; afterwards the panel still changes colour, but there is nobody to tell.
    panel->close();
    EXPECT_EQ(doneB, 1) << "closing the panel ends the owner's turn";
    EXPECT_FALSE(wheel.owner().has_value());
    panel->setCurrentColor(QColor("#FFFFFF"));
    EXPECT_EQ(picksB.size(), 1U) << "a panel without an owner sends nobody picks";
    EXPECT_EQ(doneA, 1);
}

// The limit counts in: exactly 1'048'576 bytes (1024 × 1024) are uploaded, twice that is refused
// without a request. What is in the file is not judged here, as both files are plain x's; the
// server's own refusal of the second shows in the same line of the row.
TEST_F(ConcourseSettingsTest, ALogoOverOneMebibyteIsRefusedBeforeAnyUpload)
{
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    QTemporaryDir folder;
    row.upload(writeFile(folder, "big.png", std::string(2 * 1'048'576, 'x')));
    EXPECT_TRUE(row.uploading()) << "busy while the file is read";
    // Reading goes on apart from the call to upload(), so the row is already busy while no size is
    // known yet. finishReads() lets the reading end; nothing about the file's size or content may
    // be checked before it.
    finishReads();
    EXPECT_TRUE(transport->requests(HTTPMethod::put, "companies/3/concourse/logo").empty());
    EXPECT_TRUE(row.refusalLine()->isVisibleTo(&row));
    EXPECT_EQ(row.refusal(), std::string("Use an SVG or PNG logo up to 1 MB."));
    EXPECT_FALSE(row.uploading());

    // The name has a space to show that it survives the query: it is encoded on the way out and
    // has to read "edge logo.svg" again.
    row.upload(writeFile(folder, "edge logo.svg", std::string(1'048'576, 'x')));
    finishReads();
    EXPECT_FALSE(row.refusal().has_value()) << "each attempt clears the refusal";
    EXPECT_TRUE(row.uploading());
    EXPECT_FALSE(row.dropZone()->isEnabled());
    const auto puts = transport->requests(HTTPMethod::put, "companies/3/concourse/logo");
    ASSERT_EQ(puts.size(), 1U);
    EXPECT_EQ(queryItems(puts.front()).front().value, "edge logo.svg");
    EXPECT_EQ(puts.front().body.value_or("").size(), 1'048'576U);
    transport->respond(HTTPMethod::put, "companies/3/concourse/logo", 422,
                       refusalJSON("logo_refused", "Use an SVG or PNG logo."));
    run();
    EXPECT_EQ(row.refusal(), std::string("Use an SVG or PNG logo."));
    EXPECT_FALSE(row.uploading());
    EXPECT_TRUE(toastTexts().empty());

    // A file that cannot be read says nothing about the logo's format or size, so it is told as a
    // toast and not in the row's refusal line. The row must also stop being busy although no
    // request was ever made.
    row.upload(folder.filePath(QStringLiteral("missing.png")).toStdString());
    finishReads();
    EXPECT_EQ(toastTexts().size(), 1U) << "an unreadable file is told as a toast";
    EXPECT_FALSE(row.uploading());
}

// Drops `urls` on the row; true when it took them.
bool dropOn(QWidget& row, const QList<QUrl>& urls)
{
    // Both events only point at this data, so it has to outlive them. sendEvent() returns after
    // the row has handled each one, which keeps the local safe to use for both.
    QMimeData data;
    data.setUrls(urls);
    // A real drag enters before it drops, and the row may light up on entering. The drop is sent
    // whatever the enter event's outcome, so the result is the row's answer to the drop itself.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&row, &drop);
    return drop.isAccepted();
}

// Of the list dropped below, the row skips the web link and takes the first local file: link,
// first.png, second.svg gives one upload named first.png. While it is out, a further drop is
// refused rather than kept for later.
TEST_F(ConcourseSettingsTest, ADropUploadsTheFirstFileAndNothingWhileAnUploadIsOut)
{
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    QTemporaryDir folder;
    const std::string first = writeFile(folder, "first.png", "png bytes");
    const std::string second = writeFile(folder, "second.svg", "<svg/>");
    const char* logoPath = "companies/3/concourse/logo";
    EXPECT_FALSE(dropOn(row, {QUrl(QStringLiteral("https://example.com/logo.png"))})) << "only a web link";
    EXPECT_TRUE(transport->requests(HTTPMethod::put, logoPath).empty());

    EXPECT_TRUE(dropOn(row, {QUrl(QStringLiteral("https://example.com/a.png")),
                             QUrl::fromLocalFile(QString::fromStdString(first)),
                             QUrl::fromLocalFile(QString::fromStdString(second))}));
    finishReads();
    ASSERT_EQ(transport->requests(HTTPMethod::put, logoPath).size(), 1U);
    EXPECT_EQ(queryItems(transport->requests(HTTPMethod::put, logoPath).front()).front().value, "first.png");
    EXPECT_FALSE(row.targeted());

    EXPECT_FALSE(dropOn(row, {QUrl::fromLocalFile(QString::fromStdString(second))})) << "an upload is out";
    EXPECT_FALSE(row.targeted()) << "the zone does not light up meanwhile";
    // Gives an upload that was wrongly queued the chance to go out, so that the count of one on
    // the next line means something.
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::put, logoPath).size(), 1U);
}

TEST_F(ConcourseSettingsTest, APipeDroppedOnTheLogoRowIsNotReadAndTheRowStaysUsable)
{
    showLoadedPane();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    QTemporaryDir folder;
    // Opening a pipe for reading waits for a writer: on the GUI thread the app would hang.
    const std::string pipe = folder.filePath(QStringLiteral("logo.png")).toStdString();
    // The pipe ends in .png, so its name cannot give it away: the row has to look at what kind of
    // file it is. Nobody here opens it for writing, so an ordinary blocking open for reading would
    // never return.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(dropOn(row, {QUrl::fromLocalFile(QString::fromStdString(pipe))}));
    finishReads();
    EXPECT_TRUE(transport->requests(HTTPMethod::put, "companies/3/concourse/logo").empty());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"That file could not be read. It is not a file."});
    EXPECT_FALSE(row.uploading());
    EXPECT_TRUE(row.dropZone()->isEnabled());

    // An ordinary file after the pipe has to go through. It shows that the failed read left
    // neither a busy row nor a reader still waiting.
    EXPECT_TRUE(dropOn(row, {QUrl::fromLocalFile(QString::fromStdString(writeFile(folder, "real.png", "png")))}));
    finishReads();
    EXPECT_EQ(transport->requests(HTTPMethod::put, "companies/3/concourse/logo").size(), 1U);
}

// Two halves: decodeLogo() gives no image for bytes it cannot use, and the row then falls back on
// the brand's letter. The one good picture in the first half makes sure that decodeLogo() does not
// simply refuse everything.
TEST_F(ConcourseSettingsTest, AMalformedLogoLeavesTheLetterWithoutACrash)
{
    EXPECT_FALSE(app::decodeLogo("").has_value());
    EXPECT_FALSE(app::decodeLogo("not an image at all").has_value());
    // The length of 24 is given because the literal holds zero bytes: built from the pointer
    // alone, the string would end at the first of them, after 8 bytes.
    EXPECT_FALSE(app::decodeLogo(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff", 24))
                     .has_value());
    EXPECT_FALSE(app::decodeLogo("<svg xmlns='http://www.w3.org/2000/svg'><rect").has_value());
    const auto svg = app::decodeLogo("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 10'>"
                                     "<rect width='40' height='10' fill='#123456'/></svg>");
    ASSERT_TRUE(svg.has_value());
    // The viewBox is 40 by 10, so the picture must be four times as wide as high. The ratio is
    // checked and not the size, which leaves the size it is drawn at free to change.
    EXPECT_EQ(svg->width(), 4 * svg->height());

    auto settings = concourseJSON(true);
    settings["brand"]["logo_url"] = "https://cdn.example/logo.png";
    settings["brand"]["logo_filename"] = "harbour.png";
    showLoadedPane(settings);
    const char* logoPath = "companies/3/concourse/logo";
    // The pane fetches the picture from the company's logo path on the server, not from
    // `logo_url`, which here tells it that there is a logo.
    ASSERT_EQ(sent(HTTPMethod::get, logoPath), 1U);
    // The request succeeds and the bytes are what is broken. The row still counts as having a
    // logo, with its line and file name showing; only the tile falls back, to the H of Harbour,
    // and no toast is raised.
    transport->respond(HTTPMethod::get, logoPath, 200, "GIF89a broken");
    run();
    app::LogoRow& row = *pane->brandCard()->logoRow();
    EXPECT_TRUE(row.logoLine()->isVisibleTo(&row));
    EXPECT_FALSE(row.tile()->showsImage());
    EXPECT_EQ(row.tile()->letter(), "H");
    EXPECT_EQ(row.fileName()->text().toStdString(), "harbour.png");
    EXPECT_TRUE(toastTexts().empty());
}

// A logo chosen from the keyboard on the drop zone, which then gives way to the logo's line, leaves
// the keyboard on that line's "Replace…", not on the field of the row below.
TEST_F(ConcourseSettingsTest, ALogoChosenFromTheDropZoneLeavesTheKeyboardOnReplace)
{
    showLoadedPane();
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    app::LogoRow& row = *pane->brandCard()->logoRow();
    row.dropZone()->setFocus();
    ASSERT_TRUE(row.dropZone()->hasFocus());
    QTemporaryDir folder;
    row.upload(writeFile(folder, "harbour.png", "png bytes"));
    finishReads();
    // Qt takes the focus off a widget that is disabled, so a zone that still has it cannot have
    // been plainly disabled for the upload. The keyboard moves on when the answer brings the
    // logo's line in the zone's place.
    EXPECT_TRUE(row.dropZone()->hasFocus()) << "the zone keeps the keyboard while the upload is out";
    auto answer = concourseJSON(true);
    answer["brand"]["logo_url"] = "https://cdn.example/logo.png";
    answer["brand"]["logo_filename"] = "harbour.png";
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "companies/3/concourse/logo", 200, answer.dump()));
    run();
    ASSERT_TRUE(row.logoLine()->isVisibleTo(&row));
    EXPECT_EQ(QApplication::focusWidget(), row.replaceButton());
}

TEST_F(ConcourseSettingsTest, TheBrandCardReadsItsControlsAndNotItsPictures)
{
    auto settings = concourseJSON(true);
    settings["brand"]["logo_url"] = "https://cdn.example/logo.png";
    settings["brand"]["logo_filename"] = "harbour.png";
    showLoadedPane(settings);
    // The tile and the swatch are pictures of what the words beside them say.
    app::LogoRow& row = *pane->brandCard()->logoRow();
    // Found by object name because the test wants the widget as a screen reader meets it. Renaming
    // the object breaks this lookup, and the assert then says so before the table below uses the
    // pointer.
    auto* swatchButton = pane->findChild<QWidget*>(QStringLiteral("swatchButton"));
    ASSERT_NE(swatchButton, nullptr);
    expectReadings({
        {row.tile(), "hidden"},
        {swatchButton, "button: Pick a colour, children not read"},
        {swatchButton->findChild<app::Swatch*>(), "hidden"},
        {pane->findChild<QWidget*>(QStringLiteral("colourField")), "field: Colour"},
        // The link's arrow is not read.
        {pane->brandCard()->preview()->link(), "link: See in Concourse"},
    });
    // The drawing is named once, as a group that holds its link, not as a bare pane.
    const AccessibleRead preview = accessibleRead(*pane->brandCard()->preview());
    EXPECT_EQ(preview.role, QAccessible::Grouping);
    EXPECT_EQ(preview.name, "What your client sees");
}

// Three presses take three ways: "brand_incomplete" shows in the footer in place of its note,
// "colour_too_light" goes up to the colour row, and a 200 replaces the footer with the portal's
// page. None of the refusals becomes a toast.
TEST_F(ConcourseSettingsTest, TurningOnRoutesEachRefusalToItsPlace)
{
    auto settings = concourseJSON(false, true, "#F2C43A");
    showLoadedPane(settings);
    app::TurnOnFooter& footer = *pane->turnOnFooter();
    EXPECT_TRUE(footer.button()->isEnabled()) << "the server says the brand is ready";
    // Typed without the # and in lower case, the colour is sent as "#2D66B8". The draft is saved
    // together with `on` in one PATCH, so the portal cannot come on with the typed colour left
    // behind.
    pane->colourDraft().setText("2d66b8");
    footer.turnOn();
    footer.turnOn();
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U);
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"colour":"#2D66B8","on":true})");
    transport->respond(HTTPMethod::patch, path, 422, refusalJSON("brand_incomplete", "Add a logo first."));
    run();
    EXPECT_TRUE(footer.refusalLine()->isVisibleTo(&footer));
    EXPECT_EQ(footer.refusalLine()->message().toStdString(), "Add a logo first.");
    EXPECT_FALSE(footer.note()->isVisibleTo(&footer));

    footer.turnOn();
    // Checked before run(), so it is the press that clears the refusal and not the next answer.
    EXPECT_FALSE(footer.refusalLine()->isVisibleTo(&footer)) << "pressing again clears it at once";
    run();
    transport->respond(HTTPMethod::patch, path, 422, refusalJSON("colour_too_light", "Too light."));
    run();
    app::ColourRow& row = *pane->brandCard()->colourRow();
    EXPECT_TRUE(row.refusalLine()->isVisibleTo(&row));
    EXPECT_EQ(row.refusalLine()->message().toStdString(), "Too light.");
    EXPECT_TRUE(toastTexts().empty());

    // A refusal shown in the colour row does not hold the footer back: another press sends again,
    // and this time the answer turns the page over.
    footer.turnOn();
    run();
    transport->respond(HTTPMethod::patch, path, 200, concourseJSON(true).dump());
    run();
    EXPECT_EQ(pane->state(), app::ConcoursePaneState::pageOn);
    EXPECT_FALSE(pane->turnOnFooter()->isVisibleTo(pane.get()));
}

// The footer's first line comes and goes with its room: the note a usable colour takes away fades
// where it stood, a refusal fades in, and the address under them glides to its new place.
TEST_F(ConcourseSettingsTest, TheFootersNoteAndRefusalComeAndGoWithTheirLinesAndTheAddressGlides)
{
    // The portal is off and the brand is not ready, with a logo in place and #F2C43A as the stored
    // colour. The footer's note therefore shows at first, and a usable colour in the draft is
    // enough to take it away.
    auto settings = concourseJSON(false, false, "#F2C43A");
    settings["brand"]["logo_url"] = "https://harbour.example/logo.png";
    showLoadedPane(settings);
    app::TurnOnFooter& footer = *pane->turnOnFooter();
    AnimationClock animations{*executor};
    // The address against the button beside it: the page around may move the footer meanwhile.
    const auto addressAt = [&footer] {
        // The difference leaves out any movement the two share: if the page shifts both down by 5,
        // it stays the same. What is left is the address moving inside its footer.
        return drawnPart(*footer.address()).drawn.y() - drawnPart(*footer.button()).drawn.y();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> fadingLineSeen;
    };
    const Case cases[] = {
        {"a usable colour takes the note away", [this] { pane->colourDraft().setText("#2D66B8"); },
         [&footer] { return seenLeavingPicture(footer) != nullptr; }},
        {"the server refuses to turn it on",
         [&] {
             footer.turnOn();
             run();
             transport->respond(HTTPMethod::patch, path, 422, refusalJSON("brand_incomplete", "Add a logo first."));
             run();
         },
         [&footer] {
             const double opacity = drawnOpacity(*footer.refusalLine());
             return footer.refusalLine()->isVisible() && opacity > 0 && opacity < 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 30 frames of 16 ms, 480 ms, bring the footer to rest first. Without them the second case
        // would start in the tail of the first one's glide and measure both.
        for (int frame = 0; frame < 30; ++frame) playFrame(*executor, animations, 16ms);
        // The list begins with the place before the change, so a jump made in the very first frame
        // is caught as a step too.
        std::vector<int> places{addressAt()};
        c.change();
        bool faded = false;
        for (int frame = 0; frame < 30; ++frame) {
            playFrame(*executor, animations, 16ms);
            places.push_back(addressAt());
            // The second frame, 32 ms in, is early enough to meet the fade half way; looked at
            // after the last frame, the line would be fully there or fully gone.
            if (frame == 1) faded = c.fadingLineSeen();
        }
        // Here `path` is the distance travelled and hides the fixture's `path` inside this loop.
        // The lambdas above were written outside it and still mean the settings address.
        const int path = std::abs(places.back() - places.front());
        // A distance of zero would let a footer that never moved pass the loop below. With a real
        // one, no step may cover more than half of it: over 20 points a step of 10 passes, while a
        // jump of 20 doubles to 40 and fails.
        ASSERT_GT(path, 0) << "the address takes another place";
        for (std::size_t i = 1; i < places.size(); ++i)
            EXPECT_LE(std::abs(places[i] - places[i - 1]) * 2, path) << "frame " << i;
        EXPECT_TRUE(faded) << "the line that comes or goes is seen fading";
    }
}

// "Turn on" pressed from the keyboard goes with its footer once the portal is on: the keyboard goes
// on to the address the portal now has, not round to wherever Qt would throw it.
TEST_F(ConcourseSettingsTest, TurningOnFromTheKeyboardLeavesItOnThePortalsAddress)
{
    showLoadedPane(concourseJSON(false));
    QAbstractButton* turnOn = pane->turnOnFooter()->button();
    ASSERT_TRUE(pressWithKeyboard(*turnOn));
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, path), 1U);
    // The press alone does not move the keyboard: it stays on the busy button until the answer
    // hides the footer. Had it moved early, a refusal would have left it on a section that is not
    // shown.
    EXPECT_TRUE(keyboardKeptOn(*turnOn, true));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, path, 200, concourseJSON(true).dump()));
    run();
    ASSERT_EQ(pane->state(), app::ConcoursePaneState::pageOn);
    QWidget* reached = QApplication::focusWidget();
    ASSERT_NE(reached, nullptr);
    // Any control of the section will do, so the order of the controls in it can change without
    // breaking this test. The one reached must not be heard as busy.
    EXPECT_TRUE(pane->addressAndEmails()->isAncestorOf(reached)) << reached->objectName().toStdString();
    EXPECT_TRUE(keyboardKeptOn(*reached, false));
}

// Zone and weekly settings each have a refusal line of their own, and a refusal stays until
// something is changed in its own row. Every change shows at once and falls back to the stored
// value when it is refused.
TEST_F(ConcourseSettingsTest, WeeklyRefusalsShowUnderTheRowTheyRefused)
{
    showLoadedPane();
    app::AddressAndEmails& section = *pane->addressAndEmails();
    EXPECT_EQ(section.dayPicker()->text().toStdString(), "Monday");
    EXPECT_EQ(section.timePicker()->text().toStdString(), "9:00");
    EXPECT_EQ(section.zonePicker()->text().toStdString(), "Europe/London");
    // Each picker of the row is labelled by what it picks, its choice its name and value.
    for (const auto& [picker, label, value] :
         {std::tuple{section.dayPicker(), "Weekly update day", "Monday"},
          std::tuple{section.timePicker(), "Weekly update time", "9:00"}}) {
        const AccessibleRead read = accessibleRead(*picker);
        EXPECT_EQ(read.role, QAccessible::ComboBox);
        EXPECT_EQ(read.label.toStdString(), label);
        EXPECT_EQ(read.name.toStdString(), value);
        EXPECT_EQ(read.value.toStdString(), value);
    }

    section.setTimeZone("Olympus");
    run();
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"time_zone":"Olympus"})");
    transport->respond(HTTPMethod::patch, path, 422, refusalJSON("time_zone_invalid", "Pick a known zone."));
    run();
    EXPECT_TRUE(section.zoneRefusal()->isVisibleTo(&section));
    EXPECT_FALSE(section.weeklyRefusal()->isVisibleTo(&section));

    // The second call comes while the first is out and is dropped. The count of two is the time
    // zone's PATCH and this one; a switch that took both calls would make it three and show on
    // again.
    section.setWeeklyOn(false);
    section.setWeeklyOn(true);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, path), 2U) << "one switch change at a time";
    EXPECT_FALSE(section.weeklySwitch()->isChecked()) << "the switch shows the value on its way";
    EXPECT_FALSE(section.weeklySwitch()->isEnabled());
    EXPECT_EQ(section.weeklyNote()->text().toStdString(), "Off. Clients get no weekly email until you turn it on.");
    transport->respond(HTTPMethod::patch, path, 422, refusalJSON("weekly_day_invalid", "No such day."));
    run();
    EXPECT_TRUE(section.weeklyRefusal()->isVisibleTo(&section));
    // The zone's refusal from before is still there: the answer to the weekly change says nothing
    // about the zone and must not clear its line.
    EXPECT_TRUE(section.zoneRefusal()->isVisibleTo(&section));
    EXPECT_TRUE(section.weeklySwitch()->isChecked()) << "back to the stored value";
    EXPECT_TRUE(section.weeklySwitch()->isEnabled());

    // Zero is a real day and has to reach the body as the number 0, not be left out as if no day
    // were chosen. The row's refusal goes as the choice is made, before the request.
    section.setWeeklyDay(0);
    EXPECT_FALSE(section.weeklyRefusal()->isVisibleTo(&section));
    run();
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"weekly_day":0})");
    transport->respond(HTTPMethod::patch, path, 200, concourseJSON(true).dump());
    run();

    // Two presses make one POST, and the button stays disabled until it is answered. The address
    // in the toast is the one the server names in `sent_to`.
    section.sendSample();
    section.sendSample();
    run();
    EXPECT_EQ(sent(HTTPMethod::post, "companies/3/concourse/sample"), 1U);
    EXPECT_FALSE(section.sampleButton()->isEnabled());
    transport->respond(HTTPMethod::post, "companies/3/concourse/sample", 200, R"({"sent_to":"ada@example.com"})");
    run();
    EXPECT_TRUE(section.sampleButton()->isEnabled());
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Sent a sample to ada@example.com."});
}

// Segment 0 stands for the people and segment 1 for the team, named after the brand. The picker
// shows 1 while the choice is out and returns to 0 when the save fails, so the selection has to
// come from the stored settings again and not from the last click.
TEST_F(ConcourseSettingsTest, ASignatureChoiceShowsWhileSentAndTheStoredOneAfterAFailure)
{
    showLoadedPane();
    app::SignatureRow& row = *pane->brandCard()->signatureRow();
    EXPECT_EQ(row.picker()->segment(1)->text().toStdString(), "The Harbour team");
    row.choose(ConcourseSignature::people);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, path), 0U) << "the stored choice sends nothing";
    row.choose(ConcourseSignature::team);
    run();
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, path).back()), R"({"signs_as":"team"})");
    EXPECT_EQ(row.picker()->selected(), 1);
    EXPECT_FALSE(row.picker()->isEnabled());
    transport->respond(HTTPMethod::patch, path, 500, refusalJSON("server_error", "Something broke."));
    run();
    EXPECT_EQ(row.picker()->selected(), 0);
    EXPECT_TRUE(row.picker()->isEnabled());
    EXPECT_EQ(toastTexts().size(), 1U);
}

// The brand renamed elsewhere names the signatures anew; the keyboard on one stays on it.
TEST_F(ConcourseSettingsTest, ARenamedBrandLeavesTheKeyboardOnTheSignatureItWasOn)
{
    showLoadedPane();
    app::SignatureRow& row = *pane->brandCard()->signatureRow();
    QApplication::setActiveWindow(pane.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    row.picker()->segment(1)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), row.picker()->segment(1));
    // Leaves the window and comes back to it, which makes the pane ask for its settings again. The
    // GET answered below is that second one.
    returnToWindow(*pane);
    run();
    auto renamed = concourseJSON(true);
    renamed["brand"]["name"] = "Tern";
    // Guards against a picker that was rebuilt: if the old one were deleted, this would be null
    // and the comparison below would fail. A new picker would also have lost the keyboard with its
    // old segment.
    const QPointer<app::SegmentedControl> picker = row.picker();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, renamed.dump()));
    run();
    EXPECT_EQ(row.picker(), picker.data()) << "the picker is kept and named anew in place";
    QAbstractButton* segment = row.picker()->segment(1);
    EXPECT_EQ(segment->text().toStdString(), "The Tern team");
    EXPECT_TRUE(keyboardKeptOn(*segment, false));
}

// Settings changed elsewhere, read again as the window comes back, take away the control the
// keyboard is on: it goes to the nearest control that stays, not on to wherever Qt would throw it.
TEST_F(ConcourseSettingsTest, SettingsChangedElsewhereLeaveTheKeyboardBesideTheControlTheyTookAway)
{
    // Builds the answers from one start with Projects 1 and 2: `secondLeft` has lost Project 1,
    // the plain JSON has Project 1 alone, and `emailsGone` keeps both but has null for the
    // e-mails.
    auto twoProjects = concourseJSON(true);
    auto second = twoProjects["projects"][0];
    second["id"] = 2;
    second["name"] = "Heron Deck";
    twoProjects["projects"].push_back(second);
    auto secondLeft = twoProjects;
    secondLeft["projects"].erase(0);
    auto emailsGone = twoProjects;
    emailsGone["emails"] = nullptr;
    // Both widgets are given as functions because they can only be found once a case's pane is
    // loaded, and `reached` may not exist or be shown until the refresh has been applied. Calling
    // it too early would test the wrong page.
    struct Refresh {
        const char* name;
        std::function<QWidget*()> on;
        nlohmann::json after;
        std::function<QWidget*()> reached;
    };
    const Refresh refreshes[] = {
        {"the weekly switch, the e-mails gone", [this] { return pane->addressAndEmails()->weeklySwitch(); },
         emailsGone,
         [this] { return pane->addressAndEmails()->findChild<QWidget*>(QStringLiteral("copyAddress")); }},
        {"a Project's row, leaving the list", [this] { return pane->clientProjects()->row(1)->openSwitch(); },
         secondLeft, [this] { return pane->clientProjects()->row(2)->openSwitch(); }},
        {"the last Project's row, leaving the list", [this] { return pane->clientProjects()->row(2)->openSwitch(); },
         concourseJSON(true), [this] { return pane->clientProjects()->row(1)->openSwitch(); }},
        {"the address, the portal turned off", [this] { return pane->addressAndEmails()->weeklySwitch(); },
         concourseJSON(false), [this] { return pane->turnOnFooter()->button(); }},
        {"the Projects, the portal turned off", [this] { return pane->clientProjects()->row(1)->openSwitch(); },
         concourseJSON(false), [this] { return pane->turnOnFooter()->button(); }},
    };
    for (const Refresh& refresh : refreshes) {
        SCOPED_TRACE(refresh.name);
        showLoadedPane(twoProjects);
        QWidget* on = refresh.on();
        ASSERT_NE(on, nullptr);
        ASSERT_TRUE(keyboardTo(*on));
        returnToWindow(*pane);
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, refresh.after.dump()));
        run();
        QWidget* reached = refresh.reached();
        ASSERT_NE(reached, nullptr);
        EXPECT_TRUE(keyboardKeptOn(*reached, false));
        // Drops the pane so the next case loads its own, with no focus or rows left over from this
        // one. The pointers `on` and `reached` are dead from here.
        pane.reset();
    }
}

// Rows leaving together, one above the row with the keyboard: the keyboard goes to the row that
// comes to stand in its place once they are gone, whichever of them leaves the list first.
TEST_F(ConcourseSettingsTest, ProjectsLeavingTogetherLeaveTheKeyboardOnTheRowNowInItsPlace)
{
    auto before = concourseJSON(true);
    const auto project = before["projects"][0];
    before["projects"] = nlohmann::json::array();
    // The keyboard's Project, id 1, stands in the middle. When 10 and 1 leave, 20, 30 and 40
    // remain, and the row below it, 30, takes its place. Keeping its old position, the third,
    // would wrongly land on 40, as the row above has gone too.
    for (const int id : {10, 20, 1, 30, 40}) {
        auto listed = project;
        listed["id"] = id;
        listed["name"] = "Project " + std::to_string(id);
        before["projects"].push_back(listed);
    }
    auto after = before;
    after["projects"] = nlohmann::json::array();
    for (const auto& listed : before["projects"])
        if (listed["id"] != 10 && listed["id"] != 1) after["projects"].push_back(listed);
    showLoadedPane(before);
    ASSERT_TRUE(keyboardTo(*pane->clientProjects()->row(1)->openSwitch()));
    returnToWindow(*pane);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, after.dump()));
    run();
    EXPECT_TRUE(keyboardKeptOn(*pane->clientProjects()->row(30)->openSwitch(), false));
}

// In a pane just too short for five client Projects, two that close take the scroll bar away and
// coming back bring it again: the brand card and the Projects keep their places and widths in every
// frame, the bar lying over the page's trailing margin, and with nothing to scroll they stand as far
// from either side.
TEST_F(ConcourseSettingsTest, AScrollBarThatComesOrGoesWithProjectsLeavesThePageInPlace)
{
    const app::ManualReduceMotion moving(false, QApplication::instance());
    auto five = concourseJSON(true);
    const auto project = five["projects"][0];
    five["projects"] = nlohmann::json::array();
    for (const int id : {10, 20, 1, 30, 40}) {
        auto listed = project;
        listed["id"] = id;
        listed["name"] = "Project " + std::to_string(id);
        five["projects"].push_back(listed);
    }
    auto three = five;
    // Takes out 10 and 20, the two above Project 1. The rows below them have to close up, and the
    // page becomes short enough to fit without scrolling.
    three["projects"].erase(three["projects"].begin(), three["projects"].begin() + 2);
    showLoadedPane(five);
    auto* scroll = pane->findChild<QScrollArea*>(QStringLiteral("concoursePage"));
    ASSERT_NE(scroll, nullptr);
    // Brings the pane to rest. A layout can ask for another one, and a motion stepped to its end
    // can do so too, so the round is made three times.
    const auto settle = [&] {
        for (int turn = 0; turn < 3; ++turn) {
            run();
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            stepMotions(*pane, 1);
            QApplication::processEvents();
        }
    };
    settle();
    const int chrome = pane->height() - scroll->height();
    // `chrome` is the height of the pane outside the scroll area. With a page 900 high and a
    // chrome of 50 the pane becomes 940, which leaves 890 for the page: ten points too few, so the
    // bar is needed, and two rows fewer take it away.
    pane->resize(pane->width(), scroll->widget()->heightForWidth(scroll->viewport()->width()) - 10 + chrome);
    settle();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "ten points to scroll";
    const struct {
        const char* what;
        const nlohmann::json& settings;
        bool scrolls;
    } changes[] = {{"two close", three, false}, {"they come back", five, true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const auto across = [](const QWidget& view) {
            const QRect drawn = drawnPart(view).drawn;
            return std::pair(drawn.left(), drawn.width());
        };
        // Left edge and width are noted before the change and compared again while it runs.
        // Checking the end alone would miss a page that narrows for the bar and then widens again.
        QWidget* projects = pane->clientProjects();
        const auto stood = across(*projects);
        int frame = 0;
        watchChange(*pane, *executor, [&] {
            returnToWindow(*pane);
            run();
            ASSERT_TRUE(transport->respond(HTTPMethod::get, path, 200, change.settings.dump()));
            run();
        }, [&] { EXPECT_EQ(across(*projects), stood) << "frame " << frame++; });
        settle();
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        const QRect inPane(projects->mapTo(scroll, QPoint(0, 0)), projects->size());
        // QRect::right() is the last column inside the rectangle, left + width - 1, hence the 1
        // taken off. In an area 700 wide, a section from 30 with a width of 640 ends at 669, and
        // 700 - 1 - 669 gives 30 on the other side too.
        if (!change.scrolls) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

// A Project's switch saves to the Project's own address and not to the company's settings. The
// second call is dropped while the first is out, so the body holds false; the 503 then turns the
// switch back on and raises one toast.
TEST_F(ConcourseSettingsTest, OpeningAProjectShowsTheNewValueAtOnceAndTheStoredOneAfter)
{
    showLoadedPane();
    app::ClientProjectRow& row = *pane->clientProjects()->row(1);
    EXPECT_TRUE(row.openSwitch()->isChecked());
    row.setOpen(false);
    row.setOpen(true);
    run();
    ASSERT_EQ(sent(HTTPMethod::patch, "projects/1/concourse"), 1U);
    EXPECT_EQ(patchBody(transport->requests(HTTPMethod::patch, "projects/1/concourse").back()), R"({"open":false})");
    EXPECT_FALSE(row.openSwitch()->isChecked());
    EXPECT_FALSE(row.openSwitch()->isEnabled());
    transport->respond(HTTPMethod::patch, "projects/1/concourse", 503, refusalJSON("unavailable", "Try later."));
    run();
    EXPECT_TRUE(row.openSwitch()->isChecked());
    EXPECT_TRUE(row.openSwitch()->isEnabled());
    EXPECT_EQ(toastTexts().size(), 1U);
}

// A switch turned from the keyboard keeps the keyboard while its change is out: heard busy and
// taking no press, where a disabled switch threw the focus on to the next control. Once the answer
// is in it is still there, taking presses again.
TEST_F(ConcourseSettingsTest, ASwitchTurnedFromTheKeyboardKeepsIt)
{
    // Each case names a switch, the address it saves to and the answer it gets, so a refusal and a
    // stored change go through the same steps. The switch is a function because the pane is not
    // loaded yet when the table is made.
    struct Turned {
        const char* name;
        std::function<QAbstractButton*()> toggle;
        const char* path;
        int status;
        std::string answer;
    };
    const Turned turns[] = {
        {"a Project's, refused", [this] { return pane->clientProjects()->row(1)->openSwitch(); },
         "projects/1/concourse", 503, refusalJSON("unavailable", "Try later.")},
        {"the weekly update's, refused", [this] { return pane->addressAndEmails()->weeklySwitch(); }, path, 422,
         refusalJSON("weekly_day_invalid", "No such day.")},
        {"the weekly update's, stored", [this] { return pane->addressAndEmails()->weeklySwitch(); }, path, 200,
         concourseJSON(true).dump()},
    };
    showLoadedPane();
    for (const Turned& turn : turns) {
        SCOPED_TRACE(turn.name);
        QAbstractButton* toggle = turn.toggle();
        ASSERT_TRUE(toggle && toggle->isEnabled());
        // One pane serves all the cases, and the last two save to the same address. The count is
        // therefore taken anew before each press and compared as a difference.
        const std::size_t before = sent(HTTPMethod::patch, turn.path);
        ASSERT_TRUE(pressWithKeyboard(*toggle));
        run();
        ASSERT_EQ(sent(HTTPMethod::patch, turn.path), before + 1);
        EXPECT_TRUE(keyboardKeptOn(*toggle, true));
        // The keys go straight to the switch, so it is its busy state that has to stop them, not
        // the focus being somewhere else.
        QTest::keyClick(toggle, Qt::Key_Space);
        QTest::keyClick(toggle, Qt::Key_Return);
        run();
        EXPECT_EQ(sent(HTTPMethod::patch, turn.path), before + 1) << "a busy switch takes no press";
        ASSERT_TRUE(transport->respond(HTTPMethod::patch, turn.path, turn.status, turn.answer));
        run();
        EXPECT_TRUE(keyboardKeptOn(*toggle, false));
    }
}

// The Projects are heard as the table they show: a screen reader moves by cell, says the heading
// of the column it is in and hears the headings once, as the table's; where it heard each row as a
// group named by its Project and the headings not at all. A row added later, and rows put in
// another order, are read where they show.
TEST_F(ConcourseSettingsTest, TheClientProjectsAreHeardAsATableWithItsHeadings)
{
    showLoadedPane();
    app::ClientProjects& section = *pane->clientProjects();
    // The pane was loaded with a single Project. Setting two now puts Heron Deck above the row
    // that was already there, so the table has to follow the order shown and not the order in
    // which the rows were made.
    section.setProjects(twoClientProjects());
    QApplication::processEvents();

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(section.table());
    ASSERT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 2);
    // Five columns but four headings: the last one, with the chevrons, has none. The two rows
    // counted above do not include the headings.
    ASSERT_EQ(grid->columnCount(), 5);
    // The headings are the table's first children, heard as words.
    const QStringList headings{QStringLiteral("Project"), QStringLiteral("Client"), QStringLiteral("Waiting on the team"),
                               QStringLiteral("Open")};
    for (int column = 0; column < int(headings.size()); ++column) {
        QAccessibleInterface* heading = table->child(column);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(heading->text(QAccessible::Name), headings[column]);
        EXPECT_EQ(grid->columnDescription(column), headings[column]);
    }
    struct Cell {
        int row;
        int column;
        QString heard;
    };
    const std::vector<Cell> cells = {
        {0, 0, QStringLiteral("Heron Deck")},
        // Drawn "Tern Ferries · 1 person": the dot is no word.
        {0, 1, QStringLiteral("Tern Ferries, 1 person")},
        {1, 0, QStringLiteral("Kestrel Vista")},
        {1, 1, QStringLiteral("Gull Hotels, 3 people")},
        {1, 2, QStringLiteral("1 request to read")},
        {1, 3, QStringLiteral("Open Kestrel Vista to Gull Hotels")},
        {1, 4, QStringLiteral("Client")},
    };
    for (const Cell& expected : cells) {
        SCOPED_TRACE(testing::Message() << "row " << expected.row << ", column " << expected.column);
        QAccessibleInterface* cell = grid->cellAt(expected.row, expected.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), table);
        // Goes from the cell to its index and back. The table's children start with the headings,
        // so an index that forgot them would bring back another child than the one asked for.
        EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), expected.row);
        EXPECT_EQ(place->columnIndex(), expected.column);
        const auto header = place->columnHeaderCells();
        // value() gives an empty string past the end of the list, so column 4 expects to have no
        // heading, which matches the empty text used when the cell names none.
        EXPECT_EQ(header.isEmpty() ? QString() : header.front()->text(QAccessible::Name), headings.value(expected.column));
        QStringList heard;
        heardInOrder(cell, heard);
        EXPECT_EQ(heard, QStringList{expected.heard});
    }
    // The keyboard on a row's switch is in its cell, under its column's heading.
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(section.row(1)->openSwitch());
    // The switch must hang under the very cell the grid gives for row 1, column 3. Were its parent
    // another object, a reader that follows the focus would not learn which column it is in.
    EXPECT_EQ(toggle->parent(), grid->cellAt(1, 3));
    // Every row's chevron is "Client": each tells the Project it opens after its name.
    for (const auto& [id, project] : {std::pair{std::int64_t{2}, "Heron Deck"}, std::pair{std::int64_t{1}, "Kestrel Vista"}}) {
        QAccessibleInterface* chevron = QAccessible::queryAccessibleInterface(section.row(id)->chevron());
        EXPECT_EQ(chevron->text(QAccessible::Description).toStdString(), project);
    }
    // Nothing but the table is heard of the rows, the headings once.
    const QStringList heard = heardInOrder(section);
    // count() matches whole entries, so "Open Kestrel Vista to Gull Hotels" is not counted here:
    // the name itself has to come up exactly once. A failure prints all that was heard, in order.
    EXPECT_EQ(heard.count(QStringLiteral("Kestrel Vista")), 1) << heard.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(heard.count(QStringLiteral("Project")), 1) << heard.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace kestrove::test
