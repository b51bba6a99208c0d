#pragma once

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/SetupAnswer.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// The bridge's own failure.
class RecordingCLIError : public std::runtime_error {
public:
    enum class Kind {
        failed,   // the tool ended but its standard output was no readable answer
        timedOut, // the limit passed before the tool ended, or it ended only after
    };

    static RecordingCLIError failed(std::int32_t exitCode, std::string message);
    static RecordingCLIError timedOut();

    Kind kind() const noexcept { return kind_; }
    std::int32_t exitCode() const noexcept { return exitCode_; }
    // failed: the tool's standard error, trimmed.
    const std::string& message() const noexcept { return message_; }

    friend bool operator==(const RecordingCLIError& a, const RecordingCLIError& b)
    {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::failed || (a.exitCode_ == b.exitCode_ && a.message_ == b.message_));
    }

private:
    RecordingCLIError(Kind kind, std::int32_t exitCode, std::string message);

    Kind kind_;
    std::int32_t exitCode_ = 0;
    std::string message_;
};

// Runs the bundled command-line tool to set up and catch up push recording. The recording key
// travels only on the tool's standard input; the tool answers with one JSON text on standard output.
struct RecordingCLI {
    // Why the running app is in no place to record from: the hook the tool installs would point
    // at a location that goes away.
    enum class LocationProblem {
        translocated, // a temporary mount the system runs the app from (an AppImage)
        diskImage,    // a removable medium
    };

    std::filesystem::path executable;
    std::string server; // passed on every run as "--server"

    // The tool beside the app's executable, or in the installation's libexec folder; it must be
    // an executable file.
    static std::optional<std::filesystem::path> findExecutable(const std::filesystem::path& appExecutable);
    static std::optional<LocationProblem> locationProblem(const std::filesystem::path& appExecutable);

    Task<SetupAnswer> setUp(std::filesystem::path folder, std::string key, std::optional<std::string> projectRemote,
                            bool withTemplate, std::chrono::milliseconds timeLimit) const;
    Task<SetupAnswer> setUpTemplate(std::string key, std::chrono::milliseconds timeLimit) const;
    Task<SyncAnswer> sync(std::chrono::milliseconds timeLimit) const;

    // The argument lists, before "--server", the server and "--json".
    static std::vector<std::string> setUpArguments(const std::filesystem::path& folder,
                                                   const std::optional<std::string>& projectRemote, bool withTemplate);
    static std::vector<std::string> setUpTemplateArguments();
    static std::vector<std::string> syncArguments();
    // The tool's PATH: "/opt/homebrew/bin:/usr/local/bin:" then the app's own (or the system default).
    static std::string childPath(const std::string& appPath);

    static constexpr std::string_view keyVariable = "KESTROVE_RECORDING_KEY";
    static constexpr std::chrono::seconds killGrace{5};
};

} // namespace kestrove
