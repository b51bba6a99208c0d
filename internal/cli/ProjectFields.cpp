// project field: a Project's custom fields.
#include "internal/cli/App.h"
#include "internal/cli/ProjectPage.h"
#include "internal/cli/Tasks.h"

#include "Platform/Text.h"

namespace kestrove::cli {

// Builds the field command with its list, add, edit and remove subcommands. They share the
// --project flag declared on the parent: their Run lambdas refer to the same string. Listing reads
// the fields out of the Project itself, while the others send a request to the Project's fields
// path. Edit and remove first look the field up by what the user typed, then address it by its id.
// The three that change something check their input, ask for confirmation and only then send.
std::unique_ptr<Command> App::projectFieldCommand()
{
    auto field = std::make_unique<Command>("field", "A Project's fields, which every Task in it can carry a value for");
    field->Aliases = {"fields"};
    field->Long = "A Project's custom fields. Every Task in the Project can carry a value for\n"
                  "each one: text, a number, a date, or one choice from a select field's\n"
                  "options. A Project has up to 20, and a field's kind cannot change once it\n"
                  "exists. Like labels, fields are for people and agents to read and carry no\n"
                  "weight: a value never changes a Task's priority, stage or readiness.\n"
                  "\n"
                  "A Task's values are set with kestrove task edit KV-12 --field \"Size=Large\".";
    // This name hides the method project inside the lambdas that capture it, so the list command
    // has to write this->project to call the method.
    std::string& project =
        field->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List the fields in order, with their kinds and options");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Run = [this, &project](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        // The fields come as part of the Project, so there is no response holding just them to
        // pass to answer. That is why JSON output is handled by hand below, and it comes before
        // the test for an empty list, so that JSON readers get a list and not a sentence.
        const api::Project found = this->project(ctx, projectKey(ctx, project));
        if (flags.json) {
            printFiltered("fields", found.fields);
            return;
        }
        if (found.fields.empty()) {
            say("%s has no fields yet. A Project lead adds them with: kestrove project field add NAME --kind KIND",
                shown(found.name));
            return;
        }
        ui::Table table = IO.NewTable(-1);
        table.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& each : found.fields) {
            std::string options;
            // The comma goes before an option, and only when something is already there: Small,
            // Medium and Large give "Small, Medium, Large". A field without options leaves the
            // cell empty.
            for (const auto& option : each.options) options += (options.empty() ? "" : ", ") + option;
            table.Row(shown(each.name), shown(each.kind), shown(options));
        }
        table.Print();
    };
    // Ownership moves to the parent but the Command stays where it is in memory, so references
    // taken to its flags remain good.
    field->AddCommand(std::move(list));

    auto add = std::make_unique<Command>("add NAME --kind KIND", "Add a field of a kind, after the Project's others");
    add->Args = args(1, 1, "NAME --kind KIND");
    add->Example = "  kestrove project field add Estimate --kind number\n"
                   "  kestrove project field add Size --kind select --option Small --option Medium --option Large";
    std::string& kindFlag = add->StringFlag("kind", "", "", "text, number, date or select; it cannot change later");
    std::vector<std::string>& options =
        add->StringListFlag("option", "", "one of a select field's choices; repeat for each, in order");
    add->Run = [this, &project, &kindFlag, &options](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        // Blanks and capitals are forgiven: " Number" becomes "number". The tests below and the
        // request both use this form and not the flag's own text.
        const std::string kind = platform::lowercased(platform::trimmed(kindFlag));
        // A missing kind is told apart from a wrong one, so each gets its own message.
        if (kind.empty()) throw usageError("Say what kind of field it is: --kind text, number, date or select");
        if (kind != "text" && kind != "number" && kind != "date" && kind != "select")
            throw usageError("A field's kind is text, number, date or select.");
        // The two tests make a rule that holds both ways: a select field has at least one option,
        // and a field of another kind has none. Options given with the wrong kind are refused, not
        // quietly dropped.
        if (kind == "select" && options.empty())
            throw usageError("A select field needs its options: --option Small --option Medium --option Large");
        if (kind != "select" && !options.empty()) throw usageError("Only a select field has options.");
        const std::string& name = arguments.front();
        nlohmann::json body = {{"name", name}, {"kind", kind}};
        if (kind == "select") body["options"] = options;
        confirmPerson("Adding a field", ui::Sprintf("Add the %s field %s to %s?", kind, name, key));
        const api::Response response =
            client.Post(ctx, "projects/" + api::PathEscape(key) + "/fields", nlohmann::json{{"field", body}});
        answer(response, [&] { say("Added the field %s to %s.", name, key); });
    };
    field->AddCommand(std::move(add));

    auto edit =
        std::make_unique<Command>("edit FIELD", "Rename or move a field, or change a select field's options");
    edit->Args = args(1, 1, "FIELD");
    edit->Long = "Rename or move a field, or change a select field's options.\n"
                 "\n"
                 "--option replaces the options: give every one the field should have, in\n"
                 "order. --rename-option OLD=NEW renames one, and Tasks set to it keep it\n"
                 "under its new name; on its own it leaves the other options as they are.\n"
                 "Tasks set to an option that is no longer there have their value cleared.";
    edit->Example = "  kestrove project field edit Size --rename-option Med=Medium\n"
                    "  kestrove project field edit Size --option Small --option Medium --option Large --option Huge\n"
                    "  kestrove project field edit Estimate --name \"Estimate (days)\" --position 0";
    std::string& name = edit->StringFlag("name", "", "", "its new name");
    std::vector<std::string>& newOptions =
        edit->StringListFlag("option", "", "a select field's options, all of them, in order; repeat for each");
    std::vector<std::string>& renames =
        edit->StringListFlag("rename-option", "", "rename an option, as \"Old=New\"; repeat for more");
    std::int64_t& position = edit->IntFlag("position", "", 0, "its place in the order, counting from 0");
    edit->Run = [this, &project, &name, &newOptions, &renames, &position](Command& command,
                                                                            const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // The lookup gives the Project's key together with the field. The field is needed before
        // the body is made, since its kind decides whether options are allowed and its id goes
        // into the path.
        const auto [key, chosen] = projectField(ctx, project, arguments.front());
        api::Client& client = api(ctx);
        nlohmann::json body = nlohmann::json::object();
        if (command.Changed("name")) body["name"] = name;
        // 0 is both the flag's default and the first place in the order, so only Changed shows
        // that a move was asked for.
        if (command.Changed("position")) body["position"] = position;
        // Declared outside the block below because the question put to the user needs it; it stays
        // empty when the options aren't touched.
        std::vector<std::string> dropped;
        if (!newOptions.empty() || !renames.empty()) {
            if (chosen.kind != "select")
                throw usagef("Only a select field has options. %s is a %s field.", chosen.name, chosen.kind);
            // New options and renames are worked out together against the field's present ones,
            // because a renamed option must not pass for a dropped one. The body gets the
            // resulting list, and the renames go beside it only when there are some.
            RevisedOptions revised = revisedOptions(chosen, newOptions, renames);
            body["options"] = revised.options;
            if (!revised.renamed.empty()) body["renamed_options"] = revised.renamed;
            dropped = std::move(revised.dropped);
        }
        if (body.empty()) throw usageError("Say what to change. See: kestrove project field edit --help");
        std::string question = ui::Sprintf("Change the field %s in %s?", chosen.name, key);
        // The loss is spelled out before the user agrees. If Huge is dropped from Size in KV, the
        // question reads "Change the field Size in KV? Huge is no longer an option, so Tasks set
        // to it are cleared."
        if (dropped.size() == 1)
            question += ui::Sprintf(" %s is no longer an option, so Tasks set to it are cleared.", dropped.front());
        else if (dropped.size() > 1)
            question += ui::Sprintf(" %s are no longer options, so Tasks set to them are cleared.", ui::List(dropped));
        confirmPerson("Changing a field", question);
        const api::Response response =
            client.Patch(ctx, ui::Sprintf("projects/%s/fields/%d", api::PathEscape(key), chosen.id),
                         nlohmann::json{{"field", body}});
        // C++17 lambdas can't capture a structured binding by its name, so the captures make new
        // references. These point at locals of Run, so the callback must not outlive it.
        answer(response, [this, &name = chosen.name] { say("Field %s updated.", shown(name)); });
    };
    field->AddCommand(std::move(edit));

    auto remove = std::make_unique<Command>("remove FIELD", "Remove a field, and every Task's value for it");
    remove->Aliases = {"delete"};
    remove->Args = args(1, 1, "FIELD");
    remove->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const auto [key, chosen] = projectField(ctx, project, arguments.front());
        api::Client& client = api(ctx);
        // The question names the second effect as well, the values held by Tasks, since the
        // request below removes them along with the field.
        confirmPerson("Removing a field",
                      ui::Sprintf("Remove the field %s from %s? Every Task's value for it is deleted too.",
                                  chosen.name, key));
        // The id addresses the field, so a name with blanks or slashes never reaches the path.
        const api::Response response =
            client.Delete(ctx, ui::Sprintf("projects/%s/fields/%d", api::PathEscape(key), chosen.id));
        answer(response, [this, &name = chosen.name, &key = key] { say("Removed the field %s from %s.", shown(name), key); });
    };
    field->AddCommand(std::move(remove));
    return field;
}

} // namespace kestrove::cli
