#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <string>

namespace kestrove {

// How a Task or a knowledge item names its deliverable.
struct DeliverableReference {
    std::int64_t id = 0;
    std::string letter;
    std::string title;
};
KESTROVE_RECORD(DeliverableReference, (id, letter, title));

} // namespace kestrove
