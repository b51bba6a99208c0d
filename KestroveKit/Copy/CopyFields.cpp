/*
 * Words everything said about a Task's custom fields: their kinds, options, values and deletion.
 * Fixed texts come back as views of string literals, while those holding a name or count are built
 * as new strings. kindSummary falls back on kindName, so a kind's name is spelled in one place for
 * both, apart from "Select", which it writes itself. The functions only choose words; the caller
 * applies the change they describe.
 */
#include "KestroveKit/Copy/CopyFields.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Records/TaskField.h"

namespace kestrove {

std::string_view Copy::Fields::kindName(TaskFieldKind kind)
{
    // There is no default case, so a compiler that checks enum switches can report a newly added
    // kind that has no name here.
    switch (kind) {
    case TaskFieldKind::text: return "Text";
    case TaskFieldKind::number: return "Number";
    case TaskFieldKind::date: return "Date";
    case TaskFieldKind::select: return "Select";
    case TaskFieldKind::unknown: break;
    }
    return "Other";
}

std::string_view Copy::Fields::kindDescription(TaskFieldKind kind)
{
    switch (kind) {
    case TaskFieldKind::text: return "One line of text, up to 500 characters.";
    case TaskFieldKind::number: return "A number, such as an estimate.";
    case TaskFieldKind::date: return "A day on the calendar.";
    case TaskFieldKind::select: return "One choice from a list you set.";
    case TaskFieldKind::unknown: break;
    }
    return "A kind this version of Kestrove can show but not change.";
}

std::string Copy::Fields::kindSummary(const TaskField& field)
{
    if (field.kind != TaskFieldKind::select) return std::string(kindName(field.kind));
    const auto count = field.options.size();
    // Only a count of exactly 1 is singular, so an empty list reads "0 options".
    return "Select" + std::string(dot) + (count == 1 ? "1 option" : std::to_string(count) + " options");
}

std::string Copy::Fields::tasksWithValue(std::int64_t count)
{
    if (count == 1) return "1 Task with a value";
    return std::to_string(count) + " Tasks with a value";
}

std::string_view Copy::Fields::optionsProblem(TaskFieldOptionsProblem problem)
{
    switch (problem) {
    case TaskFieldOptionsProblem::empty: return "A select field needs at least one option.";
    case TaskFieldOptionsProblem::tooMany: return "A select field can have up to 20 options.";
    case TaskFieldOptionsProblem::duplicate: return "Two options have the same name.";
    }
    // Reached only by a value outside the enumerators; without it the function could end without
    // returning a view.
    return "Two options have the same name.";
}

std::string Copy::Fields::optionsFor(std::string_view fieldName) { return "Options for " + std::string(fieldName); }

std::optional<std::string> Copy::Fields::removedOptionsNote(const std::vector<std::string>& removed)
{
    if (removed.empty()) return std::nullopt;
    std::string names = removed.back();
    // joined gets all names but the last, which follows " or ". For Small, Medium, Large it
    // receives Small and Medium. A single name skips this step, since the range before it would be
    // empty.
    if (removed.size() > 1)
        names = joined(std::vector<std::string>(removed.begin(), removed.end() - 1)) + " or " + removed.back();
    return "Tasks with " + names + " lose their value.";
}

std::string Copy::Fields::deleteQuestion(std::string_view fieldName)
{
    return "Delete the " + std::string(fieldName) + " field?";
}

std::string Copy::Fields::deleteDetail(std::optional<std::int64_t> tasksWithValue)
{
    std::string out;
    // The missing count is tested first because the later branches dereference it. A count of 3
    // gives "Its values are removed from 3 Tasks.", and the Work History sentence follows in every
    // case.
    if (!tasksWithValue)
        out = "Every Task's value for it is removed too.";
    else if (*tasksWithValue == 0)
        out = "No Task has a value for it.";
    else if (*tasksWithValue == 1)
        out = "Its value is removed from 1 Task.";
    else
        out = "Its values are removed from " + std::to_string(*tasksWithValue) + " Tasks.";
    return out + " The deletion is recorded in Work History.";
}

std::string Copy::Fields::choose(const TaskField& field)
{
    // A date field named Kickoff gives "Choose a day for Kickoff"; the other kinds give "Choose "
    // and the name.
    return (field.kind == TaskFieldKind::date ? "Choose a day for " : "Choose ") + field.name;
}

std::string Copy::Fields::clearField(std::string_view fieldName) { return "Clear " + std::string(fieldName); }

std::string Copy::Fields::mustBeNumber(std::string_view fieldName)
{
    return std::string(fieldName) + " must be a number.";
}

std::string Copy::Fields::changeNote(std::string_view fieldName, const std::optional<std::string>& value)
{
    // The optional is tested before it is read, and an empty string counts as no value, as in
    // joinedValues.
    if (value && !value->empty()) return std::string(fieldName) + " set to " + *value + ".";
    return std::string(fieldName) + " cleared.";
}

std::string Copy::Fields::joinedValues(std::string_view fieldName, const std::optional<std::string>& value)
{
    if (value && !value->empty()) return std::string(fieldName) + ", " + *value;
    return std::string(fieldName) + ", not set";
}

} // namespace kestrove
