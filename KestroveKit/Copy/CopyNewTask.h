#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts of the sheet that captures a new Task (its images are Copy::Images').
namespace kestrove::Copy::NewTask {

inline constexpr std::string_view titleField = "Title";
inline constexpr std::string_view titlePrompt = "The intended outcome";
inline constexpr std::string_view deliverable = "Deliverable";
inline constexpr std::string_view noDeliverable = "None (a Project Task)";
inline constexpr std::string_view descriptionField = "Description";
inline constexpr std::string_view descriptionPrompt = "Context and why it matters";
inline constexpr std::string_view criteriaField = "Acceptance Criteria";
inline constexpr std::string_view criteriaPrompt = "- One condition per line";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view captureTask = "Capture Task";

// "New Task in <Project>".
std::string sheetTitle(std::string_view projectName);
// "<letter> · <title>".
std::string deliverableChoice(std::string_view letter, std::string_view title);
// Where a member's new Task lands: the Project's first backlog stage, or "the backlog" without one.
std::string memberNote(const std::optional<std::string>& backlogStage);

} // namespace kestrove::Copy::NewTask
