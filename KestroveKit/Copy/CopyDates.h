#pragma once

#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <string>
#include <string_view>

namespace kestrove {

struct CalendarDate;

// Planned days have no time of day: they are formatted in UTC so they never move with the
// user's zone.
namespace Copy::Dates {

inline constexpr std::string_view calendar = "Calendar";
inline constexpr std::string_view pastDue = "Past due";
inline constexpr std::string_view today = "Today";
inline constexpr std::string_view dates = "Dates";
inline constexpr std::string_view startDate = "Start date";
inline constexpr std::string_view dueDate = "Due date";
inline constexpr std::string_view completed = "Completed";
inline constexpr std::string_view notSet = "Not set";
inline constexpr std::string_view set = "Set";
inline constexpr std::string_view clear = "Clear";
// The calendar's arrows that turn its month.
inline constexpr std::string_view previousMonth = "Previous month";
inline constexpr std::string_view nextMonth = "Next month";
inline constexpr std::string_view plannedDatesMoveNothing =
    "Planned dates move nothing. A Task is never held back by them.";
inline constexpr std::string_view dueBeforeStart = "The due date can't be before the start date.";
// A date button's help starts with one of these, then the row's label in lower case.
inline constexpr std::string_view setThe = "Set the ";
inline constexpr std::string_view changeThe = "Change the ";
// After "Clear": the clear button's help, then the row's label in lower case.
inline constexpr std::string_view the = " the ";
inline constexpr std::string_view pastDueHint = "Set a new date, or complete the Task. The date moves nothing by itself.";

// The Gregorian calendar in UTC.
const platform::Calendar& dayCalendar();

// An instant in a fixed ICU pattern ("EEE d MMM") with British names, in the calendar's zone.
std::string britishDate(platform::Instant instant, std::string_view pattern, const platform::Calendar& calendar);

// The area's date format: a locale, in the day calendar's zone.
struct FormatStyle {
    std::string locale;
    std::string zoneId;
    // The fields a skeleton names ("MMMd"), ordered as the locale orders them.
    std::string format(platform::Instant instant, std::string_view skeleton) const;
};
FormatStyle formatStyle(std::string_view locale);

// "9 Nov" in en_GB, "Nov 9" in en_US.
std::string shortDate(const CalendarDate& date, std::string_view locale);
// "9 Nov 2026" in en_GB, "Nov 9, 2026" in en_US.
std::string longDate(const CalendarDate& date, std::string_view locale);
// "Past due · 9 Nov", "Due today", "Due tomorrow", "Due 12 Nov".
std::string dueText(const CalendarDate& due, const CalendarDate& today, std::string_view locale);

} // namespace Copy::Dates
} // namespace kestrove
