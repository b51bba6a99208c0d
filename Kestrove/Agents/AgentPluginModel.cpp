/*
 * Reads the coding agents' configuration files into one plain value and keeps the latest such
 * value for observers. The reading functions touch no model state, so they can run off the main
 * thread. A scan changes nothing by itself: its caller has to pass the result to store, which
 * replaces scan_ and signals. turnedOffAgents answers from that kept scan, so it tells what was
 * last stored and not what is on disk now.
 */
#include "Kestrove/Agents/AgentPluginModel.h"

#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Records/AgentHealth.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"

#include <algorithm>
#include <exception>

namespace kestrove::app {
namespace {

// An exception from the read becomes an absent value, so one bad file leaves the rest of the scan
// running.
std::optional<std::string> readConfigFile(const std::filesystem::path& path)
{
    try {
        return platform::readFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The home folder is looked up only when none was given. If that lookup throws, the result is an
// empty scan.
AgentConfigurationScan scanOffMain(std::optional<std::filesystem::path> home, std::string serverURL,
                                   std::vector<std::string> linkedFolders)
{
    if (!home) {
        try {
            home = platform::homeFolder();
        } catch (const std::exception&) {
            return {};
        }
    }
    return readAgentConfiguration(*home, serverURL, linkedFolders);
}

} // namespace

AgentConfigurationScan readAgentConfiguration(const std::filesystem::path& home, const std::string& serverURL,
                                              const std::vector<std::string>& linkedFolders)
{
    AgentConfigurationScan scan;
    try {
        // Kept as an optional because candidateFolders below takes it even when the file could not
        // be read.
        const auto userFile = readConfigFile(ClaudeCodeConfig::userFile(home));
        if (userFile) scan.plainServers = ClaudeCodeConfig::plainServers(*userFile, serverURL);
        if (const auto installed = readConfigFile(ClaudeCodeConfig::installedPluginsFile(home)))
            scan.installedClaudePlugin = ClaudeCodeConfig::installedPluginVersion(*installed);

        // Without settings Claude Code counts its plugin as off; a plugin never installed is
        // missing, not turned off, so only an installed one is judged, as Codex's is.
        if (scan.installedClaudePlugin) {
            std::vector<ClaudeFolderSettings> folders;
            for (const auto& folder : PluginOff::candidateFolders(userFile, linkedFolders))
                folders.push_back(ClaudeFolderSettings::read(folder));
            // No value here means no entry, so turnedOff holds only agents judged to be off.
            if (auto off = PluginOff::forClaudeCode(readConfigFile(ClaudeCodeConfig::settingsFile(home)),
                                                    readConfigFile(PluginOff::managedSettingsFile()), folders))
                scan.turnedOff.emplace(PluginAgent::claudeCode, std::move(*off));
        }
        if (auto off = PluginOff::forCodex(readConfigFile(CodexConfig::configFile(home)),
                                           CodexConfig::hasCachedPlugin(home)))
            scan.turnedOff.emplace(PluginAgent::codex, std::move(*off));
    } catch (const std::exception&) {
        // A folder that vanished mid-scan or a file system error: keep what was read.
    }
    return scan;
}

void AgentPluginModel::store(AgentConfigurationScan scan)
{
    if (scan == scan_) return;
    // Replaced before the signal, so that slots read the new scan.
    scan_ = std::move(scan);
    emit configurationChanged();
}

// Being static, this does not see scanHome_: a caller that wants that folder must pass it as home.
Task<AgentConfigurationScan> AgentPluginModel::scanConfiguration(std::string serverURL,
                                                                 std::vector<std::string> linkedFolders,
                                                                 std::optional<std::filesystem::path> home)
{
    co_return co_await offMain(&scanOffMain, std::move(home), std::move(serverURL), std::move(linkedFolders));
}

std::vector<PluginAgent> AgentPluginModel::turnedOffAgents(const std::optional<AgentHealth>& health) const
{
    std::vector<PluginAgent> agents;
    if (!health) return agents;
    for (const auto& agent : health->agents) {
        const auto plugin = pluginAgentFromRawValue(agent.name);
        // Names that match no known agent are skipped and repeats are dropped: codex, claudeCode,
        // codex with both turned off gives codex, claudeCode.
        if (plugin && scan_.turnedOff.contains(*plugin) &&
            std::find(agents.begin(), agents.end(), *plugin) == agents.end())
            agents.push_back(*plugin);
    }
    return agents;
}

} // namespace kestrove::app
