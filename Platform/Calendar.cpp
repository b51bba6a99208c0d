/*
 * Converts between instants and civil local times in one time zone by driving ICU Gregorian
 * calendars. A Calendar holds a shared, read-only Zone whose serial finds the calling thread's own
 * ICU calendar, so conversions take no lock. local() and instant() are the two primitives; the day
 * and week operations split an instant into fields, shift the day number and reassemble it,
 * leaving month ends and clock changes to ICU. current() keeps one zone behind a mutex and
 * rebuilds it when the host's settings change.
 */
#include "Platform/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace kestrove::platform {

struct Calendar::Zone {
    std::unique_ptr<icu::TimeZone> timeZone;
    int firstWeekday = 2;
    // Names this zone to the calendars kept per thread; never reused, unlike an address.
    std::uint64_t serial = nextSerial();

    static std::uint64_t nextSerial()
    {
        // Incremented before it is returned, so the first zone gets 1 and 0 stays free to mark an
        // unused slot in calendarFor().
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
};

namespace {

// The calendar stays lenient, ICU's default; instant() depends on that when it is handed day 0 or
// day 32.
std::unique_ptr<icu::GregorianCalendar> makeCalendar(const icu::TimeZone& zone, int firstWeekday)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot make a calendar");
    // A pure Gregorian calendar all the way back, as the server's days are.
    calendar->setGregorianChange(-std::numeric_limits<double>::infinity(), status);
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    // With a one-hour gap at 02:00, the skipped 02:30 is read as 03:30. When an hour repeats,
    // 01:30 means its earlier occurrence.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}

// ICU calendars are not thread-safe, and making one reads the locale's week data each time; so
// each thread keeps the calendars of the last few zones it read. Every reading sets the time or
// clears the fields first, so nothing of an earlier reading is left in them.
icu::GregorianCalendar& calendarFor(const icu::TimeZone& zone, int firstWeekday, std::uint64_t serial)
{
    struct Kept {
        std::uint64_t serial = 0;
        std::unique_ptr<icu::GregorianCalendar> calendar;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local std::size_t next = 0;
    for (auto& entry : kept)
        if (entry.serial == serial && entry.calendar) return *entry.calendar;
    // Slots are reused in turn, so a fifth zone on a thread replaces the first. A returned
    // reference must therefore not be held across later lookups.
    auto& entry = kept[next];
    next = (next + 1) % kept.size();
    // Made before the serial is written: if this throws, the slot still pairs its old serial with
    // its old calendar.
    entry.calendar = makeCalendar(zone, firstWeekday);
    entry.serial = serial;
    return *entry.calendar;
}

// What the host's zone and the user's week are read from. While none of it changes, the zone
// read last still stands: ICU resolves the zone and the locale's week data afresh on each read.
struct HostSource {
    // Optional because an unset TZ and an empty one are different settings.
    std::optional<std::string> tz;
    std::string localtimeLink;
    struct stat localtime {};
    bool hasLocaltime = false;
    std::string locale;

    static HostSource now()
    {
        HostSource source;
        if (const char* tz = std::getenv("TZ")) source.tz = tz;
        std::array<char, 4096> link{};
        const auto length = ::readlink("/etc/localtime", link.data(), link.size() - 1);
        // readlink() writes no terminator, so the length bounds the text. It fails when the path
        // is no link, which leaves this empty.
        if (length > 0) source.localtimeLink.assign(link.data(), static_cast<std::size_t>(length));
        // stat() follows the link, so new data in the target file is noticed even when the link
        // text stays the same.
        source.hasLocaltime = ::stat("/etc/localtime", &source.localtime) == 0;
        source.locale = icu::Locale::getDefault().getName();
        return source;
    }

    bool operator==(const HostSource& other) const
    {
        const auto sameFile = [](const struct stat& a, const struct stat& b) {
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
                   a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
        };
        return tz == other.tz && localtimeLink == other.localtimeLink && hasLocaltime == other.hasLocaltime &&
               (!hasLocaltime || sameFile(localtime, other.localtime)) && locale == other.locale;
    }
};

UDate toUDate(Instant instant)
{
    using namespace std::chrono;
    // Rounds down, not toward zero: half a millisecond before 1970 becomes -1, not 0.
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
    // Flooring keeps the remainder from going negative before 1970: -0.25 s floors to -1 s and
    // leaves 0.75 s.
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
    // After instant() has set fields, getTime() is the step that resolves them into a time, so
    // that is where a failure to do so shows.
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
    static std::mutex guard;
    static std::optional<HostSource> readFrom;
    static std::shared_ptr<const Zone> read;
    // Captured before the zone is detected: if the host changes in between, the recorded source is
    // already outdated and the next call detects again.
    auto source = HostSource::now();
    const std::lock_guard lock(guard);
    // Sharing the same Zone keeps its serial, so the calendars threads have already made for it go
    // on being found.
    if (read && readFrom == source) return Calendar(read);
    auto zone = std::make_shared<Zone>();
    zone->timeZone.reset(icu::TimeZone::detectHostTimeZone());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> localeCalendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
    zone->firstWeekday = U_SUCCESS(status) ? static_cast<int>(localeCalendar->getFirstDayOfWeek(status)) : 2;
    // Monday stands in when the locale's calendar cannot be made or read, or its weekday is out of
    // range.
    if (U_FAILURE(status) || zone->firstWeekday < 1 || zone->firstWeekday > 7) zone->firstWeekday = 2;
    readFrom = std::move(source);
    // Calendars handed out earlier keep the previous Zone alive and do not follow the change.
    read = std::move(zone);
    return Calendar(read);
}

std::optional<Calendar> Calendar::zone(std::string_view ianaId, int firstWeekday)
{
    if (firstWeekday < 1 || firstWeekday > 7) return std::nullopt;
    auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
    std::unique_ptr<icu::TimeZone> timeZone(icu::TimeZone::createTimeZone(id));
    icu::UnicodeString resolved;
    timeZone->getID(resolved);
    // createTimeZone() answers an unrecognised name with the unknown zone, not with null, so the
    // resolved ID has to be checked.
    if (resolved == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
    auto zone = std::make_shared<Zone>();
    zone->timeZone = std::move(timeZone);
    zone->firstWeekday = firstWeekday;
    return Calendar(std::move(zone));
}

// This is ICU's ID, which may differ from the text passed to zone(): "GMT+3" reads back as
// "GMT+03:00".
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
    auto* calendar = &calendarFor(*zone_->timeZone, zone_->firstWeekday, zone_->serial);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(instant), status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot set a calendar time");
    LocalDateTime out;
    // The extended year needs no era: 1 BC is 0 and 2 BC is -1.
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
    auto* calendar = &calendarFor(*zone_->timeZone, zone_->firstWeekday, zone_->serial);
    // Drops the milliseconds and weekday left by an earlier reading, so the result falls on a
    // whole second and the date fields alone decide the day.
    calendar->clear();
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    // Out-of-range days roll over: January 32 is February 1, and March 0 is the last day of
    // February.
    calendar->set(UCAL_DATE, day);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    return fromUDate(timeOf(*calendar));
}

Instant Calendar::startOfDay(Instant instant) const
{
    auto day = local(instant);
    // Where a clock change skips midnight by an hour, the day starts at 01:00.
    return this->instant(day.year, day.month, day.day);
}

Instant Calendar::startOfWeek(Instant instant) const
{
    auto day = local(instant);
    // Adding 7 keeps the remainder from going negative: with weeks starting on Monday (2), a
    // Sunday (1) gives (1 - 2 + 7) % 7 = 6 days back, a Monday 0.
    int back = (day.weekday - zone_->firstWeekday + 7) % 7;
    return this->instant(day.year, day.month, day.day - back);
}

Instant Calendar::addingDays(Instant instant, int days) const
{
    auto time = local(instant);
    // Shifts the day number instead of adding 24-hour spans, so 09:00 stays 09:00 across a clock
    // change. instant() yields whole seconds, so the fraction is added back.
    return this->instant(time.year, time.month, time.day + days, time.hour, time.minute, time.second) +
           belowSecond(instant);
}

// Counts midnights crossed, not elapsed time: 23:59 to 00:01 the next day is 1. The result is
// negative when `to` falls on an earlier day.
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
