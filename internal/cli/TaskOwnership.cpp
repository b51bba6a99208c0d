// task assign, ready, unready, block, unblock and report: decisions and reports about a Task.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Values.h"

namespace kestrove::cli {

// Builds six Task subcommands that change who owns a Task, whether it may be worked on and what
// stops it. Each builder fills in a Command and stores a Run lambda, and no request is made until
// that lambda runs. Run works out the Task reference, gets a client from api, sends one change
// request and hands the response to taskResult with a callback that words the outcome from the
// Task in the answer. Assign, ready and unready also go through confirmPerson first, so lookup,
// confirmation and request must stay in that order.
std::unique_ptr<Command> App::taskAssignCommand()
{
    auto assign = std::make_unique<Command>("assign TASK PERSON",
                                            "Choose a Task's Execution Owner, or with --primary its Primary Owner");
    assign->Long = "Choose who does a Task (its Execution Owner) or, with --primary, who answers\n"
                   "for it (its Primary Owner). PERSON is a name, \"me\", or \"none\" to leave the\n"
                   "Task without an Execution Owner.\n\n"
                   "Reassigning is for the Primary Owner or a Project lead, so it asks you to\n"
                   "confirm at a terminal. To take an unassigned Task yourself, use\n"
                   "kestrove task take.";
    assign->Args = args(2, 2, "TASK PERSON");
    // The lambda below captures this reference, not the value. While the command is being built
    // the flag still holds its default, so a copy taken here would stay false whatever the user
    // typed.
    auto& primary = assign->BoolFlag("primary", "", false, "change the Primary Owner instead");
    assign->Run = [this, &primary](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        const std::string role = primary ? "Primary Owner" : "Execution Owner";
        const bool nobody = isNone(arguments[1]);
        // A JSON null is what clears the Execution Owner. With "none" both id and name keep these
        // starting values, so the request carries null and the prompt reads "Make nobody the
        // Execution Owner of ...".
        nlohmann::json id = nullptr;
        std::string name = "nobody";
        if (nobody) {
            // Only the Execution Owner may be emptied. This throws before the confirmation and the
            // request, so "none" together with --primary changes nothing.
            if (primary) throw usageError("A Task always has a Primary Owner.");
        } else {
            // The Project is looked up only when there is a person to find, because person takes
            // it as the context for the name. Clearing the owner skips both lookups.
            const api::Project project = projectForTask(ctx, ref);
            const PersonChoice chosen = person(ctx, &project, arguments[1]);
            id = chosen.id;
            name = chosen.name;
        }
        // The question uses the resolved name rather than the typed argument, so "me" or a partial
        // name is spelled out before anyone agrees. The Patch must stay below this call.
        confirmPerson("Reassigning a Task", ui::Sprintf("Make %s the %s of %s?", name, role, ref));
        // One request serves both roles and only the key differs. With --primary and a person
        // whose id is 7 the body is {"task": {"primary_owner_id": 7}}; without the flag the key is
        // execution_owner_id.
        const api::Response response = client.Patch(
            ctx, taskPath(ref), nlohmann::json{{"task", {{primary ? "primary_owner_id" : "execution_owner_id", id}}}});
        taskResult(response, [&, this](const api::Task& task) {
            const std::string identifier = shown(task.identifier);
            if (nobody) return identifier + " has no Execution Owner.";
            // The message reads the owner back from the answered Task instead of repeating the
            // name chosen above. If the answer carries no such owner, it falls back to a plain
            // "updated".
            const auto& owner = primary ? task.primaryOwner : task.executionOwner;
            if (!owner) return identifier + " updated.";
            return ui::Sprintf("%s is the %s of %s.", shown(owner->name), role, identifier);
        });
    };
    return assign;
}

// Approves readiness in three steps: fetch the Task so the person can see what they approve,
// confirm, then post the scope. The scope is optional and goes out as an empty string when the
// flag is absent.
std::unique_ptr<Command> App::taskReadyCommand()
{
    auto ready = std::make_unique<Command>("ready [TASK]", "Approve readiness: the Task may be worked on, within a scope");
    ready->Long = "Give Readiness Approval. It records who approved and the scope, and moves a\n"
                  "backlog Task to Ready. It does not start or delegate work.\n\n"
                  "This is the Primary Owner's or a Project lead's decision, recorded under\n"
                  "your name, so it asks you to confirm at a terminal.";
    ready->Args = args(0, 1, "[TASK]");
    auto& scope = ready->StringFlag("scope", "", "", "what the approval covers");
    ready->Run = [this, &scope](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        const api::Task task = fetchTask(ctx, ref).first;
        // The Task line goes to the error stream, which keeps standard output for the result. It
        // is printed only in an interactive session, where somebody is there to read it before the
        // question.
        if (IO.Interactive()) *IO.Err << shownOnError(task.identifier + "  " + task.title) << '\n';
        confirmPerson("Approving readiness", "Approve readiness, recorded under your name?");
        const api::Response response =
            client.Post(ctx, taskPath(ref) + "/readiness_approval", nlohmann::json{{"scope", scope}});
        taskResult(response, [this](const api::Task& answered) {
            // The stage comes from the answered Task, not from the one fetched before the
            // approval, since approving can move a backlog Task to another stage.
            return ui::Sprintf("Readiness approved for %s. It is in %s; no work has started.", shown(answered.identifier),
                               shown(answered.stage.name));
        });
    };
    return ready;
}

// Mirrors taskReadyCommand on the same readiness_approval path, with Delete in place of Post. It
// does not fetch the Task first, so the question can name only the reference.
std::unique_ptr<Command> App::taskUnreadyCommand()
{
    auto unready = std::make_unique<Command>("unready [TASK]", "Take back Readiness Approval; a Ready Task returns to the backlog");
    unready->Args = args(0, 1, "[TASK]");
    auto& reason = unready->StringFlag("reason", "", "", "why");
    unready->Run = [this, &reason](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        confirmPerson("Taking back Readiness Approval", ui::Sprintf("Take back Readiness Approval for %s?", ref));
        // This Delete carries a body, because the reason has to travel with the withdrawal.
        // Without --reason the body still has the key, holding an empty string.
        const api::Response response =
            client.Delete(ctx, taskPath(ref) + "/readiness_approval", nlohmann::json{{"reason", reason}});
        taskResult(response, [this](const api::Task& task) {
            return ui::Sprintf("Readiness Approval taken back for %s. It is in %s.", shown(task.identifier),
                               shown(task.stage.name));
        });
    };
    return unready;
}

// Posts a new Blocker without asking for confirmation. Both arguments are required, so a
// description of several words must be quoted to arrive as one argument.
std::unique_ptr<Command> App::taskBlockCommand()
{
    auto block = std::make_unique<Command>("block TASK DESCRIPTION", "Raise a Blocker: say what stops the Task");
    block->Args = args(2, 2, "TASK DESCRIPTION");
    block->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        const std::string description = text(arguments[1]);
        const api::Response response =
            client.Post(ctx, taskPath(ref) + "/blockers", nlohmann::json{{"description", description}});
        taskResult(response, [this](const api::Task& task) {
            return ui::Sprintf("Blocker raised on %s. It has %s.", shown(task.identifier),
                               ui::Count(task.openBlockerCount, "open Blocker", "open Blockers"));
        });
    };
    return block;
}

