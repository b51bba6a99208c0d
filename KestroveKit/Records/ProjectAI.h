#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>

namespace kestrove {

// A Project's AI state inside the Project record. `enabled` and `available` are independent:
// a Project can be switched on while the company has no provider yet.
struct ProjectAI {
    bool enabled = false;
    bool available = false;
    std::optional<Instant> switchedAt;
    std::optional<Person> switchedBy;
    std::int64_t jobs = 0;
    double spentUSD = 0;
};
KESTROVE_RECORD(ProjectAI, (enabled, available, switchedAt, switchedBy, jobs, spentUSD));
KESTROVE_FIELD_RULES(ProjectAI, {.field = "spentUSD", .key = "spentUsd"});

} // namespace kestrove
