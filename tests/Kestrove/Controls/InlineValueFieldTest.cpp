/*
 * Exercises an inline text field on two levels: first the plain editing state, which holds a
 * value, a draft and the text last sent, then the widget around it. The widget tests share a
 * fixture whose send callback logs each text and answers yes or no through a coroutine. Answers
 * arrive only when a test drains the manual executor, so a test can press keys, move the focus or
 * destroy the field between a commit and its answer. The last tests render the field into an image
 * and step its fades by hand to check the focus ring.
 */
#include "Kestrove/Controls/InlineValueField.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kestrove::app {
namespace {

TEST(InlineValueEditing, CutsTheDraftToMaxLengthInCharacters)
{
    // The limit also cuts the starting value, not just later drafts: eight letters become five.
    InlineValueEditing editing("abcdefgh", 5);
    EXPECT_EQ(editing.draft(), "abcde");
    // Nine bytes and seven code points, but six characters: two of é, then x, y, z, w. A limit of
    // five drops only the w. Counting bytes or code points would cut earlier.
    editing.setDraft("e\xCC\x81\xC3\xA9xyzw"); // é as two code points counts once
    EXPECT_EQ(editing.draft(), "e\xCC\x81\xC3\xA9xyz");
    // The cut value is sent only when the user commits.
    EXPECT_EQ(editing.commit(), "e\xCC\x81\xC3\xA9xyz");
}

TEST(InlineValueEditing, CommitSendsTheTrimmedDraftOnce)
{
    InlineValueEditing editing("Berlin", 100);
    // Spaces and the line break go before the comparison, so this draft equals the value and there
    // is nothing to send.
    editing.setDraft("  Berlin \n");
    EXPECT_EQ(editing.commit(), std::nullopt) << "trimmed, it is the value";
    editing.setDraft("Paris ");
    EXPECT_EQ(editing.commit(), "Paris");
    // The draft still says "Paris", which is remembered as sent, so a second commit before the
    // answer yields nothing.
    EXPECT_EQ(editing.commit(), std::nullopt) << "already on its way";
    // Empty text is a real value here, distinct from nullopt, which means there is nothing to
    // send.
    editing.setDraft("");
    EXPECT_EQ(editing.commit(), "") << "a cleared field sends an empty text";
}

TEST(InlineValueEditing, RefusalsAndNewValues)
{
    struct Case {
        const char* title;
        bool focused;
        std::string draftAfter;
    };
    // Both cases refuse "Paris" while the value is "Berlin"; only the focus differs when the
    // answer arrives.
    for (const auto& c : {Case{"left the field: back to the value of the moment", false, "Berlin"},
                          Case{"still typing: the text stays", true, "Paris"}}) {
        InlineValueEditing editing("Berlin", 100);
        editing.setDraft("Paris");
        ASSERT_TRUE(editing.commit());
        editing.answered(false, "Paris", "Berlin", c.focused);
        EXPECT_EQ(editing.draft(), c.draftAfter) << c.title;
        EXPECT_EQ(editing.sent(), std::nullopt) << c.title;
        // With the focus, the draft is still "Paris" and no longer marked as sent, so it goes out
        // again. Without it, the draft is back at "Berlin", equal to the value, and commit returns
        // nothing.
        EXPECT_EQ(editing.commit().has_value(), c.focused) << c.title << ": the same text may be tried again";
    }

    InlineValueEditing typing("Berlin", 100);
    typing.setDraft("Pa");
    // The last argument tells whether the user is in the field: true keeps the draft "Pa", false
    // replaces it with the new value.
    typing.valueChanged("Rome", true);
    EXPECT_EQ(typing.draft(), "Pa") << "a new value leaves the typed draft alone";
    typing.valueChanged("Oslo", false);
    EXPECT_EQ(typing.draft(), "Oslo");

    // A refusal of an older text leaves a newer one marked as sent.
    InlineValueEditing two("a", 100);
    two.setDraft("b");
    two.commit();
    two.setDraft("c");
    two.commit();
    // The refusal names the text it answers. "b" is not the "c" sent last, so the mark stays and
    // "c" is not sent twice.
    two.answered(false, "b", "a", true);
    EXPECT_EQ(two.sent(), "c");
}

// The text is taken by value so that it lives in the coroutine's own frame; the log is only
// pointed to and must outlive the task.
Task<bool> answer(std::vector<std::string>* log, bool taken, std::string text)
{
    log->push_back(std::move(text));
    co_return taken;
}

class InlineValueFieldWidget : public ::testing::Test {
protected:
    // Shared with the field, which gets the same executor, so runUntilIdle() in a test runs the
    // field's pending work.
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::vector<std::string> sent;
    // Read when the send callback runs, not when the field is made, so it has to be set before the
    // commit it should decide.
    bool takes = true;

    // Fields made here cut at 20 characters. The callback captures the fixture and writes to its
    // `sent`.
    std::unique_ptr<InlineValueField> make(std::string value)
    {
        return std::make_unique<InlineValueField>(
            std::move(value), "Add a value", 20, "Region",
            [this](std::string text) { return answer(&sent, takes, std::move(text)); }, executor);
    }

