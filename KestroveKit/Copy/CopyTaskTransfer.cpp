/*
 * Words the import and export of Tasks, from the sheet's title through the preview's counts to the
 * closing confirmation and the exported file's name. The functions are defined by their qualified
 * names, so one whose parameters no longer match the header fails to compile here. Missing values
 * are passed as empty optionals and are replaced or left out.
 */
#include "KestroveKit/Copy/CopyTaskTransfer.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Records/TaskImportResult.h"
#include "Platform/Calendar.h"

#include <cstdio>

namespace kestrove {

std::string Copy::TaskTransfer::importInto(const std::optional<std::string>& projectName)
{
    // Only a missing name falls back to "this Project"; an empty string is used as it is.
    return std::string(importTitle) + " into " + (projectName ? *projectName : std::string(thisProject));
}

std::string Copy::TaskTransfer::couldNotRead(std::string_view reason)
{
    return "That file could not be read. " + std::string(reason);
}

std::string Copy::TaskTransfer::toAdd(std::int64_t count) { return taskCount(count) + " to add"; }

std::string Copy::TaskTransfer::alreadyHere(std::int64_t count)
{
    return std::to_string(count) + " already here, left as they are";
}

std::string Copy::TaskTransfer::summaryLine(const std::optional<std::string>& first,
                                            const std::optional<std::string>& second)
{
    // Only texts that are present enter the list, so a single one stands without a separator.
    std::vector<std::string> parts;
    if (first) parts.push_back(*first);
    if (second) parts.push_back(*second);
    return joined(parts, dot);
}

std::string Copy::TaskTransfer::newDeliverables(const std::vector<ImportedDeliverable>& deliverables)
{
    std::vector<std::string> entries;
    // Each entry is letter, dot and title, in the order given: "A · Onboarding".
    for (const auto& deliverable : deliverables)
        entries.push_back(deliverable.letter + std::string(dot) + deliverable.title);
    return (deliverables.size() == 1 ? "New Deliverable: " : "New Deliverables: ") + joined(entries);
}

std::string Copy::TaskTransfer::was(std::string_view oldValue) { return "was " + std::string(oldValue); }

std::string Copy::TaskTransfer::subtaskOf(std::string_view parentTitle)
{
    return "Subtask of " + std::string(parentTitle);
}

std::string Copy::TaskTransfer::importButton(std::int64_t count)
{
    if (count == 1) return "Import 1 Task";
    return "Import " + std::to_string(count) + " Tasks";
}

std::string Copy::TaskTransfer::imported(std::int64_t count, std::string_view projectName)
{
    return "Imported " + std::to_string(count) + (count == 1 ? " Task" : " Tasks") + " into " +
           std::string(projectName) + ".";
}

std::string Copy::TaskTransfer::exported(TaskExportFormat format)
{
    // Every format other than the Kestrove file is worded as CSV, and exportFileName splits the
    // same way; a new format needs a case in both.
    if (format == TaskExportFormat::kestrove)
        return "Exported a Kestrove file. Import it into a Project on another server to copy these Tasks.";
    return "Exported the Tasks as CSV.";
}

std::string Copy::TaskTransfer::exportFileName(std::string_view projectKey, platform::Instant instant,
                                               TaskExportFormat format)
{
    // The UTC day keeps the name the same in every time zone: 23:30 on 4 March at five hours
    // behind UTC gives 2025-03-05.
    const auto day = platform::Calendar::utc().local(instant);
    char date[32];
    // Zero-padded with the year first, so one Project's files of the same format sort by date when
    // sorted by name.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    return std::string(projectKey) + "-tasks-" + date + (format == TaskExportFormat::kestrove ? ".json" : ".csv");
}

} // namespace kestrove
