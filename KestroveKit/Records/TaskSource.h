#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <string>

namespace kestrove {

// The knowledge source a Task was captured from.
struct TaskSource {
    std::int64_t id = 0;
    // The short reference the knowledge views show.
    std::string reference;
    std::string title;
};
KESTROVE_RECORD(TaskSource, (id, reference, title));

} // namespace kestrove
