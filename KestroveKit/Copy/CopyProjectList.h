#pragma once

#include <string_view>

// The list mode of a Project: its sections and what it shows without Tasks.
namespace kestrove::Copy::ProjectList {

inline constexpr std::string_view noTasksHere = "No Tasks here";
// With the Mac's key names: the app spells them for its platform.
inline constexpr std::string_view captureOrClearFilters = "Capture a Task with \u2318N, or clear the filters.";
inline constexpr std::string_view projectTasks = "Project Tasks";

} // namespace kestrove::Copy::ProjectList
