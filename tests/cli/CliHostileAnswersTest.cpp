// Every command against a server whose every text carries terminal controls: at a terminal
// nothing of them may reach the person, whether as a title, a cleared screen or a rewritten
// question.
#include "tests/cli/CliTaskHarness.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/cli/HostileAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::test {
namespace {

using namespace kestrove::test::hostile;

class CliHostileAnswers : public CliTaskTest {
protected:
    CliHostileAnswers()
    {
        env["KESTROVE_PROJECT"] = "KV";
        terminals = true;
        writeText(workFolder.path() / "shot.png", "PNG");
        writeText(workFolder.path() / "tasks.csv", "title\nOne\n");
        writeText(workFolder.path() / "notes.md", "# Notes\n");
    }

    // Runs the command against the hostile server, answering every path it asks for; a path
    // first seen in a run is answered from the next run on, until no new one comes.
    RunResult runHostile(std::vector<std::string> arguments, const std::string& typed)
    {
        for (auto& argument : arguments)
            if (argument.starts_with("{work}")) argument.replace(0, 6, workFolder.path().string());
        RunResult result;
        for (int round = 0; round < 8; ++round) {
            // A saved file of the last round would refuse the next one's.
            for (const auto& entry : std::filesystem::directory_iterator(workFolder.path()))
                if (!fixtures.contains(entry.path().filename().string())) std::filesystem::remove_all(entry.path());
            const std::size_t before = server.requests().size();
            // Signing out is among the commands.
            signIn();
            input = typed;
            result = run(arguments);
            if (!routes.learn(before)) break;
        }
        return result;
    }

    const std::set<std::string, std::less<>> fixtures{"shot.png", "tasks.csv", "notes.md"};
    RouteLearner routes{server};
};

TEST_F(CliHostileAnswers, TheTableNamesEveryCommand)
{
    const auto runs = [](const std::string& path) {
        return std::any_of(everyCommand().begin(), everyCommand().end(), [&](const HostileRun& run) {
            std::istringstream words(path);
            std::size_t at = 0;
            for (std::string word; words >> word; ++at)
                if (at >= run.arguments.size() || run.arguments[at] != word) return false;
            return true;
        });
    };
    std::vector<std::string> missing;
    std::function<void(const cli::Command&)> visit = [&](const cli::Command& command) {
        const std::string path = command.CommandPath().substr(std::string("kestrove ").size());
        if (!command.HasSubCommands() && !notInTheTable.contains(path) && !runs(path)) missing.push_back(path);
        for (const auto& child : command.Commands()) visit(*child);
    };
    auto app = makeApp();
    const auto root = app->root();
    for (const auto& child : root->Commands()) visit(*child);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// At a terminal, on standard output and on standard error alike, the server's controls are gone
// from every command's output; the words the tool maps to its own texts are poisoned in a round
// of their own.
TEST_F(CliHostileAnswers, NoCommandShowsTheServersControlCharactersAtATerminal)
{
    for (const bool words : {false, true}) {
        routes.poisonWords = words;
        for (const auto& command : everyCommand()) {
            const std::string name = ::testing::PrintToString(command.arguments) + (words ? " (words too)" : "");
            SCOPED_TRACE(name);
            const RunResult result = runHostile(command.arguments, command.input);
            EXPECT_EQ(firstControl(result.out), "") << result.out;
            EXPECT_EQ(firstControl(result.err), "") << result.err;
        }
    }
}

// A refusal's message is the server's too.
TEST_F(CliHostileAnswers, ARefusalsMessageLosesItsControlsAtATerminal)
{
    const std::string refusal =
        nlohmann::json{{"error", {{"code", "odd" + controls}, {"message", "No." + controls}}}}.dump();
    server.on("GET", "/api/v1/tasks/KV-1", json(422, refusal));
    for (const bool jsonOutput : {false, true}) {
        const auto result = run(jsonOutput ? std::vector<std::string>{"--json", "task", "show", "KV-1"}
                                           : std::vector<std::string>{"task", "show", "KV-1"});
        EXPECT_EQ(result.code, 5);
        EXPECT_EQ(firstControl(result.err), "") << result.err;
        if (!jsonOutput) EXPECT_NE(result.err.find("No.]0;pwned[2J2J0;x"), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace kestrove::test
