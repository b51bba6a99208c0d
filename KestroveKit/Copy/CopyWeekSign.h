#pragma once

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/WeekSign.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts of the user's week drawn as a sign: the sheet, its navigation and states, the brief's
// offer, and the sentences the sign's lines are made of. Day and month names are fixed English.
namespace kestrove::Copy::WeekSign {

inline constexpr std::string_view title = "Your week";
inline constexpr std::string_view subtitle = "Your week, as a sign.";
inline constexpr std::string_view onlyYou = "Only you can open it.";
inline constexpr std::string_view showNames = "Show names";
inline constexpr std::string_view showNamesNote =
    "Tasks, Projects and teammates. Turn off to share outside the company: the sign keeps its numbers.";
inline constexpr std::string_view imageNote = "PNG \u00B7 1080 \u00D7 1350 \u00B7 the same in light and dark";
inline constexpr std::string_view done = "Done";
inline constexpr std::string_view share = "Share\u2026";
inline constexpr std::string_view save = "Save\u2026";
inline constexpr std::string_view copyImage = "Copy image";
inline constexpr std::string_view copied = "Copied";
inline constexpr std::string_view earlierWeek = "Earlier week";
inline constexpr std::string_view laterWeek = "Later week";
inline constexpr std::string_view loading = "Loading your week";
inline constexpr std::string_view loadFailed = "Your week could not be loaded.";
inline constexpr std::string_view tryAgain = "Try again";
inline constexpr std::string_view offerLine = "Your week, as a sign";
inline constexpr std::string_view offerLabel = "Your week as a sign";
inline constexpr std::string_view ready = "Your week is ready as a sign.";
inline constexpr std::string_view open = "Open";
inline constexpr std::string_view nothingReachedComplete = "Nothing reached Complete.";
inline constexpr std::string_view reachedComplete = "Reached Complete";
inline constexpr std::string_view movedForward = "Moved forward";

// "Sun" to "Sat", taken in UTC.
std::string_view weekday(const CalendarDate& date);
std::string weekLabel(std::int64_t weeksAgo);
// 'Mon 7 – Sun 13 December'; empty without stops.
std::string stopsRange(const WeekSignContent& content);
// 'Mon 7 – Sun 13 Dec 2026'.
std::string dateRange(const CalendarDate& first, const CalendarDate& last);
std::string reachedCompleteLine(std::int64_t count);
std::string projectsLine(std::int64_t projects);
// 'a', 'a and b', 'a, b and c'.
std::string joined(const std::vector<std::string>& texts);
std::optional<std::string> creditLine(const std::vector<Person>& people, bool reviewed, bool approved,
                                      bool answered, bool showNames);
std::optional<std::string> creditLine(const std::vector<std::string>& names, bool reviewed, bool approved,
                                      bool answered, bool showNames);
std::optional<std::string> reviewedForOthers(std::int64_t count);
std::string fileName(const CalendarDate& firstDay);

// The catalogue's texts as the week sign's content takes them.
const WeekSignCopy& signCopy();

} // namespace kestrove::Copy::WeekSign
