#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts of a Project's brief (why it exists, completion criteria, Deliverables, stage names) and
// the rules that turn a brief's free text into paragraphs and list items.
namespace kestrove::Copy::ProjectBrief {

inline constexpr std::string_view whyTitle = "Why this Project exists";
inline constexpr std::string_view completionTitle = "Completion criteria";
inline constexpr std::string_view deliverables = "Deliverables";
inline constexpr std::string_view edit = "Edit";
inline constexpr std::string_view write = "Write";
inline constexpr std::string_view addDeliverable = "Add Deliverable";
inline constexpr std::string_view completeWhen = "The Project is complete when:";
inline constexpr std::string_view stageNamesNote =
    "Stage names belong to this Project. Readiness and completion work the same in every Project.";
inline constexpr std::string_view whyEmptyForLead =
    "Not written yet. Say why this Project exists: its goals, its scope and what is out of it.";
inline constexpr std::string_view whyEmptyForOthers =
    "Not written yet. A project lead records why this Project exists here.";
inline constexpr std::string_view completionEmptyForLead =
    "Not written yet. Say what has to be true for this Project to count as complete, so everyone works towards "
    "the same finish.";
inline constexpr std::string_view completionEmptyForOthers =
    "Not written yet. A project lead records what has to be true for this Project to count as complete.";
inline constexpr std::string_view deliverablesNote =
    "A Deliverable groups Tasks into something you hand over, with one Primary Owner.";
inline constexpr std::string_view whySheetTitle = "Why this Project exists";
inline constexpr std::string_view whySheetNote =
    "The first paragraph shows at the top of the Overview. Write the rest as plain sentences.";
inline constexpr std::string_view whyPrompt = "The agreed goals, scope and constraints";
inline constexpr std::string_view completionSheetTitle = "Completion criteria";
inline constexpr std::string_view completionSheetNote =
    "One condition per line. The Project is complete when every one is true.";
inline constexpr std::string_view completionPrompt = "- One condition per line";
inline constexpr std::string_view stageNamesTitle = "Stage names";
inline constexpr std::string_view stageNamesSheetNote =
    "Rename a stage to fit how this team talks. What it means for readiness and completion stays the same.";
inline constexpr std::string_view newDeliverable = "New Deliverable";
inline constexpr std::string_view deliverableTitlePrompt = "What you hand over";
inline constexpr std::string_view letter = "Letter";
inline constexpr std::string_view deliverableDescriptionPrompt = "What it covers, in a sentence";
inline constexpr std::string_view save = "Save";
inline constexpr std::string_view saving = "Saving";
inline constexpr std::string_view addDeliverableButton = "Add Deliverable";
inline constexpr std::string_view adding = "Adding";
inline constexpr std::string_view briefSaved = "Brief saved.";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view titleField = "Title";
inline constexpr std::string_view descriptionField = "Description (optional)";
inline constexpr std::string_view primaryOwnerField = "Primary Owner";

std::string noDeliverables(int taskCount);
std::string primaryOwner(std::string_view name);
std::string deliverableAdded(std::string_view letter, std::string_view title);
// "1 Task", "0 Tasks": the Tasks of a Deliverable.
std::string taskCountLine(std::int64_t count);
// Blank lines separate paragraphs; the lines of one paragraph are trimmed and joined by a blank.
std::vector<std::string> paragraphs(std::string_view text);
// Conditions written one per line ("- a", "1) a", "• a"); none when fewer than two lines are
// list lines. A line that is no list line continues the item above it.
std::optional<std::vector<std::string>> listItems(std::string_view text);
// The first letter A-Z not used yet; empty when all 26 are.
std::string nextLetter(const std::vector<std::string>& usedLetters);

} // namespace kestrove::Copy::ProjectBrief
