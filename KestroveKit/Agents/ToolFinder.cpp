/*
 * Searches a fixed list of install folders, then those on PATH, for executables of a given name.
 * The order of the places is the order of the result, and the executable test is a replaceable
 * function, so the search itself never touches the disk.
 */
#include "KestroveKit/Agents/ToolFinder.h"

#include "Platform/Paths.h"

#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace kestrove {

namespace {

// The place must not be empty, since back() is read; candidates skips empty ones.
std::string joined(std::string place, std::string_view name)
{
    while (place.size() > 1 && place.back() == '/')
        place.pop_back();
    if (place.back() != '/') place += '/';
    place += name;
    return place;
}

bool isExecutableFile(const std::string& path)
{
    struct stat info {};
    // The regular-file test is needed because folders usually carry the execute permission too.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

ToolFinder ToolFinder::forCurrentUser()
{
    std::optional<std::string> path;
    if (const char* value = ::getenv("PATH")) path = std::string(value);
    return ToolFinder{platform::homeFolder(), std::move(path), &isExecutableFile};
}

std::vector<std::filesystem::path> ToolFinder::candidates(std::string_view name) const
{
    const std::string homePath = home.string();
    std::vector<std::string> places = {
        homePath + "/.local/bin", homePath + "/.claude/local", "/opt/homebrew/bin", "/usr/local/bin",
        homePath + "/.npm-global/bin", homePath + "/.bun/bin", homePath + "/.volta/bin",
    };
    if (path) {
        std::string_view rest = *path;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            // Empty PATH pieces are skipped, so they never stand for the current folder.
            if (auto piece = rest.substr(0, colon); !piece.empty()) places.emplace_back(piece);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    if (name == "codex") {
        // Where the Codex desktop app carries its own copy.
        places.emplace_back("/Applications/ChatGPT.app/Contents/Resources/codex-cli/bin");
        places.push_back(homePath + "/Applications/ChatGPT.app/Contents/Resources/codex-cli/bin");
    }

    std::vector<std::filesystem::path> found;
    std::set<std::string> seen;
    for (const auto& place : places) {
        if (place.empty()) continue;
        std::string candidate = joined(place, name);
        // Compared after joining, so "/usr/local/bin/" from PATH repeats the fixed
        // "/usr/local/bin" and the earlier place wins.
        if (!seen.insert(candidate).second) continue;
        if (isExecutable && isExecutable(candidate)) found.emplace_back(candidate);
    }
    return found;
}

} // namespace kestrove
