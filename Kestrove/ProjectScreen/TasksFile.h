#pragma once

// A Project's Tasks as a file: the bytes the server wrote, their format and the name offered in
// the save panel; and how such a file reaches the disk.

#include "Kestrove/Model/AppModelTypes.h"
#include "Platform/Time.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
enum class TaskExportFormat;
}

namespace kestrove::app {

struct TasksFile {
    std::string data;
    TaskExportFormat format;
    std::string filename;

    friend bool operator==(const TasksFile&, const TasksFile&) = default;
};

// The file of an export made at `now`: "WEB-tasks-2026-03-03.csv" (the UTC day). A key that
// would make the name a path (a separator, a control character, a leading dot) is made safe.
TasksFile exportedTasksFile(std::string data, TaskExportFormat format, std::string_view projectKey,
                            platform::Instant now);

inline constexpr std::string_view csvContentType = "text/csv";
inline constexpr std::string_view jsonContentType = "application/json";
// The content type of a format; JSON without a file.
std::string_view tasksFileContentType(const std::optional<TasksFile>& file);
// Comma-separated text, then JSON.
const std::vector<std::string_view>& tasksFileContentTypes();
// A file the system hands over: csv only for exactly comma-separated text, kestrove otherwise;
// no contents give empty data. Never fails.
TasksFile tasksFileFromDisk(const std::optional<std::string>& contents, std::string_view contentType,
                            const std::optional<std::string>& filename);
// The save panel's filter of the format: "CSV file (*.csv)" or "Kestrove file (*.json)".
std::string tasksFileNameFilter(TaskExportFormat format);

// Writes all of `bytes` or nothing (a temporary file in the folder, synced, then renamed into
// place). Without `replaceExisting` an existing file is never replaced and the write fails with
// "File exists". Throws platform::FileError. Blocking: call it off the main thread.
void saveTasksFile(const std::filesystem::path& path, std::string data, bool replaceExisting);

// Where the save panel put the file: a path, and whether the person agreed to replace the file
// that was there when they chose it.
struct TasksFileDestination {
    std::string path;
    bool replaceConfirmed = false;

    friend bool operator==(const TasksFileDestination&, const TasksFileDestination&) = default;
};

// What the save panel reported.
struct TasksFileSave {
    enum class Result { saved, cancelled, failed };
    Result result = Result::cancelled;
    // The system's description of a failure.
    std::string error;
};

struct ExportToast {
    std::string message;
    Tone tone = Tone::positive;
    std::string symbol;

    friend bool operator==(const ExportToast&, const ExportToast&) = default;
};
// The format's message after a save (none without a file), nothing after a cancel, the error's
// description after a failure.
std::optional<ExportToast> exportOutcomeToast(const std::optional<TasksFile>& file, const TasksFileSave& save);

} // namespace kestrove::app
