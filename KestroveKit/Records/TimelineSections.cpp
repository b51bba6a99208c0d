/*
 * Builds the day sections of a project timeline and the marker between new and already read
 * entries. sections() filters, sorts newest first, splits by isNew and then groups each part by
 * calendar day. The grouping depends on that sort, and the ids and the hash depend on a section
 * being either a day or a marker.
 */
#include "KestroveKit/Records/ProjectTimeline.h"

#include "Platform/Calendar.h"

#include <algorithm>
#include <chrono>

namespace kestrove {

namespace {

bool passesStatus(const TimelineEntry& entry, TimelineStatusFilter filter)
{
    switch (filter) {
    case TimelineStatusFilter::everything: return true;
    case TimelineStatusFilter::inReview: return entry.status == TimelineEntry::Status::inReview;
    case TimelineStatusFilter::shipped: return entry.status == TimelineEntry::Status::complete;
    }
    // Reached only by a value outside the three enumerators, which then shows no entry.
    return false;
}

// An entry without credit matches no person, so choosing a person hides it.
bool credits(const TimelineEntry& entry, std::int64_t personId)
{
    return entry.credit
           && std::ranges::any_of(entry.credit->people, [personId](const Person& person) { return person.id == personId; });
}

// Entries already in page order, run together by the calendar day that holds them.
std::vector<TimelineDay> groupedIntoDays(const std::vector<TimelineEntry>& entries,
                                         const platform::Calendar& calendar, bool isNew)
{
    std::vector<TimelineDay> days;
    for (const TimelineEntry& entry : entries) {
        const Instant start = calendar.startOfDay(entry.completedAt);
        // Only the last opened day is compared, so unsorted entries would open the same day twice.
        // Entries completed at 09:00 and 17:00 on one date share a start and land in one day, the
        // small ones in a list of their own.
        if (days.empty() || days.back().day != start)
            days.push_back(TimelineDay{start, {}, {}, isNew});
        (entry.small ? days.back().small : days.back().entries).push_back(entry);
    }
    return days;
}

} // namespace

std::string TimelineDay::id() const
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count();
    // One calendar day can hold both new and read entries and then appears as two days; the suffix
    // keeps their ids apart.
    return std::to_string(seconds) + (isNew ? "-new" : "-read");
}

std::int64_t TimelineDay::inReviewCount() const
{
    // Small entries are kept in the other list and are not counted here or in sentBackCount.
    return std::ranges::count_if(entries, &TimelineEntry::isInReview);
}

std::int64_t TimelineDay::sentBackCount() const
{
    return std::ranges::count_if(entries,
                                 [](const TimelineEntry& entry) { return entry.status == TimelineEntry::Status::sentBack; });
}

std::string TimelineSection::id() const
{
    if (const TimelineDay* day = asDay())
        return "day-" + day->id();
    // A constant is enough because sections() adds at most one marker.
    return "marker";
}

std::optional<TimelineMarker> TimelineSection::asMarker() const
{
    if (const TimelineMarker* marker = std::get_if<TimelineMarker>(&content))
        return *marker;
    return std::nullopt;
}

std::vector<TimelineSection> ProjectTimeline::sections(const platform::Calendar& calendar,
                                                       std::optional<std::int64_t> personId,
                                                       TimelineStatusFilter filter) const
{
    std::vector<TimelineEntry> shown;
    for (const TimelineEntry& entry : entries)
        if ((!personId || credits(entry, *personId)) && passesStatus(entry, filter))
            shown.push_back(entry);
    std::ranges::stable_sort(shown, [](const TimelineEntry& a, const TimelineEntry& b) {
        if (a.completedAt != b.completedAt)
            return a.completedAt > b.completedAt;
        // The higher task id goes first on equal times, so the order does not depend on how the
        // entries arrived.
        return a.taskId > b.taskId;
    });

    std::vector<TimelineEntry> fresh;
    std::vector<TimelineEntry> seen;
    // Appending in turn keeps the sorted order inside both parts. The entries are moved out, so
    // shown must not be read after this loop.
    for (TimelineEntry& entry : shown)
        (isNew(entry) ? fresh : seen).push_back(std::move(entry));

    std::vector<TimelineSection> result;
    for (TimelineDay& day : groupedIntoDays(fresh, calendar, true))
        result.push_back(TimelineSection::day(std::move(day)));
    // Without a read time there is no line to draw: no marker is added and the seen part is left
    // out.
    if (!readAt)
        return result;
    // Tests the loaded entries, not the filtered ones: a filter that hides everything can still
    // leave a marker, an empty timeline gives no sections.
    if (entries.empty())
        return {};
    // Both tests also ignore the filter, so the marker can tell new entries that are hidden from
    // none at all. With two new entries filtered out, result is empty and anyNew is true, which
    // gives noneShownAbove.
    const bool anyNew = std::ranges::any_of(entries, [this](const TimelineEntry& entry) { return isNew(entry); });
    const bool allNew = std::ranges::all_of(entries, [this](const TimelineEntry& entry) { return isNew(entry); });
    // The line between new and seen then lies in a page not loaded yet.
    if (allNew && nextBefore)
        return result;

    const bool newShown = !result.empty();
    result.push_back(TimelineSection::marker(newShown ? TimelineMarker::newAbove
                                             : anyNew ? TimelineMarker::noneShownAbove
                                                      : TimelineMarker::upToDate));
    for (TimelineDay& day : groupedIntoDays(seen, calendar, false))
        result.push_back(TimelineSection::day(std::move(day)));
    return result;
}

} // namespace kestrove

std::size_t std::hash<kestrove::TimelineSection>::operator()(const kestrove::TimelineSection& section) const
{
    if (const kestrove::TimelineDay* day = section.asDay())
        return std::hash<kestrove::TimelineDay>{}(*day);
    // The marker is dereferenced unchecked, which relies on every section that is not a day
    // holding one.
    return std::hash<int>{}(static_cast<int>(*section.asMarker())) ^ 0x9e3779b97f4a7c15ULL;
}
