/*
 * Holds the fixed wording of the Timeline and declares the functions that build its variable
 * sentences. The constants are inline views of string literals, so each has one definition across
 * the program and stays valid for its whole run. The functions return strings of their own and
 * take the current time and the calendar from the caller. Pass the same now and calendar to calls
 * whose results are shown together, or one line may say "Today" while another says "Yesterday".
 */
#pragma once

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ProjectTimeline.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::platform {
// A forward declaration is enough because the functions below take the calendar by reference. Code
// that creates a calendar or calls its methods must include Platform/Calendar.h itself.
class Calendar;
}

namespace kestrove::Copy::Timeline {

inline constexpr std::string_view title = "Timeline";
inline constexpr std::string_view everyone = "Everyone";
inline constexpr std::string_view personFilterHelp = "Show the work one person is credited with";
inline constexpr std::string_view copyAsText = "Copy as text";
inline constexpr std::string_view copyAsTextHelp =
    "Copy the entries shown, in order, as plain text to paste or read out";
inline constexpr std::string_view copiedAsText = "Copied as text";
// plainText writes these words as its own literal, so a change here does not reach the copied
// text.
inline constexpr std::string_view worthKnowing = "Worth knowing";
inline constexpr std::string_view beingWrittenUp = "Being written up";
inline constexpr std::string_view openTask = "Open Task";
inline constexpr std::string_view openPicture = "Open the picture larger";
inline constexpr std::string_view loading = "Loading the Timeline";
inline constexpr std::string_view couldNotRead = "The Timeline could not be read.";
// Inside this namespace the name hides Copy::tryAgain, which has the same text but is a separate
// constant.
inline constexpr std::string_view tryAgain = "Try again";
inline constexpr std::string_view earlier = "Earlier";
inline constexpr std::string_view historyNote = "Every recorded step is in Work History.";
inline constexpr std::string_view readUpToHere = "You read up to here";
inline constexpr std::string_view upToDate = "You are up to date";
inline constexpr std::string_view noEntries = "No entries yet";
inline constexpr std::string_view nothingComplete = "Nothing has reached Complete yet";
inline constexpr std::string_view emptyExplanation =
    "When a Task is finished, Kestrove writes it up here in plain words, with a picture where there is something "
    "to see. You can read the entries out in order to anyone who asks what changed.";
inline constexpr std::string_view openBoard = "Open the Board";
inline constexpr std::string_view nothingCredited = "Nothing here is credited to them";
inline constexpr std::string_view onTheWay = "On the way";
inline constexpr std::string_view beingBuilt = "Being built";
inline constexpr std::string_view inReviewHeading = "In Review";
inline constexpr std::string_view inReviewNote = "Built and waiting for a person to look it over.";
// Serves both as the tag from statusTag and as the prefix in plainText, where an entry starts with
// "In review: ". Several functions have a parameter of the same name, which hides this constant in
// their bodies.
inline constexpr std::string_view inReview = "In review";
// Shared by statusTag and plainText in the same way, so the two name the status alike.
inline constexpr std::string_view sentBack = "Sent back";
inline constexpr std::string_view statusFilterHelp = "Show everything, only the work in Review, or only what shipped";
inline constexpr std::string_view nothingInReview = "Nothing in Review";
inline constexpr std::string_view nothingInReviewNote = "No work shown here waits for a look.";
inline constexpr std::string_view nothingShipped = "Nothing shipped yet";
inline constexpr std::string_view nothingShippedNote = "No work shown here has reached Complete.";
inline constexpr std::string_view inProgress = "In progress";
inline constexpr std::string_view inProgressNote = "Being built now. Longest in progress first.";
inline constexpr std::string_view writtenUpNote =
    "Each one is written up below when it lands in Review or is completed.";
inline constexpr std::string_view workInReview = "Work in Review";
inline constexpr std::string_view completedWork = "Completed work";
inline constexpr std::string_view hide = "Hide";
inline constexpr std::string_view review = "Review";
inline constexpr std::string_view waitingOnYou = "waiting on you";
inline constexpr std::string_view pausedOnQuestion = "paused on a question for you";
inline constexpr std::string_view showComingNextHelp = "Show what is in Review and in progress";
inline constexpr std::string_view foldComingNextHelp = "Fold what is coming next back to one line";

// The timeline's dates are written in this locale whatever the user's.
inline constexpr std::string_view locale = "en_US";

// Words up to "twelve"; digits beyond and for negative numbers.
std::string numberWord(std::int64_t number, bool capitalised);
// Returns a phrase without a full stop, such as "Two small fixes" for 2 or "One small fix" for 1
// when capitalised.
std::string smallFixes(std::int64_t count, bool capitalised);
// Returns a full sentence. It speaks of the entries loaded so far, since older ones may still
// credit the person.
std::string notCreditedYet(std::string_view personName);
std::string filterLabel(TimelineStatusFilter filter);

// Calendar days from the day of `instant` to the day of `later`; negative when `later` lies on an
// earlier day.
std::int64_t daysBetween(Instant instant, Instant later, const platform::Calendar& calendar);
// Gives the weekday without a date, so it is clear only for days less than a week away. dayName
// shows the limits to apply before calling it.
std::string weekdayName(Instant instant, const platform::Calendar& calendar);
// Month and day, with the year when it is not now's year.
std::string monthDay(Instant instant, Instant now, const platform::Calendar& calendar);
// Local times use the calendar's zone and the given user locale, unlike the dates, which keep the
// fixed locale above.
std::string clockTime(Instant instant, const platform::Calendar& calendar, TimeReference reference,
                      std::string_view userLocale);
// Gives "Today", "Yesterday", a weekday for two to six days back, or the month and day. A day
// later than now also reads "Today".
std::string dayName(Instant day, Instant now, const platform::Calendar& calendar);
// 'Mon 12 Mar', drawn in capitals
std::string dayLabel(Instant day, const platform::Calendar& calendar);
// 'Monday 12 March 2025'
std::string dayHeading(Instant day, const platform::Calendar& calendar);

// Returns an empty string when there is no timeline. Otherwise the result is one sentence with its
// full stop.
std::string headline(const std::optional<ProjectTimeline>& timeline, Instant now, const platform::Calendar& calendar,
                     TimeReference reference, std::string_view userLocale);
// entries must include those in review and sent back, because shipped is what remains after taking
// them away. smallEntries is not part of that sum. When no count reaches 1 the result is empty.
std::string daySummary(std::int64_t entries, std::int64_t smallEntries, std::int64_t inReview,
                       std::int64_t sentBack);
// newAbove adds a second sentence saying that everything above the marker is new.
std::string readMarkerLine(Instant readAt, Instant now, bool newAbove, const platform::Calendar& calendar,
                           TimeReference reference, std::string_view userLocale);
// Puts the read time inside a sentence, so it suits the case where nothing has finished since
// then.
std::string upToDateLine(Instant readAt, Instant now, const platform::Calendar& calendar, TimeReference reference,
                         std::string_view userLocale);
// Returns nothing when both counts are below 1, which leaves the caller to choose another text.
std::optional<std::string> emptyStateLine(std::int64_t inProgress, std::int64_t inReview);
// The days shown, as plain text to paste or read out.
std::string plainText(const std::vector<TimelineDay>& days, const platform::Calendar& calendar);

} // namespace kestrove::Copy::Timeline
