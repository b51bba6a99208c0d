#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

// One step of a Task's checklist. Lists keep the server's order, whatever the positions say.
struct ChecklistStep {
    std::int64_t id = 0;
    std::string title;
    std::int64_t position = 0;
    bool done = false;
    std::optional<Instant> completedAt;
    std::optional<Person> completedBy;
};
KESTROVE_RECORD(ChecklistStep, (id, title, position, done, completedAt, completedBy));

} // namespace kestrove
