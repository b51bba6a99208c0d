// status: where work stands, and the small text builders other pages share.
#include "internal/cli/Status.h"

#include "internal/cli/App.h"

#include <array>

namespace kestrove::cli {

// The walk goes over stageCategories, not over the map, because std::map sorts its keys: by key,
// "complete" would come second and "ready" fourth. A kind that isn't in that table is left out of
// the line.
std::string stageLine(const std::map<std::string, std::int64_t>& counts)
{
    std::string line;
    for (const auto& category : stageCategories) {
        // The map's default comparison can't look up a string_view, so the kind is copied into a
        // std::string first.
        auto found = counts.find(std::string(category.kind));
        if (found == counts.end() || found->second <= 0) continue;
        if (!line.empty()) line += " · ";
        line += ui::Sprintf("%s %d", category.label, found->second);
    }
    return line.empty() ? "No Tasks" : line;
}

std::string tasksSubject(std::int64_t count)
{
    return count == 1 ? std::string("One Task") : ui::Number(count, true) + " Tasks";
}

std::string subline(std::int64_t blocked, std::int64_t unconfirmed)
{
    // Each count picks its own verb: 3 blocked and 1 unconfirmed give "Three Tasks are blocked and
    // one is unconfirmed."
    auto verb = [](std::int64_t count) { return count == 1 ? "is" : "are"; };
    if (blocked == 0 && unconfirmed == 0) return "Nothing is blocked or unconfirmed.";
    if (unconfirmed == 0) return ui::Sprintf("%s %s blocked.", tasksSubject(blocked), verb(blocked));
    if (blocked == 0) return ui::Sprintf("%s %s unconfirmed.", tasksSubject(unconfirmed), verb(unconfirmed));
    return ui::Sprintf("%s %s blocked and %s %s unconfirmed.", tasksSubject(blocked), verb(blocked),
                       ui::Number(unconfirmed, false), verb(unconfirmed));
}

// Each piece brings its own leading comma, so the caller can join the result straight onto
// stageLine: "Ready 4" becomes "Ready 4, 2 blocked".
std::string attention(const api::Summary& summary)
{
    std::string pieces;
    if (summary.blockedCount > 0) pieces += ui::Sprintf(", %d blocked", summary.blockedCount);
    if (summary.unconfirmedCount > 0) pieces += ui::Sprintf(", %d unconfirmed", summary.unconfirmedCount);
    return pieces;
}

std::tm brokenDownTime(platform::Instant time, bool utc)
{
    // floor rounds down on both sides of the epoch. Half a second before 1970 gives -1, where a
    // plain cast would give 0 and so the wrong day.
    auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    auto clock = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (utc) ::gmtime_r(&clock, &parts);
    else ::localtime_r(&clock, &parts);
    return parts;
}

// Ages are told by calendar day, not by hours passed: at 00:10, a moment from 23:50 is already
// "yesterday".
std::string App::since(platform::Instant time)
{
    static constexpr std::array<const char*, 7> weekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};
    // Turns a moment into a count of days, so that a subtraction works across month and year ends.
    // tm_year counts from 1900 and tm_mon from 0, hence the + 1900 and + 1.
    auto dayNumber = [this](platform::Instant moment) {
        const std::tm parts = brokenDownTime(moment, IO.Zulu);
        const std::chrono::year_month_day day{std::chrono::year(parts.tm_year + 1900),
                                              std::chrono::month(static_cast<unsigned>(parts.tm_mon + 1)),
                                              std::chrono::day(static_cast<unsigned>(parts.tm_mday))};
        return std::chrono::sys_days(day).time_since_epoch().count();
    };
    const auto days = dayNumber(now()) - dayNumber(time);
    // A moment later than now, as when two clocks disagree, also lands here and shows its time.
    if (days <= 0) return IO.Clock(time);
    if (days == 1) return "yesterday";
    // Six days is the limit for a weekday name: on a Monday, 6 days back is Tuesday, but 7 back
    // would be Monday again. The weekday uses the same IO.Zulu choice as the day count, so the two
    // agree.
    if (days < 7) return weekdays[static_cast<std::size_t>(brokenDownTime(time, IO.Zulu).tm_wday)];
    return IO.Day(time);
}

