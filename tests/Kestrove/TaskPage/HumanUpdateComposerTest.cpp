/*
 * Checks the composer that posts a human update on a task, from the pure look() function up to the
 * frames of its animations. A send goes from addUpdate() through the model to the fake transport,
 * and it stays under way until a test answers the request and calls run(). Success clears the text
 * and calls done; failure keeps text and kind for another try. Tests that watch frames put the
 * composer in a window of their own and must take it out again before that window goes.
 */
#include "Kestrove/TaskPage/HumanUpdateComposer.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/TaskPage/NextStepTestSupport.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest/QTest>

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::HumanUpdateComposer;
using Look = HumanUpdateComposer::Look;

TEST(HumanUpdateComposerLook, PromptButtonAndKeysFollowTheState)
{
    struct Case {
        const char* name;
        HumanUpdateKind kind;
        std::string text;
        bool sending;
        bool typing;
        bool hasCancel;
        bool prominent;
        Look look;
    };
    // In these cases the flag after the prompt follows hasCancel. Of the last four, the first is
    // set just for the prominent button with text to send, the second needs text that is not blank
    // and no send under way, the third needs both typing and a cancel, and the last follows typing
    // alone.
    const std::vector<Case> cases = {
        {"empty", HumanUpdateKind::progress, "", false, false, true, false,
         {"Where does this stand?", true, "Add update", false, false, false, false}},
        {"blanks and line breaks", HumanUpdateKind::progress, " \n\t \n", false, true, true, false,
         {"Where does this stand?", true, "Add update", false, false, true, true}},
        {"typed, prominent", HumanUpdateKind::completion, "Done.", false, true, false, true,
         {"What is finished, and how can it be checked?", false, "Add update", true, true, false, true}},
        {"blocker, not typing", HumanUpdateKind::blocker, "Vendor down", false, false, true, false,
         {"What is preventing progress?", true, "Add update", false, true, false, false}},
        {"sending", HumanUpdateKind::progress, "On track", true, true, true, false,
         {"Where does this stand?", true, "Adding", false, false, true, true}},
        {"an unknown kind", HumanUpdateKind::unknown, "x", false, false, false, false,
         {"Where does this stand?", false, "Add update", false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HumanUpdateComposer::look(c.kind, c.text, c.sending, c.typing, c.hasCancel, c.prominent), c.look);
    }
}

// Gives each test a workspace, a stored task and counters for the two callbacks, and fails a test
// that leaves Qt messages behind.
class HumanUpdateComposerTest : public AppModelTest {
protected:
    QtMessageGuard messages;
    int cancelled = 0;
    int done = 0;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        model->store()->storeServerTask(nextTask());
    }
    void TearDown() override
    {
        // The base is torn down first, so messages raised while it goes are counted as well.
        AppModelTest::TearDown();
        EXPECT_EQ(messages.takeMessages(), std::vector<std::string>());
    }
    std::unique_ptr<HumanUpdateComposer> make(HumanUpdateKind starting = HumanUpdateKind::progress,
                                              bool withCancel = true)
    {
        HumanUpdateComposer::Setup setup;
        setup.startingKind = starting;
        // Without this callback the composer has no Cancel button, and cancelButton() returns
        // null.
        if (withCancel) setup.cancel = [this] { ++cancelled; };
        setup.done = [this] { ++done; };
        auto composer = std::make_unique<HumanUpdateComposer>(*model, 42, std::move(setup));
        // Given a size before it is shown, since no layout sizes a composer that stands alone.
        composer->resize(360, composer->sizeHint().height());
        composer->show();
        // Lets the work queued by showing it finish, so tests start from a settled composer.
        run();
        return composer;
    }
    static std::string taskBody(const TaskDetail& task) { return "{\"task\":" + encodeJSON(task) + "}"; }
    // `composer` shown in `window` above a neighbour, `text` sent and waiting on its answer.
    void sendWaiting(QWidget& window, HumanUpdateComposer& composer, const QString& text)
    {
        window.resize(400, 320);
        withNeighbourBelow(window, composer, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        composer.field()->setText(text);
        run();
        composer.addUpdate();
        run();
        // Plays the motions of the send itself to their end, so that a test watches only what the
        // answer sets off.
        stepMotions(window, 1);
    }
    // The field's focus as the composer hears of it.
    static void focus(HumanUpdateComposer& composer, bool focused)
    {
        QFocusEvent event(focused ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(composer.field()->textEdit(), &event);
    }
};

TEST_F(HumanUpdateComposerTest, ASuccessfulSendTrimsClearsAndRunsDoneOnce)
{
    auto composer = make();
    EXPECT_FALSE(composer->addButton()->isEnabled());
    composer->field()->setText("\n\n  Board checked on staging.\nPlatform 4 shows.  \n\n");
    composer->setKind(HumanUpdateKind::completion);
    composer->addUpdate();
    run();
    EXPECT_TRUE(composer->sending());
    EXPECT_EQ(composer->addButton()->text(), "Adding");
    EXPECT_FALSE(composer->addButton()->isEnabled());
    // A second press during the send must do nothing; the request count below stays at 1.
    composer->addUpdate();
    run();
    const auto sent = transport->requests(HTTPMethod::post, "tasks/42/human_updates");
    ASSERT_EQ(sent.size(), 1u);
    // Blank lines and spaces around the text are trimmed, while the line break inside it is kept
    // and arrives escaped in the JSON.
    EXPECT_EQ(sent[0].body,
              std::optional<std::string>(
                  "{\"body\":\"Board checked on staging.\\nPlatform 4 shows.\",\"kind\":\"completion\"}"));
    QWidget* const text = composer->field()->textEdit();
    // Measured before the answer, because the field changes its height as it clears.
    const QRect textStood(text->mapTo(composer->field(), QPoint()), text->size());
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 200, taskBody(nextTask())));
    run();
    EXPECT_FALSE(composer->sending());
    EXPECT_EQ(composer->text(), "");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(model->toasts().back().message, "Update added.");
    // The sent text fades out of the field over 0.16 s as it clears.
    QPointer<QWidget> sentText = leavingPicture(*composer);
    ASSERT_TRUE(sentText);
    // As a child of the field, the picture is clipped to the field's edges while it fades.
    EXPECT_EQ(sentText->parentWidget(), composer->field());
    EXPECT_EQ(sentText->geometry(), textStood);
    EXPECT_EQ(runningDurations(*sentText), std::vector<int>{160});
    EXPECT_TRUE(goneAfterMotions(*composer, sentText));
}

