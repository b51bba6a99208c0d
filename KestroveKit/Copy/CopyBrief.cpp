/*
 * Writes the lines of the daily brief from counts, times and kinds that the caller has already
 * worked out. Many functions pick between singular, plural and "nothing" wordings, treating counts
 * below one as nothing. Days are judged through the calendar that is passed in, and ages from the
 * given current time, so the same input gives the same text. Shared helpers supply number words,
 * joined lists and dates.
 */
#include "KestroveKit/Copy/CopyBrief.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "Platform/DateFormatting.h"

#include <chrono>

namespace kestrove {

namespace {

using Copy::Dates::britishDate;

std::string weekdayAndTime(platform::Instant instant, const platform::Calendar& calendar)
{
    return britishDate(instant, "EEE HH:mm", calendar);
}

} // namespace

std::string Copy::Brief::header(platform::Instant brief, platform::Instant lastLooked,
                                const platform::Calendar& calendar)
{
    return britishDate(brief, "EEE d MMM", calendar) + " \u00B7 since you last looked, " +
           weekdayAndTime(lastLooked, calendar);
}

std::string Copy::Brief::movedSince(std::int64_t count, platform::Instant lastLooked, platform::Instant now,
                                    const platform::Calendar& calendar)
{
    const std::string since = dayOrTime(lastLooked, now, calendar);
    if (count < 1) return "Nothing moved since " + since + ".";
    return taskCount(count) + " moved since " + since + ".";
}

std::string Copy::Brief::when(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar)
{
    return dayOrTime(instant, now, calendar);
}

// With category review, a count of 3 and one change by an agent, the line reads "sent for review,
// " followed by the word for one and " by an agent". The total is not repeated, and the agents'
// part is dropped when byAgents is below one.
std::string Copy::Brief::stageMoveLine(StageCategory category, std::int64_t count, std::int64_t byAgents)
{
    if (count < 1) return "nothing new";
    std::string out;
    switch (category) {
    case StageCategory::backlog: out = "raised or sent back"; break;
    case StageCategory::ready: out = "approved for work"; break;
    case StageCategory::inProgress: out = "started"; break;
    case StageCategory::review: out = "sent for review"; break;
    case StageCategory::complete: out = "confirmed complete"; break;
    case StageCategory::unknown: out = "moved"; break;
    }
    if (byAgents >= 1) out += ", " + countWord(byAgents) + (byAgents == 1 ? " by an agent" : " by agents");
    return out;
}

// Joins two sentences, so both halves speak even when there is nothing to report. Decisions take
// precedence: if there is at least one, the other waiting items are not mentioned.
std::string Copy::Brief::waitingAndStuck(std::int64_t decisions, std::int64_t otherWaiting, std::int64_t stuck)
{
    std::string out;
    if (decisions >= 1)
        out = Waiting::decisionsWaitOnYou(decisions);
    else if (otherWaiting < 1)
        out = "Nothing waits on you.";
    else
        out = countWord(otherWaiting, true) + (otherWaiting == 1 ? " item waits" : " items wait") + " on you.";
    out += ' ';
    if (stuck < 1)
        out += "Nothing is stuck.";
    else
        out += countWord(stuck, true) + (stuck == 1 ? " is" : " are") + " stuck.";
    return out;
}

std::string Copy::Brief::dueLine(std::int64_t dueToday, std::int64_t pastDue)
{
    std::vector<std::string> parts;
    if (dueToday >= 1) parts.push_back(taskCount(dueToday) + " due today");
    // The noun is needed only once. After a "due today" part the second part gives just the
    // number, while on its own it has to name the tasks.
    if (pastDue >= 1) parts.push_back((parts.empty() ? taskCount(pastDue) : countWord(pastDue)) + " past due");
    return joined(parts);
}

std::string Copy::Brief::inboxKindCount(InboxKind kind, std::int64_t count)
{
    // The Copy:: prefix is needed: without it, the name would resolve to this function, which
    // would then call itself forever.
    return Copy::inboxKindCount(kind, count);
}

std::string Copy::Brief::reviewRun(std::int64_t count)
{
    if (count == 1) return "Review it";
    return "Review " + std::to_string(count) + " in a row";
}

std::string Copy::Brief::namesWithMore(const std::vector<std::string>& names, std::size_t shown)
{
    // Also guards the lines below: past this point shown is smaller than the size, so the iterator
    // stays in range and the unsigned subtraction cannot wrap. Five names with shown at 2 end in "
    // and 3 more".
    if (names.size() <= shown) return joined(names);
    std::vector<std::string> first(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(shown));
    return joined(first) + " and " + std::to_string(names.size() - shown) + " more";
}

// Cuts at the first " for ", so "A for P" gives "A". If it does not occur, find returns npos and
// substr keeps the whole text.
std::string Copy::Brief::nameBeforeFor(std::string_view text)
{
    return std::string(text.substr(0, text.find(" for ")));
}

std::string Copy::Brief::stopArrivals(std::string_view stopName) { return std::string(stopName) + " arrivals"; }

std::string Copy::Brief::andMore(std::int64_t others) { return "and " + std::to_string(others) + " more"; }

std::string Copy::Brief::showTheOther(std::int64_t others) { return "Show the other " + std::to_string(others); }

std::string Copy::Brief::compactAge(platform::Instant instant, platform::Instant now)
{
    using namespace std::chrono;
    // Whole units are cut off, not rounded: 59 minutes give "59m", 119 give "1h", 1439 give "23h"
    // and 1440 give "1d". An instant still to come counts as zero minutes.
    std::int64_t minutes = duration_cast<seconds>(now - instant).count() / 60;
    if (minutes < 0) minutes = 0;
    if (minutes < 60) return std::to_string(minutes) + "m";
    if (minutes < 1440) return std::to_string(minutes / 60) + "h";
    return std::to_string(minutes / 1440) + "d";
}

std::string Copy::Brief::stuckKindName(BriefStuckKind kind)
{
    switch (kind) {
    case BriefStuckKind::blocked: return "Blocked";
    case BriefStuckKind::unconfirmed: return "Unconfirmed";
    case BriefStuckKind::proposal: return "Proposal";
    case BriefStuckKind::openQuestion: return "Open question";
    case BriefStuckKind::decisionRequest: return "Decision Request";
    case BriefStuckKind::unknown: return "Stuck";
    }
    // Reached only by a value outside the enumerators, which then reads like the unknown kind.
    return "Stuck";
}

std::string Copy::Brief::stuckSince(platform::Instant since, platform::Instant now, std::string_view locale)
{
    return "Stuck since " + namedRelativeAge(since, now, locale);
}

std::string Copy::Brief::thatIsEverything(platform::Instant lastLooked, const platform::Calendar& calendar)
{
    return "That is everything since " + weekdayAndTime(lastLooked, calendar) + ".";
}

std::string Copy::Brief::nextBriefLine(platform::Instant next, platform::Instant now, BriefQuietDay quiet,
                                       const platform::Calendar& calendar)
{
    // Counts calendar days, not spans of 24 hours, so a brief due early the next morning is
    // "tomorrow". Two to six days ahead use the weekday's name; from seven on that name would be
    // ambiguous, so a date is given.
    const int days = calendar.daysBetween(now, next);
    std::string day;
    if (days < 1)
        day = "today";
    else if (days == 1)
        day = "tomorrow";
    else if (days > 6)
        day = "on " + britishDate(next, "d MMM", calendar);
    else
        day = "on " + britishDate(next, "EEEE", calendar);
    // On the quiet setting nothing, the email is promised only when there is something to tell;
    // any other setting promises it outright.
    return "The next brief is ready at " + britishDate(next, "HH:mm", calendar) + " " + day + ", here and " +
           (quiet == BriefQuietDay::nothing ? "by email when there is something to tell" : "by email") + ".";
}

} // namespace kestrove
