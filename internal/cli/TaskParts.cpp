// task dep, task checklist and task co-owner: what hangs beside a Task's brief.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Values.h"

#include "Platform/Text.h"

#include <charconv>

namespace kestrove::cli {

// Builds the command groups for what hangs on a Task: prerequisites, Checklist steps and
// Co-owners. Each group is a parent Command whose subcommands are moved into it with AddCommand.
// People name a prerequisite by its Task and a step by its position, while the request paths need
// record ids, so dependency and checklistStep fetch the Task and translate, throwing a usage error
// when nothing matches. After the change, taskResult words the outcome from the Task in the
// answer. Overrides and Co-owner changes are confirmed before they are sent.
std::string checklistLine(const api::Task& task)
{
    // Without this case a Task with no steps would read "0 of 0 done".
    if (task.checklist.total == 0) return task.identifier + " has no Checklist steps.";
    return ui::Sprintf("%s Checklist: %d of %d done.", task.identifier, task.checklist.done, task.checklist.total);
}

// Finds the link between a Task and one prerequisite. The returned record's own id belongs to the
// link and goes into the request path; the id inside its prerequisite belongs to the other Task.
// Mixing them up would address a different record.
api::Dependency App::dependency(const Context& ctx, std::string_view ref, std::string_view prerequisite)
{
    const api::Task task = fetchTask(ctx, ref).first;
    const std::string wanted = platform::lowercased(prerequisite);
    for (const auto& candidate : task.dependencies) {
        // An identifier matches in any letter case, so "kv-12" finds KV-12. The second test
        // accepts the prerequisite Task's numeric id written out, and that must match exactly.
        if (platform::lowercased(candidate.prerequisite.identifier) == wanted ||
            std::to_string(candidate.prerequisite.id) == prerequisite)
            return candidate;
    }
    throw usagef("%s does not wait on %s.", task.identifier, prerequisite);
}

// Translates a step number as printed by task show into the step itself. The Task is fetched anew
// on each call, so the number counts against the list as it stands now, and numbers after a
// removed step may have shifted.
api::ChecklistStep App::checklistStep(const Context& ctx, std::string_view ref, std::string_view number)
{
    const api::Task task = fetchTask(ctx, ref).first;
    std::string_view digits = number;
    // std::from_chars takes a minus sign but no plus, so one leading plus is dropped: "+3" becomes
    // "3". A lone "+" and "+-3" are left alone and then fail to parse.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int64_t place = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), place);
    // Parsing must succeed and use up the whole text. "3x" stops after the digit and is refused,
    // as are an empty argument and a number too large for 64 bits.
    const bool whole = !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    const auto count = static_cast<std::int64_t>(task.checklistSteps.size());
    // The range is checked before the subtraction and the cast, so zero and negative numbers never
    // become an index. With four steps, 1 to 4 map to indexes 0 to 3.
    if (whole && place >= 1 && place <= count) return task.checklistSteps[static_cast<std::size_t>(place - 1)];
    if (count > 0)
        throw usagef("%s has steps 1 to %d. See them with: kestrove task show %s", task.identifier, count, task.identifier);
    throw usagef("%s has no Checklist steps.", task.identifier);
}

// Groups add, remove and override. Adding sends the prerequisite's reference straight away, while
// the other two first look up the existing link through dependency.
std::unique_ptr<Command> App::taskDepCommand()
{
    auto dep = std::make_unique<Command>("dep", "Prerequisites: Tasks that must be complete before this one starts");
    dep->Aliases = {"prerequisite"};

    auto add = std::make_unique<Command>("add TASK PREREQUISITE", "Make TASK wait on PREREQUISITE, a Task of the same Project");
    add->Args = args(2, 2, "TASK PREREQUISITE");
    add->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        const std::string prerequisite = normalizeTask(arguments[1]);
        // No link exists yet, so there is no id to look up. The normalized reference itself goes
        // out as prerequisite_id, and the same text is used in the message.
        const api::Response response =
            client.Post(ctx, taskPath(ref) + "/dependencies", nlohmann::json{{"prerequisite_id", prerequisite}});
        taskResult(response, [&, this](const api::Task& task) {
            return ui::Sprintf("%s now waits on %s.", shown(task.identifier), prerequisite);
        });
    };
    dep->AddCommand(std::move(add));

