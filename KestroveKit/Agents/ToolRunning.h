#pragma once

#include "KestroveKit/Async/Task.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Running the coding agents' command-line tools: what is run, what comes back, and the one
// runner the library starts external programs with.
namespace kestrove {

enum class PluginAgent { claudeCode, codex };

namespace PluginAgents {
inline constexpr PluginAgent allCases[] = {PluginAgent::claudeCode, PluginAgent::codex};
}

// "Claude Code" or "Codex".
std::string_view rawValue(PluginAgent agent) noexcept;
// "claude" or "codex".
std::string_view toolName(PluginAgent agent) noexcept;
// Exact, case-sensitive match of the raw value.
std::optional<PluginAgent> pluginAgentFromRawValue(std::string_view raw) noexcept;

struct ToolCommand {
    std::filesystem::path executable; // absolute; no shell is involved
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> directory; // absent: the user's home folder
    // Runs the tool with a pseudo-terminal as its standard streams (a browser sign-in that wants
    // a terminal); the tool and its arguments stay the same.
    bool pseudoTerminal = false;

    friend bool operator==(const ToolCommand&, const ToolCommand&) = default;
};

struct ToolOutput {
    // The exit status, the signal number for a program ended by a signal, -1 when none arrived.
    std::int32_t status = -1;
    // Standard output and standard error interleaved as written, UTF-8 with bad bytes as U+FFFD.
    std::string output;

    bool succeeded() const noexcept { return status == 0; }
    // The last meaningful line for showing to a user: terminal escape sequences removed, the last
    // line not blank after trimming, cut to 200 characters; none when there is none.
    std::optional<std::string> lastLine() const;

    friend bool operator==(const ToolOutput&, const ToolOutput&) = default;
};

// The runner's own failure: the time limit passed and the program was stopped. Any other failure
// to run is the platform's error (platform::ProcessError), passed on unchanged.
class ToolRunError : public std::runtime_error {
public:
    enum class Kind { timedOut };
    explicit ToolRunError(Kind kind = Kind::timedOut);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// How every caller runs a program, so that tests can stand in for processes.
class ToolRunning {
public:
    virtual ~ToolRunning() = default;
    // Yields the output whatever the exit status; fails with ToolRunError when the limit passes.
    virtual Task<ToolOutput> run(ToolCommand command, std::chrono::milliseconds timeout) const = 0;
};

// Runs commands as child processes, off the executor's thread. Keeps nothing between runs.
class ProcessToolRunner final : public ToolRunning {
public:
    Task<ToolOutput> run(ToolCommand command, std::chrono::milliseconds timeout) const override;

    // The child's PATH: the executable's folder, ~/.local/bin, /opt/homebrew/bin, /usr/local/bin,
    // then the app's own PATH (or the system's default folders when it has none).
    static std::string childPath(const std::filesystem::path& executable, const std::string& home,
                                 const std::string& appPath);
};

namespace agenttext {
// The lines of a text split at LF, VT, FF, CR, CRLF, NEL, LS and PS; empty lines dropped.
std::vector<std::string> lines(std::string_view text);
} // namespace agenttext

} // namespace kestrove
