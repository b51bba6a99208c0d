#pragma once

#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Locale-aware formatting of dates, numbers and lists. Locales are ICU/POSIX identifiers
// ("en_GB", "en_US", "en_US_POSIX"); zones are IANA identifiers ("Europe/London", "UTC").
// An unknown zone formats as UTC. Every function is safe to call from any thread.
namespace kestrove::platform {

// The user's locale (LC_ALL, LC_TIME or LANG, else "en_US_POSIX"), as an ICU identifier.
std::string userLocale();
// The user's time zone (TZ, else the system's), as Calendar::current() uses it.
std::string currentZoneIdentifier();
bool isKnownZone(std::string_view zoneId);

// A skeleton names the fields and widths ("EEEdMMM", "jmm"); the locale orders them and adds
// its punctuation. Gregorian calendar.
std::string formatDateSkeleton(Instant instant, std::string_view skeleton, std::string_view locale,
                               std::string_view zoneId);
// A fixed pattern ("HH:mm", "d MMM yyyy"), used exactly as written.
std::string formatDatePattern(Instant instant, std::string_view pattern, std::string_view locale,
                              std::string_view zoneId);

// Grouped decimal digits in the locale ("1,234" in en_US, and under C, a reader's locale too),
// between the given fraction widths.
std::string formatNumber(double value, std::string_view locale, int minFractionDigits = 0,
                         int maxFractionDigits = 0);
// An amount in an ISO 4217 currency ("$1,234.50" for USD in en_US). Without fraction widths
// the currency's own are used.
std::string formatCurrency(double amount, std::string_view currencyCode, std::string_view locale,
                           std::optional<int> fractionDigits = std::nullopt);
// How a relative date writes its units: "2 hr. ago" or "2 hours ago".
enum class RelativeUnits { abbreviated, wide };
// The instant relative to `now` in the locale's short style, naming the nearest unit's neighbours
// where the language has words for them ("yesterday", "last week", "in 2 hr."); the largest unit
// of at least one whole step is used.
std::string formatRelativeDate(Instant instant, Instant now, std::string_view locale,
                               RelativeUnits units = RelativeUnits::abbreviated);
// "a, b and c" as the locale joins a list.
std::string joinList(const std::vector<std::string>& items, std::string_view locale);

// The zone's short name at the instant ("BST", "CET", "EST") as the locale knows it; nullopt
// where the locale has no abbreviation for the zone or the zone is unknown.
std::optional<std::string> zoneAbbreviation(Instant instant, std::string_view zoneId,
                                            std::string_view locale = "en_GB");
// The abbreviation the C library's local time gives for the instant in the process's own zone.
std::optional<std::string> systemZoneAbbreviation(Instant instant);

} // namespace kestrove::platform
