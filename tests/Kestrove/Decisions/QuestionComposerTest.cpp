/*
 * Drives a real QuestionComposer in a shown window with simulated keys, clicks, drops and server
 * answers, and checks its state, its requests and the look of each change while it is under way.
 * The usual path is composer() to build one, input that changes state(), settleFiles() until the
 * chosen files have been read and their uploads sent, then answerUpload() or transport->respond()
 * to release a held answer. Requests stay held until a test answers them, so the moments in
 * between can be checked. Animations are moved on with stepMotions() or followed with
 * watchChange(). Two tests of AskFileChip stand on their own, without the fixture or its
 * transport.
 */
#include "Kestrove/Decisions/QuestionComposer.h"

#include "Kestrove/Controls/MentionPicker.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/AskFileChip.h"
#include "Kestrove/TaskPage/TaskDiscussion.h"
#include "Kestrove/Platform/Announcements.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "Kestrove/Controls/TextFade.h"

#include <QPointer>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <fstream>

#include <sys/stat.h>

namespace kestrove::test {
namespace {

using app::AskFile;
using app::QuestionComposer;

// Both paths are matched against requests held by the transport, so they have to equal what the
// composer asks for on the task that sectionsTask() gives, number included.
constexpr const char* askPath = "tasks/4201/questions";
constexpr const char* filePath = "tasks/4201/question_files";

// A real encoded PNG rather than made-up bytes, since the composer has to decode it to get a
// preview.
std::string composerPngBytes()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The answer names the file "x" whatever was uploaded. A test that still finds "board.png" in the
// composer's state afterwards therefore shows that the server's name does not replace the local
// one. The size, in contrast, is taken from this answer.
std::string uploadedFileBody(const std::string& signedId, std::int64_t size)
{
    return nlohmann::json{{"file",
                           {{"signed_id", signedId},
                            {"filename", "x"},
                            {"content_type", "application/octet-stream"},
                            {"byte_size", size}}}}
        .dump();
}

// Serves as the success answer both for asking a question and for saving an edited one.
std::string askedTaskBody()
{
    return nlohmann::json{{"task", taskDetailFixture()}}.dump();
}

// Holds what the tests share: one active window that parents the composers, a folder for files
// written to disk, and a count of how often a composer called its finished callback. The model,
// transport and executor come from TaskSectionsTest.
class QuestionComposerTest : public TaskSectionsTest {
protected:
    QWidget window;
    TemporaryFolder files;
    int finishedCount = 0;

    // The base goes first because showTask() and the composers need what it sets up. The window is
    // shown and made active since the tests ask for visibility and keyboard focus, which Qt gives
    // only to widgets in an active window. The top alignment lets a composer keep its own height
    // instead of being stretched over the 520 pixels, so changes in height can be measured.
    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        window.resize(640, 520);
        (new QVBoxLayout(&window))->setAlignment(Qt::AlignTop);
        window.show();
        QApplication::setActiveWindow(&window);
        showTask(sectionsTask());
    }
    // Order matters: the composers were built on the base's model, so they go before the base is
    // torn down. Only direct children are deleted here; a composer inside another widget goes with
    // that widget.
    void TearDown() override
    {
        for (auto* child : window.findChildren<QuestionComposer*>(Qt::FindDirectChildrenOnly)) delete child;
        // With no event loop running, widgets given to deleteLater() stay until their
        // DeferredDelete events are sent by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The slots are shared by the whole process. Emptying them keeps a composer installed by
        // one test from showing up in the next.
        app::DiscussionSlots::installed() = {};
        TaskSectionsTest::TearDown();
    }