    auto remove = std::make_unique<Command>("remove TASK PREREQUISITE", "Stop TASK waiting on PREREQUISITE");
    remove->Args = args(2, 2, "TASK PREREQUISITE");
    remove->Run = [this](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        // Throws when the Task does not wait on the one named, so the Delete is reached only with
        // a link that was found. The record is also kept for the message, since the answered Task
        // may no longer list it.
        const api::Dependency found = dependency(ctx, ref, normalizeTask(arguments[1]));
        const api::Response response = client.Delete(ctx, taskPath(ref) + "/dependencies/" + std::to_string(found.id));
        taskResult(response, [&, this](const api::Task& task) {
            return ui::Sprintf("%s no longer waits on %s.", shown(task.identifier), shown(found.prerequisite.identifier));
        });
    };
    dep->AddCommand(std::move(remove));

    auto override = std::make_unique<Command>("override TASK PREREQUISITE --reason WHY",
                                              "Let TASK start although PREREQUISITE is not complete, with a reason");
    override->Long = "Override a prerequisite so work can start without it. This is the Primary\n"
                     "Owner's or a Project lead's decision and is recorded with your reason, so it\n"
                     "asks you to confirm at a terminal.";
    override->Args = args(2, 2, "TASK PREREQUISITE --reason WHY");
    auto& reason = override->StringFlag("reason", "", "", "why the work can start without it");
    override->Run = [this, &reason](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        // Checked ahead of the lookup and the question, so nobody confirms an override that cannot
        // be sent. A reason of only blanks is refused, but an accepted one is sent as typed, with
        // its outer blanks.
        if (platform::trimmed(reason).empty()) throw usageError("An override needs a reason: --reason WHY");
        const api::Dependency found = dependency(ctx, ref, normalizeTask(arguments[1]));
        // Names the prerequisite by the identifier found on the Task, so a reference typed as a
        // numeric id is shown in its readable form before the decision is recorded.
        confirmPerson("Overriding a prerequisite", ui::Sprintf("Let %s start without %s, recorded under your name?", ref,
                                                               found.prerequisite.identifier));
        const api::Response response =
            client.Post(ctx, taskPath(ref) + "/dependencies/" + std::to_string(found.id) + "/override",
                        nlohmann::json{{"reason", reason}});
        taskResult(response, [&, this](const api::Task& task) {
            return ui::Sprintf("%s no longer waits on %s: overridden.", shown(task.identifier),
                               shown(found.prerequisite.identifier));
        });
    };
    dep->AddCommand(std::move(override));
    return dep;
}

