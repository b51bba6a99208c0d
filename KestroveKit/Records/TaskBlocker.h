#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

// Something that prevents progress on a Task, open until resolved.
struct Blocker {
    std::int64_t id = 0;
    std::string description;
    Person raisedBy;
    Instant raisedAt;
    std::optional<Instant> resolvedAt;
    std::optional<Person> resolvedBy;
    std::optional<std::string> resolution;

    // Only resolvedAt decides: a resolution text without it leaves the Blocker open.
    bool isOpen() const noexcept { return !resolvedAt.has_value(); }
};
KESTROVE_RECORD(Blocker, (id, description, raisedBy, raisedAt, resolvedAt, resolvedBy, resolution));

} // namespace kestrove
