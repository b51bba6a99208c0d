/*
 * Drives the text field through its public surface, from the plain functions that choose its look
 * to built fields in a real window. The first tests call those functions with no widget at all.
 * The fixture then gives the later ones a window, a column to stack fields in and a shared record
 * of focus reports. A typical test sets options, builds fields, activates the window, sends keys,
 * clicks or focus moves, and reads back text, geometry, drawing or accessible names. The last test
 * works on a TextEntry alone, counting its signals.
 */
#include "Kestrove/Controls/KestroveTextField.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/IconButton.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace kestrove::test {
namespace {

using namespace app;

TEST(TextFieldChrome, TheRingThickensInTheFocusColourWhileFocused)
{
    // Width changes along with colour, 1 at rest and 2 with the focus, so the state can be told
    // without seeing the hue.
    const auto focused = textFieldChrome(true);
    EXPECT_EQ(focused.fill, Tokens::Palette::sunken);
    EXPECT_EQ(focused.border, ControlPalette::focusRing);
    EXPECT_DOUBLE_EQ(focused.borderWidth, 2);
    const auto resting = textFieldChrome(false);
    EXPECT_EQ(resting.border, ControlPalette::border);
    EXPECT_DOUBLE_EQ(resting.borderWidth, 1);
}

TEST(TextFieldChrome, TheEyeNamesWhatItWillDo)
{
    // The argument is whether the text is revealed now, while the words describe the press to
    // come: a hidden text, false, offers "Show password".
    EXPECT_EQ(eyeButtonFace(false), (EyeButtonFace{"eye", "Show password"}));
    EXPECT_EQ(eyeButtonFace(true), (EyeButtonFace{"eye.slash", "Hide password"}));
}

TEST(TextFieldChrome, AVerticalFieldShowsThreeToEightLines)
{
    // Pairs of lines held and lines shown. 0 and 1 are raised to 3, 5 passes through, 20 is cut to
    // 8, and 3 and 8 are the edges themselves.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 3}, {3, 3}, {5, 5}, {8, 8}, {20, 8}};
    for (const auto& [lines, shown] : cases) EXPECT_EQ(visibleLineCount(lines), shown) << lines;
}

class TextFieldTest : public ::testing::Test {
protected:
    // Before the screen: its fields report to it as they go.
    std::vector<bool> focusChanges;
    // Members are destroyed in reverse order of declaration, so the window and the fields it owns
    // go while the vector above still exists.
    QWidget screen;
    QVBoxLayout* column = new QVBoxLayout(&screen);

