#pragma once

// What the Friday line decided about offering the week sign, per company and local day, for the
// running app only: never written to disk. Touched only on the main thread, so it has no lock.

#include "KestroveKit/Records/CalendarDate.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>

namespace kestrove::app::WeekSignOffers {

struct Key {
    std::int64_t company = 0;
    CalendarDate day;

    friend bool operator==(const Key&, const Key&) = default;
};

// A no is asked again after this long; a yes holds for the whole day.
inline constexpr auto noLasts = std::chrono::seconds(1800);

// The remembered decision for the company and day, as of `now`; none when nothing is remembered
// or the no has lapsed.
std::optional<bool> recall(std::int64_t company, const CalendarDate& day, platform::Instant now);

// Remembers the decision at `now`. Every entry of another day goes; other companies' entries of
// the same day stay.
void remember(bool decision, std::int64_t company, const CalendarDate& day, platform::Instant now);

// Forgets everything, as a new process starts (tests).
void forgetAll();

} // namespace kestrove::app::WeekSignOffers
