/*
 * Feeds literal JSON and TOML to the readers of two agents' settings and checks what they find,
 * with malformed input among the cases. The readers take text, not paths, so just the plugin cache
 * test needs a folder on disk. The closing tests cover text made for a person to read or paste:
 * the removal command combines the shortened home path and the shell quoting that are tested on
 * their own before it.
 */
#include "AgentTestSupport.h"

#include "KestroveKit/Agents/AgentConfig.h"
#include "KestroveKit/Copy/Copy.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using test::TempFolder;

constexpr const char* server = "https://work.example.com";

TEST(ClaudeCodeConfigTest, FindsHandMadeEntriesForTheServer)
{
    // Letter case in the host, a trailing slash and http in place of https do not stop a match,
    // but a written-out port 443 does. The entry carrying the plugin header with "1" is left out
    // as not hand-made. "badHeaders" stays in, because its headers are an array and so hold no
    // such header. Entries or projects of the wrong JSON type are passed over without spoiling the
    // rest.
    const std::string file = R"({
      "mcpServers": {
        "zeta": {"url": "https://work.example.com/mcp"},
        "alpha": {"url": "https://WORK.example.com/mcp/"},
        "plugin": {"url": "https://work.example.com/mcp/", "headers": {"x-kestrove-plugin": "1"}},
        "port": {"url": "https://work.example.com:443/mcp"},
        "other": {"url": "https://elsewhere.example.com/mcp"},
        "root": {"url": "https://work.example.com/"},
        "text": "https://work.example.com/mcp",
        "badHeaders": {"url": "http://work.example.com/mcp", "headers": ["X-Kestrove-Plugin"]}
      },
      "projects": {
        "/home/ann/zz": {"mcpServers": {"k": {"url": "https://work.example.com/mcp"}}},
        "/home/ann/aa": {"mcpServers": {"b": {"url": "https://work.example.com/mcp"},
                                        "a": {"url": "https://work.example.com/mcp"}}},
        "/home/ann/list": [],
        "/home/ann/none": {}
      }
    })";
    // The order is fixed: entries without a folder first, sorted by name, then folders sorted by
    // path with names sorted inside each. The file lists "zeta" before "alpha" and "b" before "a",
    // so file order would fail here.
    const std::vector<PlainMCPServer> expected = {
        {"alpha", std::nullopt}, {"badHeaders", std::nullopt}, {"zeta", std::nullopt},
        {"a", "/home/ann/aa"},   {"b", "/home/ann/aa"},        {"k", "/home/ann/zz"},
    };
    EXPECT_EQ(ClaudeCodeConfig::plainServers(file, server), expected);
    // Text that does not parse, and a root that is not an object, both give an empty list instead
    // of an exception.
    EXPECT_TRUE(ClaudeCodeConfig::plainServers("{not json", server).empty());
    EXPECT_TRUE(ClaudeCodeConfig::plainServers("[1]", server).empty());
}

TEST(ClaudeCodeConfigTest, PointsAtServerComparesHostPathAndPort)
{
    struct Case {
        const char* entry;
        const char* server;
        bool points;
    };
    // The entry's path must be the server's path plus "/mcp", after one trailing slash is dropped
    // from the server. Scheme and query are ignored. Ports are compared as written, so 443 against
    // no port differs in both directions. An entry with no host matches nothing.
    const Case cases[] = {
        {"https://h/base/mcp", "https://h/base", true},
        {"https://h/base/mcp", "https://h/base/", true},
        {"http://h/mcp", "https://h", true},
        {"https://h:8443/mcp", "https://h:8443", true},
        {"https://h:443/mcp", "https://h", false},
        {"https://h/mcp", "https://h:443", false},
        {"https://h/other/mcp", "https://h/base", false},
        {"/mcp", "https://h", false},
        {"https://h/mcp?x=1", "https://h", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " for " + c.server);
        EXPECT_EQ(ClaudeCodeConfig::pointsAtServer(c.entry, c.server), c.points);
    }
}

