/*
 * Builds the lines of a Project's board from counts, names and instants. Nothing is kept between
 * calls, and the results depend only on the arguments, except in the shorter sinceDateTime, which
 * asks the platform for the user's zone and locale and passes them to the longer one. Column lines
 * share one helper for the Task count, so singular and plural agree across them.
 */
#include "KestroveKit/Copy/CopyProjectBoard.h"

#include "Platform/DateFormatting.h"

#include <chrono>

namespace kestrove::Copy::ProjectBoard {

namespace {

std::string tasks(std::int64_t count) { return std::to_string(count) + (count == 1 ? " Task" : " Tasks"); }

} // namespace

std::string thisWeekCount(std::int64_t count) { return std::to_string(count) + " this week"; }

std::string showAllCount(std::int64_t count) { return "Show all " + std::to_string(count); }

std::string newTaskIn(std::string_view column) { return "New Task in " + std::string(column); }

std::string hideColumn(std::string_view column) { return "Hide \u201C" + std::string(column) + "\u201D"; }

std::string labelLine(std::string_view label) { return "Label: " + std::string(label); }

std::string executionOwnerLine(const std::optional<std::string>& agent, std::string_view person)
{
    // Presence alone decides the form: an agent that is set but empty still takes this branch.
    if (agent) {
        return *agent + " for " + std::string(person) + ", the Execution Owner";
    }
    return "Execution Owner: " + std::string(person);
}

std::string age(platform::Instant since, platform::Instant now)
{
    // The cast drops the part minute, so 59 seconds counts as 0. A `since` later than `now` also
    // ends up below 1 and reads "Just now".
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - since).count();
    if (minutes < 1) {
        return "Just now";
    }
    if (minutes < 60) {
        return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
    }
    // Whole hours, rounded down: 119 minutes is "1 hour" and 120 is "2 hours". The same holds for
    // days of 1440 minutes below, where 2879 is "1 day" and 2880 is "2 days".
    if (minutes < 1440) {
        return std::to_string(minutes / 60) + (minutes < 120 ? " hour" : " hours");
    }
    return std::to_string(minutes / 1440) + (minutes < 2880 ? " day" : " days");
}

std::string sinceDateTime(std::string_view text, platform::Instant instant)
{
    return sinceDateTime(text, instant, platform::currentZoneIdentifier(), platform::userLocale());
}

std::string sinceDateTime(std::string_view text, platform::Instant instant, std::string_view zoneId,
                          std::string_view locale)
{
    // The formatter takes locale before zone, the reverse of this function's parameters. Both are
    // string views, so the compiler would accept them swapped.
    return std::string(text) + " since " + platform::formatDateSkeleton(instant, "EEEdMMMjmm", locale, zoneId);
}

std::string columnLabel(std::string_view column, std::int64_t taskCount, std::int64_t arrivals)
{
    std::string text = std::string(column) + ", " + tasks(taskCount);
    if (arrivals >= 1) {
        text += ", " + std::to_string(arrivals) + " arrived since you last looked";
    }
    return text;
}

std::string hiddenColumnRow(std::string_view column, std::int64_t taskCount, std::int64_t waitingOnYou)
{
    std::string text = std::string(column) + ", hidden. " + tasks(taskCount);
    // The verb follows the count: "Review, hidden. 3 Tasks, 1 waits on you. Click to look without
    // showing it." Zero leaves the clause out.
    if (waitingOnYou != 0) {
        text += ", " + std::to_string(waitingOnYou) + (waitingOnYou == 1 ? " waits" : " wait") + " on you";
    }
    return text + ". Click to look without showing it.";
}

std::string hiddenCount(std::int64_t count) { return tasks(count) + " · hidden on your board"; }

std::string everythingElse(std::int64_t count) { return "Everything else · " + std::to_string(count); }

std::string moreInFullColumn(std::int64_t count) { return std::to_string(count) + " more in the full column"; }

} // namespace kestrove::Copy::ProjectBoard
