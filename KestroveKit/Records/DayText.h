#pragma once

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kestrove {

namespace platform {
class Calendar;
}

// The one place that reads a day typed or stored as "YYYY-MM-DD" and shows it to people.
struct DayText {
    // Fixed English abbreviations, not the user's locale.
    static constexpr std::array<std::string_view, 12> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    // Blanks around are ignored (line breaks are not); four characters of year, one or two of
    // month and day; a real day of the Gregorian calendar.
    static std::optional<CalendarDate> parse(std::string_view text);
    // "%04d-%02d-%02d"; a year of five digits or more in full.
    static std::string compose(int year, int month, int day);
    static std::optional<std::string> normalized(std::string_view text);
    // When the day begins in the calendar's zone.
    static std::optional<Instant> date(std::string_view text, const platform::Calendar& calendar);
    // The day of an instant in the calendar's zone.
    static std::string text(Instant instant, const platform::Calendar& calendar);
    // "5 Jan 2027"; a text that is no day comes back unchanged.
    static std::string dayMonthYear(std::string_view text);
};

// What a date picker reports: a day chosen (as its text), or the day removed. Two texts of one
// day are different values.
struct CalendarDateChange {
    struct Set {
        std::string text;
        friend bool operator==(const Set&, const Set&) = default;
    };
    struct Clear {
        friend bool operator==(const Clear&, const Clear&) = default;
    };

    std::variant<Set, Clear> value;

    static CalendarDateChange set(std::string text) { return {Set{std::move(text)}}; }
    static CalendarDateChange clear() { return {Clear{}}; }

    friend bool operator==(const CalendarDateChange&, const CalendarDateChange&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::CalendarDateChange> {
    std::size_t operator()(const kestrove::CalendarDateChange& change) const noexcept;
};
