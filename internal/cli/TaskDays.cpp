// Calendar days of the Task commands: planned dates, due notes and relative days.
#include "internal/cli/App.h"
#include "internal/cli/Tasks.h"

#include "Platform/Text.h"

#include <array>
#include <charconv>
#include <ctime>

namespace kestrove::cli::taskdays {

namespace {

constexpr std::array<const char*, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> weekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. Division rounds
    // towards zero, so negative years are shifted by 399 first to round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March. The 153 days of five months in a row give the 31 and 30 day pattern: 1
    // March gives 0 and 1 January gives 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era 4 and
    // doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil. Day 0 gives era 4, yoe 369, doy 306 and mp 10, which is 1 January,
// and the last line adds the year back for January and February: 369 + 1600 + 1 = 1970.
Day civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Day{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

std::int64_t serial(const Day& day)
{
    return daysFromCivil(day.year, day.month, day.day);
}

// 0 for Sunday.
int weekday(const Day& day)
{
    const std::int64_t days = serial(day);
    // Day 0 was a Thursday, which is 4, and 11 is 4 plus a week to keep the sum positive for days
    // before 1970. Day -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

// Returns -1 at the first character that isn't a digit, a sign included. There is no overflow
// check, so it suits short text such as the two and four digits readDay passes.
int digits(std::string_view text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string Day::text() const
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

// Goes through the day number, so month and year ends take care of themselves: 2026-12-31 plus 1
// is 2027-01-01. A negative count goes back.
Day Day::next(int days) const
{
    return civilFromDays(serial(*this) + days);
}

// The same instant can fall on different days in UTC and local time, so utc has to match the way
// the times beside it are shown.
Day dayOf(platform::Instant instant, bool utc)
{
    const std::time_t clock = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(instant));
    std::tm parts{};
    if (utc) ::gmtime_r(&clock, &parts);
    else ::localtime_r(&clock, &parts);
    return Day{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::optional<Day> readDay(std::string_view text)
{
    // The length is tested first, which makes the fixed positions read here and below valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = digits(text.substr(0, 4));
    const int month = digits(text.substr(5, 2));
    const int day = digits(text.substr(8, 2));
    if (year < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const Day candidate{year, month, day};
    // Days past the month's end (2026-02-30) are no date.
    if (civilFromDays(serial(candidate)) != candidate) return std::nullopt;
    return candidate;
}

Day parseDay(std::string_view text, const Day& today)
{
    // Case and blanks around the text don't matter. The words are resolved against the today
    // passed in, so the caller chooses which clock and zone count.
    const std::string word = platform::lowercased(platform::trimmed(text));
    if (word == "today") return today;
    if (word == "tomorrow") return today.next(1);
    if (word == "yesterday") return today.next(-1);
    if (auto day = readDay(word)) return *day;
    throw usageError("Give the day as 2026-11-20, today or yesterday.");
}

// Makes "Fri 20 Nov" from 2026-11-20, with the year added when today lies in another one. Text
// that isn't a date comes back unchanged.
std::string dayHeading(std::string_view day, std::string_view today)
{
    const auto date = readDay(day);
    if (!date) return std::string(day);
    std::string heading = std::string(weekdayNames[static_cast<std::size_t>(weekday(*date))]).substr(0, 3) + " " +
                          std::to_string(date->day) + " " + monthNames[static_cast<std::size_t>(date->month - 1)];
    const auto todayDate = readDay(today);
    if (todayDate && todayDate->year != date->year) heading += " " + std::to_string(date->year);
    if (day == today) heading += " · today";
    return heading;
}

std::string since(const ui::IO& io, platform::Instant time)
{
    const Day now = dayOf(io.now(), io.Zulu);
    const Day then = dayOf(time, io.Zulu);
    // Counts calendar days, not spans of 24 hours: something from 23:50 is "yesterday" at 00:10.
    // Both days are taken in the same zone, or the difference could be off by one.
    const std::int64_t days = serial(now) - serial(then);
    // Today gives the clock time, and so does a time in the future.
    if (days <= 0) return io.Clock(time);
    if (days == 1) return "yesterday";
    // Stops at 6 because a week ago has the same weekday name as today and would mislead.
    if (days <= 6) return weekdayNames[static_cast<std::size_t>(weekday(then))];
    return io.Day(time);
}

} // namespace kestrove::cli::taskdays
