// The built kestrove binary as a person or a CI job runs it.
#include "tests/cli/HostileAnswers.h"
#include "tests/support/FakeServer.h"

#include "Platform/Process.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <sys/stat.h>

using kestrove::test::CannedResponse;
using kestrove::test::FakeServer;
namespace platform = kestrove::platform;

namespace {

CannedResponse json(int status, std::string body)
{
    CannedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

// A path that cannot be read is recorded as a failure and gives 0, as info starts zeroed. The mask
// drops the file type and keeps the permission, set-id and sticky bits.
unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Gives a test a private folder, which is both the tool's working folder and the parent of its
// configuration, and a fake server of its own. The session that auth login stores there carries
// over from one kestrove() call to the next, so a test signs in once and then runs further
// commands.
class ToolEndToEnd : public ::testing::Test {
protected:
    ToolEndToEnd()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrove-e2e-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
    }
    ~ToolEndToEnd() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Runs the tool with ordinary pipes, not at a terminal. Tests that need a terminal build their
    // own options, because the tool prints differently there.
    platform::ProcessResult kestrove(std::vector<std::string> arguments, std::optional<std::string> input = {})
    {
        platform::ProcessOptions options;
        options.argv = {KESTROVE_TOOL_PATH};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.workingFolder = folder;
        // Variables of the shell or CI job that runs the tests would otherwise reach the tool; the
        // configuration folder and server are then set to those of this test.
        options.environment.remove = {"KESTROVE_TOKEN", "KESTROVE_COMPANY", "KESTROVE_PROJECT", "KESTROVE_ZULU",
                                      "XDG_CONFIG_HOME"};
        options.environment.set = {{"KESTROVE_CONFIG_DIR", (folder / "config").string()},
                                   {"KESTROVE_SERVER", server.baseUrl()}};
        options.input = std::move(input);
        options.timeLimit = std::chrono::seconds(60);
        return platform::runProcess(options);
    }

    FakeServer server;
    std::filesystem::path folder;
};

TEST_F(ToolEndToEnd, SignInChooseACompanyAndCallTheAPI)
{
    const std::string companies =
        R"({"companies":[{"id":12,"name":"Acme","role":"admin"},{"id":13,"name":"Beta Works","role":"member"}]})";
    // Two companies, so that signing in cannot settle on one by itself and has to ask for a
    // choice.
    server.on("GET", "/api/v1/me",
              json(200, R"({"user":{"id":7,"name":"Ada","email_address":"ada@example.test","companies":)"
                        R"([{"id":12,"name":"Acme","role":"admin"},{"id":13,"name":"Beta Works","role":"member"}]}})"));
    server.on("GET", "/api/v1/companies", json(200, companies));
    server.on("GET", "/api/v1/projects", json(200, R"({"projects":[{"id":1,"key":"KV","name":"Kestrove"}]})"));

    const auto login = kestrove({"auth", "login", "--with-token"}, "tok-e2e\n");
    ASSERT_EQ(login.exitCode, 0) << login.standardError;
    EXPECT_EQ(login.standardOutput, "Signed in to " + server.baseUrl() +
                                        " as Ada (ada@example.test).\nYou are in several companies. Choose one with: "
                                        "kestrove company use NAME\n");
    const auto config = folder / "config" / "config.json";
    // The file holds the session, so it and its folder must be open to their owner alone.
    EXPECT_EQ(modeOf(config), 0600u);
    EXPECT_EQ(modeOf(folder / "config"), 0700u);

    // A lower-case part of the name is enough to choose "Beta Works", whose id 13 is then expected
    // in the header of the next call.
    const auto use = kestrove({"company", "use", "beta"});
    ASSERT_EQ(use.exitCode, 0) << use.standardError;
    EXPECT_EQ(use.standardOutput, "You work in Beta Works now.\n");

    const auto api = kestrove({"api", "projects"});
    ASSERT_EQ(api.exitCode, 0) << api.standardError;
    // The server sent this JSON on one line; the tool lays it out with an indent of two.
    EXPECT_EQ(api.standardOutput,
              "{\n  \"projects\": [\n    {\n      \"id\": 1,\n      \"key\": \"KV\",\n      \"name\": \"Kestrove\"\n"
              "    }\n  ]\n}\n");
    // Taken before the next call to the tool, because back() is the newest request.
    const auto request = server.requests().back();
    EXPECT_EQ(request.target, "/api/v1/projects");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-e2e");
    EXPECT_EQ(request.header("X-Kestrove-Company"), "13");
    // rfind with position 0 can match just at the start, so this asks whether the text begins with
    // the prefix and leaves the version open.
    EXPECT_EQ(request.header("User-Agent").rfind("kestrove-cli/", 0), 0u);

    // No answer was set for this path. The message goes to standard error and standard output
    // stays empty, so a script reading the output gets no half result.
    const auto missing = kestrove({"api", "projects/NOPE"});
    EXPECT_EQ(missing.exitCode, 6);
    EXPECT_EQ(missing.standardOutput, "");
    EXPECT_EQ(missing.standardError, "kestrove: Kestrove couldn't find that.\n");

    // The token must not be echoed by any of the three commands that succeeded.
    for (const auto* result : {&login, &use, &api}) {
        EXPECT_EQ(result->standardOutput.find("tok-e2e"), std::string::npos);
        EXPECT_EQ(result->standardError.find("tok-e2e"), std::string::npos);
    }
}

TEST_F(ToolEndToEnd, AtATerminalServerBytesUnderJSONLoseTheirControlCharacters)
{
    platform::ProcessOptions probe;
    // The script program runs a command at a pseudo-terminal; without it the test is skipped.
    probe.argv = {"script", "--version"};
    if (!platform::runProcess(probe).succeeded()) GTEST_SKIP() << "script is not installed";
    server.on("GET", "/api/v1/me", json(200, R"({"user":{"id":7,"name":"Ada","email_address":"ada@example.test"}})"));
    ASSERT_EQ(kestrove({"auth", "login", "--with-token"}, "tok-e2e\n").exitCode, 0);
    CannedResponse page;
    // Holds a sequence that sets the window title, one that clears the screen, and a C1 control
    // written as the two bytes C2 9B.
    page.body = "<p>\x1b]0;owned\x07\x1b[2Jgone\xc2\x9b</p>";
    page.headers = {{"Content-Type", "text/html"}};
    server.on("GET", "/api/v1/page", page);
    // The same body with a failing status, because the tool prints that one to standard error and
    // both streams have to be checked.
    page.status = 502;
    server.on("GET", "/api/v1/broken", page);

    // Into a pipe the bytes are the server's.
    EXPECT_EQ(kestrove({"api", "page", "--json"}).standardOutput, page.body);
    EXPECT_EQ(kestrove({"api", "broken", "--json"}).standardError, page.body + "\n");

    // On a pseudo-terminal (both streams), every control character is gone.
    platform::ProcessOptions options;
    const std::string tool = KESTROVE_TOOL_PATH;
    // Both commands run in one shell at one terminal, so the output of the first and the error of
    // the second arrive in a single text. The recording that script makes goes to /dev/null.
    options.argv = {"script", "-q", "-c", tool + " api page --json; " + tool + " api broken --json", "/dev/null"};
    options.workingFolder = folder;
    options.environment.remove = {"KESTROVE_TOKEN", "KESTROVE_COMPANY", "KESTROVE_PROJECT", "XDG_CONFIG_HOME"};
    // NO_COLOR keeps the tool's own colour codes away, which allows the screen to be compared as a
    // whole.
    options.environment.set = {{"KESTROVE_CONFIG_DIR", (folder / "config").string()},
                               {"KESTROVE_SERVER", server.baseUrl()},
                               {"NO_COLOR", "1"}};
    options.timeLimit = std::chrono::seconds(60);
    const auto shown = platform::runProcess(options);
    ASSERT_TRUE(shown.succeeded()) << shown.standardError;
    const std::string& screen = shown.standardOutput;
    // The control bytes are gone but the printable characters that followed them stay. The two
    // answers join because the first ends without a newline, and the terminal turns the newline of
    // the second into \r\n.
    EXPECT_EQ(screen, "<p>]0;owned[2Jgone</p><p>]0;owned[2Jgone</p>\r\n") << screen;
}

// Every command of the built tool, at a pseudo-terminal as a person runs it, against a server
// whose every text carries terminal controls: none of them reaches the terminal.
TEST_F(ToolEndToEnd, AtAPseudoTerminalNoCommandShowsTheServersControls)
{
    namespace hostile = kestrove::test::hostile;
    hostile::RouteLearner routes(server);
    // Names that survive the clearing between runs: the configuration with its session, and the
    // three files written below for commands to read.
    const std::set<std::string> kept{"config", "shot.png", "tasks.csv", "notes.md"};
    std::ofstream(folder / "shot.png") << "PNG";
    std::ofstream(folder / "tasks.csv") << "title\nOne\n";
    std::ofstream(folder / "notes.md") << "# Notes\n";
    // Signing in may need several tries, since a failed one shows which requests the server has to
    // answer. The count taken before a try marks where its own requests begin.
    const auto signIn = [&] {
        for (int round = 0; round < 3; ++round) {
            const std::size_t before = server.requests().size();
            if (kestrove({"auth", "login", "--with-token"}, "tok-e2e\n").exitCode == 0) return;
            routes.learn(before);
        }
        ADD_FAILURE() << "could not sign in";
    };
    signIn();
    for (const auto& command : hostile::everyCommand()) {
        std::vector<std::string> arguments = command.arguments;
        // "{work}" is six characters long and gives way to the test's folder, whose name is not
        // known before the run.
        for (auto& argument : arguments)
            if (argument.starts_with("{work}")) argument.replace(0, 6, folder.string());
        SCOPED_TRACE(::testing::PrintToString(arguments));
        platform::ProcessResult shown;
        // A command is run again for as long as learn reports something from the requests of the
        // last run, with a limit of eight rounds. One answer can lead the command to ask for the
        // next, so a single run may not get to its end.
        for (int round = 0; round < 8; ++round) {
            // Files left by an earlier run are removed, so that a command meets the same folder in
            // each round.
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (!kept.contains(entry.path().filename().string())) std::filesystem::remove_all(entry.path());
            // An auth command may have ended the session in the round before.
            if (arguments.front() == "auth") signIn();
            platform::ProcessOptions options;
            options.argv = {KESTROVE_TOOL_PATH};
            options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
            options.workingFolder = folder;
            options.environment.remove = {"KESTROVE_TOKEN", "KESTROVE_COMPANY", "XDG_CONFIG_HOME"};
            options.environment.set = {{"KESTROVE_CONFIG_DIR", (folder / "config").string()},
                                       {"KESTROVE_SERVER", server.baseUrl()},
                                       {"KESTROVE_PROJECT", "KV"},
                                       {"NO_COLOR", "1"},
                                       {"TERM", "xterm"}};
            options.pseudoTerminal = true;
            // Byte 04 is Ctrl-D, which at the start of a line tells a program reading from a
            // terminal that its input has ended.
            options.input = command.input + (command.readsToTheEnd ? "\x04" : "");
            options.timeLimit = std::chrono::seconds(60);
            const std::size_t before = server.requests().size();
            shown = platform::runProcess(options);
            if (!routes.learn(before)) break;
        }
        // Signing in and out are among the commands.
        if (arguments.front() == "auth") signIn();
        // Any status will do here, because a command may fail on such answers; it has to have one
        // at all.
        EXPECT_TRUE(shown.exitCode.has_value()) << shown.standardOutput;
        // shown is overwritten in each round, so the last run is the one looked at, when the
        // command got furthest.
        EXPECT_EQ(hostile::firstControl(shown.standardOutput, true), "") << shown.standardOutput;
    }
}

TEST_F(ToolEndToEnd, WithoutACommandOrSessionItHelpsAndExitsByTheTable)
{
    // Away from a terminal the bare command prints its help; at a terminal it opens the
    // full-screen interface tested further down.
    const auto help = kestrove({});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("Usage:\n  kestrove [flags]\n  kestrove [command]\n"), std::string::npos);

