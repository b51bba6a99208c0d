#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kestrove::platform {

// Looks up an environment variable; an empty result means unset. Tests inject their own.
using EnvironmentLookup = std::function<std::string(const std::string& name)>;

// The process's real environment.
std::string lookUpEnvironment(const std::string& name);

// HOME, else the home folder of the user database's entry for this user.
// Throws std::runtime_error when neither gives an absolute path.
std::filesystem::path homeFolder(const EnvironmentLookup& environment = lookUpEnvironment);

// The per-user folders for settings, data and caches: the XDG variable when it holds an
// absolute path (relative ones are ignored, as the XDG rules ask), else the usual place under
// the home folder (~/.config, ~/.local/share, ~/.cache).
std::filesystem::path configFolder(const EnvironmentLookup& environment = lookUpEnvironment);
std::filesystem::path dataFolder(const EnvironmentLookup& environment = lookUpEnvironment);
std::filesystem::path cacheFolder(const EnvironmentLookup& environment = lookUpEnvironment);

// The name this computer goes by (its host name), for naming things after the machine.
std::string computerName();

} // namespace kestrove::platform
