// brief: the daily brief, and moving its read mark.
#include "internal/cli/App.h"
#include "internal/cli/Brief.h"
#include "internal/cli/Inbox.h"
#include "internal/cli/Status.h"

namespace kestrove::cli {

// Fetches the daily brief, prints it in sections and, at a terminal, moves the point from which
// the next one starts. The command decodes the server's answer into a brief and passes it to
// printBrief, which writes a headline and then just those sections that have something in them.
// The read mark is moved last, once the text is out. JSON output leaves before any of that and
// prints the answer as it came.
std::string dueTitle(std::int64_t dueToday, std::int64_t pastDue)
{
    std::vector<std::string> pieces;
    if (dueToday > 0) pieces.push_back(tasksSubject(dueToday) + " due today");
    if (pastDue > 0) {
        // The first piece names the Tasks and a later one gives only the number. So 0 and 2 give
        // "Two Tasks past due", while 2 and 1 give "Two Tasks due today, one past due".
        if (pieces.empty()) pieces.push_back(tasksSubject(pastDue) + " past due");
        else pieces.push_back(ui::Number(pastDue, false) + " past due");
    }
    std::string title;
    for (const auto& piece : pieces) title += (title.empty() ? "" : ", ") + piece;
    // Two zeros, or negative counts, give an empty title, so callers should ask only when
    // something is due.
    return title;
}

namespace {

// The moment in UTC as RFC 3339 with only the fraction digits it needs.
std::string seenAt(const api::Time& time)
{
    return api::Time::FromInstant(time.Instant()).Format();
}

} // namespace

// The headline and the waiting and stuck sentences are printed even when there is nothing to tell;
// the sections below are left out when empty. Text from the server goes through shown, and table
// cells through oneLine as well, so that one record stays on one row.
void App::printBrief(const brief& daily)
{
    const std::string relative = since(daily.since.Instant());
    const std::string moved = daily.moved.count < 1
                                  ? "Nothing moved since " + relative + "."
                                  : ui::Sprintf("%s moved since %s.", tasksSubject(daily.moved.count), relative);
    std::string waiting = "Nothing waits on you.";
    const auto decisions = static_cast<std::int64_t>(daily.waiting.decisions.size());
    // Decisions come before the total: with 2 decisions among 5 items the line speaks of two
    // decisions. The total is used only when there are no decisions.
    if (decisions == 1) waiting = "One decision waits on you.";
    else if (decisions > 1) waiting = ui::Number(decisions, true) + " decisions wait on you.";
    else if (daily.waiting.count == 1) waiting = "One item waits on you.";
    else if (daily.waiting.count > 1) waiting = ui::Number(daily.waiting.count, true) + " items wait on you.";
    const auto stuckCount = static_cast<std::int64_t>(daily.stuck.size());
    const std::string stuck = stuckCount == 0 ? std::string("Nothing is stuck.")
                                              : ui::Sprintf("%s %s stuck.", ui::Number(stuckCount, true),
                                                            stuckCount == 1 ? "is" : "are");

    IO.Sign("Daily brief", IO.Day(daily.generatedAt.Instant()) + " · since " + IO.Stamp(daily.since.Instant()), moved);
    *IO.Out << waiting << ' ' << stuck << '\n';

    // One table for one list of moves, shared by people and agents, who differ only in indent.
    // Each call makes its own table, so column widths are not carried from one person to the next.
    auto moves = [this](const std::vector<briefMove>& list, std::string_view indent) {
        ui::Table table = IO.NewTable(1);
        table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        for (const auto& move : list) {
            table.Row(ui::oneLine(shown(move.task.identifier)), ui::oneLine(shown(move.task.title)),
                      ui::oneLine((move.raised ? "raised, → " : "→ ") + shown(move.stage.name)));
        }
        table.Print(indent);
    };
    if (daily.moved.count > 0) {
        IO.Section("Moved");
        for (const auto& mover : daily.moved.people) {
            // The heading is skipped for someone with neither moves nor agents, so no name stands
            // over nothing. The reader's own entry is headed "Your agents" instead of their name.
            if (!mover.moves.empty() || !mover.agents.empty())
                *IO.Out << ui::Sprintf("  %s\n", mover.you ? std::string("Your agents") : shown(mover.person.name));
            moves(mover.moves, "    ");
            for (const auto& agent : mover.agents) {
                *IO.Out << ui::Sprintf("    %s\n", IO.Dim(shown(agent.name)));
                // Agents' moves sit two spaces deeper than the person's own, under the agent's
                // name.
                moves(agent.moves, "      ");
            }
        }
    }
    if (daily.waiting.count > 0) {
        // The number is the count the server sent, not a sum of the groups printed below.
        IO.Section(ui::Sprintf("Waiting on you (%d)", daily.waiting.count));
        printInboxGroup("Decisions", daily.waiting.decisions);
        printInboxGroup("Asked of you", daily.waiting.questions);
        for (const auto& batch : daily.waiting.batches) printInboxGroup(kindTitle(batch.kind), batch.items);
        *IO.Out << IO.Dim("  Go through them with: kestrove inbox") << '\n';
    }
    if (!daily.due.empty()) {
        std::int64_t today = 0;
        std::int64_t late = 0;
        // The conditional picks which counter to raise, so each entry is counted once. Three
        // entries with one past due make today 2 and late 1.
        for (const auto& due : daily.due) ++(due.pastDue ? late : today);
        IO.Section(dueTitle(today, late));
        ui::Table table = IO.NewTable(1);
        table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        // The colour is chosen by the cell's opening words, so this test has to change together
        // with the "Past due since" text written below.
        table.Style(2, [this](std::string_view cell) {
            return cell.starts_with("Past due") ? IO.Tone("attention", cell) : std::string(cell);
        });
        for (const auto& due : daily.due) {
            // An empty today makes dayHeading compare years with the clock and never add its
            // "today" suffix.
            table.Row(ui::oneLine(shown(due.task.identifier)), ui::oneLine(shown(due.task.title)),
                      ui::oneLine(due.pastDue ? "Past due since " + dayHeading(shown(due.dueOn), "") : "Due today"));
        }
        table.Print("  ");
    }
    if (!daily.stuck.empty()) {
        IO.Section("Stuck");
        ui::Table table = IO.NewTable(1);
        table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& item : daily.stuck) {
            // The Task's identifier wins over the Project's key when both are present; with
            // neither, the cell is empty and the row still has its four columns.
            const std::string reference =
                item.task ? item.task->identifier : item.project ? item.project->key : std::string();
            table.Row(ui::oneLine(shown(reference)), ui::oneLine(shown(item.title)), ui::oneLine(shown(item.detail)),
                      ui::oneLine(IO.Ago(item.since.Instant())));
        }
        table.Print("  ");
    }
    if (!daily.next.empty()) {
        IO.Section("Next");
        ui::Table table = IO.NewTable(1);
        table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        table.Style(2, [this](std::string_view cell) { return IO.Dim(cell); });
        for (const auto& next : daily.next) {
            std::string who = "No Execution Owner";
            // The agent is looked at only when there is an Execution Owner, because it is worded
            // as "NAME via AGENT". An agent with an empty name is left out.
            if (next.executionOwner) {
                who = next.executionOwner->name;
                if (next.executionAgent && !next.executionAgent->name.empty())
                    who += " via " + next.executionAgent->name;
            }
            table.Row(ui::oneLine(shown(next.task.identifier)), ui::oneLine(shown(next.task.title)),
                      ui::oneLine(shown(who)));
        }
        table.Print("  ");
    }
}

