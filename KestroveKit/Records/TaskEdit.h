#pragma once

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskChecklist.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/Hasher.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrove {

// A change of a field that may itself be empty: none leaves the field as it is, an empty value
// empties it, a value sets it. Write `std::optional<T>{}` for "empty it".
template <class T>
using OptionalChange = std::optional<std::optional<T>>;

// One change a person made to a Task, shown on the Task's copies before the server confirms it.
// The store replays pending edits over the server's last copies, so applying one is a pure
// function of the record and the edit.
struct TaskEdit {
    struct Title {
        std::string title;
    };
    // None removes the description.
    struct Description {
        std::optional<std::string> description;
    };
    struct AcceptanceCriteria {
        std::optional<std::string> acceptanceCriteria;
    };
    // A move into `stage`; `at` is the store's clock when it recorded the move.
    struct Stage {
        kestrove::Stage stage;
        Instant at;
    };
    // Always sets a label, never removes one.
    struct Label {
        TaskLabel label;
    };
    struct Dates {
        OptionalChange<CalendarDate> startsOn;
        OptionalChange<CalendarDate> due;
    };
    struct Field {
        TaskField field;
        TaskFieldChange change;
    };
    struct PrimaryOwner {
        Person person;
    };
    // None removes the Execution Owner.
    struct ExecutionOwner {
        std::optional<Person> person;
    };
    struct AddCoOwner {
        Person person;
    };
    struct RemoveCoOwner {
        std::int64_t personId = 0;
    };
    struct AddStep {
        ChecklistStep step;
    };
    // `wasDone` lets a list row, which holds no steps, adjust its count.
    struct SetStep {
        std::int64_t id = 0;
        bool done = false;
        bool wasDone = false;
        std::optional<Person> by;
        Instant at;
    };
    struct RemoveStep {
        std::int64_t id = 0;
        bool wasDone = false;
    };

    // The cases in their declared order; `value.index()` is the case's place in it.
    using Case = std::variant<Title, Description, AcceptanceCriteria, Stage, Label, Dates, Field, PrimaryOwner,
                              ExecutionOwner, AddCoOwner, RemoveCoOwner, AddStep, SetStep, RemoveStep>;
    Case value;

    static TaskEdit title(std::string text) { return {Title{std::move(text)}}; }
    static TaskEdit description(std::optional<std::string> text) { return {Description{std::move(text)}}; }
    static TaskEdit acceptanceCriteria(std::optional<std::string> text)
    {
        return {AcceptanceCriteria{std::move(text)}};
    }
    static TaskEdit stage(kestrove::Stage stage, Instant at) { return {Stage{std::move(stage), at}}; }
    static TaskEdit label(TaskLabel label) { return {Label{std::move(label)}}; }
    static TaskEdit dates(OptionalChange<CalendarDate> startsOn, OptionalChange<CalendarDate> due)
    {
        return {Dates{startsOn, due}};
    }
    static TaskEdit field(TaskField field, TaskFieldChange change)
    {
        return {Field{std::move(field), std::move(change)}};
    }
    static TaskEdit primaryOwner(Person person) { return {PrimaryOwner{std::move(person)}}; }
    static TaskEdit executionOwner(std::optional<Person> person) { return {ExecutionOwner{std::move(person)}}; }
    static TaskEdit addCoOwner(Person person) { return {AddCoOwner{std::move(person)}}; }
    static TaskEdit removeCoOwner(std::int64_t personId) { return {RemoveCoOwner{personId}}; }
    static TaskEdit addStep(ChecklistStep step) { return {AddStep{std::move(step)}}; }
    static TaskEdit setStep(std::int64_t id, bool done, bool wasDone, std::optional<Person> by, Instant at)
    {
        return {SetStep{id, done, wasDone, std::move(by), at}};
    }
    static TaskEdit removeStep(std::int64_t id, bool wasDone) { return {RemoveStep{id, wasDone}}; }

    // The same case with equal payloads: records by all their fields, texts by canonical
    // equivalence, persons by all four fields.
    friend bool operator==(const TaskEdit& a, const TaskEdit& b);
    // The case, then every payload field; agrees with ==.
    void feedHash(Hasher& hasher) const;
};

// The fields a copy-with-changes may replace. An unset member keeps the record's value; for
// fields that may be empty, an OptionalChange holding an empty value empties the field.
struct TaskSummaryReplacement {
    std::optional<std::string> title = std::nullopt;
    std::optional<Stage> stage = std::nullopt;
    OptionalChange<Instant> stageChangedAt = std::nullopt;
    OptionalChange<Instant> completedAt = std::nullopt;
    OptionalChange<TaskLabel> label = std::nullopt;
    OptionalChange<CalendarDate> startsOn = std::nullopt;
    OptionalChange<CalendarDate> dueOn = std::nullopt;
    OptionalChange<std::vector<TaskFieldValue>> fields = std::nullopt;
    std::optional<Person> primaryOwner = std::nullopt;
    OptionalChange<Person> executionOwner = std::nullopt;
    std::optional<ChecklistCount> checklist = std::nullopt;
};

struct TaskDetailReplacement {
    std::optional<std::string> title = std::nullopt;
    OptionalChange<std::string> description = std::nullopt;
    OptionalChange<std::string> acceptanceCriteria = std::nullopt;
    std::optional<Stage> stage = std::nullopt;
    OptionalChange<Instant> stageChangedAt = std::nullopt;
    OptionalChange<Instant> completedAt = std::nullopt;
    OptionalChange<TaskLabel> label = std::nullopt;
    OptionalChange<CalendarDate> startsOn = std::nullopt;
    OptionalChange<CalendarDate> dueOn = std::nullopt;
    OptionalChange<std::vector<TaskFieldValue>> fields = std::nullopt;
    std::optional<Person> primaryOwner = std::nullopt;
    OptionalChange<Person> executionOwner = std::nullopt;
    std::optional<std::vector<Person>> coOwners = std::nullopt;
    std::optional<std::vector<ChecklistStep>> checklistSteps = std::nullopt;
    std::optional<ChecklistCount> checklist = std::nullopt;
};

// Copies with the given fields replaced; no other field can change this way.
TaskSummary replacing(TaskSummary row, TaskSummaryReplacement changes);
TaskDetail replacing(TaskDetail detail, TaskDetailReplacement changes);

// One edit applied to the server's copy. Never fails: an edit naming a co-owner, step or value
// the record does not hold changes nothing beyond its rules, and counts never go below 0.
// A list row holds no steps, so it adjusts its checklist count from the edit's flags; the whole
// Task recounts from its steps after setStep and removeStep.
TaskSummary applying(const TaskSummary& row, const TaskEdit& edit);
TaskDetail applying(const TaskDetail& detail, const TaskEdit& edit);
// The edits one after another, each on the result of the one before.
TaskSummary applying(const TaskSummary& row, const std::vector<TaskEdit>& edits);
TaskDetail applying(const TaskDetail& detail, const std::vector<TaskEdit>& edits);

// A Task's values after one field's change: `clear` removes every value of the field; any
// other change replaces the first value of the field in place (name and kind taken from the
// field) or appends one. Nothing is checked against the field's kind or options.
std::vector<TaskFieldValue> applyingFieldChange(const TaskField& field, const TaskFieldChange& change,
                                                std::vector<TaskFieldValue> values);

// The count of a list of steps, taken from the steps themselves.
ChecklistCount checklistCount(const std::vector<ChecklistStep>& steps);

// A step added locally before the server has answered: not done, never completed.
ChecklistStep newChecklistStep(std::int64_t id, std::string title, std::int64_t position);

} // namespace kestrove

template <>
struct std::hash<kestrove::TaskEdit> {
    std::size_t operator()(const kestrove::TaskEdit& edit) const
    {
        kestrove::Hasher hasher;
        edit.feedHash(hasher);
        return static_cast<std::size_t>(hasher.result());
    }
};
