/*
 * Converts between day texts, calendar days and instants. Functions that take a text go through
 * parse, so they accept the same input, and those that write the numeric form share compose. The
 * hash at the end serves the date picker's change value.
 */
#include "KestroveKit/Records/DayText.h"

#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Calendar.h"

#include <cstdio>

namespace kestrove {

std::optional<CalendarDate> DayText::parse(std::string_view text) { return CalendarDate::fromText(text); }

std::string DayText::compose(int year, int month, int day)
{
    char buffer[48];
    // Three ints take at most 11 characters each, so with two dashes and the terminator 36 bytes
    // suffice; length therefore never passes the buffer's end.
    const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<std::string> DayText::normalized(std::string_view text)
{
    const auto day = parse(text);
    if (!day)
        return std::nullopt;
    // Pads what parse accepted: "2027-1-5" becomes "2027-01-05".
    return compose(day->year, day->month, day->day);
}

std::optional<Instant> DayText::date(std::string_view text, const platform::Calendar& calendar)
{
    const auto day = parse(text);
    if (!day)
        return std::nullopt;
    return calendar.instant(day->year, day->month, day->day);
}

std::string DayText::text(Instant instant, const platform::Calendar& calendar)
{
    const platform::LocalDateTime local = calendar.local(instant);
    return compose(local.year, local.month, local.day);
}

std::string DayText::dayMonthYear(std::string_view text)
{
    const auto day = parse(text);
    if (!day)
        return std::string(text);
    // parse yields only real days, so month - 1 stays within 0 to 11.
    return std::to_string(day->day) + " " + std::string(monthNames[static_cast<std::size_t>(day->month - 1)]) + " "
           + std::to_string(day->year);
}

} // namespace kestrove

std::size_t std::hash<kestrove::CalendarDateChange>::operator()(const kestrove::CalendarDateChange& change) const noexcept
{
    kestrove::Hasher hasher;
    if (const auto* set = std::get_if<kestrove::CalendarDateChange::Set>(&change.value)) {
        // The tag keeps a cleared day apart from a set day with an empty text.
        hasher.feed(0);
        hasher.feedBytes(set->text);
    } else {
        hasher.feed(1);
    }
    return static_cast<std::size_t>(hasher.result());
}
