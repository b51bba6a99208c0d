/*
 * Chooses and runs the control that edits one custom-field value of a Task. The free functions
 * make the decisions: which control fits the kind, what it shows, and what change, if any, an edit
 * amounts to. The widget builds one control in its constructor, and refresh fills it from value_
 * there and after each setValue that differs. Edits go the other way: a control's callback works
 * out a TaskFieldChange and hands it to the model in a coroutine. Nothing here writes value_ after
 * an edit; the new value comes back through setValue.
 */
#include "Kestrove/Inspector/FieldValueEditor.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Views/CalendarDateButton.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyFields.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QMenu>

#include <utility>

namespace kestrove::app {

namespace {

// Wraps an answer known at once in a Task, so the commit callback can return it where it would
// otherwise return a send.
Task<bool> fieldEditAnswer(bool answer)
{
    co_return answer;
}

// Takes its arguments by value: they live in the coroutine's frame, so the send does not need the
// editor to outlive it. A model already gone when it starts answers false.
Task<bool> sendingFieldChange(QPointer<AppModel> model, std::int64_t taskId, std::int64_t fieldId, std::string name,
                              TaskFieldChange change)
{
    if (!model) co_return false;
    co_return co_await model->setTaskFieldValue(taskId, fieldId, std::move(name), std::move(change));
}

// Drops the answer, for the date and select controls, which have nobody waiting for it.
Task<void> sendingFieldChangeDetached(QPointer<AppModel> model, std::int64_t taskId, std::int64_t fieldId,
                                      std::string name, TaskFieldChange change)
{
    co_await sendingFieldChange(std::move(model), taskId, fieldId, std::move(name), std::move(change));
}

} // namespace

FieldEditorControl fieldEditorControl(TaskFieldKind kind)
{
    switch (kind) {
    case TaskFieldKind::text: return FieldEditorControl::text;
    case TaskFieldKind::number: return FieldEditorControl::number;
    case TaskFieldKind::date: return FieldEditorControl::date;
    case TaskFieldKind::select: return FieldEditorControl::select;
    // An unknown kind leaves the switch and falls to readOnly, so its value can be seen but not
    // changed.
    case TaskFieldKind::unknown: break;
    }
    return FieldEditorControl::readOnly;
}

std::string fieldEditingText(const std::optional<TaskFieldValue>& value)
{
    if (!value) return {};
    if (const auto number = value->value.asNumber()) return TaskFieldFormat::number(*number);
    if (const auto text = value->value.asString()) return *text;
    return {};
}

// Unlike fieldEditingText, tells no day (nullopt) apart from a text.
std::optional<std::string> fieldEditingDay(const std::optional<TaskFieldValue>& value)
{
    if (!value) return std::nullopt;
    if (const auto text = value->value.asString()) return *text;
    if (const auto number = value->value.asNumber()) return TaskFieldFormat::number(*number);
    return std::nullopt;
}

// Relies on the caller having trimmed: a text of spaces alone would be sent as a text, not as a
// clear.
TaskFieldChange textCommitChange(const std::string& trimmed)
{
    return trimmed.empty() ? TaskFieldChange::clear() : TaskFieldChange::text(trimmed);
}

NumberCommit numberCommit(const std::string& trimmed, const std::optional<TaskFieldValue>& value)
{
    // Tested before parsing, so an emptied field means clear and not "not a number". It is sent
    // even when no value is stored.
    if (trimmed.empty()) return {NumberCommit::Outcome::send, TaskFieldChange::clear()};
    const auto parsed = TaskFieldFormat::parseNumber(trimmed);
    if (!parsed) return {NumberCommit::Outcome::notANumber, std::nullopt};
    if (value) {
        std::optional<double> stored;
        if (const auto number = value->value.asNumber())
            stored = *number;
        else if (const auto text = value->value.asString())
            stored = TaskFieldFormat::parseNumber(*text);
        // Compares the numbers, not their spelling, so a stored text and a typed number can match.
        // A stored text that does not parse leaves stored empty, and the typed number is sent to
        // replace it.
        if (stored && *stored == *parsed) return {NumberCommit::Outcome::unchanged, std::nullopt};
    }
    return {NumberCommit::Outcome::send, TaskFieldChange::number(*parsed)};
}

TaskFieldChange dateCommitChange(const CalendarDateChange& change)
{
    // Whatever is not a Set counts as a clear.
    if (const auto* set = std::get_if<CalendarDateChange::Set>(&change.value))
        return TaskFieldChange::date(set->text);
    return TaskFieldChange::clear();
}

OptionMenuModel optionMenuModel(const TaskField& field, const std::optional<TaskFieldValue>& value)
{
    OptionMenuModel menu;
    if (value) {
        if (const auto number = value->value.asNumber())
            menu.selection = TaskFieldFormat::number(*number);
        else if (const auto text = value->value.asString())
            menu.selection = *text;
    }
    // A stored text that matches no option stays as the selection. With options S and M and a
    // stored XL, the face says XL and no item is checked, not even "None".
    if (menu.selection)
        if (auto matching = field.matchingOption(*menu.selection)) menu.selection = std::move(matching);
    menu.face = menu.selection ? *menu.selection : std::string(Copy::Fields::none);
    menu.help = Copy::Fields::choose(field);
    // Heard as shown: "Size, None" while the face says "None".
    menu.accessibleLabel = Copy::Fields::joinedValues(field.name, menu.face);
    // Checked only when there is no selection at all, which includes a stored value that is
    // neither a number nor a text.
    menu.items.push_back({std::nullopt, std::string(Copy::Fields::none), !menu.selection.has_value()});
    for (const std::string& option : field.options)
        menu.items.push_back({option, option, menu.selection == option});
    return menu;
}

std::optional<TaskFieldChange> optionChoice(const OptionMenuModel& menu, const std::optional<std::string>& option)
{
    // "None" sends a clear only if something is selected. That covers a stored text no option
    // matches, so such a value can still be removed.
    if (!option) return menu.selection ? std::optional(TaskFieldChange::clear()) : std::nullopt;
    if (menu.selection == option) return std::nullopt;
    return TaskFieldChange::option(*option);
}

ReadOnlyFieldText readOnlyFieldText(const std::optional<TaskFieldValue>& value)
{
    std::string text = value ? TaskFieldFormat::text(value->value, value->kind) : std::string();
    if (text.empty()) return {std::string(Copy::Fields::notSet), false};
    return {std::move(text), true};
}

// control_ is set from field_, not from the parameter, which has been moved from by then; this
// needs field_ to stay declared before control_.
FieldValueEditor::FieldValueEditor(AppModel& model, TaskField field, std::optional<TaskFieldValue> value,
                                   std::int64_t taskId, QWidget* parent)
    : QWidget(parent), model_(model), field_(std::move(field)), value_(std::move(value)), taskId_(taskId),
      control_(fieldEditorControl(field_.kind))
{
    setObjectName(QStringLiteral("fieldValueEditor"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The callbacks below hold these guarded pointers instead of this, and check them, because
    // they may run after the editor or the model is gone.
    QPointer<FieldValueEditor> self(this);
    QPointer<AppModel> guardedModel(&model_);
    switch (control_) {
    case FieldEditorControl::text:
    case FieldEditorControl::number: {
        const bool number = control_ == FieldEditorControl::number;
        // A plain function that returns a Task, not a coroutine itself. What the send needs is
        // copied into the called coroutine's own frame, so neither the editor nor this closure's
        // captures must last until the answer comes.
        InlineValueField::Commit commit = [self, guardedModel, number](std::string text) -> Task<bool> {
            if (!self) return fieldEditAnswer(false);
            const TaskField& field = self->field_;
            if (!number)
                return sendingFieldChange(guardedModel, self->taskId_, field.id, field.name, textCommitChange(text));
            NumberCommit decided = numberCommit(text, self->value_);
            switch (decided.outcome) {
            // The toast tells the user why; the false answer tells the field the commit was not
            // taken.
            case NumberCommit::Outcome::notANumber:
                if (guardedModel)
                    guardedModel->showToast(Copy::Fields::mustBeNumber(field.name), Tone::attention,
                                            "exclamationmark.circle");
                return fieldEditAnswer(false);
            // Answers true without sending: the stored number already is what was typed.
            case NumberCommit::Outcome::unchanged: return fieldEditAnswer(true);
            case NumberCommit::Outcome::send: break;
            }
            // change can be dereferenced here because numberCommit fills it for each send outcome.
            return sendingFieldChange(guardedModel, self->taskId_, field.id, field.name, std::move(*decided.change));
        };
        // Numbers get a limit of their own, 40; texts use the limit the record type sets.
        const std::size_t maxLength = number ? std::size_t{40} : TaskField::maxTextLength;
        valueField_ = new InlineValueField(fieldEditingText(value_), std::string(Copy::Fields::notSet), maxLength,
                                           field_.name, std::move(commit), model_.executor(), this);
        row->addWidget(valueField_, 1);
        break;
    }
    case FieldEditorControl::date: {
        dayButton_ = new CalendarDateButton(
            fieldEditingDay(value_), field_.name, Copy::Fields::choose(field_), Copy::Fields::clearField(field_.name),
            [self, guardedModel](const CalendarDateChange& change) {
                // Both are checked before use: the ids and name are read from the editor, the
                // executor from the model.
                if (!self || !guardedModel) return;
                spawn(guardedModel->executor(),
                      sendingFieldChangeDetached(guardedModel, self->taskId_, self->field_.id, self->field_.name,
                                                 dateCommitChange(change)));
            },
            this);
        row->addWidget(dayButton_);
        row->addStretch(1);
        break;
    }
    case FieldEditorControl::select: {
        auto* face = new ThemedLabel(QString(), Tokens::Palette::text1, nullptr);
        // refresh finds the face by this name among the button's children, so the two names must
        // stay the same.
        face->setObjectName(QStringLiteral("optionFace"));
        // The menu is built on request, so it shows menu_ as it stands at that moment.
        auto* button = new ChevronMenuButton(face, [self](QWidget* parent) -> QMenu* {
            return self ? self->buildMenu(parent) : nullptr;
        }, this);
        menuButton_ = button;
        row->addWidget(button);
        row->addStretch(1);
        break;
    }
    case FieldEditorControl::readOnly: {
        readOnly_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
        readOnly_->setFont(systemFont(12));
        readOnly_->setWordWrap(true);
        row->addWidget(readOnly_, 1);
        break;
    }
    }
    // Must come last: refresh uses the control made above without a null check. It also gives the
    // option face and the read-only text their first content, as both start empty.
    refresh();
}

// Depends on which control was built; the option menu and the read-only text have no pull.
int FieldValueEditor::leadingPull() const noexcept
{
    if (valueField_ != nullptr) return InlineValueField::leadingPull;
    if (dayButton_ != nullptr) return CalendarDateButton::leadingPull;
    return 0;
}

void FieldValueEditor::setValue(std::optional<TaskFieldValue> value)
{
    // An equal value returns early, so the control is not set again for nothing.
    if (value == value_) return;
    value_ = std::move(value);
    refresh();
}

void FieldValueEditor::refresh()
{
    // Only the pointer that belongs to control_ is set, and control_ does not change after
    // construction, so each case may use its own pointer directly.
    switch (control_) {
    case FieldEditorControl::text:
    case FieldEditorControl::number: valueField_->setValue(fieldEditingText(value_)); break;
    case FieldEditorControl::date: dayButton_->setDay(fieldEditingDay(value_)); break;
    case FieldEditorControl::select: {
        // Kept as a member because buildMenu lists its items and chooseOption compares against its
        // selection; face and menu thus come from the same model.
        menu_ = optionMenuModel(field_, value_);
        auto* face = menuButton_->findChild<ThemedLabel*>(QStringLiteral("optionFace"));
        face->setText(qt(menu_.face));
        face->setFont(systemFont(12, menu_.selection ? QFont::Medium : QFont::Normal));
        face->setColour(menu_.selection ? Tokens::Palette::text1 : Tokens::Palette::text3);
        menuButton_->setToolTip(qt(menu_.help));
        menuButton_->setAccessibleName(qt(menu_.accessibleLabel));
        // The face's text and weight may have changed its width, so the layout is told to ask for
        // the size again.
        menuButton_->updateGeometry();
        break;
    }
    case FieldEditorControl::readOnly: {
        const ReadOnlyFieldText shown = readOnlyFieldText(value_);
        readOnly_->setText(qt(shown.text));
        readOnly_->setColour(shown.isSet ? Tokens::Palette::text2 : Tokens::Palette::text3);
        break;
    }
    }
}

QMenu* FieldValueEditor::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    bool first = true;
    for (const OptionMenuItem& item : menu_.items) {
        QAction* action = addLiteralMenuItem(*menu, qt(item.text));
        action->setCheckable(true);
        action->setChecked(item.checked);
        QPointer<FieldValueEditor> self(this);
        // The option is captured by copy, since a setValue while the menu is open replaces menu_
        // and its items. The action is its own context object, so the connection ends with it.
        connect(action, &QAction::triggered, action, [self, action, option = item.option, checked = item.checked] {
            // A marked item stays marked: choosing it again changes nothing.
            if (checked) action->setChecked(true);
            // Tested when triggered, because the menu hangs on the given parent and may outlast
            // the editor.
            if (self) self->chooseOption(option);
        });
        // True only after the first item, so the divider falls between "None" and the options.
        if (first) menu->addSeparator();
        first = false;
    }
    return menu;
}

void FieldValueEditor::chooseOption(const std::optional<std::string>& option)
{
    // Decides against the present menu_, not the one the menu was opened with. If the value has
    // meanwhile become the chosen option, nothing is sent.
    if (auto change = optionChoice(menu_, option)) send(std::move(*change));
}

// Starts the change and returns without waiting. The id, name and change go into the coroutine, so
// the editor may be destroyed before the model answers.
void FieldValueEditor::send(TaskFieldChange change)
{
    spawn(model_.executor(), sendingFieldChangeDetached(QPointer<AppModel>(&model_), taskId_, field_.id, field_.name,
                                                        std::move(change)));
}

} // namespace kestrove::app
