/*
 * Words the parts of the Task page that depend on time, on approval or on what a Task still lacks.
 * Stage age is counted in calendar days and then worded by daysInStageLabel, while
 * atLeastADayApart measures elapsed seconds. The plan and context texts gather the parts that
 * apply in a vector and hand it to joinedList, so a part that does not apply leaves no gap in the
 * sentence.
 */
#include "KestroveKit/Copy/CopyTaskPage.h"

#include "Platform/Calendar.h"

#include <chrono>
#include <vector>

namespace kestrove::Copy::TaskPage {

std::string deleteTitle(std::string_view identifier) { return "Delete " + std::string(identifier) + "?"; }

std::string deleteMessage(std::string_view title)
{
    return "\u201C" + std::string(title) +
           "\u201D leaves the board with its checklist, discussion and Work History. "
           "The Project's Work History keeps a line saying you deleted it. This can't be undone.";
}

std::int64_t daysInStage(platform::Instant enteredAt, platform::Instant now, const platform::Calendar& calendar)
{
    const int days = calendar.daysBetween(enteredAt, now);
    // Results below 1 become 0, the value daysInStageLabel words as "Entered this stage today", so
    // a negative count is not shown.
    return days < 1 ? 0 : days;
}

std::string daysInStageLabel(std::int64_t days)
{
    if (days == 0)
        return "Entered this stage today";
    return days == 1 ? "day in this stage" : "days in this stage";
}

bool atLeastADayApart(platform::Instant first, platform::Instant second)
{
    // Elapsed time, not dates: 23:00 to 01:00 the next day is 7,200 seconds and gives false.
    // Exactly 86,400 seconds gives true, and a second instant before the first gives false.
    return second - first >= std::chrono::seconds(86'400);
}

std::string nothingRecordedSince(platform::Instant lastRecord, platform::Instant now, TimeReference reference,
                                 const platform::Calendar& calendar, std::string_view locale)
{
    // In Zulu the day is reckoned in UTC as well, so that day and time agree. With the caller's
    // calendar, a record near midnight could be given the wrong day for its Zulu time.
    const platform::Calendar days = reference == TimeReference::zulu ? platform::Calendar::utc() : calendar;
    const std::string time = reference == TimeReference::zulu ? ZuluTime::text(lastRecord)
                                                              : LocalTime::text(lastRecord, days.identifier(), locale);
    const std::string day = dayText(lastRecord, now, days, locale);
    // This relies on dayText's exact word; if that changes, the sentence names the day before the
    // time even for today.
    if (day == "today")
        return "Nothing recorded since " + time;
    return "Nothing recorded since " + day + ", " + time;
}

std::string criteriaMissing(const std::optional<std::string>& agentName)
{
    if (!agentName)
        return "Work started without them, so the reviewer has nothing to check against.";
    return "Work started without them. " + *agentName +
           " is told to ask before assuming, and the reviewer has nothing to check against.";
}

std::optional<std::string> nothingInPlan(bool openBlockersPresent, bool prerequisitesShown, bool checklistShown)
{
    std::vector<std::string> missing;
    if (!openBlockersPresent)
        missing.emplace_back("open Blockers");
    if (!prerequisitesShown)
        missing.emplace_back("prerequisites");
    if (!checklistShown)
        missing.emplace_back("Checklist steps");
    if (missing.empty())
        return std::nullopt;
    // The order of the checks is the order in the sentence; with only the Checklist shown, the
    // list holds "open Blockers" and "prerequisites", joined with "or".
    return "No " + joinedList(missing, "or") + ".";
}

std::string approvedBy(bool automatic, std::string_view approverName, std::string_view when)
{
    // An automatic approval names nobody, so approverName is ignored here.
    if (automatic)
        return "Automatically, " + std::string(when);
    return "By " + std::string(approverName) + ", " + std::string(when);
}

std::string contextSummary(std::int64_t agreed, std::int64_t passages, std::int64_t openQuestions,
                           std::int64_t notAgreed, std::int64_t excludedSources)
{
    const auto counted = [](std::int64_t count, std::string_view one, std::string_view many) {
        return std::to_string(count) + std::string(count == 1 ? one : many);
    };
    std::vector<std::string> parts;
    if (agreed >= 1)
        parts.push_back(std::to_string(agreed) + " agreed");
    if (passages >= 1)
        parts.push_back(counted(passages, " passage", " passages"));
    if (openQuestions >= 1)
        parts.push_back(counted(openQuestions, " open question", " open questions"));
    if (notAgreed >= 1)
        parts.push_back(std::to_string(notAgreed) + " not agreed");
    // Counts below 1 were left out above, so an empty list means nothing came from Project
    // Knowledge. With 2 agreed and 1 passage the list holds "2 agreed" and "1 passage".
    std::string text = parts.empty() ? "Brief and Work History only. Nothing from Project Knowledge yet."
                                     : "Brief, Work History and " + joinedList(parts, "and") +
                                           " from Project Knowledge.";
    // Excluded sources are told apart from the list, so this sentence can follow either text: 1
    // gives "1 source is excluded from AI."
    if (excludedSources >= 1)
        text += " " + counted(excludedSources, " source is", " sources are") + " excluded from AI.";
    return text;
}

} // namespace kestrove::Copy::TaskPage
