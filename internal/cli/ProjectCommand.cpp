// project: the command tree, and listing, showing, starting, changing, archiving and linking
// Projects.
#include "internal/cli/App.h"
#include "internal/cli/Envelopes.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Knowledge.h"
#include "internal/cli/ProjectPage.h"
#include "internal/cli/Status.h"
#include "internal/cli/Tasks.h"

#include "internal/api/JSON.h"
#include "internal/api/Task.h"

#include "Platform/Files.h"
#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

// Builds the project command and the subcommands that work on a Project as a whole. A builder
// makes a Command, adds its flags and sets a Run lambda that holds references to those flags, so
// it reads what the parse has written into them. Run usually settles the Project's key, sends a
// request, and passes the response to answer with a callback that decodes and prints it. Editing,
// archiving and making a CI key ask for confirmation after the input is worked out and before the
// request is sent. Linking differs: it reads the Project and then writes a local file.
struct KeyAnswer {
    std::string key;
};
// Boost.Describe publishes just the members listed here, so a new member has to be added to the
// list before code that reads the description can see it.
BOOST_DESCRIBE_STRUCT(KeyAnswer, (), (key))

constexpr std::string_view projectFlagHelp = "the Project's key (default: the linked repository's)";

} // namespace

std::unique_ptr<Command> App::projectCommand()
{
    // The parent gets no Run and no Args of its own; the work is in its subcommands.
    auto project =
        std::make_unique<Command>("project", "Projects: their board, people, stages, labels, fields, history and files");
    project->Aliases = {"projects"};
    project->Long = "Projects: their board, people, stages, labels, fields, history and files.\n"
                    "\n"
                    "A Project is named by its key (KV). In a repository linked to one, the key\n"
                    "can be left out. Settings, people, stages, labels and fields are changed by\n"
                    "a Project lead, so those commands ask you to confirm at a terminal.";
    // The vector owns the commands only until the loop below, which moves them into the parent one
    // by one and leaves null pointers behind.
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(projectListCommand());
    commands.push_back(projectShowCommand());
    commands.push_back(projectBoardCommand());
    commands.push_back(projectCreateCommand());
    commands.push_back(projectEditCommand());
    // One builder makes both directions: true gives archive, false gives unarchive.
    commands.push_back(projectArchiveCommand(true));
    commands.push_back(projectArchiveCommand(false));
    commands.push_back(projectMemberCommand());
    commands.push_back(projectGuestCommand());
    commands.push_back(projectStageCommand());
    commands.push_back(projectLabelCommand());
    commands.push_back(projectFieldCommand());
    commands.push_back(projectHistoryCommand());
    commands.push_back(projectExportCommand());
    commands.push_back(projectImportCommand());
    commands.push_back(projectLinkCommand());
    commands.push_back(projectCIKeyCommand());
    for (auto& command : commands) project->AddCommand(std::move(command));
    return project;
}

std::unique_ptr<Command> App::projectListCommand()
{
    auto list = std::make_unique<Command>("list", "List the Projects you can see in this company");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    // The reference names the flag's own storage. Capturing it by reference binds the lambda to
    // that storage and not to this function's frame, so it still holds after the function returns;
    // a copy would keep the default, false, whatever the user typed.
    bool& archived = list->BoolFlag("archived", "", false, "include archived Projects");
    list->Run = [this, &archived](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        api::Values query;
        // The parameter is sent only when the flag is on; otherwise the query stays empty.
        if (archived) query.Set("include_archived", "true");
        const api::Response response = client.Get(ctx, "projects", query);
        answer(response, [&] {
            ProjectsEnvelope envelope;
            response.Decode(envelope);
            // Leaves before the categories are asked for, since an empty list has no notes to
            // fill.
            if (envelope.projects.empty()) {
                say("No Projects yet. Start one with: kestrove project create NAME --key KEY");
                return;
            }
            // Declared outside the try, so that after a failure the rows below still have an empty
            // list to search.
            std::vector<api::Category> known;
            try {
                known = categories(ctx);
            } catch (const std::exception&) {
                // Without the categories the notes only lose their category names.
            }
            ui::Table table = IO.NewTable(1);
            table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
            table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
            for (const auto& each : envelope.projects) {
                // Stays empty when the Project has no category, or when its id isn't among the
                // known ones.
                std::string category;
                if (each.categoryID) {
                    for (const auto& candidate : known) {
                        if (candidate.id == *each.categoryID) category = candidate.name;
                    }
                }
                // The blank between the two parts is trimmed off when one is missing: "Ops" and
                // archived give "Ops archived", "Ops" alone gives "Ops", archived alone gives
                // "archived", and neither gives an empty note.
                const std::string notes = platform::trimmed(category + " " + (each.archivedAt ? "archived" : ""));
                table.Row(shown(each.key), shown(each.name), shown(each.role), shown(notes));
            }
            table.Print();
        });
    };
    return list;
}

