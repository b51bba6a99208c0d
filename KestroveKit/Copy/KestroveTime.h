#pragma once

#include "KestroveKit/Wire/StringEnum.h"
#include "Platform/Calendar.h"
#include "Platform/Time.h"

#include <string>
#include <string_view>
#include <utility>

// How clock times and dates are shown: in the user's zone, or in UTC marked "Z". Zones are IANA
// identifiers (platform::currentZoneIdentifier() for the user's), locales ICU identifiers
// (platform::userLocale() for the user's).
namespace kestrove {

// Kept in the preferences under "timeReference" by its raw value.
KESTROVE_STRING_ENUM(TimeReference, (local, "local"), (zulu, "zulu"));

// zulu: the shared Gregorian calendar in UTC; local: the user's current calendar.
platform::Calendar calendar(TimeReference reference);

namespace ZuluTime {
// "09:05Z".
std::string text(platform::Instant instant);
} // namespace ZuluTime

namespace LocalTime {
// The locale's hour (with its day period where it uses one) and minutes: "9:05 AM" in en_US,
// "09:05" in en_GB. Narrow no-break spaces become plain spaces.
std::string text(platform::Instant instant, std::string_view zoneId, std::string_view locale);
} // namespace LocalTime

namespace KestroveTime {

std::string clock(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                  std::string_view locale);
// "Mon 3 Mar · 09:05Z" or, locally, "Mon 3 Mar · 9:05 AM" (field order as the locale writes it).
std::string dateTime(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                     std::string_view locale);
std::string zuluDateTime(platform::Instant instant, std::string_view locale);
// Two-digit 24-hour hours and minutes for the split-flap clock: {"21", "05"}.
std::pair<std::string, std::string> clockDigits(platform::Instant instant, TimeReference reference,
                                                std::string_view zoneId);
// "Zulu · UTC" or "Local time · BST", drawn in capitals.
std::string caption(platform::Instant instant, TimeReference reference, std::string_view zoneId);
// The zone's short name at the instant ("BST", "CET"), else its identifier.
std::string zoneLabel(platform::Instant instant, std::string_view zoneId);

} // namespace KestroveTime
} // namespace kestrove
