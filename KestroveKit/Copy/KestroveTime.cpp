/*
 * Formats an instant either in UTC, with the clock put together by hand so that it reads the same
 * in every locale, or in a given zone through the platform's locale-aware formatter. The
 * KestroveTime functions choose between the two by TimeReference, and for zulu they ignore the
 * zone they are given. Date and clock are formatted separately and joined with Copy::dot. Nothing
 * is stored between calls.
 */
#include "KestroveKit/Copy/KestroveTime.h"

#include "KestroveKit/Copy/Copy.h"
#include "Platform/DateFormatting.h"

#include <cstdio>

namespace kestrove {

namespace {

std::string twoDigits(int value)
{
    char buffer[16];
    // Pads but never cuts: 5 gives '05' and 123 stays '123'. Sixteen bytes hold any 32-bit int
    // with its sign and closing null.
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

std::string withPlainSpaces(std::string text)
{
    static constexpr std::string_view narrowNoBreakSpace = "\u202F";
    // The character takes three bytes in UTF-8 and the blank one, so the text shrinks. Searching
    // again from the same place still finds one that follows directly.
    for (auto at = text.find(narrowNoBreakSpace); at != std::string::npos; at = text.find(narrowNoBreakSpace, at))
        text.replace(at, narrowNoBreakSpace.size(), " ");
    return text;
}

std::string dateFields(platform::Instant instant, std::string_view zoneId, std::string_view locale)
{
    return platform::formatDateSkeleton(instant, "EEEdMMM", locale, zoneId);
}

} // namespace

platform::Calendar calendar(TimeReference reference)
{
    return reference == TimeReference::zulu ? platform::Calendar::utc() : platform::Calendar::current();
}

std::string ZuluTime::text(platform::Instant instant)
{
    const auto time = platform::Calendar::utc().local(instant);
    return twoDigits(time.hour) + ":" + twoDigits(time.minute) + "Z";
}

std::string LocalTime::text(platform::Instant instant, std::string_view zoneId, std::string_view locale)
{
    return withPlainSpaces(platform::formatDateSkeleton(instant, "jmm", locale, zoneId));
}

std::string KestroveTime::clock(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                                std::string_view locale)
{
    return reference == TimeReference::zulu ? ZuluTime::text(instant) : LocalTime::text(instant, zoneId, locale);
}

std::string KestroveTime::zuluDateTime(platform::Instant instant, std::string_view locale)
{
    // The date must be taken in UTC like the clock, since the day can differ: 00:30 on 4 March in
    // a zone one hour ahead is 23:30Z on 3 March.
    return dateFields(instant, "UTC", locale) + std::string(Copy::dot) + ZuluTime::text(instant);
}

std::string KestroveTime::dateTime(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                                   std::string_view locale)
{
    if (reference == TimeReference::zulu) return zuluDateTime(instant, locale);
    return dateFields(instant, zoneId, locale) + std::string(Copy::dot) + LocalTime::text(instant, zoneId, locale);
}

std::pair<std::string, std::string> KestroveTime::clockDigits(platform::Instant instant, TimeReference reference,
                                                              std::string_view zoneId)
{
    platform::LocalDateTime time;
    if (reference == TimeReference::zulu) {
        time = platform::Calendar::utc().local(instant);
    } else if (auto zone = platform::Calendar::zone(zoneId)) {
        time = zone->local(instant);
    } else {
        // A zone the platform does not know falls back to UTC, so there are digits to show for any
        // zoneId.
        time = platform::Calendar::utc().local(instant);
    }
    return {twoDigits(time.hour), twoDigits(time.minute)};
}

std::string KestroveTime::caption(platform::Instant instant, TimeReference reference, std::string_view zoneId)
{
    if (reference == TimeReference::zulu) return "Zulu \u00B7 UTC";
    return "Local time \u00B7 " + zoneLabel(instant, zoneId);
}

std::string KestroveTime::zoneLabel(platform::Instant instant, std::string_view zoneId)
{
    // The system is asked only about the user's current zone. If it has no abbreviation, control
    // falls through to the locale lookups below.
    if (zoneId == platform::currentZoneIdentifier())
        if (auto name = platform::systemZoneAbbreviation(instant)) return *name;
    // British English knows the European abbreviations, American English the American ones.
    for (std::string_view locale : {"en_GB", "en_US"})
        if (auto name = platform::zoneAbbreviation(instant, zoneId, locale)) return *name;
    return std::string(zoneId);
}

} // namespace kestrove
