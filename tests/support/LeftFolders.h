#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kestrove::test {

// Removes the tests' folders (their names begin with `prefix`) that a run never came to remove: a
// run killed in the middle of a test, by a timeout or an interrupt, runs no destructor. A folder
// untouched for an hour is one of those, as no test runs that long.
inline void sweepLeftTemporaryFolders(const std::filesystem::path& folder, std::string_view prefix = "store-test-")
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !entry.is_directory(ignored)) continue;
        const auto touched = entry.last_write_time(ignored);
        if (ignored || fs::file_time_type::clock::now() - touched < std::chrono::hours(1)) continue;
        fs::remove_all(entry.path(), ignored);
    }
}

} // namespace kestrove::test
