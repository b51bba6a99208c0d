#pragma once

#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Records/SetupAgentStatus.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// One command-line step of installing, updating or signing in the plugin with the agent's tool.
struct PluginStep {
    // What a non-zero exit status of the step means.
    struct Failure {
        enum class Kind { stops, ignored, retriedAfter };
        Kind kind = Kind::stops;
        // For retriedAfter: run once, its outcome disregarded, before the step runs again.
        std::shared_ptr<const PluginStep> removal;

        static Failure stops() { return {Kind::stops, nullptr}; }
        static Failure ignored() { return {Kind::ignored, nullptr}; }
        static Failure retriedAfter(PluginStep removal);

        friend bool operator==(const Failure& a, const Failure& b);
    };

    std::vector<std::string> arguments; // given to the agent's tool, without the tool itself
    Failure failure;
    bool isSignIn = false; // runs under a pseudo-terminal with the sign-in time limit

    static constexpr std::chrono::seconds signInTimeLimit{600};

    // The steps for what the agent needs, for the given server.
    static std::vector<PluginStep> steps(SetupAgentStatus::Need need, std::string_view serverURL, PluginAgent agent);
    // The tool name, a blank, and the arguments joined by blanks (no quoting).
    std::string commandText(std::string_view tool) const;
    // The command that runs the step with the given tool.
    ToolCommand command(const std::filesystem::path& tool) const;

    friend bool operator==(const PluginStep&, const PluginStep&) = default;
};

struct PluginInstallResult {
    enum class Kind { installed, failed };
    Kind kind = Kind::installed;
    int step = 0;                       // failed: the index of the failing step in the list run
    std::optional<std::string> message; // failed: what to show, absent when the tool said nothing usable

    static PluginInstallResult installed() { return {}; }
    static PluginInstallResult failed(int step, std::optional<std::string> message)
    {
        return {Kind::failed, step, std::move(message)};
    }

    friend bool operator==(const PluginInstallResult&, const PluginInstallResult&) = default;
};

} // namespace kestrove