// Builds the Checklist group. Adding a step has its own action because there is no step to find
// yet; the other four go through stepCommand.
std::unique_ptr<Command> App::taskChecklistCommand()
{
    auto checklist = std::make_unique<Command>("checklist", "A Task's Checklist steps");
    checklist->Long = "A Task's Checklist steps. Steps are named by their number in the list\n"
                      "kestrove task show prints.";
    // Shared by all the subcommands, whose Run lambdas hold copies of it because this local is
    // gone by the time they run. It applies shown, which checklistLine leaves to its caller.
    auto printLine = [this](const api::Task& task) { return shown(checklistLine(task)); };

    auto add = std::make_unique<Command>("add TASK STEP", "Add a step");
    add->Args = args(2, 2, "TASK STEP");
    add->Run = [this, printLine](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        taskResult(client.Post(ctx, taskPath(ref) + "/checklist_steps", nlohmann::json{{"title", arguments[1]}}),
                   printLine);
    };
    checklist->AddCommand(std::move(add));

    // check, uncheck, rename and remove share one action and differ in the body they send.
    using BodyBuilder = std::function<std::optional<nlohmann::json>(const std::vector<std::string>&)>;
    // The builder's optional result selects the request: a JSON value is sent as a Patch, and an
    // empty optional means Delete. The count serves as both minimum and maximum number of
    // arguments.
    auto stepCommand = [&](const char* use, const char* shortHelp, int count, const char* synopsis, BodyBuilder body) {
        auto step = std::make_unique<Command>(use, shortHelp);
        step->Args = args(count, count, synopsis);
        // body is captured by value because the parameter ends with this call, long before Run is
        // used. Capturing it by reference would leave Run with a dangling one.
        step->Run = [this, printLine, body](Command& command, const std::vector<std::string>& arguments) {
            const auto& ctx = command.Context();
            const std::string ref = normalizeTask(arguments[0]);
            api::Client& client = api(ctx);
            // The typed position is exchanged for the step's id, which the path needs. Typing 2
            // selects the second step, whose id may be any number.
            const api::ChecklistStep found = checklistStep(ctx, ref, arguments[1]);
            const std::string path = taskPath(ref) + "/checklist_steps/" + std::to_string(found.id);
            const std::optional<nlohmann::json> sent = body(arguments);
            taskResult(sent ? client.Patch(ctx, path, *sent) : client.Delete(ctx, path), printLine);
        };
        checklist->AddCommand(std::move(step));
    };
    stepCommand("check TASK NUMBER", "Mark a step done", 2, "TASK NUMBER",
                [](const std::vector<std::string>&) { return nlohmann::json{{"done", true}}; });
    stepCommand("uncheck TASK NUMBER", "Mark a step not done", 2, "TASK NUMBER",
                [](const std::vector<std::string>&) { return nlohmann::json{{"done", false}}; });
    // The only one of the four that reads a third argument. Its count of 3 is what makes
    // arguments[2] valid here.
    stepCommand("rename TASK NUMBER TITLE", "Reword a step", 3, "TASK NUMBER TITLE",
                [](const std::vector<std::string>& arguments) { return nlohmann::json{{"title", arguments[2]}}; });
    // Spelling out the optional type matters: an empty optional stands for removal, whereas a JSON
    // null would count as a value and be sent as a Patch.
    stepCommand("remove TASK NUMBER", "Remove a step", 2, "TASK NUMBER",
                [](const std::vector<std::string>&) { return std::optional<nlohmann::json>(); });
    return checklist;
}

// Makes add and remove from one loop body, since they share the lookup, the confirmation and the
// wording of the result.
std::unique_ptr<Command> App::taskCoOwnerCommand()
{
    auto coOwner = std::make_unique<Command>("co-owner", "A Task's Co-owners");
    coOwner->Long = "Add or remove a Task's Co-owners. This is for its Primary Owner or a Project\n"
                    "lead, so it asks you to confirm at a terminal.";
    for (const bool adding : {true, false}) {
        auto change = std::make_unique<Command>(adding ? "add TASK PERSON" : "remove TASK PERSON",
                                                adding ? "Add a Co-owner" : "Remove a Co-owner");
        change->Args = args(2, 2, "TASK PERSON");
        // adding is copied into the lambda because the loop variable is gone when the command
        // runs.
        change->Run = [this, adding](Command& command, const std::vector<std::string>& arguments) {
            const auto& ctx = command.Context();
            const std::string ref = normalizeTask(arguments[0]);
            api::Client& client = api(ctx);
            // No Project is passed here, unlike in taskAssignCommand, so the person is looked up
            // without that context.
            const PersonChoice chosen = person(ctx, nullptr, arguments[1]);
            confirmPerson("Changing a Task's Co-owners",
                          ui::Sprintf("%s %s as a Co-owner of %s?", adding ? "Add" : "Remove", chosen.name, ref));
            // The two directions carry the person differently: adding posts user_id in the body,
            // removing puts the id at the end of the path.
            const api::Response response =
                adding ? client.Post(ctx, taskPath(ref) + "/co_owners", nlohmann::json{{"user_id", chosen.id}})
                       : client.Delete(ctx, taskPath(ref) + "/co_owners/" + std::to_string(chosen.id));
            taskResult(response, [this](const api::Task& task) {
                // Reports the resulting list rather than the change, so one wording fits both
                // directions. Removing the last Co-owner gives the first sentence; removing one of
                // three lists the two who remain.
                if (task.coOwners.empty()) return shown(task.identifier) + " has no Co-owners.";
                std::vector<std::string> names;
                for (const auto& owner : task.coOwners) names.push_back(owner.name);
                return ui::Sprintf("%s is co-owned by %s.", shown(task.identifier), shown(ui::List(names)));
            });
        };
        coOwner->AddCommand(std::move(change));
    }
    return coOwner;
}

} // namespace kestrove::cli
