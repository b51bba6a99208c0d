/*
 * Holds the fixed wording for custom fields and declares the functions that fill in names, kinds
 * and counts. The constants are inline, so every file that includes this header shares one object
 * for each. Callers pass field names as views and get back either an owned string or a view of a
 * literal, neither of which depends on the caller's text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// An enum class declared without a base has int beneath it and is complete enough to pass by
// value. The full definition must keep that base, or the two declarations conflict. Code that
// names an enumerator needs the definition itself.
enum class TaskFieldKind;
enum class TaskFieldOptionsProblem;
// Stays incomplete here, which is enough because the functions below take it by reference.
struct TaskField;

namespace Copy::Fields {

inline constexpr std::string_view title = "Fields";
inline constexpr std::string_view addField = "Add field";
inline constexpr std::string_view addAField = "Add a field";
inline constexpr std::string_view name = "Name";
inline constexpr std::string_view namePlaceholder = "For example, Estimate";
inline constexpr std::string_view kind = "Kind";
// Adjacent literals join with nothing between them, so the space that ends the first piece keeps
// "never change" as two words.
inline constexpr std::string_view explanation =
    "Every Task can carry a value for each, for people and agents to read. Fields carry no weight: they never "
    "change a Task's priority, stage or readiness.";
inline constexpr std::string_view inspectorNote =
    "The Project's leads choose these fields. Values are for people and agents to read and carry no weight.";
inline constexpr std::string_view noFieldsYet = "No fields yet.";
// The figure is written into the text, so it has to be edited together with the rule it states.
inline constexpr std::string_view limit = "A Project can have up to 20 fields.";
inline constexpr std::string_view duplicateName = "Another field has that name.";
inline constexpr std::string_view kindIsFixed = "A field's kind can't be changed once it exists.";
inline constexpr std::string_view options = "Options";
inline constexpr std::string_view addOption = "Add option";
inline constexpr std::string_view option = "Option";
inline constexpr std::string_view removeOption = "Remove option";
inline constexpr std::string_view editOptions = "Edit options\u2026";
inline constexpr std::string_view optionsNote =
    "Renaming an option keeps it on the Tasks that have it. A Task whose option is removed loses its value, and "
    "that is recorded on the Task.";
inline constexpr std::string_view moveUp = "Move up";
inline constexpr std::string_view moveDown = "Move down";
// The underscore is needed because delete is a C++ keyword.
inline constexpr std::string_view delete_ = "Delete\u2026";
inline constexpr std::string_view save = "Save";
inline constexpr std::string_view none = "None";
inline constexpr std::string_view notSet = "Not set";
inline constexpr std::string_view field = "Field";

// Returns a view of a literal, which lasts as long as the program and can be stored without
// copying.
std::string_view kindName(TaskFieldKind kind);
std::string_view kindDescription(TaskFieldKind kind);
// "Select · 3 options" for a select field, else the kind's name.
std::string kindSummary(const TaskField& field);
// "1 Task with a value", "0 Tasks with a value".
std::string tasksWithValue(std::int64_t count);
std::string_view optionsProblem(TaskFieldOptionsProblem problem);
std::string optionsFor(std::string_view fieldName);
// "Tasks with Small, Medium or Large lose their value."; nothing for no names.
std::optional<std::string> removedOptionsNote(const std::vector<std::string>& removed);
std::string deleteQuestion(std::string_view fieldName);
// The count of Tasks with a value is absent when unknown.
std::string deleteDetail(std::optional<std::int64_t> tasksWithValue);
// Takes the whole field, not just its name, because the kind decides the wording.
std::string choose(const TaskField& field);
std::string clearField(std::string_view fieldName);
std::string mustBeNumber(std::string_view fieldName);
// "Estimate set to 3." / "Estimate cleared." (an empty value clears).
std::string changeNote(std::string_view fieldName, const std::optional<std::string>& value);
// "Estimate, 3" / "Estimate, not set".
std::string joinedValues(std::string_view fieldName, const std::optional<std::string>& value);

} // namespace Copy::Fields
} // namespace kestrove