// Resolves one Blocker, named by --blocker or found by looking at the Task. The lookup succeeds
// only when exactly one is open, so the command never picks among several by itself.
std::unique_ptr<Command> App::taskUnblockCommand()
{
    auto unblock = std::make_unique<Command>("unblock TASK RESOLUTION", "Resolve a Blocker: say how it was cleared");
    unblock->Long = "Resolve a Task's open Blocker. When the Task has several, name one with\n"
                    "--blocker (the number kestrove task show prints beside it).";
    unblock->Args = args(2, 2, "TASK RESOLUTION");
    auto& blockerFlag = unblock->IntFlag("blocker", "", 0, "which Blocker, when the Task has several open");
    unblock->Run = [this, &blockerFlag](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        // Zero is the flag's default and stands for "not given", so --blocker 0 behaves as if the
        // flag were absent. Any other number is used as it is, without fetching the Task: 7 leads
        // to /blockers/7/resolution.
        std::int64_t id = blockerFlag;
        if (id == 0) {
            const api::Task task = fetchTask(ctx, ref).first;
            std::vector<std::int64_t> open;
            for (const auto& blocker : task.blockers) {
                // A Blocker counts as open while it has no resolution time. Resolved ones stay in
                // the Task's list and have to be filtered out here.
                if (!blocker.resolvedAt) open.push_back(blocker.id);
            }
            if (open.empty()) throw usagef("%s has no open Blockers.", task.identifier);
            if (open.size() > 1)
                throw usagef("%s has %d open Blockers. Name one with --blocker ID (see kestrove task show %s).",
                             task.identifier, open.size(), task.identifier);
            id = open.front();
        }
        const std::string resolution = text(arguments[1]);
        const api::Response response = client.Post(ctx, taskPath(ref) + "/blockers/" + std::to_string(id) + "/resolution",
                                                   nlohmann::json{{"resolution", resolution}});
        taskResult(response, [this](const api::Task& task) {
            // The count comes from the answer, so it is the state after this resolution. A Task
            // that had three open Blockers takes the second wording, with two left.
            if (task.openBlockerCount == 0) return "Blocker resolved. Nothing blocks " + shown(task.identifier) + ".";
            return ui::Sprintf("Blocker resolved. %s still has %s.", shown(task.identifier),
                               ui::Count(task.openBlockerCount, "open Blocker", "open Blockers"));
        });
    };
    return unblock;
}

// Posts a Human Update with its kind and text, without a confirmation. The kind defaults to
// progress, so a bare report needs only the Task and the message.
std::unique_ptr<Command> App::taskReportCommand()
{
    auto report = std::make_unique<Command>("report TASK UPDATE",
                                            "Add a Human Update: your account of progress, completion or what blocks it");
    report->Long = "Add a Human Update to a Task. It is recorded as human-reported: your account,\n"
                   "not something Kestrove observed.";
    report->Example = "  kestrove task report KV-12 \"Detection works for Claude Code. Permission prompt next.\"\n"
                      "  kestrove task report KV-12 --kind completion \"Shipped in 0.4.0.\"";
    report->Args = args(2, 2, "TASK UPDATE");
    auto& kind = report->StringFlag("kind", "", "progress", "progress, completion or blocker");
    report->Run = [this, &kind](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        // The match is exact and case-sensitive, so "Completion" is refused. Checking before the
        // post means a mistyped kind sends nothing.
        if (kind != "progress" && kind != "completion" && kind != "blocker")
            throw usageError("--kind takes progress, completion or blocker.");
        const std::string body = text(arguments[1]);
        const api::Response response =
            client.Post(ctx, taskPath(ref) + "/human_updates", nlohmann::json{{"kind", kind}, {"body", body}});
        const std::string chosen = kind;
        taskResult(response, [this, chosen](const api::Task& task) {
            return ui::Sprintf("Reported %s on %s, as human-reported.", chosen, shown(task.identifier));
        });
    };
    return report;
}

} // namespace kestrove::cli
