/*
 * Builds the week sign's English sentences and date ranges from counts, names and calendar dates.
 * Small pieces feed larger ones: weekday goes into weekdayAndDay, which both range functions use,
 * and joined serves creditLine for names as well as verbs. CatalogueWeekSignCopy puts these
 * functions behind the WeekSignCopy interface, and signCopy hands out its one stateless instance.
 * An empty optional means there is nothing to say, so no sentence is made up for it.
 */
#include "KestroveKit/Copy/CopyWeekSign.h"

#include "KestroveKit/Copy/Copy.h"

#include <array>

namespace kestrove::Copy::WeekSign {

namespace {

// Sunday comes first because weekday() indexes with date.weekday() - 1, which makes 1 Sunday and 7
// Saturday.
constexpr std::array<std::string_view, 7> weekdayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> monthNames{"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes months 1 to 12 and gives an empty view for others. The range test has to come before the
// subtraction: month 0 would become -1 and, cast to std::size_t, a huge index.
std::string_view monthName(int month)
{
    return month >= 1 && month <= 12 ? monthNames[static_cast<std::size_t>(month - 1)] : std::string_view();
}

std::string_view shortMonthName(int month)
{
    return month >= 1 && month <= 12 ? shortMonthNames[static_cast<std::size_t>(month - 1)] : std::string_view();
}

// 'Mon 7'
std::string weekdayAndDay(const CalendarDate& date)
{
    return std::string(weekday(date)) + " " + std::to_string(date.day);
}

constexpr std::string_view rangeDash = " \u2013 ";

// The qualified calls matter where a member shares its name with a free function. Inside the
// class, a plain weekday(day), dateRange(first, last) or reviewedForOthers(count) would find the
// member first and call itself without end.
class CatalogueWeekSignCopy final : public WeekSignCopy {
public:
    std::string number(std::int64_t count) const override { return countWord(count); }
    std::string taskCount(std::int64_t count) const override { return Copy::taskCount(count); }
    std::string headline(std::int64_t completed) const override { return reachedCompleteLine(completed); }
    std::string projectsLabel(std::int64_t projects) const override { return projectsLine(projects); }
    std::optional<std::string> credit(const std::vector<std::string>& names, bool reviewed, bool approved,
                                      bool answered, bool showNames) const override
    {
        return creditLine(names, reviewed, approved, answered, showNames);
    }
    std::optional<std::string> reviewedForOthers(std::int64_t count) const override
    {
        return WeekSign::reviewedForOthers(count);
    }
    std::string weekday(const CalendarDate& day) const override { return std::string(WeekSign::weekday(day)); }
    std::string dateRange(const CalendarDate& first, const CalendarDate& last) const override
    {
        return WeekSign::dateRange(first, last);
    }
    std::string fileName(const CalendarDate& first) const override { return WeekSign::fileName(first); }
};

} // namespace

std::string_view weekday(const CalendarDate& date)
{
    // A day that does not exist reads as the platform's distant past, 1 January of year 1, a
    // Saturday.
    if (!date.isValid())
        return weekdayNames[6];
    return weekdayNames[static_cast<std::size_t>(date.weekday() - 1)];
}

std::string weekLabel(std::int64_t weeksAgo)
{
    if (weeksAgo < 1)
        return "This week, so far";
    if (weeksAgo == 1)
        return "Last week";
    return countWord(weeksAgo, true) + " weeks ago";
}

std::string stopsRange(const WeekSignContent& content)
{
    if (content.stops.empty())
        return {};
    // Only the first and last stops are read, so the stops must be in date order for the range to
    // run from earliest to latest.
    const CalendarDate& first = content.stops.front().date;
    const CalendarDate& last = content.stops.back().date;
    if (first == last)
        return weekdayAndDay(first) + " " + std::string(monthName(first.month));
    // Across two months each end names its own, as in 'Mon 30 November – Sun 6 December'. Within
    // one month the name is written once, after the last day.
    if (first.month != last.month)
        return weekdayAndDay(first) + " " + std::string(monthName(first.month)) + std::string(rangeDash) +
               weekdayAndDay(last) + " " + std::string(monthName(last.month));
    return weekdayAndDay(first) + std::string(rangeDash) + weekdayAndDay(last) + " " +
           std::string(monthName(last.month));
}

std::string dateRange(const CalendarDate& first, const CalendarDate& last)
{
    // The end has day, short month and year in each case, and the start adds only what differs:
    // 'Mon 28 Dec 2026 – Sun 3 Jan 2027' across years, 'Mon 30 Nov – Sun 6 Dec 2026' across
    // months.
    const std::string end =
        weekdayAndDay(last) + " " + std::string(shortMonthName(last.month)) + " " + std::to_string(last.year);
    if (first == last)
        return end;
    // Years are compared before months, because the same month of two years would otherwise pass
    // as one.
    if (first.year != last.year)
        return weekdayAndDay(first) + " " + std::string(shortMonthName(first.month)) + " " +
               std::to_string(first.year) + std::string(rangeDash) + end;
    if (first.month != last.month)
        return weekdayAndDay(first) + " " + std::string(shortMonthName(first.month)) + std::string(rangeDash) + end;
    return weekdayAndDay(first) + std::string(rangeDash) + end;
}

std::string reachedCompleteLine(std::int64_t count)
{
    if (count == 0)
        return std::string(nothingReachedComplete);
    return taskCount(count) + " reached Complete.";
}

std::string projectsLine(std::int64_t projects)
{
    if (projects == 1)
        return "In one Project";
    return "Across " + countWord(projects) + " Projects";
}

std::string joined(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return {};
    std::string text = texts.front();
    // The last text gets ' and ', those before it a comma. With three texts, i = 1 adds ', b' and
    // i = 2 adds ' and c'; a single text never enters the loop.
    for (std::size_t i = 1; i < texts.size(); ++i)
        text += (i + 1 == texts.size() ? " and " : ", ") + texts[i];
    return text;
}

std::optional<std::string> creditLine(const std::vector<std::string>& names, bool reviewed, bool approved,
                                      bool answered, bool showNames)
{
    // Without names there is no credit, even when some of the verb flags are set.
    if (names.empty())
        return std::nullopt;
    const auto count = static_cast<std::int64_t>(names.size());
    std::string subject;
    // Up to four names are listed in full. From five on, three are named and the rest counted, so
    // the count is at least 5 - 3 = 2 and the plural 'others' fits.
    if (!showNames)
        subject = countWord(count) + (count == 1 ? " teammate" : " teammates");
    else if (count < 5)
        subject = joined(names);
    else
        subject = joined({names[0], names[1], names[2], countWord(count - 3) + " others"});

    std::vector<std::string> verbs;
    if (reviewed)
        verbs.emplace_back("reviewed");
    if (approved)
        verbs.emplace_back("approved");
    if (answered)
        verbs.emplace_back("answered");
    // With no flag set the sentence ends after the names, since 'who' would have no verb to follow
    // it. Reviewed and answered together give 'who reviewed and answered'.
    if (verbs.empty())
        return "With " + subject + ".";
    return "With " + subject + ", who " + joined(verbs) + ".";
}

// Copies out the names in their given order, which decides who is still named when the list is
// shortened to three.
std::optional<std::string> creditLine(const std::vector<Person>& people, bool reviewed, bool approved,
                                      bool answered, bool showNames)
{
    std::vector<std::string> names;
    names.reserve(people.size());
    for (const Person& person : people)
        names.push_back(person.name);
    return creditLine(names, reviewed, approved, answered, showNames);
}

std::optional<std::string> reviewedForOthers(std::int64_t count)
{
    if (count < 1)
        return std::nullopt;
    return "Reviewed " + countWord(count) + (count == 1 ? " Task" : " Tasks") + " for others.";
}

std::string fileName(const CalendarDate& firstDay)
{
    return "Kestrove week of " + std::to_string(firstDay.day) + " " + std::string(shortMonthName(firstDay.month)) +
           " " + std::to_string(firstDay.year) + ".png";
}

const WeekSignCopy& signCopy()
{
    // Built on the first call, once even if several threads arrive together, and kept until the
    // program ends, so callers may hold on to the reference.
    static const CatalogueWeekSignCopy copy;
    return copy;
}

} // namespace kestrove::Copy::WeekSign
