#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove {

struct TaskSummary;

KESTROVE_FORWARD_COMPATIBLE_ENUM(TaskFieldKind, (text, "text"), (number, "number"), (date, "date"),
                                 (select, "select"), (unknown, "unknown"));

// The kinds offered for a new field; `unknown` is shown, never offered.
inline constexpr std::array<TaskFieldKind, 4> taskFieldKindChoices{TaskFieldKind::text, TaskFieldKind::number,
                                                                   TaskFieldKind::date, TaskFieldKind::select};

// One custom field of a Project. A Project lists its fields by `position`, then `id`.
struct TaskField {
    std::int64_t id = 0;
    std::string name;
    TaskFieldKind kind = TaskFieldKind::unknown;
    // The choices of a select field, in order.
    std::vector<std::string> options;
    std::int64_t position = 0;

    static constexpr std::size_t maxFields = 20;
    static constexpr std::size_t maxNameLength = 40;
    static constexpr std::size_t maxOptions = 20;
    static constexpr std::size_t maxOptionLength = 40;
    static constexpr std::size_t maxTextLength = 500;

    // The candidate, trimmed and lower-cased, against every field's stored name lower-cased (not
    // trimmed), skipping the field with `leaveOutId`.
    static bool nameIsFree(std::string_view candidate, std::optional<std::int64_t> leaveOutId,
                           const std::vector<TaskField>& fields);
    // The option the text names regardless of letter case and surrounding blanks, as stored.
    std::optional<std::string> matchingOption(std::string_view text) const;
    // Field id to the number of set values among the Tasks; ids without one have no entry.
    static std::map<std::int64_t, std::int64_t> usageCounts(const std::vector<TaskSummary>& tasks);
};
KESTROVE_RECORD(TaskField, (id, name, kind, options, position));
KESTROVE_FIELD_RULES(TaskField, {.field = "options", .absentAsDefault = true},
                     {.field = "position", .absentAsDefault = true});

// A Task's value for one field, held as the JSON the server sent (null when none).
struct TaskFieldValue {
    std::int64_t fieldId = 0;
    std::string name;
    TaskFieldKind kind = TaskFieldKind::unknown;
    JSONValue value;

    // Neither null nor an empty text.
    bool isSet() const noexcept { return isSetValue(value); }
    static bool isSetValue(const JSONValue& value) noexcept;
};
KESTROVE_RECORD(TaskFieldValue, (fieldId, name, kind, value));
KESTROVE_FIELD_RULES(TaskFieldValue, {.field = "value", .absentAsDefault = true});

// A change of one Task's value for one field.
struct TaskFieldChange {
    struct Text {
        std::string value;
    };
    struct Number {
        double value = 0;
    };
    // A day as "YYYY-MM-DD".
    struct Date {
        std::string value;
    };
    // An option's name.
    struct Option {
        std::string value;
    };
    struct Clear {};

    std::variant<Text, Number, Date, Option, Clear> change;

    static TaskFieldChange text(std::string value) { return {Text{std::move(value)}}; }
    static TaskFieldChange number(double value) { return {Number{value}}; }
    static TaskFieldChange date(std::string day) { return {Date{std::move(day)}}; }
    static TaskFieldChange option(std::string name) { return {Option{std::move(name)}}; }
    static TaskFieldChange clear() { return {Clear{}}; }

    bool isClear() const noexcept { return std::holds_alternative<Clear>(change); }
    // As a request body sends it: a text, a number, or null for `clear`.
    JSONValue jsonValue() const;
    // The value a Task holds after the change; none for `clear`, which removes the value.
    std::optional<JSONValue> heldValue() const;

    // Texts by canonical equivalence.
    friend bool operator==(const TaskFieldChange& a, const TaskFieldChange& b);
    void feedHash(Hasher& hasher) const;
};

// A change of a field itself; only the parts present are sent.
struct TaskFieldChanges {
    std::optional<std::string> name;
    // The complete new list, in order; sent even when empty.
    std::optional<std::vector<std::string>> options;
    // Old option name to new name; empty means none.
    std::map<std::string, std::string> renamedOptions;
    std::optional<std::int64_t> position;

    JSONValue body() const;
};
KESTROVE_RECORD(TaskFieldChanges, (name, options, renamedOptions, position));

// The answer of the custom-field requests.
struct TaskFieldList {
    std::optional<TaskField> field;
    std::vector<TaskField> fields;
};
KESTROVE_RECORD(TaskFieldList, (field, fields));

enum class TaskFieldOptionsProblem { empty, tooMany, duplicate };

// The options of a select field while the user edits them. Rows keep their ids while edited,
// so renames can be told from removals.
struct TaskFieldOptionsDraft {
    struct Option {
        std::int64_t id = 0;
        // The option the row stood for when editing began; absent for an added row.
        std::optional<std::string> original;
        std::string name;
        friend bool operator==(const Option&, const Option&) = default;
    };

    std::vector<Option> options;
    std::vector<std::string> initial;
    std::int64_t nextId = 0;

    // One row per option; an empty list gives one blank row.
    static TaskFieldOptionsDraft make(const std::vector<std::string>& options);
    void add(std::string text);
    void remove(std::int64_t id);
    // Keeps the first maxOptionLength characters, untrimmed.
    void rename(std::int64_t id, std::string_view text);
    // Swaps with the row `offset` places away when that row exists.
    void move(std::int64_t id, std::int64_t offset);

    // What a save sends: trimmed names, blanks left out, in row order.
    std::vector<std::string> names() const;
    std::map<std::string, std::string> renamedOptions() const;
    // Initial options that no non-blank row stands for any more, in their order.
    std::vector<std::string> removedOptions() const;
    bool isChanged(const std::vector<std::string>& current) const;
    std::optional<TaskFieldOptionsProblem> problem() const;

    friend bool operator==(const TaskFieldOptionsDraft&, const TaskFieldOptionsDraft&) = default;
};

// Text forms of custom-field values.
namespace TaskFieldFormat {

// Whole numbers below 1e15 in magnitude as integers, others in their shortest exact form.
std::string number(double value);
// A whole trimmed text in C-locale notation; nothing for empty, partial or non-finite readings.
std::optional<double> parseNumber(std::string_view text);
// The text shown for a value of a field of `kind`.
std::string text(const JSONValue& value, TaskFieldKind kind);

} // namespace TaskFieldFormat

} // namespace kestrove

template <>
struct std::hash<kestrove::TaskFieldChange> {
    std::size_t operator()(const kestrove::TaskFieldChange& change) const
    {
        kestrove::Hasher hasher;
        change.feedHash(hasher);
        return static_cast<std::size_t>(hasher.result());
    }
};
