/*
 * Checks when the plugin counts as switched off for an agent and what it takes to switch it on
 * again. Settings texts go in as optional strings; out comes either no value or a PluginOff
 * holding the places where it is off, and that value then yields the folders, terminal text and
 * tool commands. Turning on passes those commands through PluginUpdater to a FakeToolRunner, so no
 * real agent starts. The folder test instead writes real files into a TempFolder.
 */
#include "AgentTestSupport.h"

#include "KestroveKit/Agents/PluginOff.h"
#include "KestroveKit/Agents/PluginUpdater.h"
#include "Platform/Process.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace kestrove {
namespace {

namespace fs = std::filesystem;
using test::exited;
using test::FakeToolRunner;
using test::runToEnd;
using test::TempFolder;

const std::string on = R"({"enabledPlugins": {"kestrove@kestrove": true}})";
const std::string off = R"({"enabledPlugins": {"kestrove@kestrove": false}})";

// The order matters, since three arguments share a type: shared settings, the folder's own local
// settings, then the local settings of the main checkout. The last is left out for folders that
// aren't linked work trees.
ClaudeFolderSettings folder(std::string path, std::optional<std::string> shared, std::optional<std::string> local,
                            std::optional<std::string> checkoutLocal = std::nullopt)
{
    return ClaudeFolderSettings{std::move(path), std::move(shared), std::move(local), std::move(checkoutLocal)};
}

TEST(PluginOffTest, ClaudeCodePrecedenceOfManagedUserAndFolderSettings)
{
    // Local beats shared, so the first folder is on. The main checkout's local file beats the work
    // tree's own, so the third is off although both its files say on. The last has no value
    // anywhere and follows the user's setting.
    const std::vector<ClaudeFolderSettings> folders = {
        folder("/w/local-on", off, on),
        folder("/w/shared-off", off, std::nullopt),
        folder("/w/worktree", on, on, off),
        folder("/w/silent", std::nullopt, "{}"),
    };
    struct Case {
        std::string name;
        std::optional<std::string> user;
        std::optional<std::string> managed;
        // No value means there is nothing to report: the plugin is on, or the settings can't be
        // read.
        std::optional<PluginOff> expected;
    };
    // Managed settings decide first, then the user's, and folders count only once the user's value
    // is on. A managed "{}" has no say, so the user's off stands. A missing key or file counts as
    // off everywhere, but broken JSON gives no value, because nothing can be concluded from it.
    const Case cases[] = {
        {"managed on wins", off, on, std::nullopt},
        {"managed off", on, off, PluginOff{{PluginOff::Organisation{}}}},
        {"managed without a value", off, "{}", PluginOff::everywhere()},
        {"user settings unreadable", "{broken", std::nullopt, std::nullopt},
        {"user settings without the key", "{}", std::nullopt, PluginOff::everywhere()},
        {"no user settings", std::nullopt, std::nullopt, PluginOff::everywhere()},
        {"on for the user: folders decide", on, std::nullopt,
         PluginOff{{PluginOff::Folder{"/w/shared-off"}, PluginOff::Folder{"/w/worktree"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PluginOff::forClaudeCode(c.user, c.managed, folders), c.expected);
    }
    // With no folder off the result is no value, not a PluginOff with an empty list.
    EXPECT_EQ(PluginOff::forClaudeCode(on, std::nullopt, {folder("/w/a", on, std::nullopt)}), std::nullopt);
}

TEST(PluginOffTest, CodexIsOffOnlyWhenInstalledAndTurnedOff)
{
    // The TOML key is quoted because it contains an @, which a bare key can't.
    const std::string disabled = "[plugins.\"kestrove@kestrove\"]\nenabled = false\n";
    EXPECT_EQ(PluginOff::forCodex(disabled, true), PluginOff::everywhere());
    // The same text gives nothing when the second argument says the plugin isn't installed.
    EXPECT_EQ(PluginOff::forCodex(disabled, false), std::nullopt);
    EXPECT_EQ(PluginOff::forCodex("model = \"x\"\n", true), std::nullopt);
    EXPECT_EQ(PluginOff::forCodex(std::nullopt, true), std::nullopt);
}

TEST(PluginOffTest, CommandsAndTerminalText)
{
    const PluginOff folders{{PluginOff::Folder{"/home/ann/My Work"}, PluginOff::Folder{"/srv/app"}}};
    // The tilde stays outside the quotes, because a shell doesn't expand it inside them. Each
    // folder gets its own cd, as the local scope belongs to the folder the command runs in.
    EXPECT_EQ(folders.commandText(PluginAgent::claudeCode, "/home/ann"),
              "cd ~/'My Work'\nclaude plugin enable kestrove@kestrove --scope local\n"
              "cd /srv/app\nclaude plugin enable kestrove@kestrove --scope local");
    EXPECT_EQ(folders.folders(), (std::vector<std::string>{"/home/ann/My Work", "/srv/app"}));
    EXPECT_TRUE(folders.canTurnOn());
    EXPECT_EQ(PluginOff::everywhere().commandText(PluginAgent::claudeCode, "/home/ann"),
              "claude plugin enable kestrove@kestrove --scope user");
    // Codex has no scope here, so two folders still give a single command without a cd.
    EXPECT_EQ(folders.commandText(PluginAgent::codex, "/home/ann"), "codex plugin add kestrove@kestrove");

    // A managed off can't be undone by the user, so there is neither a command to run nor text to
    // show.
    const PluginOff organisation{{PluginOff::Organisation{}}};
    EXPECT_FALSE(organisation.canTurnOn());
    EXPECT_TRUE(organisation.commands("/bin/claude", PluginAgent::claudeCode).empty());
    EXPECT_EQ(organisation.commandText(PluginAgent::claudeCode, "/home/ann"), "");

    // For running, the folder travels in the command's directory field, unquoted, instead of in a
    // cd.
    const auto commands = folders.commands("/bin/claude", PluginAgent::claudeCode);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].directory, fs::path("/home/ann/My Work"));
    EXPECT_EQ(commands[0].executable, "/bin/claude");
}

TEST(PluginOffTest, TurningOnRunsEachCommandAndReportsTheFirstFailure)
{
    const PluginOff two{{PluginOff::Everywhere{}, PluginOff::Folder{"/srv/app"}}};
    struct Case {
        std::string name;
        PluginAgent agent;
        // Receives the zero-based number of the run, so a case can let the first command pass and
        // fail the second.
        std::function<ToolOutput(std::size_t)> answer;
        std::optional<std::string> message;
        std::size_t runs;
    };
    // The first failure ends the list: exit 1 at once leaves one run, while 0 then 2 leaves two.
    // The tool's trimmed output is the message if there is any, otherwise a fixed sentence naming
    // the agent.
    const Case cases[] = {
        {"all succeed", PluginAgent::claudeCode, [](std::size_t) { return exited(0); }, std::nullopt, 2},
        {"tool's own words", PluginAgent::claudeCode, [](std::size_t) { return exited(1, "Plugin is locked\n"); },
         "Plugin is locked", 1},
        {"no words", PluginAgent::claudeCode, [](std::size_t i) { return exited(i == 0 ? 0 : 2); },
         "Claude Code couldn't turn it on.", 2},
        {"time-out", PluginAgent::codex, [](std::size_t) -> ToolOutput { throw ToolRunError(); },
         "Codex didn't answer in time.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared with the runner's lambda, which holds its own copy of the pointer; the case
        // itself is captured by reference and outlives the runner.
        auto count = std::make_shared<std::size_t>(0);
        auto runner = std::make_shared<FakeToolRunner>([&, count](const ToolCommand&, auto) { return c.answer((*count)++); });
        const PluginUpdater updater{ToolFinder{}, runner, 120s};
        EXPECT_EQ(runToEnd(updater.turnOn(c.agent, two, "/bin/tool")), c.message);
        const auto calls = runner->calls();
        ASSERT_EQ(calls.size(), c.runs);
        // Claude Code gets a fixed 30 seconds here, Codex the limit given to the updater's
        // constructor.
        EXPECT_EQ(calls[0].timeout, c.agent == PluginAgent::claudeCode ? 30s : 120s);
    }
    auto runner = std::make_shared<FakeToolRunner>([](const ToolCommand&, auto) { return exited(0); });
    const PluginUpdater updater{ToolFinder{}, runner, 120s};
    // An empty command list counts as success.
    EXPECT_EQ(runToEnd(updater.turnOn(PluginAgent::claudeCode, PluginOff{{PluginOff::Organisation{}}}, "/bin/claude")),
              std::nullopt);
    EXPECT_TRUE(runner->calls().empty());
}

TEST(PluginOffTest, TurnOnPendingForADayUntilTheAgentIsUsed)
{
    const platform::Instant at = std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + 10h;
    // The day is half open: one second before 24 hours is still pending, 24 hours exactly is not.
    EXPECT_TRUE(PluginOff::turnOnPending(at, std::nullopt, at + 24h - 1s));
    EXPECT_FALSE(PluginOff::turnOnPending(at, std::nullopt, at + 24h));
    // Use at the very instant of turning on, or before it, doesn't end the wait; only later use
    // does, as the last check shows with one minute.
    EXPECT_TRUE(PluginOff::turnOnPending(at, at, at + 1h));
    EXPECT_TRUE(PluginOff::turnOnPending(at, at - 1h, at + 1h));
    EXPECT_FALSE(PluginOff::turnOnPending(at, at + 1min, at + 1h));
}

TEST(PluginOffTest, FoldersToExamineAndTheirSettings)
{
    TempFolder temp;
    const auto marked = temp / "marked";
    const auto unmarked = temp / "unmarked";
    const auto linked = temp / "linked";
    temp.write("marked/.kestrove.json", "{}");
    fs::create_directories(unmarked);
    fs::create_directories(linked);
    const std::string claudeFile = R"({"projects": {")" + marked.string() + R"(": {}, ")" + unmarked.string() + R"(": {}}})";
    // The unmarked project is dropped for want of a .kestrove.json, and the "gone" folder because
    // it isn't on disk. The linked one needs no marker, and the marked one appears once though
    // both sources name it.
    EXPECT_EQ(PluginOff::candidateFolders(claudeFile, {linked.string(), (temp / "gone").string(), marked.string()}),
              (std::vector<std::string>{linked.string(), marked.string()}));
    EXPECT_EQ(PluginOff::candidateFolders(std::string("{bad"), {}), std::vector<std::string>{});

    // A linked work tree whose main checkout holds the user's local settings.
    const auto main = temp / "main";
    temp.write("main/.git/config", "[core]\n");
    // Relative to .git/worktrees/wt, "../.." leads to main/.git, whose parent is the checkout. In
    // the work tree .git is a file pointing here, not a folder.
    temp.write("main/.git/worktrees/wt/commondir", "../..\n");
    temp.write("wt/.git", "gitdir: " + (main / ".git/worktrees/wt").string() + "\n");
    temp.write("main/.claude/settings.local.json", off);
    temp.write("wt/.claude/settings.json", on);
    EXPECT_EQ(ClaudeFolderSettings::mainCheckout(temp / "wt"), main);
    EXPECT_EQ(ClaudeFolderSettings::mainCheckout(main), std::nullopt);
    const auto settings = ClaudeFolderSettings::read((temp / "wt").string());
    // The work tree has no local file of its own, so that field stays empty while the main
    // checkout's off is kept apart from it.
    EXPECT_EQ(settings, folder((temp / "wt").string(), on, std::nullopt, off));
    EXPECT_EQ(PluginOff::forClaudeCode(on, std::nullopt, {settings}),
              (PluginOff{{PluginOff::Folder{(temp / "wt").string()}}}));
}

} // namespace
} // namespace kestrove