    // Returns the options by value, so a test can set further ones before handing them to field().
    // The title is read as Latin-1, which keeps titles given here to that range.
    static KestroveTextField::Options titled(const char* title)
    {
        KestroveTextField::Options options;
        options.title = QString::fromLatin1(title);
        return options;
    }
    // Builds a field owned by the window and puts it at the end of the column. A test may still
    // delete it early, since a QObject takes itself out of its parent.
    KestroveTextField* field(KestroveTextField::Options options)
    {
        // Only an empty callback is filled in, so a test that brings its own keeps it and records
        // nothing here.
        if (!options.onFocusChange) options.onFocusChange = [this](bool focused) { focusChanges.push_back(focused); };
        auto* made = new KestroveTextField(std::move(options), &screen);
        column->addWidget(made);
        return made;
    }
    // Keyboard focus is real only in an active window, so tests about focus call this first. The
    // assertion returns from this helper alone: on failure the test body still runs on, with the
    // failure recorded.
    void showActive()
    {
        screen.resize(320, 400);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }
};

// A field not being edited shows the start of a text too long for it, whether the text is given or
// typed before the keyboard goes on; a menu opened over it leaves the cursor where the typing was.
TEST_F(TextFieldTest, AFieldNotBeingEditedShowsTheStartOfItsText)
{
    const QString saved = QStringLiteral("Harbour Hotels Lobby Screens and Signage <updates@harbour.example>");
    // First, so that it takes the focus as the window comes up.
    auto* next = new QLineEdit(&screen);
    column->addWidget(next);
    auto* shared = field(titled("From"));
    shared->setText(saved);
    auto* framed = framedLineEdit(&screen);
    framed->setText(saved);
    column->addWidget(framed);
    // At 90 pixels the text cannot fit, so where the cursor stands decides which part of it is
    // seen.
    for (QLineEdit* line : {shared->lineEdit(), framed}) line->setFixedWidth(90);
    showActive();
    for (QLineEdit* line : {shared->lineEdit(), framed}) {
        SCOPED_TRACE(line == framed ? "framed" : "shared");
        // Paints at once instead of waiting for the event loop, so the cursor is read after the
        // field has been drawn.
        line->repaint();
        EXPECT_EQ(line->cursorPosition(), 0);
        line->setFocus(Qt::TabFocusReason);
        // Focus by Tab selects the whole text of a QLineEdit. Going to the end without a selection
        // makes the typed words extend the text, not replace it.
        line->end(false);
        QTest::keyClicks(line, QStringLiteral(" today"));
        // Sent by hand, so the field is told of a popup without the application's focus moving.
        // The later move to the other field is then a real loss of focus, with a different reason
        // and a different outcome.
        QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(line, &menu);
        EXPECT_EQ(line->cursorPosition(), line->text().size());
        next->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(line->cursorPosition(), 0);
        // QLineEdit leaves the cursor at the end after setText, so a new text given at rest has to
        // be brought back to its start as well.
        line->setText(saved);
        line->repaint();
        EXPECT_EQ(line->cursorPosition(), 0);
    }
}

// A text longer than its field, not being edited, ends in an ellipsis where it is cut, drawn just
// as the field draws that shorter text; edited, it is the text itself.
TEST_F(TextFieldTest, ALongTextNotBeingEditedEndsInAnEllipsis)
{
    auto* next = new QLineEdit(&screen);
    column->addWidget(next);
    const QString saved = QStringLiteral("team@larkfield.example");
    auto* shared = field(titled("From"));
    auto* framed = framedLineEdit(&screen);
    column->addWidget(framed);
    for (QLineEdit* line : {shared->lineEdit(), framed}) {
        line->setFixedWidth(150);
        line->setText(saved);
    }
    showActive();
    for (QLineEdit* line : {shared->lineEdit(), framed}) {
        SCOPED_TRACE(line == framed ? "framed" : "shared");
        // Focus is parked on the plain field so that the one under test is at rest when its
        // picture is taken.
        next->setFocus(Qt::TabFocusReason);
        const QImage cut = line->grab().toImage();
        // The width left for words: a field 150 wide with text margins of 0 would leave 146. The
        // expected text is elided to this figure, so a change in the field's inner spacing has to
        // be matched here.
        const int room = line->width() - line->textMargins().left() - line->textMargins().right() - 4;
        const QString shown = line->fontMetrics().elidedText(saved, Qt::ElideRight, room);
        // Guards the comparison: were the font small enough for the whole text to fit, the two
        // pictures would agree without an ellipsis being drawn.
        ASSERT_NE(shown, saved);
        ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
        // The same widget now holds the short text for real, still without the focus, so the two
        // pictures differ only if the cut was drawn differently.
        line->setText(shown);
        EXPECT_EQ(cut, line->grab().toImage());
        line->setText(saved);
        line->setFocus(Qt::TabFocusReason);
        EXPECT_NE(line->grab().toImage(), cut);
    }
}

TEST_F(TextFieldTest, AnEmptyTitleLeavesTheFieldAlone)
{
    auto search = titled("");
    search.prompt = QStringLiteral("Search");
    auto* untitled = field(search);
    // No label is made at all, not merely an empty one: the layout holds one item here against two
    // for the titled field below.
    EXPECT_EQ(untitled->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(untitled->layout()->count(), 1);
    auto* named = field(titled("Name"));
    ASSERT_NE(named->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(named->findChild<QLabel*>()->text(), QStringLiteral("Name"));
    EXPECT_EQ(named->layout()->count(), 2);
    EXPECT_EQ(named->lineEdit()->accessibleName(), QStringLiteral("Name"));
}

// A titled field says its title as its name; the title above it is not read again, in either mode.
TEST_F(TextFieldTest, TheTitleIsHeardOnceAsTheFieldsName)
{
    auto* name = field(titled("Name"));
    auto secure = titled("Password");
    secure.secure = true;
    auto* password = field(secure);
    showActive();
    for (auto* titledField : {name, password}) {
        auto* title = titledField->findChild<QLabel*>();
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(unheardIn(*title, screen)) << title->text().toStdString();
        EXPECT_EQ(accessibleRead(*titledField->lineEdit()).name, title->text());
    }
}

TEST_F(TextFieldTest, TheInputThatTakesFocusIsNamedByItsTitleOrElseItsPrompt)
{
    struct Case {
        const char* what;
        const char* title;
        const char* prompt;
        FieldAxis axis;
        const char* heard;
    };
    // The title wins where both are given, and the prompt stands in where the title is empty, for
    // the growing input too.
    const Case cases[] = {
        {"titled", "Name", "Your name", FieldAxis::horizontal, "Name"},
        {"prompt only", "", "Your answer", FieldAxis::horizontal, "Your answer"},
        {"growing, prompt only", "", "What it covers", FieldAxis::vertical, "What it covers"},
    };
    for (const auto& c : cases) {
        auto options = titled(c.title);
        options.prompt = QString::fromLatin1(c.prompt);
        options.axis = c.axis;
        auto* made = field(options);
        // A horizontal field answers with its line edit and a vertical one with null there, so its
        // text edit is taken. The cast gives both branches one pointer type.
        QWidget* input = made->lineEdit() ? static_cast<QWidget*>(made->lineEdit()) : made->textEdit();
        EXPECT_EQ(accessibleRead(*input).name, QString::fromLatin1(c.heard)) << c.what;
    }

    auto reply = titled("");
    reply.prompt = QStringLiteral("Your answer");
    auto* answer = field(reply);
    // A name taken from the prompt follows the prompt when it changes. Once a name is set from
    // outside, as below, a later prompt leaves it alone.
    answer->setPrompt(QStringLiteral("Your reply"));
    EXPECT_EQ(accessibleRead(*answer->lineEdit()).name, QStringLiteral("Your reply")) << "the prompt it shows now";
    answer->lineEdit()->setAccessibleName(QStringLiteral("Reply to Ana"));
    answer->setPrompt(QStringLiteral("Your answer"));
    EXPECT_EQ(accessibleRead(*answer->lineEdit()).name, QStringLiteral("Reply to Ana")) << "a screen's own name stays";
}

TEST_F(TextFieldTest, TheEyeShowsTheSameTextAndHandsTheFocusBack)
{
    auto secure = titled("Password");
    secure.secure = true;
    // Set on purpose against the secure option, to show which of the two wins.
    secure.axis = FieldAxis::vertical;
    auto* password = field(secure);
    showActive();
    ASSERT_NE(password->lineEdit(), nullptr) << "a secure field ignores a vertical axis";
    EXPECT_EQ(password->textEdit(), nullptr);
    QTest::keyClicks(password->lineEdit(), QStringLiteral("secret"));
    EXPECT_EQ(password->lineEdit()->echoMode(), QLineEdit::Password);
    auto* eye = password->eyeButton();
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Show password"));
    // With this policy a click cannot give the eye the focus, so the focus found in the field
    // after the press is the field's own doing.
    EXPECT_EQ(eye->focusPolicy(), Qt::NoFocus);

    // Dropped first, so that the check for focus after the click cannot pass on focus left over
    // from before.
    password->lineEdit()->clearFocus();
    QTest::mouseClick(eye, Qt::LeftButton, {}, eye->rect().center());
    EXPECT_TRUE(password->revealed());
    EXPECT_EQ(password->lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->text(), QStringLiteral("secret"));
    EXPECT_EQ(eye->toolTip(), QStringLiteral("Hide password"));
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("Hide password"));
    EXPECT_TRUE(password->focused());
    // Had the returning focus selected the text, this key would have replaced it and left only
    // "!".
    QTest::keyClicks(password->lineEdit(), QStringLiteral("!"));
    EXPECT_EQ(password->text(), QStringLiteral("secret!"));
}

// The eye takes no focus, so its key is pressed in the field: a keyboard user shows and hides what
// was typed there, the field tells the key as the binding of the eye's press, and the eye is a plain
// button whose name says what its press does: a ticked "Hide password" box would say the opposite.
TEST_F(TextFieldTest, TheEyesKeyInTheFieldShowsAndHidesTheText)
{
    auto secure = titled("Password");
    secure.secure = true;
    auto* password = field(secure);
    showActive();
    auto* line = password->lineEdit();
    line->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(line, QStringLiteral("secret"));
    auto* eye = password->eyeButton();
    // Fetched once and read again after each change, which shows that the eye's role, state and
    // name are current on the same interface.
    QAccessibleInterface* eyeRead = QAccessible::queryAccessibleInterface(eye);
    ASSERT_NE(eyeRead, nullptr);
    EXPECT_EQ(eyeRead->role(), QAccessible::Button);
    EXPECT_FALSE(eyeRead->state().checkable);
    EXPECT_EQ(eyeRead->text(QAccessible::Name), QStringLiteral("Show password"));

    // The chord is written out here while the binding below is compared with revealKey(), so
    // changing the key means changing this line too.
    QTest::keyClick(line, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(password->revealed());
    EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eyeRead->role(), QAccessible::Button);
    EXPECT_FALSE(eyeRead->state().checked);
    EXPECT_EQ(eyeRead->text(QAccessible::Name), QStringLiteral("Hide password"));
    EXPECT_EQ(QApplication::focusWidget(), line);

    QAccessibleInterface* fieldRead = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(fieldRead, nullptr);
    auto* actions = fieldRead->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The action is named for what it does next, so after the reveal it is found under "Hide
    // password", the same words as the eye's name.
    ASSERT_TRUE(actions->actionNames().contains(QStringLiteral("Hide password")));
    EXPECT_EQ(actions->keyBindingsForAction(QStringLiteral("Hide password")),
              QStringList{revealKey().toString(QKeySequence::NativeText)});
    // Hides the text by the accessible action with no key sent, so both routes are seen to lead to
    // the same state.
    actions->doAction(QStringLiteral("Hide password"));
    EXPECT_FALSE(password->revealed());
    EXPECT_EQ(eyeRead->text(QAccessible::Name), QStringLiteral("Show password"));
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), QStringLiteral("secret"));
}

