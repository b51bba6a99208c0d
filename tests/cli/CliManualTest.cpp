/*
 * Checks the manual page text and the bash and zsh completion scripts that are generated from a
 * command tree. manualTree builds the small tree that most expectations are written against, so a
 * change to it has to be carried through to the expected strings. The page and the zsh script are
 * searched for exact fragments, while the bash script is run in a real shell through
 * bashCompletes.
 */
#include "internal/cli/Manual.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kestrove::cli;

namespace {

// Holds one command for each case the generators treat differently: grouped, aliased, nested,
// ungrouped and hidden. The two flags added with a trailing true are also offered under
// subcommands such as status.
std::unique_ptr<Command> manualTree()
{
    auto noop = [](Command&, const std::vector<std::string>&) {};
    auto root = std::make_unique<Command>("kestrove", "The tool");
    root->StringFlag("server", "", "", "the server's address", true);
    root->BoolFlag("json", "", false, "print JSON", true);
    root->AddGroup("work", "Work");
    root->Run = noop;

    auto task = std::make_unique<Command>("task", "Capture and move Tasks");
    task->Aliases = {"t"};
    task->GroupID = "work";
    // The page prints the whole "show [TASK]", but completion offers only the word show.
    auto show = std::make_unique<Command>("show [TASK]", "Show a Task");
    show->StringFlag("project", "p", "", "the Project's key");
    show->BoolFlag("web", "", false, "open it in the browser");
    show->Run = noop;
    task->AddCommand(std::move(show));
    auto deliverable = std::make_unique<Command>("deliverable", "Set a Task's deliverable");
    deliverable->Run = noop;
    task->AddCommand(std::move(deliverable));
    root->AddCommand(std::move(task));

    auto status = std::make_unique<Command>("status", "Where work stands");
    status->Run = noop;
    root->AddCommand(std::move(status));
    auto hook = std::make_unique<Command>("hook", "What the git hook runs");
    hook->Hidden = true;
    hook->Run = noop;
    root->AddCommand(std::move(hook));
    return root;
}

// What bash completes for the command line typed so far (its last word the one at the cursor),
// with the script loaded the way bash-completion loads it.
std::string bashCompletes(const std::string& script, const std::vector<std::string>& words)
{
    // The process id keeps test processes running side by side off each other's file. Calls within
    // one process share the name, so they must not overlap.
    const auto file = std::filesystem::temp_directory_path() / ("kestrove-completion-" + std::to_string(getpid()));
    // The unnamed stream closes at the end of this statement, so the script is on disk before bash
    // reads it.
    std::ofstream(file) << script;
    std::string line;
    // The quotes keep an empty word as an argument of its own; without them the cursor would sit
    // on the word before it.
    for (const auto& word : words) line += " '" + word + "'";
    // After -c, bash takes the first argument as $0, so the script's path lands there and $@ holds
    // only the typed words. For kestrove, t, s the cursor index is 2. Sorting and joining give one
    // line that doesn't depend on the order of COMPREPLY.
    const std::string command = "bash --norc -c 'source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _kestrove;"
                                " printf \"%s\\n\" \"${COMPREPLY[@]}\" | sort | paste -sd \" \"' " +
                                file.string() + line;
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    std::filesystem::remove(file);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

} // namespace

TEST(CliManual, EachCommandIsAParagraphOfItsOwnWithItsFlags)
{
    const auto root = manualTree();
    const std::string page = ManualCommands(*root);
    // Each name stands at the head of its own paragraph, never run together with the next.
    EXPECT_NE(page.find(".SS Work\n.TP\n\\fBkestrove task\\fR\n(also: t) Capture and move Tasks\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".TP\n\\fBkestrove task deliverable\\fR\nSet a Task's deliverable\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".TP\n\\fBkestrove task show [TASK]\\fR\nShow a Task\n.RS\n"
                        ".TP\n\\fB\\-p\\fR, \\fB\\-\\-project\\fR \\fITEXT\\fR\nthe Project's key\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find(".SS Additional commands\n.TP\n\\fBkestrove status\\fR\n"), std::string::npos) << page;
    // The hidden command has the word in its name and its help, so this search catches either one.
    EXPECT_EQ(page.find("hook"), std::string::npos) << "a hidden command is listed";

    const std::string global = ManualGlobalFlags(*root);
    EXPECT_NE(global.find("\\fB\\-\\-server\\fR \\fITEXT\\fR\nthe server's address\n"), std::string::npos) << global;
    EXPECT_NE(global.find("\\fB\\-\\-json\\fR\nprint JSON\n"), std::string::npos) << global;
}

TEST(CliManual, TextThatRoffWouldReadAsARequestIsEscaped)
{
    auto root = std::make_unique<Command>("kestrove", "The tool");
    // A leading dot starts a roff request and a backslash starts an escape. The text therefore
    // gains \& in front of the dot, and its backslash becomes \e.
    auto odd = std::make_unique<Command>("odd", ".hidden \\n first");
    odd->Run = [](Command&, const std::vector<std::string>&) {};
    root->AddCommand(std::move(odd));
    EXPECT_NE(ManualCommands(*root).find("\n\\&.hidden \\en first\n"), std::string::npos) << ManualCommands(*root);
}

TEST(CliManual, BashCompletesTheCommandsAndFlagsAtTheCursor)
{
    const std::string script = BashCompletion(*manualTree());
    struct Case {
        std::vector<std::string> words;
        std::string completed;
    };
    for (const auto& c : std::vector<Case>{
             {{"kestrove", ""}, "status task"},
             {{"kestrove", "ta"}, "task"},
             {{"kestrove", "task", ""}, "deliverable show"},
             {{"kestrove", "t", "s"}, "show"},
             // A flag's value is never read as a command word.
             {{"kestrove", "--server", "task", ""}, "status task"},
             {{"kestrove", "--json", "task", ""}, "deliverable show"},
             {{"kestrove", "--server=x", "task", "show", "--"}, "--help --json --project --server --web"},
             {{"kestrove", "task", "show", "-p", "show", "--w"}, "--web"},
             {{"kestrove", "status", "--"}, "--help --json --server"},
             // Past the last command word the tree offers nothing: files, as bash would.
             {{"kestrove", "task", "show", ""}, ""},
         }) {
        // Brackets make an empty last word visible in a failure message.
        std::string typed;
        for (const auto& word : c.words) typed += "[" + word + "]";
        EXPECT_EQ(bashCompletes(script, c.words), c.completed) << typed;
    }
}

TEST(CliManual, ZshOffersTheSameTableWithEachCommandsHelp)
{
    const std::string script = ZshCompletion(*manualTree());
    // Searching backwards from position 0 can match only at the start, where zsh looks for the
    // #compdef tag.
    EXPECT_EQ(script.rfind("#compdef kestrove\n", 0), 0U);
    EXPECT_NE(script.find("  'kestrove task' $'deliverable:Set a Task\\'s deliverable\\nshow:Show a Task'\n"),
              std::string::npos)
        << script;
    // An alias is mapped to the full command path.
    EXPECT_NE(script.find("  'kestrove t' 'kestrove task'\n"), std::string::npos) << script;
    EXPECT_NE(script.find("  'kestrove task show -p' 1\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("hook"), std::string::npos) << "a hidden command is offered";
}
