/*
 * Turns instants, numbers, amounts and lists into text for a locale through ICU. The skeleton and
 * pattern functions share one process-wide cache behind a mutex: a skeleton is resolved to a
 * pattern by the locale's generator, then pattern, locale and zone together select a formatter.
 * The number, currency, relative and list functions build their formatter on each call and take no
 * lock; they return an empty string when ICU cannot make it. Zone abbreviations come either from
 * ICU's names or from the C library.
 */
#include "Platform/DateFormatting.h"

#include "Platform/Calendar.h"

#include <unicode/currunit.h>
#include <unicode/decimfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace kestrove::platform {

namespace {

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// icu::Locale reads a terminated string, which a string_view need not be, hence the copy.
icu::Locale locale(std::string_view id) { return icu::Locale(std::string(id).c_str()); }

// The C locale is English for the words and numbers a person reads: ICU takes "C" for its root
// locale, which has no plural rules ("1 hours ago"), and "en_US_POSIX" for a machine's, which
// groups no digits ("5860").
std::string_view readersLocale(std::string_view id)
{
    const bool plain = id == "C" || id == "POSIX" || id == "en_US_POSIX";
    return plain ? std::string_view("en_US") : id;
}

UDate toUDate(Instant instant)
{
    using namespace std::chrono;
    // Rounds down, so instants before 1970 go to the earlier millisecond.
    return static_cast<UDate>(floor<milliseconds>(instant.time_since_epoch()).count());
}

// Falls back to GMT for a name ICU does not recognise. A caller that has to tell the two apart
// checks isKnownZone() first, as zoneAbbreviation() does.
std::unique_ptr<icu::TimeZone> zoneFor(std::string_view zoneId)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicode(zoneId)));
    icu::UnicodeString resolved;
    zone->getID(resolved);
    if (resolved == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) zone.reset(icu::TimeZone::getGMT()->clone());
    return zone;
}

// ICU formatters are costly to build and not safe to share between threads unguarded: one
// cache of each, behind one lock.
struct FormatterCache {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    // Keyed by skeleton and locale; the zone plays no part in choosing a pattern.
    std::map<std::tuple<std::string, std::string>, icu::UnicodeString> bestPatterns;
    // Keyed by pattern, locale and zone, in that order.
    std::map<std::tuple<std::string, std::string, std::string>, std::unique_ptr<icu::SimpleDateFormat>> dateFormats;
};

FormatterCache& cache()
{
    static FormatterCache shared;
    return shared;
}

// Called with the cache locked.
icu::SimpleDateFormat& dateFormat(FormatterCache& c, const icu::UnicodeString& pattern, std::string_view localeId,
                                  std::string_view zoneId)
{
    // The returned reference outlasts later insertions, since the map owns the formatter through a
    // pointer, but it may be used only while the lock is held.
    auto key = std::make_tuple(utf8(pattern), std::string(localeId), std::string(zoneId));
    auto found = c.dateFormats.find(key);
    if (found != c.dateFormats.end()) return *found->second;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = locale(localeId);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
    // The root locale stands in when no formatter can be made for the requested one.
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(pattern, icu::Locale::getRoot(), status);
    }
    // The calendar of the locale could be another; the catalogue's dates are Gregorian.
    status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(*zoneFor(zoneId), loc, status);
    // If the Gregorian calendar cannot be made, the formatter keeps the one its locale gave it.
    if (U_SUCCESS(status)) format->adoptCalendar(calendar.release());
    // Set after the calendar, because adopting a calendar replaces the zone along with it.
    format->adoptTimeZone(zoneFor(zoneId).release());
    // Stored under the locale and zone asked for, even when a fallback took their place, so the
    // fallback is not worked out again.
    return *c.dateFormats.emplace(std::move(key), std::move(format)).first->second;
}

} // namespace

std::string userLocale()
{
    // POSIX precedence: LC_ALL overrides LC_TIME, which overrides LANG. An empty variable counts
    // as unset.
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string id(value);
        // Cuts the encoding and modifier: "de_DE.UTF-8" becomes "de_DE". This comes before the
        // test below so that "C.UTF-8" is recognised as "C".
        if (auto dot = id.find_first_of(".@"); dot != std::string::npos) id.resize(dot);
        if (id == "C" || id == "POSIX") return "en_US_POSIX";
        return id;
    }
    return "en_US_POSIX";
}