TEST_F(TextFieldTest, FocusMovesTheRingTellsTheCallerAndSubmitRunsOnReturn)
{
    int submits = 0;
    auto options = titled("Name");
    options.autofocus = true;
    options.onSubmit = [&] { ++submits; };
    auto* name = field(options);
    showActive();
    EXPECT_TRUE(name->focused()) << "autofocus";
    // Exactly one report: a second true for the same focus would make the vector longer and fail.
    EXPECT_EQ(focusChanges, std::vector<bool>{true});
    // The target is where the ring is heading. The change is still running at this point, as the
    // next check shows, so the look drawn now may lie between the two.
    EXPECT_EQ(name->chrome().target(), textFieldChrome(true));
    EXPECT_EQ(name->chrome().running(), ControlTransitions::hover);
    QTest::keyClick(name->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submits, 1);
}

TEST_F(TextFieldTest, AVerticalFieldGrowsFromThreeToEightLinesThenScrolls)
{
    auto options = titled("Notes");
    options.text = QStringLiteral("one line");
    options.axis = FieldAxis::vertical;
    auto* notes = field(options);
    showActive();
    auto* edit = notes->textEdit();
    ASSERT_NE(edit, nullptr);
    // Line spacing can be fractional while widget heights are whole pixels, hence the tolerance of
    // 2 in the height checks.
    const double line = QFontMetricsF(edit->font()).lineSpacing();
    EXPECT_NEAR(edit->height(), 3 * line, 2);
    EXPECT_EQ(notes->height(), notes->sizeHint().height()) << "the chrome hugs the lines, however tall the screen";
    QStringList twenty;
    for (int i = 0; i < 20; ++i) twenty << QStringLiteral("line %1").arg(i);
    notes->setText(twenty.join(QLatin1Char('\n')));
    // Layout work is posted to the event loop, so the new height can be read only after those
    // events have run.
    QApplication::processEvents();
    EXPECT_NEAR(edit->height(), 8 * line, 2);
    // Twenty lines with room for eight leave some out of sight, so the scroll bar must have a
    // range.
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
}