std::unique_ptr<Command> App::projectShowCommand()
{
    auto show = std::make_unique<Command>("show [PROJECT]",
                                          "Show a Project: its brief, route, labels, fields, Deliverables and people");
    show->Aliases = {"view"};
    show->Args = args(0, 1, "[PROJECT]");
    show->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The argument is optional, so the key is settled here first; the path below needs a
        // definite one. Escaping it keeps a key with a slash in it to one segment of the path.
        const std::string key = projectKey(ctx, first(arguments));
        const api::Response response = api(ctx).Get(ctx, "projects/" + api::PathEscape(key));
        answer(response, [&] {
            ProjectEnvelope envelope;
            response.Decode(envelope);
            printProject(envelope.project);
        });
    };
    return show;
}

std::unique_ptr<Command> App::projectBoardCommand()
{
    auto board =
        std::make_unique<Command>("board [PROJECT]", "The Project's board: each stage with its Tasks, in priority order");
    board->Args = args(0, 1, "[PROJECT]");
    board->Long = "The Project's board: each stage of its route with the Tasks at that stop, in\n"
                  "priority order. Complete is counted, not listed. For filters, use\n"
                  "kestrove task list.";
    board->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, first(arguments));
        api::Client& client = api(ctx);
        // Two requests make the board: this one gives the stages and their order, the next the
        // Tasks. Only the Tasks response goes to answer; the Project is used inside the callback.
        const api::Project found = project(ctx, key);
        const api::Response response = client.Get(ctx, "projects/" + api::PathEscape(key) + "/tasks");
        answer(response, [&] {
            TasksEnvelope envelope;
            response.Decode(envelope);
            // Counted by the stage's category, not by the stage, so two stages of one category add
            // up to one number in the summary line. A category with no Tasks has no entry.
            std::map<std::string, std::int64_t> counts;
            for (const auto& task : envelope.tasks) ++counts[task.stage.category];
            IO.Sign(shown(key), ui::Count(static_cast<std::int64_t>(envelope.tasks.size()), "Task", "Tasks"),
                    shown(found.name));
            say("%s", stageLine(counts));
            // The stages set the order of the sections, and within one the Tasks keep the order of
            // the response. The Tasks are gone through once for each stage, and one whose stage id
            // matches none of these counts in the total above but is listed in no section.
            for (const auto& stage : found.stages) {
                ui::Table table = taskTable();
                for (const auto& task : envelope.tasks) {
                    if (task.stage.id == stage.id) taskRow(table, task);
                }
                // The count comes from the filled table, so the heading can be made only after the
                // loop: a stage Review with three Tasks reads "Review (3)".
                const std::string heading = shown(ui::Sprintf("%s (%d)", stage.name, table.Len()));
                // The table was filled for its count alone here; the rows are dropped and the
                // dimmed heading stands by itself.
                if (stage.category == "complete") {
                    *IO.Out << '\n' << IO.Dim(heading) << '\n';
                    continue;
                }
                IO.Section(heading);
                if (table.Len() == 0)
                    *IO.Out << IO.Dim("  Nothing here.") << '\n';
                else
                    table.Print("  ");
            }
        });
    };
    return board;
}

