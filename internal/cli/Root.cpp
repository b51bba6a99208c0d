/*
 * Builds the command tree from one table that pairs each command family with its help group and
 * the words that can call it. A caller can have the whole tree, or one holding just the families
 * whose words occur among the arguments. Either way the root carries the shared flags and the hook
 * that prepares the session before a command runs. The table's words and groups have to agree with
 * the commands and groups they refer to, or a family is left out or loses its heading.
 */
#include "internal/cli/App.h"

#include <algorithm>

namespace kestrove::cli {

// A new family needs an entry here to be reachable at all. Its words must include the command's
// name and its aliases, because rootFor decides from them alone whether to build it; a forgotten
// alias would work in the whole tree and be unknown in a reduced one. The group must be an id
// passed to AddGroup, or empty for a family without one. The order here is the order in which
// commands are added.
const std::vector<App::CommandFamily>& App::families()
{
    static const std::vector<CommandFamily> all{
        {&App::uiCommand, "stands", {"ui"}},
        {&App::statusCommand, "stands", {"status", "overview"}},
        {&App::inboxCommand, "stands", {"inbox"}},
        {&App::briefCommand, "stands", {"brief"}},
        {&App::calendarCommand, "stands", {"calendar"}},
        {&App::watchCommand, "stands", {"watch"}},
        {&App::taskCommand, "work", {"task", "tasks", "t"}},
        {&App::projectCommand, "work", {"project", "projects"}},
        {&App::deliverableCommand, "work", {"deliverable", "deliverables"}},
        {&App::decisionCommand, "work", {"decision", "decisions"}},
        {&App::knowledgeCommand, "record", {"knowledge", "record", "kb"}},
        {&App::transcriptCommand, "record", {"transcript", "transcripts"}},
        {&App::companyCommand, "company", {"company", "companies"}},
        {&App::categoryCommand, "company", {"category", "categories"}},
        {&App::agentCommand, "company", {"agent", "agents"}},
        {&App::authCommand, "company", {"auth"}},
        {&App::settingsCommand, "company", {"settings"}},
        {&App::setupCommand, "recording", {"setup"}},
        {&App::syncCommand, "recording", {"sync"}},
        {&App::checkCommand, "recording", {"check"}},
        {&App::hookCommand, "", {"hook"}},
        {&App::apiCommand, "", {"api"}},
        {&App::helpCommand, "", {"help"}},
    };
    return all;
}

std::unique_ptr<Command> App::root()
{
    // An empty function stands for no filter, so each family is built.
    return root(nullptr);
}

// Builds no more than the arguments can need and reports through whole whether that was
// everything. A word counts wherever it stands, so flags need not be parsed first: "--json task
// list" builds the task family. A flag's value that happens to equal a word merely builds one
// family more.
std::unique_ptr<Command> App::rootFor(const std::vector<std::string>& arguments, bool& whole)
{
    auto names = [&](const CommandFamily& family) {
        return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
            return std::find(family.words.begin(), family.words.end(), argument) != family.words.end();
        });
    };
    // The help command finds its topics from the root, and a "--name=" argument is read against
    // the flags of every command.
    const bool help = std::find(arguments.begin(), arguments.end(), "help") != arguments.end();
    // True for "--title=" but not for "--title=x" or a bare "--".
    const bool emptyValue = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.size() > 2 && argument.rfind("--", 0) == 0 && argument.back() == '=';
    });
    whole = help || emptyValue;
    // The filter refers to arguments by reference, which is fine because root uses it only during
    // this call.
    return whole ? root() : root(names);
}

std::unique_ptr<Command> App::root(const std::function<bool(const CommandFamily&)>& wanted)
{
    auto root = std::make_unique<Command>("kestrove", "Kestrove from a terminal");
    root->Long = "Kestrove from a terminal: where work stands, Tasks and Projects, the record,\n"
                 "your companies and account, and the recording of pushes.";
    root->StringFlag("server", "", "", "the Kestrove server's address (default: the one you signed in to)", true);
    root->StringFlag("company", "", "", "the company to work in, by name or id", true);
    root->BoolFlag("json", "", false, "print the server's answer as JSON", true);
    root->BoolFlag("zulu", "", false, "show times in Zulu (UTC) instead of local time", true);
    root->BoolFlag("no-color", "", false, "print without colour", true);
    root->BoolFlag("version", "", false, "print the tool's version");

    // These ids are the ones the table's entries name as their group.
    root->AddGroup("stands", "Where work stands");
    root->AddGroup("work", "Work");
    root->AddGroup("record", "The record");
    root->AddGroup("company", "Company and account");
    root->AddGroup("recording", "Recording pushes");

    // The version needs no configuration: it answers even when the file is broken.
    root->PersistentPreRun = [this](Command& command) {
        // Comparing with the root limits the exception to the bare tool; a subcommand is still
        // prepared.
        if (&command == &command.Root() && command.Changed("version")) return;
        prepare(command);
    };
    root->Run = [this](Command& command, const std::vector<std::string>&) {
        if (command.Changed("version")) {
            *IO.Out << "kestrove " << Version << "\n";
            return;
        }
        // A person at a terminal gets the full-screen interface; scripts, pipes and CI the help.
        if (IO.InTerminal && IO.OutTerminal && IO.ErrTerminal) return runUI(command.Context());
        *IO.Out << HelpText(command);
    };

    for (const CommandFamily& family : families()) {
        // An empty function tests false, so without a filter nothing is skipped. The filter comes
        // before the build, which spares the cost of constructing unwanted commands.
        if (wanted && !wanted(family)) continue;
        std::unique_ptr<Command> command = (this->*family.build)();
        if (!family.group.empty()) command->GroupID = std::string(family.group);
        root->AddCommand(std::move(command));
    }
    return root;
}

std::unique_ptr<Command> App::helpCommand()
{
    auto help = std::make_unique<Command>("help [command]", "Help about any command");
    help->Long = "Help provides help for any command in the application.\n"
                 "Simply type kestrove help [path to command] for full details.";
    // Help needs no configuration: it works even when the file is broken.
    help->PersistentPreRun = [](Command&) {};
    // Each word is looked up under the topic found so far: "help project stage" goes from the root
    // to project and then to stage. With no words the root's own help is printed. The walk needs
    // the whole tree, which rootFor provides whenever "help" is among the arguments.
    help->Run = [this](Command& command, const std::vector<std::string>& args) {
        Command* topic = &command.Root();
        for (const auto& word : args) {
            Command* next = topic->Find(word);
            // The message names the path already walked, so a wrong second word after project is
            // reported against "kestrove project".
            if (!next) throw commandLineError(ui::Sprintf("unknown command %q for %q", word, topic->CommandPath()));
            topic = next;
        }
        *IO.Out << HelpText(*topic);
    };
    return help;
}

} // namespace kestrove::cli
