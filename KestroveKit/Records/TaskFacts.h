#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

// Small facts about a Task that both its list form and its whole form carry.
namespace kestrove {

// Another Task named from this one (a parent, a dependent).
struct TaskReference {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;
};
KESTROVE_RECORD(TaskReference, (id, identifier, title));

// How the Task's reported state is known.
struct Confidence {
    ConfidenceLevel level = ConfidenceLevel::unknown;
    // The server's reason code, kept as received ("reported_complete", ...).
    std::string code;
    std::optional<std::string> message;
    std::optional<Instant> lastConfirmedAt;
};
KESTROVE_RECORD(Confidence, (level, code, message, lastConfirmedAt));

// Taken as sent: never checked against the steps themselves.
struct ChecklistCount {
    std::int64_t done = 0;
    std::int64_t total = 0;
};
KESTROVE_RECORD(ChecklistCount, (done, total));

// The coding agent doing the work.
struct ExecutionAgent {
    std::string name;
};
KESTROVE_RECORD(ExecutionAgent, (name));

// Only on a Task that gathers an agent's small changes.
struct Maintenance {
    std::int64_t smallChanges = 0;
    std::int64_t capacity = 0;
};
KESTROVE_RECORD(Maintenance, (smallChanges, capacity));

} // namespace kestrove
