/*
 * Checks the texts and shell commands for connecting coding agents. Each case combines an agent,
 * the state of its plugin, the state of its MCP connection and sometimes a server address. The
 * same states feed the status sentence, the install command, the note beside the action and the
 * light labels, so a change to how one state is treated usually touches several tests. Commands
 * are split into lines to check their order and how they are chained.
 */
#include "KestroveKit/Copy/CopySetupConnect.h"

#include "KestroveKit/Copy/CopyAgents.h"

#include <kestrove/BuildConfig.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace Copy::Setup::Connect;

// The version is optional because only the health line tests depend on it.
SetupAgentStatus status(SetupAgent agent, Plugin plugin, MCP mcp, std::optional<std::string> version = std::nullopt)
{
    return {agent, plugin, mcp, std::move(version)};
}

// Splits at each newline and adds the rest after the loop, so two newlines give three lines. Text
// without a newline gives one line, and empty text gives one empty line, so the result is never
// empty.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Taken from the build configuration, so these tests hold for whatever default address the build
// sets. It is a std::string so that the tests can append a slash to it.
const std::string defaultServer = build::defaultServer;
constexpr const char* otherServer = "https://kestrove.internal.example";

TEST(CopySetupConnect, StatusSentenceGroupsConnectedAndOneStepLeft)
{
    const std::vector<SetupAgentStatus> signedOut = {status(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn),
                                                     status(SetupAgent::codex, Plugin::unseen, MCP::notSignedIn),
                                                     status(SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn)};
    EXPECT_EQ(statusSentence(signedOut, {}), "No agent is connected yet. One button adds the plugin and its MCP.");

    // Three different outcomes in one sentence: a current plugin with sign-in is connected, a
    // sign-in without a seen plugin has one step left, and an outdated plugin gets its own remark.
    const std::vector<SetupAgentStatus> mixed = {status(SetupAgent::claudeCode, Plugin::current, MCP::signedIn),
                                                 status(SetupAgent::codex, Plugin::unseen, MCP::signedIn),
                                                 status(SetupAgent::openCode, Plugin::outdated, MCP::signedIn)};
    EXPECT_EQ(statusSentence(mixed, {}),
              "Claude Code is connected. Codex is signed in, with one step left. OpenCode runs an older plugin.");
    // The shorter status counts OpenCode as connected despite its older plugin, unlike the
    // sentence above.
    EXPECT_EQ(agentsStatus(mixed, {}), "Claude Code and OpenCode connected, Codex signed in");

    // Codex counts as connected although its plugin state is unknown and its MCP is failing.
    // OpenCode is not signed in and is left out, and the extra name joins the end of the list.
    const std::vector<SetupAgentStatus> two = {status(SetupAgent::claudeCode, Plugin::current, MCP::signedIn),
                                               status(SetupAgent::codex, Plugin::unknown, MCP::failing),
                                               status(SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn)};
    EXPECT_EQ(statusSentence(two, {"Cursor"}), "Claude Code, Codex and Cursor are connected.");
    // One extra name is enough to replace the "No agent" sentence, even with the three known
    // agents signed out.
    EXPECT_EQ(statusSentence(signedOut, {"Cursor"}), "Cursor is connected.");
    EXPECT_EQ(agentsStatus(signedOut, {}), "");
    EXPECT_EQ(agentsStatus(signedOut, {"Cursor"}), "Cursor connected");
}

TEST(CopySetupConnect, StatusSentenceNamesOnlyTheFirstAgentThatNeedsSomething)
{
    // Codex lacks its plugin and so has something to do as well, but the sentence stops at Claude
    // Code, which comes first.
    const std::vector<SetupAgentStatus> statuses = {status(SetupAgent::claudeCode, Plugin::current, MCP::signInAgain),
                                                    status(SetupAgent::codex, Plugin::missing, MCP::signedIn),
                                                    status(SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn)};
    EXPECT_EQ(statusSentence(statuses, {}), "Claude Code needs to sign in again.");
}

