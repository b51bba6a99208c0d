#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

// The Task waited on.
struct DependencyPrerequisite {
    std::int64_t id = 0;
    // The move rules name waiting prerequisites by it.
    std::string identifier;
    std::string title;
    Stage stage;
};
KESTROVE_RECORD(DependencyPrerequisite, (id, identifier, title, stage));

// Going on without a prerequisite, recorded with a reason.
struct DependencyOverride {
    Person approvedBy;
    std::string reason;
    Instant approvedAt;
    // Recorded by an agent rather than by a person's decision; absent reads as false.
    std::optional<bool> automatic;
    std::optional<std::string> agentName;
};
KESTROVE_RECORD(DependencyOverride, (approvedBy, reason, approvedAt, automatic, agentName));

// One prerequisite link of a Task; `id` is the link's own, not the prerequisite Task's.
struct Dependency {
    using Prerequisite = DependencyPrerequisite;
    using Override = DependencyOverride;

    std::int64_t id = 0;
    Prerequisite prerequisite;
    // No longer holds the Task back: complete, or overridden.
    bool satisfied = false;
    // Satisfied by an override rather than by completion (read only when satisfied).
    bool overridden = false;
    std::optional<Override> override;
};
KESTROVE_RECORD(Dependency, (id, prerequisite, satisfied, overridden, override));

} // namespace kestrove