TEST_F(TextFieldTest, TheScreensTextEntryHoldsOnlyTheFocusedFieldWhileItIsOnScreen)
{
    // Nothing hands this to the fields: they find it through the screen they stand in. The next
    // test has none there and gets null from TextEntry::of.
    auto* entry = new TextEntry(&screen);
    auto* first = field(titled("First"));
    auto* second = field(titled("Second"));
    showActive();

    first->focusInput();
    EXPECT_EQ(entry->fields(), QSet<QUuid>{first->entryMark().field()});
    second->focusInput();
    EXPECT_EQ(entry->fields(), QSet<QUuid>{second->entryMark().field()});

    // Moving the focus between the fields has already been reported, so the record is emptied to
    // leave only what hiding causes.
    focusChanges.clear();
    // This field lost the focus earlier. Its report of false must not take the focused field's
    // mark out of the set.
    first->hide();
    EXPECT_EQ(focusChanges, std::vector<bool>{false}) << "told false on leaving, focused or not";
    EXPECT_EQ(entry->fields(), QSet<QUuid>{second->entryMark().field()});

    focusChanges.clear();
    // Deleting the focused field has to report the loss and withdraw its mark, or the screen would
    // go on counting a field that is gone.
    delete second;
    EXPECT_EQ(focusChanges, std::vector<bool>{false});
    EXPECT_TRUE(entry->fields().isEmpty());
}

