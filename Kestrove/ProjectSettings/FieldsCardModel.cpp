/*
 * Decides, without touching a widget, what the list of custom Task fields offers and what its
 * editor shows and saves. Each function builds its answer from its arguments alone and keeps no
 * state. `fieldEditorSave` asks `fieldEditorFace` first, so a save goes ahead on the same terms as
 * those that enable the button.
 */
#include "Kestrove/ProjectSettings/FieldsCardModel.h"

#include "KestroveKit/Copy/CopyFields.h"
#include "Platform/Text.h"

namespace kestrove::app {

FieldsAddFace fieldsAddFace(bool canEdit, std::size_t fieldCount)
{
    // At `maxFields` the add button stays in view for an editor but is disabled, and its tooltip
    // turns from the action to the limit.
    const bool full = fieldCount >= TaskField::maxFields;
    return {canEdit, canEdit && !full, std::string(full ? Copy::Fields::limit : Copy::Fields::addField)};
}

std::string_view fieldKindSymbol(TaskFieldKind kind)
{
    switch (kind) {
    case TaskFieldKind::text:
        return "textformat";
    case TaskFieldKind::number:
        return "number";
    case TaskFieldKind::date:
        return "calendar";
    case TaskFieldKind::select:
        return "list.bullet";
    case TaskFieldKind::unknown:
        break;
    }
    return "circle.dashed";
}

FieldRowMenuFace fieldRowMenuFace(const TaskField& field, std::size_t index, std::size_t fieldCount)
{
    // Of three fields, index 2 can move up but not down, as 3 < 3 is false. Adding to the index,
    // not subtracting from the count, keeps a count of 0 from wrapping round.
    return {field.kind == TaskFieldKind::select, index > 0, index + 1 < fieldCount};
}

FieldEditorFace fieldEditorFace(const FieldEditorInput& input)
{
    FieldEditorFace face;
    const bool editing = input.existing.has_value();
    face.title = editing ? Copy::Fields::optionsFor(input.existing->name) : std::string(Copy::Fields::addAField);
    face.note = std::string(editing ? Copy::Fields::optionsNote : Copy::Fields::explanation);
    face.nameAndKind = !editing;
    face.optionsSection = editing || input.kind == TaskFieldKind::select;
    face.addOption = input.options.options.size() < TaskField::maxOptions;
    const auto problem = input.options.problem();
    // A draft problem counts only where the options are on show: a new text field is not held back
    // by what its option draft holds.
    if (face.optionsSection && problem) {
        face.problem = std::string(Copy::Fields::optionsProblem(*problem));
        face.problemWarns = *problem != TaskFieldOptionsProblem::empty;
    }
    if (editing) face.losing = Copy::Fields::removedOptionsNote(input.options.removedOptions());
    face.primary = std::string(editing ? Copy::Fields::save : Copy::Fields::addField);
    face.canSave = !input.saving;
    if (!editing && platform::trimmed(input.name, platform::WhiteSpace::unicode).empty()) face.canSave = false;
    if (face.optionsSection && problem) face.canSave = false;
    return face;
}

FieldEditorSave fieldEditorSave(const FieldEditorInput& input, const std::vector<TaskField>& fields)
{
    FieldEditorSave save;
    if (!fieldEditorFace(input).canSave) return save;
    if (input.existing) {
        // Unchanged options close the editor without sending an update.
        if (!input.options.isChanged(input.existing->options)) {
            save.step = FieldEditorSaveStep::close;
            return save;
        }
        save.step = FieldEditorSaveStep::update;
        save.changes.options = input.options.names();
        save.changes.renamedOptions = input.options.renamedOptions();
        return save;
    }
    save.name = platform::trimmed(input.name, platform::WhiteSpace::unicode);
    if (!TaskField::nameIsFree(save.name, std::nullopt, fields)) {
        save.step = FieldEditorSaveStep::duplicate;
        return save;
    }
    save.step = FieldEditorSaveStep::create;
    if (input.kind == TaskFieldKind::select) save.options = input.options.names();
    return save;
}

} // namespace kestrove::app
