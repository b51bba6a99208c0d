#include "internal/cli/App.h"

namespace kestrove::cli {

std::unique_ptr<Command> App::root()
{
    auto root = std::make_unique<Command>("kestrove", "Kestrove from a terminal");
    root->Long = "Kestrove from a terminal: where work stands, Tasks and Projects, the record,\n"
                 "your companies and account, and the recording of pushes.";
    root->StringFlag("server", "", "", "the Kestrove server's address (default: the one you signed in to)", true);
    root->StringFlag("company", "", "", "the company to work in, by name or id", true);
    root->BoolFlag("json", "", false, "print the server's answer as JSON", true);
    root->BoolFlag("zulu", "", false, "show times in Zulu (UTC) instead of local time", true);
    root->BoolFlag("no-color", "", false, "print without colour", true);

    root->AddGroup("stands", "Where work stands");
    root->AddGroup("work", "Work");
    root->AddGroup("record", "The record");
    root->AddGroup("company", "Company and account");
    root->AddGroup("recording", "Recording pushes");

    root->PersistentPreRun = [this](Command& command) { prepare(command); };
    root->Run = [this](Command& command, const std::vector<std::string>&) {
        // A person at a terminal gets the full-screen interface; scripts, pipes and CI the help.
        if (IO.InTerminal && IO.OutTerminal && IO.ErrTerminal) return runUI(command.Context());
        *IO.Out << HelpText(command);
    };

    auto add = [&](std::unique_ptr<Command> command, const char* group) {
        command->GroupID = group;
        root->AddCommand(std::move(command));
    };
    add(uiCommand(), "stands");
    add(statusCommand(), "stands");
    add(inboxCommand(), "stands");
    add(briefCommand(), "stands");
    add(calendarCommand(), "stands");
    add(watchCommand(), "stands");
    add(taskCommand(), "work");
    add(projectCommand(), "work");
    add(deliverableCommand(), "work");
    add(decisionCommand(), "work");
    add(knowledgeCommand(), "record");
    add(transcriptCommand(), "record");
    add(companyCommand(), "company");
    add(categoryCommand(), "company");
    add(agentCommand(), "company");
    add(authCommand(), "company");
    add(settingsCommand(), "company");
    add(setupCommand(), "recording");
    add(syncCommand(), "recording");
    add(checkCommand(), "recording");
    root->AddCommand(hookCommand());
    root->AddCommand(apiCommand());
    root->AddCommand(helpCommand());
    return root;
}

std::unique_ptr<Command> App::helpCommand()
{
    auto help = std::make_unique<Command>("help [command]", "Help about any command");
    help->Long = "Help provides help for any command in the application.\n"
                 "Simply type kestrove help [path to command] for full details.";
    // Help needs no configuration: it works even when the file is broken.
    help->PersistentPreRun = [](Command&) {};
    help->Run = [this](Command& command, const std::vector<std::string>& args) {
        Command* topic = &command.Root();
        for (const auto& word : args) {
            Command* next = topic->Find(word);
            if (!next) throw commandLineError(ui::Sprintf("unknown command %q for %q", word, topic->CommandPath()));
            topic = next;
        }
        *IO.Out << HelpText(*topic);
    };
    return help;
}

} // namespace kestrove::cli