std::unique_ptr<Command> App::projectCreateCommand()
{
    auto create = std::make_unique<Command>("create NAME --key KEY",
                                            "Start a Project. You lead it, and it is private until you add people");
    create->Aliases = {"new"};
    create->Args = args(1, 1, "NAME --key KEY");
    create->Example = "  kestrove project create \"Website relaunch\" --key WEB --colour green";
    // These references point into the flags the Command owns, and Run below captures them all, so
    // the values it sees are those of the parse.
    std::string& key = create->StringFlag("key", "", "", "the Project's key, 2 to 6 letters or digits");
    std::string& colour = create->StringFlag(
        "colour", "", "", "its route colour: red, orange, yellow, lime, green, blue, purple, brown, grey or shuttle");
    std::string& brief = create->StringFlag("brief", "", "", "the Project Brief");
    std::string& criteria = create->StringFlag("completion-criteria", "", "", "what done looks like");
    std::string& category = create->StringFlag("category", "", "", "the category it sits in (company admins only)");
    std::string& newTasks = create->StringFlag("new-tasks", "", "", "where new Tasks start in priority: top or bottom");
    create->Run = [this, &key, &colour, &brief, &criteria, &category, &newTasks](
                      Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        // The key is needed but comes as a flag, so the check on the number of arguments can't
        // catch its absence; it is refused here, before a Project is posted.
        if (key.empty()) throw usageError("Give the Project a key of 2 to 6 letters or digits: --key WEB");
        // "--key web" is sent as WEB. Its length and letters aren't checked here.
        nlohmann::json body = {{"name", arguments.front()}, {"key", platform::uppercased(key)}};
        // An empty value is left out of the body, so "--brief=" does the same here as no --brief.
        // The edit command differs: it sends a flag whenever it was given.
        if (!colour.empty()) body["route_colour"] = colour;
        if (!brief.empty()) body["brief"] = brief;
        if (!criteria.empty()) body["completion_criteria"] = criteria;
        if (!newTasks.empty()) body["new_task_placement"] = newTasks;
        // The name is turned into an id only when a category was given, so creating without one
        // needs no lookup.
        if (!category.empty()) body["category_id"] = categoryID(ctx, category);
        const api::Response response = client.Post(ctx, "projects", nlohmann::json{{"project", body}});
        answer(response, [&] {
            ProjectEnvelope envelope;
            response.Decode(envelope);
            // Name and key are taken from the response, not from the arguments, so the message
            // shows them as they were stored.
            say("Started %s (%s). You lead it. Only you and the company's admins see it until you add people.",
                shown(envelope.project.name), shown(envelope.project.key));
            say("Link a repository to it with: kestrove project link %s", shown(envelope.project.key));
        });
    };
    return create;
}

