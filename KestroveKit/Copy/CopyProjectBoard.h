#pragma once

#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A Project's board and its filter menu: columns, hidden columns, the drop target and the lines
// of a Task card.
namespace kestrove::Copy::ProjectBoard {

// What a column scrolls, as a screen reader hears it.
inline constexpr std::string_view columnCards = "Cards";

// The days the completed column speaks of.
inline constexpr int recentDays = 7;

inline constexpr std::string_view filter = "Filter";
inline constexpr std::string_view filterHelp = "Show only one Deliverable's Tasks, or only some labels";
inline constexpr std::string_view allDeliverables = "All Deliverables";
inline constexpr std::string_view deliverable = "Deliverable";
inline constexpr std::string_view clearFilters = "Clear filters";
inline constexpr std::string_view readinessWait = "Tasks wait here until their readiness is approved.";
inline constexpr std::string_view completedLastSevenDays = "Completed in the last seven days.";
inline constexpr std::string_view nothingCompletedThisWeek = "Nothing completed this week.";
inline constexpr std::string_view showThisWeekOnly = "Show this week only";
inline constexpr std::string_view columns = "Columns";
inline constexpr std::string_view showAllColumns = "Show all columns";
inline constexpr std::string_view showColumn = "Show column";
inline constexpr std::string_view hidingIsPersonal = "Hiding changes only your board. The team sees every column.";
inline constexpr std::string_view oneColumnStays = "One column always stays in view.";
inline constexpr std::string_view hidden = "Hidden";
inline constexpr std::string_view onlyYou = "Only you";
inline constexpr std::string_view hiddenColumnsNote =
    "Columns you hid. Only your board changes; the team sees every column.";
inline constexpr std::string_view dropToMoveHere = "Drop to move here";
inline constexpr std::string_view waitsOnYou = "Waits on you";
inline constexpr std::string_view noTasksHere = "No Tasks here.";
// A stage column's header and empty state.
inline constexpr std::string_view readyWait = "Nothing is waiting to start. Approved Tasks wait here.";
inline constexpr std::string_view noTasks = "No Tasks";
inline constexpr std::string_view newTask = "New Task";
// With the Mac's key names: the app spells them for its platform.
inline constexpr std::string_view newTaskWithKey = "New Task (\u2318N)";
inline constexpr std::string_view newTaskStartsInBacklog =
    "New Task. It starts in Backlog until its readiness is approved.";

std::string thisWeekCount(std::int64_t count);
std::string showAllCount(std::int64_t count);
std::string newTaskIn(std::string_view column);
std::string hideColumn(std::string_view column);
std::string labelLine(std::string_view label);
std::string executionOwnerLine(const std::optional<std::string>& agent, std::string_view person);
// How long a card has stood in its stage: minutes, hours or days, without "ago".
std::string age(platform::Instant since, platform::Instant now);
// The card's stage name and when the Task entered it, in the user's own locale and zone; the
// formatter's output is kept as it is (a narrow no-break space before AM/PM stays).
std::string sinceDateTime(std::string_view text, platform::Instant instant);
std::string sinceDateTime(std::string_view text, platform::Instant instant, std::string_view zoneId,
                          std::string_view locale);
// "Backlog, 3 Tasks", then ", <n> arrived since you last looked" when any did.
std::string columnLabel(std::string_view column, std::int64_t taskCount, std::int64_t arrivals);
std::string hiddenColumnRow(std::string_view column, std::int64_t taskCount, std::int64_t waitingOnYou);
std::string hiddenCount(std::int64_t count);
std::string everythingElse(std::int64_t count);
std::string moreInFullColumn(std::int64_t count);

} // namespace kestrove::Copy::ProjectBoard
