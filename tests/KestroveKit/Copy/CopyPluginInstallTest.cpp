/*
 * Pins the exact English that the plugin install, update and enable builders return, by passing
 * literal inputs and comparing mostly whole strings. A change of wording, plural or punctuation in
 * a builder therefore needs the same change here. Inputs come in two shapes: the Copy namespace's
 * own PlainServer and OffPlaces, and tooling-like structs declared further down, which check that
 * the builders also take foreign record types. The home folder is passed in as an argument, so
 * shortening a path to ~ does not depend on the machine that runs the tests. The tests share no
 * mutable state and can run in any order.
 */
#include "KestroveKit/Copy/CopyPluginInstall.h"

#include "KestroveKit/Copy/CopySetupConnect.h"

#include <kestrove/BuildConfig.h>

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using Need = SetupAgentStatus::Need;

TEST(CopyPluginInstall, ActionTitleByNeed)
{
    // Four needs, install, addPlugin, firstCall and nothing, lead to the same install title with
    // the agent's name in it. The titles for updatePlugin and signInAgain leave the agent out,
    // which is why signInAgain appears with two agents and one expected text.
    const struct {
        Need need;
        const char* agent;
        const char* expected;
    } cases[] = {
        {Need::install, "Claude Code", "Install for Claude Code"},
        {Need::addPlugin, "Codex", "Install for Codex"},
        {Need::firstCall, "Codex", "Install for Codex"},
        {Need::nothing, "Codex", "Install for Codex"},
        {Need::updatePlugin, "Codex", "Update the plugin"},
        {Need::signInAgain, "Claude Code", "Sign in again"},
        {Need::signInAgain, "Codex", "Sign in again"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::PluginInstall::actionTitle(c.need, c.agent), c.expected) << c.agent;
}

// The general sentence needs three things at once: a plugin that is unseen, an MCP that is not
// signed in, and the default server. Otherwise the note has to be the one the Connect copy gives.
TEST(CopyPluginInstall, InstallNoteGeneralisesOnlyTheFreshInstallNote)
{
    using Plugin = SetupAgentStatus::Plugin;
    using MCP = SetupAgentStatus::MCP;
    const std::string general =
        "Adds the plugin on this computer, which brings the MCP with it, then opens sign-in in your browser.";
    // Sets just the three fields these notes are tested on and leaves the rest of the status at
    // its defaults.
    auto status = [](SetupAgent agent, Plugin plugin, MCP mcp) {
        SetupAgentStatus s;
        s.agent = agent;
        s.plugin = plugin;
        s.mcp = mcp;
        return s;
    };
    // Read from the build configuration rather than written out, so the test holds for a build
    // with another default server.
    const std::string defaultServer = build::defaultServer;
    EXPECT_EQ(Copy::PluginInstall::installNote(status(SetupAgent::claudeCode, Plugin::unseen, MCP::notSignedIn),
                                               defaultServer),
              general);
    // A trailing slash must not make the default server look like a different one, so this expects
    // the same general sentence as the call above.
    EXPECT_EQ(Copy::PluginInstall::installNote(status(SetupAgent::codex, Plugin::unseen, MCP::notSignedIn),
                                               defaultServer + "/"),
              general);
    // The first entry is the same fresh state that gave the general sentence above. Here only the
    // server differs, which shows that the server alone is enough to switch the note.
    const SetupAgentStatus others[] = {
        status(SetupAgent::codex, Plugin::unseen, MCP::notSignedIn),
        status(SetupAgent::claudeCode, Plugin::outdated, MCP::signedIn),
        status(SetupAgent::claudeCode, Plugin::current, MCP::signInAgain),
    };
    for (const SetupAgentStatus& s : others) {
        const std::string note = Copy::PluginInstall::installNote(s, "https://work.example.org");
        // Both checks are needed. Equality ties the note to the Connect copy, and the inequality
        // below fails if that copy itself came to return the general sentence, which equality
        // alone would let through.
        EXPECT_EQ(note, Copy::Setup::Connect::actionNote(s, "https://work.example.org"));
        EXPECT_NE(note, general);
    }
}

// Calls each builder with and without a version. When the version is missing, the words around it
// must go too, so no double space, empty brackets or stray "to" is left behind.
TEST(CopyPluginInstall, OptionalVersionsAppearOnlyWhenGiven)
{
    using namespace Copy::PluginUpdate;
    // Here the missing version changes the verb as well: the row "turns current" without one and
    // "shows 1.4.0" with one.
    EXPECT_EQ(quitEverySession("Codex", std::nullopt),
              "Quit every Codex session and start it again. This row turns current after Codex's next call to "
              "Kestrove.");
    EXPECT_EQ(quitEverySession("Codex", "1.4.0"),
              "Quit every Codex session and start it again. This row shows 1.4.0 after Codex's next call to "
              "Kestrove.");
    EXPECT_EQ(canUpdate("Claude Code", std::nullopt),
              "Kestrove can update it for you. Claude Code needs a restart after.");
    EXPECT_EQ(canUpdate("Claude Code", "2.0"),
              "Kestrove can update it to 2.0 for you. Claude Code needs a restart after.");
    // The escape is the single ellipsis character, so three typed dots would not match.
    EXPECT_EQ(updatingTo(std::nullopt), "Updating the Kestrove plugin\u2026");
    EXPECT_EQ(updatingTo("2.0"), "Updating the Kestrove plugin to 2.0\u2026");
    EXPECT_EQ(updated(std::nullopt), "Updated on this computer");
    EXPECT_EQ(updated("2.0"), "Updated to 2.0 on this computer");
    // The version stands in brackets with its own leading space, and both vanish together in the
    // nullopt case below.
    EXPECT_EQ(codexCannotUpdate("0.9"),
              "The Codex on this computer (0.9) has no plugin command, so Kestrove can't update it for you.");
    EXPECT_EQ(codexCannotUpdate(std::nullopt),
              "The Codex on this computer has no plugin command, so Kestrove can't update it for you.");
    // The same opening as codexCannotUpdate, but it stops before the clause about updating and has
    // no final full stop.
    EXPECT_EQ(Copy::PluginInstall::codexHasNoPluginCommand(std::string("0.9")),
              "The Codex on this computer (0.9) has no plugin command");
}

TEST(CopyPluginInstall, PlainServersNoteBySubject)
{
    using Copy::PluginUpdate::PlainServer;
    const std::string home = "/Users/ann";
    // A server without a folder is described as being there "for every folder". With a folder, as
    // in the next case, the path is named and shortened against home: /Users/ann/code/shop becomes
    // ~/code/shop.
    EXPECT_EQ(Copy::PluginUpdate::plainServersNote({PlainServer{"kestrove", std::nullopt}}, "1.2.0", home),
              "The plugin is installed (1.2.0), but Claude Code also has a plain kestrove server for every folder. "
              "Its calls don't name the plugin, so Kestrove counts it as missing. Removing that server leaves the "
              "plugin's own connection.");
    EXPECT_EQ(Copy::PluginUpdate::plainServersNote({PlainServer{"ks", "/Users/ann/code/shop"}}, "1.2.0", home),
              "The plugin is installed (1.2.0), but Claude Code also has a plain ks server for the folder "
              "~/code/shop. Its calls don't name the plugin, so Kestrove counts it as missing. Removing that server "
              "leaves the plugin's own connection.");
    // With two servers the names a and b and the folder /srv/x drop out in favour of a count, and
    // the pronouns turn plural: "Their calls" and "Removing them".
    EXPECT_EQ(Copy::PluginUpdate::plainServersNote({PlainServer{"a", std::nullopt}, PlainServer{"b", "/srv/x"}},
                                                   "1.2.0", home),
              "The plugin is installed (1.2.0), but Claude Code also has 2 plain Kestrove servers. Their calls "
              "don't name the plugin, so Kestrove counts it as missing. Removing them leaves the plugin's own "
              "connection.");
}

TEST(CopyPluginInstall, RemoveCommandsAreSafeToPaste)
{
    using Copy::PluginUpdate::PlainServer;
    const std::string home = "/Users/ann";
    // No folder gives --scope user; a folder gives --scope local and a trailing "in" part. Plain
    // words stay bare, while text with spaces or shell characters goes in single quotes, where a
    // shell expands nothing. A quote inside closes the string, adds an escaped quote and reopens
    // it, so it's becomes 'it'\''s'. The tilde stays outside the quotes, as in ~/'my shop',
    // because a shell does not expand a quoted one.
    const struct {
        PlainServer server;
        const char* expected;
    } cases[] = {
        {{"kestrove", std::nullopt}, "claude mcp remove kestrove --scope user"},
        {{"kestrove", "/Users/ann/code/shop"}, "claude mcp remove kestrove --scope local in ~/code/shop"},
        {{"kestrove", "/Users/ann"}, "claude mcp remove kestrove --scope local in ~"},
        // A folder that only begins like the home folder is not inside it.
        {{"kestrove", "/Users/anna/x"}, "claude mcp remove kestrove --scope local in /Users/anna/x"},
        {{"k; rm -rf ~", std::nullopt}, "claude mcp remove 'k; rm -rf ~' --scope user"},
        {{"it's", std::nullopt}, "claude mcp remove 'it'\\''s' --scope user"},
        {{"kestrove", "/Users/ann/my shop"}, "claude mcp remove kestrove --scope local in ~/'my shop'"},
        {{"kestrove", "/tmp/$(touch x)"}, "claude mcp remove kestrove --scope local in '/tmp/$(touch x)'"},
    };
    // The server name is printed on failure, but several rows share the name kestrove, so the
    // expected text is what tells those apart.
    for (const auto& c : cases)
        EXPECT_EQ(Copy::PluginUpdate::removeCommand(c.server, home), c.expected) << c.server.name;

    // The commands are the ones removeCommand gives, in the order of the list and joined by ",
    // then ".
    EXPECT_EQ(Copy::PluginUpdate::willRun({PlainServer{"kestrove", std::nullopt}, PlainServer{"ks", "/Users/ann/a"}},
                                          home),
              "Kestrove will run claude mcp remove kestrove --scope user, then claude mcp remove ks --scope local "
              "in ~/a. The Kestrove plugin keeps its own connection. Restart Claude Code after.");
}

// The tooling's own records reach the builders through the templates.
struct ToolServer {
    std::string name;
    // Empty means the server applies to every folder, as with PlainServer. A vector of this struct
    // does not convert to a vector of PlainServer, so the calls below compile only while the
    // builders accept other record types.
    std::optional<std::string> projectPath;
};
// A scoped enum of its own, with no implicit conversion to SetupAgent. The shared enumerator names
// are what the two types have in common.
enum class ToolAgent { claudeCode, codex };

TEST(CopyPluginInstall, ToolingRecordsAreAccepted)
{
    const std::vector<ToolServer> one{{"kestrove", std::nullopt}};
    // Mixes servers with and without a folder, since the count must cover both: two without plus
    // one with gives 3.
    const std::vector<ToolServer> three{{"a", std::nullopt}, {"b", std::nullopt}, {"c", "/x"}};
    EXPECT_EQ(Copy::PluginUpdate::removeQuestion(one), "Remove the plain kestrove server from Claude Code?");
    EXPECT_EQ(Copy::PluginUpdate::removeQuestion(three), "Remove 3 plain Kestrove servers from Claude Code?");
    // Looks for the counted phrase alone, because the full plural sentence is already pinned with
    // PlainServer. A failed find returns npos.
    EXPECT_NE(Copy::PluginUpdate::plainServersNote(three, "1", "/home/a").find("3 plain Kestrove servers"),
              std::string::npos);
    EXPECT_EQ(Copy::PluginInstall::setupGuide(ToolAgent::codex), "https://developers.openai.com/codex/cli");
    // Checks just the end of the address, so the host can change without breaking this test.
    EXPECT_TRUE(Copy::PluginInstall::setupGuide(ToolAgent::claudeCode).ends_with("/docs/en/setup"));
}

TEST(CopyPluginEnable, TurnedOffWhereTakesTheFirstRuleThatHolds)
{
    using Copy::PluginEnable::OffPlaces;
    const std::string home = "/home/ann";
    // The members of OffPlaces are everywhere, organisation and folders, in that order. The first
    // row sets all three and gets the organisation's sentence, the second drops that flag and gets
    // the everywhere sentence, and folders are mentioned when neither flag is set. One folder is
    // named, shortened against home; two are counted.
    const struct {
        OffPlaces places;
        const char* expected;
    } cases[] = {
        {{true, true, {"/home/ann/a"}},
         "Settings your organisation manages turn the Kestrove plugin off in Codex, so agents don't move cards. "
         "Ask whoever manages Codex to turn it on."},
        {{true, false, {"/home/ann/a"}},
         "The Kestrove plugin is turned off in Codex, so agents don't move cards."},
        {{false, false, {"/home/ann/a"}},
         "The Kestrove plugin is turned off in Codex for ~/a, so agents there don't move cards."},
        {{false, false, {"/home/ann/a", "/srv/b"}},
         "The Kestrove plugin is turned off in Codex for 2 folders, so agents there don't move cards."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::PluginEnable::turnedOffWhere("Codex", c.places, home), c.expected);
}

// The offer to use local settings appears when folders are the sole reason. Either flag brings
// back the general sentence, even with a folder listed beside it, and the folder wording follows
// the count: "that folder's" or "those folders'".
TEST(CopyPluginEnable, TurnBackOnOfferByPlaces)
{
    using Copy::PluginEnable::OffPlaces;
    const std::string general = "Kestrove can turn it back on for you. Codex needs a restart after.";
    EXPECT_EQ(Copy::PluginEnable::canTurnBackOnWhere("Codex", OffPlaces{true, false, {"/a"}}), general);
    EXPECT_EQ(Copy::PluginEnable::canTurnBackOnWhere("Codex", OffPlaces{false, true, {}}), general);
    EXPECT_EQ(Copy::PluginEnable::canTurnBackOnWhere("Codex", OffPlaces{false, false, {"/a"}}),
              "Kestrove can turn it back on in that folder's local settings, which aren't shared. Codex needs a "
              "restart after.");
    EXPECT_EQ(Copy::PluginEnable::canTurnBackOnWhere("Codex", OffPlaces{false, false, {"/a", "/b"}}),
              "Kestrove can turn it back on in those folders' local settings, which aren't shared. Codex needs a "
              "restart after.");
}

struct ToolPluginOff {
    // Everywhere and Organisation carry no data; which alternative the variant holds is the whole
    // message.
    struct Everywhere {};
    struct Folder {
        std::string path;
    };
    struct Organisation {};
    std::vector<std::variant<Everywhere, Folder, Organisation>> places;
};

TEST(CopyPluginEnable, ToolingPlacesAreAccepted)
{
    const ToolPluginOff folders{{ToolPluginOff::Folder{"/home/ann/a"}, ToolPluginOff::Folder{"/srv/b"}}};
    // offPlaces flattens the list of variants into two flags and a list of paths. The paths keep
    // their order, which the vector comparison below relies on.
    const Copy::PluginEnable::OffPlaces read = Copy::PluginEnable::offPlaces(folders);
    EXPECT_FALSE(read.everywhere);
    EXPECT_FALSE(read.organisation);
    EXPECT_EQ(read.folders, (std::vector<std::string>{"/home/ann/a", "/srv/b"}));
    // Passes the tooling record itself rather than the converted value, so this overload has to do
    // the conversion on its own.
    EXPECT_EQ(Copy::PluginEnable::turnedOffWhere("Codex", folders, "/home/ann"),
              "The Kestrove plugin is turned off in Codex for 2 folders, so agents there don't move cards.");
    // Everywhere comes second on purpose: a reader that stopped at the first entry would see one
    // folder and offer its local settings instead.
    const ToolPluginOff everywhere{{ToolPluginOff::Folder{"/a"}, ToolPluginOff::Everywhere{}}};
    EXPECT_EQ(Copy::PluginEnable::canTurnBackOnWhere("Codex", everywhere),
              "Kestrove can turn it back on for you. Codex needs a restart after.");
    const ToolPluginOff managed{{ToolPluginOff::Organisation{}}};
    EXPECT_TRUE(Copy::PluginEnable::offPlaces(managed).organisation);
}

// One agent is named in the possessive. From two on the names give way to a count, so the title
// does not grow with the list.
TEST(CopyPluginEnable, TurnedOffAgentsPossessiveOrCount)
{
    EXPECT_EQ(Copy::PluginEnable::turnedOffAgents({"Codex"}), "Codex's Kestrove plugin is turned off");
    EXPECT_EQ(Copy::PluginEnable::turnedOffAgents({"Codex", "Claude Code"}),
              "The Kestrove plugin is turned off in 2 agents");
}

} // namespace
} // namespace kestrove
