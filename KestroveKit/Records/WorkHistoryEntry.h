#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The Work History as the server sends it, page by page, newest entry first. Read, never written.
namespace kestrove {

// What an entry is about.
struct HistorySubject {
    SubjectType type = SubjectType::unknown;
    std::int64_t id = 0;
    std::string label;
    std::string title;
};
KESTROVE_RECORD(HistorySubject, (type, id, label, title));

// Who did it. An agent working for a person is named "<agent> for <person>".
struct HistoryActor {
    std::optional<std::int64_t> id;
    std::string name;
    ActorKind kind = ActorKind::unknown;

    // For an agent, the name before the first " for " (the whole name without one); none else.
    std::optional<std::string> agentName() const;
    // For an agent, the name after the first " for " when that is not empty; else the whole name.
    std::string personName() const;
    // For an agent, the two sides of the first " for " ((whole name, "") without one); none else.
    std::optional<std::pair<std::string, std::string>> agentParts() const;
};
KESTROVE_RECORD(HistoryActor, (id, name, kind));

struct WorkHistoryEntry {
    std::int64_t id = 0;
    HistorySubject subject;
    HistoryActor actor;
    // A dotted event name such as "task.stage_changed".
    std::string action;
    // The sentence the server wrote for the entry.
    std::string summary;
    Attribution attribution = Attribution::unknown;
    // Facts of the action, keys converted to camelCase; usually an object, but any value is kept.
    JSONValue details;
    Instant occurredAt;

    // Lookups in `details`: absent when it is no object, the key is missing or of another type.
    std::optional<std::string> detailsText(std::string_view key) const;   // non-empty texts only
    std::optional<bool> detailsFlag(std::string_view key) const;
    std::optional<std::int64_t> detailsInteger(std::string_view key) const; // fraction dropped

    // A system actor, or details whose "automatic" is true.
    bool isAutomatic() const;
    bool isAgentCreateOrHandOff() const;
};
KESTROVE_RECORD(WorkHistoryEntry, (id, subject, actor, action, summary, attribution, details, occurredAt));

struct HistoryPage {
    std::vector<WorkHistoryEntry> entries;
    // The cursor of the next, older page; absent on the last page.
    std::optional<std::int64_t> nextBefore;
};
KESTROVE_RECORD(HistoryPage, (entries, nextBefore));

} // namespace kestrove
