#include "Platform/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrove::platform {

struct Calendar::Zone {
    std::unique_ptr<icu::TimeZone> timeZone;
    int firstWeekday = 2;
};

namespace {

// ICU calendars are not thread-safe; each reading makes its own from the shared zone.
std::unique_ptr<icu::GregorianCalendar> calendarFor(const icu::TimeZone& zone, int firstWeekday)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot make a calendar");
    // A pure Gregorian calendar all the way back, as the server's days are.
    calendar->setGregorianChange(-std::numeric_limits<double>::infinity(), status);
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

UDate toUDate(Instant instant)
{
    using namespace std::chrono;
    return static_cast<UDate>(floor<milliseconds>(instant.time_since_epoch()).count());
}

Instant fromUDate(UDate date)
{
    using namespace std::chrono;
    return Instant(duration_cast<Instant::duration>(milliseconds(static_cast<std::int64_t>(std::floor(date)))));
}

// The part of the instant below a whole second, which local times leave out.
Instant::duration belowSecond(Instant instant)
{
    using namespace std::chrono;
    return instant - floor<seconds>(instant);
}

int field(icu::Calendar& calendar, UCalendarDateFields which)
{
    UErrorCode status = U_ZERO_ERROR;
    int value = calendar.get(which, status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot read a calendar field");
    return value;
}

UDate timeOf(icu::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    UDate date = calendar.getTime(status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot read a calendar time");
    return date;
}

} // namespace

Calendar::Calendar(std::shared_ptr<const Zone> zone) : zone_(std::move(zone)) {}

Calendar Calendar::utc()
{
    static const Calendar shared = [] {
        auto zone = std::make_shared<Zone>();
        zone->timeZone.reset(icu::TimeZone::getGMT()->clone());
        zone->firstWeekday = 2;
        return Calendar(std::move(zone));
    }();
    return shared;
}

Calendar Calendar::current()
{
    auto zone = std::make_shared<Zone>();
    zone->timeZone.reset(icu::TimeZone::detectHostTimeZone());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> localeCalendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
    zone->firstWeekday = U_SUCCESS(status) ? static_cast<int>(localeCalendar->getFirstDayOfWeek(status)) : 2;
    if (U_FAILURE(status) || zone->firstWeekday < 1 || zone->firstWeekday > 7) zone->firstWeekday = 2;
    return Calendar(std::move(zone));
}

std::optional<Calendar> Calendar::zone(std::string_view ianaId, int firstWeekday)
{
    if (firstWeekday < 1 || firstWeekday > 7) return std::nullopt;
    auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
    std::unique_ptr<icu::TimeZone> timeZone(icu::TimeZone::createTimeZone(id));
    icu::UnicodeString resolved;
    timeZone->getID(resolved);
    if (resolved == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
    auto zone = std::make_shared<Zone>();
    zone->timeZone = std::move(timeZone);
    zone->firstWeekday = firstWeekday;
    return Calendar(std::move(zone));
}

std::string Calendar::identifier() const
{
    icu::UnicodeString id;
    zone_->timeZone->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

int Calendar::firstWeekday() const { return zone_->firstWeekday; }

LocalDateTime Calendar::local(Instant instant) const
{
    auto calendar = calendarFor(*zone_->timeZone, zone_->firstWeekday);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(instant), status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot set a calendar time");
    LocalDateTime out;
    out.year = field(*calendar, UCAL_EXTENDED_YEAR);
    out.month = field(*calendar, UCAL_MONTH) + 1;
    out.day = field(*calendar, UCAL_DATE);
    out.hour = field(*calendar, UCAL_HOUR_OF_DAY);
    out.minute = field(*calendar, UCAL_MINUTE);
    out.second = field(*calendar, UCAL_SECOND);
    out.weekday = field(*calendar, UCAL_DAY_OF_WEEK);
    return out;
}

Instant Calendar::instant(int year, int month, int day, int hour, int minute, int second) const
{
    auto calendar = calendarFor(*zone_->timeZone, zone_->firstWeekday);
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    return fromUDate(timeOf(*calendar));
}

Instant Calendar::startOfDay(Instant instant) const
{
    auto day = local(instant);
    return this->instant(day.year, day.month, day.day);
}

Instant Calendar::startOfWeek(Instant instant) const
{
    auto day = local(instant);
    int back = (day.weekday - zone_->firstWeekday + 7) % 7;
    return this->instant(day.year, day.month, day.day - back);
}

Instant Calendar::addingDays(Instant instant, int days) const
{
    auto time = local(instant);
    return this->instant(time.year, time.month, time.day + days, time.hour, time.minute, time.second) +
           belowSecond(instant);
}

int Calendar::daysBetween(Instant from, Instant to) const
{
    auto a = local(from);
    auto b = local(to);
    // Noon UTC of each civil day: a day count free of zone offsets.
    auto utcNoon = [](const LocalDateTime& d) {
        return Calendar::utc().instant(d.year, d.month, d.day, 12);
    };
    auto span = utcNoon(b) - utcNoon(a);
    return static_cast<int>(std::chrono::round<std::chrono::days>(span).count());
}

} // namespace kestrove::platform