std::string currentZoneIdentifier() { return Calendar::current().identifier(); }

bool isKnownZone(std::string_view zoneId)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(unicode(zoneId)));
    icu::UnicodeString resolved;
    zone->getID(resolved);
    // Custom offsets such as "GMT+3" count as known too, since ICU builds a zone for them.
    return resolved != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

// A skeleton names the wanted fields and the locale decides their order and punctuation: "yMMMd"
// becomes "MMM d, y" in en_US and "d. MMM y" in de_DE.
std::string formatDateSkeleton(Instant instant, std::string_view skeleton, std::string_view localeId,
                               std::string_view zoneId)
{
    FormatterCache& c = cache();
    std::lock_guard lock(c.mutex);
    auto patternKey = std::make_tuple(std::string(skeleton), std::string(localeId));
    auto found = c.bestPatterns.find(patternKey);
    if (found == c.bestPatterns.end()) {
        auto generator = c.generators.find(std::string(localeId));
        if (generator == c.generators.end()) {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::DateTimePatternGenerator> made(
                icu::DateTimePatternGenerator::createInstance(locale(localeId), status));
            // Nothing is stored on failure, so the next call tries again.
            if (U_FAILURE(status)) return {};
            generator = c.generators.emplace(std::string(localeId), std::move(made)).first;
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString pattern = generator->second->getBestPattern(unicode(skeleton), status);
        if (U_FAILURE(status)) return {};
        found = c.bestPatterns.emplace(std::move(patternKey), pattern).first;
    }
    icu::UnicodeString out;
    // The lock must last through format(), which works in the formatter's own calendar.
    dateFormat(c, found->second, localeId, zoneId).format(toUDate(instant), out);
    return utf8(out);
}

std::string formatDatePattern(Instant instant, std::string_view pattern, std::string_view localeId,
                              std::string_view zoneId)
{
    FormatterCache& c = cache();
    std::lock_guard lock(c.mutex);
    icu::UnicodeString out;
    // The caller's pattern fixes order and punctuation; the locale supplies the words. An
    // identical pattern found through a skeleton shares this formatter.
    dateFormat(c, unicode(pattern), localeId, zoneId).format(toUDate(instant), out);
    return utf8(out);
}

std::string formatNumber(double value, std::string_view localeId, int minFractionDigits, int maxFractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(locale(readersLocale(localeId)), status));
    if (U_FAILURE(status)) return {};
    format->setMinimumFractionDigits(minFractionDigits);
    // The minimum wins over a smaller maximum: 2 and 0 give two digits.
    format->setMaximumFractionDigits(std::max(minFractionDigits, maxFractionDigits));
    // Ties go to the even digit: without fraction digits, 2.5 gives 2 and 3.5 gives 4.
    format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString out;
    format->format(value, out);
    return utf8(out);
}

std::string formatCurrency(double amount, std::string_view currencyCode, std::string_view localeId,
                           std::optional<int> fractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(locale(localeId), status));
    if (U_FAILURE(status)) return {};
    icu::UnicodeString code = unicode(currencyCode);
    // setCurrency() reads a zero-terminated UTF-16 code, hence the terminated buffer.
    format->setCurrency(code.getTerminatedBuffer(), status);
    // Left unset, the currency's own digits apply, such as two for USD and none for JPY.
    if (fractionDigits) {
        format->setMinimumFractionDigits(*fractionDigits);
        format->setMaximumFractionDigits(*fractionDigits);
    }
    format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString out;
    format->format(amount, out);
    return utf8(out);
}