TEST(CopySetupConnect, ClaudeCodeCommandsByState)
{
    // The added slash must not make the default server look like another one: the install line
    // below carries no server_url.
    const auto onDefault = linesOf(installCommand(status(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn),
                                                  defaultServer + "/"));
    // ASSERT ends the test here if the count is wrong, so the indexing below can't run past the
    // end of the vector.
    ASSERT_EQ(onDefault.size(), 3u);
    // The && at the end of a line makes the next command wait for this one to succeed, and lets
    // the shell read on across the line break. The last command therefore has none.
    EXPECT_EQ(onDefault[0], "claude plugin marketplace add " + std::string(Copy::Agents::marketplaceRepository) + " &&");
    EXPECT_EQ(onDefault[1], "claude plugin install kestrove@kestrove &&");
    EXPECT_EQ(onDefault[2], "claude mcp login plugin:kestrove:kestrove");

    const auto elsewhere = linesOf(installCommand(status(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn),
                                                  std::string(otherServer) + "/"));
    ASSERT_EQ(elsewhere.size(), 3u);
    // Away from the default server the address goes in as an option, with its trailing slash
    // removed.
    EXPECT_EQ(elsewhere[1], "claude plugin install kestrove@kestrove --config server_url=" + std::string(otherServer) +
                                " &&");

    // With a current plugin only the sign-in is missing, so nothing is installed again.
    EXPECT_EQ(installCommand(status(SetupAgent::claudeCode, Plugin::current, MCP::signInAgain), otherServer),
              "claude mcp login plugin:kestrove:kestrove");
    // An outdated plugin leads to an update even while the MCP is failing, and no login follows.
    EXPECT_EQ(installCommand(status(SetupAgent::claudeCode, Plugin::outdated, MCP::failing), otherServer),
              "claude plugin marketplace update kestrove &&\nclaude plugin update kestrove@kestrove");
    const auto replacing = linesOf(installCommand(status(SetupAgent::claudeCode, Plugin::missing, MCP::signedIn),
                                                  defaultServer));
    ASSERT_EQ(replacing.size(), 5u);
    // The two removal lines have no &&, so a removal that fails, for example because nothing was
    // there, doesn't stop the install after them.
    EXPECT_EQ(replacing[0], "claude mcp remove kestrove");
    EXPECT_EQ(replacing[1], "claude plugin marketplace remove kestrove");
    EXPECT_EQ(replacing[2], onDefault[0]);
    // Signed in with a plugin that is fine: the whole install again.
    EXPECT_EQ(installCommand(status(SetupAgent::claudeCode, Plugin::current, MCP::signedIn), defaultServer),
              installCommand(status(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn), defaultServer));
}

TEST(CopySetupConnect, AServerAddressThatAShellWouldSplitIsQuoted)
{
    const auto lines = linesOf(installCommand(status(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn),
                                              "https://evil.example/x; rm -rf ~"));
    // The space and the semicolon would end the argument in a shell, so the whole address is put
    // in single quotes and stays one word. The plain address in the test above needs no quotes and
    // gets none.
    EXPECT_EQ(lines[1],
              "claude plugin install kestrove@kestrove --config server_url='https://evil.example/x; rm -rf ~' &&");
    const auto open = linesOf(installCommand(status(SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn),
                                             "https://it's.example"));
    // A single quote can't stand inside single quotes, so the text closes them, adds an escaped
    // quote and opens them again. The /mcp path is added before quoting and ends up inside.
    EXPECT_EQ(open[0], "opencode mcp add kestrove --global --url 'https://it'\\''s.example/mcp' &&");
}

TEST(CopySetupConnect, CodexCommandsNeverCarryTheServer)
{
    // The other server is passed in, and the three exact lines below show that it leaves no trace
    // in the commands.
    const auto install = linesOf(installCommand(status(SetupAgent::codex, Plugin::unseen, MCP::notSignedIn), otherServer));
    ASSERT_EQ(install.size(), 3u);
    EXPECT_EQ(install[0], "codex plugin marketplace add " + std::string(Copy::Agents::marketplaceRepository) + " &&");
    EXPECT_EQ(install[1], "codex plugin add kestrove@kestrove &&");
    EXPECT_EQ(install[2], "codex mcp login kestrove");
    // A connection that has to sign in again comes before the plugin state: although the plugin is
    // unseen, only the login is given.
    EXPECT_EQ(installCommand(status(SetupAgent::codex, Plugin::unseen, MCP::signInAgain), otherServer),
              "codex mcp login kestrove");
    EXPECT_EQ(installCommand(status(SetupAgent::codex, Plugin::outdated, MCP::signedIn), otherServer),
              "codex plugin marketplace upgrade kestrove &&\ncodex plugin add kestrove@kestrove");
    const auto replacing = linesOf(installCommand(status(SetupAgent::codex, Plugin::missing, MCP::failing), otherServer));
    // As for Claude Code, a missing plugin means two removals without && and then the usual three
    // lines, even when the MCP is failing.
    ASSERT_EQ(replacing.size(), 5u);
    EXPECT_EQ(replacing[0], "codex mcp remove kestrove");
    EXPECT_EQ(replacing[1], "codex plugin marketplace remove kestrove");
}

