#pragma once

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/PluginOff.h"
#include "KestroveKit/Agents/PluginStep.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "KestroveKit/Async/Task.h"
#include "Platform/Time.h"

#include <QObject>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrove {
struct AgentHealth;
class UserDefaults;
namespace platform {
class WallClock;
}
} // namespace kestrove

namespace kestrove::app {

// What the agents' configuration files tell, read in one pass.
struct AgentConfigurationScan {
    std::vector<PlainMCPServer> plainServers;
    std::optional<std::string> installedClaudePlugin;
    bool codexPluginCached = false;
    std::map<PluginAgent, PluginOff> turnedOff;

    friend bool operator==(const AgentConfigurationScan&, const AgentConfigurationScan&) = default;
};

// Reads the files under `home`; what cannot be read gives empty or absent parts. Never throws.
AgentConfigurationScan readAgentConfiguration(const std::filesystem::path& home, const std::string& serverURL,
                                              const std::vector<std::string>& linkedFolders);

// The state of the coding-agent plugin screens: what the configuration files tell, what can be
// done per agent (plans), the updates, turn-ons and removals run from here and how they ended.
// Starts with nothing planned, running or found; creating it runs nothing. Its operations hold
// it weakly, so it must be owned by a shared_ptr; a model that is gone mid-run stores nothing.
class AgentPluginModel final : public QObject, public std::enable_shared_from_this<AgentPluginModel> {
    Q_OBJECT
public:
    // Where an agent's plugin update stands.
    enum class Phase { idle, updating, awaitingRestart, failed };

    struct UpdateRun {
        bool running = false;
        int step = 0; // while running: the zero-based step under way
        // The plugin version the update brings, when known; the time it finished.
        std::optional<std::string> release;
        std::optional<platform::Instant> updatedAt;
        std::optional<PluginUpdateResult::Failed> failure;

        friend bool operator==(const UpdateRun&, const UpdateRun&) = default;
    };

    enum class TurnOnPhase { idle, turningOn, turnedOn, failed };
    struct TurnOnRun {
        TurnOnPhase phase = TurnOnPhase::idle;
        std::optional<std::string> message; // failed: what to show
        std::optional<PluginOff> off;       // where it was off when the turn-on started
        std::optional<platform::Instant> turnedOnAt;

        friend bool operator==(const TurnOnRun&, const TurnOnRun&) = default;
    };

    struct InstallRun {
        bool running = false;
        bool signingIn = false; // the step under way signs in
        std::vector<PluginStep> steps;
        std::optional<PluginInstallResult> result;

        friend bool operator==(const InstallRun&, const InstallRun&) = default;
    };

    // How the last removal of plain MCP servers ended.
    struct Removal {
        std::optional<std::string> message; // absent when every entry went
        bool worked = false;
        std::vector<PlainMCPServer> servers; // the entries it was asked to remove

        friend bool operator==(const Removal&, const Removal&) = default;
    };

    // Without a clock, the system's.
    AgentPluginModel(PluginUpdater updater, std::shared_ptr<UserDefaults> defaults,
                     std::shared_ptr<const platform::WallClock> clock = nullptr);

    const PluginUpdater& updater() const noexcept { return updater_; }
    const std::shared_ptr<UserDefaults>& defaults() const noexcept { return defaults_; }
    platform::Instant now() const;

    const std::vector<PlainMCPServer>& plainServers() const noexcept { return scan_.plainServers; }
    const std::optional<std::string>& installedClaudePlugin() const noexcept { return scan_.installedClaudePlugin; }
    const std::map<PluginAgent, PluginOff>& turnedOff() const noexcept { return scan_.turnedOff; }

    // Keeps a scan's results; tells observers only when something differs.
    void store(AgentConfigurationScan scan);

    // Reads the agents' configuration off the main thread, under the current user's home
    // folder unless one is given. Never throws.
    static Task<AgentConfigurationScan> scanConfiguration(std::string serverURL, std::vector<std::string> linkedFolders,
                                                          std::optional<std::filesystem::path> home = std::nullopt);

    // Where scans look: the current user's home folder unless set (tests set their own).
    const std::optional<std::filesystem::path>& scanHome() const noexcept { return scanHome_; }
    void setScanHome(std::filesystem::path home) { scanHome_ = std::move(home); }

    // The health's agents, in its order, whose plugin the turned-off record lists.
    std::vector<PluginAgent> turnedOffAgents(const std::optional<AgentHealth>& health) const;

    // ---- Plans and updates
    const std::map<PluginAgent, PluginUpdatePlan>& plans() const noexcept { return plans_; }
    // Keeps one agent's plan; tells observers when it differs.
    void storePlan(PluginAgent agent, PluginUpdatePlan plan);
    // The ready plan's tool, if the agent has one.
    std::optional<std::filesystem::path> readyTool(PluginAgent agent) const;
    // Plans every agent afresh and rescans the configuration files (with the linked folders).
    Task<void> refreshPlans(std::string serverURL);

    bool isUpdating() const;
    UpdateRun updateRun(PluginAgent agent) const;
    // `running`: the plugin version the agent's connection reports.
    Phase updatePhase(PluginAgent agent, const std::optional<std::string>& running, platform::Instant now) const;
    // Runs the agent's update with its ready tool (planning first when it has no plan); nothing
    // while one runs for the agent or when no tool can do it. `release`: the version it brings.
    Task<void> update(PluginAgent agent, std::optional<std::string> release, std::string serverURL);

    // ---- Turning the plugin back on
    TurnOnRun turnOnRun(PluginAgent agent) const;
    // Turns the plugin on where the configuration turns it off; nothing while a turn-on runs,
    // when it is not off or when organisation settings hold it off.
    Task<void> turnOn(PluginAgent agent, std::string serverURL);
    // The turn-on happened and the agent has not called since (`lastUsed`), within a day.
    bool turnOnPending(PluginAgent agent, const std::optional<platform::Instant>& lastUsed) const;

    // ---- Installing the plugin
    // Whether the agent's plugin is on this computer.
    bool pluginInstalled(PluginAgent agent) const;
    InstallRun installRun(PluginAgent agent) const;
    // Runs the install steps for the server with the agent's ready tool, then rescans; nothing
    // while one runs for the agent or when no tool can do it.
    Task<void> install(PluginAgent agent, std::string serverURL);

    // ---- Removing plain MCP servers
    bool isRemovingServers() const noexcept { return removingServers_; }
    const std::optional<Removal>& removal() const noexcept { return removal_; }
    // Removes every listed plain server from Claude Code, then refreshes the plans.
    Task<void> removePlainServers(std::string serverURL);

signals:
    // The scanned configuration changed.
    void configurationChanged();
    // Anything the plugin screens show changed: the configuration, a plan, a run or a removal.
    void changed();

private:
    struct Flow;

    std::vector<std::string> linkedFolders() const;

    PluginUpdater updater_;
    std::shared_ptr<UserDefaults> defaults_;
    std::shared_ptr<const platform::WallClock> clock_;
    AgentConfigurationScan scan_;
    std::optional<std::filesystem::path> scanHome_;
    std::map<PluginAgent, PluginUpdatePlan> plans_;
    std::map<PluginAgent, UpdateRun> updates_;
    std::map<PluginAgent, TurnOnRun> turnOns_;
    std::map<PluginAgent, InstallRun> installs_;
    bool removingServers_ = false;
    std::optional<Removal> removal_;
};

} // namespace kestrove::app