std::string formatRelativeDate(Instant instant, Instant now, std::string_view localeId, RelativeUnits units)
{
    using namespace std::chrono;
    // Negative for the past; the sign carries through to the wording.
    const double seconds = duration<double>(instant - now).count();
    const double distance = std::abs(seconds);
    struct Step {
        double length;
        URelativeDateTimeUnit unit;
    };
    // Must run from longest to shortest, since the loop takes the first length that fits. Months
    // count as 30 days and years as 365, so 364 days ago reads as 12 months.
    static constexpr Step steps[] = {
        {365.0 * 86400, UDAT_REL_UNIT_YEAR}, {30.0 * 86400, UDAT_REL_UNIT_MONTH}, {7.0 * 86400, UDAT_REL_UNIT_WEEK},
        {86400, UDAT_REL_UNIT_DAY},         {3600, UDAT_REL_UNIT_HOUR},          {60, UDAT_REL_UNIT_MINUTE},
    };
    double amount = std::trunc(seconds);
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Step& step : steps)
        if (distance >= step.length) {
            // Truncates toward zero, so a distance is not overstated: 90 minutes ago is -5400 /
            // 3600 = -1.5, which becomes -1 hour.
            amount = std::trunc(seconds / step.length);
            unit = step.unit;
            break;
        }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter format(locale(readersLocale(localeId)), nullptr,
                                          units == RelativeUnits::wide ? UDAT_STYLE_LONG : UDAT_STYLE_SHORT,
                                          UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    // format() prefers words to numbers where the locale has them, so -1 day in English is
    // "yesterday" and 0 seconds is "now".
    format.format(amount, unit, out, status);
    return U_FAILURE(status) ? std::string() : utf8(out);
}

std::string joinList(const std::vector<std::string>& items, std::string_view localeId)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> format(icu::ListFormatter::createInstance(locale(localeId), status));
    if (U_FAILURE(status)) return {};
    std::vector<icu::UnicodeString> texts;
    texts.reserve(items.size());
    for (const auto& item : items) texts.push_back(unicode(item));
    icu::UnicodeString out;
    // The locale supplies separators and the final conjunction, as in "A, B, and C" for en_US. An
    // empty list gives an empty text.
    format->format(texts.data(), static_cast<int32_t>(texts.size()), out, status);
    return U_FAILURE(status) ? std::string() : utf8(out);
}

std::optional<std::string> zoneAbbreviation(Instant instant, std::string_view zoneId, std::string_view localeId)
{
    // Has to come first, because zoneFor() would turn an unknown name into GMT and yield a
    // misleading abbreviation.
    if (!isKnownZone(zoneId)) return std::nullopt;
    auto zone = zoneFor(zoneId);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZoneNames> names(icu::TimeZoneNames::createInstance(locale(localeId), status));
    if (U_FAILURE(status)) return std::nullopt;
    int32_t rawOffset = 0;
    int32_t dstOffset = 0;
    // The false says the time is UTC, not local wall time. A nonzero daylight part selects the
    // daylight name below.
    zone->getOffset(toUDate(instant), false, rawOffset, dstOffset, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString canonical;
    // Names are filed under canonical IDs, so an alias such as "US/Pacific" is first mapped to
    // "America/Los_Angeles".
    icu::TimeZone::getCanonicalID(unicode(zoneId), canonical, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString name;
    names->getDisplayName(canonical, dstOffset != 0 ? UTZNM_SHORT_DAYLIGHT : UTZNM_SHORT_STANDARD,
                          toUDate(instant), name);
    // ICU has short names only where a locale commonly uses them; elsewhere the caller gets
    // nullopt.
    if (name.isBogus() || name.isEmpty()) return std::nullopt;
    return utf8(name);
}

std::optional<std::string> systemZoneAbbreviation(Instant instant)
{
    using namespace std::chrono;
    std::time_t seconds = static_cast<std::time_t>(duration_cast<std::chrono::seconds>(instant.time_since_epoch()).count());
    // localtime_r() is not required to read TZ itself, so the setting is loaded here.
    tzset();
    std::tm broken{};
    if (localtime_r(&seconds, &broken) == nullptr || broken.tm_zone == nullptr || *broken.tm_zone == '\0')
        return std::nullopt;
    // tm_zone points into storage the C library owns, so the text is copied out.
    return std::string(broken.tm_zone);
}

} // namespace kestrove::platform
