/*
 * Applies TaskEdits to a Task's row or to the whole Task and returns a changed copy, leaving the
 * input as it was. applying() visits the edit with the rules for the record type; the matching
 * overload fills a replacement with just the fields that change, and replacing() moves those into
 * a copy of the record. The row can only shift its checklist count, while the whole Task also
 * edits its step and co-owner lists. Equality and hashing walk the same described payload members,
 * which keeps the two in step.
 */
#include "KestroveKit/Records/TaskEdit.h"

#include "KestroveKit/Wire/RecordCoder.h"

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace kestrove {

// The payload fields of each case, for equality and hashing only: edits never travel as JSON.
BOOST_DESCRIBE_STRUCT(TaskEdit::Title, (), (title))
BOOST_DESCRIBE_STRUCT(TaskEdit::Description, (), (description))
BOOST_DESCRIBE_STRUCT(TaskEdit::AcceptanceCriteria, (), (acceptanceCriteria))
BOOST_DESCRIBE_STRUCT(TaskEdit::Stage, (), (stage, at))
BOOST_DESCRIBE_STRUCT(TaskEdit::Label, (), (label))
BOOST_DESCRIBE_STRUCT(TaskEdit::Dates, (), (startsOn, due))
BOOST_DESCRIBE_STRUCT(TaskEdit::Field, (), (field, change))
BOOST_DESCRIBE_STRUCT(TaskEdit::PrimaryOwner, (), (person))
BOOST_DESCRIBE_STRUCT(TaskEdit::ExecutionOwner, (), (person))
BOOST_DESCRIBE_STRUCT(TaskEdit::AddCoOwner, (), (person))
BOOST_DESCRIBE_STRUCT(TaskEdit::RemoveCoOwner, (), (personId))
BOOST_DESCRIBE_STRUCT(TaskEdit::AddStep, (), (step))
BOOST_DESCRIBE_STRUCT(TaskEdit::SetStep, (), (id, done, wasDone, by, at))
BOOST_DESCRIBE_STRUCT(TaskEdit::RemoveStep, (), (id, wasDone))

namespace {

// Sees only the members listed in the BOOST_DESCRIBE_STRUCT lines above; a payload field left out
// there is ignored by equality and hashing alike.
template <class Case>
using PayloadOf = boost::describe::describe_members<Case, boost::describe::mod_public>;

template <class Case>
bool payloadsEqual(const Case& a, const Case& b)
{
    // Starts true, so a case without members would compare equal; after the first difference the
    // && skips the remaining comparisons.
    bool equal = true;
    boost::mp11::mp_for_each<PayloadOf<Case>>(
        [&](auto member) { equal = equal && coding::valueEquals(a.*member.pointer, b.*member.pointer); });
    return equal;
}

template <class Case>
void feedPayload(Hasher& hasher, const Case& payload)
{
    boost::mp11::mp_for_each<PayloadOf<Case>>([&](auto member) {
        const auto& field = payload.*member.pointer;
        // A field type with its own feedHash is hashed by it; the rest go through the record
        // coder's feedValue.
        if constexpr (requires { field.feedHash(hasher); })
            field.feedHash(hasher);
        else
            coding::feedValue(hasher, field);
    });
}

// Counts move by one and never go below 0; a count at the type's limit stays there.
std::int64_t adjusted(std::int64_t count, int delta)
{
    // Both limit checks come before the addition because signed overflow is undefined.
    if (delta > 0 && count == std::numeric_limits<std::int64_t>::max())
        return count;
    if (delta < 0 && count == std::numeric_limits<std::int64_t>::min())
        return 0;
    // 0 with delta -1 gives max(-1, 0) = 0. A negative count is raised to 0 as well, even with
    // delta 0.
    return std::max<std::int64_t>(count + delta, 0);
}

ChecklistCount adjustedCount(const ChecklistCount& count, int doneDelta, int totalDelta)
{
    return {adjusted(count.done, doneDelta), adjusted(count.total, totalDelta)};
}

// A present change, also when `value` is empty (which empties the field).
template <class T>
OptionalChange<T> setTo(std::optional<T> value)
{
    // Engages the outer level whatever `value` holds, so replace() sees a change and assigns the
    // inner value, empty or not.
    return OptionalChange<T>(std::in_place, std::move(value));
}

// Left undefined on purpose of lookup: a record without a specialization below fails to compile in
// SharedRules.
template <class Record>
struct ReplacementFor;
template <>
struct ReplacementFor<TaskSummary> {
    using Type = TaskSummaryReplacement;
};
template <>
struct ReplacementFor<TaskDetail> {
    using Type = TaskDetailReplacement;
};

// The rules both records follow; each record adds its own for the cases they differ on.
template <class Record>
struct SharedRules {
    using Replacement = typename ReplacementFor<Record>::Type;

    // A reference, not a copy: the rules object must not outlive the record, and holds to that by
    // living only during one visit.
    const Record& record;

    Record operator()(const TaskEdit::Title& edit) const { return replacing(record, Replacement{.title = edit.title}); }

    Record operator()(const TaskEdit::Stage& edit) const
    {
        // Entering a complete stage sets completedAt to the time of the edit, also when the Task
        // was already complete; moving to another category empties it.
        const bool complete = edit.stage.category == StageCategory::complete;
        return replacing(record, Replacement{
                                     .stage = edit.stage,
                                     .stageChangedAt = setTo<Instant>(edit.at),
                                     .completedAt = setTo<Instant>(complete ? std::optional(edit.at) : std::nullopt),
                                 });
    }

    Record operator()(const TaskEdit::Label& edit) const
    {
        return replacing(record, Replacement{.label = setTo<TaskLabel>(edit.label)});
    }

    Record operator()(const TaskEdit::Dates& edit) const
    {
        return replacing(record, Replacement{.startsOn = edit.startsOn, .dueOn = edit.due});
    }

    Record operator()(const TaskEdit::Field& edit) const
    {
        // An absent list is edited as an empty one, and the result is a present list even when a
        // clear leaves nothing in it.
        std::vector<TaskFieldValue> values =
            applyingFieldChange(edit.field, edit.change, record.fields.value_or(std::vector<TaskFieldValue>{}));
        return replacing(record, Replacement{.fields = setTo(std::optional(std::move(values)))});
    }

    Record operator()(const TaskEdit::PrimaryOwner& edit) const
    {
        return replacing(record, Replacement{.primaryOwner = edit.person});
    }

    Record operator()(const TaskEdit::ExecutionOwner& edit) const
    {
        return replacing(record, Replacement{.executionOwner = setTo(edit.person)});
    }
};

// The using-declaration is needed because the overloads declared here would otherwise hide the
// shared ones, and std::visit must find an overload for each case.
struct SummaryRules : SharedRules<TaskSummary> {
    using SharedRules::operator();

    // A row shows none of these.
    TaskSummary operator()(const TaskEdit::Description&) const { return record; }
    TaskSummary operator()(const TaskEdit::AcceptanceCriteria&) const { return record; }
    TaskSummary operator()(const TaskEdit::AddCoOwner&) const { return record; }
    TaskSummary operator()(const TaskEdit::RemoveCoOwner&) const { return record; }

    TaskSummary operator()(const TaskEdit::AddStep& edit) const
    {
        // The row has no steps to count, so the sent count moves instead: 2 of 5 becomes 3 of 6
        // for a done step, 2 of 6 for an open one.
        return replacing(record, {.checklist = adjustedCount(record.checklist, edit.step.done ? 1 : 0, 1)});
    }

    TaskSummary operator()(const TaskEdit::SetStep& edit) const
    {
        // Only a real change of state moves the count: open to done is +1, done to open is -1, and
        // setting the same state again is 0. The total stays.
        const int delta = edit.done == edit.wasDone ? 0 : edit.done ? 1 : -1;
        return replacing(record, {.checklist = adjustedCount(record.checklist, delta, 0)});
    }

    TaskSummary operator()(const TaskEdit::RemoveStep& edit) const
    {
        // Relies on wasDone, as the row cannot look the step up: 2 of 5 becomes 1 of 4 if it was
        // done, else 2 of 4.
        return replacing(record, {.checklist = adjustedCount(record.checklist, edit.wasDone ? -1 : 0, -1)});
    }
};

struct DetailRules : SharedRules<TaskDetail> {
    using SharedRules::operator();

    TaskDetail operator()(const TaskEdit::Description& edit) const
    {
        return replacing(record, {.description = setTo(edit.description)});
    }

    TaskDetail operator()(const TaskEdit::AcceptanceCriteria& edit) const
    {
        return replacing(record, {.acceptanceCriteria = setTo(edit.acceptanceCriteria)});
    }

    // People are told apart by id: a co-owner already there keeps the name the server gave.
    TaskDetail operator()(const TaskEdit::AddCoOwner& edit) const
    {
        const auto sameId = [&](const Person& person) { return person.id == edit.person.id; };
        if (std::ranges::any_of(record.coOwners, sameId))
            return record;
        std::vector<Person> coOwners = record.coOwners;
        coOwners.push_back(edit.person);
        return replacing(record, {.coOwners = std::move(coOwners)});
    }

    TaskDetail operator()(const TaskEdit::RemoveCoOwner& edit) const
    {
        std::vector<Person> coOwners = record.coOwners;
        // An id that no co-owner has leaves the list as it was.
        std::erase_if(coOwners, [&](const Person& person) { return person.id == edit.personId; });
        return replacing(record, {.coOwners = std::move(coOwners)});
    }

    TaskDetail operator()(const TaskEdit::AddStep& edit) const
    {
        std::vector<ChecklistStep> steps = record.checklistSteps;
        steps.push_back(edit.step);
        // Designated initializers must follow the order in which the replacement declares its
        // fields, here and in the other rules.
        return replacing(record, {.checklistSteps = std::move(steps),
                                  .checklist = adjustedCount(record.checklist, edit.step.done ? 1 : 0, 1)});
    }

    TaskDetail operator()(const TaskEdit::SetStep& edit) const
    {
        std::vector<ChecklistStep> steps = record.checklistSteps;
        // An id that is not in the list changes no step, yet the count is still taken anew from
        // the list below.
        for (ChecklistStep& step : steps) {
            if (step.id != edit.id)
                continue;
            step.done = edit.done;
            // Reopening a step clears both completion facts, so an open step keeps no trace of who
            // finished it or when.
            step.completedAt = edit.done ? std::optional<Instant>(edit.at) : std::nullopt;
            step.completedBy = edit.done ? edit.by : std::nullopt;
        }
        // Counted before the list is moved into the replacement; afterwards `steps` may be empty.
        // The count comes from the real steps, so wasDone plays no part here.
        ChecklistCount count = checklistCount(steps);
        return replacing(record, {.checklistSteps = std::move(steps), .checklist = count});
    }

    TaskDetail operator()(const TaskEdit::RemoveStep& edit) const
    {
        std::vector<ChecklistStep> steps = record.checklistSteps;
        std::erase_if(steps, [&](const ChecklistStep& step) { return step.id == edit.id; });
        // Also has to precede the move. Removing an unknown id leaves the steps alone.
        ChecklistCount count = checklistCount(steps);
        return replacing(record, {.checklistSteps = std::move(steps), .checklist = count});
    }
};

// An empty change keeps the target's value. For an optional target the change wraps an optional,
// so a present change with nothing inside clears the field.
template <class Target, class Change>
void replace(Target& target, Change& change)
{
    if (change)
        target = std::move(*change);
}

} // namespace

bool operator==(const TaskEdit& a, const TaskEdit& b)
{
    // Must come first: std::get throws when the other edit holds a different case.
    if (a.value.index() != b.value.index())
        return false;
    return std::visit(
        [&](const auto& payload) {
            using Case = std::remove_cvref_t<decltype(payload)>;
            return payloadsEqual(payload, std::get<Case>(b.value));
        },
        a.value);
}

void TaskEdit::feedHash(Hasher& hasher) const
{
    // The case index goes in first, so that cases with alike payloads, such as PrimaryOwner and
    // AddCoOwner, feed different input.
    hasher.feed(value.index());
    std::visit([&](const auto& payload) { feedPayload(hasher, payload); }, value);
}

// Both arguments are taken by value, so moving out of them cannot touch the caller's lvalues. A
// field added to the replacement type takes effect only once it has a line here.
TaskSummary replacing(TaskSummary row, TaskSummaryReplacement changes)
{
    replace(row.title, changes.title);
    replace(row.stage, changes.stage);
    replace(row.stageChangedAt, changes.stageChangedAt);
    replace(row.completedAt, changes.completedAt);
    replace(row.label, changes.label);
    replace(row.startsOn, changes.startsOn);
    replace(row.dueOn, changes.dueOn);
    replace(row.fields, changes.fields);
    replace(row.primaryOwner, changes.primaryOwner);
    replace(row.executionOwner, changes.executionOwner);
    replace(row.checklist, changes.checklist);
    return row;
}

// Works like the row's version, with description, acceptance criteria, co-owners and checklist
// steps on top.
TaskDetail replacing(TaskDetail detail, TaskDetailReplacement changes)
{
    replace(detail.title, changes.title);
    replace(detail.description, changes.description);
    replace(detail.acceptanceCriteria, changes.acceptanceCriteria);
    replace(detail.stage, changes.stage);
    replace(detail.stageChangedAt, changes.stageChangedAt);
    replace(detail.completedAt, changes.completedAt);
    replace(detail.label, changes.label);
    replace(detail.startsOn, changes.startsOn);
    replace(detail.dueOn, changes.dueOn);
    replace(detail.fields, changes.fields);
    replace(detail.primaryOwner, changes.primaryOwner);
    replace(detail.executionOwner, changes.executionOwner);
    replace(detail.coOwners, changes.coOwners);
    replace(detail.checklistSteps, changes.checklistSteps);
    replace(detail.checklist, changes.checklist);
    return detail;
}

TaskSummary applying(const TaskSummary& row, const TaskEdit& edit)
{
    // The inner braces initialize the SharedRules base, whose reference binds to `row` without a
    // copy.
    return std::visit(SummaryRules{{row}}, edit.value);
}

TaskDetail applying(const TaskDetail& detail, const TaskEdit& edit)
{
    return std::visit(DetailRules{{detail}}, edit.value);
}

TaskSummary applying(const TaskSummary& row, const std::vector<TaskEdit>& edits)
{
    // Edits build on one another in list order: adding a done step and then removing it takes 2 of
    // 5 to 3 of 6 and back. No edits give a plain copy.
    TaskSummary result = row;
    for (const TaskEdit& edit : edits)
        result = applying(result, edit);
    return result;
}

TaskDetail applying(const TaskDetail& detail, const std::vector<TaskEdit>& edits)
{
    // The same left-to-right pass as for the row; for two edits of one field the later wins.
    TaskDetail result = detail;
    for (const TaskEdit& edit : edits)
        result = applying(result, edit);
    return result;
}

std::vector<TaskFieldValue> applyingFieldChange(const TaskField& field, const TaskFieldChange& change,
                                                std::vector<TaskFieldValue> values)
{
    const auto ofField = [&](const TaskFieldValue& value) { return value.fieldId == field.id; };
    // A clear drops every value of the field, whereas a set below overwrites only the first and
    // keeps its place in the list.
    if (change.isClear()) {
        std::erase_if(values, ofField);
        return values;
    }
    // Name and kind come from the field given, so an existing value takes on those too.
    TaskFieldValue updated{field.id, field.name, field.kind, change.jsonValue()};
    if (const auto first = std::ranges::find_if(values, ofField); first != values.end())
        *first = std::move(updated);
    else
        values.push_back(std::move(updated));
    return values;
}

ChecklistCount checklistCount(const std::vector<ChecklistStep>& steps)
{
    const auto done = std::ranges::count_if(steps, [](const ChecklistStep& step) { return step.done; });
    // The casts are required: brace initialization rejects narrowing from the unsigned size.
    return {static_cast<std::int64_t>(done), static_cast<std::int64_t>(steps.size())};
}

ChecklistStep newChecklistStep(std::int64_t id, std::string title, std::int64_t position)
{
    // Values are positional and must follow ChecklistStep's field order; the step starts open,
    // with no completion time or person.
    return {id, std::move(title), position, false, std::nullopt, std::nullopt};
}

} // namespace kestrove
