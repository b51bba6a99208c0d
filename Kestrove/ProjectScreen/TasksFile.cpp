/*
 * Pairs exported task data with its format and a file name, maps formats to content types and
 * dialog filters, writes the data to disk and turns the outcome of a save into a message. The
 * functions work from their arguments and keep no state between calls. JSON is the fallback when
 * there is no file or the content type is not CSV.
 */
#include "Kestrove/ProjectScreen/TasksFile.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Copy/CopyTaskTransfer.h"
#include "Platform/Files.h"

namespace kestrove::app {

namespace {

// A name the save panel cannot take for a path or a hidden file.
std::string plainTasksFileName(std::string name)
{
    // "A/B.csv" becomes "A-B.csv". The cast matters where char is signed: the bytes of a non-ASCII
    // UTF-8 letter would be negative there, fall below 0x20 and be replaced too.
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '-';
    // Only the first character is looked at, since dots further in are harmless to the name:
    // ".web.csv" becomes "-web.csv".
    if (!name.empty() && name.front() == '.') name.front() = '-';
    return name;
}

} // namespace

TasksFile exportedTasksFile(std::string data, TaskExportFormat format, std::string_view projectKey,
                            platform::Instant now)
{
    return TasksFile{std::move(data), format,
                     plainTasksFileName(Copy::TaskTransfer::exportFileName(projectKey, now, format))};
}

std::string_view tasksFileContentType(const std::optional<TasksFile>& file)
{
    return file && file->format == TaskExportFormat::csv ? csvContentType : jsonContentType;
}

const std::vector<std::string_view>& tasksFileContentTypes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string_view> types{csvContentType, jsonContentType};
    return types;
}

TasksFile tasksFileFromDisk(const std::optional<std::string>& contents, std::string_view contentType,
                            const std::optional<std::string>& filename)
{
    return TasksFile{contents.value_or(std::string()),
                     contentType == csvContentType ? TaskExportFormat::csv : TaskExportFormat::kestrove,
                     filename.value_or(std::string())};
}

std::string tasksFileNameFilter(TaskExportFormat format)
{
    return format == TaskExportFormat::csv ? "CSV file (*.csv)" : "Kestrove file (*.json)";
}

void saveTasksFile(const std::filesystem::path& path, std::string data, bool replaceExisting)
{
    using std::filesystem::perms;
    // An ordinary document of the user's, readable as their other files are.
    platform::writeFileAtomically(path, data, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
                                  true, replaceExisting ? platform::ExistingFile::replace : platform::ExistingFile::keep);
}

std::optional<ExportToast> exportOutcomeToast(const std::optional<TasksFile>& file, const TasksFileSave& save)
{
    switch (save.result) {
    case TasksFileSave::Result::saved:
        // The message is worded by the file's format, so without a file there is nothing to say.
        if (!file) return std::nullopt;
        return ExportToast{Copy::TaskTransfer::exported(file->format), Tone::positive, "checkmark.circle"};
    case TasksFileSave::Result::cancelled: return std::nullopt;
    case TasksFileSave::Result::failed: return ExportToast{save.error, Tone::error, "exclamationmark.octagon"};
    }
    return std::nullopt;
}

} // namespace kestrove::app
