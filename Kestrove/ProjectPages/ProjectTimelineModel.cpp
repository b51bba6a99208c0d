#include "Kestrove/ProjectPages/ProjectTimelineModel.h"

#include "KestroveKit/Copy/CopyTimeline.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

// ---- The page ---------------------------------------------------------------------------------

TimelinePageState timelinePageState(const ProjectTimeline* held, bool failed)
{
    if (held) return TimelinePageState::loaded;
    return failed ? TimelinePageState::failed : TimelinePageState::loading;
}

bool timelineLoadFailed(bool loaded, const ProjectTimeline* held)
{
    return !loaded && !held;
}

TimelineFilters choicesAfterLoad(const ProjectTimeline* held, TimelineFilters choices)
{
    if (choices.person) {
        bool credited = false;
        if (held) {
            const auto people = held->creditedPeople();
            credited = std::ranges::any_of(people, [&](const Person& person) { return person.id == *choices.person; });
        }
        if (!credited) choices.person.reset();
    }
    if (choices.status != TimelineStatusFilter::everything && (!held || !held->hasInReview()))
        choices.status = TimelineStatusFilter::everything;
    return choices;
}

std::optional<ComingNextStrip> comingNextStrip(const ProjectTimeline& timeline, std::optional<std::int64_t> person,
                                               std::optional<ProjectRole> role)
{
    ComingNextStrip strip;
    for (const ComingNextItem& item : timeline.comingNext)
        if (!person || (item.person && item.person->id == *person)) strip.items.push_back(item);
    if (strip.items.empty()) return std::nullopt;
    const auto inStage = [](const std::vector<ComingNextItem>& items, ComingNextItem::Stage stage) {
        return static_cast<std::int64_t>(
            std::ranges::count_if(items, [stage](const ComingNextItem& item) { return item.stage == stage; }));
    };
    const std::int64_t reviewFloor =
        !person && inStage(timeline.comingNext, ComingNextItem::Stage::review) > 0 ? timeline.inReviewCount : 0;
    const std::int64_t progressFloor = person ? 0 : timeline.inProgressCount;
    strip.inReview = std::max(inStage(strip.items, ComingNextItem::Stage::review), reviewFloor);
    strip.inProgress = std::max(inStage(strip.items, ComingNextItem::Stage::inProgress), progressFloor);
    strip.opensTasks = role != ProjectRole::guest;
    return strip;
}

std::optional<TimelineListMessage> timelineListMessage(const std::vector<TimelineSection>& sections,
                                                       TimelineStatusFilter status)
{
    if (std::ranges::any_of(sections, [](const TimelineSection& section) { return section.asDay() != nullptr; }))
        return std::nullopt;
    switch (status) {
    case TimelineStatusFilter::everything: return std::nullopt;
    case TimelineStatusFilter::inReview:
        return TimelineListMessage{std::string(Copy::Timeline::nothingInReview),
                                   std::string(Copy::Timeline::nothingInReviewNote)};
    case TimelineStatusFilter::shipped:
        return TimelineListMessage{std::string(Copy::Timeline::nothingShipped),
                                   std::string(Copy::Timeline::nothingShippedNote)};
    }
    return std::nullopt;
}

TimelineFootEnd timelineFootEnd(const ProjectTimeline& timeline, bool loadingEarlier)
{
    if (!timeline.hasEarlier()) return TimelineFootEnd::nothing;
    return loadingEarlier ? TimelineFootEnd::spinner : TimelineFootEnd::earlier;
}

std::optional<TimelineSharing> timelineSharing(std::int64_t projectId, const ProjectTimeline& timeline)
{
    if (!timeline.client) return std::nullopt;
    return TimelineSharing{projectId, *timeline.client};
}

std::string timelineSummary(const ProjectTimeline* timeline, platform::Instant now, TimeReference reference,
                            std::string_view locale)
{
    if (!timeline) return {};
    return Copy::Timeline::headline(*timeline, now, calendar(reference), reference, locale);
}