    // Without a question the composer asks a new one; with a question it edits that one. The
    // window owns the result, so a test may delete it early or leave it to TearDown(). Events are
    // processed once before it is returned, so it is already laid out and visible.
    QuestionComposer* composer(std::optional<TaskQuestion> editing = std::nullopt)
    {
        auto* made = new QuestionComposer(*model, sectionsTask(), std::move(editing), [this] { ++finishedCount; },
                                          &window);
        window.layout()->addWidget(made);
        made->show();
        QApplication::processEvents();
        return made;
    }
    // Writes the bytes to the test's folder and returns the local URL. A second call with the same
    // name overwrites the file and gives the same URL, which is how a test attaches a file again.
    QUrl file(const std::string& name, const std::string& bytes)
    {
        const auto path = files.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }
    // Each widget's layout pass asks its parent for one in the next round of posted events.
    static void settleLayouts()
    {
        // A fixed number of rounds, so the loop ends even if layouts keep asking for more. Just
        // posted events are delivered here, no timer is waited for.
        for (int round = 0; round < 8; ++round) QApplication::sendPostedEvents();
    }
    // Sends one key event per character to the field itself, so each letter is handled as typing,
    // with whatever the composer does after a keystroke.
    void type(QuestionComposer& view, const QString& text) { QTest::keyClicks(view.field(), text); }
    // Until every read and preview off the main thread came back.
    void settleFiles(QuestionComposer& view, std::size_t uploads)
    {
        // Two ways out: the wanted number of uploads has been sent, or no file is uploading any
        // more. The second ends the wait when files failed before a request was made. The count
        // covers all upload requests of the test so far, not just the latest ones. A failed ASSERT
        // leaves this helper but not the test that called it.
        ASSERT_TRUE(executor->runUntil([&] {
            return transport->requests(HTTPMethod::post, filePath).size() >= uploads ||
                   std::none_of(view.state().files.begin(), view.state().files.end(),
                                [](const AskFile& f) { return f.state == AskFile::State::uploading; });
        }));
        // Lets work that is already queued finish, so the caller sees a quiet composer.
        run();
    }
    // Answers the held upload of the file named so (uploads reach the server in any order).
    bool answerUpload(const std::string& name, int status, std::string body)
    {
        // respondAt() takes a position in the complete list of held requests. That is why other
        // requests are skipped in the loop and not filtered out beforehand, which would shift the
        // index.
        const auto held = transport->held();
        for (std::size_t index = 0; index < held.size(); ++index) {
            if (apiPath(held[index]) != filePath) continue;
            const auto query = queryItems(held[index]);
            // The upload is recognised by the "filename" item in its query. With two held uploads
            // of the same name the first would be answered.
            if (std::none_of(query.begin(), query.end(),
                             [&](const QueryItem& item) { return item.name == "filename" && item.value == name; }))
                continue;
            // The body may be moved from inside the loop because this branch returns in the same
            // pass.
            HTTPResponse response;
            response.status = status;
            response.body = std::move(body);
            const bool answered = transport->respondAt(index, response);
            // The answer is worked through before returning, so a caller can check the composer's
            // state on the next line.
            run();
            return answered;
        }
        // False means no such upload was held. Callers assert on the result, so a misspelt name
        // fails there and not in a later check.
        return false;
    }
    // Lists the states in the order of the files, which lets a test compare all of them at once,
    // whatever order the answers came in.
    std::vector<AskFile::State> states(const QuestionComposer& view) const
    {
        std::vector<AskFile::State> shown;
        for (const auto& f : view.state().files) shown.push_back(f.state);
        return shown;
    }
};

// Walks through the whole opening and closing: click, fade, blank draft, real draft. Escape must
// never cost the user written text, while Cancel throws it away on purpose.
TEST_F(QuestionComposerTest, ThePromptOpensTheEditorAndEscapeClosesItOnlyWhileItIsEmpty)
{
    auto* view = composer();
    EXPECT_TRUE(view->promptRow()->isVisible());
    EXPECT_FALSE(view->editor()->isVisible());
    EXPECT_FALSE(view->findChildren<app::StyledButton*>().front()->isEnabled());

    QTest::mouseClick(view->promptButton(), Qt::LeftButton);
    EXPECT_TRUE(view->editor()->isVisible());
    // The editor takes the prompt's place in a fade on the settle motion.
    EXPECT_EQ(app::motionLookOf(*view->editor()).opacity, 0);
    // The times are in milliseconds: 180 is what these tests expect of the settle motion, 120 of
    // the release motion.
    EXPECT_EQ(lookChangeDurations(*view->editor()), std::vector<int>{180});
    // The prompt row fades out where it stood, a picture of it over the editor coming in.
    QPointer<QWidget> leavingPrompt = leavingPicture(*view);
    // The row itself is hidden at once, so what fades is a separate widget holding its picture. A
    // QPointer is used because that widget deletes itself when the fade ends.
    ASSERT_TRUE(leavingPrompt);
    EXPECT_EQ(leavingPrompt->geometry(), view->promptRow()->geometry());
    EXPECT_TRUE(leavingPrompt->isVisible());
    // The second argument is how far along the motions are put, from 0 for their start to 1 for
    // their end. Halfway, the picture has to be partly see-through, neither untouched nor gone.
    stepMotions(*view, 0.5);
    EXPECT_GT(app::motionLookOf(*leavingPrompt).opacity, 0);
    EXPECT_LT(app::motionLookOf(*leavingPrompt).opacity, 1);
    EXPECT_TRUE(goneAfterMotions(*view, leavingPrompt));
    // A default MotionLook is the resting look. Comparing with it proves that no leftover opacity
    // or offset stays on the editor.
    EXPECT_EQ(app::motionLookOf(*view->editor()), app::MotionLook{});
    EXPECT_TRUE(view->field()->hasFocus());
    EXPECT_FALSE(view->sendButton()->isEnabled());
    EXPECT_EQ(view->sendButton()->text(), "Ask");

    // Two blanks count as an empty draft: Escape closes the editor and also clears them from the
    // field, so the next opening starts fresh.
    type(*view, "  ");
    QTest::keyClick(view->field(), Qt::Key_Escape);
    EXPECT_FALSE(view->state().open) << "blanks only: Escape collapses";
    EXPECT_EQ(view->field()->toPlainText(), "");

    // Now with a real draft: the same key leaves the editor open and "Ready?" in place, and it
    // takes a click on Cancel to drop both.
    view->expand();
    type(*view, "Ready?");
    QTest::keyClick(view->field(), Qt::Key_Escape);
    EXPECT_TRUE(view->state().open);
    EXPECT_EQ(view->state().draft, "Ready?");
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(view->state().open);
    EXPECT_EQ(view->state().draft, "");
}

// A keyboard user reaches the prompt by Tab and opens the editor with Space, as a click does.
TEST_F(QuestionComposerTest, TabReachesThePromptAndSpaceOpensTheEditorOnItsField)
{
    auto* view = composer();
    // Starts the focus at the window, outside the composer, so that Tab has to walk into it as it
    // does for a user.
    window.setFocus();
    std::vector<QWidget*> stops;
    // Each Tab goes to the widget that has the focus at that moment, or to the window if none has.
    // Stops outside the composer are not recorded, and four presses bound the loop in case the
    // focus never gets there.
    for (int presses = 0; presses < 4 && stops.size() < 3; ++presses) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        if (QWidget* at = QApplication::focusWidget(); at && view->isAncestorOf(at)) stops.push_back(at);
    }
    ASSERT_FALSE(stops.empty());
    // Only the first stop is checked. It must be the prompt button, or a keyboard user would meet
    // the controls in another order than they are seen.
    EXPECT_EQ(stops.front(), view->promptButton()) << "the prompt comes before the attach button it stands before";

    QTest::keyClick(view->promptButton(), Qt::Key_Space);
    EXPECT_TRUE(view->state().open);
    EXPECT_TRUE(view->field()->hasFocus());
}

// Runs once with Reduce Motion off and once with it on. The outline's fade is expected both times,
// as nothing moves in it.
TEST_F(QuestionComposerTest, ADragOverThePromptFadesItsOutlineOnTheReleaseMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // Lives for one pass of the loop, so the second pass puts its own setting in place after
        // the first has been taken back.
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        auto* view = composer();
        // Plays out whatever the new composer started on its own, or the count below could begin
        // above 0.
        stepMotions(*view, 1);
        const auto fades = [view] {
            // Counts the animations of 120 milliseconds instead of comparing the whole list, so
            // others running on the row do not matter.
            const auto lengths = runningDurations(*view->promptRow());
            return std::count(lengths.begin(), lengths.end(), 120);
        };
        EXPECT_EQ(fades(), 0);
        view->setDropping(true);
        EXPECT_EQ(fades(), 1);
        stepMotions(*view, 1);
        view->setDropping(false);
        EXPECT_EQ(fades(), 1);
        stepMotions(*view, 1);
        // Each pass needs a composer made under its own setting, and this one goes while that
        // setting still holds.
        delete view;
    }
}