    static void focus(InlineValueField& field, bool in)
    {
        // The event goes straight to the line edit and is handled before sendEvent returns. It
        // does not move Qt's real focus, so no active window is needed, but hasFocus() does not
        // follow it either.
        QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(field.lineEdit(), &event);
    }
    static void press(InlineValueField& field, int key)
    {
        // Delivers a bare key press, with no ShortcutOverride before it and no release after it.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(field.lineEdit(), &event);
    }
};

TEST_F(InlineValueFieldWidget, ReturnTwiceSendsOneCommit)
{
    auto field = make("Berlin");
    EXPECT_EQ(field->lineEdit()->text(), "Berlin");
    EXPECT_EQ(field->lineEdit()->placeholderText(), "Add a value");
    focus(*field, true);
    field->lineEdit()->setText("Paris");
    press(*field, Qt::Key_Return);
    // Four things could cause a second send: this Return, the old value passed in again, leaving
    // the field, and the drained executor. One entry in the log rules them all out.
    press(*field, Qt::Key_Return);
    field->setValue("Berlin"); // the caller passing the old value again changes nothing
    focus(*field, false);
    executor->runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"Paris"});
}

TEST_F(InlineValueFieldWidget, TheScreenKnowsSomeoneTypesWhileTheFieldIsFocusedOnScreen)
{
    QWidget screen;
    TextEntry entry(&screen);
    auto field = make("Berlin");
    // The screen becomes the Qt parent while the unique_ptr still owns the field. The field must
    // therefore go before the screen, whose destructor would delete it a second time.
    field->setParent(&screen);
    screen.show();
    focus(*field, true);
    EXPECT_TRUE(entry.typing());
    // The test sends no focus event between hide() and show(), so typing has to follow the field's
    // visibility as well as its focus.
    field->hide();
    EXPECT_FALSE(entry.typing());
    field->show();
    EXPECT_TRUE(entry.typing());
    focus(*field, false);
    EXPECT_FALSE(entry.typing());
    field.reset();
}

TEST_F(InlineValueFieldWidget, RefusedAfterLeavingPutsBackTheValue)
{
    takes = false;
    auto field = make("Berlin");
    focus(*field, true);
    field->lineEdit()->setText("Paris");
    // Leaving commits "Paris", and the refusal comes only with the drained executor. By then the
    // user is out of the field, so the text returns to "Berlin".
    focus(*field, false);
    executor->runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"Paris"});
    EXPECT_EQ(field->lineEdit()->text(), "Berlin");
}

TEST_F(InlineValueFieldWidget, ReturnCommitsAndGoesNoFurther)
{
    QDialog dialog;
    // A QDialog clicks its default button on a Return that reaches it unhandled, which is what the
    // field has to prevent.
    auto* button = new QPushButton(QStringLiteral("Done"), &dialog);
    button->setDefault(true);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
    auto* field = new InlineValueField("Berlin", "Add a value", 20, "Region",
                                       [this](std::string text) { return answer(&sent, takes, std::move(text)); },
                                       executor, &dialog);
    dialog.show();
    field->lineEdit()->setFocus();
    field->lineEdit()->setText("Paris");

    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    // A new key event starts out accepted, so it is ignored first; otherwise the check below would
    // pass even if the field did nothing.
    override.ignore();
    QApplication::sendEvent(field->lineEdit(), &override);
    EXPECT_TRUE(override.isAccepted()) << "the window's default action does not take the key";

    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    executor->runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"Paris"});
    EXPECT_EQ(pressed, 0) << "the dialog's default button is not pressed";
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(InlineValueFieldWidget, ARefusalCanPutTheValueBackWhileTheUserIsInTheField)
{
    takes = false;
    // Without the setting, a refused text stays while the user is in the field; with it, "Berlin"
    // returns even though the focus has not moved.
    for (const bool restores : {false, true}) {
        auto field = make("Berlin");
        field->setRefusalRestores(restores);
        focus(*field, true);
        field->lineEdit()->setText("Paris");
        press(*field, Qt::Key_Return);
        executor->runUntilIdle();
        EXPECT_TRUE(field->focused());
        EXPECT_EQ(field->lineEdit()->text(), restores ? "Berlin" : "Paris") << restores;
    }
}

TEST_F(InlineValueFieldWidget, EscapePutsBackTheValueAndSendsNothing)
{
    auto field = make("Berlin");
    focus(*field, true);
    field->lineEdit()->setText("Par");
    // Leaving a field normally commits its text, so Escape has to drop "Par" as well as give up
    // the focus.
    press(*field, Qt::Key_Escape);
    executor->runUntilIdle();
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(field->lineEdit()->text(), "Berlin");
    EXPECT_TRUE(sent.empty());
}

