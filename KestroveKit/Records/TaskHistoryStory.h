#pragma once

#include "KestroveKit/Records/HistoryStory.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrove {

// A stage the Task passed through; `at` is absent for the stage it started from.
struct TaskHistoryStoryStop {
    std::string name;
    std::optional<Instant> at;
};
KESTROVE_RECORD(TaskHistoryStoryStop, (name, at));

// What the most recent hand-off said was still to do.
struct TaskHistoryStoryLeftOpen {
    std::string remaining;
    // The agent that handed off.
    std::optional<std::string> agent;
    // Who the hand-off is credited to.
    HistoryPerson person;
    Instant occurredAt;
};
KESTROVE_RECORD(TaskHistoryStoryLeftOpen, (remaining, agent, person, occurredAt));

// A Task's history told as a story: the work in time order with its pushed commits woven in,
// the human updates apart, the last hand-off, the stages passed and who took part. Computed
// from what the store holds; no I/O, no state.
struct TaskHistoryStory {
    using Stop = TaskHistoryStoryStop;
    using LeftOpen = TaskHistoryStoryLeftOpen;

    // One step of the work: a history entry or a pushed commit.
    struct Step {
        std::variant<WorkHistoryEntry, PushedCommit> value;

        const WorkHistoryEntry* entry() const noexcept { return std::get_if<WorkHistoryEntry>(&value); }
        const PushedCommit* commit() const noexcept { return std::get_if<PushedCommit>(&value); }
        // "entry-<id>" or "commit-<sha>".
        std::string id() const;
        // The entry's time, or the commit's, which may be absent.
        std::optional<Instant> date() const;

        friend bool operator==(const Step&, const Step&) = default;
    };

    // Oldest first: every entry that is not a human update, with the commits woven in.
    std::vector<Step> steps;
    // The human updates, newest first.
    std::vector<WorkHistoryEntry> updates;
    std::optional<LeftOpen> leftOpen;
    std::optional<HandOff> handOff;
    std::optional<std::int64_t> handOffEntryId;
    std::vector<Stop> stops;
    // In order of first appearance, each once.
    std::vector<HistoryPerson> people;
    std::vector<std::string> agents;

    TaskHistoryStory() = default;
    // `entries` newest first, as the history pages give them; `commits` in any order.
    TaskHistoryStory(const std::vector<WorkHistoryEntry>& entries, const std::vector<PushedCommit>& commits);

    // Whether the step at `index` shows its time: not without one; always for the first step and
    // after a step without one; otherwise when the clock minute (UTC) differs from the step
    // before. Throws std::out_of_range for an index outside `steps`.
    bool showsTime(std::size_t index) const;
    // A finished Task's steps start folded.
    static constexpr bool startsFolded(StageCategory category) noexcept { return category == StageCategory::complete; }

    friend bool operator==(const TaskHistoryStory&, const TaskHistoryStory&) = default;
};

} // namespace kestrove

template <>
struct std::hash<kestrove::TaskHistoryStory::Step> {
    std::size_t operator()(const kestrove::TaskHistoryStory::Step& step) const;
};

template <>
struct std::hash<kestrove::TaskHistoryStory> {
    std::size_t operator()(const kestrove::TaskHistoryStory& story) const;
};
