#pragma once

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/ToolFinder.h"
#include "KestroveKit/Agents/ToolRunning.h"
#include "KestroveKit/Async/Task.h"
#include "Platform/Time.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrove {

struct PluginStep;
struct PluginOff;
struct PluginInstallResult;

// The owner and name of the plugin marketplace's repository, "owner/name" (a build setting).
std::string_view pluginMarketplaceSource() noexcept;

// What can be done for one agent's plugin.
struct PluginUpdatePlan {
    struct Ready {
        std::filesystem::path tool; // updates and installs run this executable
        friend bool operator==(const Ready&, const Ready&) = default;
    };
    // Codex is installed but no copy can update the plugin; the first version any copy reported.
    struct TooOld {
        std::optional<std::string> version;
        friend bool operator==(const TooOld&, const TooOld&) = default;
    };
    struct NotFound {
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };

    std::variant<Ready, TooOld, NotFound> value;

    friend bool operator==(const PluginUpdatePlan&, const PluginUpdatePlan&) = default;
};

struct PluginUpdateResult {
    struct Failed {
        std::optional<std::string> message; // the agent's own words, or why the step could not run
        bool marketplaceMissing = false;    // the agent does not know the marketplace: install instead
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Updated {
        friend bool operator==(const Updated&, const Updated&) = default;
    };

    std::variant<Failed, Updated> value;

    friend bool operator==(const PluginUpdateResult&, const PluginUpdateResult&) = default;
};

// The two update steps of an agent, run one after the other with its tool.
std::vector<std::vector<std::string>> updateSteps(PluginAgent agent);
// The commands a user can run in a terminal instead, one per line, no line feed at the end.
std::string manualInstallCommands(PluginAgent agent, bool marketplaceMissing);

// Awaited with a step's zero-based index just before that step runs.
using StepProgress = std::function<Task<void>(int)>;

// The one value through which plans, updates, installs, removals and turn-ons run. Holds no state;
// every operation starts from the tools and files as they are at that moment.
struct PluginUpdater {
    ToolFinder finder;
    std::shared_ptr<const ToolRunning> runner;
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};

    Task<PluginUpdatePlan> plan(PluginAgent agent) const;
    Task<PluginUpdateResult> update(PluginAgent agent, std::filesystem::path tool, StepProgress progress) const;
    // Nothing when the entry was removed, otherwise the message to show.
    Task<std::optional<std::string>> removePlainServer(PlainMCPServer server, std::filesystem::path claudeTool) const;
    // Runs install steps one after another; never fails.
    Task<PluginInstallResult> runSteps(std::vector<PluginStep> steps, std::filesystem::path tool,
                                       StepProgress progress) const;
    // Nothing on success, otherwise the message to show.
    Task<std::optional<std::string>> turnOn(PluginAgent agent, PluginOff off, std::filesystem::path tool) const;

    static bool isOlderVersion(std::string_view version, std::string_view other);
    static bool marketplaceMissing(std::string_view output);
    // The first "digits.digits[.digits]" in a text.
    static std::optional<std::string> versionIn(std::string_view text);
};

namespace PluginRestart {
inline constexpr std::chrono::seconds window{86400};
// The agent still has to be restarted to use the release an update brought.
bool isPending(std::string_view release, platform::Instant updatedAt, const std::optional<std::string>& reported,
               platform::Instant now);
} // namespace PluginRestart

} // namespace kestrove
