// calendar: the days Tasks start, fall due and were completed.
#include "internal/cli/Calendar.h"
#include "internal/ui/Text.h"

#include "internal/cli/App.h"
#include "internal/cli/Status.h"

#include "Platform/Text.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace kestrove::cli {

namespace {

// Turns a month or a single day into a request for Tasks, then lays the answer out by day.
// calendarRange settles the first and last day, the server answers for that range, and marksByDay
// spreads each Task over the days it starts, falls due or was completed. The day and month
// printers both build on those marks, on orderMarks and on markCells. Days travel as zero-padded
// YYYY-MM-DD text, which sorts and compares in date order, and become Day values only where date
// arithmetic or a weekday is needed.
constexpr std::array<const char*, 12> shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> longMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};
// Starts at Sunday because dayHeading indexes it with c_encoding, where Sunday is 0.
constexpr std::array<const char*, 7> shortWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Serves as sort order and also as index into daySummary's three counters, so it must stay within
// 0 to 2. Any kind other than completed or due ranks with starts.
int kindRank(std::string_view kind)
{
    if (kind == "completed") return 0;
    if (kind == "due") return 1;
    return 2;
}

// Both ends are included. Comparing as text gives date order only because the days have fixed
// width and leading zeros.
bool between(const std::string& day, const calendarBody& calendar)
{
    return calendar.from <= day && day <= calendar.to;
}

} // namespace

