#pragma once

// What a Task's Work History shows, decided without drawing: which block stands below the code
// card, whether the latest hand-off is a card at the top, the day headings and clocks of the
// steps, who an entry row names, the head of the steps and the lines above them.

#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/HistoryStory.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskHistoryStory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct HistoryFeed;
struct TaskCommits;
} // namespace kestrove

namespace kestrove::app {

struct AttributionPill;
class AppModel;

// The signed-in account's id, which reads as "You"; none when signed out.
std::optional<std::int64_t> signedInId(const AppModel& model);

// The block under the code card and the lines above it.
enum class WorkHistoryBody {
    // No feed for the Task yet.
    loading,
    // Nothing loaded and no commits pushed.
    empty,
    // Nothing to add under the card.
    none,
    steps,
};
WorkHistoryBody workHistoryBody(const HistoryFeed* feed, const TaskCommits* code, const TaskHistoryStory& story);

// The steps show unless the viewer folded them or, before any choice, the Task is complete.
bool workHistoryStepsOpen(std::optional<bool> stepsOpen, StageCategory stage);

// The latest hand-off stands as a card above the steps while the code answer is in and has no
// written summary to tell the same story.
bool handOffAtTop(const TaskHistoryStory& story, const TaskCommits* code);
// Whom the card at the top credits: the left-open line's person, else the story's first person.
HistoryPerson handOffCardPerson(const TaskHistoryStory& story);
// The card offers the pull request unless a loaded step already links it.
bool handOffCardShowsPullRequest(const HandOff& handOff, const std::vector<WorkHistoryEntry>& entries);

// When the newest entry is a day or more old (and the Task is not complete): since when nothing
// was recorded.
std::optional<Instant> quietSince(StageCategory stage, const HistoryFeed* feed, Instant now);

// For each step, the day heading it starts ("Today", "Yesterday", "Tue, 15 Dec"), if any.
std::vector<std::optional<std::string>> workHistoryDays(const TaskHistoryStory& story, TimeReference reference,
                                                        Instant now, std::string_view locale,
                                                        std::string_view localZone);

// The clock beside a step; empty when it shows none.
std::string stepClock(const TaskHistoryStory::Step& step, bool showsTime, TimeReference reference,
                      std::string_view localZone, std::string_view locale);

// Who an entry row names before its words; none for system or automatic work and for the
// story's own lead person.
struct ActorChip {
    HistoryPerson person;
    // "You" for the signed-in person.
    std::string label;

    friend bool operator==(const ActorChip&, const ActorChip&) = default;
};
std::optional<ActorChip> actorChip(const WorkHistoryEntry& entry, const TaskHistoryStory& story,
                                   std::optional<std::int64_t> you);

// How a hand-off step shows its card: the newest hand-off leaves its open work to the left-open
// line, and offers no second reading of the card already at the top.
struct HandOffStepRole {
    bool offersReading = true;
    bool showsRemaining = true;

    friend bool operator==(const HandOffStepRole&, const HandOffStepRole&) = default;
};
HandOffStepRole handOffStepRole(std::int64_t entryId, const TaskHistoryStory& story, bool handOffAtTop);

// "Open on GitHub: <address>".
std::string commitHelp(const PushedCommit& commit);

// The stops a folded header draws: the last four, and whether earlier ones were left out.
struct ShownStops {
    std::vector<TaskHistoryStory::Stop> stops;
    bool clipped = false;

    friend bool operator==(const ShownStops&, const ShownStops&) = default;
};
ShownStops shownStops(const std::vector<TaskHistoryStory::Stop>& stops);
// The route as it is heard: the stop names joined by ", ". Their times and the "…" before a cut
// route are for the eye.
std::string stopsSpoken(const std::vector<TaskHistoryStory::Stop>& stops);

// "You · 09:05Z": the reporter and the clock of an update.
std::string updateByline(const WorkHistoryEntry& entry, std::optional<std::int64_t> you, TimeReference reference,
                         std::string_view localZone, std::string_view locale);
// Every attribution has a pill on an update, "Observed" included.
AttributionPill updatePill(Attribution attribution);

} // namespace kestrove::app
