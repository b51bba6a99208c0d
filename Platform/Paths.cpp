/*
 * Finds the current user's folders and the computer's name. The config, data and cache folders
 * share one path: an absolute value from the given lookup wins, otherwise homeFolder tries HOME
 * and then the user database. An empty or relative value counts as no answer at each step, and
 * homeFolder throws when none is left. Nothing is cached or created, so each call looks again.
 */
#include "Platform/Paths.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace kestrove::platform {

namespace fs = std::filesystem;

std::string lookUpEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

namespace {

std::string userDatabaseHome()
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(suggested > 0 ? suggested : 16384));
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // Doubles the buffer while the entry does not fit: from 16384 bytes, six doublings reach
        // the limit of 1048576, after which the lookup gives up with an empty result.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found || !found->pw_dir) return {};
        return found->pw_dir;
    }
}

fs::path xdgFolder(const EnvironmentLookup& environment, const char* variable, const fs::path& underHome)
{
    fs::path configured = environment(variable);
    if (configured.is_absolute()) return configured;
    // Asked only now, so a missing home folder does not matter while the variable holds an
    // absolute path.
    return homeFolder(environment) / underHome;
}

} // namespace

fs::path homeFolder(const EnvironmentLookup& environment)
{
    fs::path home = environment("HOME");
    if (home.is_absolute()) return home;
    home = userDatabaseHome();
    if (home.is_absolute()) return home;
    throw std::runtime_error("cannot find the home folder: HOME is not set and the user database has no entry");
}

fs::path configFolder(const EnvironmentLookup& environment)
{
    return xdgFolder(environment, "XDG_CONFIG_HOME", ".config");
}

fs::path dataFolder(const EnvironmentLookup& environment)
{
    return xdgFolder(environment, "XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path cacheFolder(const EnvironmentLookup& environment)
{
    return xdgFolder(environment, "XDG_CACHE_HOME", ".cache");
}

std::string computerName()
{
    char name[256] = {};
    // One byte is held back from gethostname, so a cut-off name still ends in a zero.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    return name;
}

} // namespace kestrove::platform
