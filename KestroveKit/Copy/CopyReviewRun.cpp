/*
 * Turns the state of a review run, and the kinds and verdicts of its stops, into the English
 * sentences shown around it. progress and statement both ask the run for its current index first:
 * with a current stop they describe what is ahead, without one they sum up what was decided. The
 * smaller functions build on each other, with kindLabel, verdictLabel and position supplying
 * pieces that the line and header functions join with a middle dot. Nothing here keeps state or
 * changes the run, so calls can come in any order.
 */
#include "KestroveKit/Copy/CopyReviewRun.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyDayText.h"
#include "Platform/Calendar.h"
#include "Platform/DateFormatting.h"

#include <array>
#include <cstdio>

namespace kestrove::Copy::ReviewRun {

namespace {

// The index is the number itself, so the order matters: words[0] is "zero" and words[20] is
// "twenty". countWord takes its upper limit from the size of this array.
constexpr std::array<std::string_view, 21> words{
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen", "twenty"};

std::string clockText(const platform::LocalDateTime& local)
{
    char buffer[8];
    // The remainders keep each number to two digits, so 7 and 5 give "07:05". Even two negative
    // values, as in "-99:-99", need seven characters and the terminator, which exactly fills the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", local.hour % 100, local.minute % 100);
    return buffer;
}

std::string withSeparators(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        // Tests the text built so far, not the position in the list. An empty first part therefore
        // leaves no leading dot, while an empty part in the middle still gets its own separator.
        if (!text.empty())
            text += " \u00B7 ";
        text += part;
    }
    return text;
}

} // namespace

std::string countWord(std::int64_t count, bool capitalised)
{
    // This check guards the array access below. 20 gives "twenty", while 21 and -1 come back as
    // digits, where capitalised has no effect.
    if (count < 0 || count >= static_cast<std::int64_t>(words.size()))
        return std::to_string(count);
    std::string word(words[static_cast<std::size_t>(count)]);
    // Plain ASCII arithmetic is enough because every entry in words starts with a lowercase letter
    // from a to z.
    if (capitalised)
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

std::string listed(const std::vector<std::string>& texts) { return joinedList(texts, "and"); }

std::string entryButton(std::int64_t items) { return "Review " + std::to_string(items) + " in a row"; }

std::string position(std::int64_t position, std::int64_t total)
{
    return std::to_string(position) + " of " + std::to_string(total);
}

std::string progress(const kestrove::ReviewRun& run)
{
    // A current stop means the run is still going, so the line counts the stops after it: 3 gives
    // "Three to go" and 0 gives "Last one".
    if (run.currentIndex()) {
        const std::int64_t remaining = run.remainingAfterCurrent();
        return remaining == 0 ? "Last one" : countWord(remaining, true) + " to go";
    }
    const std::int64_t decided = run.decidedCount();
    // With no current stop, the stops that were not decided are the ones left. Five stops with two
    // decided give "Two settled, three left"; with none decided the line opens with "Nothing".
    const std::int64_t left = static_cast<std::int64_t>(run.stops.size()) - decided;
    if (left <= 0) {
        // One and two get their own wording because "All one" and "All two" would read badly. Five
        // decided out of five gives "All five settled".
        if (decided == 1)
            return "One settled";
        if (decided == 2)
            return "Both settled";
        return "All " + countWord(decided, false) + " settled";
    }
    return (decided == 0 ? std::string("Nothing") : countWord(decided, true)) + " settled, " +
           countWord(left, false) + " left";
}

std::string statement(const kestrove::ReviewRun& run)
{
    // Picks the singular or plural closing sentence. The finished run passes its number of
    // decisions, the open run its number of stops.
    const auto closing = [](bool one) { return std::string(one ? itIsRecorded : eachRecorded); };
    std::vector<std::string> parts;
    if (!run.currentIndex()) {
        const std::pair<ReviewRunVerdict, std::string_view> verdicts[] = {
            {ReviewRunVerdict::approved, " approved"},
            {ReviewRunVerdict::sentBack, " sent back"},
            {ReviewRunVerdict::settled, " settled another way"}};
        // The table fixes the order of the verdicts, and those with no stops are left out. Three
        // approved and one sent back give "3 approved, 1 sent back. Each is recorded on its own in
        // Work History." The local name words hides the number table inside this loop.
        for (const auto& [verdict, words] : verdicts)
            if (const std::int64_t count = run.count(verdict); count != 0)
                parts.push_back(std::to_string(count) + std::string(words));
        // No verdict was counted, so there is nothing to say about Work History and the skipped
        // stops are mentioned instead.
        if (parts.empty())
            return std::string(skippedStillWait);
        std::string text;
        for (const std::string& part : parts)
            text += (text.empty() ? "" : ", ") + part;
        return text + ". " + closing(run.decidedCount() == 1);
    }

    // These kinds are named one by one, in this order. Any kind not in the array, such as a
    // proposal, ends up in the "other items" total, and so would a newly added kind until it is
    // listed here.
    constexpr InboxKind kinds[] = {InboxKind::review,       InboxKind::readinessReassessment,
                                   InboxKind::pastDue,      InboxKind::confirmation,
                                   InboxKind::assignExecutionOwner, InboxKind::executionHandover};
    std::int64_t counted = 0;
    for (InboxKind kind : kinds) {
        const std::int64_t count = run.count(kind);
        if (count <= 0)
            continue;
        counted += count;
        // Readiness approvals are worded here instead of through inboxKindCount, so both their
        // singular and plural live on the next line.
        if (kind == InboxKind::readinessReassessment)
            parts.push_back(std::to_string(count) + " readiness " + (count == 1 ? "approval" : "approvals"));
        else
            parts.push_back(Copy::inboxKindCount(kind, count));
    }
    // Whatever the named kinds did not cover. Six stops with one readiness approval and five
    // proposals leave 6 - 1 = 5, giving "1 readiness approval and 5 other items".
    const std::int64_t others = static_cast<std::int64_t>(run.stops.size()) - counted;
    if (others >= 1)
        parts.push_back(std::to_string(others) + (others == 1 ? " other item" : " other items"));
    return listed(parts) + ". " + closing(run.stops.size() == 1);
}

std::string kindLabel(InboxKind kind)
{
    switch (kind) {
    case InboxKind::decisionRequest:
        return "Decision Request";
    case InboxKind::proposal:
        return "Proposal";
    case InboxKind::openQuestion:
        return "Open question";
    case InboxKind::question:
        return "Question";
    case InboxKind::review:
        return "Review";
    case InboxKind::readinessReassessment:
        return "Readiness approval";
    case InboxKind::pastDue:
        return "Past due";
    case InboxKind::confirmation:
        return "Check-in";
    case InboxKind::assignExecutionOwner:
        return "Execution Owner";
    case InboxKind::executionHandover:
        return "Takeover";
    case InboxKind::clientRequest:
        return "Client request";
    // Leaves the switch for the general label below. With no default case, a compiler that checks
    // enum switches can point out a kind that has no label yet.
    case InboxKind::unknown:
        break;
    }
    return "Waiting on you";
}

std::string stopLine(const std::optional<std::string>& identifier, const std::optional<std::string>& projectName,
                     InboxKind kind)
{
    // The kind is added last and unconditionally, so the line is never empty even when both
    // optionals are. With all three it reads like "KV-12 · Website · Review".
    std::vector<std::string> parts;
    if (identifier)
        parts.push_back(*identifier);
    if (projectName)
        parts.push_back(*projectName);
    parts.push_back(kindLabel(kind));
    return withSeparators(parts);
}

std::string decidedLine(const std::optional<std::string>& identifier, ReviewRunVerdict verdict)
{
    std::vector<std::string> parts;
    if (identifier)
        parts.push_back(*identifier);
    parts.push_back(verdictLabel(verdict));
    return withSeparators(parts);
}

std::string verdictLabel(ReviewRunVerdict verdict)
{
    switch (verdict) {
    case ReviewRunVerdict::approved:
        return "Approved";
    case ReviewRunVerdict::sentBack:
        return "Sent back with a note";
    // Shares the fallback below the switch, so a value outside the listed verdicts also reads
    // "Settled".
    case ReviewRunVerdict::settled:
        break;
    }
    return "Settled";
}

std::string stopHeader(InboxKind kind, std::int64_t at, std::int64_t total)
{
    return kindLabel(kind) + " \u00B7 " + position(at, total);
}

std::string approveNote(InboxKind kind)
{
    return kind == InboxKind::readinessReassessment
               ? "Approving records its readiness again. The next one opens by itself."
               : "Approving moves it to Complete. The next one opens by itself.";
}

std::string stillWaiting(std::int64_t count)
{
    // Zero and negative counts share this answer, so countWord further down sees 2 or more.
    if (count < 1)
        return "Nothing waits on you.";
    if (count == 1)
        return "One still waits on you.";
    return countWord(count, true) + " still wait on you.";
}

std::string settledCount(std::int64_t count)
{
    return count == 0 ? "Nothing settled." : countWord(count, true) + " settled.";
}

std::string boardRowLabel(std::string_view label, std::int64_t count)
{
    return std::string(label) + ", " + std::to_string(count);
}

std::optional<std::string> nextBrief(std::optional<Instant> next, Instant now, const platform::Calendar& calendar)
{
    // A brief due exactly now counts as past, which leaves the day count below to deal with later
    // instants alone.
    if (!next || *next <= now)
        return std::nullopt;
    // 0 and 1 become "today" and "tomorrow", and 2 to 6 become a weekday name. From 7 on the
    // weekday would repeat today's and mislead, so the result is empty.
    const int days = calendar.daysBetween(now, *next);
    std::string day;
    if (days == 0)
        day = "today";
    else if (days == 1)
        day = "tomorrow";
    else if (days >= 2 && days <= 6)
        day = "on " + platform::formatDateSkeleton(*next, "EEEE", "en_GB", calendar.identifier());
    else
        return std::nullopt;
    return "The next brief arrives " + day + " at " + clockText(calendar.local(*next)) + ".";
}

std::string asOf(Instant instant, const platform::Calendar& calendar)
{
    std::string date = platform::formatDateSkeleton(instant, "EEEdMMM", "en_GB", calendar.identifier());
    // The formatter may put a comma after the weekday. Removing it turns "Thu, 24 Apr" into "Thu
    // 24 Apr".
    std::erase(date, ',');
    return date + " \u00B7 as of " + clockText(calendar.local(instant));
}

std::string revoked(std::string_view identifier)
{
    return "Approval revoked. " + std::string(identifier) + " is open in the run again.";
}

std::string reopened(std::string_view identifier)
{
    return std::string(identifier) + " is open in the run again. The revocation stays in Work History.";
}

std::string stillLoading(std::string_view identifier)
{
    return std::string(identifier) + " is still loading. Try again in a moment.";
}

} // namespace kestrove::Copy::ReviewRun