std::unique_ptr<Command> App::briefCommand()
{
    auto command = std::make_unique<Command>(
        "brief", "The daily brief: what moved since you last looked, what waits on you, what is stuck");
    command->Long = "The daily brief: Tasks that changed stage since you last looked, what waits\n"
                    "on you, what is stuck, and the first Ready Task on each Project's route.\n"
                    "\n"
                    "Reading it at a terminal marks it as read, so the next brief starts from now.\n"
                    "--peek leaves your mark where it is. Piped output and --json never move it.";
    command->Args = args(0, 0, "");
    auto& peek = command->BoolFlag("peek", "", false, "read it without marking it as read");
    command->Run = [this, &peek](Command& self, const std::vector<std::string>&) {
        const auto& ctx = self.Context();
        api::Client& client = api(ctx);
        const api::Response response = client.Do(ctx, "GET", "brief");
        // Returning here keeps --json from ever reaching the request that moves the mark.
        if (flags.json) {
            printJSON(response.Body);
            return;
        }
        brief daily;
        response.Decode(daily);
        printBrief(daily);
        std::string closing = "That is everything since " + IO.Stamp(daily.since.Instant()) + ".";
        // Both conditions are needed: piped output may never be read by a person, and --peek asks
        // for the mark to stay.
        if (IO.OutTerminal && !peek) {
            // The mark is set to when the brief was generated, not to now. If it was made at 09:00
            // and read until 09:05, a change at 09:03 can still appear next time. Since printing
            // comes first, a failed request costs the closing line but not the brief.
            client.Patch(ctx, "brief", nlohmann::json{{"seen_at", seenAt(daily.generatedAt)}});
            closing += " Marked as read.";
        }
        *IO.Out << '\n' << IO.Dim(closing) << '\n';
    };
    return command;
}

} // namespace kestrove::cli
