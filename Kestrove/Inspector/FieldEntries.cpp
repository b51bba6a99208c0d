/*
 * Builds the inspector's custom-field rows and their texts. fieldEntries joins the Project's
 * fields to the Task's values by field id, and fieldRowLook turns one entry into what its row
 * shows, taking the value's text from fieldValueText. They are free functions that share no state.
 */
#include "Kestrove/Inspector/FieldEntries.h"

#include "KestroveKit/Copy/CopyFields.h"

#include <unordered_set>

namespace kestrove::app {

std::vector<FieldEntry> fieldEntries(const TaskDetail& task, const std::optional<ProjectDetail>& project)
{
    std::vector<FieldEntry> entries;
    const std::vector<TaskFieldValue> values = task.fieldList();
    std::unordered_set<std::int64_t> listed;
    if (project) {
        for (TaskField& field : project->sortedFields()) {
            FieldEntry entry;
            for (const TaskFieldValue& value : values)
                if (value.fieldId == field.id) {
                    entry.value = value;
                    break;
                }
            // The name and id are copied out before the field is moved into the entry; after the
            // move its name can no longer be relied on.
            entry.name = field.name;
            entry.id = field.id;
            listed.insert(field.id);
            entry.field = std::move(field);
            entries.push_back(std::move(entry));
        }
    }
    std::unordered_set<std::int64_t> unlisted;
    for (const TaskFieldValue& value : values) {
        // Skips values already placed above and repeats of an id. With fields 1 and 2 and values
        // for 2, 7, 7, the entries are 1 without a value, 2, then 7 once.
        if (listed.contains(value.fieldId) || !unlisted.insert(value.fieldId).second) continue;
        entries.push_back({std::nullopt, value, value.name, value.fieldId});
    }
    return entries;
}

std::string fieldValueText(const std::optional<TaskFieldValue>& value)
{
    return value ? TaskFieldFormat::text(value->value, value->kind) : std::string();
}

FieldRowLook fieldRowLook(const FieldEntry& entry, std::int64_t taskId, bool canEdit)
{
    FieldRowLook look;
    look.name = entry.name;
    look.help = entry.field ? entry.field->name + " \u00B7 " + std::string(Copy::Fields::kindName(entry.field->kind)) +
                                  ". " + std::string(Copy::Fields::inspectorNote)
                            : std::string(Copy::Fields::inspectorNote);
    look.editable = canEdit && entry.field.has_value();
    // Task 12 and field 5 give "12-5"; a read-only row keeps an empty identity.
    if (look.editable) look.editorIdentity = std::to_string(taskId) + "-" + std::to_string(entry.field->id);
    const std::string text = fieldValueText(entry.value);
    look.isSet = !text.empty();
    look.text = look.isSet ? text : std::string(Copy::Fields::notSet);
    look.accessibleLabel =
        Copy::Fields::joinedValues(entry.name, look.isSet ? std::optional<std::string>(text) : std::nullopt);
    return look;
}

} // namespace kestrove::app
