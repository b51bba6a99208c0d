/*
 * Words a Task's checklist, prerequisites, Blockers and subtasks from counts and names, each text
 * independent of the others and printed with plain, ungrouped digits.
 */
#include "KestroveKit/Copy/CopyPlan.h"

namespace kestrove::Copy::Plan {

std::string doneOf(std::int64_t done, std::int64_t total)
{
    return std::to_string(done) + " of " + std::to_string(total) + " done";
}

std::string completedBy(std::string_view name) { return "Completed by " + std::string(name); }

std::string addPrerequisitePrompt(std::string_view projectKey)
{
    return "Add a prerequisite, e.g. " + std::string(projectKey) + "-12";
}

std::string overriddenBy(std::string_view name) { return "Overridden by " + std::string(name); }

std::string startBefore(std::string_view identifier)
{
    return "Start before " + std::string(identifier) + " is complete";
}

std::string resolvedCount(std::int64_t count) { return std::to_string(count) + " resolved"; }

// The time arrives already written out, so no clock or locale is needed here.
std::string raisedBy(std::string_view name, std::string_view when)
{
    return "Raised by " + std::string(name) + " \u00B7 " + std::string(when);
}

std::string resolvedBy(const std::optional<std::string>& name, const std::optional<std::string>& resolution)
{
    std::string line = "Resolved by " + name.value_or("someone");
    // An empty resolution counts as none, so the line does not end in a bare colon.
    if (resolution && !resolution->empty()) line += ": " + *resolution;
    return line;
}

std::string smallChangesLine(std::int64_t complete, std::int64_t room)
{
    // Only the room is held at 0, so more subtasks than fit read "room for 0 more"; the complete
    // count is printed as given.
    return std::to_string(complete) + " complete \u00B7 room for " + std::to_string(room < 0 ? 0 : room) + " more";
}

std::string blockerCount(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " Blocker" : " Blockers");
}

std::string progressSpoken(std::int64_t done, std::int64_t total, std::string_view noun)
{
    // The noun is inserted unchanged, so pass it in the plural, as checklistNoun is.
    return std::to_string(done) + " of " + std::to_string(total) + " " + std::string(noun) + " done";
}

} // namespace kestrove::Copy::Plan
