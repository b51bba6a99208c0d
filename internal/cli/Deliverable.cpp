// deliverable: the outcomes a Project's Tasks add up to.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "Platform/Text.h"

namespace kestrove::cli {

namespace {

struct DeliverableEnvelope {
    api::Deliverable deliverable;
};
BOOST_DESCRIBE_STRUCT(DeliverableEnvelope, (), (deliverable))

struct DeliverablesEnvelope {
    std::vector<api::Deliverable> deliverables;
};
BOOST_DESCRIBE_STRUCT(DeliverablesEnvelope, (), (deliverables))

} // namespace

// Resolves the Project, then looks the text up among that Project's Deliverables, since a letter
// such as B means something only within one Project. Both records are returned because edit also
// needs the Project to look up a new owner, while show uses just the Deliverable. The Deliverable
// is an object of its own before the Project is moved out.
std::pair<api::Project, api::Deliverable> App::findProjectDeliverable(const Context& ctx,
                                                                      std::string_view projectFlag,
                                                                      std::string_view text)
{
    const std::string key = projectKey(ctx, projectFlag);
    api::Project found = project(ctx, key);
    api::Deliverable deliverable = findDeliverable(found, text);
    return {std::move(found), std::move(deliverable)};
}

std::unique_ptr<Command> App::deliverableCommand()
{
    auto deliverable =
        std::make_unique<Command>("deliverable", "Deliverables: the outcomes a Project's Tasks add up to");
    deliverable->Aliases = {"deliverables"};
    // Persistent, so the four subcommands share this one value and each passes it on to
    // projectKey, which deals with an empty one. The closures keep a reference, so they see what
    // was parsed later and not the default at build time.
    std::string& project =
        deliverable->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List a Project's Deliverables");
    list->Aliases = {"ls"};
    list->Args = args(0, 0, "");
    list->Run = [this, &project](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        const api::Response response = api(ctx).Get(ctx, "projects/" + api::PathEscape(key) + "/deliverables");
        answer(response, [&] {
            DeliverablesEnvelope envelope;
            response.Decode(envelope);
            // An empty list gets a sentence of its own instead of a table without rows.
            if (envelope.deliverables.empty()) {
                say("%s has no Deliverables yet.", key);
                return;
            }
            ui::Table table = IO.NewTable(1);
            table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
            // The styles go by column position: 0 is the letter and 2 the Task count. Adding or
            // moving a cell in Row below means changing these numbers too.
            table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
            for (const auto& each : envelope.deliverables) {
                table.Row(shown(each.letter), shown(each.title), ui::Count(each.taskCount, "Task", "Tasks"),
                          each.primaryOwner ? shown(each.primaryOwner->name) : std::string());
            }
            table.Print();
        });
    };
    deliverable->AddCommand(std::move(list));

    auto show = std::make_unique<Command>("show DELIVERABLE", "Show a Deliverable, by letter or title");
    show->Aliases = {"view"};
    show->Args = args(1, 1, "DELIVERABLE");
    show->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // Two steps: the letter or title is turned into an id through the Project, then the record
        // is read by that id. If "B" has id 31, the second request goes to deliverables/31.
        const auto found = findProjectDeliverable(ctx, project, arguments.front());
        const api::Response response = api(ctx).Get(ctx, ui::Sprintf("deliverables/%d", found.second.id));
        answer(response, [&] {
            DeliverableEnvelope envelope;
            response.Decode(envelope);
            // Called shownOne because shown is the method used on the next lines.
            const api::Deliverable& shownOne = envelope.deliverable;
            IO.Sign(shown("Deliverable " + shownOne.letter),
                    shownOne.primaryOwner ? shown("Primary Owner " + shownOne.primaryOwner->name) : std::string(),
                    shown(shownOne.title));
            block("Description", shown(shownOne.description));
            block("Completion criteria", shown(shownOne.completionCriteria));
        });
    };
    deliverable->AddCommand(std::move(show));

