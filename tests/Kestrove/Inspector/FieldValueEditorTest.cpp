/*
 * Checks the path of a field edit from typed or chosen input to the request body, the stored task
 * and the toast. The first three tests call the plain functions that turn input into a change, or
 * into nothing when the value stays the same. The fixture tests drive real editor widgets with
 * synthetic events, call run() to let the pending work proceed, and then play the server by
 * answering the patch. The stored task takes the new value before that answer, so the order of
 * input, run and respond matters in each test.
 */
#include "Kestrove/Views/CalendarDateButton.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Inspector/FieldValueEditor.h"
#include "tests/Kestrove/Inspector/InspectorFactsTestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::NumberCommit;
using Outcome = NumberCommit::Outcome;

// The id and name stay fixed because only the JSON and its kind matter to these functions. The
// JSON need not match the kind, which lets a number field hold a text.
std::optional<TaskFieldValue> heldValue(JSONValue value, TaskFieldKind kind = TaskFieldKind::number)
{
    return inspectorValue(3, "Estimate", kind, std::move(value));
}

// Both sides are compared as numbers, not as spellings: "3.50" equals a stored 3.5, and "7" equals
// the stored text " 7 ". A stored "seven" is no number, so typing 8 over it is sent. An empty
// input clears, while "12abc", "3,5", "inf" and "nan" are refused.
TEST(InspectorFieldEditing, NumberCommitsParseTrimmedTextAndSkipTheSameNumber)
{
    // A change is present only with the send outcome. The other outcomes carry none, and the
    // comparison below covers both parts.
    struct Case {
        const char* typed;
        std::optional<TaskFieldValue> value;
        Outcome outcome;
        std::optional<TaskFieldChange> change;
    };
    const std::vector<Case> cases{
        {"", heldValue(JSONValue(5.0)), Outcome::send, TaskFieldChange::clear()},
        {"12", std::nullopt, Outcome::send, TaskFieldChange::number(12)},
        {"-0.25", heldValue(JSONValue(5.0)), Outcome::send, TaskFieldChange::number(-0.25)},
        {"3.50", heldValue(JSONValue(3.5)), Outcome::unchanged, std::nullopt},
        {"1.0", heldValue(JSONValue(1.0)), Outcome::unchanged, std::nullopt},
        {"7", heldValue(JSONValue(" 7 ")), Outcome::unchanged, std::nullopt},
        {"8", heldValue(JSONValue("seven")), Outcome::send, TaskFieldChange::number(8)},
        {"12abc", heldValue(JSONValue(5.0)), Outcome::notANumber, std::nullopt},
        {"3,5", std::nullopt, Outcome::notANumber, std::nullopt},
        {"inf", std::nullopt, Outcome::notANumber, std::nullopt},
        {"nan", std::nullopt, Outcome::notANumber, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(app::numberCommit(c.typed, c.value), (NumberCommit{c.outcome, c.change}));
    }
}

TEST(InspectorFieldEditing, TextsDaysAndCurrentValues)
{
    // Emptying a text field clears the value instead of storing an empty text.
    EXPECT_EQ(app::textCommitChange(""), TaskFieldChange::clear());
    EXPECT_EQ(app::textCommitChange("Mara"), TaskFieldChange::text("Mara"));
    EXPECT_EQ(app::dateCommitChange(CalendarDateChange::set("2026-04-01")), TaskFieldChange::date("2026-04-01"));
    EXPECT_EQ(app::dateCommitChange(CalendarDateChange::clear()), TaskFieldChange::clear());

    EXPECT_EQ(app::fieldEditingText(heldValue(JSONValue(1200.0))), "1200");
    // The editing text keeps the stored blanks, so opening an editor does not alter what was typed
    // earlier. A boolean has no editing text and gives an empty one.
    EXPECT_EQ(app::fieldEditingText(heldValue(JSONValue(" as typed "))), " as typed ");
    EXPECT_EQ(app::fieldEditingText(heldValue(JSONValue(true))), "");
    EXPECT_EQ(app::fieldEditingText(std::nullopt), "");
    // A text that is no day reaches the day button unchanged.
    EXPECT_EQ(app::fieldEditingDay(heldValue(JSONValue("next week"), TaskFieldKind::date)),
              std::optional<std::string>("next week"));
    // A number in a date field becomes its plain digits, without a decimal part or an exponent.
    // Null means that no day is set.
    EXPECT_EQ(app::fieldEditingDay(heldValue(JSONValue(20260401.0), TaskFieldKind::date)),
              std::optional<std::string>("20260401"));
    EXPECT_EQ(app::fieldEditingDay(heldValue(JSONValue(), TaskFieldKind::date)), std::nullopt);

    // A value of an unknown kind is still shown. The flag tells a real text from the "Not set"
    // placeholder.
    EXPECT_EQ(app::readOnlyFieldText(heldValue(JSONValue("teal"), TaskFieldKind::unknown)),
              (app::ReadOnlyFieldText{"teal", true}));
    EXPECT_EQ(app::readOnlyFieldText(heldValue(JSONValue(""), TaskFieldKind::unknown)),
              (app::ReadOnlyFieldText{"Not set", false}));
    EXPECT_EQ(app::readOnlyFieldText(std::nullopt), (app::ReadOnlyFieldText{"Not set", false}));

    // Each kind has its own control except unknown, which falls back to read-only, so a value of a
    // kind the program doesn't know can't be overwritten here.
    const std::vector<std::pair<TaskFieldKind, app::FieldEditorControl>> controls{
        {TaskFieldKind::text, app::FieldEditorControl::text},
        {TaskFieldKind::number, app::FieldEditorControl::number},
        {TaskFieldKind::date, app::FieldEditorControl::date},
        {TaskFieldKind::select, app::FieldEditorControl::select},
        {TaskFieldKind::unknown, app::FieldEditorControl::readOnly},
    };
    for (const auto& [kind, control] : controls) EXPECT_EQ(app::fieldEditorControl(kind), control);
}

// Matching ignores case and outer blanks: the stored "medium " selects the option "Medium". A
// stored text or number that matches no option remains the selection and the face of the button,
// but no item is checked, not even "None".
TEST(InspectorFieldEditing, TheOptionMenuMatchesTheStoredTextAndSendsOnlyRealChanges)
{
    const auto size = inspectorField(5, "Size", TaskFieldKind::select, 2, {"Small", "Medium", "Large"});
    const auto sizeValue = [](JSONValue json) { return inspectorValue(5, "Size", TaskFieldKind::select, json); };

    struct Case {
        const char* name;
        std::optional<TaskFieldValue> value;
        std::optional<std::string> selection;
        std::string face;
        std::string accessible;
        std::vector<bool> checks; // None, Small, Medium, Large
    };
    const std::vector<Case> cases{
        {"no value", std::nullopt, std::nullopt, "None", "Size, None", {true, false, false, false}},
        {"a stored text in another case with a trailing blank", sizeValue(JSONValue("medium ")), "Medium", "Medium",
         "Size, Medium", {false, false, true, false}},
        {"a text matching no option", sizeValue(JSONValue("Huge")), "Huge", "Huge", "Size, Huge",
         {false, false, false, false}},
        {"a number", sizeValue(JSONValue(3.0)), "3", "3", "Size, 3", {false, false, false, false}},
        {"null", sizeValue(JSONValue()), std::nullopt, "None", "Size, None", {true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto menu = app::optionMenuModel(size, c.value);
        EXPECT_EQ(menu.selection, c.selection);
        EXPECT_EQ(menu.face, c.face);
        EXPECT_EQ(menu.help, "Choose Size");
        EXPECT_EQ(menu.accessibleLabel, c.accessible);
        // The count is "None" plus the three options. It is asserted because the lines below index
        // all four items.
        ASSERT_EQ(menu.items.size(), 4U);
        EXPECT_EQ(menu.items[0].text, "None");
        EXPECT_FALSE(menu.items[0].option.has_value());
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(menu.items[i].checked, c.checks[i]) << i;

        // "None" clears only a selection; the chosen option sends nothing; another option is sent.
        EXPECT_EQ(app::optionChoice(menu, std::nullopt),
                  c.selection ? std::optional(TaskFieldChange::clear()) : std::nullopt);
        // Only one case has "Medium" selected; in the others choosing it would be a real change.
        if (c.selection == "Medium") {
            EXPECT_EQ(app::optionChoice(menu, "Medium"), std::nullopt);
        }
        // No case has "Large" selected, so choosing it has to send in each of them.
        EXPECT_EQ(app::optionChoice(menu, "Large"), std::optional(TaskFieldChange::option("Large")));
    }
}

// Gives each test a shown task whose stored values the editors start from. The helpers send events
// straight to the line edit, so no window needs the real keyboard focus.
class FieldValueEditorTest : public InspectorFactsTest {
protected:
    void SetUp() override
    {
        InspectorFactsTest::SetUp();
        showTask(sectionsTask());
    }
    // Ends an edit without changing the text. The focus-in comes first so that the field sees a
    // complete visit.
    static void leave(app::InlineValueField& field)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(field.lineEdit(), &in);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field.lineEdit(), &out);
    }
    // Replaces the whole text and commits it with Return. No focus-out follows, so the field still
    // counts as being edited afterwards; a test that needs it left must send that event itself.
    static void type(app::InlineValueField& field, const QString& text)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(field.lineEdit(), &in);
        field.lineEdit()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field.lineEdit(), &enter);
    }
    // Pairs the project's definition of the field with the value stored at this moment. An id the
    // project does not list would give an editor for a default TaskField, so pass only listed ids.
    std::unique_ptr<app::FieldValueEditor> editorFor(std::int64_t fieldId)
    {
        TaskField field;
        for (const auto& candidate : inspectorProject().sortedFields())
            if (candidate.id == fieldId) field = candidate;
        return std::make_unique<app::FieldValueEditor>(*model, field, storedTask().fieldValue(fieldId), 4201);
    }
};