// Follows one question from typing "@" to the server's answer. The steps build on each other: the
// text, the list and the chosen person carry over from one block to the next.
TEST_F(QuestionComposerTest, PickingANameFromThePanelAndSendingWithCtrlReturnAsksAndCollapses)
{
    auto* view = composer();
    view->expand();
    std::vector<QString> told;
    // Held in an optional so that listening can stop and start again in the middle of the test. It
    // is ended before another announcer listens to the arrow keys, so each list of heard texts
    // belongs to one listener.
    std::optional<app::ScopedAnnouncer> telling(std::in_place,
                                                [&told](QWidget*, const QString& text) { told.push_back(text); });
    type(*view, "Can @");
    ASSERT_NE(view->mentionPicker(), nullptr);
    // The focus stays in the field: the row Return would insert is heard as the list opens.
    EXPECT_EQ(told, std::vector<QString>{view->mentionPicker()->row(0)->accessibleName()});
    telling.reset();
    // It comes in a fade on the release motion; a narrower list is shown in the same panel, the
    // row of a candidate that still matches staying the same under the pointer.
    EXPECT_EQ(app::motionLookOf(*view->mentionPicker()).opacity, 0);
    // The list comes in on the 120 millisecond release motion, quicker than the 180 of the editor.
    EXPECT_EQ(runningDurations(*view->mentionPicker()), std::vector<int>{120});
    stepMotions(*view->mentionPicker(), 1);
    EXPECT_EQ(app::motionLookOf(*view->mentionPicker()), app::MotionLook{});
    // Both the panel and the row are remembered through QPointers. If narrowing the list rebuilt
    // either one, the pointer would turn null and the later comparisons would fail instead of
    // reading freed memory.
    const QPointer<app::MentionPicker> opened = view->mentionPicker();
    QPointer<QWidget> grace;
    // Compares the start of the name only, since the accessible name of a row may say more than
    // the person's name.
    for (int i = 0; i < opened->rowCount(); ++i)
        if (opened->row(i)->accessibleName().startsWith(QStringLiteral("Grace Hopper"))) grace = opened->row(i);
    ASSERT_TRUE(grace);
    // The arrow keys below need a second row to move to.
    ASSERT_GT(opened->rowCount(), 1);
    {
        // The focus stays in the field: the row each arrow reaches is heard.
        std::vector<QString> heard;
        app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
        // Down goes from row 0 to row 1, the first Up back to row 0, and the second Up finds
        // nothing above. Three presses, two announcements.
        QTest::keyClick(view->field(), Qt::Key_Down);
        QTest::keyClick(view->field(), Qt::Key_Up);
        QTest::keyClick(view->field(), Qt::Key_Up);
        EXPECT_EQ(heard, (std::vector<QString>{opened->row(1)->accessibleName(), opened->row(0)->accessibleName()}))
            << "the top row holds: nothing moved, nothing heard";
    }
    telling.emplace([&told](QWidget*, const QString& text) { told.push_back(text); });
    told.clear();
    // The draft now ends in "@gr", which leaves one matching person.
    type(*view, "gr");
    telling.reset();
    ASSERT_NE(view->mentionPicker(), nullptr);
    auto* panel = view->mentionPicker();
    ASSERT_FALSE(told.empty()) << "the narrowed list is heard";
    // Just the last announcement is compared: "g" and "gr" are two keystrokes, and the first may
    // have had something to say as well.
    EXPECT_EQ(told.back(), grace->accessibleName());
    EXPECT_EQ(panel, opened.data());
    EXPECT_EQ(panel->rowCount(), 1);
    EXPECT_EQ(panel->row(0), grace.data());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(app::motionLookOf(*panel), app::MotionLook{});
    // Under the editor, lined up with the text, as tall as its rows even in a laid-out window.
    EXPECT_GE(panel->height(), app::mentionListHeight(1, 0));
    // The editor's lower left corner in window coordinates. The panel must start 46 pixels to the
    // right of it and 6 below. Both points are mapped to the window because the two widgets need
    // not share a parent.
    const QPoint editorCorner = view->editor()->mapTo(&window, QPoint(0, view->editor()->height()));
    EXPECT_EQ(panel->mapTo(&window, QPoint(0, 0)), editorCorner + QPoint(46, 6));
    // Only Grace Hopper matches: Return picks her and the panel goes.
    QTest::keyClick(view->field(), Qt::Key_Down);
    // The typed "@gr" is replaced by the full name and a blank, so "Can @gr" becomes "Can @Grace
    // Hopper " and typing can go on directly.
    QTest::keyClick(view->field(), Qt::Key_Return);
    EXPECT_EQ(view->state().draft, "Can @Grace Hopper ");
    // The composer lets go of the panel at once, though the widget is still on screen fading out.
    // That is why the lines below look for it among the window's children.
    EXPECT_EQ(view->mentionPicker(), nullptr);
    QPointer<app::MentionPicker> leaving;
    for (auto* panel : window.findChildren<app::MentionPicker*>())
        if (panel->isVisible()) leaving = panel;
    ASSERT_TRUE(leaving) << "the panel fades out before it goes";
    EXPECT_EQ(runningDurations(*leaving), std::vector<int>{120});
    EXPECT_TRUE(goneAfterMotions(*leaving, leaving));
    // The person picked is remembered next to the text. This is where the id 8 in the request
    // comes from.
    ASSERT_EQ(view->state().chosen.size(), 1u);
    type(*view, "check?");

    // Ctrl+Return sends only while the field has focus.
    view->sendButton()->setFocus();
    // The shortcut on the button must not send anything, although the draft is ready to go.
    QTest::keyClick(view->sendButton(), Qt::Key_Return, Qt::ControlModifier);
    run();
    EXPECT_FALSE(transport->isHeld(HTTPMethod::post, askPath));
    view->field()->setFocus();
    QTest::keyClick(view->field(), Qt::Key_Return, Qt::ControlModifier);
    run();
    const auto request = transport->heldRequest(HTTPMethod::post, askPath);
    ASSERT_TRUE(request);
    // The complete body is compared, so a field that is added, dropped or renamed fails here. The
    // blank after the inserted name and the typed "check?" give the final text.
    EXPECT_EQ(jsonBody(*request), JSONValue::object({{"body", "Can @Grace Hopper check?"},
                                                     {"mentionIds", JSONValue::array({8})},
                                                     {"mentionAgent", false},
                                                     {"files", JSONValue::array()},
                                                     {"everyone", false}}));
    // Until the answer comes the question counts as being sent and the button is off, which keeps
    // a second press from asking twice.
    EXPECT_TRUE(view->state().sending);
    EXPECT_FALSE(view->sendButton()->isEnabled());

    // Only success clears the composer: the editor closes, and the draft, the chosen person and
    // the field's text all go.
    transport->respond(HTTPMethod::post, askPath, 200, askedTaskBody());
    run();
    EXPECT_FALSE(view->state().open);
    EXPECT_EQ(view->state().draft, "");
    EXPECT_TRUE(view->state().chosen.empty());
    EXPECT_EQ(view->field()->toPlainText(), "");
    EXPECT_TRUE(toastMessages().empty());
}

