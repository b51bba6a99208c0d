// task move, complete, start, take and rank: where a Task stands and its place in the order.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Values.h"

namespace kestrove::cli {

namespace {

// One Task's resolved destination.
struct target {
    // The normalised form, used both in request paths and in the batch messages.
    std::string ref;
    // Held by value, because the Project it was found in lasts for only one turn of the loop in
    // moveTasks.
    api::Stage stage;
};

std::string stagePath(const std::string& ref)
{
    return "tasks/" + api::PathEscape(ref) + "/stage";
}

} // namespace

// The API names the neighbour from the other side: placing a Task above KV-4 means it comes before
// KV-4, so --above fills before_task_id and --below fills after_task_id. With neither, the result
// is an empty object, which asks for no particular place.
nlohmann::json App::place(const Context& ctx, std::string_view above, std::string_view below)
{
    // Checked before the lookups, so contradictory flags cost no request.
    if (!above.empty() && !below.empty()) throw usageError("Give --above or --below, not both.");
    nlohmann::json placement = nlohmann::json::object();
    if (!above.empty()) placement["before_task_id"] = taskID(ctx, above);
    if (!below.empty()) placement["after_task_id"] = taskID(ctx, below);
    return placement;
}

// Works in two passes: first every reference and stage is resolved, then the moves are sent. An
// exception while resolving, such as for a mistyped Task late in the list, therefore leaves every
// Task where it was.
void App::moveTasks(const Context& ctx, const std::vector<std::string>& refs, std::string_view stage,
                    const nlohmann::json& placement)
{
    api::Client& client = api(ctx);
    std::vector<target> targets;
    bool completes = false;
    for (const auto& typed : refs) {
        const std::string ref = normalizeTask(typed);
        // The stage is looked up again for each Task because the Tasks may belong to different
        // Projects, where the same stage name has a different id.
        const api::Project project = projectForTask(ctx, ref);
        targets.push_back(target{ref, findStage(project, stage)});
        // The category decides, not the typed word, so a stage called "Done" whose category is
        // complete also leads to the question below.
        completes = completes || targets.back().stage.category == "complete";
    }
    // Asked once for the whole batch and before the first request, so declining can't leave some
    // Tasks completed and others not. One complete destination is enough to ask.
    if (completes)
        confirmPerson("Confirming completion",
                      ui::Sprintf("Confirm completion of %s, recorded under your name?", ui::List(refs)));

    auto bodyFor = [&](const target& destination) {
        // Starts from a copy, so adding stage_id leaves the caller's placement alone. In a batch
        // every Task is sent with the same placement. A placement that is not an object, such as
        // null, counts as none.
        nlohmann::json body = placement.is_object() ? placement : nlohmann::json::object();
        body["stage_id"] = destination.stage.id;
        return body;
    };
    // A single Task gets the full taskResult treatment, and a refusal leaves as the exception it
    // is, without the count of moved Tasks used for batches.
    if (targets.size() == 1) {
        const api::Response response = client.Put(ctx, stagePath(targets.front().ref), bodyFor(targets.front()));
        taskResult(response, [this](const api::Task& task) {
            return ui::Sprintf("%s moved to %s.", shown(task.identifier), shown(task.stage.name));
        });
        return;
    }
    std::size_t moved = 0;
    for (const auto& destination : targets) {
        api::Response response;
        // In a batch a refused Task doesn't stop the rest. Only api::Error is handled this way;
        // any other exception ends the command, and moves already made stay made.
        try {
            response = client.Put(ctx, stagePath(destination.ref), bodyFor(destination));
        } catch (const api::Error& refusal) {
            *IO.Err << shownOnError(ui::Sprintf("%s stays where it is. %s", destination.ref, refusal.Text())) << '\n';
            continue;
        }
        ++moved;
        // With --json each moved Task prints its own reply, so a batch produces several documents
        // one after another. Refusals go to the error stream and stay out of them.
        if (flags.json) printJSON(response.Body);
        else say("%s moved to %s.", destination.ref, shown(destination.stage.name));
    }
    // Any refusal makes the command end with status 5, even if other Tasks moved. With three Tasks
    // and one refusal the message is "2 of 3 Tasks moved."
    if (moved < targets.size()) throw exitError(5, ui::Sprintf("%d of %d Tasks moved.", moved, targets.size()));
}

std::unique_ptr<Command> App::taskMoveCommand()
{
    auto move = std::make_unique<Command>("move TASK... STAGE", "Move Tasks to a stage, optionally at a place in its order");
    move->Long = "Move one or more Tasks to a stage, named by its name or its kind (backlog,\n"
                 "ready, in-progress, review, complete).\n\n"
                 "The workspace rules decide each move: a ready stage needs Readiness Approval,\n"
                 "and starting work needs every prerequisite complete or overridden. Moving\n"
                 "back is always allowed. Moving to a complete stage confirms completion, so it\n"
                 "asks you to confirm at a terminal.";
    move->Example = "  kestrove task move KV-12 review\n"
                    "  kestrove task move KV-12 KV-13 \"In Progress\"\n"
                    "  kestrove task move KV-12 ready --above KV-4";
    move->Args = args(2, -1, "TASK... STAGE");
    auto& above = move->StringFlag("above", "", "", "place it directly above this Task in priority");
    auto& below = move->StringFlag("below", "", "", "place it directly below this Task in priority");
    move->Run = [this, &above, &below](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const nlohmann::json placement = place(ctx, above, below);
        // The last argument is the stage and those before it are Tasks: KV-12 KV-13 "In Progress"
        // gives two references and one stage. The minimum of two arguments keeps end() - 1 valid
        // and refs from being empty.
        const std::vector<std::string> refs(arguments.begin(), arguments.end() - 1);
        moveTasks(ctx, refs, arguments.back(), placement);
    };
    return move;
}

std::unique_ptr<Command> App::taskCompleteCommand()
{
    auto complete = std::make_unique<Command>("complete TASK...", "Confirm completion: move Tasks to Complete, under your name");
    complete->Long = "Confirm that Tasks are complete. This is for the Primary Owner or a Project\n"
                     "lead, needs no open Blockers, and is recorded under your name, so it asks\n"
                     "you to confirm at a terminal.";
    complete->Args = args(1, -1, "TASK...");
    complete->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        // The same path as task move with "complete" as the stage, so the confirmation and the
        // handling of refusals are shared.
        moveTasks(command.Context(), arguments, "complete", nlohmann::json::object());
    };
    return complete;
}

