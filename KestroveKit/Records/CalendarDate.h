#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove {

// A day without a time of day or a zone, as the server sends dates ("2026-11-24"). Every value
// made by `make` or read from text is a real day of the Gregorian calendar. Day arithmetic runs
// in that calendar in UTC, which gives the same answer for a given day in every zone.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // None when the three do not name a real day (31 April, month 13).
    static std::optional<CalendarDate> make(int year, int month, int day) noexcept;
    // Strict "YYYY-MM-DD": exactly 4, 2 and 2 characters, each an optional "+" and digits.
    static std::optional<CalendarDate> parse(std::string_view text);
    // Lenient reading of typed or stored values: blanks and tabs around are ignored, month and
    // day may have 1 or 2 characters ("2026-1-5").
    static std::optional<CalendarDate> fromText(std::string_view text);
    // The day of an instant in UTC.
    static CalendarDate fromInstantUTC(Instant instant) noexcept;

    // False only for values built field by field that name no real day.
    bool isValid() const noexcept;

    // "%04d-%02d-%02d"; a year of five digits or more is written in full.
    std::string text() const;
    // When the day begins in UTC; the distant past for a day the clock cannot hold or no real day.
    Instant startUTC() const noexcept;
    // An invalid day comes back unchanged.
    CalendarDate addingDays(int days) const noexcept;
    // Whole days from this day to `other`; negative when `other` is earlier; 0 with an invalid day.
    int daysUntil(const CalendarDate& other) const noexcept;
    // 1 for Sunday through 7 for Saturday.
    int weekday() const noexcept;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
    friend std::strong_ordering operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// Travels as one JSON text in the "YYYY-MM-DD" form; a text that is no day fails the record with
// "Expected a date such as 2026-11-24, found <text>".
template <>
struct JSONCoding<CalendarDate> {
    static CalendarDate decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const CalendarDate& date);
    static void feedHash(Hasher& hasher, const CalendarDate& date) noexcept
    {
        hasher.feed(static_cast<std::uint64_t>(date.year));
        hasher.feed(static_cast<std::uint64_t>(date.month));
        hasher.feed(static_cast<std::uint64_t>(date.day));
    }
};

} // namespace kestrove

template <>
struct std::hash<kestrove::CalendarDate> {
    std::size_t operator()(const kestrove::CalendarDate& date) const noexcept
    {
        kestrove::Hasher hasher;
        kestrove::JSONCoding<kestrove::CalendarDate>::feedHash(hasher, date);
        return static_cast<std::size_t>(hasher.result());
    }
};
