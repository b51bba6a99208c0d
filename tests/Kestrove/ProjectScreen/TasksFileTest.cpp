#include "Kestrove/ProjectScreen/TasksFile.h"

#include "KestroveKit/API/API.h"
#include "Platform/Files.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(TasksFileTest, TheOfferedNameIsTheKeyAndTheUTCDayOfTheExport)
{
    struct Case {
        std::string key;
        const char* moment;
        TaskExportFormat format;
        std::string name;
    };
    const Case cases[] = {
        {"WEB", "2026-03-03T12:00:00Z", TaskExportFormat::csv, "WEB-tasks-2026-03-03.csv"},
        {"WEB", "2026-03-03T12:00:00Z", TaskExportFormat::kestrove, "WEB-tasks-2026-03-03.json"},
        // 23:30 in New York is already the next day in UTC.
        {"WEB", "2026-03-03T23:30:00-05:00", TaskExportFormat::csv, "WEB-tasks-2026-03-04.csv"},
        // A key from the server never makes the name a path or a hidden file.
        {"../A/B", "2026-03-03T12:00:00Z", TaskExportFormat::csv, "-.-A-B-tasks-2026-03-03.csv"},
    };
    for (const auto& c : cases) {
        const auto file = app::exportedTasksFile("bytes", c.format, c.key, at(c.moment));
        EXPECT_EQ(file.filename, c.name) << c.moment;
        EXPECT_EQ(file.format, c.format);
        EXPECT_EQ(file.data, "bytes");
    }
}

TEST(TasksFileTest, FilesFromDiskAreCSVOnlyForCommaSeparatedText)
{
    EXPECT_EQ(app::tasksFileFromDisk("a,b", "text/csv", "t.csv"), (app::TasksFile{"a,b", TaskExportFormat::csv, "t.csv"}));
    EXPECT_EQ(app::tasksFileFromDisk("{}", "application/json", std::nullopt),
              (app::TasksFile{"{}", TaskExportFormat::kestrove, ""}));
    EXPECT_EQ(app::tasksFileFromDisk(std::nullopt, "text/plain", "notes.txt"),
              (app::TasksFile{"", TaskExportFormat::kestrove, "notes.txt"}));
    EXPECT_EQ(app::tasksFileContentTypes(), (std::vector<std::string_view>{"text/csv", "application/json"}));
    EXPECT_EQ(app::tasksFileContentType(std::nullopt), "application/json");
    EXPECT_EQ(app::tasksFileContentType(app::TasksFile{"", TaskExportFormat::csv, ""}), "text/csv");
}

TEST(TasksFileTest, TheOutcomeToastFollowsTheSaveAndTheFormat)
{
    using Result = app::TasksFileSave::Result;
    const app::TasksFile csv{"", TaskExportFormat::csv, "a.csv"};
    const app::TasksFile json{"", TaskExportFormat::kestrove, "a.json"};
    struct Case {
        const char* name;
        std::optional<app::TasksFile> file;
        app::TasksFileSave save;
        std::optional<app::ExportToast> toast;
    };
    const Case cases[] = {
        {"saved CSV", csv, {Result::saved, ""},
         app::ExportToast{"Exported the Tasks as CSV.", app::Tone::positive, "checkmark.circle"}},
        {"saved Kestrove file", json, {Result::saved, ""},
         app::ExportToast{"Exported a Kestrove file. Import it into a Project on another server to copy these Tasks.",
                          app::Tone::positive, "checkmark.circle"}},
        {"saved without a file", std::nullopt, {Result::saved, ""}, std::nullopt},
        {"cancelled", csv, {Result::cancelled, ""}, std::nullopt},
        {"denied", csv, {Result::failed, "cannot create /x.csv: Permission denied"},
         app::ExportToast{"cannot create /x.csv: Permission denied", app::Tone::error, "exclamationmark.octagon"}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::exportOutcomeToast(c.file, c.save), c.toast) << c.name;
}

TEST(TasksFileTest, SavingReplacesOnlyWhenAskedAndWritesAnOrdinaryDocument)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "KV-tasks.csv";
    app::saveTasksFile(path, "first", false);
    EXPECT_EQ(platform::readFile(path), "first");
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
    EXPECT_THROW(app::saveTasksFile(path, "second", false), platform::FileError);
    EXPECT_EQ(platform::readFile(path), "first");
    app::saveTasksFile(path, "second", true);
    EXPECT_EQ(platform::readFile(path), "second");
}

} // namespace
} // namespace kestrove::test
