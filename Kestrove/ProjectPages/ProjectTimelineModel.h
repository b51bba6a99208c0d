#pragma once

// The decisions of a Project's timeline page and of its controls, as pure functions: which state
// shows, what the coming-next strip is given, the message over a list the filters emptied, the
// foot, the choices a load puts back, the texts of the day groups, marker row, empty state and
// summary line, the menus of the controls, and the text "Copy as text" writes.

#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Time.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove::app {

// The person and status choices of a timeline.
struct TimelineFilters {
    std::optional<std::int64_t> person;
    TimelineStatusFilter status = TimelineStatusFilter::everything;

    friend bool operator==(const TimelineFilters&, const TimelineFilters&) = default;
};

// A two-way binding to the choices the Project screen owns; after a write the owner tells the
// page and the controls to read them again.
struct TimelineChoices {
    std::function<TimelineFilters()> read;
    std::function<void(TimelineFilters)> write;
};

// ---- The page ---------------------------------------------------------------------------------

enum class TimelinePageState { loading, failed, loaded };
TimelinePageState timelinePageState(const ProjectTimeline* held, bool failed);
// A load failed only when it had no timeline and the store holds none (a held one still shows).
bool timelineLoadFailed(bool loaded, const ProjectTimeline* held);
// After a load: a person no longer credited, or a status filter while nothing is in review, goes
// back to its neutral value; nothing held resets both.
TimelineFilters choicesAfterLoad(const ProjectTimeline* held, TimelineFilters choices);

struct ComingNextStrip {
    std::vector<ComingNextItem> items;
    std::int64_t inReview = 0;
    std::int64_t inProgress = 0;
    // Tasks open from the strip (not for a guest).
    bool opensTasks = false;

    friend bool operator==(const ComingNextStrip&, const ComingNextStrip&) = default;
};
// None when no item is left for the chosen person.
std::optional<ComingNextStrip> comingNextStrip(const ProjectTimeline& timeline, std::optional<std::int64_t> person,
                                               std::optional<ProjectRole> role);

struct TimelineListMessage {
    std::string title;
    std::string detail;

    friend bool operator==(const TimelineListMessage&, const TimelineListMessage&) = default;
};
// Only when no section is a day and a status filter is chosen.
std::optional<TimelineListMessage> timelineListMessage(const std::vector<TimelineSection>& sections,
                                                       TimelineStatusFilter status);

// What stands at the end of the foot line.
enum class TimelineFootEnd { nothing, spinner, earlier };
TimelineFootEnd timelineFootEnd(const ProjectTimeline& timeline, bool loadingEarlier);

// Sharing for every day group when the timeline names a client.
std::optional<TimelineSharing> timelineSharing(std::int64_t projectId, const ProjectTimeline& timeline);

// The Timeline mode's one-line summary; empty without a timeline.
std::string timelineSummary(const ProjectTimeline* timeline, platform::Instant now, TimeReference reference,
                            std::string_view locale);

// ---- Rows -------------------------------------------------------------------------------------

struct DayGroupTexts {
    std::string stamp;
    std::string title;
    // Empty for a day with nothing countable.
    std::string counts;

    friend bool operator==(const DayGroupTexts&, const DayGroupTexts&) = default;
};
DayGroupTexts dayGroupTexts(const TimelineDay& day, platform::Instant now, const platform::Calendar& calendar);

struct MarkerRowTexts {
    std::string label;
    std::string sentence;

    friend bool operator==(const MarkerRowTexts&, const MarkerRowTexts&) = default;
};
MarkerRowTexts markerRowTexts(TimelineMarker marker, platform::Instant readAt, platform::Instant now,
                              const platform::Calendar& calendar, TimeReference reference, std::string_view locale);

// The note before "Open the Board": only while nothing is coming next and something is in
// progress or in Review.
std::optional<std::string> timelineEmptyNote(const ProjectTimeline& timeline);

// ---- Controls ---------------------------------------------------------------------------------

struct TimelineStatusItem {
    TimelineStatusFilter filter = TimelineStatusFilter::everything;
    std::string title;
    bool on = false;

    friend bool operator==(const TimelineStatusItem&, const TimelineStatusItem&) = default;
};
struct TimelineStatusMenu {
    std::string label;
    std::string symbol;
    std::vector<TimelineStatusItem> items;

    friend bool operator==(const TimelineStatusMenu&, const TimelineStatusMenu&) = default;
};

struct TimelinePersonItem {
    // None for "Everyone".
    std::optional<std::int64_t> id;
    std::string title;
    bool on = false;

    friend bool operator==(const TimelinePersonItem&, const TimelinePersonItem&) = default;
};
struct TimelinePersonMenu {
    // As it shows, a long name cut; and as it is heard, the name whole.
    std::string label;
    std::string heard;
    std::vector<TimelinePersonItem> items;

    friend bool operator==(const TimelinePersonMenu&, const TimelinePersonMenu&) = default;
};

struct TimelineControlsModel {
    // Nothing at all without a page with entries.
    bool shown = false;
    std::optional<TimelineStatusMenu> status;
    std::optional<TimelinePersonMenu> person;

    friend bool operator==(const TimelineControlsModel&, const TimelineControlsModel&) = default;
};
TimelineControlsModel timelineControlsModel(const ProjectTimeline* page, std::optional<ProjectRole> role,
                                            TimelineFilters choices);
// A name of more than 22 characters cut to 21, trailing blanks removed, and "…".
std::string personMenuLabel(std::string_view name);

// The days the page shows with these choices, as plain text; empty when there are none.
std::string timelineCopyText(const ProjectTimeline& page, const platform::Calendar& calendar,
                             TimelineFilters choices);

} // namespace kestrove::app
