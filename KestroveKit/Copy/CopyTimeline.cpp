/*
 * Turns timeline records, counts and instants into the English sentences shown for a project's
 * timeline. The functions keep no state between calls; the current time, calendar and user locale
 * come in as arguments. Dates go through one local helper with a fixed locale, while clockTime
 * chooses between Zulu time and the user's own format. Relative wording such as "yesterday" rests
 * on daysBetween, and small counts on numberWord, so the headline, the day names and the read
 * marker share one set of day limits. plainText joins the same pieces into a text for copying.
 */
#include "KestroveKit/Copy/CopyTimeline.h"

#include "KestroveKit/Copy/Copy.h"
#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <algorithm>
#include <array>

namespace kestrove::Copy::Timeline {

namespace {

// The position in the array is the number itself, so "three" must stay at index 3. numberWord
// takes its upper limit from the array's size.
constexpr std::array<std::string_view, 13> numberWords{"zero", "one", "two",   "three", "four",   "five",  "six",
                                                       "seven", "eight", "nine", "ten", "eleven", "twelve"};

// Passes the calendar's identifier as the zone, so an instant near midnight gets the date it has
// in that zone. A skeleton names the wanted fields and leaves their order and punctuation to the
// locale.
std::string date(Instant instant, std::string_view skeleton, const platform::Calendar& calendar)
{
    return platform::formatDateSkeleton(instant, skeleton, locale, calendar.identifier());
}

// The count is spelled by numberWord, so 1 gives "One thing shipped" when capitalised and 13 gives
// "13 things shipped". Callers add the full stop.
std::string things(std::int64_t count, bool capitalised)
{
    return numberWord(count, capitalised) + (count == 1 ? " thing" : " things") + " shipped";
}

// "today at 9:05 AM", "yesterday at …", "on Monday at …", "on Mar 3 at …".
std::string readPhrase(Instant readAt, Instant now, const platform::Calendar& calendar, TimeReference reference,
                       std::string_view userLocale)
{
    const std::string at = "at " + clockTime(readAt, calendar, reference, userLocale);
    const std::int64_t days = daysBetween(readAt, now, calendar);
    // Below one also covers a readAt on a later calendar day than now, where the count is
    // negative.
    if (days < 1)
        return "today " + at;
    if (days == 1)
        return "yesterday " + at;
    // Two to six days back a weekday is clear. At seven days it would be the same weekday as
    // today, so the date is used instead.
    return "on " + (days >= 7 ? monthDay(readAt, now, calendar) : weekdayName(readAt, calendar)) + " " + at;
}

std::string capitalisedFirst(std::string text)
{
    // The test is limited to ASCII letters, so a leading digit or the first byte of a multi-byte
    // UTF-8 character is left as it is.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string numberWord(std::int64_t number, bool capitalised)
{
    // The range check must come before the cast to std::size_t, which would turn a negative number
    // into a huge index.
    if (number < 0 || number >= static_cast<std::int64_t>(numberWords.size()))
        return std::to_string(number);
    std::string word(numberWords[static_cast<std::size_t>(number)]);
    return capitalised ? capitalisedFirst(std::move(word)) : word;
}

std::string smallFixes(std::int64_t count, bool capitalised)
{
    return numberWord(count, capitalised) + (count == 1 ? " small fix" : " small fixes");
}

std::string notCreditedYet(std::string_view personName)
{
    return "No entry loaded so far credits " + std::string(personName) + ".";
}

std::string filterLabel(TimelineStatusFilter filter)
{
    // The switch has no default, so a compiler can warn when a new filter value is not handled.
    // The shipped case leaves the switch for the final return, which gives every path a value.
    switch (filter) {
    case TimelineStatusFilter::everything:
        return "Everything";
    case TimelineStatusFilter::inReview:
        return "In review";
    case TimelineStatusFilter::shipped:
        break;
    }
    return "Shipped";
}

std::int64_t daysBetween(Instant instant, Instant later, const platform::Calendar& calendar)
{
    return calendar.daysBetween(instant, later);
}

std::string weekdayName(Instant instant, const platform::Calendar& calendar)
{
    return date(instant, "EEEE", calendar);
}

std::string monthDay(Instant instant, Instant now, const platform::Calendar& calendar)
{
    // Both years are read in the calendar's zone. An instant late on 31 December in UTC may
    // already belong to the next year there.
    const bool otherYear = calendar.local(instant).year != calendar.local(now).year;
    return date(instant, otherYear ? "yMMMd" : "MMMd", calendar);
}

std::string clockTime(Instant instant, const platform::Calendar& calendar, TimeReference reference,
                      std::string_view userLocale)
{
    // The calendar and the user's locale play no part in the Zulu text.
    if (reference == TimeReference::zulu)
        return ZuluTime::text(instant);
    return LocalTime::text(instant, calendar.identifier(), userLocale);
}

std::string dayName(Instant day, Instant now, const platform::Calendar& calendar)
{
    const std::int64_t days = daysBetween(day, now, calendar);
    if (days <= 0)
        return "Today";
    if (days == 1)
        return "Yesterday";
    // Uses the same limits as readPhrase: six days back gives "Wednesday" on a Tuesday, and seven
    // gives the month and day.
    if (days <= 6)
        return weekdayName(day, calendar);
    return monthDay(day, now, calendar);
}

std::string dayLabel(Instant day, const platform::Calendar& calendar)
{
    // The three fields are formatted one by one to force weekday, day, month. A single skeleton
    // would let en_US put the month before the day.
    return date(day, "EEE", calendar) + " " + date(day, "d", calendar) + " " + date(day, "MMM", calendar);
}

std::string dayHeading(Instant day, const platform::Calendar& calendar)
{
    return date(day, "EEEE", calendar) + " " + date(day, "d", calendar) + " " + date(day, "MMMM", calendar) + " " +
           date(day, "y", calendar);
}

std::string headline(const std::optional<ProjectTimeline>& timeline, Instant now, const platform::Calendar& calendar,
                     TimeReference reference, std::string_view userLocale)
{
    if (!timeline)
        return {};
    const ProjectTimeline& t = *timeline;
    // With no read time there is no "since" to write, so this branch counts what has shipped so
    // far.
    if (!t.readAt) {
        const std::int64_t loadedNotInReview = std::ranges::count_if(
            t.entries, [](const TimelineEntry& entry) { return entry.status != TimelineEntry::Status::inReview; });
        // std::min keeps the subtraction from going below zero. The larger of the two counts wins:
        // with newCount 0 and three loaded entries not in review, the result is "Three things
        // shipped."
        const std::int64_t shipped =
            std::max(t.newCount - std::min(t.newCount, t.newInReviewCount), loadedNotInReview);
        return shipped == 0 ? "Nothing has shipped yet." : things(shipped, true) + ".";
    }

    const Instant readAt = *t.readAt;
    const std::int64_t days = daysBetween(readAt, now, calendar);
    // Names the last reading as briefly as its age allows: a clock time for today, then
    // "yesterday", a weekday, and a date from seven days on.
    std::string when;
    if (days <= 0)
        when = clockTime(readAt, calendar, reference, userLocale);
    else if (days == 1)
        when = "yesterday";
    else if (days <= 6)
        when = weekdayName(readAt, calendar);
    else
        when = monthDay(readAt, now, calendar);

    if (t.newCount <= 0)
        return t.entries.empty() ? "Nothing has shipped yet." : "Nothing new since " + when + ".";
    // Capping the review count at newCount keeps shipped at zero or more. With newCount 5 and
    // newInReviewCount 2, shipped is 3 and the line begins "Three things shipped and two in review
    // since".
    const std::int64_t inReview = std::min(t.newCount, t.newInReviewCount);
    const std::int64_t shipped = t.newCount - inReview;
    // newCount is at least 1 here, so when nothing shipped the review count is at least 1 too.
    if (shipped <= 0)
        return numberWord(inReview, true) + " in review since " + when + ".";
    if (t.newInReviewCount > 0)
        return things(shipped, true) + " and " + numberWord(inReview, false) + " in review since " + when + ".";
    return things(shipped, true) + " since " + when + ".";
}

std::string daySummary(std::int64_t entries, std::int64_t smallEntries, std::int64_t inReview, std::int64_t sentBack)
{
    // entries includes the work in review and sent back, while small entries are counted apart.
    // Five entries with one in review and one sent back leave three shipped.
    const std::int64_t shipped = entries - inReview - sentBack;
    std::vector<std::string> parts;
    // Captures parts by reference, so each call sees whether a part exists yet. The first part
    // gets the capital, whichever kind it is.
    const auto word = [&parts](std::int64_t count) { return numberWord(count, parts.empty()); };
    if (shipped >= 1)
        parts.push_back(things(shipped, parts.empty()));
    if (inReview >= 1)
        parts.push_back(word(inReview) + " in review");
    if (sentBack >= 1)
        parts.push_back(word(sentBack) + " sent back");
    if (smallEntries >= 1)
        parts.push_back(word(smallEntries) + (smallEntries == 1 ? " small fix" : " small fixes"));
    if (parts.empty())
        return {};
    std::string text = parts[0];
    // Joins the middle parts and leaves the last for the "and" below, as in "Three things shipped,
    // one in review, and one sent back." The bound i + 1 avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < parts.size(); ++i)
        text += ", " + parts[i];
    if (parts.size() > 1)
        text += ", and " + parts.back();
    return text + ".";
}

std::string readMarkerLine(Instant readAt, Instant now, bool newAbove, const platform::Calendar& calendar,
                           TimeReference reference, std::string_view userLocale)
{
    // readPhrase begins in lower case because upToDateLine uses it in mid-sentence; here it opens
    // the line.
    std::string text = capitalisedFirst(readPhrase(readAt, now, calendar, reference, userLocale)) + ".";
    if (newAbove)
        text += " Everything above is new to you.";
    return text;
}

std::string upToDateLine(Instant readAt, Instant now, const platform::Calendar& calendar, TimeReference reference,
                         std::string_view userLocale)
{
    return "Nothing has finished since you looked " + readPhrase(readAt, now, calendar, reference, userLocale) + ".";
}

std::optional<std::string> emptyStateLine(std::int64_t inProgress, std::int64_t inReview)
{
    const auto waits = [](std::int64_t count) { return count == 1 ? " waits" : " wait"; };
    if (inProgress >= 1) {
        // The verb follows the task count, and the review part below chooses its own: two in
        // progress and one in review end in "are in progress and one waits in Review."
        std::string text = Copy::taskCount(inProgress) + (inProgress == 1 ? " is" : " are") + " in progress";
        if (inReview >= 1)
            return text + " and " + numberWord(inReview, false) + waits(inReview) + " in Review.";
        return text + ".";
    }
    if (inReview >= 1)
        return Copy::taskCount(inReview) + waits(inReview) + " in Review.";
    return std::nullopt;
}

std::string plainText(const std::vector<TimelineDay>& days, const platform::Calendar& calendar)
{
    std::vector<std::string> blocks;
    for (const TimelineDay& day : days) {
        // A day with nothing in it is skipped before its heading is made, so no heading stands
        // alone.
        if (day.entries.empty() && day.small.empty())
            continue;
        std::string heading = dayHeading(day.day, calendar);
        // Two days that format to the same heading share the first one. This search must come
        // before the move, which leaves heading unspecified.
        if (std::ranges::find(blocks, heading) == blocks.end())
            blocks.push_back(std::move(heading));
        for (const TimelineEntry& entry : day.entries) {
            std::string block;
            if (entry.status == TimelineEntry::Status::inReview)
                block = std::string(inReview) + ": ";
            else if (entry.status == TimelineEntry::Status::sentBack)
                block = std::string(sentBack) + ": ";
            block += entry.headline;
            if (entry.body)
                block += "\n" + *entry.body;
            for (const std::string& item : entry.worthKnowing)
                block += "\nWorth knowing: " + item;
            blocks.push_back(std::move(block));
        }
        if (!day.small.empty()) {
            const auto count = static_cast<std::int64_t>(day.small.size());
            std::string block = numberWord(count, true) + (count == 1 ? " small fix:" : " small fixes:");
            for (const TimelineEntry& entry : day.small)
                block += "\n- " + entry.headline;
            blocks.push_back(std::move(block));
        }
    }
    std::string text;
    // A blank line parts the blocks, while the lines inside a block are parted by a single line
    // break.
    for (const std::string& block : blocks)
        text += (text.empty() ? "" : "\n\n") + block;
    return text;
}

} // namespace kestrove::Copy::Timeline
