/*
 * Builds four kinds of control and compares what a mouse click, a screen reader's press and a
 * screen reader's toggle do to them. A case holds a factory; pressed() runs it with a counter,
 * shows the control, applies one way of pressing and returns the counter and the button's state as
 * a value. Outcomes can then be compared across separate controls, with the mouse click as the
 * reference. A second test follows a single switch whose owner sets its value, first enabled and
 * then disabled.
 */
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/ProjectScreen/ChipButton.h"
#include "Kestrove/ProjectScreen/ModePicker.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kestrove::test {
namespace {

using namespace app;

// A checkable control of one type and the button of it that is pressed, made afresh for each way of
// pressing it; `heard` counts what its owner is told.
struct CheckableUnderTest {
    // Owns the control; `button` points at it or at a part inside it, so that pointer is valid
    // just as long as this is.
    std::unique_ptr<QWidget> holder;
    QAbstractButton* button = nullptr;
};

struct CheckableCase {
    const char* what;
    // The control made keeps a reference to `heard`, so the counter has to outlive it.
    std::function<CheckableUnderTest(int& heard)> make;
};

std::vector<CheckableCase> checkableCases()
{
    return {
        {"a switch that shows its owner's value",
         [](int& heard) {
             auto toggle = std::make_unique<KestroveSwitch>(QStringLiteral("Weekly email"));
             toggle->setShowsOwnerValue(true);
             QObject::connect(toggle.get(), &QAbstractButton::clicked, [&heard] { ++heard; });
             // Taken before the move: the braces below initialise the holder first, and `toggle`
             // is null from then on.
             auto* button = toggle.get();
             return CheckableUnderTest{std::move(toggle), button};
         }},
        {"a segment of a segmented control",
         [](int& heard) {
             auto control = std::make_unique<SegmentedControl>(
                 QStringLiteral("Appearance"), std::vector<QString>{QStringLiteral("Light"), QStringLiteral("Dark")}, 0,
                 [&heard](int) { ++heard; });
             // The control starts at index 0, so pressing segment 1 asks for a change, from Light
             // to Dark.
             auto* button = control->segment(1);
             return CheckableUnderTest{std::move(control), button};
         }},
        {"a segment of the Project screen's mode picker",
         [](int& heard) {
             auto picker = std::make_unique<ModePicker>(ProjectMode::board,
                                                        std::vector<ProjectMode>{ProjectMode::board, ProjectMode::list},
                                                        [&heard](ProjectMode) { ++heard; });
             auto* button = picker->segment(ProjectMode::list);
             return CheckableUnderTest{std::move(picker), button};
         }},
        {"a status chip",
         [](int& heard) {
             auto chip = std::make_unique<ChipButton>(ChipToggleStyle{"circle"}, QStringLiteral("In Review"), 2);
             QObject::connect(chip.get(), &QAbstractButton::clicked, [&heard] { ++heard; });
             auto* button = chip.get();
             return CheckableUnderTest{std::move(chip), button};
         }},
    };
}

struct PressOutcome {
    int heard = 0;
    bool checked = false;
    bool selected = false;

    // Compares all three fields, so two presses match only if the owner's count, the button and
    // its accessible state agree.
    friend bool operator==(const PressOutcome&, const PressOutcome&) = default;
};

std::ostream& operator<<(std::ostream& out, const PressOutcome& outcome)
{
    return out << "heard " << outcome.heard << ", " << (outcome.checked ? "checked" : "unchecked")
               << (outcome.selected ? ", selected" : "");
}

PressOutcome pressed(const CheckableCase& c, const std::function<void(QAbstractButton&)>& press)
{
    // Declared before `made`, so it is destroyed after the control whose handlers refer to it.
    int heard = 0;
    CheckableUnderTest made = c.make(heard);
    made.holder->show();
    press(*made.button);
    const auto* face = QAccessible::queryAccessibleInterface(made.button);
    // `checked` comes from the button itself and `selected` from its accessible interface; with no
    // interface, `selected` is false.
    return {heard, made.button->isChecked(), face && face->state().selected};
}

bool offersToggle(QAbstractButton& button)
{
    auto* face = QAccessible::queryAccessibleInterface(&button);
    return face && face->actionInterface() &&
           face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction());
}

// A toggle is offered where the button is checkable, and there it is a click; a button that only
// reads as selected offers none, so nothing can flip it.
TEST(CheckableControls, AScreenReadersToggleAndPressDoWhatAClickDoes)
{
    for (const auto& c : checkableCases()) {
        SCOPED_TRACE(c.what);
        const PressOutcome untouched = pressed(c, [](QAbstractButton&) {});
        const PressOutcome clicked = pressed(c, [](QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); });
        // Rules out agreement on nothing: a click the owner never heard could equal a press that
        // did nothing.
        EXPECT_EQ(clicked.heard, 1);
        EXPECT_EQ(pressed(c, [](QAbstractButton& button) { accessiblePress(button); }), clicked);
        bool checkable = false;
        bool toggles = false;
        pressed(c, [&](QAbstractButton& button) {
            checkable = button.isCheckable();
            toggles = offersToggle(button);
        });
        EXPECT_EQ(toggles, checkable);
        EXPECT_EQ(pressed(c, [](QAbstractButton& button) { accessibleToggle(button); }), toggles ? clicked : untouched);
    }
}

TEST(CheckableControls, ASwitchReadsAsACheckBoxThatShowsOnlyWhatItsOwnerSets)
{
    KestroveSwitch toggle(QStringLiteral("Notify"));
    toggle.setShowsOwnerValue(true);
    // Plays the owner: a click on the unchecked switch leads to setChecked(true), the next one to
    // setChecked(false).
    QObject::connect(&toggle, &QAbstractButton::clicked, &toggle, [&toggle] { toggle.setChecked(!toggle.isChecked()); });
    toggle.show();
    auto* face = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::CheckBox);
    EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    accessibleToggle(toggle);
    EXPECT_TRUE(face->state().checked) << "the owner set it";
    toggle.setEnabled(false);
    accessibleToggle(toggle);
    // Still true from the first toggle; had the second one reached the owner's handler, it would
    // have flipped the value to false.
    EXPECT_TRUE(toggle.isChecked()) << "a disabled switch does not toggle";
}

} // namespace
} // namespace kestrove::test
