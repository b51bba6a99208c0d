// task: the command group and what its subcommands share to find and print Tasks.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/JSON.h"
#include "internal/api/Values.h"

#include "Platform/Text.h"

#include <charconv>
#include <cmath>

namespace kestrove::cli {

// The reference is escaped so that a slash or a question mark typed in it stays part of one path
// segment and doesn't change which address is asked for.
std::string taskPath(std::string_view ref)
{
    return "tasks/" + api::PathEscape(ref);
}

// Ignores case and surrounding blanks, so " None " counts. Empty text is not none, which lets
// callers tell a flag that was left out from a request to clear.
bool isNone(std::string_view text)
{
    return platform::lowercased(platform::trimmed(text)) == "none";
}

// Gives "Mira via Helper" when a named agent does the work, "Mira" when there is none or its name
// is empty, and empty text without an Execution Owner, even if an agent is set.
std::string executionLineOrEmpty(const api::TaskSummary& task)
{
    if (!task.executionOwner) return {};
    if (task.executionAgent && !task.executionAgent->name.empty())
        return task.executionOwner->name + " via " + task.executionAgent->name;
    return task.executionOwner->name;
}

// Quotes the key but inserts the value as it stands, so the value has to be valid JSON already:
// "id" and "7" give {"id":7}.
std::string jsonObjectOf(std::string_view key, std::string_view valueJSON)
{
    return "{" + api::QuoteJSON(key) + ":" + std::string(valueJSON) + "}";
}

// Returns the decoded Task together with the response it came from, so a caller can use the fields
// or pass on the answer without a second request.
std::pair<api::Task, api::Response> App::fetchTask(const Context& ctx, std::string_view ref)
{
    api::Client& client = api(ctx);
    api::Response response = client.Get(ctx, "tasks/" + api::PathEscape(ref));
    TaskEnvelope envelope;
    response.Decode(envelope);
    return {std::move(envelope.task), std::move(response)};
}

// Turns a reference into a numeric id. A plain number is returned without a request, so it isn't
// checked to exist; anything else, such as KV-12, is looked up through fetchTask.
std::int64_t App::taskID(const Context& ctx, std::string_view ref)
{
    const std::string normal = normalizeTask(ref);
    std::string_view digits = normal;
    // from_chars doesn't accept a leading plus, so "+12" is stripped to "12". "+-5" is left alone,
    // as stripping it would let it through as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The whole text has to be a number. "12abc" stops early and a number too large for 64 bits
    // sets an error, so both go on to the lookup.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) return id;
    return fetchTask(ctx, normal).first.id;
}

void App::printTaskAnswer(const api::Response& response, const TaskPrinter& printer)
{
    TaskEnvelope envelope;
    response.Decode(envelope);
    *IO.Out << printer(envelope.task) << '\n';
}

void App::taskResult(const api::Response& response, const TaskPrinter& printer)
{
    // The printing is handed over as a lambda so that answer decides whether it is needed. It
    // captures both arguments by reference and so has to run before taskResult returns.
    answer(response, [&] { printTaskAnswer(response, printer); });
}

// Takes the key from the reference itself when projectOfTask finds one. The Task is fetched first
// only when that key comes back empty, which costs one more request.
api::Project App::projectForTask(const Context& ctx, std::string_view ref)
{
    if (const std::string key = projectOfTask(ref); !key.empty()) return project(ctx, key);
    const api::Task task = fetchTask(ctx, ref).first;
    return project(ctx, task.project.key);
}

// A subcommand can be reached only once it is added here; each add hands over what its own builder
// returns.
std::unique_ptr<Command> App::taskCommand()
{
    auto task = std::make_unique<Command>("task", "Capture, read, move and discuss Tasks");
    task->Aliases = {"tasks", "t"};
    task->Long = "Capture, read, move and discuss Tasks.\n\n"
                 "A Task is named by its identifier (KV-12). In a repository linked to a\n"
                 "Project, on a branch named after a Task (kv-12-fix-sign-in), the identifier\n"
                 "can be left out.";
    task->AddCommand(taskListCommand());
    task->AddCommand(taskShowCommand());
    task->AddCommand(taskCreateCommand());
    task->AddCommand(taskEditCommand());
    task->AddCommand(taskMoveCommand());
    task->AddCommand(taskStartCommand());
    task->AddCommand(taskCompleteCommand());
    task->AddCommand(taskRankCommand());
    task->AddCommand(taskTakeCommand());
    task->AddCommand(taskAssignCommand());
    task->AddCommand(taskReadyCommand());
    task->AddCommand(taskUnreadyCommand());
    task->AddCommand(taskBlockCommand());
    task->AddCommand(taskUnblockCommand());
    task->AddCommand(taskReportCommand());
    task->AddCommand(taskDepCommand());
    task->AddCommand(taskChecklistCommand());
    task->AddCommand(taskCoOwnerCommand());
    task->AddCommand(taskAskCommand());
    task->AddCommand(taskAnswerCommand());
    task->AddCommand(taskWithdrawCommand());
    task->AddCommand(taskImageCommand());
    task->AddCommand(taskFileCommand());
    task->AddCommand(taskHistoryCommand());
    task->AddCommand(taskContextCommand());
    task->AddCommand(taskRestoreWordingCommand());
    return task;
}

} // namespace kestrove::cli
