/*
 * Words the marks that show what changed on a board. The kind of change picks the verb, the
 * optional actor or stage completes it, and the when function supplies the time in a form that
 * depends on how many calendar days have passed. The longer lines are built from the shorter ones,
 * so a change to when or byLine shows up in several texts at once.
 */
#include "KestroveKit/Copy/CopyBoardChanges.h"

#include "KestroveKit/Copy/Copy.h"
#include "Platform/DateFormatting.h"

#include <vector>

namespace kestrove::Copy::BoardChanges {

namespace {

// The calendar's identifier is passed as the time zone, so days and clock times are both reckoned
// in the same zone.
std::string formatted(platform::Instant instant, std::string_view pattern, const platform::Calendar& calendar)
{
    return platform::formatDatePattern(instant, pattern, "en_GB", calendar.identifier());
}

} // namespace

std::string markWord(BoardChangeWord word)
{
    switch (word) {
    case BoardChangeWord::moved:
        return "Moved";
    case BoardChangeWord::new_:
        return "New";
    case BoardChangeWord::blocked:
        return "Blocked";
    case BoardChangeWord::asked:
        return "Asked";
    case BoardChangeWord::review:
        return "Review";
    case BoardChangeWord::clear:
        return "Clear";
    case BoardChangeWord::unknown:
        break;
    }
    return {};
}

// A block by agent A for person P, on Monday at 18:20 and read on Wednesday, gives actor "A for
// P", then "Blocked by A for P", then " on Mon 18:20.". Without an actor, head falls back to the
// bare wording.
std::string sentence(const BoardChange& change, platform::Instant now, const platform::Calendar& calendar)
{
    std::optional<std::string> actor;
    if (change.by) {
        actor = change.by->agent ? *change.by->agent + " for " + change.by->name : change.by->name;
    }
    const auto head = [&](std::string_view withActor, std::string_view alone) {
        return actor ? std::string(withActor) + *actor : std::string(alone);
    };
    std::string text;
    switch (change.word) {
    case BoardChangeWord::moved:
        // A move names the stage it came from and leaves out who made it.
        text = change.fromStage ? "Moved from " + *change.fromStage : std::string("Moved");
        break;
    case BoardChangeWord::new_:
        text = head("New, raised by ", "New");
        break;
    case BoardChangeWord::blocked:
        text = head("Blocked by ", "Blocked");
        break;
    case BoardChangeWord::asked:
        text = head("Asked by ", "Asked");
        break;
    case BoardChangeWord::review:
        text = head("For your review, from ", "For your review");
        break;
    case BoardChangeWord::clear:
        text = head("Clear, by ", "Clear");
        break;
    case BoardChangeWord::unknown:
        return {};
    }
    // Has to agree with the zero-day case in when: "at" suits a bare clock time, "on" suits a
    // weekday or date.
    const bool sameDay = calendar.daysBetween(change.occurredAt, now) == 0;
    return text + (sameDay ? " at " : " on ") + when(change.occurredAt, now, calendar) + ".";
}

// For a move this is the earlier stage, otherwise the person. An agent is not mentioned here,
// unlike in sentence. The result is empty when the detail is missing.
std::string byLine(const BoardChange& change)
{
    if (change.word == BoardChangeWord::moved) {
        return change.fromStage ? "from " + *change.fromStage : std::string();
    }
    return change.by ? "by " + change.by->name : std::string();
}

std::string when(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar)
{
    const int days = calendar.daysBetween(instant, now);
    if (days == 0) {
        return formatted(instant, "HH:mm", calendar);
    }
    // Stops at six days because seven days back falls on today's weekday and would be ambiguous.
    // An instant on a later day gives a negative count and is written as a date.
    if (days >= 1 && days <= 6) {
        return formatted(instant, "EEE HH:mm", calendar);
    }
    return formatted(instant, "d MMM", calendar);
}

std::string detailLine(const BoardChange& change, platform::Instant now, const platform::Calendar& calendar)
{
    std::vector<std::string> parts;
    // The list's elements are const, so each is copied into part, which can then be moved.
    // Skipping empty parts avoids a stray separator.
    for (std::string part : {byLine(change), when(change.occurredAt, now, calendar)}) {
        if (!part.empty()) {
            parts.push_back(std::move(part));
        }
    }
    return joined(parts, dot);
}

// Ends in a comma because stripSentence continues it with the time from sinceNote.
std::string countSince(std::int64_t count)
{
    return countWord(count, true) + (count == 1 ? " change" : " changes") + " since you last looked,";
}

std::string sinceNote(platform::Instant since, platform::Instant now, const platform::Calendar& calendar)
{
    return when(since, now, calendar) + ". Your own are left out.";
}

std::string stripSentence(std::int64_t count, platform::Instant since, platform::Instant now,
                          const platform::Calendar& calendar)
{
    return countSince(count) + " " + sinceNote(since, now, calendar);
}

std::string plusCount(std::int64_t count) { return "+" + std::to_string(count); }

std::string arrivedSince(std::int64_t count) { return std::to_string(count) + " arrived since you last looked"; }

std::string arrivedAt(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar)
{
    return "· arrived " + when(instant, now, calendar);
}

} // namespace kestrove::Copy::BoardChanges
