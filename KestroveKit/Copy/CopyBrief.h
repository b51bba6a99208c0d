#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

enum class BriefStuckKind;
enum class BriefQuietDay;

// Dates and times here are written in en_GB and in the zone of the calendar given.
namespace Copy::Brief {

// The page, as a screen reader hears it: its sign says "Daily brief" already.
inline constexpr std::string_view page = "Brief";

inline constexpr std::string_view dailyBrief = "Daily brief";
inline constexpr std::string_view moved = "Moved";
inline constexpr std::string_view movedNote =
    "Tasks that changed stage, by person. Agents sit under the person they work for.";
inline constexpr std::string_view waitingNote =
    "The few decisions first, then questions someone asked you on a Task. Reviews and the rest come after, as one "
    "batch.";
inline constexpr std::string_view stuck = "Stuck";
inline constexpr std::string_view stuckNote = "Oldest first. Anything already waiting on you is not repeated here.";
inline constexpr std::string_view next = "Next";
inline constexpr std::string_view nextNote = "The first Ready Task on each Project\u2019s route.";
inline constexpr std::string_view you = "You";
inline constexpr std::string_view agentsNote = "What your agents did. Your own moves are left out.";
inline constexpr std::string_view raised = "Raised";
inline constexpr std::string_view decisions = "Decisions";
inline constexpr std::string_view askedOfYou = "Asked of you";
inline constexpr std::string_view readyToBatch = "Ready to batch";
inline constexpr std::string_view batchNote = "Each approval is recorded separately in Work History.";
inline constexpr std::string_view noExecutionOwner = "No Execution Owner";
inline constexpr std::string_view dueToday = "Due today";
inline constexpr std::string_view loading = "Loading the brief.";
inline constexpr std::string_view noBriefYet = "This server has no brief yet.";
inline constexpr std::string_view arrivesWithUpdate = "It arrives with the next Kestrove update.";
inline constexpr std::string_view serverUpdateNeeded = "Server update needed";
inline constexpr std::string_view dashboardMeanwhile = "Until then, the Dashboard shows where work stands.";
inline constexpr std::string_view openDashboard = "Open the Dashboard";
inline constexpr std::string_view everyMorning = "Every morning";
inline constexpr std::string_view whatItShows = "What it shows";
inline constexpr std::string_view progressFirst = "Progress first, asks second. A minute to read, then on with the day.";
inline constexpr std::string_view legendMoved =
    "Tasks that changed stage since you last looked, by person, with their agents under them.";
inline constexpr std::string_view legendWaiting = "The few decisions first, then reviews and the rest as one batch.";
inline constexpr std::string_view legendStuck =
    "Blocked and unconfirmed work, and questions waiting on someone else, oldest first.";
inline constexpr std::string_view legendNext = "The first Ready Task on each Project\u2019s route.";
inline constexpr std::string_view due = "Due";
inline constexpr std::string_view dueNote =
    "Your Tasks due today, and those past due that you do for someone else. Past due Tasks you answer for wait on "
    "you above.";

// "Tue 4 Mar · since you last looked, Mon 09:05".
std::string header(platform::Instant brief, platform::Instant lastLooked, const platform::Calendar& calendar);
// "Three Tasks moved since yesterday." / "Nothing moved since 09:05."
std::string movedSince(std::int64_t count, platform::Instant lastLooked, platform::Instant now,
                       const platform::Calendar& calendar);
std::string when(platform::Instant instant, platform::Instant now, const platform::Calendar& calendar);
// "started, two by agents"; "nothing new" when nothing moved into the stage.
std::string stageMoveLine(StageCategory category, std::int64_t count, std::int64_t byAgents);
// "Nothing waits on you. Two are stuck."
std::string waitingAndStuck(std::int64_t decisions, std::int64_t otherWaiting, std::int64_t stuck);
// "Two Tasks due today, one past due"; empty when both are zero.
std::string dueLine(std::int64_t dueToday, std::int64_t pastDue);
std::string inboxKindCount(InboxKind kind, std::int64_t count);
// "Review it" for 1, else "Review 3 in a row".
std::string reviewRun(std::int64_t count);
// "A, B and 3 more" beyond `shown` names.
std::string namesWithMore(const std::vector<std::string>& names, std::size_t shown);
// The text before the first " for " ("Codex for Lee" gives "Codex").
std::string nameBeforeFor(std::string_view text);
// "45m", "3h", "12d"; the future counts as 0m.
std::string compactAge(platform::Instant instant, platform::Instant now);
std::string stuckKindName(BriefStuckKind kind);
// "Stuck since just now" within a minute of `now` either way, else "Stuck since 3 days ago" in
// the locale's named relative style.
std::string stuckSince(platform::Instant since, platform::Instant now, std::string_view locale);
// "That is everything since Mon 09:05."
std::string thatIsEverything(platform::Instant lastLooked, const platform::Calendar& calendar);
// "The next brief is ready at 07:30 tomorrow, here and by email."
std::string nextBriefLine(platform::Instant next, platform::Instant now, BriefQuietDay quiet,
                          const platform::Calendar& calendar);

// The movement line and the moved list.
// "Backlog arrivals": the accessibility label of a stop's count.
std::string stopArrivals(std::string_view stopName);
// "and 2 more": the unfold button of a folded group of moves.
std::string andMore(std::int64_t others);
// "Show the other 2": its help text.
std::string showTheOther(std::int64_t others);

} // namespace Copy::Brief
} // namespace kestrove