TEST_F(HumanUpdateComposerTest, AFailedSendKeepsTextAndKindAndRunsNoDone)
{
    auto composer = make();
    composer->field()->setText("Waiting on the vendor's feed.");
    composer->setKind(HumanUpdateKind::blocker);
    composer->addUpdate();
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 422,
                                   "{\"error\":{\"code\":\"invalid\",\"message\":\"No.\"}}"));
    run();
    EXPECT_FALSE(composer->sending());
    EXPECT_EQ(composer->text(), "Waiting on the vendor's feed.");
    EXPECT_EQ(composer->kind(), HumanUpdateKind::blocker);
    EXPECT_EQ(composer->addButton()->text(), "Add update");
    // The kept text is not blank, so the button is ready for another try as soon as the send has
    // ended.
    EXPECT_TRUE(composer->addButton()->isEnabled());
    EXPECT_EQ(done, 0);
}

// "Add update" pressed from the keyboard keeps the focus while the update is on its way and after
// it fails; once it is added the keyboard is back in the emptied field.
TEST_F(HumanUpdateComposerTest, TheKeyboardStaysOnTheButtonItPressed)
{
    auto composer = make();
    QTest::keyClicks(composer->field()->textEdit(), QStringLiteral("Waiting on the vendor's feed."));
    QAbstractButton* add = composer->addButton();
    ASSERT_TRUE(pressWithKeyboard(*add));
    run();
    ASSERT_TRUE(composer->sending());
    EXPECT_EQ(QApplication::focusWidget(), add);
    // Asks how the button looks and not isEnabled(): Qt takes the focus from a widget that is
    // disabled, so a button that keeps the focus can only look disabled.
    EXPECT_FALSE(app::looksEnabled(*add));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 422,
                                   "{\"error\":{\"code\":\"invalid\",\"message\":\"No.\"}}"));
    run();
    EXPECT_EQ(QApplication::focusWidget(), add);
    EXPECT_TRUE(app::looksEnabled(*add));

    // Space reaches the same button, still focused, and sends the text that the failure left in
    // place.
    QTest::keyClick(add, Qt::Key_Space);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 200, taskBody(nextTask())));
    run();
    EXPECT_EQ(composer->text(), "");
    // Success empties the text and so leaves the button nothing to send; the focus moves to where
    // the next update is typed.
    EXPECT_EQ(QApplication::focusWidget(), composer->field()->textEdit());
}