// The composer's height follows the faces' cross-fade: what stands under it glides as the editor
// opens and as it closes again.
TEST_F(QuestionComposerTest, WhatFollowsGlidesAsTheFacesReplaceEachOther)
{
    // Watches the composer's height through a plain widget placed under it: wherever that widget
    // stands is where the composer ends.
    auto* view = composer();
    auto* below = new QWidget(&window);
    below->setFixedHeight(20);
    window.layout()->addWidget(below);
    below->show();
    settleLayouts();
    const int collapsed = below->y();
    // The same checks run for opening and for closing. The starting point is read again in each
    // pass, so closing is measured from the opened position.
    for (const bool opening : {true, false}) {
        const int from = below->y();
        QTest::mouseClick(opening ? view->promptButton() : view->cancelButton(), Qt::LeftButton);
        ASSERT_EQ(view->state().open, opening);
        // Holds the motions at their very start. The widget below must not have moved yet, or the
        // user would see a jump before the glide.
        stepMotions(*view, 0);
        settleLayouts();
        EXPECT_EQ(below->y(), from) << opening;
        stepMotions(*view, 0.3);
        settleLayouts();
        // At three tenths of the motion the widget has to be strictly between both ends, which
        // tells a glide from a jump made early or late.
        const int midway = below->y();
        stepMotions(*view, 1);
        settleLayouts();
        const int to = below->y();
        EXPECT_TRUE(opening ? from < midway && midway < to : to < midway && midway < from)
            << opening << " " << from << " " << midway << " " << to;
    }
    // Opening and closing leave no pixel behind.
    EXPECT_EQ(below->y(), collapsed);
}

// "Ask" pressed from the keyboard keeps the focus while the question is on its way, instead of
// Qt throwing it on to whatever follows the disabled button.
TEST_F(QuestionComposerTest, AskPressedFromTheKeyboardKeepsTheFocusWhileItSends)
{
    auto* view = composer();
    view->expand();
    // Finishes the opening first, so the press falls on a composer at rest.
    stepMotions(*view, 1);
    type(*view, "Anyone?");
    ASSERT_TRUE(pressWithKeyboard(*view->sendButton()));
    run();
    ASSERT_TRUE(view->state().sending);
    // The two checks belong together: the button still has the focus, yet it looks disabled. A
    // keyboard user keeps their place and still sees that the question is on its way.
    EXPECT_EQ(QApplication::focusWidget(), view->sendButton());
    EXPECT_FALSE(app::looksEnabled(*view->sendButton()));
    // A refusal has to bring the button back, or the question could not be sent again.
    transport->respond(HTTPMethod::post, askPath, 422,
                       R"({"error":{"code":"invalid","message":"No."}})");
    run();
    EXPECT_FALSE(view->state().sending);
    EXPECT_TRUE(app::looksEnabled(*view->sendButton()));
}

