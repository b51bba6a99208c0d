/*
 * Checks how the config, data, cache and home folders are worked out from environment variables,
 * and that the computer name matches the host name. The folder functions take the lookup as an
 * argument, so most cases use a map and leave the real environment alone.
 */
#include "Platform/Paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

using namespace kestrove::platform;
namespace fs = std::filesystem;

namespace {

// A name not in the map gives an empty string, so unset and empty variables look the same to the
// caller. The map moves into the returned function, which therefore does not depend on the
// argument's lifetime.
EnvironmentLookup environmentOf(std::map<std::string, std::string> variables)
{
    return [variables = std::move(variables)](const std::string& name) {
        auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
}

TEST(Paths, FoldersFollowXdgVariablesElseFallUnderHome)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        fs::path config, data, cache;
    };
    // Each variable is judged on its own: in the last case the empty and the relative one fall
    // back under HOME, while the absolute "/x/cache" is still used.
    const Case cases[] = {
        {"home only", {{"HOME", "/home/ada"}}, "/home/ada/.config", "/home/ada/.local/share", "/home/ada/.cache"},
        {"all set",
         {{"HOME", "/home/ada"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/k"}},
         "/c", "/d", "/k"},
        {"empty and relative ignored",
         {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "relative/data"}, {"XDG_CACHE_HOME", "/x/cache"}},
         "/h/.config", "/h/.local/share", "/x/cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto environment = environmentOf(c.variables);
        EXPECT_EQ(configFolder(environment), c.config);
        EXPECT_EQ(dataFolder(environment), c.data);
        EXPECT_EQ(cacheFolder(environment), c.cache);
    }
}

TEST(Paths, HomeWithoutUsableHomeVariableComesFromTheUserDatabase)
{
    struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // Copied into a path at once, because getpwuid returns storage that a later call may
    // overwrite.
    const fs::path expected = entry->pw_dir;

    EXPECT_EQ(homeFolder(environmentOf({{"HOME", "/somewhere/else"}})), "/somewhere/else");
    EXPECT_EQ(homeFolder(environmentOf({})), expected);
    EXPECT_EQ(homeFolder(environmentOf({{"HOME", "not/absolute"}})), expected);
    EXPECT_EQ(configFolder(environmentOf({})), expected / ".config");
}

TEST(Paths, DefaultLookupReadsTheRealEnvironment)
{
    ::setenv("KESTROVE_PATHS_TEST", "value", 1);
    EXPECT_EQ(lookUpEnvironment("KESTROVE_PATHS_TEST"), "value");
    ::unsetenv("KESTROVE_PATHS_TEST");
    EXPECT_EQ(lookUpEnvironment("KESTROVE_PATHS_TEST"), "");
}

TEST(Paths, ComputerNameIsTheHostName)
{
    struct utsname names {};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(computerName(), names.nodename);
}

} // namespace