TEST_F(FieldValueEditorTest, ClearingATextSendsAClearAndNamesTheField)
{
    auto editor = editorFor(4);
    ASSERT_EQ(editor->control(), app::FieldEditorControl::text);
    EXPECT_EQ(editor->valueField()->lineEdit()->text(), QStringLiteral("Mara at the front desk"));
    // Blanks alone count as empty, so this commit is a clear and not a text of three spaces.
    type(*editor->valueField(), QStringLiteral("   "));
    run();
    ASSERT_EQ(edits().size(), 1U);
    // A clear is sent as an explicit null under the field's id. The key must be there, and no
    // other field may travel with it.
    EXPECT_EQ(lastEditBody()["task"]["fields"], nlohmann::json::parse(R"({"4":null})"));
    transport->respond(HTTPMethod::patch, "tasks/4201", 200, inspectorTaskAnswer());
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Client contact cleared."});
}

TEST_F(FieldValueEditorTest, ANumberThatDoesNotParseWarnsAndSendsNothing)
{
    auto editor = editorFor(3);
    type(*editor->valueField(), QStringLiteral("12abc"));
    run();
    // The refused text leads to a toast only; no request is made.
    EXPECT_TRUE(edits().empty());
    ASSERT_EQ(model->toasts().size(), 1U);
    EXPECT_EQ(model->toasts()[0].message, "Estimate must be a number.");
    EXPECT_EQ(model->toasts()[0].tone, app::Tone::attention);
    EXPECT_EQ(model->toasts()[0].symbol, "exclamationmark.circle");

    // The same number in another spelling sends nothing either.
    leave(*editor->valueField());
    type(*editor->valueField(), QStringLiteral("5.0"));
    run();
    EXPECT_TRUE(edits().empty());

    // The blanks around the number are trimmed, and the body holds the JSON number 12, not a text.
    type(*editor->valueField(), QStringLiteral(" 12 "));
    run();
    ASSERT_EQ(edits().size(), 1U);
    EXPECT_EQ(lastEditBody()["task"]["fields"], nlohmann::json::parse(R"({"3":12})"));
    EXPECT_EQ(storedTask().fieldValue(3)->value, JSONValue(12.0)) << "shown before the server answers";
    // Return has already committed the 12. Losing focus is a second chance to commit, and it must
    // not repeat the request while the first is still unanswered.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(editor->valueField()->lineEdit(), &out);
    run();
    EXPECT_EQ(edits().size(), 1U) << "leaving the field does not send the same text again";
    transport->respond(HTTPMethod::patch, "tasks/4201", 422, R"({"error":"Estimate is locked."})");
    run();
    EXPECT_EQ(storedTask().fieldValue(3)->value, JSONValue(5.0)) << "a refusal rolls back";
    // The test passes the rolled-back value to the editor itself, after which the line edit shows
    // 5 in place of the typed 12.
    editor->setValue(storedTask().fieldValue(3));
    EXPECT_EQ(editor->valueField()->lineEdit()->text(), QStringLiteral("5"));
}

