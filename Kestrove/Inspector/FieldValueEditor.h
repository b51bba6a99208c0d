#pragma once

// A Task's value for one custom field, edited in place: a click-to-edit field for text and
// numbers, a day button for dates, a menu of the options for select fields, plain text for a
// kind the app does not know. Every change goes at once to the store through the model, which
// shows it before the server answers and names the field and value in its toast.

#include "KestroveKit/Records/DayText.h"
#include "KestroveKit/Records/TaskField.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QAbstractButton;

namespace kestrove::app {

class AppModel;
class CalendarDateButton;
class InlineValueField;
class ThemedLabel;

// ---- Decisions

enum class FieldEditorControl { text, number, date, select, readOnly };
FieldEditorControl fieldEditorControl(TaskFieldKind kind);

// Text and number fields: a number in its written form, a text unchanged, else empty.
std::string fieldEditingText(const std::optional<TaskFieldValue>& value);
// The day button's day: a text unchanged (even one that is no day), a number written out.
std::optional<std::string> fieldEditingDay(const std::optional<TaskFieldValue>& value);

// An empty text clears.
TaskFieldChange textCommitChange(const std::string& trimmed);

struct NumberCommit {
    enum class Outcome { send, unchanged, notANumber };
    Outcome outcome = Outcome::send;
    std::optional<TaskFieldChange> change;

    friend bool operator==(const NumberCommit&, const NumberCommit&) = default;
};
// Unchanged when the stored value is the same number, as a number or as a text.
NumberCommit numberCommit(const std::string& trimmed, const std::optional<TaskFieldValue>& value);

TaskFieldChange dateCommitChange(const CalendarDateChange& change);

struct OptionMenuItem {
    // None for the "None" item.
    std::optional<std::string> option;
    std::string text;
    bool checked = false;

    friend bool operator==(const OptionMenuItem&, const OptionMenuItem&) = default;
};

struct OptionMenuModel {
    // The matching option's own text, else the stored text.
    std::optional<std::string> selection;
    // The selection, or "None".
    std::string face;
    std::string help;
    std::string accessibleLabel;
    // "None", then the options in order (a divider goes between them).
    std::vector<OptionMenuItem> items;

    friend bool operator==(const OptionMenuModel&, const OptionMenuModel&) = default;
};
OptionMenuModel optionMenuModel(const TaskField& field, const std::optional<TaskFieldValue>& value);
// The change a chosen item sends; none for the item already chosen.
std::optional<TaskFieldChange> optionChoice(const OptionMenuModel& menu, const std::optional<std::string>& option);

// A kind the app does not know: the value's text, else "Not set".
struct ReadOnlyFieldText {
    std::string text;
    bool isSet = false;

    friend bool operator==(const ReadOnlyFieldText&, const ReadOnlyFieldText&) = default;
};
ReadOnlyFieldText readOnlyFieldText(const std::optional<TaskFieldValue>& value);

// ---- View

class FieldValueEditor final : public QWidget {
public:
    FieldValueEditor(AppModel& model, TaskField field, std::optional<TaskFieldValue> value, std::int64_t taskId,
                     QWidget* parent = nullptr);

    // The store's value for the field, after any change.
    void setValue(std::optional<TaskFieldValue> value);

    FieldEditorControl control() const noexcept { return control_; }
    InlineValueField* valueField() const noexcept { return valueField_; }
    // How far its control stands out towards the leading side, for its holder to lay it out so.
    int leadingPull() const noexcept;
    CalendarDateButton* dayButton() const noexcept { return dayButton_; }
    QAbstractButton* menuButton() const noexcept { return menuButton_; }
    ThemedLabel* readOnlyText() const noexcept { return readOnly_; }
    const OptionMenuModel& menuModel() const noexcept { return menu_; }

    // The option menu's actions (tests and the menu).
    void chooseOption(const std::optional<std::string>& option);
    QMenu* buildMenu(QWidget* parent);

private:
    void refresh();
    void send(TaskFieldChange change);

    AppModel& model_;
    TaskField field_;
    std::optional<TaskFieldValue> value_;
    std::int64_t taskId_;
    FieldEditorControl control_;
    OptionMenuModel menu_;
    InlineValueField* valueField_ = nullptr;
    CalendarDateButton* dayButton_ = nullptr;
    QAbstractButton* menuButton_ = nullptr;
    ThemedLabel* readOnly_ = nullptr;
};

} // namespace kestrove::app
