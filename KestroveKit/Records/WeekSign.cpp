/*
 * Works out the texts and numbers of the week sign from a personal week. WeekSignWeek::of flattens
 * the record, then the content constructor picks completed or moved items and derives stops, list
 * and labels from them, taking most wording from the copy. The other methods only read the
 * finished fields. With names hidden, rows stays empty and projectCounts is filled instead, and
 * accessibilityText tells the two forms apart by that.
 */
#include "KestroveKit/Records/WeekSign.h"

#include <algorithm>

namespace kestrove {

namespace {

std::string capitalised(std::string text)
{
    // Only ASCII letters change: "three" becomes "Three", while "12" stays as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

WeekSignWeek WeekSignWeek::of(const PersonalWeek& week)
{
    WeekSignWeek taken;
    taken.from = week.from;
    taken.to = week.to;
    taken.today = week.today;
    taken.personName = week.person.name;
    taken.companyName = week.company.name;
    // The braces fill Item by position, so they must follow its member order. The stage name stays
    // empty here because rows of completed Tasks end in a weekday.
    for (const PersonalWeek::Completed& task : week.completed)
        taken.completed.push_back(
            {task.id, task.identifier, task.title, task.project.id, task.project.routeColour, task.completedOn, {}});
    taken.inReview = week.inReview;
    for (const PersonalWeek::Moved& task : week.movedForward)
        taken.movedForward.push_back({task.id, task.identifier, task.title, task.project.id, task.project.routeColour,
                                      task.movedOn, task.stage.name});
    for (const Person& person : week.credits.people)
        taken.creditedNames.push_back(person.name);
    taken.reviewed = week.credits.reviewed;
    taken.approved = week.credits.approved;
    taken.answered = week.credits.answered;
    taken.reviewedForOthers = week.reviewedForOthers;
    return taken;
}

WeekSignContent::WeekSignContent(const PersonalWeek& week, bool showNames, const WeekSignCopy& copy)
    : WeekSignContent(WeekSignWeek::of(week), showNames, copy)
{
}

WeekSignContent::WeekSignContent(const WeekSignWeek& week, bool showNames, const WeekSignCopy& copy)
    : name(week.personName), company(week.companyName)
{
    // Completed Tasks win: with any, moves are not shown at all.
    const bool landed = !week.completed.empty();
    // Refers into week without a copy. Stops, rows and project counts below all read this one
    // list, so they cannot mix completions with moves.
    const std::vector<WeekSignWeek::Item>& items = landed ? week.completed : week.movedForward;

    headline = copy.headline(static_cast<std::int64_t>(week.completed.size()));
    if (landed) {
        if (week.inReview && *week.inReview >= 1)
            subline = capitalised(copy.number(*week.inReview)) + " more in Review.";
    } else if (!week.movedForward.empty()) {
        subline = copy.taskCount(static_cast<std::int64_t>(week.movedForward.size())) + " moved forward.";
    }

    // The sign runs to from + 4 days, or to the latest item if that is later, but never past today
    // or the week's end. With from on the 1st, the latest item on the 3rd, today the 4th and to
    // the 7th, end is the 5th and last is the 4th, which gives four stops.
    CalendarDate latest = week.from;
    if (!items.empty())
        latest = std::ranges::max(items, {}, &WeekSignWeek::Item::day).day;
    const CalendarDate end = std::max(latest, week.from.addingDays(4));
    const CalendarDate last = std::min({end, week.today, week.to});

    // If last lies before from, the negative distance is raised to 0 and one stop remains, for
    // from itself.
    const int stopCount = std::max(week.from.daysUntil(last), 0) + 1;
    if (stopCount <= maxStops) {
        for (int j = 0; j < stopCount; ++j) {
            Stop stop;
            stop.date = week.from.addingDays(j);
            stop.weekday = copy.weekday(stop.date);
            // An item dated outside the stops is counted in none of them, yet still appears in the
            // list below.
            stop.count = std::ranges::count(items, stop.date, &WeekSignWeek::Item::day);
            if (stop.count > 0) {
                stop.caption = std::to_string(stop.count) + (landed ? " complete" : " moved");
                stop.emphasis = landed ? Emphasis::landed : Emphasis::moved;
            }
            stops.push_back(std::move(stop));
        }
    }
    // The last stop is preferred over last because last can lie before from; the range then still
    // ends on a day that is shown.
    dateRange = copy.dateRange(week.from, stops.empty() ? last : stops.back().date);

    if (!items.empty()) {
        if (showNames) {
            for (const WeekSignWeek::Item& item : items)
                rows.push_back({item.id, item.route, item.identifier, item.title,
                                landed ? copy.weekday(item.day) : item.stageName});
            listLabel = landed ? "Reached Complete" : "Moved forward";
        } else {
            for (const WeekSignWeek::Item& item : items) {
                // A project takes its place and route from its first item; later items only raise
                // the count.
                const auto found = std::ranges::find(projectCounts, item.projectId, &ProjectCount::id);
                if (found == projectCounts.end())
                    projectCounts.push_back({item.projectId, item.route, 1});
                else
                    ++found->count;
            }
            // Stability keeps projects with equal counts in the order they first appeared: items
            // of projects 7, 8, 8, 9 give 8 with two, then 7 and 9 with one each.
            std::ranges::stable_sort(projectCounts, std::ranges::greater(), &ProjectCount::count);
            listLabel = copy.projectsLabel(static_cast<std::int64_t>(projectCounts.size()));
        }
    }

    credit = copy.credit(week.creditedNames, week.reviewed, week.approved, week.answered, showNames);
    reviewed = copy.reviewedForOthers(week.reviewedForOthers);
    fileName = copy.fileName(week.from);
}

std::vector<std::int64_t> WeekSignContent::rowCounts() const
{
    // At most 12 rows are tried. Five rows give 5, 4, 3; two rows give just 2; an empty list gives
    // 1, so the result is never empty.
    const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), 12);
    if (n < 4)
        return {n == 0 ? 1 : n};
    std::vector<std::int64_t> counts;
    for (std::int64_t count = n; count >= 3; --count)
        counts.push_back(count);
    return counts;
}

WeekSignContent::FittedRows WeekSignContent::fittedRows(std::int64_t fitting, const WeekSignCopy& copy) const
{
    const auto total = static_cast<std::int64_t>(rows.size());
    // A fitting below 1 also returns all rows, with no closing line.
    if (fitting < 1 || fitting >= total)
        return {rows, std::nullopt};
    // The closing line takes one of the fitting places: of 10 rows with 6 fitting, 5 are drawn and
    // the text reads "and five more".
    const auto drawn = fitting - 1;
    return {std::vector<Row>(rows.begin(), rows.begin() + drawn), "and " + copy.number(total - drawn) + " more"};
}

std::string WeekSignContent::accessibilityText() const
{
    std::vector<std::string> parts{name, dateRange + ".", headline};
    if (subline)
        parts.push_back(*subline);
    for (const Stop& stop : stops)
        if (!stop.caption.empty())
            parts.push_back(stop.weekday + " " + stop.caption + ".");
    if (!rows.empty()) {
        if (listLabel)
            parts.push_back(*listLabel + ":");
        for (const Row& row : rows)
            parts.push_back(row.identifier + " " + row.title + ", " + row.trailing + ".");
    } else if (listLabel) {
        // Names are hidden on this path, so only the numbers are joined, for example "2, 1, 1", in
        // the sorted order of projectCounts.
        std::string counts;
        for (const ProjectCount& project : projectCounts)
            counts += (counts.empty() ? "" : ", ") + std::to_string(project.count);
        parts.push_back(*listLabel + ": " + counts + ".");
    }
    if (credit)
        parts.push_back(*credit);
    if (reviewed)
        parts.push_back(*reviewed);
    parts.push_back(company);

    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : " ") + parts[i];
    return text;
}

} // namespace kestrove
