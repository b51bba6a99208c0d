/*
 * Finds where the kestrove plugin is switched off for a coding agent, and builds and runs the
 * commands that switch it on. forClaudeCode and forCodex turn settings text into a list of places,
 * or into nothing when there is no place to report. commandsFor derives the commands from those
 * places both for PluginUpdater::turnOn and for commandText, so the text shown and the commands
 * run come from one source.
 */
#include "KestroveKit/Agents/PluginOff.h"

#include "KestroveKit/Copy/Copy.h"

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Agents/AgentJSON.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "KestroveKit/Agents/RepositoryFolder.h"
#include "Platform/Files.h"

#include <algorithm>
#include <set>
#include <system_error>

namespace kestrove {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds claudeTurnOnLimit{std::chrono::seconds(30)};
// One day.
constexpr std::chrono::seconds pendingWindow{86400};

std::optional<std::string> readBytes(const fs::path& path)
{
    // A file that raises FileError looks the same to callers as one without settings: both give
    // nothing.
    try {
        return platform::readFile(path);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

// Commands for a tool name or path; a folder place runs in that folder.
std::vector<ToolCommand> commandsFor(const PluginOff& off, const fs::path& tool, PluginAgent agent)
{
    // Codex has a single command, whatever the places are.
    if (agent == PluginAgent::codex) return {ToolCommand{tool, {"plugin", "add", "kestrove@kestrove"}, std::nullopt}};
    std::vector<ToolCommand> commands;
    // An Organisation place matches neither branch and so adds no command.
    for (const auto& place : off.places) {
        if (std::holds_alternative<PluginOff::Everywhere>(place)) {
            commands.push_back(
                ToolCommand{tool, {"plugin", "enable", "kestrove@kestrove", "--scope", "user"}, std::nullopt});
        } else if (const auto* folder = std::get_if<PluginOff::Folder>(&place)) {
            commands.push_back(ToolCommand{
                tool, {"plugin", "enable", "kestrove@kestrove", "--scope", "local"}, fs::path(folder->path)});
        }
    }
    return commands;
}

// Gives nothing on success, else a message for the user. Commands run in order and the first
// failure ends the run, leaving the earlier ones in effect. The parameters are taken by value
// because a coroutine's references could dangle once it is suspended.
Task<std::optional<std::string>> turnOnWith(PluginUpdater updater, PluginAgent agent, PluginOff off, fs::path tool)
{
    const auto commands = off.commands(tool, agent);
    const auto limit = agent == PluginAgent::claudeCode ? claudeTurnOnLimit : updater.timeout;
    const std::string name(rawValue(agent));
    for (const auto& command : commands) {
        ToolOutput output;
        bool ran = false;
        try {
            output = co_await updater.runner->run(command, limit);
            ran = true;
        } catch (const Cancelled&) {
            // Handled ahead of the general case so that a cancelled run reaches the caller instead
            // of being reported as a tool that gave no answer.
            throw;
        } catch (const std::exception&) {
        }
        if (!ran) co_return std::optional<std::string>(name + " didn't answer in time.");
        if (!output.succeeded()) {
            // The tool's own last line is preferred to the general message.
            if (auto line = output.lastLine()) co_return line;
            co_return std::optional<std::string>(name + " couldn't turn it on.");
        }
    }
    co_return std::nullopt;
}

} // namespace

ClaudeFolderSettings ClaudeFolderSettings::read(const std::string& folder)
{
    ClaudeFolderSettings settings;
    settings.path = folder;
    settings.shared = readBytes(fs::path(folder) / ".claude/settings.json");
    settings.local = readBytes(fs::path(folder) / ".claude/settings.local.json");
    if (const auto checkout = mainCheckout(folder))
        settings.checkoutLocal = readBytes(*checkout / ".claude/settings.local.json");
    return settings;
}

// In a linked git worktree ".git" is a file that leads to the repository's common directory, and
// the folder holding that directory is the main checkout.
std::optional<fs::path> ClaudeFolderSettings::mainCheckout(const fs::path& folder)
{
    const fs::path gitEntry = folder / ".git";
    std::error_code error;
    const auto status = fs::status(gitEntry, error);
    // Without a ".git", or with a real directory there, the folder is not a linked worktree.
    if (error || !fs::exists(status) || fs::is_directory(status)) return std::nullopt;
    const auto common = gitCommonDirectory(gitEntry);
    // A common directory of another name, such as that of a bare repository or a submodule, has no
    // main checkout right above it.
    if (!common || standardizedPath(*common).filename() != ".git") return std::nullopt;
    const fs::path checkout = standardizedPath(standardizedPath(*common).parent_path());
    // Both sides are standardized so that two spellings of one folder compare equal.
    if (checkout == standardizedPath(folder)) return std::nullopt;
    return checkout;
}

const fs::path& PluginOff::managedSettingsFile()
{
    static const fs::path file("/etc/claude-code/managed-settings.json");
    return file;
}

std::vector<std::string> PluginOff::candidateFolders(const std::optional<std::string>& claudeUserFile,
                                                     const std::vector<std::string>& linkedFolders)
{
    // The set drops repeated paths and returns them sorted.
    std::set<std::string> folders;
    if (claudeUserFile) {
        const auto root = agentjson::parse(*claudeUserFile);
        const auto* projects = root ? root->member("projects") : nullptr;
        if (projects && projects->asObject()) {
            for (const auto& [path, settings] : *projects->asObject()) {
                // Being listed in the user file is not enough: the folder must also hold the
                // repository marker. Linked folders below need only exist.
                if (pathEntryExists(fs::path(path) / RepositoryFolder::projectFileName)) folders.insert(path);
            }
        }
    }
    for (const auto& path : linkedFolders) {
        if (pathEntryExists(path)) folders.insert(path);
    }
    return {folders.begin(), folders.end()};
}

// Tells three cases apart: on, off, and nothing where the settings are absent, are not JSON or
// lack the key. Callers depend on the third to move on to the next source.
std::optional<bool> PluginOff::enabledValue(const std::optional<std::string>& settings)
{
    if (!settings) return std::nullopt;
    const auto root = agentjson::parse(*settings);
    const auto* plugins = root ? root->member("enabledPlugins") : nullptr;
    const auto* value = plugins ? plugins->member("kestrove@kestrove") : nullptr;
    return value ? value->asBool() : std::nullopt;
}

std::optional<PluginOff> PluginOff::forClaudeCode(const std::optional<std::string>& userSettings,
                                                  const std::optional<std::string>& managedSettings,
                                                  const std::vector<ClaudeFolderSettings>& folders)
{
    // A managed value overrides all the others. On means there is nothing to report; off gives the
    // Organisation place, which canTurnOn refuses.
    if (const auto managed = enabledValue(managedSettings)) {
        if (*managed) return std::nullopt;
        return PluginOff{{Organisation{}}};
    }
    const auto user = ClaudeCodeConfig::pluginEnabled(userSettings);
    if (!user) return std::nullopt;
    if (!*user) return everywhere();

    PluginOff off;
    for (const auto& folder : folders) {
        // The first source with a value decides, from the main checkout's local file through the
        // folder's local file to the shared one. With local on and shared off, the folder counts
        // as on.
        std::optional<bool> value = enabledValue(folder.checkoutLocal);
        if (!value) value = enabledValue(folder.local);
        if (!value) value = enabledValue(folder.shared);
        // An unset optional does not equal false, so a folder without a value is not listed.
        if (value == false) off.places.emplace_back(Folder{folder.path});
    }
    if (off.places.empty()) return std::nullopt;
    return off;
}

std::optional<PluginOff> PluginOff::forCodex(const std::optional<std::string>& configText, bool installed)
{
    if (installed && CodexConfig::pluginEnabled(configText) == false) return everywhere();
    return std::nullopt;
}

// Pending means turned on less than a day ago and not used since. Turned on at 10:00 and last used
// at 9:00 is pending; a use at 10:05 ends it, while one at exactly 10:00 does not.
bool PluginOff::turnOnPending(platform::Instant turnedOnAt, const std::optional<platform::Instant>& lastUsed,
                              platform::Instant now)
{
    if (!(now - turnedOnAt < pendingWindow)) return false;
    return !lastUsed || *lastUsed <= turnedOnAt;
}

std::vector<std::string> PluginOff::folders() const
{
    std::vector<std::string> paths;
    for (const auto& place : places) {
        if (const auto* folder = std::get_if<Folder>(&place)) paths.push_back(folder->path);
    }
    return paths;
}

// A single Organisation place is enough to rule out turning the plugin on.
bool PluginOff::canTurnOn() const
{
    return std::none_of(places.begin(), places.end(),
                        [](const Place& place) { return std::holds_alternative<Organisation>(place); });
}

std::vector<ToolCommand> PluginOff::commands(const fs::path& tool, PluginAgent agent) const
{
    return commandsFor(*this, tool, agent);
}

std::string PluginOff::commandText(PluginAgent agent, std::string_view homePath) const
{
    std::string text;
    // Passes the tool's bare name where turnOn passes a path, so the text reads as a user would
    // type it.
    for (const auto& command : commands(fs::path(std::string(toolName(agent))), agent)) {
        if (!text.empty()) text += "\n";
        // A command tied to a folder gets a "cd" line first, because "--scope local" applies to
        // the folder it runs in.
        if (command.directory)
            text += "cd " + Copy::shellQuotedFolder(abbreviatingHome(command.directory->string(), homePath)) + "\n";
        text += command.executable.string();
        // The arguments are fixed words without blanks, so they are joined unquoted.
        for (const auto& argument : command.arguments)
            text += " " + argument;
    }
    return text;
}

Task<std::optional<std::string>> PluginUpdater::turnOn(PluginAgent agent, PluginOff off, fs::path tool) const
{
    // The task gets its own copy of the updater, so it does not refer back to this object while it
    // waits.
    return turnOnWith(*this, agent, std::move(off), std::move(tool));
}

} // namespace kestrove
