// project stage: the stages of a Project's route.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "Platform/Text.h"

#include <algorithm>
#include <array>

namespace kestrove::cli {

namespace {

// The stage kinds in route order.
constexpr std::array<std::string_view, 5> stageKinds = {"backlog", "ready", "in_progress", "review", "complete"};

// Where a kind stands in route order; -1 for a kind outside the five.
int kindIndex(std::string_view kind)
{
    // The match is exact: "review" gives 3, while "Review" or "in progress" gives -1, so typed
    // text must be brought into the listed form before it comes here. The array's order is what
    // lets two kinds be compared as earlier and later.
    const auto found = std::find(stageKinds.begin(), stageKinds.end(), kind);
    return found == stageKinds.end() ? -1 : static_cast<int>(found - stageKinds.begin());
}

} // namespace

// The handlers run after this function has returned, and they capture by reference the values that
// StringFlag and IntFlag hand back. Those values must therefore live as long as the command and
// keep their address while further flags are added.
std::unique_ptr<Command> App::projectStageCommand()
{
    auto stage = std::make_unique<Command>("stage", "The stages of a Project's route");
    stage->Aliases = {"stages"};
    stage->Long = "The stages of a Project's route. Each stage is of one kind (backlog, ready,\n"
                  "in_progress, review or complete), which decides the rules that apply to it,\n"
                  "and a stage's kind cannot change.";
    std::string& project =
        stage->StringFlag("project", "p", "", "the Project's key (default: the linked repository's)", true);

    auto list = std::make_unique<Command>("list", "List the stages in route order");
    list->Args = args(0, 0, "");
    list->Run = [this, &project](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        // Inside the handlers the bare name project is the flag's text, so the method that fetches
        // a Project has to be called through this.
        const api::Project found = this->project(ctx, projectKey(ctx, project));
        if (flags.json) {
            printFiltered("stages", found.stages);
            return;
        }
        ui::Table table = IO.NewTable(-1);
        table.Style(1, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& each : found.stages) {
            // The category is copied because the next step changes it for display: in_progress is
            // printed as "in progress".
            std::string kind = each.category;
            std::replace(kind.begin(), kind.end(), '_', ' ');
            table.Row(shown(each.name), shown(kind));
        }
        table.Print();
    };
    stage->AddCommand(std::move(list));

    auto add = std::make_unique<Command>("add NAME --kind KIND", "Add a stage of a kind");
    add->Args = args(1, 1, "NAME --kind KIND");
    std::string& kindFlag = add->StringFlag("kind", "", "", "backlog, ready, in_progress, review or complete");
    std::int64_t& positionFlag = add->IntFlag("position", "", 0, "its place on the route, counting from 0");
    add->Run = [this, &project, &kindFlag, &positionFlag](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        // Getting the client this early means that someone who is signed out hears about that
        // before any complaint about the kind.
        api::Client& client = api(ctx);
        if (kindFlag.empty())
            throw usageError("Say what kind of stage it is: --kind backlog, ready, in_progress, review or complete");
        // Case, hyphens and spaces are forgiven: "In-Progress" becomes in_progress, the form that
        // kindIndex matches and the request carries.
        std::string kind = platform::lowercased(kindFlag);
        std::replace_if(kind.begin(), kind.end(), [](char c) { return c == '-' || c == ' '; }, '_');
        const int index = kindIndex(kind);
        if (index < 0) throw usageError("A stage's kind is backlog, ready, in_progress, review or complete.");
        const api::Project found = this->project(ctx, key);
        std::int64_t position = 0;
        // Changed tells an explicit --position 0 from a flag that was left out, since both read as
        // 0.
        if (command.Changed("position")) {
            position = positionFlag;
        } else {
            // The default place is just after the last stage of the same or an earlier kind. With
            // backlog at 0, ready at 1, in_progress at 2 and review at 3, a new ready stage gets
            // max(0 + 1, 1 + 1) = 2. A stored category outside the five has index -1 and so counts
            // as earlier too. A route with no match leaves 0.
            for (const auto& each : found.stages) {
                if (kindIndex(each.category) <= index) position = std::max(position, each.position + 1);
            }
        }
        const std::string& name = arguments.front();
        confirmPerson("Adding a stage", ui::Sprintf("Add the stage %s to %s?", name, key));
        // Make room from the far end, so no two stages ever share a place.
        std::vector<api::Stage> later = found.stages;
        std::stable_sort(later.begin(), later.end(),
                         [](const api::Stage& a, const api::Stage& b) { return a.position > b.position; });
        for (const auto& each : later) {
            // Adding at 2 to a route with places 0 to 3 sends 3 to 4, then 2 to 3, and leaves 0
            // and 1 alone. A position past the end moves nothing.
            if (each.position < position) continue;
            client.Patch(ctx, ui::Sprintf("projects/%s/stages/%d", api::PathEscape(key), each.id),
                         nlohmann::json{{"stage", {{"position", each.position + 1}}}});
        }
        // The new stage is posted only after the moves, when its place is free.
        const api::Response response =
            client.Post(ctx, "projects/" + api::PathEscape(key) + "/stages",
                        nlohmann::json{{"stage", {{"name", name}, {"category", kind}, {"position", position}}}});
        answer(response, [&] { say("Added the stage %s to %s.", name, key); });
    };
    stage->AddCommand(std::move(add));

    auto rename = std::make_unique<Command>("rename STAGE NEW-NAME", "Rename a stage");
    rename->Args = args(2, 2, "STAGE NEW-NAME");
    rename->Run = [this, &project](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string key = projectKey(ctx, project);
        api::Client& client = api(ctx);
        const api::Project found = this->project(ctx, key);
        // The stage is found by its name but addressed by its id, and the request carries only the
        // new name, so kind and place are not part of the change.
        const api::Stage chosen =
            pick(arguments[0], found.stages, [](const api::Stage& each) { return each.name; }, "stage in " + found.name);
        confirmPerson("Renaming a stage", ui::Sprintf("Rename %s to %s in %s?", chosen.name, arguments[1], key));
        const api::Response response =
            client.Patch(ctx, ui::Sprintf("projects/%s/stages/%d", api::PathEscape(key), chosen.id),
                         nlohmann::json{{"stage", {{"name", arguments[1]}}}});
        answer(response, [&] { say("%s is now %s.", shown(chosen.name), arguments[1]); });
    };
    stage->AddCommand(std::move(rename));
    return stage;
}

} // namespace kestrove::cli