    auto create = std::make_unique<Command>("create TITLE", "Add a Deliverable to a Project");
    create->Args = args(1, 1, "TITLE");
    std::string& letter = create->StringFlag("letter", "", "", "its letter on the Project's route");
    std::string& description = create->StringFlag("description", "", "", "what it is");
    std::string& criteria = create->StringFlag("completion-criteria", "", "", "what done looks like");
    std::string& owner = create->StringFlag("owner", "", "", "its Primary Owner");
    create->Run = [this, &project, &letter, &description, &criteria, &owner](
                      Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        const std::string& title = arguments.front();
        // Only the title is always sent. The other fields are added when their text isn't empty,
        // so an empty --description counts as not given. edit differs in this.
        nlohmann::json body = {{"title", title}};
        // Letters are sent in upper case, so --letter b sends "B".
        if (!letter.empty()) body["letter"] = platform::uppercased(letter);
        if (!description.empty()) body["description"] = description;
        if (!criteria.empty()) body["completion_criteria"] = criteria;
        if (!owner.empty()) {
            // The Project is fetched just for the owner lookup, which saves a request when --owner
            // is absent. this-> reaches the method past the captured flag of the same name.
            const api::Project found = this->project(ctx, key);
            body["primary_owner_id"] = person(ctx, &found, owner).id;
        }
        // Comes after the owner is resolved, so the person isn't asked to confirm something that
        // then fails on the name, and before the Post, which it can stop only by throwing.
        confirmPerson("Adding a Deliverable", ui::Sprintf("Add the Deliverable %s to %s?", title, key));
        const api::Response response = client.Post(ctx, "projects/" + api::PathEscape(key) + "/deliverables",
                                                   nlohmann::json{{"deliverable", body}});
        answer(response, [&] {
            DeliverableEnvelope envelope;
            // The message is built from the returned record, not the typed values, so it shows a
            // letter even when none was given and the server assigned one.
            response.Decode(envelope);
            say("Added Deliverable %s, %s, to %s.", shown(envelope.deliverable.letter),
                shown(envelope.deliverable.title), key);
        });
    };
    deliverable->AddCommand(std::move(create));

    auto edit = std::make_unique<Command>("edit DELIVERABLE", "Change a Deliverable");
    edit->Args = args(1, 1, "DELIVERABLE");
    std::string& newTitle = edit->StringFlag("title", "", "", "its new title");
    std::string& newLetter = edit->StringFlag("letter", "", "", "its new letter");
    std::string& newDescription = edit->StringFlag("description", "", "", "what it is");
    std::string& newCriteria = edit->StringFlag("completion-criteria", "", "", "what done looks like");
    std::string& newOwner = edit->StringFlag("owner", "", "", "its Primary Owner");
    edit->Run = [this, &project, &newTitle, &newLetter, &newDescription, &newCriteria, &newOwner](
                    Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        // Both halves are needed here: found for the owner lookup, chosen for the id and the
        // confirmation text.
        const auto [found, chosen] = findProjectDeliverable(ctx, project, arguments.front());
        api::Client& client = api(ctx);
        nlohmann::json body = nlohmann::json::object();
        // Changed asks whether the flag was given, not whether it has text, so --description ""
        // sends an empty string and clears the field. Testing for emptiness, as create does, would
        // drop that request.
        if (command.Changed("title")) body["title"] = newTitle;
        if (command.Changed("letter")) body["letter"] = platform::uppercased(newLetter);
        if (command.Changed("description")) body["description"] = newDescription;
        if (command.Changed("completion-criteria")) body["completion_criteria"] = newCriteria;
        if (command.Changed("owner")) body["primary_owner_id"] = person(ctx, &found, newOwner).id;
        // With no change flag the body is still {} and the command stops here, before asking for
        // confirmation or sending a Patch.
        if (body.empty()) throw usageError("Say what to change. See: kestrove deliverable edit --help");
        confirmPerson("Changing a Deliverable", ui::Sprintf("Change Deliverable %s, %s?", chosen.letter, chosen.title));
        const api::Response response =
            client.Patch(ctx, ui::Sprintf("deliverables/%d", chosen.id), nlohmann::json{{"deliverable", body}});
        // chosen is a structured binding, which C++17 lambdas can't capture by name, so its letter
        // is bound to a new reference. This is the letter from before the change: after giving B
        // the letter C, the message says "Deliverable B updated."
        answer(response, [this, &letter = chosen.letter] { say("Deliverable %s updated.", shown(letter)); });
    };
    deliverable->AddCommand(std::move(edit));
    return deliverable;
}

} // namespace kestrove::cli