TEST(ClaudeCodeConfigTest, InstalledVersionAndEnabledFlag)
{
    using ClaudeCodeConfig::installedPluginVersion;
    // The first install has no version, so the search goes on to the second.
    EXPECT_EQ(installedPluginVersion(R"({"plugins": {"kestrove@kestrove": [{"scope": "user"}, {"version": "1.4.0"}]}})"),
              "1.4.0");
    // When "plugins" is not an object, the plugin's key is looked up in the root object instead.
    EXPECT_EQ(installedPluginVersion(R"({"plugins": [], "kestrove@kestrove": [{"version": "2.0"}]})"), "2.0");
    // A numeric version and an item that is no object are both skipped, which leaves nothing to
    // return.
    EXPECT_EQ(installedPluginVersion(R"({"plugins": {"kestrove@kestrove": [{"version": 2}, "x"]}})"), std::nullopt);
    EXPECT_EQ(installedPluginVersion(R"({"plugins": {"kestrove@kestrove": {"version": "1"}}})"), std::nullopt);
    EXPECT_EQ(installedPluginVersion("garbage"), std::nullopt);

    using ClaudeCodeConfig::pluginEnabled;
    struct Case {
        std::optional<std::string> bytes;
        std::optional<bool> expected;
    };
    // An absent answer means the settings could not be understood, while false means the plugin is
    // not switched on. A missing file is therefore false, but "null" parses as JSON and still
    // gives no answer, since its root is not an object. Just the boolean true enables; the string
    // "true" does not.
    const Case cases[] = {
        {std::nullopt, false},
        {"{}", false},
        {"null", std::nullopt},
        {"{oops", std::nullopt},
        {R"({"enabledPlugins": []})", false},
        {R"({"enabledPlugins": {"kestrove@kestrove": "true"}})", false},
        {R"({"enabledPlugins": {"kestrove@kestrove": false}})", false},
        {R"({"enabledPlugins": {"kestrove@kestrove": true}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.value_or("(no file)"));
        EXPECT_EQ(pluginEnabled(c.bytes), c.expected);
    }
}

TEST(CodexConfigTest, ReadsTheEnabledKeyOfThePluginsTable)
{
    struct Case {
        std::optional<std::string> text;
        std::optional<bool> expected;
    };
    // Without the plugin's table there is no answer at all. With it, the plugin counts as enabled
    // unless a bare false is given, so the quoted "false" reads as true. The next table header
    // ends the search, which is why a false under [other] has no effect. The row with tabs and
    // carriage returns also holds a line with no key and a line with no value, and both are passed
    // over before the real setting is found.
    const Case cases[] = {
        {"[ plugins . \"kestrove@kestrove\" ]\nenabled = false # turned off\n", false},
        {"[plugins.\"kestrove@kestrove\"]\nenabled = \"false\"\n", true},
        {"[plugins.\"kestrove@kestrove\"]\n", true},
        {"model = \"o3\"\n", std::nullopt},
        {"[other]\nenabled = false\n", std::nullopt},
        {"[plugins.\"kestrove@kestrove\"]\n[other]\nenabled = false\n", true},
        {"# [plugins.\"kestrove@kestrove\"]\nenabled = false\n", std::nullopt},
        {"[plugins.'kestrove@kestrove']\nenabled = false\n", std::nullopt},
        {"\t[plugins.\"kestrove@kestrove\"]\r\n= false\nenabled\n  enabled=false\r\n", false},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(no file)"));
        EXPECT_EQ(CodexConfig::pluginEnabled(c.text), c.expected);
    }
}

TEST(CodexConfigTest, CacheCountsOnlyVisibleEntries)
{
    TempFolder home;
    EXPECT_FALSE(CodexConfig::hasCachedPlugin(home.path()));
    // A dot file makes the cache folder exist without making a plugin present.
    home.write(".codex/plugins/cache/kestrove/kestrove/.DS_Store", "");
    EXPECT_FALSE(CodexConfig::hasCachedPlugin(home.path()));
    // Writing the file also creates the version folder, and that folder is the visible entry that
    // counts.
    home.write(".codex/plugins/cache/kestrove/kestrove/1.2.0/plugin.json", "{}");
    EXPECT_TRUE(CodexConfig::hasCachedPlugin(home.path()));
    EXPECT_EQ(CodexConfig::configFile("/home/ann"), "/home/ann/.codex/config.toml");
    EXPECT_EQ(ClaudeCodeConfig::settingsFile("/home/ann"), "/home/ann/.claude/settings.json");
}

TEST(AgentTextTest, AbbreviatingHomeAndQuotingFolders)
{
    // Home is replaced just at a folder boundary, so a sibling folder whose name merely begins
    // with the home folder's name is left whole. An empty home shortens nothing.
    EXPECT_EQ(abbreviatingHome("/home/ann/src/app", "/home/ann"), "~/src/app");
    EXPECT_EQ(abbreviatingHome("/home/ann", "/home/ann"), "~");
    EXPECT_EQ(abbreviatingHome("/home/anna/src", "/home/ann"), "/home/anna/src");
    EXPECT_EQ(abbreviatingHome("/srv/x", ""), "/srv/x");

    struct Case {
        const char* text;
        const char* quoted;
    };
    // A leading "~/" stays outside the quotes because a shell does not expand a quoted tilde;
    // "~user" is not that form and is quoted whole. A single quote is written by closing the
    // quotes, adding an escaped quote and opening them again, so it's becomes 'it'\''s'. Text of
    // plain path characters is left unquoted.
    const Case cases[] = {
        {"/home/ann/src/my-app_2.0", "/home/ann/src/my-app_2.0"},
        {"~/My Work", "~/'My Work'"},
        {"~/ok", "~/ok"},
        {"a;rm -rf ~", "'a;rm -rf ~'"},
        {"x&y|z", "'x&y|z'"},
        {"it's", "'it'\\''s'"},
        {"$(id)`id`", "'$(id)`id`'"},
        {"tab\there", "'tab\there'"},
        {"~user/x", "'~user/x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Copy::shellQuotedFolder(c.text), c.quoted);
    }
}

TEST(PlainMCPServerTest, RemovalTextAndIdentity)
{
    const PlainMCPServer user{"kestrove", std::nullopt};
    EXPECT_EQ(user.removeCommandText("/home/ann"), "claude mcp remove kestrove --scope user");
    // The id joins the folder, or "~user" when there is none, to the name, so the same name in two
    // places gives two ids.
    EXPECT_EQ(user.id(), "~user|kestrove");
    EXPECT_EQ(user.scope(), "user");
    const PlainMCPServer folder{"my server;x", "/home/ann/My Work"};
    // A local entry belongs to a folder, so the command first changes to it. The folder is
    // shortened before it is quoted, which keeps the tilde outside the quotes.
    EXPECT_EQ(folder.removeCommandText("/home/ann"),
              "cd ~/'My Work'\nclaude mcp remove 'my server;x' --scope local");
    EXPECT_EQ(folder.id(), "/home/ann/My Work|my server;x");
    EXPECT_EQ(folder.scope(), "local");
}

} // namespace
} // namespace kestrove