TEST_F(TextFieldTest, AFieldOutsideAnyTextEntryStillWorks)
{
    auto* loose = field(titled("Loose"));
    showActive();
    // With no TextEntry to report to, focus must still work by itself.
    loose->focusInput();
    EXPECT_TRUE(loose->focused());
    EXPECT_EQ(TextEntry::of(*loose), nullptr);
}

TEST(TextEntry, OnlyARealChangeIsAnnounced)
{
    QWidget screen;
    // On the stack with a parent, so it has to come after the screen: it is destroyed first and
    // leaves its parent, which then does not delete it a second time.
    TextEntry entry(&screen);
    QSignalSpy announced(&entry, &TextEntry::fieldsChanged);
    const auto field = QUuid::createUuid();
    // Taking out a field that was not in the set changes nothing, so no signal is due.
    entry.set(field, false);
    EXPECT_EQ(announced.count(), 0);
    entry.set(field, true);
    entry.set(field, true);
    EXPECT_EQ(announced.count(), 1);
    entry.setFields({field});
    EXPECT_EQ(announced.count(), 1) << "an equal set is stored quietly";
    entry.setFields({});
    // Two in all: one for the field going in, one for the set being emptied.
    EXPECT_EQ(announced.count(), 2);
    EXPECT_FALSE(entry.typing());
}

} // namespace
} // namespace kestrove::test
