#pragma once

#include "Platform/Time.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrove::platform {

struct LocalDateTime {
    int year = 0;
    int month = 0;   // 1 ... 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // 1 = Sunday ... 7 = Saturday

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Days and weeks in one time zone. Injected wherever a day boundary matters, so tests
// pin the zone instead of depending on the machine's.
class Calendar {
public:
    static Calendar utc(); // weeks start on Monday
    // The user's zone (TZ, else the system's) and the first weekday of the user's locale.
    static Calendar current();
    // nullopt for a zone name the time-zone database does not know.
    static std::optional<Calendar> zone(std::string_view ianaId, int firstWeekday = 2);

    std::string identifier() const;
    int firstWeekday() const; // 1 = Sunday, 2 = Monday

    LocalDateTime local(Instant instant) const;
    // A local time skipped by a clock change moves forward by the change.
    Instant instant(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;
    Instant startOfDay(Instant instant) const;
    Instant startOfWeek(Instant instant) const;
    // The same local time, days later (or earlier for a negative count).
    Instant addingDays(Instant instant, int days) const;
    // Calendar days from the day holding `from` to the day holding `to`.
    int daysBetween(Instant from, Instant to) const;

private:
    struct Zone;
    explicit Calendar(std::shared_ptr<const Zone> zone);
    std::shared_ptr<const Zone> zone_;
};

} // namespace kestrove::platform
