/*
 * Reads, checks and prints calendar days and does arithmetic on them. Text goes through one reader
 * that splits it at the hyphens, checks the lengths and digits and lets make decide whether the
 * day exists. Arithmetic turns a day into a count of days since 1970 and back, so month lengths
 * and leap years are left to chrono. The fields are public and can be set to anything, so several
 * methods check validity before they count.
 */
#include "KestroveKit/Records/CalendarDate.h"

#include "Platform/Text.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace kestrove {
namespace {

using std::chrono::sys_days;

// Expects a real day: chrono gives no dependable count for a month outside 1 to 12.
sys_days daysOf(const CalendarDate& date) noexcept
{
    return sys_days(std::chrono::year(date.year) / std::chrono::month(static_cast<unsigned>(date.month))
                    / std::chrono::day(static_cast<unsigned>(date.day)));
}

CalendarDate fromDays(sys_days days) noexcept
{
    // Chrono's month and day convert only to unsigned, hence the double casts below.
    const std::chrono::year_month_day ymd(days);
    return CalendarDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::vector<std::string_view> piecesAtHyphens(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hyphen = text.find('-', start);
        // The rest after the last hyphen is kept even when empty, so "2026-11-" gives three pieces
        // and is refused later for its length. A leading minus gives an empty first piece, so no
        // negative year can be read.
        pieces.push_back(text.substr(start, hyphen == std::string_view::npos ? std::string_view::npos : hyphen - start));
        if (hyphen == std::string_view::npos)
            return pieces;
        start = hyphen + 1;
    }
}

// An optional "+" and at least one decimal digit, nothing else. Pieces are at most 4 long, so
// no overflow is possible.
std::optional<int> decimal(std::string_view piece)
{
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    // Catches a lone "+", which has no digits left.
    if (piece.empty())
        return std::nullopt;
    int value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // For "+026" the value runs 0, 2, 26.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<CalendarDate> read(std::string_view text, std::size_t shortestPart)
{
    const auto pieces = piecesAtHyphens(text);
    if (pieces.size() != 3)
        return std::nullopt;
    // Characters are counted, not bytes; digits outside ASCII can pass this test but are refused
    // by decimal.
    if (platform::characterCount(pieces[0]) != 4)
        return std::nullopt;
    for (std::size_t i = 1; i < 3; ++i) {
        const std::size_t length = platform::characterCount(pieces[i]);
        if (length < shortestPart || length > 2)
            return std::nullopt;
    }
    const auto year = decimal(pieces[0]);
    const auto month = decimal(pieces[1]);
    const auto day = decimal(pieces[2]);
    if (!year || !month || !day)
        return std::nullopt;
    return CalendarDate::make(*year, *month, *day);
}

} // namespace

std::optional<CalendarDate> CalendarDate::make(int year, int month, int day) noexcept
{
    // The range is tested on the plain integers first, because chrono's types store small numbers
    // and an outsized value could wrap round to a valid one.
    if (year < static_cast<int>(std::chrono::year::min()) || year > static_cast<int>(std::chrono::year::max())
        || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const std::chrono::year_month_day ymd(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day)));
    // Refuses days the month lacks: 2026-02-29 fails here, 2024-02-29 passes.
    if (!ymd.ok())
        return std::nullopt;
    return CalendarDate{year, month, day};
}

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) { return read(text, 2); }

std::optional<CalendarDate> CalendarDate::fromText(std::string_view text)
{
    const std::string inner = platform::trimmed(text, platform::WhiteSpace::horizontal);
    return read(inner, 1);
}

CalendarDate CalendarDate::fromInstantUTC(Instant instant) noexcept
{
    // Floor rounds towards the past, so one second before 1970 falls on 1969-12-31; plain
    // truncation would give 1970-01-01.
    return fromDays(std::chrono::floor<std::chrono::days>(instant));
}

std::string CalendarDate::text() const
{
    // Large enough for any field values: three ints of up to 11 characters, two hyphens and the
    // final zero make 36.
    char buffer[48];
    const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool CalendarDate::isValid() const noexcept { return make(year, month, day).has_value(); }

Instant CalendarDate::startUTC() const noexcept
{
    if (!isValid())
        return Instant::min();
    using Days = std::chrono::duration<double, std::chrono::days::period>;
    // The comparison is made in fractional days, before the cast to the clock's own unit, as that
    // cast could overflow for a far-off day.
    const auto days = daysOf(*this).time_since_epoch();
    // The clock's range is narrower than the calendar's: days beyond it begin in the distant past.
    if (Days(days) < std::chrono::duration_cast<Days>(Instant::min().time_since_epoch())
        || Days(days) > std::chrono::duration_cast<Days>(Instant::max().time_since_epoch()))
        return Instant::min();
    return Instant(std::chrono::duration_cast<Instant::duration>(days));
}

CalendarDate CalendarDate::addingDays(int days) const noexcept
{
    if (!isValid())
        return *this;
    // Counting in days carries over month ends: 2026-01-31 plus 1 is 2026-02-01.
    return fromDays(daysOf(*this) + std::chrono::days(days));
}

int CalendarDate::daysUntil(const CalendarDate& other) const noexcept
{
    if (!isValid() || !other.isValid())
        return 0;
    return static_cast<int>((daysOf(other) - daysOf(*this)).count());
}

int CalendarDate::weekday() const noexcept
{
    // Chrono counts from 0 for Sunday; 1970-01-01, a Thursday, is 4 there and 5 here.
    return static_cast<int>(std::chrono::weekday(daysOf(*this)).c_encoding()) + 1;
}

CalendarDate JSONCoding<CalendarDate>::decode(const JSONValue& value, const CodingPath& path)
{
    const std::string& text = coding::decodeString(value, path);
    // The strict form is required here, so "2026-1-5" fails although fromText accepts it.
    if (auto date = CalendarDate::parse(text))
        return *date;
    coding::throwDataCorrupted(path, "Expected a date such as 2026-11-24, found " + text);
}

JSONValue JSONCoding<CalendarDate>::encode(const CalendarDate& date) { return JSONValue(date.text()); }

} // namespace kestrove