TEST_F(InlineValueFieldWidget, TypingIsCutAndNewValuesWaitForTheUser)
{
    auto field = make("Berlin");
    focus(*field, true);
    // 26 characters go in and 20 stay, which ends the text inside "too".
    field->lineEdit()->setText("A region name far too long");
    EXPECT_EQ(field->lineEdit()->text(), "A region name far to");
    // The new value is held back while the user types, and the draft is still what gets sent on
    // leaving. "Oslo" shows at once because the field has lost the focus by then.
    field->setValue("Rome");
    EXPECT_EQ(field->lineEdit()->text(), "A region name far to");
    focus(*field, false);
    executor->runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"A region name far to"});
    field->setValue("Oslo");
    EXPECT_EQ(field->lineEdit()->text(), "Oslo");
}

TEST_F(InlineValueFieldWidget, AnAnswerAfterTheFieldIsGoneIsDropped)
{
    auto field = make("Berlin");
    focus(*field, true);
    field->lineEdit()->setText("Paris");
    press(*field, Qt::Key_Return);
    // The commit is still under way when the field is destroyed. Its text reaches the callback all
    // the same, and the answer must then not touch the deleted field.
    field.reset();
    executor->runUntilIdle();
    EXPECT_EQ(sent, std::vector<std::string>{"Paris"});
}

TEST_F(InlineValueFieldWidget, FocusDrawsTheSunkenFillAndTheRing)
{
    auto field = make("Berlin");
    field->resize(200, 24);
    forceAppearance(*field, Appearance::light);
    // Empty render flags leave out the window background and the child widgets, so the image holds
    // only what the field itself paints. On a transparent start, alpha 0 means it painted nothing
    // there.
    const auto pixel = [&field](int x, int y) {
        QImage image(field->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        field->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image.pixelColor(x, y);
    };
    EXPECT_EQ(pixel(1, 12).alpha(), 0) << "plain text until hovered or focused";
    focus(*field, true);
    // The focus fade, run to its end by hand.
    for (auto* fade : field->findChildren<QVariantAnimation*>())
        if (fade->state() == QAbstractAnimation::Running) fade->setCurrentTime(fade->duration());
    EXPECT_EQ(pixel(1, 12), toQColor(Tokens::Palette::focus.light));
    EXPECT_EQ(pixel(100, 1), toQColor(Tokens::Palette::focus.light));
}

// Leaving the field with the pointer still on it (Tab, Escape) fades the ring out over the hover
// fade: the first frame still shows most of it, and it thins frame by frame, never handing its
// place to the hairline at once.
TEST_F(InlineValueFieldWidget, TheRingFadesOutUnderThePointer)
{
    auto field = make("Berlin");
    field->resize(200, 24);
    forceAppearance(*field, Appearance::light);
    // White underneath lets a half-faded ring show as a paler colour on the top edge, which can
    // then be measured.
    const auto edge = [&field] {
        QImage image(field->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        field->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image.pixelColor(100, 0);
    };
    // Sets an absolute position in each running fade, not a step forward. The cap at the duration
    // makes settle(1000) finish any shorter fade.
    const auto settle = [&field](int ms) {
        for (auto* fade : field->findChildren<QVariantAnimation*>())
            if (fade->state() == QAbstractAnimation::Running) fade->setCurrentTime(std::min(ms, fade->duration()));
    };
    // The pointer enters first, so hover holds throughout and losing the focus leads to the hover
    // look, not to plain text.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(field.get(), &enter);
    focus(*field, true);
    settle(1000);
    const QColor ring = edge();
    ASSERT_EQ(ring, toQColor(Tokens::Palette::focus.light));

    // White gives 0 and black 765, so the number falls as the ring thins out.
    focus(*field, false);
    // How far the edge stands from white: the ring's share of it.
    const auto strength = [](const QColor& at) { return 255 * 3 - at.red() - at.green() - at.blue(); };
    int last = strength(ring);
    // Seven positions, 16 ms apart. Each may be at most as strong as the one before, so the ring
    // cannot flare up again midway.
    for (int ms = 16; ms <= 112; ms += 16) {
        settle(ms);
        const int now = strength(edge());
        EXPECT_LE(now, last) << ms << " ms";
        if (ms == 16) EXPECT_GT(now, strength(ring) / 2) << "the first frame keeps most of the ring";
        last = now;
    }
    settle(1000);
    EXPECT_LT(strength(edge()), strength(ring) / 4) << "a hairline stays under the pointer";
}

using ScreenshotBusInlineValueField = test::OverScreenReaderBus<InlineValueFieldWidget>;

// Escape gives the focus up without a word: the field is not told as focused once more.
TEST_F(ScreenshotBusInlineValueField, EscapeTellsNoFocus)
{
    auto field = make("Berlin");
    // Real keyboard focus is needed here, since the check at the end reads hasFocus(), which the
    // fixture's focus() helper does not change.
    ASSERT_TRUE(test::keyboardTo(*field->lineEdit()));
    EXPECT_EQ(test::focusToldWhile([&] { QTest::keyClick(field->lineEdit(), Qt::Key_Escape); }), std::vector<QObject*>{});
    EXPECT_FALSE(field->lineEdit()->hasFocus());
}

} // namespace
} // namespace kestrove::app
