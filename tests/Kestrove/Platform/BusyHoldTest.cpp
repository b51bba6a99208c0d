#include "Kestrove/Platform/BusyHold.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Requests/SheetTextEditor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrove::app {
namespace {

struct BusyCase {
    const char* name;
    std::function<QWidget*(QWidget&)> make;
    // A press as the keyboard gives it.
    std::function<void(QWidget&)> press;
    // What the press changed.
    std::function<int(QWidget&)> pressed;
};

int clicksOf(QWidget& control) { return control.property("clicks").toInt(); }

QWidget* counted(QAbstractButton* button)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button] { button->setProperty("clicks", button->property("clicks").toInt() + 1); });
    return button;
}

const BusyCase busyCases[] = {
    {"a field", [](QWidget& in) { return new QLineEdit(QStringLiteral("Harbour"), &in); },
     [](QWidget& control) { QTest::keyClicks(&control, QStringLiteral("x")); },
     [](QWidget& control) { return int(static_cast<QLineEdit&>(control).text() != QStringLiteral("Harbour")); }},
    {"a button",
     [](QWidget& in) {
         return counted(new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, &in));
     },
     [](QWidget& control) {
         QTest::keyClick(&control, Qt::Key_Space);
         test::accessiblePress(control);
     },
     clicksOf},
    {"a switch", [](QWidget& in) { return counted(new KestroveSwitch(QStringLiteral("Email the brief"), &in)); },
     [](QWidget& control) {
         QTest::keyClick(&control, Qt::Key_Space);
         test::accessibleToggle(control);
     },
     clicksOf},
};

class BusyHoldTest : public ::testing::TestWithParam<BusyCase> {
protected:
    QWidget window;
    QPushButton* before = nullptr;
    QWidget* control = nullptr;
    QPushButton* next = nullptr;

    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        before = new QPushButton(QStringLiteral("Before"), &window);
        column->addWidget(before);
        control = GetParam().make(window);
        column->addWidget(control);
        next = new QPushButton(QStringLiteral("Next"), &window);
        column->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
};

// Busy with its own change, the control that has the keyboard keeps it: it is told busy, looks
// disabled and takes no press; once done it is enabled with the keyboard still on it.
TEST_P(BusyHoldTest, TheFocusedControlKeepsTheFocusWhileBusy)
{
    setBusy(*control, true);
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_FALSE(looksEnabled(*control));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(control)->state().busy);
    GetParam().press(*control);
    EXPECT_EQ(GetParam().pressed(*control), 0);

    setBusy(*control, false);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_TRUE(looksEnabled(*control));
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(control)->state().busy);
    GetParam().press(*control);
    EXPECT_GT(GetParam().pressed(*control), 0);
}

// Tab still leaves a busy control, which is then disabled as one without the focus is at once.
TEST_P(BusyHoldTest, TabLeavesABusyControlThatIsThenDisabled)
{
    setBusy(*control, true);
    QTest::keyClick(control, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control->isEnabled(); }, 2000));
    EXPECT_FALSE(heldBusy(*control));
    setBusy(*control, false);
    EXPECT_TRUE(control->isEnabled());

    next->setFocus(Qt::TabFocusReason);
    setBusy(*control, true);
    EXPECT_FALSE(control->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), next);
}

// The answer that leaves the control unavailable leaves the keyboard on it, whether it was busy or
// not: heard unavailable, not busy, taking no press, and Tab and Shift+Tab go on from it, after
// which it is disabled as any other. Enabled again, by the view or by its window, it is as ever.
TEST_P(BusyHoldTest, AControlEndedUnavailableKeepsTheKeyboardUntilTabGoesOn)
{
    const struct {
        const char* way;
        bool busyFirst;
        Qt::Key leave;
    } ways[] = {{"after a busy wait, Tab", true, Qt::Key_Tab},
                {"after a busy wait, Shift+Tab", true, Qt::Key_Backtab},
                {"at once, Tab", false, Qt::Key_Tab}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        if (way.busyFirst) setBusy(*control, true);
        setBusy(*control, false, false);
        EXPECT_EQ(QApplication::focusWidget(), control) << "the keyboard was thrown on";
        EXPECT_FALSE(control->isEnabled());
        EXPECT_FALSE(heldBusy(*control));
        const QAccessible::State heard = QAccessible::queryAccessibleInterface(control)->state();
        EXPECT_TRUE(heard.disabled);
        EXPECT_FALSE(heard.busy);
        EXPECT_TRUE(heard.focused);
        GetParam().press(*control);
        EXPECT_EQ(GetParam().pressed(*control), 0);

        QTest::keyClick(control, way.leave);
        EXPECT_EQ(QApplication::focusWidget(), way.leave == Qt::Key_Tab ? next : before);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_NE(QApplication::focusWidget(), control) << "left, it is disabled as any other";

        window.setEnabled(false);
        window.setEnabled(true);
        EXPECT_FALSE(control->isEnabled()) << "its window enabled again enabled it too";
        setBusy(*control, false, true);
        ASSERT_TRUE(control->isEnabled());
        EXPECT_TRUE(looksEnabled(*control));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        GetParam().press(*control);
        EXPECT_GT(GetParam().pressed(*control), 0);
        if (auto* field = qobject_cast<QLineEdit*>(control)) field->setText(QStringLiteral("Harbour"));
        control->setProperty("clicks", 0);
    }

    // Enabled again while the keyboard is still on it, it takes presses there at once.
    setBusy(*control, true);
    setBusy(*control, false, false);
    ASSERT_EQ(QApplication::focusWidget(), control);
    control->setEnabled(true);
    EXPECT_TRUE(looksEnabled(*control));
    EXPECT_EQ(QApplication::focusWidget(), control);
    GetParam().press(*control);
    EXPECT_GT(GetParam().pressed(*control), 0);
}

