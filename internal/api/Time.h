#pragma once

#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::api {

// A moment as the server sends it: an RFC 3339 text with its own offset from UTC. The default
// value is the zero time (0001-01-01T00:00:00Z), which an absent or null key leaves.
class Time {
public:
    Time() = default;
    // The moment in UTC, or at `offsetSeconds` east of UTC.
    static Time FromInstant(platform::Instant instant, int offsetSeconds = 0);
    // "2006-01-02T15:04:05Z07:00" with an optional fraction after "." or ","; "Z" or an offset
    // of hours and minutes. nullopt for anything else.
    static std::optional<Time> Parse(std::string_view text);

    bool IsZero() const { return seconds_ == zeroSeconds && nanos_ == 0; }
    // Clamped to what the system clock can hold (about the years 1678 to 2262).
    platform::Instant Instant() const;
    std::int64_t Unix() const { return seconds_; }
    int Nanosecond() const { return nanos_; }
    int Offset() const { return offset_; }  // seconds east of UTC, as the text gave it

    // RFC 3339 with the fraction's trailing zeros removed, at the moment's own offset ("Z" for 0).
    std::string Format() const;

    // The same moment, whatever the offsets (== also compares the offsets).
    bool Equal(const Time& other) const { return seconds_ == other.seconds_ && nanos_ == other.nanos_; }
    bool Before(const Time& other) const
    {
        return seconds_ < other.seconds_ || (seconds_ == other.seconds_ && nanos_ < other.nanos_);
    }
    bool After(const Time& other) const { return other.Before(*this); }

    bool operator==(const Time&) const = default;

private:
    static constexpr std::int64_t zeroSeconds = -62135596800;  // 0001-01-01T00:00:00Z
    std::int64_t seconds_ = zeroSeconds;  // since 1970 in UTC
    std::int32_t nanos_ = 0;
    std::int32_t offset_ = 0;
};

} // namespace kestrove::api
