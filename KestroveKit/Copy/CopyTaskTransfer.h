#pragma once

#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

enum class TaskExportFormat;
struct ImportedDeliverable;

namespace Copy::TaskTransfer {

// The preview's Tasks, as a screen reader hears them.
inline constexpr std::string_view importedTasks = "Tasks";

inline constexpr std::string_view title = "Import or export Tasks";
inline constexpr std::string_view importTasks = "Import Tasks\u2026";
inline constexpr std::string_view exportCSV = "Export as CSV\u2026";
inline constexpr std::string_view exportKestroveFile = "Export Kestrove File\u2026";
inline constexpr std::string_view importTitle = "Import Tasks";
inline constexpr std::string_view importExplanation =
    "From an Asana project export, a spreadsheet with a column of Task names, or a Kestrove file exported from "
    "another server. Nothing changes until you import.";
inline constexpr std::string_view dropOrChoose = "Drop a file here, or click to choose one";
inline constexpr std::string_view acceptedFiles = "A CSV file, or a Kestrove file (.json)";
inline constexpr std::string_view dropOrChooseAnother = "Drop or choose another file";
inline constexpr std::string_view dropToRead = "Drop to read this file";
inline constexpr std::string_view dropRule = "Drop a CSV file or a Kestrove file (.json).";
inline constexpr std::string_view notReadable = "That file is not text Kestrove can read.";
inline constexpr std::string_view reading = "Reading the file";
inline constexpr std::string_view sectionsAsDeliverables = "Make sections Deliverables";
inline constexpr std::string_view sectionsAsDeliverablesNote =
    "Sections named like board columns, such as Doing or Done, set the stage instead.";
inline constexpr std::string_view nothingNew = "Everything in this file is already here.";
inline constexpr std::string_view importing = "Importing";
inline constexpr std::string_view membersImport = "A member of the Project imports Tasks.";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view thisProject = "this Project";
inline constexpr std::string_view theProject = "the Project";

// "Import Tasks into Website"; "Import Tasks into this Project" without a name.
std::string importInto(const std::optional<std::string>& projectName);
// "That file could not be read. " and why.
std::string couldNotRead(std::string_view reason);

// "Three Tasks to add".
std::string toAdd(std::int64_t count);
// "4 already here, left as they are".
std::string alreadyHere(std::int64_t count);
// The texts present, joined with " · "; empty when neither is.
std::string summaryLine(const std::optional<std::string>& first, const std::optional<std::string>& second);
// "New Deliverables: A · Onboarding, B · Billing".
std::string newDeliverables(const std::vector<ImportedDeliverable>& deliverables);
std::string was(std::string_view oldValue);
std::string subtaskOf(std::string_view parentTitle);
std::string importButton(std::int64_t count);
std::string imported(std::int64_t count, std::string_view projectName);
std::string exported(TaskExportFormat format);
// "KV-tasks-2025-03-04.csv": the day is the UTC day of the instant.
std::string exportFileName(std::string_view projectKey, platform::Instant instant, TaskExportFormat format);

} // namespace Copy::TaskTransfer
} // namespace kestrove
