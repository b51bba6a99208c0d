#pragma once

#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// Work History grouped into days and stories, and the readings of single entries they share.
// Entries come newest first, as the pages give them, and keep that order.
namespace kestrove {

namespace platform {
class Calendar;
}

// A person named in a history; identified by `id`, equal when ids (both absent or equal) and
// names are.
struct HistoryPerson {
    std::optional<std::int64_t> id;
    std::string name;

    // The first characters of the first two words, upper-cased.
    std::string initials() const;
    // "@" and the name in lower case without white space.
    std::string mention() const;
};
KESTROVE_RECORD(HistoryPerson, (id, name));

// A stage change read from an entry of action "task.stage_changed".
struct StageMove {
    std::optional<std::int64_t> fromStageId;
    std::optional<std::int64_t> toStageId;
    std::optional<std::string> fromName;
    std::optional<std::string> toName;

    // The stages left and reached, from a summary holding "Moved from <from> to <to>": <to> ends
    // before the first "," or "."; either name may be empty. Both or nothing.
    static std::optional<std::pair<std::string, std::string>> sentence(std::string_view summary);
    static std::optional<StageMove> fromEntry(const WorkHistoryEntry& entry);
    // The destination's category comes before the origin's on the board (an unknown category
    // counting as -1); false when either category is not known.
    bool isBackward(const std::vector<Stage>& stages) const;
};
KESTROVE_RECORD(StageMove, (fromStageId, toStageId, fromName, toName));

// An agent's hand-off, read from an entry of action "task.handed_off".
struct HandOff {
    // What the agent changed, one sentence each.
    std::vector<std::string> changes;
    // What is left to do.
    std::optional<std::string> remaining;
    std::optional<std::string> pullRequestURL;
    std::optional<std::string> agentName;

    static std::optional<HandOff> fromEntry(const WorkHistoryEntry& entry);
};
KESTROVE_RECORD(HandOff, (changes, remaining, pullRequestURL, agentName));

// The sentences of a text, each trimmed, empty ones dropped; the whole text alone when none is left.
std::vector<std::string> historySentences(std::string_view text);

// The category of a stage named by id (looked up in `stages`) or else by name ("backlog",
// "ready", "in progress", "review" or "in review", "complete" or "done", in any letter case).
std::optional<StageCategory> historyStageCategory(std::optional<std::int64_t> id, const std::optional<std::string>& name,
                                                  const std::vector<Stage>& stages);

// The person a "membership.added" entry gave access: between "Gave " and " access".
std::optional<std::string> accessName(const WorkHistoryEntry& entry);

// How a story ended.
struct StoryOutcome {
    struct Complete {
        friend bool operator==(const Complete&, const Complete&) = default;
    };
    struct MovedBack {
        std::string stage;
        friend bool operator==(const MovedBack&, const MovedBack&) = default;
    };
    struct Moved {
        std::string stage;
        friend bool operator==(const Moved&, const Moved&) = default;
    };
    struct Raised {
        friend bool operator==(const Raised&, const Raised&) = default;
    };
    struct Access {
        friend bool operator==(const Access&, const Access&) = default;
    };
    struct Other {
        friend bool operator==(const Other&, const Other&) = default;
    };

    std::variant<Complete, MovedBack, Moved, Raised, Access, Other> value;

    friend bool operator==(const StoryOutcome&, const StoryOutcome&) = default;
};

// The entries of one Task or deliverable, one Project-level entry, or the people given access.
struct HistoryStory {
    struct Work {
        friend bool operator==(const Work&, const Work&) = default;
    };
    struct Access {
        // The people given access, oldest first.
        std::vector<std::string> names;
        friend bool operator==(const Access&, const Access&) = default;
    };
    struct Project {
        friend bool operator==(const Project&, const Project&) = default;
    };
    using Kind = std::variant<Work, Access, Project>;

    Kind kind;
    // The subject of the newest entry.
    HistorySubject subject;
    std::vector<WorkHistoryEntry> entries;

    // "<subject type>-<subject id>-<oldest entry's id, 0 without one>": stable as newer entries
    // arrive.
    std::string id() const;
    // From the newest hand-off entry.
    std::optional<HandOff> handOff() const;
    bool raisesTask() const;
    // The newest and oldest entry's times; the distant past without entries.
    Instant latestAt() const;
    Instant earliestAt() const;
    // Who took part, oldest first, each once; system actors and automatic entries left out, an
    // agent working for a person counted as that person.
    std::vector<HistoryPerson> people() const;
    std::vector<WorkHistoryEntry> entriesOldestFirst() const;
    // Oldest first.
    std::vector<StageMove> stageMoves() const;
    StoryOutcome outcome(const std::vector<Stage>& stages) const;

    friend bool operator==(const HistoryStory&, const HistoryStory&) = default;
};

struct HistoryDay {
    // The start of the calendar day.
    Instant start;
    std::vector<HistoryStory> stories;

    friend bool operator==(const HistoryDay&, const HistoryDay&) = default;
};

struct HistoryStories {
    // Neighbouring entries of one calendar day form a day.
    static std::vector<HistoryDay> days(const std::vector<WorkHistoryEntry>& entries,
                                        const platform::Calendar& calendar);
    // One story per Task or deliverable, per Project-level entry, and one for access given, in
    // order of first appearance.
    static std::vector<HistoryStory> stories(const std::vector<WorkHistoryEntry>& entries);
};

} // namespace kestrove

template <>
struct std::hash<kestrove::StoryOutcome> {
    std::size_t operator()(const kestrove::StoryOutcome& outcome) const noexcept;
};

template <>
struct std::hash<kestrove::HistoryStory> {
    std::size_t operator()(const kestrove::HistoryStory& story) const;
};

template <>
struct std::hash<kestrove::HistoryDay> {
    std::size_t operator()(const kestrove::HistoryDay& day) const;
};
