#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <string>

namespace kestrove {

// A progress, completion or Blocker update that a person posted on a Task.
struct HumanUpdate {
    std::int64_t id = 0;
    HumanUpdateKind kind = HumanUpdateKind::unknown;
    std::string body;
    Person author;
    Instant createdAt;
};
KESTROVE_RECORD(HumanUpdate, (id, kind, body, author, createdAt));

} // namespace kestrove