// ---- Rows -------------------------------------------------------------------------------------

DayGroupTexts dayGroupTexts(const TimelineDay& day, platform::Instant now, const platform::Calendar& calendar)
{
    return {Copy::Timeline::dayLabel(day.day, calendar),
            Copy::Timeline::dayName(day.day, now, calendar),
            Copy::Timeline::daySummary(static_cast<std::int64_t>(day.entries.size()),
                                       static_cast<std::int64_t>(day.small.size()), day.inReviewCount(),
                                       day.sentBackCount())};
}

MarkerRowTexts markerRowTexts(TimelineMarker marker, platform::Instant readAt, platform::Instant now,
                              const platform::Calendar& calendar, TimeReference reference, std::string_view locale)
{
    if (marker == TimelineMarker::upToDate)
        return {std::string(Copy::Timeline::upToDate),
                Copy::Timeline::upToDateLine(readAt, now, calendar, reference, locale)};
    return {std::string(Copy::Timeline::readUpToHere),
            Copy::Timeline::readMarkerLine(readAt, now, marker == TimelineMarker::newAbove, calendar, reference,
                                           locale)};
}

std::optional<std::string> timelineEmptyNote(const ProjectTimeline& timeline)
{
    if (!timeline.comingNext.empty()) return std::nullopt;
    return Copy::Timeline::emptyStateLine(timeline.inProgressCount, timeline.inReviewCount);
}

// ---- Controls ---------------------------------------------------------------------------------

std::string personMenuLabel(std::string_view name)
{
    if (platform::characterCount(name) <= 22) return std::string(name);
    auto kept = platform::characters(platform::prefixCharacters(name, 21));
    while (!kept.empty() && platform::isWhiteSpace(platform::decodeCharacter(kept.back(), 0).first,
                                                   platform::WhiteSpace::unicode))
        kept.pop_back();
    std::string label;
    for (const auto& character : kept) label += character;
    return label + "\u2026";
}

TimelineControlsModel timelineControlsModel(const ProjectTimeline* page, std::optional<ProjectRole> role,
                                            TimelineFilters choices)
{
    TimelineControlsModel model;
    if (!page || page->entries.empty()) return model;
    model.shown = true;
    if (page->hasInReview() || choices.status != TimelineStatusFilter::everything) {
        TimelineStatusMenu menu;
        menu.label = Copy::Timeline::filterLabel(choices.status);
        menu.symbol = choices.status == TimelineStatusFilter::inReview ? "eye" : "checklist";
        for (const auto filter :
             {TimelineStatusFilter::everything, TimelineStatusFilter::inReview, TimelineStatusFilter::shipped})
            menu.items.push_back({filter, Copy::Timeline::filterLabel(filter), filter == choices.status});
        model.status = std::move(menu);
    }
    const auto people = page->creditedPeople();
    if (role != ProjectRole::guest && !people.empty()) {
        TimelinePersonMenu menu;
        menu.label = std::string(Copy::Timeline::everyone);
        menu.heard = menu.label;
        menu.items.push_back({std::nullopt, std::string(Copy::Timeline::everyone), !choices.person});
        for (const Person& person : people) {
            const bool chosen = choices.person == person.id;
            if (chosen) {
                menu.label = personMenuLabel(person.name);
                menu.heard = person.name;
            }
            menu.items.push_back({person.id, person.name, chosen});
        }
        model.person = std::move(menu);
    }
    return model;
}

std::string timelineCopyText(const ProjectTimeline& page, const platform::Calendar& calendar,
                             TimelineFilters choices)
{
    std::vector<TimelineDay> days;
    for (const TimelineSection& section : page.sections(calendar, choices.person, choices.status))
        if (const TimelineDay* day = section.asDay()) days.push_back(*day);
    return Copy::Timeline::plainText(days, calendar);
}

} // namespace kestrove::app