// Accepts exactly YYYY-MM-DD and gives nothing for other text, with no exception, so callers
// choose their own message or fallback.
std::optional<Day> dayFromText(std::string_view text)
{
    // The length is tested first, which keeps the two index reads inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::pair<std::size_t, std::size_t> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int i = 0; i < 3; ++i) {
        for (char c : text.substr(spans[i].first, spans[i].second)) {
            if (c < '0' || c > '9') return std::nullopt;
            // Builds the number digit by digit: "2026" goes 2, 20, 202, 2026. With four digits at
            // most it can't overflow.
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    const std::chrono::year_month_day date{std::chrono::year(parts[0]), std::chrono::month(static_cast<unsigned>(parts[1])),
                                           std::chrono::day(static_cast<unsigned>(parts[2]))};
    // Digits alone don't make a date: this turns down 2026-13-01 and 2026-02-30, while 2028-02-29
    // passes as a leap day.
    if (!date.ok()) return std::nullopt;
    return Day(date);
}

// The reverse of dayFromText. The padding matters, as the result is looked up among the text keys
// of marksByDay and sent as the range's ends.
std::string dayText(Day day)
{
    const std::chrono::year_month_day date(day);
    return ui::Sprintf("%04d-%02d-%02d", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

// Takes the words in any letter case and with blanks around them. The reference is passed in, so
// "tomorrow" follows the same today as the rest of the command.
Day parseDay(std::string_view text, Day reference)
{
    const std::string word = platform::lowercased(ui::TrimASCIISpace(text));
    if (word == "today") return reference;
    if (word == "tomorrow") return reference + std::chrono::days(1);
    if (word == "yesterday") return reference - std::chrono::days(1);
    if (auto day = dayFromText(word)) return *day;
    throw usageError("Give the day as 2026-11-20, today or yesterday.");
}

// One Task can yield up to three marks, on different days or on the same one. The map keeps its
// keys sorted, which is what puts the month's rows in date order. Days without marks have no
// entry.
std::map<std::string, std::vector<calendarMark>> marksByDay(const calendarAnswer& answer, std::string_view only)
{
    std::map<std::string, std::vector<calendarMark>> days;
    const auto& calendar = answer.calendar;
    auto add = [&](std::string_view kind, const std::optional<std::string>& day, const calendarTask& task) {
        // A missing date, a kind the filter excludes or a day outside the range adds nothing. For
        // November, a Task that starts on 2026-10-28 and is due on 2026-11-20 gets only its due
        // mark.
        if (!day || !(only.empty() || only == kind) || !between(*day, calendar)) return;
        days[*day].push_back(calendarMark{std::string(kind), task});
    };
    for (const auto& task : calendar.tasks) {
        add("completed", task.completedOn, task);
        add("due", task.dueOn, task);
        add("starts", task.startsOn, task);
    }
    return days;
}

std::vector<calendarMark> orderMarks(const std::vector<calendarMark>& marks)
{
    std::vector<calendarMark> ordered = marks;
    // The sort is stable, so marks of the same kind keep the order in which the server listed
    // their Tasks.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const calendarMark& a, const calendarMark& b) { return kindRank(a.kind) < kindRank(b.kind); });
    return ordered;
}

std::string daySummary(const std::vector<calendarMark>& marks)
{
    if (marks.empty()) return "Nothing starts, falls due or was completed on this day.";
    std::int64_t counts[3] = {0, 0, 0};
    // Counts marks, not Tasks, so a Task that both started and was completed on this day counts
    // under each.
    for (const auto& mark : marks) ++counts[kindRank(mark.kind)];
    static constexpr const char* words[3] = {"completed", "due", "starting"};
    std::string sentence;
    for (int i = 0; i < 3; ++i) {
        // Kinds with no marks are left out. Counts of 2, 0 and 3 give "Two Tasks completed. Three
        // Tasks starting."
        if (counts[i] <= 0) continue;
        if (!sentence.empty()) sentence += ' ';
        sentence += ui::Sprintf("%s %s.", tasksSubject(counts[i]), words[i]);
    }
    return sentence;
}

// The calendar day on the user's clock, or in UTC with --zulu. The tm fields count years from 1900
// and months from 0, so 126 and 10 mean November 2026.
Day App::today()
{
    const std::tm parts = brokenDownTime(now(), IO.Zulu);
    return Day(std::chrono::year_month_day{std::chrono::year(parts.tm_year + 1900),
                                           std::chrono::month(static_cast<unsigned>(parts.tm_mon + 1)),
                                           std::chrono::day(static_cast<unsigned>(parts.tm_mday))});
}

// Gives the first and last day, both included. A single day comes back as the same day twice, and
// with neither argument nor flag the range is the current month.
std::pair<Day, Day> App::calendarRange(const std::vector<std::string>& arguments, std::string_view dayFlag)
{
    const Day now = today();
    if (!dayFlag.empty()) {
        if (!arguments.empty()) throw usageError("Give a MONTH or --day, not both.");
        const Day day = parseDay(dayFlag, now);
        return {day, day};
    }
    std::chrono::year_month month = std::chrono::year_month_day(now).year() / std::chrono::year_month_day(now).month();
    if (!arguments.empty()) {
        // Adding a first day lets dayFromText check the month too: "2026-11" is read as
        // 2026-11-01, while "2026-13" fails.
        const auto parsed = dayFromText(arguments[0] + "-01");
        if (arguments[0].size() != 7 || !parsed) throw usageError("Give the month as 2026-11.");
        const std::chrono::year_month_day date(*parsed);
        month = date.year() / date.month();
    }
    const Day first = Day(month / std::chrono::day(1));
    // The library finds the month's length, so February ends on the 28th or 29th as the year
    // requires.
    const Day last = Day(month / std::chrono::last);
    return {first, last};
}

// Tries UTC for --zulu, then TZ, then the system's zone link, then /etc/timezone. The result can
// be empty, and the caller then sends no time zone.
std::string App::zoneName()
{
    if (IO.Zulu) return "UTC";
    const std::string tz = env("TZ");
    // A value that begins with a colon or a slash isn't a plain name and is dealt with below.
    if (!tz.empty() && tz[0] != ':' && tz[0] != '/') return tz;
    // The local zone's own name: a zone named after the colon, as the C library reads TZ.
    if (tz.size() > 1 && tz[0] == ':' && tz[1] != '/') return tz.substr(1);
    std::error_code failed;
    // Follows the link to the real file and keeps what comes after "zoneinfo/", nine characters
    // long: /usr/share/zoneinfo/Europe/Paris gives Europe/Paris. The error code form means a
    // missing file moves on to the next source instead of throwing.
    const auto target = std::filesystem::canonical("/etc/localtime", failed).string();
    if (!failed) {
        if (const auto at = target.find("zoneinfo/"); at != std::string::npos) return target.substr(at + 9);
    }
    // If the file can't be opened, nothing is copied and the result is an empty string.
    std::ifstream file("/etc/timezone");
    std::stringstream contents;
    contents << file.rdbuf();
    return ui::TrimASCIISpace(contents.str());
}

// Gives "Fri 20 Nov" for 2026-11-20, with 2026 added when today falls in another year and "·
// today" when the two texts match. Text that isn't a day comes back unchanged.
std::string App::dayHeading(std::string_view day, std::string_view todayText)
{
    const auto parsed = dayFromText(day);
    if (!parsed) return std::string(day);
    const std::chrono::year_month_day date(*parsed);
    const std::chrono::weekday weekday(*parsed);
    std::string heading = ui::Sprintf("%s %d %s", shortWeekdays[weekday.c_encoding()],
                                      static_cast<unsigned>(date.day()),
                                      shortMonths[static_cast<unsigned>(date.month()) - 1]);
    // Without a today to compare, the clock's year decides.
    const Day reference = dayFromText(todayText).value_or(today());
    if (std::chrono::year_month_day(reference).year() != date.year())
        heading += ui::Sprintf(" %04d", static_cast<int>(date.year()));
    if (day == todayText) heading += " · today";
    return heading;
}

// Matches the exact words markCells produces, so the two must change together. Other words keep
// their plain look.
std::string App::toneWord(std::string_view word)
{
    if (word == "Past due") return IO.Tone("attention", word);
    if (word == "Completed") return IO.Tone("positive", word);
    return std::string(word);
}

// Returns four cells in a fixed order: word, identifier, title, detail. The printers' column
// styles rely on that order.
std::vector<std::string> App::markCells(std::string_view kind, const calendarTask& task)
{
    std::string word = "Starts";
    if (kind == "completed") word = "Completed";
    else if (kind == "due") word = task.overdue ? "Past due" : "Due";
    std::string detail = shown(task.stage.name);
    // A completion shows the time of day if it is known. Other marks, and completions without a
    // time, show the Task's stage.
    if (kind == "completed" && task.completedAt) detail = IO.Clock(task.completedAt->Instant());
    return {word, shown(task.identifier), shown(task.title), detail};
}

void App::printMarks(const std::vector<calendarMark>& marks, std::string_view indent)
{
    ui::Table table = IO.NewTable(2);
    // Columns 0 and 3 are the word and the detail. The month's table has the day in front, so
    // there the same cells are styled as 1 and 4.
    table.Style(0, [this](std::string_view cell) { return toneWord(cell); });
    table.Style(3, [this](std::string_view cell) { return IO.Dim(cell); });
    for (const auto& mark : orderMarks(marks)) {
        auto cells = markCells(mark.kind, mark.task);
        for (auto& cell : cells) cell = ui::oneLine(cell);
        table.Row(std::move(cells));
    }
    table.Print(indent);
}

void App::printCalendarDay(const calendarAnswer& answer, Day day, std::string_view only)
{
    const std::string text = dayText(day);
    const auto days = marksByDay(answer, only);
    const auto found = days.find(text);
    // A day without marks isn't in the map. An empty list stands in for it, and daySummary has a
    // sentence for that case.
    const std::vector<calendarMark> marks = found == days.end() ? std::vector<calendarMark>{} : found->second;
    IO.Sign("Calendar", dayHeading(text, answer.calendar.today), daySummary(marks));
    if (!marks.empty()) {
        *IO.Out << '\n';
        printMarks(marks, "");
    }
}

void App::printCalendarMonth(const calendarAnswer& answer, Day first, std::string_view only)
{
    const auto& calendar = answer.calendar;
    std::int64_t completed = 0;
    std::int64_t pastDue = 0;
    // The subtitle counts Tasks in the range whatever --only says; the filter narrows only the
    // rows below.
    for (const auto& task : calendar.tasks) {
        if (task.completedOn && between(*task.completedOn, calendar)) ++completed;
        if (task.overdue && task.dueOn && between(*task.dueOn, calendar)) ++pastDue;
    }
    const std::chrono::year_month_day date(first);
    const std::string month = longMonths[static_cast<unsigned>(date.month()) - 1];
    std::string subtitle = completed > 0 ? ui::Sprintf("%s completed in %s.", tasksSubject(completed), month)
                                         : ui::Sprintf("No Tasks completed in %s.", month);
    if (pastDue > 0) subtitle += ui::Sprintf(" %s past due.", ui::Number(pastDue, true));
    IO.Sign("Calendar", ui::Sprintf("%s %04d", month, static_cast<int>(date.year())), subtitle);

    const auto days = marksByDay(answer, only);
    // The heading is already out, so an empty month gets one dim line instead of a table.
    if (days.empty()) {
        *IO.Out << '\n' << IO.Dim("Nothing starts, falls due or was completed this month.") << '\n';
        return;
    }
    *IO.Out << '\n';
    ui::Table table = IO.NewTable(3);
    table.Style(0, [this](std::string_view cell) { return IO.Bold(cell); });
    table.Style(1, [this](std::string_view cell) { return toneWord(cell); });
    table.Style(4, [this](std::string_view cell) { return IO.Dim(cell); });
    for (const auto& [day, marks] : days) {
        bool firstRow = true;
        for (const auto& mark : orderMarks(marks)) {
            // Only a day's first row carries its heading. Later rows get an empty cell, which
            // keeps the columns in line.
            std::vector<std::string> cells{firstRow ? dayHeading(day, calendar.today) : std::string()};
            for (auto& cell : markCells(mark.kind, mark.task)) cells.push_back(std::move(cell));
            for (auto& cell : cells) cell = ui::oneLine(cell);
            table.Row(std::move(cells));
            firstRow = false;
        }
    }
    table.Print();
}

std::unique_ptr<Command> App::calendarCommand()
{
    auto calendar = std::make_unique<Command>(
        "calendar [MONTH]", "The days Tasks start, fall due and were completed, a month or a day at a time");
    calendar->Long = "The days Tasks start, fall due and were completed, across the company's\n"
                     "Projects or in one of them. MONTH is 2026-11, or left out for this month.\n"
                     "\n"
                     "--day shows one day: what was completed on it, what fell due and what\n"
                     "started. Start and due dates are planned and move nothing; a completion is\n"
                     "when the Task entered a Complete stage, on the day your clock shows (UTC\n"
                     "with --zulu).\n"
                     "\n"
                     "--only keeps one kind: completed, due or starts. --mine keeps the Tasks you\n"
                     "answer for or do, as their Primary Owner or Execution Owner.";
    calendar->Example = "  kestrove calendar\n"
                        "  kestrove calendar 2026-12 -p KV\n"
                        "  kestrove calendar --day 2026-11-20\n"
                        "  kestrove calendar --day today --only completed\n"
                        "  kestrove calendar --mine\n"
                        "  kestrove calendar --json | jq -r '.calendar.tasks[] | select(.overdue) | .identifier'";
    calendar->Args = args(0, 1, "[MONTH]");
    auto& project = calendar->StringFlag("project", "p", "", "one Project's key (default: every Project you can see)");
    auto& dayFlag = calendar->StringFlag("day", "", "", "one day, as 2026-11-20, today or yesterday");
    auto& only = calendar->StringFlag("only", "", "", "only completed, due or starts");
    auto& mine = calendar->BoolFlag("mine", "", false, "only Tasks you answer for or do");
    calendar->Run = [this, &project, &dayFlag, &only, &mine](Command& command, const std::vector<std::string>& arguments) {
        // An unknown kind would match no marks and look like an empty month, so it is refused
        // before any request is made.
        if (!only.empty() && only != "completed" && only != "due" && only != "starts")
            throw usageError("--only takes completed, due or starts.");
        const auto [first, last] = calendarRange(arguments, dayFlag);
        const auto& ctx = command.Context();
        api::Client& client = api(ctx);
        api::Values query{{"from", dayText(first)}, {"to", dayText(last)}};
        // Left out when no name was found, so the server isn't sent an empty zone.
        if (const std::string zone = zoneName(); !zone.empty()) query.Set("time_zone", zone);
        if (!project.empty()) query.Set("project", project);
        const api::Response response = client.Do(ctx, "GET", "calendar", query);
        // Prints the server's answer whole; --mine and --only work on the decoded copy further
        // down.
        if (flags.json) {
            printJSON(response.Body);
            return;
        }
        calendarAnswer decoded;
        response.Decode(decoded);
        if (mine) {
            // The user's id is looked up only when --mine needs it.
            const std::int64_t id = me(ctx);
            // Drops Tasks where the user is neither Primary Owner nor Execution Owner; a missing
            // owner matches nobody. This comes before printing, so the month's counts cover the
            // same Tasks as its rows.
            std::erase_if(decoded.calendar.tasks, [id](const calendarTask& task) {
                return !(task.primaryOwner && task.primaryOwner->id == id) &&
                       !(task.executionOwner && task.executionOwner->id == id);
            });
        }
        // With --day the range's two ends are equal, so the first is the day itself. Otherwise it
        // is the first of the month, from which the printer takes the month and year.
        if (!dayFlag.empty()) printCalendarDay(decoded, first, only);
        else printCalendarMonth(decoded, first, only);
    };
    return calendar;
}

} // namespace kestrove::cli