TEST_F(FieldValueEditorTest, TheOptionMenuSendsAChoiceAndADayIsSentAsItsText)
{
    auto size = editorFor(5);
    ASSERT_EQ(size->control(), app::FieldEditorControl::select);
    EXPECT_EQ(size->menuButton()->accessibleName(), QStringLiteral("Size, None"));
    // The cast is unchecked and holds only as long as a select editor builds its button as a
    // ChevronMenuButton.
    auto* button = static_cast<app::ChevronMenuButton*>(size->menuButton());
    button->popUp();
    ASSERT_NE(button->openMenu(), nullptr);
    const auto actions = button->openMenu()->actions();
    // The five actions are "None", a separator, "Small", "Medium" and "Large". The separator
    // shifts the options by one against the menu model, so index 3 is "Medium".
    ASSERT_EQ(actions.size(), 5);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isSeparator());
    actions[3]->trigger();
    run();
    ASSERT_EQ(edits().size(), 1U);
    EXPECT_EQ(lastEditBody()["task"]["fields"], nlohmann::json::parse(R"({"5":"Medium"})"));
    // The menu was opened without blocking the test, so it is closed here by hand.
    button->openMenu()->close();

    // The stored task already holds "Medium" although the server has not answered. Handing it to
    // the editor makes it the current selection, which the next choice is compared with.
    size->setValue(storedTask().fieldValue(5));
    EXPECT_EQ(size->menuModel().selection, std::optional<std::string>("Medium"));
    size->chooseOption("Medium");
    run();
    EXPECT_EQ(edits().size(), 1U) << "the chosen option sends nothing";

    transport->respond(HTTPMethod::patch, "tasks/4201", 200, inspectorTaskAnswer());
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Size set to Medium."});

    auto launch = editorFor(6);
    ASSERT_EQ(launch->control(), app::FieldEditorControl::date);
    EXPECT_EQ(launch->dayButton()->calendarButton()->toolTip(), QStringLiteral("Choose a day for Launch"));
    launch->dayButton()->calendarButton()->click();
    ASSERT_NE(launch->dayButton()->popover(), nullptr);
    // Emitting the calendar's own signal stands in for a mouse click on a day, so the test does
    // not depend on where the day is drawn.
    emit launch->dayButton()->popover()->findChild<QCalendarWidget*>()->clicked(QDate(2026, 4, 1));
    run();
    ASSERT_EQ(edits().size(), 2U);
    // The request carries the day as year-month-day text, while the toast below words the same day
    // as "1 Apr 2026".
    EXPECT_EQ(lastEditBody()["task"]["fields"], nlohmann::json::parse(R"({"6":"2026-04-01"})"));
    transport->respond(HTTPMethod::patch, "tasks/4201", 200, inspectorTaskAnswer());
    run();
    // Toasts add up over the test, so the earlier one is still first in the list.
    EXPECT_EQ(toastMessages(), (std::vector<std::string>{"Size set to Medium.", "Launch set to 1 Apr 2026."}));
}

} // namespace
} // namespace kestrove::test