// Separates two kinds of refusal. One that asks for other words appears under the field, next to
// what has to change; any other is shown as a toast. Neither may lose the draft.
TEST_F(QuestionComposerTest, ARefusalToRewordStandsUnderTheFieldUntilTheNextKeystroke)
{
    QStringList heard;
    // Listens from before the composer exists, so an announcement made while opening or typing
    // would show up in the final comparison too.
    app::ScopedAnnouncer announcer([&heard](QWidget*, const QString& text) { heard.push_back(text); });
    auto* view = composer();
    view->expand();
    stepMotions(*view, 1);
    type(*view, "Anyone?");
    view->send();
    run();
    // The code "mention_needed" is what marks this refusal as one the user can mend by rewriting.
    transport->respond(HTTPMethod::post, askPath, 422,
                       R"({"error":{"code":"mention_needed","message":"Say who should answer with @."}})");
    run();
    ASSERT_NE(view->problemLine(), nullptr);
    EXPECT_TRUE(view->problemLine()->isVisible());
    EXPECT_EQ(view->problemLabel()->text(), "Say who should answer with @.");
    EXPECT_TRUE(view->field()->hasFocus());
    EXPECT_EQ(view->state().draft, "Anyone?");
    EXPECT_TRUE(view->sendButton()->isEnabled());
    EXPECT_TRUE(toastMessages().empty());
    // The focus stays in the field: the line is told, once its turn is over.
    for (int turn = 0; turn < 20 && heard.isEmpty(); ++turn) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // The whole list is compared: the message is said exactly once, and nothing else was said
    // before it.
    EXPECT_EQ(heard, QStringList{QStringLiteral("Say who should answer with @.")});
    // It fades in on the settle motion.
    EXPECT_EQ(app::motionLookOf(*view->problemLine()).opacity, 0);
    // Takes the length from the standard animation itself, so this check follows if that animation
    // is retimed.
    EXPECT_EQ(runningDurations(*view->problemLine()), std::vector<int>{app::durationMs(app::Animation::standard())});
    stepMotions(*view, 1);
    QApplication::sendPostedEvents();
    // Activating the layout makes it work out its sizes now, so the height read next includes the
    // line at its full size.
    view->editor()->layout()->activate();
    const int tall = view->editor()->sizeHint().height();

    // The next keystroke takes it away: it fades where it stood while its room closes on the
    // same curve.
    QPointer<QWidget> line = view->problemLine();
    // From here on the name means the line's own window and hides the fixture's member.
    QWidget* window = line->window();
    // Has to be read before the keystroke, while the line still stands at rest.
    const QPoint stoodAt = line->mapTo(window, QPoint());
    // A blank is enough to count as a change. It stays in the draft, which is why the text is
    // "Anyone? " at the end.
    type(*view, " ");
    // Gone for the composer at once; what is left on screen is only the fade.
    EXPECT_EQ(view->problemLine(), nullptr);
    // Early on the curve, which has done most of its way by half its time.
    stepMotions(*view, 0.1);
    QApplication::sendPostedEvents();
    view->editor()->layout()->activate();
    ASSERT_TRUE(line);
    // Where the closing editor would cut it off, its picture fades there in its place.
    const QWidget* seen = line->isVisible() ? line.data() : nullptr;
    // Either the line itself is still visible and used, or a picture at exactly the same spot
    // stands in for it. Other leaving pictures in the window are told apart by their position.
    for (QWidget* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (!seen && picture->isVisible() && picture->mapTo(window, QPoint()) == stoodAt) seen = picture;
    ASSERT_TRUE(seen) << "it fades where it stood";
    EXPECT_EQ(seen->mapTo(window, QPoint()), stoodAt);
    EXPECT_GT(app::motionLookOf(*seen).opacity, 0);
    EXPECT_LT(app::motionLookOf(*seen).opacity, 1);
    // Measured a tenth of the way in. The height must already be below the full one, so the room
    // closes together with the fade and not after it.
    const int closing = view->editor()->sizeHint().height();
    EXPECT_LT(closing, tall) << "its room closes as it fades";
    EXPECT_TRUE(goneAfterMotions(*view, line));
    QApplication::sendPostedEvents();
    view->editor()->layout()->activate();
    // Once all has ended the editor may be no taller than it was early in the closing.
    EXPECT_LE(view->editor()->sizeHint().height(), closing);

    // Any other refusal is the model's toast; everything typed stays.
    view->send();
    run();
    // Another status and another code: this message goes to the toast and no line appears under
    // the field.
    transport->respond(HTTPMethod::post, askPath, 403, R"({"error":{"code":"forbidden","message":"Not yours"}})");
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Not yours"});
    EXPECT_EQ(view->problemLine(), nullptr);
    EXPECT_EQ(view->state().draft, "Anyone? ");
    EXPECT_TRUE(view->state().open);
}

// Covers what sets editing apart: it starts open, offers no files, saves only a real change and
// reports its end through the callback.
TEST_F(QuestionComposerTest, AnEditSavesOnlyAChangeSendsNoFilesAndFinishesOnce)
{
    auto question = sectionsQuestion(88, QuestionStatus::open, "2026-03-05T09:58:00Z", 9);
    question.body = "Ready for @Grace Hopper?";
    // The mention comes with the question. Its id 8 has to survive the rewording and turn up in
    // the saved request, though nobody is picked from the list here.
    question.mentions = {personParty(8, "Grace Hopper")};
    auto* view = composer(question);
    EXPECT_TRUE(view->editor()->isVisible());
    EXPECT_FALSE(view->attachButton()->isVisible());
    EXPECT_EQ(view->sendButton()->text(), "Save");
    EXPECT_FALSE(view->sendButton()->isEnabled());
    // The cursor goes to the end first, so that the Return adds a line break after the text and
    // not within or before it.
    view->field()->moveCursor(QTextCursor::End);
    QTest::keyClick(view->field(), Qt::Key_Return);
    EXPECT_FALSE(view->sendButton()->isEnabled()) << "a trailing line break is no change";

    QMimeData dropped;
    dropped.setUrls({file("a.txt", "text")});
    // Files could come in by two ways, a drag or a direct call to addFiles(). Both are tried: the
    // drag is not accepted, and the call leaves the list empty.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_FALSE(enter.isAccepted());
    view->addFiles({file("b.txt", "text")});
    EXPECT_TRUE(view->state().files.empty());

    // One added word makes this a change, so saving goes through. The name stays as it was, and
    // with it the mention.
    view->setDraft("Ready for @Grace Hopper today?");
    view->send();
    run();
    const auto request = transport->heldRequest(HTTPMethod::patch, "tasks/4201/questions/88");
    ASSERT_TRUE(request);
    // In contrast to a new question, the body has neither "files" nor "mentionAgent". Comparing
    // the whole object proves that they are absent.
    EXPECT_EQ(jsonBody(*request), JSONValue::object({{"body", "Ready for @Grace Hopper today?"},
                                                     {"mentionIds", JSONValue::array({8})},
                                                     {"everyone", false}}));
    transport->respond(HTTPMethod::patch, "tasks/4201/questions/88", 200, askedTaskBody());
    run();
    // Exactly one call for one save. A second one would tell the owner twice that the editing is
    // over.
    EXPECT_EQ(finishedCount, 1);

    // Cancel reports through the same callback, so the owner hears of both ways out. Here the
    // callback merely counts, which leaves the composer in place to be clicked after the save.
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(finishedCount, 2);
}

// Two files of different kinds go through upload, status, sending and clearing. They are answered
// in the reverse order to show that the order of answers decides nothing.
TEST_F(QuestionComposerTest, FilesUploadSideBySideHoldTheSendBackAndTravelWithTheQuestion)
{
    auto* view = composer();
    view->addFiles({file("board.png", composerPngBytes()), file("notes.txt", "notes")});
    EXPECT_TRUE(view->state().open) << "adding files opens the editor";
    ASSERT_EQ(view->chips().size(), 2u);
    EXPECT_TRUE(view->chips()[0]->look().picture);
    settleFiles(*view, 2);
    // Both are held at the same time, so the second upload did not wait for the first one's
    // answer.
    ASSERT_EQ(transport->held().size(), 2u);
    // The preview came before the upload ends.
    ASSERT_TRUE(view->state().files[0].preview);
    // The longer side of a preview is held to 420 pixels. The 60 by 40 picture is well within
    // that.
    EXPECT_LE(std::max(view->state().files[0].preview->width(), view->state().files[0].preview->height()), 420);

    // Ends the opening and removes its leaving pictures, so the one looked up further down can
    // only be the status text's.
    stepMotions(*view, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With text in place, the uploads are the only thing left that keeps the button off.
    view->setDraft("See the sketch");
    EXPECT_EQ(view->statusLabel()->text(), "Ask waits for the upload");
    EXPECT_FALSE(view->sendButton()->isEnabled());

    // They end in any order; each finds its own file.
    ASSERT_TRUE(answerUpload("notes.txt", 200, uploadedFileBody("sig-notes", 5)));
    // The second file was answered first. Its state changes in the second place, and the first
    // goes on uploading.
    EXPECT_EQ(states(*view), (std::vector{AskFile::State::uploading, AskFile::State::uploaded}));
    // A chip is heard as one line with its state; inside it only its remove button is heard.
    EXPECT_EQ(accessibleRead(*view->chips()[0]).name, QStringLiteral("Picture board.png, Uploading"));
    EXPECT_EQ(accessibleRead(*view->chips()[1]).name, QStringLiteral("File notes.txt, attached"));
    // For each child of a chip, two facts have to agree: it is exposed to assistive technology
    // exactly when it is the remove button. Anything else exposed would be read out a second time
    // after the chip's own line.
    for (auto* chip : view->chips()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(chip);
        for (int i = 0; i < face->childCount(); ++i)
            EXPECT_EQ(!face->child(i)->state().invisible, face->child(i)->object() == chip->removeButton()) << i;
    }
    ASSERT_TRUE(answerUpload("board.png", 200, uploadedFileBody("sig-board", 1200)));
    EXPECT_EQ(states(*view), (std::vector{AskFile::State::uploaded, AskFile::State::uploaded}));
    // The size is the 1200 from the answer, not the length of the PNG on disk, while the name is
    // still the local one and not the answer's "x".
    EXPECT_EQ(view->state().files[0].byteSize, 1200);
    EXPECT_EQ(view->state().files[0].filename, "board.png");
    // With nothing left to wait for, the label is hidden at once and a picture of it does the
    // fading.
    EXPECT_FALSE(view->statusLabel()->isVisible());
    // The status text fades out where it stood on the release motion.
    QPointer<QWidget> leavingStatus = leavingPicture(*view);
    ASSERT_TRUE(leavingStatus);
    EXPECT_EQ(runningDurations(*leavingStatus), std::vector<int>{120});
    EXPECT_TRUE(goneAfterMotions(*view, leavingStatus));
    ASSERT_TRUE(view->sendButton()->isEnabled());

    view->send();
    run();
    const auto request = transport->heldRequest(HTTPMethod::post, askPath);
    ASSERT_TRUE(request);
    const auto body = jsonBody(*request);
    ASSERT_TRUE(body && body->member("files"));
    // The files travel as the signed ids the uploads were answered with, in the order they were
    // added: the board first, though the notes finished before it.
    EXPECT_EQ(*body->member("files"), JSONValue::array({"sig-board", "sig-notes"}));
    transport->respond(HTTPMethod::post, askPath, 200, askedTaskBody());
    run();
    // After success the files are gone as well, so the next question starts without them.
    EXPECT_TRUE(view->state().files.empty());
    EXPECT_TRUE(view->chips().empty());
}

// A chip stays with its file: an upload's end shows in the same chip, and when a file is removed
// its chip fades where it stood while the one after it glides into its place.
TEST_F(QuestionComposerTest, AChipStaysWithItsFileAndARemovedOneFadesWhereItStood)
{
    // Sets Reduce Motion off explicitly, so the glides are there whatever the machine running the
    // test prefers.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* view = composer();
    view->addFiles({file("a.txt", "a"), file("b.txt", "b")});
    settleFiles(*view, 2);
    settleLayouts();
    // The chips are deleted by the composer in the course of the test. A QPointer shows that
    // moment by turning null.
    QPointer<app::AskFileChip> a = view->chips().at(0);
    QPointer<app::AskFileChip> b = view->chips().at(1);
    ASSERT_TRUE(answerUpload("a.txt", 200, uploadedFileBody("sig-a", 1)));
    EXPECT_EQ(view->chips().at(0), a.data()) << "its change shows in the same chip";
    EXPECT_EQ(a->file().state, AskFile::State::uploaded);
    // The chip after it glides to where the narrower chip now ends, on the quick release motion.
    const auto glides = runningDurations(*b);
    EXPECT_EQ(std::count(glides.begin(), glides.end(), 120), 1) << "beside its spinner's endless turn";
    // Both chips must be at rest before their places are noted, since these are what the removal
    // is measured against.
    stepMotions(*view, 1);
    settleLayouts();
    const QPoint first = a->pos();
    const QPoint second = b->pos();
    ASSERT_NE(first, second);

    view->removeFile(a->file().id);
    // The list drops the removed chip straight away, though its widget lives on until the fade is
    // over.
    ASSERT_EQ(view->chips(), (std::vector<app::AskFileChip*>{b.data()}));
    ASSERT_TRUE(a) << "it fades out first";
    // A chip on its way out lets the mouse through, so its remove button cannot be pressed again.
    EXPECT_TRUE(a->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(runningDurations(*a), std::vector<int>{180}) << "removing settles";
    // At the start of the motion nothing may look different. The second chip may already be laid
    // out at its new place, so its offset has to make up the difference: laid-out position plus
    // offset gives the old place.
    stepMotions(*view, 0);
    EXPECT_EQ(a->pos(), first);
    EXPECT_EQ(QPointF(b->pos()) + app::motionLookOf(*b).offset, QPointF(second)) << "drawn where it was";
    stepMotions(*view, 0.5);
    EXPECT_GT(app::motionLookOf(*a).opacity, 0);
    EXPECT_LT(app::motionLookOf(*a).opacity, 1);
    EXPECT_EQ(app::motionLookOf(*a).offset, QPointF()) << "only fading";
    stepMotions(*view, 1);
    // The faded chip is deleted through a posted event, which has to be delivered before its
    // pointer can turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    // The remaining chip ends exactly where the removed one stood, with no offset left on it.
    EXPECT_EQ(b->pos(), first);
    EXPECT_EQ(app::motionLookOf(*b), app::MotionLook{});
}

// The row of files takes its room over the motion: the bar under it glides down and the editor
// grows along, and the row goes as a fading picture while the bar glides back up.
// A file that changes state moves on from its old look in place on the release motion: the picture
// brightens from its dimmed preview, a preview that arrives fades in, and the words cross-fade,
// rather than the chip changing at once.
TEST(AskFileChipChange, AFilesNewStateFadesInOverItsOldLook)
{
    // Compares rendered pixels, so the result must not depend on the machine's own Reduce Motion
    // setting.
    app::ManualReduceMotion reduce(false, QApplication::instance());
    QImage preview(64, 40, QImage::Format_RGB32);
    preview.fill(QColor("#0050B5"));
    AskFile picture{"p", "board.png", true, preview, std::nullopt, AskFile::State::uploading, {}};
    // The same picture file before its preview has been read.
    AskFile unseen = picture;
    unseen.preview.reset();
    AskFile document{"d", "notes.txt", false, std::nullopt, std::nullopt, AskFile::State::uploading, {}};
    // Takes the file by value, so each case gets its own changed copy and the starting files stay
    // as they are.
    const auto with = [](AskFile file, AskFile::State state) {
        file.state = state;
        file.byteSize = 2048;
        return file;
    };
    struct Case {
        const char* name;
        AskFile from;
        AskFile now;
    };
    for (const auto& [name, from, now] : {Case{"picture uploaded", picture, with(picture, AskFile::State::uploaded)},
                                          Case{"preview read", unseen, picture},
                                          Case{"document failed", document, with(document, AskFile::State::failed)}}) {
        SCOPED_TRACE(name);
        QWidget host;
        // Two chips side by side: one lives through the change, the other is built in the new
        // state from the start and shows what the first has to end up as.
        auto* chip = new app::AskFileChip(from, {}, &host);
        auto* settled = new app::AskFileChip(now, {}, &host);
        settled->move(0, 80);
        host.resize(300, 160);
        host.show();
        QApplication::processEvents();
        const QImage before = chip->grab().toImage();
        chip->setFile(now);
        // Gives both the same size. Images of different sizes would never be equal, however well
        // the contents match.
        chip->resize(settled->size());
        stepMotions(*chip, 0.5);
        // Halfway, the image has to differ from the old look and from the new one. Switching at
        // once would match the new, not starting at all would match the old.
        const QImage halfway = chip->grab().toImage();
        EXPECT_NE(halfway, before);
        EXPECT_NE(halfway, settled->grab().toImage()) << "the new look is halfway in";
        stepMotions(*chip, 1);
        // At the end the two are equal pixel by pixel, so nothing of the old look stays behind.
        EXPECT_EQ(chip->grab().toImage(), settled->grab().toImage());
    }
}

// Tab reaches a file's remove button, which then shows where the keyboard is; a click leaves none.
TEST(AskFileChipRemove, ShowsTheFocusMarkOnlyFromTheKeyboard)
{
    QWidget window;
    auto* chip = new app::AskFileChip({"d", "notes.txt", false, std::nullopt, 2048, AskFile::State::uploaded, {}}, {}, &window);
    // Leaves 8 pixels free on each side of the chip; the window is made 16 larger to match.
    chip->setGeometry(QRect(QPoint(8, 8), chip->sizeHint()));
    window.resize(chip->width() + 16, chip->height() + 16);
    window.show();
    // Keyboard focus needs an active window, and this test has no fixture to provide one.
    QApplication::setActiveWindow(&window);
    expectFocusMarkOnlyFromTheKeyboard(*chip->removeButton());
}

TEST_F(QuestionComposerTest, TheRowOfFilesTakesAndGivesBackItsRoomOverTheMotion)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* view = composer();
    QTest::mouseClick(view->promptButton(), Qt::LeftButton);
    stepMotions(*view, 1);
    settleLayouts();
    // Looked up by its object name. The send button stands in the bar under the files, so its
    // position tells where the bar is.
    auto* send = view->findChild<QWidget*>(QStringLiteral("questionComposerSend"));
    ASSERT_TRUE(send);
    QWidget* editor = view->editor();
    // Where it is drawn in the editor, the glides of the boxes holding it included.
    const auto drawnTop = [editor](const QWidget& widget) {
        // Adds up position and motion offset of each widget from the button up to, but not
        // including, the editor. Leaving out a box in between would miss a glide that is carried
        // by that box.
        double top = 0;
        for (const QWidget* at = &widget; at && at != editor; at = at->parentWidget())
            top += at->y() + app::motionLookOf(*at).offset.y();
        return top;
    };
    // The position from the layout alone, without offsets: where the button will come to rest,
    // known before the motion has run.
    const auto laidTop = [editor](const QWidget& widget) { return widget.mapTo(editor, QPoint()).y(); };
    // Taken at rest, so these two are the values the test has to get back to at the end.
    const double without = drawnTop(*send);
    const int low = editor->height();

    view->addFiles({file("a.txt", "a")});
    settleFiles(*view, 1);
    // The layout has already made room for the row here, while the bar is still drawn higher up.
    const double with = laidTop(*send);
    ASSERT_GT(with, without);
    stepMotions(*view, 0.1);
    settleLayouts();
    // Early in the motion the bar is strictly between its old and new place, and the editor has
    // begun to grow along with it.
    EXPECT_GT(drawnTop(*send), without);
    EXPECT_LT(drawnTop(*send), with);
    EXPECT_GT(editor->height(), low);
    stepMotions(*view, 1);
    settleLayouts();
    EXPECT_EQ(drawnTop(*send), with);
    const int high = editor->height();
    ASSERT_GT(high, low);

    view->removeFile(view->chips().at(0)->file().id);
    // Looked for inside the editor, because it is the row within it that leaves and not a face of
    // the composer.
    QPointer<QWidget> going = leavingPicture(*editor);
    ASSERT_TRUE(going) << "the row fades where it stood";
    stepMotions(*view, 0.1);
    settleLayouts();
    EXPECT_LT(drawnTop(*send), with);
    EXPECT_GT(drawnTop(*send), without);
    EXPECT_LT(editor->height(), high);
    EXPECT_GT(app::motionLookOf(*going).opacity, 0);
    EXPECT_TRUE(goneAfterMotions(*view, going));
    settleLayouts();
    // Compared exactly: the removed row may not leave a gap or an offset behind.
    EXPECT_EQ(drawnTop(*send), without);
    EXPECT_EQ(editor->height(), low);
}

// An upload that fails gives the status other words: they cross-fade as the label grows to them
// on the release motion, the bar and the editor following along.
TEST_F(QuestionComposerTest, TheStatusGrowsToItsNewWordsAsTheyCrossFade)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    // Puts the window's motions on the same executor that watchChange() is given below.
    app::setMotionExecutor(window, executor);
    auto* view = composer();
    view->addFiles({file("a.txt", "a")});
    settleFiles(*view, 1);
    stepMotions(*view, 1);
    settleLayouts();
    QLabel* status = view->statusLabel();
    ASSERT_EQ(status->text(), "Ask waits for the upload");
    // The height with the short words. The longer ones need more room, which is asserted further
    // down, as without a difference there would be no growth to observe.
    const int from = status->height();
    std::vector<int> heights;
    bool crossFaded = false;
    // The first function makes the change, the second is called while it plays and takes samples.
    // An empty list as the result means watchChange() has nothing to object to.
    EXPECT_EQ(watchChange(window, *executor,
                          [&] { EXPECT_TRUE(answerUpload("a.txt", 422, R"({"error":{"code":"invalid","message":"Broken"}})")); },
                          [&] {
                              heights.push_back(status->height());
                              // Stays true once a cross-fade has been seen, since it is over by
                              // the last sample.
                              crossFaded = crossFaded || app::fadingTextOf(*status);
                          }),
              std::vector<std::string>{});
    EXPECT_EQ(status->text(), "A file didn't upload. Remove it or attach it again.");
    const int to = status->height();
    ASSERT_GT(to, from);
    // At least one sampled height lies strictly between the two ends, so the label grew and did
    // not jump.
    EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&](int height) { return height > from && height < to; }));
    EXPECT_TRUE(crossFaded);
}

