/*
 * Formats planned days and due-date wording. shortDate and longDate take a day's UTC start and
 * format it through a FormatStyle whose zone comes from dayCalendar, so both steps use the same
 * zone. With a zone behind UTC, midnight on 9 Nov would print as 8 Nov.
 */
#include "KestroveKit/Copy/CopyDates.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "Platform/DateFormatting.h"

namespace kestrove {

const platform::Calendar& Copy::Dates::dayCalendar()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const platform::Calendar shared = platform::Calendar::utc();
    return shared;
}

std::string Copy::Dates::britishDate(platform::Instant instant, std::string_view pattern,
                                     const platform::Calendar& calendar)
{
    return platform::formatDatePattern(instant, pattern, "en_GB", calendar.identifier());
}

std::string Copy::Dates::FormatStyle::format(platform::Instant instant, std::string_view skeleton) const
{
    return platform::formatDateSkeleton(instant, skeleton, locale, zoneId);
}

Copy::Dates::FormatStyle Copy::Dates::formatStyle(std::string_view locale)
{
    return {std::string(locale), dayCalendar().identifier()};
}

std::string Copy::Dates::shortDate(const CalendarDate& date, std::string_view locale)
{
    return formatStyle(locale).format(date.startUTC(), "MMMd");
}

std::string Copy::Dates::longDate(const CalendarDate& date, std::string_view locale)
{
    return formatStyle(locale).format(date.startUTC(), "yMMMd");
}

std::string Copy::Dates::dueText(const CalendarDate& due, const CalendarDate& today, std::string_view locale)
{
    // The tests run from past to future, so the last line only sees days after tomorrow.
    if (due < today) return "Past due" + std::string(dot) + shortDate(due, locale);
    if (due == today) return "Due today";
    if (due == today.addingDays(1)) return "Due tomorrow";
    return "Due " + shortDate(due, locale);
}

} // namespace kestrove