    const auto signedOut = kestrove({"api", "me"});
    EXPECT_EQ(signedOut.exitCode, 3);
    EXPECT_EQ(signedOut.standardError, "kestrove: You are not signed in. Sign in with: kestrove auth login\n");

    const auto misuse = kestrove({"--nope"});
    EXPECT_EQ(misuse.exitCode, 2);
    EXPECT_EQ(misuse.standardError, "kestrove: unknown flag: --nope\nSee: kestrove help\n");
    // None of the three runs may contact the server: help, a missing session and a wrong flag are
    // settled beforehand.
    EXPECT_TRUE(server.requests().empty());
}


// At a terminal the tool colours its own words and strips control characters from the server's.
TEST_F(ToolEndToEnd, AtATerminalColoursItsOwnWordsAndCleansOnlyTheServers)
{
    server.on("GET", "/api/v1/me",
              json(200, R"({"user":{"id":7,"name":"Ada","email_address":"ada@example.test","companies":[{"id":12,"name":"Acme"}]}})"));
    server.on("GET", "/api/v1/companies", json(200, R"({"companies":[{"id":12,"name":"Acme","role":"admin"}]})"));
    ASSERT_EQ(kestrove({"auth", "login", "--with-token"}, "tok-e2e\n").exitCode, 0);
    server.on("GET", "/api/v1/transcripts",
              json(200, R"({"transcripts":[{"id":4,"title":"Kick-off","status":"needs_project",)"
                        R"("detail":"Two \u001b[31mcalls","created_at":"2020-03-05T10:00:00Z"}]})"));

    platform::ProcessOptions options;
    options.argv = {KESTROVE_TOOL_PATH, "transcript", "list"};
    options.workingFolder = folder;
    // NO_COLOR is removed here, unlike in the tests above, because the colours are part of what is
    // checked.
    options.environment.remove = {"KESTROVE_TOKEN", "KESTROVE_COMPANY", "KESTROVE_PROJECT", "XDG_CONFIG_HOME", "NO_COLOR"};
    options.environment.set = {{"KESTROVE_CONFIG_DIR", (folder / "config").string()},
                               {"KESTROVE_SERVER", server.baseUrl()},
                               {"TERM", "xterm"}};
    options.pseudoTerminal = true;
    options.timeLimit = std::chrono::seconds(60);
    const auto listed = platform::runProcess(options);
    ASSERT_EQ(listed.exitCode, 0) << listed.standardOutput;
    // The tool's own yellow is intact around its sentence, while the server's sequence has lost
    // its escape byte and shows as the plain text "[31m".
    EXPECT_NE(listed.standardOutput.find("   \x1b[33mWaits on you to say which Project it is about.\x1b[0m Two [31mcalls\r\n"),
              std::string::npos)
        << listed.standardOutput;
}

// The full-screen interface in a real terminal: tmux runs it in a detached window, keys are
// sent to it and the window's text is read back.
class FullScreenEndToEnd : public ToolEndToEnd {
protected:
    // A socket in the test's folder gives the test a tmux server of its own, apart from any the
    // user is running, and /dev/null as configuration keeps personal key bindings and settings
    // out.
    platform::ProcessResult tmux(std::vector<std::string> arguments)
    {
        platform::ProcessOptions options;
        options.argv = {"tmux", "-S", (folder / "tmux.sock").string(), "-f", "/dev/null"};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.timeLimit = std::chrono::seconds(20);
        return platform::runProcess(options);
    }

    // Waits until the window shows the text; the bound is generous because a loaded machine
    // running the sanitized tool can take several seconds per screen.
    bool showsWithin(const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // The last capture stays in screen, so a failing check can print what the window
            // showed.
            screen = tmux({"capture-pane", "-p", "-t", "ui"}).standardOutput;
            if (screen.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Runs before the destructor removes the folder that holds the socket. It also ends a tool
    // that a failed test left running.
    void TearDown() override { tmux({"kill-server"}); }

    static bool tmuxInstalled()
    {
        platform::ProcessOptions probe;
        probe.argv = {"tmux", "-V"};
        return platform::runProcess(probe).succeeded();
    }

    // Ada of Acme, with one decision waiting and the overview's Projects as given.
    void serveAcme(const std::string& projects)
    {
        server.on("GET", "/api/v1/me",
                  json(200, R"({"user":{"id":7,"name":"Ada","email_address":"ada@example.test","companies":[{"id":12,"name":"Acme"}]}})"));
        server.on("GET", "/api/v1/companies", json(200, R"({"companies":[{"id":12,"name":"Acme","role":"admin"}]})"));
        server.on("GET", "/api/v1/overview",
                  json(200, R"({"generated_at":"2026-11-20T09:45:00Z","board":{"decisions":1},"projects":)" + projects + "}"));
    }

    // Signs in and runs the tool without a command in a window of 100 × 30.
    void start()
    {
        ASSERT_EQ(kestrove({"auth", "login", "--with-token"}, "tok-e2e\n").exitCode, 0);
        // The window closes when its command ends, so the shell writes the tool's status to a file
        // that outlives it.
        const std::string command = std::string(KESTROVE_TOOL_PATH) + "; echo exit=$? > " + (folder / "exit").string();
        // The variables are passed with -e because the tool is started by the tmux server and not
        // directly by this process. The fixed size keeps the layout the same on every machine.
        const auto started = tmux({"new-session", "-d", "-s", "ui", "-x", "100", "-y", "30", "-e",
                                   "KESTROVE_CONFIG_DIR=" + (folder / "config").string(), "-e",
                                   "KESTROVE_SERVER=" + server.baseUrl(), "-e", "TERM=screen-256color", "-c",
                                   folder.string(), command});
        ASSERT_TRUE(started.succeeded()) << started.standardError;
    }

    // Waits until the cursor's line, with the cursor's place marked by "▸", holds `marked`;
    // `screen` ends as the window's text so marked.
    bool cursorWithin(const std::string& marked)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // tmux counts columns and rows from 0. If it prints nothing, x and y stay -1, no row
            // matches, and the loop tries again.
            std::istringstream place(tmux({"display-message", "-p", "-t", "ui", "#{cursor_x} #{cursor_y}"}).standardOutput);
            int x = -1, y = -1;
            place >> x >> y;
            // The cursor and the text come from two calls, so the window can change in between; a
            // mismatch is tried again until the deadline.
            std::istringstream lines(tmux({"capture-pane", "-p", "-t", "ui"}).standardOutput);
            screen.clear();
            std::string line;
            bool found = false;
            for (int row = 0; std::getline(lines, line); ++row) {
                if (row == y) {
                    // Columns are characters here: the window's text has no wide ones. The capture
                    // drops a line's trailing blanks, which the cursor may stand on.
                    std::size_t byte = 0;
                    for (int column = 0; column < x; ++column) {
                        // Pads the line when the cursor is beyond its end. With "é" and x = 2, the
                        // first column moves byte from 0 to 2, the second finds the end, adds a
                        // blank and moves to 3.
                        if (byte == line.size()) line += ' ';
                        // Steps over one byte and then over the UTF-8 continuation bytes, whose
                        // top bits are 10, so that one column passes one whole character; "›"
                        // moves byte by three.
                        do ++byte; while (byte < line.size() && (static_cast<unsigned char>(line[byte]) & 0xC0) == 0x80);
                    }
                    line.insert(byte, "▸");
                    // Just the marked line counts, so the same text elsewhere in the window is no
                    // match.
                    found = line.find(marked) != std::string::npos;
                }
                screen += line + "\n";
            }
            if (found) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string screen;
};

TEST_F(FullScreenEndToEnd, OpensAtATerminalMovesBetweenScreensAndQuits)
{
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    // The answers are set before start(), because the interface asks for its data as soon as it
    // opens.
    serveAcme(R"([{"id":1,"key":"KV","name":"Kestrel","route_colour":"lime","totals":{"stage_counts":{"ready":2}}}])");
    server.on("GET", "/api/v1/inbox",
              json(200, R"({"items":[{"key":"r-1","kind":"review","title":"Check the parser","task":{"identifier":"KV-12"}}]})"));
    server.on("GET", "/api/v1/projects/KV",
              json(200, R"({"project":{"id":1,"key":"KV","name":"Kestrel","stages":[{"id":10,"name":"Ready","category":"ready"}]}})"));
    server.on("GET", "/api/v1/projects/KV/tasks",
              json(200, R"({"tasks":[{"id":5,"identifier":"KV-12","title":"Parser","stage":{"id":10,"name":"Ready"}}]})"));
    start();
    // A failed ASSERT inside start() leaves that method alone, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;

    ASSERT_TRUE(showsWithin("One decision waits on you.")) << screen;
    EXPECT_NE(screen.find("KESTROVE  Acme"), std::string::npos) << screen;
    // The inbox is loaded beside the overview and may answer after it.
    EXPECT_TRUE(showsWithin("2 Waiting on you 1")) << screen;
    // The test waits for the new screen's text before it sends another key, since a key sent too
    // early could act on the screen before it.
    tmux({"send-keys", "-t", "ui", "2"});
    ASSERT_TRUE(showsWithin("KV-12  Check the parser")) << screen;
    tmux({"send-keys", "-t", "ui", "3"});
    ASSERT_TRUE(showsWithin("KV-12 Parser")) << screen;
    tmux({"send-keys", "-t", "ui", "?"});
    ASSERT_TRUE(showsWithin("Decisions recorded under your name ask for a typed y.")) << screen;
    // The first q closes the help and returns to the board; the second, sent from the board,
    // quits.
    tmux({"send-keys", "-t", "ui", "q"});
    ASSERT_TRUE(showsWithin("KV-12 Parser")) << screen;
    tmux({"send-keys", "-t", "ui", "q"});

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The wait is bounded: if the tool does not quit, the file is missing, exitLine stays empty
    // and the comparison fails.
    while (!std::filesystem::exists(folder / "exit") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream exitFile(folder / "exit");
    std::string exitLine;
    std::getline(exitFile, exitLine);
    EXPECT_EQ(exitLine, "exit=0");
}

// A terminal screen reader reads the line the cursor is on, so the cursor follows every selection
// (the overview's Project, the palette's and the Project menu's highlighted row, the inbox's row,
// the board's card) even though it is not shown, and in a prompt it stands where typing goes.
TEST_F(FullScreenEndToEnd, TheCursorRestsOnTheSelectionAndWhereTypingGoes)
{
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    // Two Projects, two inbox rows and tasks in two stages, so that the steps below have somewhere
    // to go with Down and, on the board, with Right.
    serveAcme(R"([{"id":1,"key":"KV","name":"Kestrel","route_colour":"lime","totals":{"stage_counts":{"ready":2}}},
                  {"id":2,"key":"OS","name":"Osprey","route_colour":"blue","totals":{"stage_counts":{}}}])");
    server.on("GET", "/api/v1/inbox",
              json(200, R"({"items":[{"key":"r-1","kind":"review","title":"Check the parser","task":{"identifier":"KV-12"}},
                                      {"key":"r-2","kind":"review","title":"Check the lexer","task":{"identifier":"KV-13"}}]})"));
    server.on("GET", "/api/v1/projects/KV",
              json(200, R"({"project":{"id":1,"key":"KV","name":"Kestrel","stages":[{"id":10,"name":"Ready","category":"ready"},
                                                                                   {"id":11,"name":"Doing","category":"in_progress"}]}})"));
    server.on("GET", "/api/v1/projects/KV/tasks",
              json(200, R"({"tasks":[{"id":5,"identifier":"KV-12","title":"Parser","stage":{"id":10,"name":"Ready"}},
                                      {"id":6,"identifier":"KV-13","title":"Lexer","stage":{"id":10,"name":"Ready"}},
                                      {"id":7,"identifier":"KV-14","title":"Docs","stage":{"id":11,"name":"Doing"}}]})"));
    start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(showsWithin("One decision waits on you.")) << screen;
    ASSERT_TRUE(showsWithin("2 Waiting on you 2")) << screen;

    // After each key, the cursor's line marked by "▸"; a text without the mark is one the window
    // must show before the next key.
    const struct {
        std::string key;
        std::string expected;
    } steps[] = {
        {"Down", "▸›  OS  Osprey"},
        {"/", "▸Overview "},
        {"Down", "▸Waiting on you "},
        {"Down", "▸Board "},
        {"Up", "▸Waiting on you "},
        {"Escape", "One decision waits on you."},
        {"p", "▸ 1  KV  Kestrel "},
        {"Down", "▸ 2  OS  Osprey "},
        {"Escape", "One decision waits on you."},
        {"2", "▸ KV-12  Check the parser"},
        {"Down", "▸ KV-13  Check the lexer"},
        {"3", "▸KV-12 Parser"},
        {"Down", "▸KV-13 Lexer"},
        {"Right", "▸KV-14 Docs"},
        {"n", "New Task in KV: ▸"},
        {"Fix it", "New Task in KV: Fix it▸"},
        {"Home", "New Task in KV: ▸Fix it"},
        {"Escape", "▸KV-14 Docs"},
    };
    for (const auto& step : steps) {
        // tmux takes a known name such as Down or Escape as that key and types any other text as
        // it stands, so "Fix it" is entered letter by letter.
        tmux({"send-keys", "-t", "ui", step.key});
        // A missing screen stops the test, because the keys after it would go to the wrong place.
        // A cursor in the wrong place is recorded and the walk goes on, so one run can show
        // several of them.
        if (step.expected.find("▸") == std::string::npos)
            ASSERT_TRUE(showsWithin(step.expected)) << "after " << step.key << ":\n" << screen;
        else
            EXPECT_TRUE(cursorWithin(step.expected)) << "after " << step.key << ":\n" << screen;
    }
    tmux({"send-keys", "-t", "ui", "q"});
}

} // namespace
