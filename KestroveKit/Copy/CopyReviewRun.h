/*
 * Declares the wording of a review run: fixed labels for its pages and buttons, and functions that
 * phrase its counts, stops and verdicts. Callers pass in a ReviewRun or plain values and get back
 * owned strings, so the views they pass need to live just for the call. The time functions also
 * take the calendar, and nextBrief takes the current instant as well, so the same arguments
 * describe the same moment.
 */
#pragma once

#include "KestroveKit/Records/ReviewRun.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::platform {
// A forward declaration is enough because the functions below take the calendar by reference. Code
// that creates or uses one needs its full header.
class Calendar;
}

namespace kestrove::Copy::ReviewRun {

// A stop's page and the run's last one, as a screen reader hears them.
inline constexpr std::string_view stop = "Stop";
inline constexpr std::string_view end = "End of the run";

inline constexpr std::string_view title = "Review run";
// Display text that shows Shift, Command and R as Mac key symbols.
inline constexpr std::string_view shortcut = "\u21E7\u2318R";
inline constexpr std::string_view evidence = "Evidence";
inline constexpr std::string_view acceptanceCriteria = "Acceptance Criteria";
inline constexpr std::string_view yourReview = "Your review";
inline constexpr std::string_view notePlaceholder = "Add a note (needed to send it back)";
inline constexpr std::string_view noteNeeded = "A note is needed to send it back.";
inline constexpr std::string_view approve = "Approve";
inline constexpr std::string_view sendBack = "Send back";
inline constexpr std::string_view settleHint =
    "Settle this one with its own controls, or skip it. Its stop fills when it no longer waits on you.";
inline constexpr std::string_view skipForNow = "Skip for now";
inline constexpr std::string_view undoLast = "Undo the last one";
inline constexpr std::string_view openTask = "Open the Task";
inline constexpr std::string_view leaveRun = "Leave the run";
// statement ends with this sentence or with itIsRecorded, depending on whether it speaks of
// several items or one.
inline constexpr std::string_view eachRecorded = "Each is recorded on its own in Work History.";
inline constexpr std::string_view itIsRecorded = "It is recorded in Work History.";
inline constexpr std::string_view skippedStillWait = "Skipped stops still wait on you.";
inline constexpr std::string_view approved = "Approved";
// verdictLabel has its own text, "Sent back with a note", so editing this constant does not change
// decidedLine.
inline constexpr std::string_view sentBack = "Sent back";
inline constexpr std::string_view stillWaits = "Still waits";
inline constexpr std::string_view backToBrief = "Back to the brief";
inline constexpr std::string_view approvalTakenBack = "Approval taken back in a Review run";
inline constexpr std::string_view nothingToTakeBack = "Nothing to take back in this run.";

// Words up to "twenty", digits beyond and for negative counts.
std::string countWord(std::int64_t count, bool capitalised);
// 'A', 'A and B', 'A, B and C'.
std::string listed(const std::vector<std::string>& texts);

std::string entryButton(std::int64_t items);
// Both numbers are printed as given, so position(2, 5) is "2 of 5". A caller holding a zero-based
// index has to add one first.
std::string position(std::int64_t position, std::int64_t total);
std::string progress(const kestrove::ReviewRun& run);
std::string statement(const kestrove::ReviewRun& run);
std::string kindLabel(InboxKind kind);
std::string stopLine(const std::optional<std::string>& identifier, const std::optional<std::string>& projectName,
                     InboxKind kind);
std::string decidedLine(const std::optional<std::string>& identifier, ReviewRunVerdict verdict);
std::string verdictLabel(ReviewRunVerdict verdict);
// The parameter called position hides the function of that name here. The definition calls it at
// instead, because it needs to call the function.
std::string stopHeader(InboxKind kind, std::int64_t position, std::int64_t total);
std::string approveNote(InboxKind kind);
std::string stillWaiting(std::int64_t count);
std::string settledCount(std::int64_t count);
// The count stays in digits here, unlike in stillWaiting and settledCount, which spell out small
// numbers.
std::string boardRowLabel(std::string_view label, std::int64_t count);
// en_GB in the calendar's zone; nothing for a past time or one more than six days ahead.
std::optional<std::string> nextBrief(std::optional<Instant> next, Instant now, const platform::Calendar& calendar);
// 'Thu 24 Apr · as of 07:30' in en_GB, in the calendar's zone.
std::string asOf(Instant instant, const platform::Calendar& calendar);
std::string revoked(std::string_view identifier);
std::string reopened(std::string_view identifier);
std::string stillLoading(std::string_view identifier);

} // namespace kestrove::Copy::ReviewRun