std::unique_ptr<Command> App::projectEditCommand()
{
    auto edit = std::make_unique<Command>("edit [PROJECT]", "Change a Project's settings");
    edit->Args = args(0, 1, "[PROJECT]");
    edit->Example = "  kestrove project edit KV --github acme/website\n"
                    "  kestrove project edit KV --ai off\n"
                    "  kestrove project edit KV --category none";
    std::string& name = edit->StringFlag("name", "", "", "the Project's name");
    std::string& key = edit->StringFlag("key", "", "", "its key");
    std::string& colour = edit->StringFlag("colour", "", "", "its route colour");
    std::string& brief = edit->StringFlag("brief", "", "", "the Project Brief");
    std::string& criteria = edit->StringFlag("completion-criteria", "", "", "what done looks like");
    std::string& targetDate = edit->StringFlag("target-date", "", "", "its target date (2027-01-31), or none");
    std::int64_t& staleness = edit->IntFlag(
        "staleness-days", "", 0, "days without confirmed activity before work in progress is unconfirmed");
    std::string& newTasks = edit->StringFlag("new-tasks", "", "", "where new Tasks start in priority: top or bottom");
    std::string& category =
        edit->StringFlag("category", "", "", "the category it sits in, or none (company admins only)");
    std::string& github = edit->StringFlag(
        "github", "", "", "the GitHub repository whose pull requests reach its Tasks (owner/name), or none");
    std::string& ai = edit->StringFlag("ai", "", "", "whether the company's AI works on the Project: on or off");
    edit->Run = [this, &name, &key, &colour, &brief, &criteria, &targetDate, &staleness, &newTasks, &category,
                 &github, &ai](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The longer name keeps this key, which says which Project to change, apart from the --key
        // flag, which holds the new one. A local called projectKey would hide the method called
        // here.
        const std::string projectKeyText = projectKey(ctx, first(arguments));
        api::Client& client = api(ctx);
        nlohmann::json body = nlohmann::json::object();
        // Changed asks whether the flag was given, not whether it has a value. So "--brief=" sends
        // an empty brief, while leaving --brief out keeps it out of the body.
        if (command.Changed("name")) body["name"] = name;
        if (command.Changed("key")) body["key"] = platform::uppercased(key);
        if (command.Changed("colour")) body["route_colour"] = colour;
        if (command.Changed("brief")) body["brief"] = brief;
        if (command.Changed("completion-criteria")) body["completion_criteria"] = criteria;
        if (command.Changed("new-tasks")) body["new_task_placement"] = newTasks;
        // The flag's default is 0, so the value can't tell "not given" from "--staleness-days 0";
        // only Changed can.
        if (command.Changed("staleness-days")) body["staleness_days"] = staleness;
        // "none" is sent as a JSON null. Both branches are made json because the conditional
        // operator needs one type for the two.
        if (command.Changed("target-date"))
            body["target_date"] = isNone(targetDate) ? nlohmann::json(nullptr) : nlohmann::json(targetDate);
        // Here "none" becomes an empty string, not null as for the target date and the category.
        if (command.Changed("github")) body["github_repository"] = isNone(github) ? std::string() : github;
        if (command.Changed("ai")) body["ai_enabled"] = onOff("--ai", ai);
        // The word is tested before the lookup, so "none" is never searched for as a category's
        // name.
        if (command.Changed("category"))
            body["category_id"] =
                isNone(category) ? nlohmann::json(nullptr) : nlohmann::json(categoryID(ctx, category));
        // Comes before the confirmation, so nobody is asked to agree to a change that holds
        // nothing.
        if (body.empty()) throw usageError("Say what to change. See: kestrove project edit --help");
        confirmPerson("Changing a Project's settings", ui::Sprintf("Change the settings of %s?", projectKeyText));
        // The path has the Project's present key even when the body carries a new one: "edit KV
        // --key WEB" patches projects/KV.
        const api::Response response = client.Patch(ctx, "projects/" + api::PathEscape(projectKeyText),
                                                    nlohmann::json{{"project", body}});
        answer(response, [&] { say("%s updated.", projectKeyText); });
    };
    return edit;
}

std::unique_ptr<Command> App::projectArchiveCommand(bool archive)
{
    auto command = archive ? std::make_unique<Command>("archive [PROJECT]", "Archive a Project")
                           : std::make_unique<Command>("unarchive PROJECT", "Bring an archived Project back");
    command->Args = args(0, 1, "[PROJECT]");
    // The direction is captured by value, since the parameter is gone by the time the command
    // runs.
    command->Run = [this, archive](Command& self, const std::vector<std::string>& arguments) {
        const auto& ctx = self.Context();
        const std::string key = projectKey(ctx, first(arguments));
        api::Client& client = api(ctx);
        if (archive)
            confirmPerson("Archiving a Project",
                          ui::Sprintf("Archive %s? It leaves the board, the inbox and the brief for everyone.", key));
        else
            confirmPerson("Bringing back a Project", ui::Sprintf("Bring %s back?", key));
        // One field carries both directions: a time, taken from this tool's own clock, archives
        // the Project, and null brings it back.
        const nlohmann::json when = archive ? nlohmann::json(utcSeconds(now())) : nlohmann::json(nullptr);
        // The doubled braces around archived_at matter: nlohmann::json reads a list of pairs as an
        // object, while a single pair in one set of braces would become an array of two values.
        const api::Response response = client.Patch(ctx, "projects/" + api::PathEscape(key),
                                                    nlohmann::json{{"project", {{"archived_at", when}}}});
        answer(response, [&] {
            if (archive)
                say("%s archived.", key);
            else
                say("%s is active again.", key);
        });
    };
    return command;
}