// Without the keyboard on it the control ended unavailable is disabled as before, the keyboard
// left where it is.
TEST_P(BusyHoldTest, AControlWithoutTheKeyboardEndedUnavailableIsDisabledAsBefore)
{
    next->setFocus(Qt::TabFocusReason);
    for (const bool busyFirst : {true, false}) {
        if (busyFirst) setBusy(*control, true);
        setBusy(*control, false, false);
        EXPECT_FALSE(control->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), next);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), next);
        setBusy(*control, false, true);
        EXPECT_TRUE(control->isEnabled());
    }
}

// Return is the sheet's from anywhere in it: a control only held busy does not take it, and the
// sheet's default button still does, once. A default button held busy itself is not pressed again,
// and a field that answers Return itself, busy with that answer, keeps it from the sheet; so too
// once each is ended unavailable with the keyboard still on it.
TEST(BusyHoldInASheet, ReturnGoesOnToTheDefaultButtonUnlessThatIsTheBusyOne)
{
    struct Held {
        const char* name;
        std::function<QWidget*(QDialog&, QPushButton& action, int& submits)> make;
        int defaultPresses;
    };
    const Held cases[] = {
        {"a switch", [](QDialog& sheet, QPushButton&, int&) { return counted(new KestroveSwitch(QStringLiteral("Weekly"), &sheet)); },
         1},
        {"a field", [](QDialog& sheet, QPushButton&, int&) { return new QLineEdit(QStringLiteral("Harbour"), &sheet); }, 1},
        {"a field that submits",
         [](QDialog& sheet, QPushButton&, int& submits) {
             auto* field = new QLineEdit(QStringLiteral("Harbour"), &sheet);
             submitOnReturn(*field, [&submits] { ++submits; });
             return field;
         },
         0},
        {"a field that tells Return as its own key",
         [](QDialog& sheet, QPushButton&, int& submits) {
             auto* field = new QLineEdit(QStringLiteral("Harbour"), &sheet);
             tellFieldKey(*field, QStringLiteral("Save"), QKeySequence(Qt::Key_Return), [&submits] { ++submits; });
             return field;
         },
         0},
        {"the default button", [](QDialog&, QPushButton& action, int&) { return &action; }, 0},
    };
    for (const Held& held : cases) {
        SCOPED_TRACE(held.name);
        QDialog sheet;
        auto* column = new QVBoxLayout(&sheet);
        auto* action = sheetActionButton(sheet, "save");
        action->setText(QStringLiteral("Save"));
        counted(action);
        int submits = 0;
        QWidget* control = held.make(sheet, *action, submits);
        if (control != action) column->addWidget(control);
        column->addWidget(action);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        setBusy(*control, true);
        ASSERT_TRUE(heldBusy(*control));

        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(control, key);
        EXPECT_EQ(clicksOf(*action), 2 * held.defaultPresses);
        EXPECT_EQ(submits, 0);
        if (control != action) EXPECT_EQ(clicksOf(*control), 0);
        EXPECT_TRUE(heldBusy(*control));
        EXPECT_EQ(QApplication::focusWidget(), control);

        // Ended unavailable under the keyboard, it lets Return go the same way.
        setBusy(*control, false, false);
        ASSERT_EQ(QApplication::focusWidget(), control);
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(control, key);
        EXPECT_EQ(clicksOf(*action), 4 * held.defaultPresses);
        EXPECT_EQ(submits, 0);
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
}

// Where the caret stands in `field`, in its window: a line field's and an editor's.
QRect caretInWindow(QWidget& field)
{
    if (auto* editor = qobject_cast<QPlainTextEdit*>(&field))
        return QRect(editor->viewport()->mapTo(field.window(), editor->cursorRect().topLeft()),
                     editor->cursorRect().size());
    // A line field tells a room around its caret, which stands in the middle of it.
    const QRect rect = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(field.mapTo(field.window(), QPoint(rect.center().x(), rect.top())), QSize(1, rect.height()));
}

// Whether the window shows a caret at `caret`: a pixel about its column unlike the ground a little
// further on, in the same line (the text ends in blanks, so no letter comes near).
bool showsCaret(QWidget& window, const QRect& caret)
{
    const QImage shown = window.grab().toImage();
    const double scale = shown.devicePixelRatio();
    for (int y = caret.top() + 2; y < caret.bottom() - 1; ++y)
        for (int x = caret.left() - 1; x <= caret.left() + 2; ++x)
            if (shown.pixel(int(x * scale), int(y * scale)) != shown.pixel(int((x + 14) * scale), int(y * scale)))
                return true;
    return false;
}

// A field the keyboard stays in while it is held takes no typing and shows no caret; once let go
// the caret is back where the typing goes on. Ended unavailable under the keyboard, it shows none.
TEST(BusyHoldField, AHeldFieldShowsNoCaretUntilItTakesTypingAgain)
{
    struct Field {
        const char* name;
        std::function<QWidget*(QWidget&)> make;
    };
    const Field fields[] = {
        {"a field", [](QWidget& in) { return new QLineEdit(QStringLiteral("Harbour  "), &in); }},
        {"a sheet's field",
         [](QWidget& in) {
             auto* field = framedLineEdit(&in);
             field->setText(QStringLiteral("Harbour  "));
             return field;
         }},
        {"a sheet's editor",
         [](QWidget& in) {
             auto* editor = new SheetTextEditor("Steps to try", Tokens::Palette::text1, QMargins(8, 6, 8, 6), &in);
             editor->setPlainText(QStringLiteral("Harbour  "));
             editor->moveCursor(QTextCursor::End);
             return editor;
         }},
    };
    // A caret that does not blink is drawn in every frame.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    for (const Field& each : fields) {
        SCOPED_TRACE(each.name);
        QWidget window;
        window.resize(320, 120);
        auto* column = new QVBoxLayout(&window);
        QWidget* field = each.make(window);
        column->addWidget(field);
        column->addWidget(new QPushButton(QStringLiteral("Next"), &window));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->end(false);
        const QRect caret = caretInWindow(*field);
        ASSERT_TRUE(showsCaret(window, caret));

        setBusy(*field, true);
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(showsCaret(window, caret)) << "held";
        setBusy(*field, false);
        EXPECT_TRUE(showsCaret(window, caret)) << "let go";
        setBusy(*field, false, false);
        ASSERT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(showsCaret(window, caret)) << "ended unavailable";
    }
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
}

