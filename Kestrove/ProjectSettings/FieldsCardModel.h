#pragma once

// The fields card's and the field editor's decisions as plain functions: the add button, a row's
// symbol and menu, and what the editor shows and what its save does.

#include "KestroveKit/Records/TaskField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct FieldsAddFace {
    bool shown = false;
    bool enabled = false;
    std::string tooltip;
    friend bool operator==(const FieldsAddFace&, const FieldsAddFace&) = default;
};
FieldsAddFace fieldsAddFace(bool canEdit, std::size_t fieldCount);

std::string_view fieldKindSymbol(TaskFieldKind kind);

struct FieldRowMenuFace {
    bool editOptions = false;
    bool moveUp = false;
    bool moveDown = false;
    friend bool operator==(const FieldRowMenuFace&, const FieldRowMenuFace&) = default;
};
FieldRowMenuFace fieldRowMenuFace(const TaskField& field, std::size_t index, std::size_t fieldCount);

// The editor's input: the field whose options are edited (none when adding) and what is typed.
struct FieldEditorInput {
    std::optional<TaskField> existing;
    std::string name;
    TaskFieldKind kind = TaskFieldKind::text;
    TaskFieldOptionsDraft options;
    bool saving = false;
};

struct FieldEditorFace {
    std::string title;
    std::string note;
    bool nameAndKind = false;
    bool optionsSection = false;
    bool addOption = false;
    std::optional<std::string> problem;
    // The problem is drawn in the warning colour (too many, duplicate) rather than muted.
    bool problemWarns = false;
    std::optional<std::string> losing;
    std::string primary;
    bool canSave = false;
    friend bool operator==(const FieldEditorFace&, const FieldEditorFace&) = default;
};
FieldEditorFace fieldEditorFace(const FieldEditorInput& input);

// What the editor's save does; `fields` are the Project's fields in order.
enum class FieldEditorSaveStep { nothing, close, duplicate, create, update };
struct FieldEditorSave {
    FieldEditorSaveStep step = FieldEditorSaveStep::nothing;
    std::string name;
    std::vector<std::string> options;
    TaskFieldChanges changes;
};
FieldEditorSave fieldEditorSave(const FieldEditorInput& input, const std::vector<TaskField>& fields);

} // namespace kestrove::app
