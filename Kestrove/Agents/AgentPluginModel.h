#pragma once

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/PluginOff.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "KestroveKit/Async/Task.h"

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
}

namespace kestrove::app {

// What the agents' configuration files tell, read in one pass.
struct AgentConfigurationScan {
    std::vector<PlainMCPServer> plainServers;
    std::optional<std::string> installedClaudePlugin;
    std::map<PluginAgent, PluginOff> turnedOff;

    friend bool operator==(const AgentConfigurationScan&, const AgentConfigurationScan&) = default;
};

// Reads the files under `home`; what cannot be read gives empty or absent parts. Never throws.
AgentConfigurationScan readAgentConfiguration(const std::filesystem::path& home, const std::string& serverURL,
                                              const std::vector<std::string>& linkedFolders);

// The state of the coding-agent plugin screens. Starts with nothing planned, running or found;
// creating it runs nothing.
class AgentPluginModel final : public QObject {
    Q_OBJECT
public:
    AgentPluginModel(PluginUpdater updater, std::shared_ptr<UserDefaults> defaults)
        : updater_(std::move(updater)), defaults_(std::move(defaults))
    {
    }

    const PluginUpdater& updater() const noexcept { return updater_; }
    const std::shared_ptr<UserDefaults>& defaults() const noexcept { return defaults_; }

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

signals:
    void configurationChanged();

private:
    PluginUpdater updater_;
    std::shared_ptr<UserDefaults> defaults_;
    AgentConfigurationScan scan_;
    std::optional<std::filesystem::path> scanHome_;
};

} // namespace kestrove::app
