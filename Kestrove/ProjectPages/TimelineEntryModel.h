#pragma once

// What a timeline entry, its sharing controls, its facts, its "How to try it" box and a day's
// small fixes show, decided from their inputs alone.

#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ProjectTimeline.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove::app {

struct TimelineEntryInputs;

// ---- Status line ----------------------------------------------------------------------------------

struct StatusTagLook {
    std::string text;
    ThemedColor ink;
    friend bool operator==(const StatusTagLook&, const StatusTagLook&) = default;
};
// None for a complete entry.
std::optional<StatusTagLook> statusTagLook(TimelineEntry::Status status);

// "Since 3:04 PM" in Review, else the clock alone; Zulu as "15:04Z".
std::string timelineClockText(const TimelineEntry& entry, const platform::Calendar& calendar,
                              TimeReference reference, std::string_view locale);

// ---- Sharing controls ---------------------------------------------------------------------------

enum class TimelineShareForm {
    // The shared-with-client marker and "Stop sharing".
    marker,
    // An entry's "Share with <client>" button.
    shareButton,
    // A small fix's "Share as maintenance" link.
    maintenanceLink,
};

struct TimelineShareLook {
    TimelineShareForm form = TimelineShareForm::shareButton;
    std::string client;
    // The marker's.
    Instant sharedAt{};
    std::optional<std::vector<std::string>> seenBy;
    // Its stop-sharing request runs: Stop sharing waits, busy.
    bool stopBusy = false;
    // The button's or the link's words, and what assistive technologies hear.
    std::string title;
    std::string spokenTitle;
    bool primary = false;
    friend bool operator==(const TimelineShareLook&, const TimelineShareLook&) = default;
};
TimelineShareLook entryShareLook(const TimelineShare& share, const TimelineSharing& sharing,
                                 std::string_view identifier, bool stopping);
// A small fix's marker never says who has seen it.
TimelineShareLook smallFixShareLook(const TimelineShare& share, const TimelineSharing& sharing,
                                    std::string_view identifier, bool stopping);

// ---- Worth knowing and how to try it ------------------------------------------------------------

struct TimelineFactLook {
    bool warning = false;
    // Drawn semibold in the attention colour: the first sentence of a warning, or all of it.
    std::string lead;
    // The rest, in the regular weight; after the lead and a space when both are present.
    std::string rest;
    friend bool operator==(const TimelineFactLook&, const TimelineFactLook&) = default;
};
TimelineFactLook timelineFactLook(const std::string& fact);

struct HowToTryLook {
    // "Edited ·" or "Written with this entry ·".
    std::string note;
    // The note as heard: the dot before "Edit" is drawn, not said.
    std::string spokenNote;
    // "1.", "2." ... beside each step.
    std::vector<std::string> numbers;
    std::vector<std::string> steps;
    std::optional<std::string> address;
    friend bool operator==(const HowToTryLook&, const HowToTryLook&) = default;
};
HowToTryLook howToTryLook(const TimelineShare& share);

// ---- The entry ------------------------------------------------------------------------------------

enum class TimelineVisual { none, picture, code };

struct TimelineEntryLook {
    std::optional<StatusTagLook> tag;
    std::string clock;
    // "waiting on you" and the "Review" button.
    bool waitsOnYou = false;
    std::string reviewSpoken;
    std::string headline;
    // A button that opens the Task when the entry is credited; selectable text otherwise.
    bool headlineOpensTask = false;
    std::string openTaskSpoken;
    bool writing = false;
    std::optional<std::string> body;
    TimelineVisual visual = TimelineVisual::none;
    std::vector<std::string> worthKnowing;
    std::optional<HowToTryLook> howToTry;
    bool showsCredit = false;
    // The first three people.
    std::vector<Person> avatars;
    std::string creditNames;
    std::string creditRecord;
    std::optional<TimelineShareLook> share;
    friend bool operator==(const TimelineEntryLook&, const TimelineEntryLook&) = default;
};
TimelineEntryLook timelineEntryLook(const TimelineEntryInputs& inputs, bool stopping, std::string_view locale);

// ---- Small fixes ----------------------------------------------------------------------------------

struct SmallFixRowLook {
    std::int64_t taskId = 0;
    std::string headline;
    std::string identifier;
    // Credited: the whole line opens the Task.
    bool opensTask = false;
    std::string help;
    std::optional<TimelineShareLook> share;
    friend bool operator==(const SmallFixRowLook&, const SmallFixRowLook&) = default;
};
struct SmallFixesLook {
    std::string heading;
    std::vector<SmallFixRowLook> rows;
    friend bool operator==(const SmallFixesLook&, const SmallFixesLook&) = default;
};
// `stopping` holds the Tasks whose stop-sharing request runs.
SmallFixesLook smallFixesLook(const std::vector<TimelineEntry>& entries,
                              const std::optional<TimelineSharing>& sharing,
                              const std::set<std::int64_t>& stopping);

} // namespace kestrove::app
