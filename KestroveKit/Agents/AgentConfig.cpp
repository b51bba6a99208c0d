/*
 * Answers two questions from the agents' configuration: is the Kestrove plugin installed and
 * turned on, and which hand-made MCP entries still point at the workspace server. The parsing
 * functions take contents that were already read, so hasCachedPlugin is the only function here
 * that touches the disk; the path functions merely join names onto the home folder. For Claude
 * Code, plainServers walks the JSON and keeps the entries that match the server's address and lack
 * the marker header. For Codex, the TOML text is scanned line by line.
 */
#include "KestroveKit/Agents/AgentConfig.h"

#include "KestroveKit/Copy/Copy.h"

#include "KestroveKit/Agents/AgentJSON.h"
#include "KestroveKit/Agents/ToolRunning.h"
#include "Platform/Text.h"
#include "Platform/Url.h"

#include <algorithm>
#include <system_error>

namespace kestrove {

namespace {

// The key of the plugin in both the installed-plugins table and enabledPlugins. The Codex table
// header further down spells the same id out literally, so the two must change together.
constexpr std::string_view pluginId = "kestrove@kestrove";
constexpr std::string_view markerHeader = "X-Kestrove-Plugin";

// Decoding lets differently escaped spellings compare equal: "/a%62" and "/ab" are the same path.
// A path that cannot be decoded is compared as written.
std::string pathOf(const platform::UrlComponents& url)
{
    auto decoded = platform::percentDecoded(url.path);
    return decoded ? *decoded : url.path;
}

std::string withoutOneTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// The marker's presence alone disqualifies an entry; its value is not read. Header names are
// compared in lower case, as HTTP treats them without regard to case. Headers that are not a JSON
// object count as having no marker.
bool isPlainEntry(const JSONValue& entry, std::string_view serverURL)
{
    const auto* url = entry.member("url");
    if (!url || !url->asString() || !ClaudeCodeConfig::pointsAtServer(*url->asString(), serverURL)) return false;
    if (const auto* headers = entry.member("headers"); headers && headers->asObject()) {
        const std::string marker = platform::lowercased(markerHeader);
        for (const auto& [name, value] : *headers->asObject()) {
            if (platform::lowercased(name) == marker) return false;
        }
    }
    return true;
}

// JSONObject keeps its members sorted by key bytes: ascending text order.
std::vector<std::string> plainServerNames(const JSONValue* servers, std::string_view serverURL)
{
    std::vector<std::string> names;
    if (!servers || !servers->asObject()) return names;
    for (const auto& [name, entry] : *servers->asObject()) {
        if (isPlainEntry(entry, serverURL)) names.push_back(name);
    }
    return names;
}

std::string trimmedHorizontally(std::string_view text)
{
    return platform::trimmed(text, platform::WhiteSpace::horizontal);
}


} // namespace

// The folder is part of the id because the same server name may occur in several folders and in
// the user's own settings.
std::string PlainMCPServer::id() const
{
    return (projectPath ? *projectPath : std::string("~user")) + "|" + name;
}

std::string_view PlainMCPServer::scope() const noexcept
{
    return projectPath ? "local" : "user";
}

std::string PlainMCPServer::removeCommandText(const std::string& homePath) const
{
    const std::string command = "claude mcp remove " + Copy::shellQuoted(name);
    if (!projectPath) return command + " --scope user";
    // A local entry belongs to a folder, so the text first changes into that folder and removes
    // the entry on a second line.
    return "cd " + Copy::shellQuotedFolder(abbreviatingHome(*projectPath, homePath)) + "\n" + command + " --scope local";
}

namespace ClaudeCodeConfig {

std::filesystem::path userFile(const std::filesystem::path& home) { return home / ".claude.json"; }
std::filesystem::path installedPluginsFile(const std::filesystem::path& home)
{
    return home / ".claude/plugins/installed_plugins.json";
}
std::filesystem::path settingsFile(const std::filesystem::path& home) { return home / ".claude/settings.json"; }

// One trailing slash is ignored on either side: server path "/base/" becomes "/base", which gives
// "/base/mcp" and so matches an entry path of "/base/mcp/". A URL that does not parse or has no
// host never matches.
bool pointsAtServer(std::string_view entryURL, std::string_view serverURL)
{
    const auto entry = platform::UrlComponents::parse(entryURL);
    const auto server = platform::UrlComponents::parse(serverURL);
    if (!entry || !server || !entry->host || entry->host->empty() || !server->host || server->host->empty())
        return false;
    if (platform::lowercased(*entry->host) != platform::lowercased(*server->host)) return false;
    if (withoutOneTrailingSlash(pathOf(*entry)) != withoutOneTrailingSlash(pathOf(*server)) + "/mcp") return false;
    return entry->port == server->port;
}

std::vector<PlainMCPServer> plainServers(std::string_view userFileBytes, std::string_view serverURL)
{
    std::vector<PlainMCPServer> servers;
    // Unreadable contents give the same empty list as a file without matching entries.
    const auto root = agentjson::parse(userFileBytes);
    if (!root || !root->asObject()) return servers;
    for (auto& name : plainServerNames(root->member("mcpServers"), serverURL))
        servers.push_back(PlainMCPServer{std::move(name), std::nullopt});
    if (const auto* projects = root->member("projects"); projects && projects->asObject()) {
        for (const auto& [folder, settings] : *projects->asObject()) {
            if (!settings.asObject()) continue;
            for (auto& name : plainServerNames(settings.member("mcpServers"), serverURL))
                servers.push_back(PlainMCPServer{std::move(name), folder});
        }
    }
    return servers;
}

// The records are looked up under "plugins" when that is an object, otherwise at the top level. A
// single record that is not an object rejects the whole list; after that the first record with a
// text version wins, and later ones are not compared.
std::optional<std::string> installedPluginVersion(std::string_view bytes)
{
    const auto root = agentjson::parse(bytes);
    if (!root || !root->asObject()) return std::nullopt;
    const JSONValue* table = &*root;
    if (const auto* plugins = root->member("plugins"); plugins && plugins->asObject()) table = plugins;
    const auto* records = table->member(pluginId);
    if (!records || !records->asArray()) return std::nullopt;
    const auto& list = *records->asArray();
    if (!std::all_of(list.begin(), list.end(), [](const JSONValue& record) { return record.isObject(); }))
        return std::nullopt;
    for (const auto& record : list) {
        if (const auto* version = record.member("version"); version && version->asString()) return *version->asString();
    }
    return std::nullopt;
}

// A missing or non-boolean entry for the plugin reads as false, so no value is kept for contents
// that cannot be understood.
std::optional<bool> pluginEnabled(const std::optional<std::string>& settingsBytes)
{
    if (!settingsBytes) return false;
    const auto root = agentjson::parse(*settingsBytes);
    if (!root || !root->asObject()) return std::nullopt;
    const auto* plugins = root->member("enabledPlugins");
    if (!plugins || !plugins->asObject()) return false;
    const auto* value = plugins->member(pluginId);
    if (!value || !value->asBool()) return false;
    return *value->asBool();
}

} // namespace ClaudeCodeConfig

namespace CodexConfig {

std::filesystem::path configFile(const std::filesystem::path& home) { return home / ".codex/config.toml"; }
std::filesystem::path pluginCacheFolder(const std::filesystem::path& home)
{
    return home / ".codex/plugins/cache/kestrove/kestrove";
}

// The first usable "enabled" line inside the plugin's table decides, and any value but false
// counts as on.
std::optional<bool> pluginEnabled(const std::optional<std::string>& configText)
{
    if (!configText) return std::nullopt;
    bool inside = false;
    bool seen = false;
    for (const auto& rawLine : agenttext::lines(*configText)) {
        std::string_view uncommented = rawLine;
        uncommented = uncommented.substr(0, uncommented.find('#'));
        const std::string line = trimmedHorizontally(uncommented);
        if (line.starts_with("[")) {
            std::string header = line;
            // Spaces may surround the parts of a TOML header, so "[ plugins . "kestrove@kestrove"
            // ]" must match too. Any other header, a subtable's included, ends the table.
            std::erase(header, ' ');
            inside = header == "[plugins.\"kestrove@kestrove\"]";
            seen = seen || inside;
            continue;
        }
        if (!inside) continue;
        const auto equals = line.find('=');
        // Skips lines without a key or a value, such as "enabled =".
        if (equals == std::string::npos || equals == 0 || equals + 1 == line.size()) continue;
        if (trimmedHorizontally(std::string_view(line).substr(0, equals)) != "enabled") continue;
        return trimmedHorizontally(std::string_view(line).substr(equals + 1)) != "false";
    }
    // The table was found without a usable "enabled" line, which counts as on.
    if (seen) return true;
    return std::nullopt;
}

bool hasCachedPlugin(const std::filesystem::path& home)
{
    // With the error_code overloads a missing or unreadable folder ends the loop and gives false
    // instead of throwing.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(pluginCacheFolder(home), error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->path().filename().string().starts_with(".")) return true;
    }
    return false;
}

} // namespace CodexConfig

std::string abbreviatingHome(std::string_view path, std::string_view homePath)
{
    // Without this, an empty home would be a prefix of everything and "/tmp" would turn into
    // "~/tmp".
    if (homePath.empty()) return std::string(path);
    if (path == homePath) return "~";
    // The slash check stops a match in the middle of a name: with home "/Users/ann",
    // "/Users/ann/src" becomes "~/src" while "/Users/anna" stays whole.
    if (path.starts_with(homePath) && path.size() > homePath.size() && path[homePath.size()] == '/')
        return "~" + std::string(path.substr(homePath.size()));
    return std::string(path);
}

} // namespace kestrove
