/*
 * Words the single entries of the Timeline and the items coming next. leadItem picks the item to
 * name first, itemPhrase says what it waits for, and alsoLine counts the rest without it. The
 * other functions supply details such as how long a stage has lasted, who is credited and which
 * status tag to show. Number words and clock times come from the functions in CopyTimeline.h, so
 * both sets of texts read alike.
 */
#include "KestroveKit/Copy/CopyTimelineEntries.h"

#include "KestroveKit/Copy/CopyDayText.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <chrono>

namespace kestrove::Copy::Timeline {

// Goes through the items in the given order, so the first one that waits on the user wins, whether
// for a review or a question. The result is a copy and does not depend on the list afterwards.
std::optional<ComingNextItem> leadItem(const std::vector<ComingNextItem>& items)
{
    for (const ComingNextItem& item : items)
        if (item.reviewWaitsOnYou || item.questionForYou)
            return item;
    if (items.empty())
        return std::nullopt;
    return items.front();
}

std::string itemPhrase(const ComingNextItem& item)
{
    // A waiting review is named before an open question when an item has both. The plain stage is
    // used when neither is set.
    if (item.reviewWaitsOnYou)
        return "waits for your review";
    if (item.questionForYou)
        return "is paused on a question for you";
    return item.stage == ComingNextItem::Stage::inProgress ? "is being built" : "is in Review";
}

std::optional<std::string> alsoLine(const ComingNextItem& lead, std::int64_t inReview, std::int64_t inProgress)
{
    // The totals include the lead, so one is taken from the count of its stage. With a lead in
    // review, 3 in review and 1 in progress give "2 in Review · 1 being built".
    const std::int64_t review = inReview - (lead.stage == ComingNextItem::Stage::review ? 1 : 0);
    const std::int64_t building = inProgress - (lead.stage == ComingNextItem::Stage::inProgress ? 1 : 0);
    std::string text;
    if (review >= 1)
        text = std::to_string(review) + " in Review";
    if (building >= 1)
        text += (text.empty() ? "" : " \u00B7 ") + std::to_string(building) + " being built";
    if (text.empty())
        return std::nullopt;
    return text;
}

std::string comingNextSummary(std::int64_t inReview, std::int64_t inProgress)
{
    const std::string first = numberWord(inReview, true) + (inReview == 1 ? " waits" : " wait") + " for review";
    std::string second = (inProgress == 1 ? std::string("one is") : numberWord(inProgress, false) + " are") +
                         " being built";
    if (inReview < 1) {
        // With no review part in front, the second part opens the sentence and needs the capital.
        // A count above twelve starts with a digit, which the range test leaves alone.
        second[0] = static_cast<char>(second[0] >= 'a' && second[0] <= 'z' ? second[0] - 'a' + 'A' : second[0]);
        return second + ".";
    }
    if (inProgress < 1)
        return first + ".";
    return first + ", " + second + ".";
}

std::string itemDetail(const ComingNextItem& item, Instant now)
{
    std::string text;
    if (item.person)
        text = item.person->name;
    // The dot is written only after a name, so an item without a person shows the duration alone.
    if (item.since)
        text += (item.person ? " \u00B7 " : "") + stageDuration(item.stage, *item.since, now);
    return text;
}

std::string stageDuration(ComingNextItem::Stage stage, Instant since, Instant now)
{
    // The cast drops part minutes. If since lies after now, the count is negative or zero and
    // falls into "under an hour".
    const std::int64_t minutes = std::chrono::duration_cast<std::chrono::minutes>(now - since).count();
    const std::string words = stage == ComingNextItem::Stage::inProgress ? "in progress" : "in Review";
    if (minutes <= 59)
        return words + " for under an hour";
    // Whole hours are rounded down: 119 minutes is "an hour", 120 is "2 hours" and 1439 is "23
    // hours".
    if (minutes < 1440)
        return words + " for " + (minutes < 120 ? std::string("an hour") : std::to_string(minutes / 60) + " hours");
    // Days are spans of 1440 minutes, not calendar days as in daysBetween, so 2879 minutes is
    // still "a day" and 2880 is "2 days".
    return words + " for " + (minutes < 2880 ? std::string("a day") : std::to_string(minutes / 1440) + " days");
}

std::string showAll(std::int64_t items) { return items == 1 ? "Show" : "Show all " + std::to_string(items); }

std::string moreOnBoard(std::int64_t count)
{
    return numberWord(count, true) + " more " + (count == 1 ? "is" : "are") + " on the Board.";
}

// Completed work gets no tag, so a tag marks an entry that is in review or was sent back.
std::optional<std::string> statusTag(TimelineEntry::Status status)
{
    switch (status) {
    case TimelineEntry::Status::complete:
        return std::nullopt;
    case TimelineEntry::Status::inReview:
        return std::string(inReview);
    case TimelineEntry::Status::sentBack:
        break;
    }
    return std::string(sentBack);
}

std::string since(Instant instant, const platform::Calendar& calendar, TimeReference reference)
{
    // Looks up the user's locale on each call. The overload below takes it as an argument, for
    // callers that already have one.
    return since(instant, calendar, reference, platform::userLocale());
}

std::string since(Instant instant, const platform::Calendar& calendar, TimeReference reference,
                  std::string_view userLocale)
{
    return "Since " + clockTime(instant, calendar, reference, userLocale);
}

std::string metaLine(std::string_view identifier, const std::optional<TimelinePullRequest>& pullRequest)
{
    std::string text(identifier);
    if (pullRequest)
        text += " \u00B7 Pull request " + std::to_string(pullRequest->number);
    return text;
}

std::string creditNames(const std::vector<Person>& people)
{
    std::vector<std::string> names;
    for (const Person& person : people)
        names.push_back(person.name);
    return joinedList(names, "and");
}

std::optional<std::pair<std::string, std::string>> firstSentence(std::string_view text)
{
    // The space after the stop is part of the match, so "2.5" does not split. "Done. Next" gives
    // "Done." and "Next", while a text with a single closing stop gives nothing.
    const std::size_t stop = text.find(". ");
    if (stop == std::string_view::npos)
        return std::nullopt;
    return std::pair{std::string(text.substr(0, stop)) + ".", std::string(text.substr(stop + 2))};
}

bool soundsUnchecked(std::string_view text)
{
    static constexpr std::string_view phrases[] = {"not checked",  "not yet checked",  "not tested", "not yet tested",
                                                   "not verified", "not yet verified", "unchecked",  "untested"};
    // Lower-casing first makes the match ignore case. Only the opening words count: "Not tested on
    // a phone" matches, but "Works, not tested" does not.
    const std::string lower = platform::lowercased(text);
    for (std::string_view phrase : phrases)
        if (lower.starts_with(phrase))
            return true;
    return false;
}

} // namespace kestrove::Copy::Timeline