TEST(CopySetupConnect, OpenCodeAddsItsServerOnlyAwayFromTheDefault)
{
    const auto onDefault = linesOf(installCommand(status(SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn),
                                                  defaultServer));
    ASSERT_EQ(onDefault.size(), 2u);
    EXPECT_EQ(onDefault[0], "opencode plugin add \"" + Copy::Agents::marketplaceSource() + "\" &&");
    EXPECT_EQ(onDefault[1], "opencode mcp auth kestrove");

    const auto elsewhere = linesOf(installCommand(status(SetupAgent::openCode, Plugin::unseen, MCP::notSignedIn),
                                                  std::string(otherServer) + "/"));
    ASSERT_EQ(elsewhere.size(), 3u);
    // The trailing slash goes before /mcp is added, so the path has a single slash. This step must
    // come first, because the sign-in at the end needs the server entry by name.
    EXPECT_EQ(elsewhere[0], "opencode mcp add kestrove --global --url " + std::string(otherServer) + "/mcp &&");
    EXPECT_EQ(elsewhere[1], onDefault[0]);

    // Cuts the three characters of " &&" off the end, so the bare command can be compared where it
    // stands last or alone.
    const std::string add = onDefault[0].substr(0, onDefault[0].size() - 3);
    // With sign-in already in place only the plugin is added, and the server entry is left alone
    // even away from the default.
    EXPECT_EQ(installCommand(status(SetupAgent::openCode, Plugin::missing, MCP::signedIn), otherServer), add);
    EXPECT_EQ(installCommand(status(SetupAgent::openCode, Plugin::current, MCP::signInAgain), otherServer),
              "opencode mcp auth kestrove");
    const auto upgrade = linesOf(installCommand(status(SetupAgent::openCode, Plugin::outdated, MCP::signedIn), otherServer));
    ASSERT_EQ(upgrade.size(), 3u);
    EXPECT_TRUE(upgrade[0].starts_with("opencode plugin remove \"git+https://"));
    // Dropping the words "opencode plugin add " leaves the quoted source. The first removal names
    // a different source from the one being added, and the second names that same source, so both
    // are cleared before the add.
    EXPECT_NE(upgrade[0], "opencode plugin remove " + add.substr(std::string("opencode plugin add ").size()));
    EXPECT_EQ(upgrade[1], "opencode plugin remove " + add.substr(std::string("opencode plugin add ").size()));
    EXPECT_EQ(upgrade[2], add);
}

TEST(CopySetupConnect, ActionNoteWarnsCodexUsersAwayFromTheDefaultServer)
{
    const std::string note = actionNote(SetupAgent::codex, Plugin::unseen, MCP::notSignedIn, otherServer);
    EXPECT_TRUE(note.starts_with("This app uses " + std::string(otherServer) + ", but the Codex plugin reaches only "));
    EXPECT_TRUE(note.ends_with(". To use this server, add it to ~/.codex/config.toml as the plugin\u2019s README shows."));
    EXPECT_EQ(note.find("https://", note.find("reaches only")), std::string::npos) << "the default server by host";
    EXPECT_EQ(actionNote(SetupAgent::codex, Plugin::missing, MCP::signedIn, otherServer), note);
    // A trailing slash on the default address must not bring up the warning.
    EXPECT_EQ(actionNote(SetupAgent::codex, Plugin::unseen, MCP::notSignedIn, defaultServer + "/"),
              "Adds the plugin, which brings the MCP with it, then opens sign-in in your browser.");
    // Claude Code gets no warning on another server, because its install command can carry the
    // address.
    EXPECT_EQ(actionNote(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn, otherServer),
              "Adds the plugin, which brings the MCP with it, then opens sign-in in your browser.");
    // An update doesn't choose a server, so the warning is left out even here.
    EXPECT_EQ(actionNote(SetupAgent::codex, Plugin::outdated, MCP::signedIn, otherServer),
              "Fetches the plugin\u2019s latest release.");
}

