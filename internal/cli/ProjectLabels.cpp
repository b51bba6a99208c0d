// project label: a Project's labels, which every Task carries one of.
#include "internal/cli/App.h"
#include "internal/cli/Tasks.h"

namespace kestrove::cli {

// Builds the label command and its list, add, edit and delete subcommands. They share one
// --project flag that lives on the parent, and each Run turns it into a key when it fires. List
// reads the labels out of the fetched Project, while the other three ask for confirmation and then
// send a request to the Project's labels path. Edit and delete first look the typed label up
// through projectLabel, so their requests carry its id rather than its name.
std::unique_ptr<Command> App::projectLabelCommand()
{
    auto label = std::make_unique<Command>("label", "A Project's labels, which every Task carries one of");
    label->Aliases = {"labels"};
    label->Long = "A Project's labels. Every Task carries exactly one. Labels are for people and\n"
                  "agents to read and carry no weight: a label never changes a Task's priority,\n"
                  "stage or readiness.";
    std::string& project =
        label->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List the labels in order");
    list->Args = args(0, 0, "");
    list->Run = [this, &project](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        // The this-> picks the method that fetches a Project; plain project is the captured flag
        // text.
        const api::Project found = this->project(ctx, projectKey(ctx, project));
        if (flags.json) {
            printFiltered("labels", found.labels);
            return;
        }
        ui::Table table = IO.NewTable(-1);
        table.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
        table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& each : found.labels) {
            std::string defaults;
            if (each.defaultForPeople) defaults = "default for people";
            // The comma is added only when the first default is already there, so a label holding
            // both reads "default for people, default for agents". The std::string wrapper is
            // needed because two character literals can't be joined with +.
            if (each.defaultForAgents) defaults += std::string(defaults.empty() ? "" : ", ") + "default for agents";
            table.Row(shown(each.name), shown(each.colour), defaults);
        }
        table.Print();
    };
    // Ownership moves to the parent and list is null afterwards, so its arguments and Run have to
    // be set before this line. The other subcommands follow the same order.
    label->AddCommand(std::move(list));

    auto add = std::make_unique<Command>("add NAME", "Add a label");
    add->Args = args(1, 1, "NAME");
    std::string& colour =
        add->StringFlag("colour", "", "", "red, orange, yellow, lime, green, blue, purple, brown, grey or shuttle");
    add->Run = [this, &project, &colour](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        const std::string& name = arguments.front();
        nlohmann::json body = {{"name", name}};
        // An empty colour is left out of the request, so the server is not sent a blank value when
        // the flag is missing.
        if (!colour.empty()) body["colour"] = colour;
        confirmPerson("Adding a label", ui::Sprintf("Add the label %s to %s?", name, key));
        const api::Response response =
            client.Post(ctx, "projects/" + api::PathEscape(key) + "/labels", nlohmann::json{{"label", body}});
        answer(response, [&] { say("Added the label %s to %s.", name, key); });
    };
    label->AddCommand(std::move(add));

    auto edit = std::make_unique<Command>("edit LABEL", "Rename, recolour or move a label, or make it a default");
    edit->Args = args(1, 1, "LABEL");
    std::string& name = edit->StringFlag("name", "", "", "its new name");
    std::string& newColour = edit->StringFlag("colour", "", "", "its new colour");
    std::int64_t& position = edit->IntFlag("position", "", 0, "its place in the order, counting from 0");
    bool& forPeople =
        edit->BoolFlag("default-for-people", "", false, "preselect it when a person captures a Task");
    bool& forAgents =
        edit->BoolFlag("default-for-agents", "", false, "give it to Tasks created without a label");
    edit->Run = [this, &project, &name, &newColour, &position, &forPeople, &forAgents](
                    Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const auto [key, chosen] = projectLabel(ctx, project, arguments.front());
        api::Client& client = api(ctx);
        nlohmann::json body = nlohmann::json::object();
        // Changed tells a flag that was given from one at its default. That matters most for
        // position, where 0 is both the default and the real first place: testing the value would
        // make moving a label to the front impossible.
        if (command.Changed("name")) body["name"] = name;
        if (command.Changed("colour")) body["colour"] = newColour;
        if (command.Changed("position")) body["position"] = position;
        // The two default flags are sent only as true. This command can make a label a default but
        // never sends a request to stop it being one.
        if (forPeople) body["default_for_people"] = true;
        if (forAgents) body["default_for_agents"] = true;
        // Checked before the confirmation, so nobody is asked to approve an empty change. The
        // label has been looked up by then, so a failed lookup is reported first.
        if (body.empty()) throw usageError("Say what to change. See: kestrove project label edit --help");
        confirmPerson("Changing a label", ui::Sprintf("Change the label %s in %s?", chosen.name, key));
        const api::Response response =
            client.Patch(ctx, ui::Sprintf("projects/%s/labels/%d", api::PathEscape(key), chosen.id),
                         nlohmann::json{{"label", body}});
        // chosen was fetched before the update, so the message uses the old name: renaming Bug to
        // Defect prints "Label Bug updated." The init-capture gives the lambda a plain reference
        // to one part of the structured binding.
        answer(response, [this, &name = chosen.name] { say("Label %s updated.", shown(name)); });
    };
    label->AddCommand(std::move(edit));

    auto remove = std::make_unique<Command>("delete LABEL", "Delete a label; its Tasks take the default for agents");
    remove->Args = args(1, 1, "LABEL");
    remove->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // Finding the label first lets the question show its stored name, and a failed lookup ends
        // the command before anything is asked.
        const auto [key, chosen] = projectLabel(ctx, project, arguments.front());
        api::Client& client = api(ctx);
        confirmPerson("Deleting a label",
                      ui::Sprintf("Delete the label %s from %s? Its Tasks take the default label for agents.",
                                  chosen.name, key));
        const api::Response response =
            client.Delete(ctx, ui::Sprintf("projects/%s/labels/%d", api::PathEscape(key), chosen.id));
        answer(response, [this, &name = chosen.name] { say("Deleted the label %s.", shown(name)); });
    };
    label->AddCommand(std::move(remove));
    return label;
}

} // namespace kestrove::cli