std::unique_ptr<Command> App::projectLinkCommand()
{
    auto link =
        std::make_unique<Command>("link PROJECT", "Link this repository to a Project, by writing .kestrove.json");
    link->Args = args(1, 1, "PROJECT");
    link->Long = "Write a .kestrove.json in the current folder that links this repository to\n"
                 "a Project. Commands run here then know the Project, and the Claude Code and\n"
                 "Codex plugin reads the same file to keep the board in step with agents' work.\n"
                 "Commit the file.";
    link->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The Project is fetched first, so the file gets the key as the response has it and not as
        // it was typed, and the closing message can give the Project's name.
        const api::Project found = project(ctx, arguments.front());
        nlohmann::json linkFile = {{"project", found.key}};
        const std::string working = api(ctx).Company;
        // The company is written only when the stored account has more than one, as with a single
        // company there is nothing to tell apart. Without a stored account, or when no id matches
        // the working company, the file names the Project alone.
        if (const config::Account* stored = account(); stored && stored->Companies.size() > 1) {
            for (const auto& company : stored->Companies) {
                // The client keeps the company as text and the account keeps a number, so the
                // number is turned into text: 42 matches "42".
                if (std::to_string(company.ID) == working) {
                    linkFile["company"] = company.Name;
                    break;
                }
            }
        }
        // Keys in order ("company" before "project"), indented by two blanks, as the tool's
        // other JSON files are written.
        const std::string text = api::IndentJSON(api::Marshal(linkFile), "", "  ") + "\n";
        const std::filesystem::path path = Dir / ".kestrove.json";
        // The file is readable by everyone and writable by its owner, 0644 in octal. The atomic
        // write means a reader finds either the old file or the whole new one.
        try {
            platform::writeFileAtomically(path, text,
                                          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
        } catch (const platform::FileError& error) {
            // A zero error code tests false and has no useful message, so the exception's own text
            // stands in for it.
            throw std::runtime_error(ui::Sprintf("couldn't write %s: %s", path.string(),
                                                 error.code() ? error.code().message() : std::string(error.what())));
        }
        say("Linked this folder to %s (%s). Commit .kestrove.json.", shown(found.name), shown(found.key));
    };
    return link;
}

std::unique_ptr<Command> App::projectCIKeyCommand()
{
    auto ciKey = std::make_unique<Command>("ci-key NAME", "Make a key your CI uses to report checks to this Project");
    ciKey->Args = args(1, 1, "NAME");
    ciKey->Long = "Make a recording key for the Project's CI. It can only report pushes and\n"
                  "checks, for this Project. It is printed once. Keep it in your CI's secrets as\n"
                  "KESTROVE_RECORDING_KEY, and report with: kestrove check \"Tests\" passed";
    // The help text is a string_view, which doesn't turn into a std::string by itself, hence the
    // explicit conversion.
    std::string& projectFlag = ciKey->StringFlag("project", "p", "", std::string(projectFlagHelp));
    ciKey->Run = [this, &projectFlag](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The one positional is the new key's name, so the Project can come only from --project
        // or, when that is left out, from the linked repository.
        const std::string key = projectKey(ctx, projectFlag);
        const std::string& name = arguments.front();
        // Asked before the request, because the request itself makes the key; refusing later would
        // leave one behind.
        confirmPerson("Making a CI key", ui::Sprintf("Make a CI key named %q for %s?", name, key));
        const api::Response response =
            api(ctx).Post(ctx, "projects/" + api::PathEscape(key) + "/ci_key", nlohmann::json{{"name", name}});
        answer(response, [&] {
            KeyAnswer made;
            response.Decode(made);
            // The key has a line to itself, and it goes in as an argument and not as the format,
            // so a percent sign in it would be printed as it is.
            say("%s", shown(made.key));
            say("Keep it in your CI's secrets as KESTROVE_RECORDING_KEY. It isn't shown again.");
        });
    };
    return ciKey;
}

} // namespace kestrove::cli
