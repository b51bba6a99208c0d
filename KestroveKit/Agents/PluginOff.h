#pragma once

#include "KestroveKit/Agents/ToolRunning.h"
#include "Platform/Time.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrove {

// The raw Claude Code settings of one project folder; a field is absent when its file cannot be read.
struct ClaudeFolderSettings {
    std::string path;
    std::optional<std::string> shared;        // ".claude/settings.json"
    std::optional<std::string> local;         // ".claude/settings.local.json"
    std::optional<std::string> checkoutLocal; // the main checkout's ".claude/settings.local.json" for a linked work tree

    static ClaudeFolderSettings read(const std::string& folder);
    // The main checkout of a linked work tree, when it is another folder.
    static std::optional<std::filesystem::path> mainCheckout(const std::filesystem::path& folder);

    friend bool operator==(const ClaudeFolderSettings&, const ClaudeFolderSettings&) = default;
};

// Where the agent's settings turn the plugin off.
struct PluginOff {
    struct Everywhere {
        friend bool operator==(const Everywhere&, const Everywhere&) = default;
    };
    struct Folder {
        std::string path;
        friend bool operator==(const Folder&, const Folder&) = default;
    };
    // Settings the user's organisation manages: cannot be turned on from here.
    struct Organisation {
        friend bool operator==(const Organisation&, const Organisation&) = default;
    };
    using Place = std::variant<Everywhere, Folder, Organisation>;

    std::vector<Place> places;

    static PluginOff everywhere() { return PluginOff{{Everywhere{}}}; }

    // Claude Code's settings that the organisation manages (the Linux location).
    static const std::filesystem::path& managedSettingsFile();
    // Folders to examine: those in ".claude.json" that hold the project marker, and the linked
    // folders that exist; sorted, each once.
    static std::vector<std::string> candidateFolders(const std::optional<std::string>& claudeUserFile,
                                                     const std::vector<std::string>& linkedFolders);
    // The plugin's boolean in one settings file, if it has one.
    static std::optional<bool> enabledValue(const std::optional<std::string>& settings);
    // None when the plugin is not off anywhere, or when the user settings cannot be read.
    static std::optional<PluginOff> forClaudeCode(const std::optional<std::string>& userSettings,
                                                  const std::optional<std::string>& managedSettings,
                                                  const std::vector<ClaudeFolderSettings>& folders);
    static std::optional<PluginOff> forCodex(const std::optional<std::string>& configText, bool installed);
    // Less than a day after a turn-on from the app, with no use of the agent since.
    static bool turnOnPending(platform::Instant turnedOnAt, const std::optional<platform::Instant>& lastUsed,
                              platform::Instant now);
    // The text to run in a terminal, commands on their own lines.
    std::string commandText(PluginAgent agent, std::string_view homePath) const;

    std::vector<std::string> folders() const;
    bool canTurnOn() const;
    std::vector<ToolCommand> commands(const std::filesystem::path& tool, PluginAgent agent) const;

    friend bool operator==(const PluginOff&, const PluginOff&) = default;
};

} // namespace kestrove