TEST_F(HumanUpdateComposerTest, KeysActOnlyWhileTheFieldHasTheFocus)
{
    auto composer = make();
    composer->field()->setText("On track.");
    // Key events are delivered straight to the editor, so they arrive even though the composer has
    // not heard of any focus.
    auto* input = composer->field()->textEdit();
    QTest::keyClick(input, Qt::Key_Escape);
    QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
    run();
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "tasks/42/human_updates").empty());

    focus(*composer, true);
    EXPECT_TRUE(composer->typing());
    QTest::keyClick(input, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
    run();
    // Exactly one request: the Ctrl+Return before the focus came was dropped and not held back for
    // later.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "tasks/42/human_updates").size(), 1u);
}

TEST_F(HumanUpdateComposerTest, BlankTextAndNoCancelLeaveTheKeysAlone)
{
    auto composer = make(HumanUpdateKind::completion, false);
    EXPECT_EQ(composer->cancelButton(), nullptr);
    EXPECT_EQ(composer->kind(), HumanUpdateKind::completion);
    EXPECT_TRUE(composer->segment(HumanUpdateKind::completion)->isChecked());
    EXPECT_EQ(composer->currentLook().prompt, "What is finished, and how can it be checked?");
    // Focus is given here, so the blank text alone is what keeps Ctrl+Return from sending.
    composer->field()->setText(" \n ");
    focus(*composer, true);
    auto* input = composer->field()->textEdit();
    QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "tasks/42/human_updates").empty());

    // Changing the kind keeps the text; only the prompt follows.
    composer->field()->setText("Half done");
    // The click goes through the segment a user would press, not setKind(), so the button's wiring
    // is covered too.
    composer->segment(HumanUpdateKind::blocker)->click();
    EXPECT_EQ(composer->text(), "Half done");
    EXPECT_EQ(composer->currentLook().prompt, "What is preventing progress?");
    EXPECT_TRUE(composer->segment(HumanUpdateKind::blocker)->isChecked());
    // One kind at a time: checking a segment unchecks the one before.
    EXPECT_FALSE(composer->segment(HumanUpdateKind::completion)->isChecked());
}

// Where the composer stays open after a send, its clear plays on one curve, seen frame by frame: the
// field closes as the sent text fades inside it, and the button's new words widen it as what stands
// beside it and below it glides.
TEST_F(HumanUpdateComposerTest, ASendClearsOnOneCurveTheSentTextFadingInsideTheField)
{
    auto composer = make();
    QWidget window;
    // Four lines make the field taller than when it is empty, so there is a closing movement to
    // watch.
    sendWaiting(window, *composer, "Board checked on staging.\nPlatform 4 shows.\nPlatform 5 too.\nAnd 6.");
    int outside = 0;
    const auto found = watchChange(
        window, *executor,
        [&] {
            ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 200, taskBody(nextTask())));
            run();
        },
        [&] {
            const QWidget* field = composer->field();
            // Measured again in each frame, since the field shrinks while the text fades; its
            // first size would let text stand out unnoticed later on.
            const QRect edge(field->mapTo(&window, QPoint()), field->size());
            // Pictures that are hidden or drawn fully transparent do not count. What is compared
            // is the part really drawn, after clipping, not the picture's own rectangle.
            for (auto* picture : window.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isVisible() && drawnOpacity(*picture) > 0 && !edge.contains(drawnPart(*picture).visible))
                    ++outside;
        });
    EXPECT_EQ(found, std::vector<std::string>{});
    EXPECT_EQ(outside, 0) << "frames where the sent text stood out past the field";
    EXPECT_EQ(composer->text(), "");
    EXPECT_EQ(composer->addButton()->text(), "Add update");
    // `window` is destroyed before `composer`. A composer still parented to it would be deleted by
    // the window and then again by its unique_ptr.
    composer->setParent(nullptr);
}

