#pragma once

#include "internal/recording/Store.h"

#include <kestrove/BuildConfig.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove::recording {

// Where the hook looks for the app's bundled tool when kestrove is not on the PATH. Blocks written
// with another path (an earlier version's) are found by their markers and replaced whole.
inline constexpr std::string_view AppToolPath = build::appToolPath;
inline constexpr std::string_view StartMarker = "# >>> Kestrove: records what you push (kestrove setup --remove takes this out)";
inline constexpr std::string_view EndMarker = "# <<< Kestrove";

// Where the hook block goes, or would go.
struct HookPlace {
    std::string Path;
    std::string Kind;  // "hooks", "hooks_path", "husky", "lefthook", "template" or "manual"
    bool Tracked = false;
    std::string Why;  // for "manual": "link", "not_shell" or "lefthook"
};

// The text with a backslash before every backslash, double quote, dollar sign and backquote.
std::string quoteForSh(std::string_view text);
// The line that runs the tool; the shared form names no path of this computer.
std::string HookLine(const std::string& tool);
std::string SharedHookLine();
// The personal block, three lines, each ending in a line feed.
std::string HookBlock(const std::string& tool);
// The two lines of the lefthook command, from "    kestrove:" on.
std::string LefthookCommand(const std::string& tool);

bool shellScript(std::string_view text);
// The text with the block placed or replaced; `removeBlock` cuts it out.
std::string placeBlock(std::string_view text, std::string_view block);
std::optional<std::pair<std::size_t, std::size_t>> span(std::string_view text);
std::string removeBlock(std::string_view text);

HookPlace InstallHook(const gitx::Context& ctx, const gitx::Repo& repo, const std::string& tool);
// A "manual" place and true when installing would leave the hook alone.
std::pair<HookPlace, bool> LeftToPerson(const gitx::Context& ctx, const gitx::Repo& repo);
HookPlace InstallTemplate(const gitx::Context& ctx, const Store& store, const std::string& tool,
                          const std::filesystem::path& home);
std::vector<std::string> HookFiles(const gitx::Context& ctx, const gitx::Repo& repo);
// Takes the block out of the repository's hook files, except those `shared` names; answers the
// shared files that still hold it. Throws on a failure to read or write.
std::vector<std::string> RemoveHook(const gitx::Context& ctx, const gitx::Repo& repo,
                                    const std::function<bool(const std::string&)>& shared);
bool trackedHookRuns(const std::function<bool(const std::string&)>& onPath, const std::string& appTool);

} // namespace kestrove::recording