std::unique_ptr<Command> App::taskStartCommand()
{
    auto start = std::make_unique<Command>("start [TASK]", "Start work: move it to In Progress and become its Execution Owner");
    start->Long = "Start work on a Task: it moves to In Progress, and you become its Execution\n"
                  "Owner if it has none. It needs Readiness Approval and its prerequisites\n"
                  "complete or overridden first; Kestrove says which is missing, and nothing\n"
                  "changes until the move is allowed.";
    start->Args = args(0, 1, "[TASK]");
    start->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        const api::Project project = projectForTask(ctx, ref);
        const api::Stage& stage = findStage(project, "in_progress");
        // The move goes first and ownership second, so a refused move throws before the Execution
        // Owner is touched.
        api::Response response = client.Put(ctx, stagePath(ref), nlohmann::json{{"stage_id", stage.id}});
        // The reply shows who the Execution Owner is after the move, so no separate fetch is
        // needed to decide the next step.
        TaskEnvelope moved;
        response.Decode(moved);
        // An existing Execution Owner is kept, even if it is someone else; the closing message
        // then names that person.
        if (!moved.task.executionOwner) {
            const std::int64_t myID = me(ctx);
            // This replaces the earlier reply, so the result printed below includes the new owner.
            response = client.Patch(ctx, "tasks/" + api::PathEscape(ref),
                                    nlohmann::json{{"task", {{"execution_owner_id", myID}}}});
        }
        taskResult(response, [this](const api::Task& task) {
            std::string who = executionLineOrEmpty(task);
            if (who.empty()) who = "no Execution Owner";
            return ui::Sprintf("%s is in %s with %s.", shown(task.identifier), shown(task.stage.name), shown(who));
        });
    };
    return start;
}

