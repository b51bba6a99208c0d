#pragma once

#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Readings of single Work History entries that the history stories share.
namespace kestrove {

// A person named in a history; identified by `id`, equal when ids (both absent or equal) and
// names are.
struct HistoryPerson {
    std::optional<std::int64_t> id;
    std::string name;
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

} // namespace kestrove