void App::printOverview(const api::Overview& overview)
{
    const auto& board = overview.board;
    std::string decisions = "Nothing waits on you.";
    if (board.decisions == 1) decisions = "One decision waits on you.";
    else if (board.decisions >= 2) decisions = ui::Number(board.decisions, true) + " decisions wait on you.";
    IO.Sign("Where work stands", "read " + IO.Clock(overview.generatedAt.Instant()),
            decisions + " " + subline(board.blocked, board.unconfirmed));

    // A count of zero is dimmed whatever its tone, so that colour marks only the counters that
    // hold something.
    auto counter = [this](std::string_view label, std::int64_t count, std::string_view tone) {
        const std::string text = ui::Sprintf("%s %d", label, count);
        return count != 0 ? IO.Tone(tone, text) : IO.Dim(text);
    };
    *IO.Out << ui::Sprintf("\n  %s   %s   %s   %s   %s\n", counter("Decisions", board.decisions, "attention"),
                           counter("In review", board.inReview, "info"), counter("Blocked", board.blocked, "error"),
                           counter("Unconfirmed", board.unconfirmed, "attention"),
                           counter("Agents active", board.agentsActive, "positive"));

    if (overview.projects.empty()) {
        *IO.Out << "\nNo Projects yet. Start one with: kestrove project create NAME --key KEY\n";
        return;
    }
    for (const auto& project : overview.projects) {
        *IO.Out << ui::Sprintf("\n%s  %s\n", IO.Bold(shown(project.key)), IO.Bold(shown(project.name)));
        *IO.Out << ui::Sprintf("    %s\n", stageLine(project.totals.stageCounts));
        if (project.totals.nextAction && !project.totals.nextAction->label.empty())
            *IO.Out << ui::Sprintf("    %s %s\n", IO.Dim("Next:"), shown(project.totals.nextAction->label));

        // Each Project gets a fresh table, so widths and rows don't carry over from the one
        // before. Columns 0 and 3 are the letter and the next action.
        ui::Table table = IO.NewTable(1);
        table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
        table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
        // The third cell joins the stage counts and the attention pieces. Without a next action
        // the fourth cell is an empty string, so each row still has four cells.
        auto row = [&](std::string_view letter, std::string_view title, const api::Summary& summary) {
            table.Row(ui::oneLine(shown(letter)), ui::oneLine(shown(title)),
                      ui::oneLine(stageLine(summary.stageCounts) + attention(summary)),
                      ui::oneLine(summary.nextAction ? shown(summary.nextAction->label) : std::string()));
        };
        for (const auto& deliverable : project.deliverables) {
            if (deliverable.taskCount != 0) row(deliverable.letter, deliverable.title, deliverable);
        }
        // Tasks outside any Deliverable come last, with a dot where the letter would be.
        if (project.standalone.taskCount != 0) row("·", "Standalone Tasks", project.standalone);
        // A Project whose Deliverables and standalone part have no Tasks adds no row, so it gets
        // neither the blank line nor a table.
        if (table.Len() > 0) {
            *IO.Out << '\n';
            table.Print("    ");
        }
    }
}

std::unique_ptr<Command> App::statusCommand()
{
    auto status = std::make_unique<Command>("status", "Where work stands: the board, then each Project and its Deliverables");
    status->Aliases = {"overview"};
    status->Args = args(0, 0, "");
    status->Run = [this](Command& command, const std::vector<std::string>&) {
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        const api::Response response = client.Get(ctx, "overview");
        // The callback holds response by reference and decodes it only when answer calls it, so it
        // must run before this function returns.
        answer(response, [&] {
            api::Overview overview;
            response.Decode(overview);
            printOverview(overview);
        });
    };
    return status;
}

} // namespace kestrove::cli
