// task history and task context: Work History pages and the agent's context pack.
#include "internal/cli/App.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Values.h"

#include <algorithm>

namespace kestrove::cli {

namespace {

// The most entries asked for in one request. history also uses it to decide whether a single
// request can satisfy the limit.
constexpr std::int64_t historyPage = 200;

// Values without a phrase of their own are passed through unchanged, so a new one still shows up
// in the notes.
std::string viaPhrase(const std::string& via)
{
    if (via == "cli") return "the command line";
    if (via == "email") return "the brief email";
    return via;
}

} // namespace

// Fetches pages until the limit is reached or the server has no more, then prints them as one
// list. A limit of 450 asks for 200, 200 and 50 entries if each page comes back full.
void App::history(const Context& ctx, std::string_view path, std::int64_t limit, bool withSubject)
{
    api::Client& client = api(ctx);
    // Unset for the first request. After the loop a value here means that older entries remain,
    // which decides the closing hint.
    std::optional<std::int64_t> cursor;
    std::vector<api::HistoryEntry> gathered;
    // Stays unset until a page brings an entry, so printFiltered is given an unset optional, not
    // an empty list, when there was nothing.
    std::optional<std::vector<api::RawJSON>> gatheredRaw;
    while (static_cast<std::int64_t>(gathered.size()) < limit) {
        api::Values query;
        query.Set("limit", std::to_string(std::min(historyPage, limit - static_cast<std::int64_t>(gathered.size()))));
        if (cursor) query.Set("before", std::to_string(*cursor));
        const api::Response response = client.Get(ctx, path, query);
        // When one request covers the limit, the server's own JSON is printed as received,
        // including fields beside the entries. Larger limits have to be stitched together below.
        if (flags.json && !cursor && limit <= historyPage) {
            printJSON(response.Body);
            return;
        }
        // Each body is decoded twice: the typed entries drive the count, the cursor and the table,
        // and the raw ones feed the JSON output.
        api::History page;
        response.Decode(page);
        RawHistoryPage raw;
        response.Decode(raw);
        gathered.insert(gathered.end(), page.entries.begin(), page.entries.end());
        if (!raw.entries.empty()) {
            if (!gatheredRaw) gatheredRaw.emplace();
            gatheredRaw->insert(gatheredRaw->end(), raw.entries.begin(), raw.entries.end());
        }
        cursor = page.nextBefore;
        // An empty page ends the loop even if it carries a cursor, because gathered would stop
        // growing and the limit might never be reached.
        if (!page.nextBefore || page.entries.empty()) break;
    }
    if (flags.json) {
        printFiltered("entries", gatheredRaw);
        return;
    }
    if (gathered.empty()) {
        say("Nothing is recorded yet.");
        return;
    }
    printHistory(gathered, withSubject);
    // Doubling gives a ready next step: after the default of 50 it suggests --limit 100.
    if (cursor) *IO.Out << '\n' << IO.Dim(ui::Sprintf("Older entries are not shown. See more with --limit %d.", limit * 2)) << '\n';
}

void App::printHistory(const std::vector<api::HistoryEntry>& entries, bool withSubject)
{
    // The notes come last, after time, actor, optional subject and summary, so their index moves
    // from 3 to 4 when the subject is shown. The number given to NewTable is the summary's index
    // and shifts with it. Change these together with the row built below.
    const std::size_t notesColumn = withSubject ? 4 : 3;
    ui::Table table = IO.NewTable(withSubject ? 3 : 2);
    table.Style(0, [this](std::string_view cell) { return IO.Dim(cell); });
    table.Style(notesColumn, [this](std::string_view cell) { return IO.Dim(cell); });
    for (const auto& entry : entries) {
        std::vector<std::string> notes;
        // Any other attribution adds no note, so ordinary entries stay uncluttered.
        if (entry.attribution == "unconfirmed") notes.emplace_back("unconfirmed");
        else if (entry.attribution == "agent_reported") notes.emplace_back("agent-reported");
        else if (entry.attribution == "human_reported") notes.emplace_back("human-reported");
        // The type is tested before get, which throws on a value that is not a string. An entry
        // reported by an agent through "cli" ends up with "agent-reported, via the command line".
        if (auto via = entry.details.find("via");
            via != entry.details.end() && via->second.is_string() && !via->second.get<std::string>().empty())
            notes.push_back("via " + viaPhrase(via->second.get<std::string>()));
        std::string joined;
        for (const auto& note : notes) joined += (joined.empty() ? "" : ", ") + note;
        std::vector<std::string> row{IO.Stamp(entry.occurredAt.Instant()), shown(entry.actor.name)};
        if (withSubject) row.push_back(shown(entry.subject.label));
        row.push_back(shown(entry.summary));
        row.push_back(shown(joined));
        table.Row(std::move(row));
    }
    table.Print();
}

std::unique_ptr<Command> App::taskHistoryCommand()
{
    auto historyCommand = std::make_unique<Command>("history [TASK]", "A Task's Work History: who did what, newest first");
    historyCommand->Args = args(0, 1, "[TASK]");
    auto& limit = historyCommand->IntFlag("limit", "", 50, "how many entries to show");
    historyCommand->Run = [this, &limit](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        // Every entry belongs to the one Task, so the subject column is left out.
        history(ctx, "tasks/" + api::PathEscape(ref) + "/history", limit, false);
    };
    return historyCommand;
}

std::unique_ptr<Command> App::taskContextCommand()
{
    auto context = std::make_unique<Command>("context [TASK]",
                                              "Print what an agent is given for a Task: the context pack, as Markdown");
    context->Long = "Print a Task's context pack: the Task, what the Project has agreed, open\n"
                    "questions and the passages behind them, within a token budget. It is what a\n"
                    "coding agent reads before it works on the Task, and leaves out sources\n"
                    "excluded from AI.\n\n"
                    "Pipe it wherever you need it:\n\n"
                    "  kestrove task context KV-12 | pbcopy";
    context->Args = args(0, 1, "[TASK]");
    // 0 stands for "not given": the parameter is then not sent and the server applies its own
    // default. Negative numbers are treated the same way.
    auto& budget = context->IntFlag("budget", "", 0, "the token budget (default 6000)");
    context->Run = [this, &budget](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = taskRef(ctx, arguments);
        api::Client& client = api(ctx);
        api::Values query;
        if (budget > 0) query.Set("budget", std::to_string(budget));
        // Without this parameter the reply is the JSON form, which --json prints as it is.
        if (!flags.json) query.Set("format", "markdown");
        const api::Response response = client.Get(ctx, "tasks/" + api::PathEscape(ref) + "/context", query);
        if (flags.json) {
            printJSON(response.Body);
            return;
        }
        // A copy is trimmed of its trailing newlines and exactly one is added back, so the output
        // ends the same way however the server ended it.
        std::string body = response.Body;
        while (!body.empty() && body.back() == '\n') body.pop_back();
        *IO.Out << shown(body) << '\n';
    };
    return context;
}

} // namespace kestrove::cli