// A page on its way out takes no input as a disabled one, but its words are drawn as they stood:
// greyed, they would flash as the page fades.
TEST(BusyHoldLeaving, AViewOnItsWayOutTakesNoInputAndKeepsItsLook)
{
    const struct {
        const char* how;
        std::function<void(QWidget&)> disable;
        bool keepsLook;
    } cases[] = {
        {"disabled", [](QWidget& view) { view.setEnabled(false); }, false},
        {"leaving", [](QWidget& view) { disableLeaving(view); }, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* words = new ThemedLabel(QStringLiteral("Bring your team in."), Tokens::Palette::text1, &page);
        auto* go = new QPushButton(QStringLiteral("Continue"), &page);
        column->addWidget(words);
        column->addWidget(go);
        page.resize(320, 120);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const QColor stood = resolve(Tokens::Palette::text1, *words);
        ASSERT_NE(stood, resolve(Tokens::Palette::text4, *words));

        each.disable(page);
        (void)page.grab();
        QSignalSpy pressed(go, &QPushButton::clicked);
        QTest::mouseClick(go, Qt::LeftButton);
        EXPECT_EQ(pressed.count(), 0);
        EXPECT_EQ(looksEnabled(*words), each.keepsLook);
        EXPECT_EQ(words->palette().color(QPalette::WindowText),
                  each.keepsLook ? stood : resolve(Tokens::Palette::text4, *words));
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, BusyHoldTest, ::testing::ValuesIn(busyCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

} // namespace
} // namespace kestrove::app
