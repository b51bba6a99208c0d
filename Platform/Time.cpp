/*
 * Converts between ISO 8601 text and system clock instants and implements the clocks. Parsing runs
 * a forward-only cursor over the text, checks the fields, subtracts the zone offset to reach UTC
 * and refuses what the clock cannot represent. Formatting writes UTC with millisecond precision,
 * so finer parts do not survive a round trip. The adjustable wall clock guards its instant with a
 * mutex, while the continuous clock reads a monotonic system clock that keeps counting during
 * sleep.
 */
#include "Platform/Time.h"

#include <cstdio>
#include <ctime>

namespace kestrove::platform {
namespace {

using namespace std::chrono;

// A cursor that only moves forward. A failed read may already have consumed some digits, so
// callers give up instead of trying another form.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }

    bool literal(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::optional<char> peek() const
    {
        if (pos_ < text_.size())
            return text_[pos_];
        return std::nullopt;
    }

    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int k = 0; k < count; ++k) {
            if (pos_ >= text_.size() || !isDigit(text_[pos_]))
                return std::nullopt;
            value = value * 10 + (text_[pos_++] - '0');
        }
        return value;
    }

    // One or more digits read as a fraction of a second, kept to the nanosecond.
    std::optional<nanoseconds> fraction()
    {
        std::int64_t value = 0;
        int kept = 0;
        const std::size_t start = pos_;
        for (; pos_ < text_.size() && isDigit(text_[pos_]); ++pos_) {
            // Digits after the ninth are consumed but dropped, which truncates and keeps value
            // below one second. Shorter fractions are scaled up afterwards: "5" becomes
            // 500,000,000 ns.
            if (kept < 9) {
                value = value * 10 + (text_[pos_] - '0');
                ++kept;
            }
        }
        if (pos_ == start)
            return std::nullopt;
        for (; kept < 9; ++kept)
            value *= 10;
        return nanoseconds(value);
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Offset east of UTC: "Z", "+hh:mm" or "+hhmm".
std::optional<seconds> zoneOffset(Reader& in)
{
    if (in.literal('Z'))
        return seconds(0);
    int sign = 0;
    if (in.literal('+'))
        sign = 1;
    else if (in.literal('-'))
        sign = -1;
    else
        return std::nullopt;
    const auto hours = in.digits(2);
    if (!hours)
        return std::nullopt;
    // The result is ignored because the colon is optional.
    in.literal(':');
    const auto minutes = in.digits(2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    // The sign covers hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600 seconds.
    return seconds(sign * (*hours * 3600 + *minutes * 60));
}

} // namespace

std::optional<Instant> parseISO8601(std::string_view text)
{
    Reader in(text);
    const auto y = in.digits(4);
    if (!y || !in.literal('-'))
        return std::nullopt;
    const auto mo = in.digits(2);
    if (!mo || !in.literal('-'))
        return std::nullopt;
    const auto d = in.digits(2);
    if (!d || !in.literal('T'))
        return std::nullopt;
    const auto h = in.digits(2);
    if (!h || !in.literal(':'))
        return std::nullopt;
    const auto mi = in.digits(2);
    if (!mi || !in.literal(':'))
        return std::nullopt;
    const auto s = in.digits(2);
    if (!s)
        return std::nullopt;
    nanoseconds fraction{0};
    if (in.literal('.')) {
        const auto f = in.fraction();
        if (!f)
            return std::nullopt;
        fraction = *f;
    }
    const auto offset = zoneOffset(in);
    if (!offset || !in.atEnd())
        return std::nullopt;

    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                              day{static_cast<unsigned>(*d)}};
    // Two digits can still form an impossible field, such as month 13 or 30 February, so the date
    // is checked before its conversion to days. A seconds value of 60 is refused, leap seconds
    // included.
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;

    // Local time is ahead of UTC by the offset, hence the subtraction: 2024-01-01T01:30:00+02:00
    // is 23:30 UTC on 31 December 2023. Working in whole seconds leaves room for every four-digit
    // year before the range check.
    const seconds whole = sys_days(date).time_since_epoch() + hours(*h) + minutes(*mi)
        + seconds(*s) - *offset;
    // libstdc++ keeps the system clock in 64-bit nanoseconds (years 1677 to 2262):
    // refuse what it cannot hold rather than overflow.
    const auto earliest = ceil<seconds>(Instant::min().time_since_epoch());
    // The latest whole second is itself refused, so adding a fraction of up to 0.999999999 s below
    // cannot pass the maximum.
    const auto latest = floor<seconds>(Instant::max().time_since_epoch());
    if (whole < earliest || whole >= latest)
        return std::nullopt;
    return Instant(duration_cast<Instant::duration>(whole))
        + duration_cast<Instant::duration>(fraction);
}

std::string formatISO8601(Instant instant)
{
    // floor rounds toward the past, also before 1970: one millisecond before the epoch falls on
    // day -1 and prints as 1969-12-31T23:59:59.999Z. Truncating toward zero would leave a negative
    // time of day.
    const auto ms = floor<milliseconds>(instant);
    const auto dayStart = floor<days>(ms);
    const year_month_day date(dayStart);
    const hh_mm_ss<milliseconds> time(ms - dayStart);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()),
                  static_cast<int>(time.subseconds().count()));
    return buffer;
}

WallClock::~WallClock() = default;

Instant SystemWallClock::now() const { return std::chrono::system_clock::now(); }

FixedWallClock::FixedWallClock(Instant instant) : now_(instant) {}

Instant FixedWallClock::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void FixedWallClock::set(Instant instant)
{
    std::lock_guard lock(mutex_);
    now_ = instant;
}

void FixedWallClock::advance(std::chrono::system_clock::duration by)
{
    // The addition reads and writes now_ under a single lock, so concurrent calls all take effect.
    // A negative duration moves the clock back.
    std::lock_guard lock(mutex_);
    now_ += by;
}

ContinuousClock::time_point ContinuousClock::now() noexcept
{
#if defined(CLOCK_BOOTTIME)
    constexpr clockid_t id = CLOCK_BOOTTIME; // Linux: monotonic, counts suspend
#elif defined(__APPLE__)
    constexpr clockid_t id = CLOCK_MONOTONIC; // Darwin's monotonic clock counts sleep
#else
#error "ContinuousClock needs a monotonic clock that counts sleep"
#endif
    timespec ts{};
    clock_gettime(id, &ts);
    // Seconds are widened to rep before multiplying, so the product is not computed in a narrower
    // time_t. A reading of 2 s and 5 ns gives 2,000,000,005.
    return time_point(duration(static_cast<rep>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
}

} // namespace kestrove::platform
