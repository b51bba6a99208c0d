#pragma once

#include "KestroveKit/Records/UserDefaults.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::app {

// The app's user defaults in one settings file through QSettings. Each value keeps its type
// (bytes, text, Boolean), and a value read as another type reads as absent. Keys are stored
// exactly as given: a key that carries a server address is never split into groups. Every
// defaults on one file in the process reads the same values: the file is read once, and each
// write is read back at once and reaches the file on a thread of the file's own, so that no
// caller waits on the disk; what is written reaches it before the last defaults on the file goes.
// Safe to share between threads.
class QSettingsUserDefaults final : public UserDefaults {
public:
    explicit QSettingsUserDefaults(std::filesystem::path file);

    // The app's own file: "Kestrove/Kestrove.settings" in the user's settings folder.
    static std::filesystem::path standardFile();

    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> data(std::string_view key) const override;
    void setData(std::string_view key, std::string bytes) override;
    void remove(std::string_view key) override;

    std::optional<std::string> text(std::string_view key) const;
    void setText(std::string_view key, std::string_view text);
    std::optional<bool> boolean(std::string_view key) const;
    void setBoolean(std::string_view key, bool value);

    // Returns once every value written so far has reached the file, or failed to with its warning.
    void waitForWrites() const;

private:
    class File;

    std::filesystem::path file_;
    std::shared_ptr<File> values_;
};

} // namespace kestrove::app
