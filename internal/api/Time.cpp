/*
 * Converts moments between the platform clock, RFC 3339 text and one stored form: whole UTC
 * seconds since 1970, a nanosecond part and an offset. FromInstant and Parse fill that form, while
 * Instant and Format read it. The nanosecond part is 0 to 999,999,999 and counts forward even
 * before 1970, which the comparisons of Time rely on. The offset does not change the moment: Parse
 * subtracts it to reach UTC, and Format adds it back before splitting off the day. daysFromCivil
 * and civilFromDays do the calendar arithmetic and undo each other.
 */
#include "internal/api/Time.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace kestrove::api {

namespace {

constexpr std::int64_t nanosPerSecond = 1'000'000'000;

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // The year is counted from March, so the leap day comes last: 2024-02-29 belongs to year 2023
    // here.
    year -= month <= 2;
    // Division truncates towards zero, so 399 is taken off first to round down. January of year 0
    // becomes year -1, and (-1 - 399) / 400 gives era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // With months counted from March as 0, (153 * m + 2) / 5 is the number of days before month m:
    // 0 for March, 31 for April, 61 for May.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01,
    // which therefore comes out as 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days so that dividing by 365 gives the year. On the era's last day,
    // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year, so the year that began in March goes
    // up by one.
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

bool isLeap(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned daysIn(unsigned month, std::int64_t year)
{
    static constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table; Parse checks that before calling.
    return month == 2 && isLeap(year) ? 29 : lengths[month - 1];
}

// `count` digits at `at`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

Time Time::FromInstant(platform::Instant instant, int offsetSeconds)
{
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
    std::int64_t seconds = nanos / nanosPerSecond;
    std::int64_t rest = nanos % nanosPerSecond;
    // Division truncates towards zero, so a moment before 1970 can leave a negative rest. One
    // nanosecond before 1970 becomes second -1 with 999,999,999 nanoseconds.
    if (rest < 0) {
        rest += nanosPerSecond;
        --seconds;
    }
    Time time;
    time.seconds_ = seconds;
    time.nanos_ = static_cast<std::int32_t>(rest);
    time.offset_ = offsetSeconds;
    return time;
}

std::optional<Time> Time::Parse(std::string_view text)
{
    // 2006-01-02T15:04:05
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // A character that is not a digit makes digits return -1, which the lower bounds below turn
    // into nullopt.
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return std::nullopt;
    if (static_cast<unsigned>(day) > daysIn(static_cast<unsigned>(month), year)) return std::nullopt;

    std::size_t at = 19;
    std::int64_t nanos = 0;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == start) return std::nullopt;
        // Digits past the ninth are dropped.
        std::int64_t scale = nanosPerSecond;
        // Each digit is worth a tenth of the one before: ".25" gives 2 * 100,000,000 + 5 *
        // 10,000,000 = 250,000,000.
        for (std::size_t i = start; i < at && i < start + 9; ++i) {
            scale /= 10;
            nanos += (text[i] - '0') * scale;
        }
    }

    int offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int offsetHours = digits(text, at + 1, 2);
        const int offsetMinutes = digits(text, at + 4, 2);
        // The length test comes first so that text[at + 3] is not read past the end; digits has
        // checked its own bounds already.
        if (at + 6 > text.size() || text[at + 3] != ':' || offsetHours < 0 || offsetHours > 23 ||
            offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offset = (offsetHours * 3600 + offsetMinutes * 60) * (text[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the zone makes the whole text invalid.
    if (at != text.size()) return std::nullopt;

    Time time;
    time.seconds_ = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                    hour * 3600 + minute * 60 + second - offset;
    time.nanos_ = static_cast<std::int32_t>(nanos);
    time.offset_ = offset;
    return time;
}

platform::Instant Time::Instant() const
{
    using Nanos = std::chrono::nanoseconds;
    // The margin of one second leaves room to add nanos_ without overflowing 64 bits.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / nanosPerSecond - 1;
    if (seconds_ > limit) return platform::Instant(std::chrono::duration_cast<platform::Instant::duration>(Nanos::max()));
    if (seconds_ < -limit) return platform::Instant(std::chrono::duration_cast<platform::Instant::duration>(Nanos::min()));
    return platform::Instant(
        std::chrono::duration_cast<platform::Instant::duration>(Nanos(seconds_ * nanosPerSecond + nanos_)));
}

std::string Time::Format() const
{
    const std::int64_t local = seconds_ + offset_;
    std::int64_t days = local / 86400;
    std::int64_t secondOfDay = local % 86400;
    // Rounds down before 1970: second -1 becomes day -1, second 86399, which prints as 23:59:59 on
    // 1969-12-31.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    const Civil civil = civilFromDays(days);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(civil.year),
                  civil.month, civil.day, static_cast<long long>(secondOfDay / 3600),
                  static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60));
    std::string text = buffer;
    if (nanos_ != 0) {
        // Nine padded digits keep the leading zeros: 5,000,000 gives ".005000000", then ".005".
        // The trimming stops at a digit because nanos_ is not 0.
        std::snprintf(buffer, sizeof buffer, ".%09d", static_cast<int>(nanos_));
        std::string fraction = buffer;
        while (fraction.back() == '0') fraction.pop_back();
        text += fraction;
    }
    if (offset_ == 0) {
        text += 'Z';
    } else {
        // The sign is printed on its own, so the division and remainder work on a positive number:
        // -12600 gives "-03:30".
        const int magnitude = offset_ < 0 ? -offset_ : offset_;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset_ < 0 ? '-' : '+', magnitude / 3600,
                      magnitude / 60 % 60);
        text += buffer;
    }
    return text;
}

} // namespace kestrove::api