// Removing the last file takes the status away with the row of files: it fades as the bar glides
// up, seen to its end, however the file stood.
TEST_F(QuestionComposerTest, TheStatusFadesWithTheBarAsTheLastFileGoes)
{
    struct Case {
        const char* name;
        bool failed;
        bool reduceMotion;
    };
    // An upload still running, a failed one, and a failed one under Reduce Motion. Removing the
    // file must look right from each of these.
    for (const Case& c : {Case{"uploading", false, false}, Case{"failed", true, false},
                          Case{"failed, Reduce Motion", true, true}}) {
        SCOPED_TRACE(c.name);
        app::ManualReduceMotion reduce(c.reduceMotion, QApplication::instance());
        app::setMotionExecutor(window, executor);
        auto* view = composer();
        view->addFiles({file("a.txt", "a")});
        settleFiles(*view, 1);
        stepMotions(*view, 1);
        settleLayouts();
        // The failure's own change played to its end first, as a user sees it.
        if (c.failed)
            EXPECT_EQ(watchChange(
                          window, *executor,
                          [&] { EXPECT_TRUE(answerUpload("a.txt", 422, R"({"error":{"code":"invalid","message":"Broken"}})")); },
                          {}, c.reduceMotion),
                      std::vector<std::string>{});
        // Makes sure there is a status to fade in each case, or the check after it would prove
        // nothing.
        ASSERT_TRUE(view->statusLabel()->isVisible());
        // No samples are taken here; watchChange() is told about Reduce Motion, since other
        // changes are to be expected then.
        EXPECT_EQ(watchChange(window, *executor, [&] { view->removeFile(view->state().files.at(0).id); }, {},
                              c.reduceMotion),
                  std::vector<std::string>{});
        EXPECT_FALSE(view->statusLabel()->isVisible());
        // The next case starts with a new composer under its own setting, so this one and the
        // widgets it left for later deletion go first.
        delete view;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Three rules in a row: a failed file keeps the question back, a removed file's late answer is
// ignored, and attaching a failed file again takes the old one's place.
TEST_F(QuestionComposerTest, AFailedUploadBlocksTheSendUntilRemovedAndARemovedFileIsForgotten)
{
    auto* view = composer();
    view->setDraft("Files?");
    view->addFiles({file("a.txt", "a"), file("b.txt", "b")});
    settleFiles(*view, 2);
    // The first file fails while the second is still on its way, so both states exist at once. The
    // status speaks of the failure, as that is what the user has to act on.
    ASSERT_TRUE(answerUpload("a.txt", 422, R"({"error":{"code":"invalid","message":"Broken"}})"));
    EXPECT_EQ(states(*view), (std::vector{AskFile::State::failed, AskFile::State::uploading}));
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Broken"});
    EXPECT_EQ(view->statusLabel()->text(), "A file didn't upload. Remove it or attach it again.");
    EXPECT_EQ(view->chips()[0]->toolTip(), "a.txt didn't upload. Remove it or attach it again.");

    // Removing the uploading file, from the keyboard: Tab reaches its remove button and Space
    // presses it. Its failure then reports nothing and changes nothing.
    QWidget* remove = view->chips()[1]->removeButton();
    bool reached = false;
    // Walks the focus chain from the composer until it leaves it again. The button counts as
    // reached only if it is visible, enabled and accepts focus by Tab, which are the conditions Qt
    // puts on a Tab stop.
    for (QWidget* at = view->nextInFocusChain(); at && at != view && view->isAncestorOf(at); at = at->nextInFocusChain())
        reached = reached || (at == remove && at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus));
    EXPECT_TRUE(reached) << "Tab stops on it";
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    ASSERT_EQ(view->state().files.size(), 1u);
    // The request is still held after the removal, so its failure does arrive. The toast count
    // stays at the one from "a.txt", and the list stays at one file.
    ASSERT_TRUE(answerUpload("b.txt", 422, R"({"error":{"code":"invalid","message":"Broken"}})"));
    EXPECT_EQ(toastMessages().size(), 1u);
    EXPECT_EQ(view->state().files.size(), 1u);
    // The failed file alone is enough to keep the question back, with text in the draft and no
    // upload running.
    EXPECT_FALSE(view->sendButton()->isEnabled());

    // Attaching the failed file again replaces it in place.
    const auto failedId = view->state().files[0].id;
    // The same path as the failed file. The list stays at one entry, but with a new id, so it is a
    // new attempt and not the old entry revived.
    view->addFiles({file("a.txt", "a")});
    ASSERT_EQ(view->state().files.size(), 1u);
    EXPECT_NE(view->state().files[0].id, failedId);
    EXPECT_EQ(states(*view), std::vector{AskFile::State::uploading});
    view->removeFile(view->state().files[0].id);
    // The draft is still there, so taking away the last file is all it needs.
    EXPECT_TRUE(view->sendButton()->isEnabled());
}

TEST_F(QuestionComposerTest, EachDroppedFileIsCheckedOnItsOwnAndAnUnreadableOneFails)
{
    auto* view = composer();
    // Seeking to 20 * 1024 * 1024 and writing one byte gives a file of 20,971,521 bytes, one over
    // the limit. The space before that byte is never written, so making the file is quick.
    const auto tooLarge = [&](const char* name) {
        const auto big = files.path() / name;
        std::ofstream out(big, std::ios::binary);
        out.seekp(20 * 1024 * 1024);
        out.put('x');
        return QUrl::fromLocalFile(QString::fromStdString(big.string()));
    };
    QMimeData dropped;
    // Five entries, each with another fate: two too large, one fine, one that does not exist, and
    // one that is no local file.
    dropped.setUrls({tooLarge("huge.bin"), file("ok.txt", "fine"), tooLarge("huger.bin"),
                     QUrl::fromLocalFile(QString::fromStdString((files.path() / "gone.txt").string())),
                     QUrl(QStringLiteral("https://example.test/page"))});
    // Qt sends a drag's entry before its drop, and the composer marks itself as a target in
    // between. The test sends both in that order and checks the mark after each.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(view->state().dropping);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_FALSE(view->state().dropping);
    EXPECT_TRUE(view->state().open);
    std::vector<std::string> names;
    for (const auto& f : view->state().files) names.push_back(f.filename);
    // The large files and the web address never enter the list. The missing file does, since its
    // trouble shows only when it is read.
    EXPECT_EQ(names, (std::vector<std::string>{"ok.txt", "gone.txt"}));
    settleFiles(*view, 1);
    // Reading happens off the main thread, so the failure has to be waited for.
    ASSERT_TRUE(executor->runUntil([&] { return view->state().files[1].state == AskFile::State::failed; }));
    const auto messages = toastMessages();
    // Two for the large files and one for the unreadable one. The web address is passed over
    // without a message.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Files can be up to 20 MB.");
    EXPECT_EQ(messages[1], "Files can be up to 20 MB.") << "one notice per file over the limit";
    EXPECT_TRUE(messages[2].starts_with("gone.txt could not be read. ")) << messages[2];
    EXPECT_EQ(transport->requests(HTTPMethod::post, filePath).size(), 1u) << "nothing unread is uploaded";
}

// A pipe has no size to check beforehand and no end to its contents, so a plain read of it might
// never come back.
TEST_F(QuestionComposerTest, APipeOrAFileGrownPastTheLimitIsNeverReadWhole)
{
    auto* view = composer();
    const auto pipe = files.path() / "stream.txt";
    // Nothing ever writes to this pipe. An ordinary blocking open for reading would wait for a
    // writer, and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    view->addFiles({QUrl::fromLocalFile(QString::fromStdString(pipe.string()))});
    ASSERT_EQ(view->state().files.size(), 1u) << "a size that cannot be read lets the file in";
    ASSERT_TRUE(executor->runUntil([&] { return view->state().files[0].state == AskFile::State::failed; }));
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"stream.txt could not be read. It is not a regular file."});
    // The file failed before any request was made.
    EXPECT_EQ(transport->requests(HTTPMethod::post, filePath).size(), 0u);
}

// Goes through the installed slot instead of composer(), to show that the discussion builds the
// composer by itself.
TEST_F(QuestionComposerTest, TheDiscussionShowsTheInstalledComposerAboveItsQuestions)
{
    app::installQuestionComposer();
    auto task = sectionsTask();
    // The task has to allow asking for the composer to be expected here.
    task.permissions.canAsk = true;
    auto* discussion = new app::TaskDiscussion(*model, task, &window);
    window.layout()->addWidget(discussion);
    QApplication::processEvents();
    EXPECT_NE(discussion->composerSlot()->findChild<QuestionComposer*>(), nullptr);
    // This composer sits inside the discussion, where TearDown() does not look, so the discussion
    // is deleted here while the model is still there.
    delete discussion;
}

} // namespace
} // namespace kestrove::test