std::unique_ptr<Command> App::taskTakeCommand()
{
    auto take = std::make_unique<Command>("take [TASK]", "Become the Execution Owner of an unassigned Task");
    take->Args = args(0, 1, "[TASK]");
    take->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        // The request names the owner by numeric id, so the signed-in user has to be resolved
        // before the Patch.
        const std::int64_t myID = me(ctx);
        const api::Response response =
            client.Patch(ctx, "tasks/" + api::PathEscape(ref), nlohmann::json{{"task", {{"execution_owner_id", myID}}}});
        taskResult(response, [this](const api::Task& task) {
            return "You are the Execution Owner of " + shown(task.identifier) + ".";
        });
    };
    return take;
}

std::unique_ptr<Command> App::taskRankCommand()
{
    auto rank = std::make_unique<Command>("rank [TASK]", "Set a Task's priority: its place in the Project's order");
    rank->Aliases = {"prioritize"};
    rank->Long = "Set a Task's priority by placing it above or below another Task of its\n"
                 "Project, or at the top or bottom. One order runs through the whole Project\n"
                 "and everyone sees it; higher is picked up sooner.";
    rank->Example = "  kestrove task rank KV-12 --above KV-4\n  kestrove task rank KV-12 --top";
    rank->Args = args(0, 1, "[TASK]");
    auto& above = rank->StringFlag("above", "", "", "place it directly above this Task");
    auto& below = rank->StringFlag("below", "", "", "place it directly below this Task");
    auto& top = rank->BoolFlag("top", "", false, "place it first");
    auto& bottom = rank->BoolFlag("bottom", "", false, "place it last");
    rank->Run = [this, &above, &below, &top, &bottom](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        // Each flag given counts as 1 and the sum must be exactly 1. No flag gives 0 and --above
        // KV-4 --top gives 2, and both are refused. The branches below rely on this, as does the
        // message at the end.
        const int choices = int(!above.empty()) + int(!below.empty()) + int(top) + int(bottom);
        if (choices != 1) throw usageError("Give one of --above TASK, --below TASK, --top or --bottom.");
        nlohmann::json placement = place(ctx, above, below);
        // The request can only place a Task next to another, so top and bottom are turned into a
        // neighbour. In the order KV-4, KV-12, KV-9, ranking KV-12 with --top sends KV-4's id as
        // before_task_id, and --bottom sends KV-9's id as after_task_id. This depends on the list
        // arriving in priority order.
        if (top || bottom) {
            const api::Task task = fetchTask(ctx, ref).first;
            TasksEnvelope list;
            client.Get(ctx, "projects/" + api::PathEscape(task.project.key) + "/tasks").Decode(list);
            // The pointers lead into list.tasks, so list has to stay unchanged until the neighbour
            // has been read.
            std::vector<const api::TaskSummary*> others;
            for (const auto& other : list.tasks) {
                // The Task itself is left out; if it were already first or last, it would
                // otherwise be placed next to itself.
                if (other.id != task.id) others.push_back(&other);
            }
            // front() and back() below need at least one other Task. With none there is nothing to
            // reorder, so no request is sent.
            if (others.empty()) {
                say("%s is the Project's only Task.", shown(task.identifier));
                return;
            }
            if (top) placement["before_task_id"] = others.front()->id;
            else placement["after_task_id"] = others.back()->id;
        }
        const api::Response response = client.Patch(ctx, "tasks/" + api::PathEscape(ref) + "/priority", placement);
        // Normalised for the message, so it shows the standard form of what was typed. Only the
        // one whose flag was given is used.
        const std::string aboveRef = normalizeTask(above);
        const std::string belowRef = normalizeTask(below);
        taskResult(response, [&](const api::Task& task) {
            const std::string id = shown(task.identifier);
            if (top) return id + " moved to the top of the priority order.";
            if (bottom) return id + " moved to the bottom of the priority order.";
            if (!above.empty()) return ui::Sprintf("%s moved above %s in priority.", id, aboveRef);
            // Only --below is left here, because exactly one of the four flags was given.
            return ui::Sprintf("%s moved below %s in priority.", id, belowRef);
        });
    };
    return rank;
}

} // namespace kestrove::cli
