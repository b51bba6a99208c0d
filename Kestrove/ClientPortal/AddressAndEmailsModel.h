#pragma once

// What the "Address and emails" section shows of the stored e-mail settings.

#include "KestroveKit/Records/CompanyConcourse.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

struct WeeklyFace {
    // Only when the server sent a stored on/off value.
    bool showsSwitch = false;
    // The value on its way, else the stored one; a missing one counts as on.
    bool on = true;
    // A change on its way: the switch waits for it, keeping the keyboard that turned it.
    bool switchBusy = false;
    std::string note;

    friend bool operator==(const WeeklyFace&, const WeeklyFace&) = default;
};
WeeklyFace weeklyFace(const ConcourseEmails& emails, const std::optional<bool>& sendingWeeklyOn);

// The time-zone choices: the stored zone first, whatever it holds, then the known identifiers in
// plain ascending order, each once.
std::vector<std::string> zoneChoices(const std::string& stored, std::vector<std::string> known);
// The system's time-zone identifiers.
std::vector<std::string> knownTimeZones();

// A picker's shown text for a stored value; empty when it matches none of the choices.
std::string dayPickerText(std::int64_t day);
std::string timePickerText(const std::string& time);

} // namespace kestrove::app
