#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace kestrove::platform {

using Instant = std::chrono::system_clock::time_point;

// Reads "2026-03-01T09:30:00Z", "2026-03-01T09:30:00.123456+01:00", "...-0530": seconds
// required, a fraction of any length (digits beyond the clock's precision are dropped),
// upper-case 'T' and 'Z' only, a zone required. Invalid dates, hour 24, leap second 60,
// trailing text and instants the clock cannot hold give nullopt.
std::optional<Instant> parseISO8601(std::string_view text);

// UTC with milliseconds: "2026-03-01T09:30:00.000Z". Sub-millisecond parts are dropped
// toward the past, so instants before 1970 read right.
std::string formatISO8601(Instant instant);

// The time of day as the user knows it; injectable so tests fix it.
class WallClock {
public:
    virtual ~WallClock();
    virtual Instant now() const = 0;
};

class SystemWallClock : public WallClock {
public:
    Instant now() const override;
};

// A wall clock that moves only when told; safe to use from several threads.
class FixedWallClock : public WallClock {
public:
    explicit FixedWallClock(Instant instant);
    Instant now() const override;
    void set(Instant instant);
    void advance(std::chrono::system_clock::duration by);

private:
    mutable std::mutex mutex_;
    Instant now_;
};

// A monotonic clock that keeps counting while the machine sleeps.
struct ContinuousClock {
    using rep = std::int64_t;
    using period = std::nano;
    using duration = std::chrono::duration<rep, period>;
    using time_point = std::chrono::time_point<ContinuousClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

} // namespace kestrove::platform
