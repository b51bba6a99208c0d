#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the app reads of the agents' own configuration files. It never writes them: every change
// goes through the agent's own command-line tool.
namespace kestrove {

// A hand-made MCP server entry of Claude Code pointing at the workspace server's MCP endpoint
// without the plugin's marker header.
struct PlainMCPServer {
    std::string name;
    std::optional<std::string> projectPath; // the folder whose settings hold it; absent: the user's own

    // projectPath (or "~user"), "|", name.
    std::string id() const;
    // "local" for a folder entry, "user" otherwise.
    std::string_view scope() const noexcept;
    // The terminal text that removes the entry by hand.
    std::string removeCommandText(const std::string& homePath) const;

    friend bool operator==(const PlainMCPServer&, const PlainMCPServer&) = default;
};

namespace ClaudeCodeConfig {

std::filesystem::path userFile(const std::filesystem::path& home);
std::filesystem::path installedPluginsFile(const std::filesystem::path& home);
std::filesystem::path settingsFile(const std::filesystem::path& home);

// The hand-made entries in ".claude.json" for the server: the user's first, then folder by folder.
std::vector<PlainMCPServer> plainServers(std::string_view userFileBytes, std::string_view serverURL);
// The installed version of the plugin in "installed_plugins.json".
std::optional<std::string> installedPluginVersion(std::string_view bytes);
// Whether a settings file turns the plugin on: false without a file, none when the file is not
// a JSON object.
std::optional<bool> pluginEnabled(const std::optional<std::string>& settingsBytes);
// Whether an entry's URL is the server's MCP endpoint (same host, path + "/mcp", same port).
bool pointsAtServer(std::string_view entryURL, std::string_view serverURL);

} // namespace ClaudeCodeConfig

namespace CodexConfig {

std::filesystem::path configFile(const std::filesystem::path& home);
std::filesystem::path pluginCacheFolder(const std::filesystem::path& home);

// Whether "config.toml" turns the plugin on: none without a text or without the plugin's table.
std::optional<bool> pluginEnabled(const std::optional<std::string>& configText);
// The cache folder holds at least one entry whose name does not begin with ".".
bool hasCachedPlugin(const std::filesystem::path& home);

} // namespace CodexConfig

// The path as shown to a user: the home folder written as "~".
std::string abbreviatingHome(std::string_view path, std::string_view homePath);

} // namespace kestrove
