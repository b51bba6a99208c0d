#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <optional>
#include <string>

namespace kestrove {

// The company's AI rewrote the title and description a person typed when adding the Task.
struct AIAdjustment {
    Instant adjustedAt;
    std::string originalTitle;
    std::optional<std::string> originalDescription;
    // The typed wording was put back.
    bool restored = false;
    std::optional<Instant> restoredAt;
    std::optional<Person> restoredBy;
    // The typed wording may be put back now (offered only together with the Task's canEdit).
    bool canRestore = false;
};
KESTROVE_RECORD(AIAdjustment,
                (adjustedAt, originalTitle, originalDescription, restored, restoredAt, restoredBy, canRestore));

} // namespace kestrove
