/*
 * Holds the fixed labels, help texts and notices around the Task page's content, and declares the
 * few that name a Task or a crumb. It adds to the namespace that CopyTaskPage.h also fills, and
 * needs nothing from that header. Where a text comes in two forms, the caller picks the one that
 * fits.
 */
#pragma once

// The Task page's own frame: its toolbar, editor sheet, notices and blocks.

#include <string>
#include <string_view>

namespace kestrove::Copy::TaskPage {

// The page, as a screen reader hears it.
inline constexpr std::string_view task = "Task";
inline constexpr std::string_view notAvailableTitle = "This Task is not available";
// One of two explanations under the title above: this one speaks of the sample data, the next of
// real Projects and the synced view.
inline constexpr std::string_view notAvailableSample = "The sample data includes only a few Tasks in full.";
inline constexpr std::string_view notAvailableReal = "It may be outside your Projects, or not in the last synced view.";
inline constexpr std::string_view briefTitle = "Brief";
inline constexpr std::string_view workHistoryTitle = "Work History";
inline constexpr std::string_view noDescriptionYet = "No description yet.";
inline constexpr std::string_view addUpdateHelp = "Say where this stands. Shown as human-reported, attributed to you";
inline constexpr std::string_view taskUpdated = "Task updated.";

inline constexpr std::string_view moveToStage = "Move to stage";
inline constexpr std::string_view moveToStageHelp = "Move to another Delivery Stage";
inline constexpr std::string_view edit = "Edit";
// For an edit that includes the Acceptance Criteria; editHelp is the same text without them, so
// the two change together.
inline constexpr std::string_view editHelpWithCriteria = "Edit title, description and Acceptance Criteria";
inline constexpr std::string_view editHelp = "Edit title and description";
inline constexpr std::string_view more = "More";
inline constexpr std::string_view moreHelp = "More actions for this Task";
inline constexpr std::string_view inspector = "Inspector";
// The escapes are the Option and Command signs. The shortcut is only spelled out here, so a change
// of keys needs a change of this text.
inline constexpr std::string_view inspectorHelp = "Show or hide the inspector (\u2325\u2318I)";

// The editor sheet.
std::string editorTitle(std::string_view identifier);
inline constexpr std::string_view titleField = "Title";
inline constexpr std::string_view descriptionField = "Description";
inline constexpr std::string_view descriptionPrompt = "What outcome is intended, and why";
inline constexpr std::string_view criteriaField = "Acceptance Criteria";
inline constexpr std::string_view criteriaPrompt = "- One condition per line";
// Speaks of saving, where criteriaReassessment speaks of adding a condition.
inline constexpr std::string_view reassessmentNotice =
    "Readiness was approved for the current requirements. Saving asks for reassessment before work moves forward.";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view save = "Save";

// The note on the sign's top line: what kind of work the Task is.
inline constexpr std::string_view kindMaintenance = "Maintenance";
inline constexpr std::string_view kindDiscovered = "Discovered during work";
inline constexpr std::string_view kindPlanned = "Planned";
// The crumbs' hover help.
std::string openCrumb(std::string_view name);
// The letter comes before the title with a blank between: "Open A Onboarding".
std::string openDeliverableCrumb(std::string_view letter, std::string_view title);
std::string taskCrumb(std::string_view identifier);
// "Copy KV-17": it names the identifier alone, without the word "Task" that taskCrumb puts first.
std::string copyCrumb(std::string_view identifier);

} // namespace kestrove::Copy::TaskPage
