#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// Every copy of an agent's tool on this computer, in a fixed order of preference. Only looks.
struct ToolFinder {
    std::filesystem::path home;
    std::optional<std::string> path; // a PATH value searched after the fixed places
    // Whether an executable file is at a path; called from any thread.
    std::function<bool(const std::string&)> isExecutable;

    // The finder over this user's home folder and this process's PATH.
    static ToolFinder forCurrentUser();

    // The executables of that name, in search order, each path text once.
    std::vector<std::filesystem::path> candidates(std::string_view name) const;
};

} // namespace kestrove
