#pragma once

// The custom-field rows of the inspector's Details: the Project's fields in display order, each
// with the Task's value, then the values the Task still holds for fields the Project no longer
// lists. Rebuilt from the Task and the Project every time; it keeps no state.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct FieldEntry {
    // Absent when the Project does not list the field.
    std::optional<TaskField> field;
    // Absent when the Task has no value for it.
    std::optional<TaskFieldValue> value;
    std::string name;
    // The field's id: the entry's identity.
    std::int64_t id = 0;

    friend bool operator==(const FieldEntry&, const FieldEntry&) = default;
};

// No Project fields while the Project is not loaded. A field id the Project does not list that
// the Task repeats is listed once, with its first value.
std::vector<FieldEntry> fieldEntries(const TaskDetail& task, const std::optional<ProjectDetail>& project);

// What one row shows.
struct FieldRowLook {
    std::string name;
    std::string help;
    // The in-place editor; otherwise the read-only text below.
    bool editable = false;
    // A new identity gets a fresh editor, so no draft carries over between Tasks or fields.
    std::string editorIdentity;
    // The value's text, or "Not set".
    std::string text;
    bool isSet = false;
    std::string accessibleLabel;

    friend bool operator==(const FieldRowLook&, const FieldRowLook&) = default;
};
FieldRowLook fieldRowLook(const FieldEntry& entry, std::int64_t taskId, bool canEdit);

// The value's text for its own kind; empty for none, null, an object or an empty text.
std::string fieldValueText(const std::optional<TaskFieldValue>& value);

} // namespace kestrove::app