// "Add update" turning into "Adding" and back keeps the button's width, so neither it nor Cancel
// beside it moves as a send starts and as it fails.
TEST_F(HumanUpdateComposerTest, TheButtonsStayPutAsASendTurnsBusyAndBack)
{
    auto composer = make();
    QWidget window;
    window.resize(400, 320);
    withNeighbourBelow(window, *composer, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    composer->field()->setText("Board checked on staging.");
    run();
    // Typing the text sets off motions of its own; they have to end before the places are noted as
    // the standard.
    stepMotions(window, 1);
    const auto placed = [&] {
        return std::pair(composer->cancelButton()->geometry(), composer->addButton()->geometry());
    };
    const auto stood = placed();
    std::vector<std::string> moved;
    const auto seen = [&] {
        // Notes the button's words at each frame that differs, so a failure tells whether it moved
        // while busy or after.
        if (placed() != stood) moved.push_back(composer->addButton()->text().toStdString());
    };
    EXPECT_EQ(watchChange(window, *executor, [&] {
        composer->addUpdate();
        run();
    }, seen),
              std::vector<std::string>{});
    // Proves that the busy words were really reached; without them, buttons that stay put would
    // show nothing.
    ASSERT_EQ(composer->addButton()->text(), "Adding");
    EXPECT_EQ(watchChange(window, *executor, [&] {
        ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 422,
                                       "{\"error\":{\"code\":\"invalid\",\"message\":\"No.\"}}"));
        run();
    }, seen),
              std::vector<std::string>{});
    EXPECT_EQ(composer->addButton()->text(), "Add update");
    EXPECT_EQ(moved, std::vector<std::string>{});
    // Taken out of the window before the window is destroyed, as the unique_ptr owns the composer.
    composer->setParent(nullptr);
}

// After a send the emptied field's prompt fades in as the sent text fades out, from the change's
// first frame, never drawn whole over the text still fading.
TEST_F(HumanUpdateComposerTest, ASendBringsThePromptInAsTheSentTextFades)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        // Fades are expected under either setting, so the same limits hold in both rounds.
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto composer = make();
        QWidget window;
        sendWaiting(window, *composer, "Board checked on staging.\nPlatform 4 shows.");
        QWidget* input = composer->field()->textEdit();
        ASSERT_TRUE(input);
        std::vector<std::pair<double, double>> seen; // the prompt's opacity, the sent text's
        watchChange(
            window, *executor,
            [&] {
                ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/42/human_updates", 200, taskBody(nextTask())));
                run();
            },
            [&] {
                // The strongest visible picture counts, and 0 stands for no sent text left on
                // screen.
                double sent = 0;
                for (auto* picture : window.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                    if (picture->isVisible()) sent = std::max(sent, drawnOpacity(*picture));
                // The frame before the change still holds the text and is skipped, so the first
                // pair is from the cleared field.
                if (composer->text().empty()) seen.emplace_back(drawnOpacity(*input), sent);
            },
            reduced);
        ASSERT_GT(seen.size(), 2u);
        EXPECT_LT(seen.front().first, 0.5) << "the prompt starts faded";
        // With the sent text at 0.8 the prompt must stay under 0.55; once the sent text is at 0.5
        // or less the prompt is free to rise. This keeps both from being strong at once.
        for (std::size_t frame = 0; frame < seen.size(); ++frame)
            if (seen[frame].second > 0.5) EXPECT_LT(seen[frame].first, 0.55) << "frame " << frame;
        // The last frame must reach full opacity exactly, or the prompt would be left dimmed.
        EXPECT_EQ(seen.back().first, 1);
        composer->setParent(nullptr);
    }
}

} // namespace
} // namespace kestrove::test
