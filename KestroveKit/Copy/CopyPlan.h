#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The words of a Task's plan: its Checklist, prerequisites, Blockers and subtasks.
namespace kestrove::Copy::Plan {

inline constexpr std::string_view cancel = "Cancel";

// Checklist.
inline constexpr std::string_view checklist = "Checklist";
inline constexpr std::string_view checklistNoun = "Checklist Steps";
inline constexpr std::string_view addStep = "Add a step";
inline constexpr std::string_view markDone = "Mark done";
inline constexpr std::string_view markNotDone = "Mark not done";
inline constexpr std::string_view removeStep = "Remove step";
// "2 of 5 done".
std::string doneOf(std::int64_t done, std::int64_t total);
// "Completed by " and the name.
std::string completedBy(std::string_view name);

// Prerequisites.
inline constexpr std::string_view prerequisites = "Prerequisites";
inline constexpr std::string_view neededBy = "Needed by";
inline constexpr std::string_view startWithoutIt = "Start without it\u2026";
inline constexpr std::string_view removePrerequisite = "Remove prerequisite";
inline constexpr std::string_view overrideNote =
    "This records your decision and reason in Work History. The prerequisite stays linked.";
inline constexpr std::string_view reason = "Reason";
inline constexpr std::string_view reasonPrompt = "Why work can start now";
inline constexpr std::string_view recordOverride = "Record override";
inline constexpr std::string_view prerequisiteAdded = "Prerequisite added.";
inline constexpr std::string_view overrideRecorded = "Override recorded.";
// "Add a prerequisite, e.g. KV-12".
std::string addPrerequisitePrompt(std::string_view projectKey);
// "Overridden by " and the name.
std::string overriddenBy(std::string_view name);
// "Start before KV-18 is complete".
std::string startBefore(std::string_view identifier);

// Blockers.
inline constexpr std::string_view blockers = "Blockers";
inline constexpr std::string_view raiseABlocker = "Raise a Blocker\u2026";
inline constexpr std::string_view raiseTitle = "Raise a Blocker";
inline constexpr std::string_view raiseNote =
    "The Delivery Stage stays where it is. Completion waits until Blockers are resolved.";
inline constexpr std::string_view whatIsBlocking = "What is blocking progress";
inline constexpr std::string_view waitingFor = "Waiting for\u2026";
inline constexpr std::string_view raiseBlocker = "Raise Blocker";
inline constexpr std::string_view resolveEllipsis = "Resolve\u2026";
inline constexpr std::string_view resolveTitle = "Resolve Blocker";
inline constexpr std::string_view resolutionTitle = "Resolution (optional)";
inline constexpr std::string_view whatChanged = "What changed";
inline constexpr std::string_view resolve = "Resolve";
inline constexpr std::string_view blockerResolved = "Blocker resolved.";
// "3 resolved".
std::string resolvedCount(std::int64_t count);
// "Raised by Ana · 2 hr. ago".
std::string raisedBy(std::string_view name, std::string_view when);
// "Resolved by Ana: the vendor answered"; "someone" without a name, no colon without a resolution.
std::string resolvedBy(const std::optional<std::string>& name, const std::optional<std::string>& resolution);

// Subtasks and the folded plan line.
inline constexpr std::string_view subtasks = "Subtasks";
inline constexpr std::string_view smallChanges = "Small changes";
// "2 complete · room for 3 more"; a negative room reads 0.
std::string smallChangesLine(std::int64_t complete, std::int64_t room);
inline constexpr std::string_view checklistStep = "Checklist step";
inline constexpr std::string_view addChecklistStep = "Add a Checklist step";
inline constexpr std::string_view prerequisite = "Prerequisite";
inline constexpr std::string_view addAPrerequisite = "Add a prerequisite";
inline constexpr std::string_view blockerEllipsis = "Blocker\u2026";
inline constexpr std::string_view raiseABlockerHelp = "Raise a Blocker";

// A Task line's Blocker pill: "1 Blocker", "3 Blockers".
std::string blockerCount(std::int64_t count);
// A progress bar read aloud: "3 of 5 Checklist Steps done".
std::string progressSpoken(std::int64_t done, std::int64_t total, std::string_view noun);

} // namespace kestrove::Copy::Plan