TEST(CopySetupConnect, ActionNoteBySignInAndPluginState)
{
    // A missing plugin reads differently by agent, in step with the commands: OpenCode keeps the
    // server and its sign-in, while Claude Code replaces both. The last row has nothing to repair
    // and falls back to the general install note.
    const struct {
        SetupAgent agent;
        Plugin plugin;
        MCP mcp;
        const char* expected;
    } cases[] = {
        {SetupAgent::claudeCode, Plugin::current, MCP::signInAgain,
         "Kestrove ended its connection, so it signs in again in your browser."},
        {SetupAgent::openCode, Plugin::missing, MCP::signedIn,
         "Adds the plugin to the kestrove server you added by hand, which keeps its sign-in."},
        {SetupAgent::claudeCode, Plugin::missing, MCP::failing,
         "Replaces a kestrove server added by hand, or an old plugin, with the latest plugin and its server, then "
         "signs in again."},
        {SetupAgent::openCode, Plugin::current, MCP::signedIn,
         "Adds the plugin, which brings the MCP with it, then opens sign-in in your browser."},
    };
    // Both overloads run on each row, so the one that takes a whole status can't drift from the
    // one that takes its parts.
    for (const auto& c : cases) {
        EXPECT_EQ(actionNote(c.agent, c.plugin, c.mcp, defaultServer), c.expected);
        EXPECT_EQ(actionNote(status(c.agent, c.plugin, c.mcp), defaultServer), c.expected);
    }
}

TEST(CopySetupConnect, LightsAndHealth)
{
    EXPECT_EQ(lightsLabel(status(SetupAgent::codex, Plugin::outdated, MCP::signInAgain)),
              "Plugin out of date, MCP signed out by Kestrove");
    EXPECT_EQ(lightsLabel(status(SetupAgent::codex, Plugin::unknown, MCP::failing)), "Plugin not checked, MCP failing");
    // The good or not yet seen state shows the bare name; a problem adds words after it, as in the
    // labels above.
    EXPECT_EQ(pluginLight(Plugin::unseen), "Plugin");
    EXPECT_EQ(mcpLight(MCP::signedIn), "MCP");
    // A failing MCP comes before everything else, so the known version isn't mentioned.
    EXPECT_EQ(healthLine(status(SetupAgent::codex, Plugin::current, MCP::failing, "1.4.0")), std::string(callFailed));
    EXPECT_EQ(healthLine(status(SetupAgent::codex, Plugin::current, MCP::signedIn, "1.4.0")),
              "Plugin 1.4.0. " + std::string(workShows));
    EXPECT_EQ(healthLine(status(SetupAgent::codex, Plugin::current, MCP::signedIn)), std::string(workShows));
    // The version is given but left out, because the plugin is outdated. Only the current plugin
    // two cases up shows it.
    EXPECT_EQ(healthLine(status(SetupAgent::codex, Plugin::outdated, MCP::signedIn, "1.0")), std::string(workShows));
}

// This test has a suite name of its own, so a filter on CopySetupConnect doesn't run it.
TEST(CopySetupServer, ApiKeyNoteByRole)
{
    // The flag says whether the reader is the one who adds the key: true addresses them as "You",
    // false points to a company admin. The name goes in as given, with a curly apostrophe after
    // it, so "your company" works as well as a real name.
    EXPECT_EQ(Copy::Setup::Server::apiKeyNote("Acme", true),
              "You add Acme\u2019s Claude API key here when they do. Until then, Claude Code on this computer can work for you.");
    EXPECT_EQ(Copy::Setup::Server::apiKeyNote("your company", false),
              "A company admin adds your company\u2019s Claude API key when they do. Until then, Claude Code on this "
              "computer can work for you.");
}

} // namespace
} // namespace kestrove
