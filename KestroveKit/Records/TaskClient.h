#pragma once

#include "KestroveKit/Records/ConcourseRequestState.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// A client request that went into a Task.
struct TaskClientAsked {
    std::int64_t id = 0;
    std::string title;
    ConcourseRequestState state = ConcourseRequestState::unknown;
    Person askedBy;
};
KESTROVE_RECORD(TaskClientAsked, (id, title, state, askedBy));

// A Task's client-portal facts.
struct TaskClient {
    using Asked = TaskClientAsked;

    std::string companyName;
    bool open = false;
    // The title the client reads for the Task.
    std::optional<std::string> title;
    // The client sees the Task among the work on the way.
    bool shown = false;
    // The Task is marked to be shown to the client.
    bool marked = false;
    std::vector<Asked> requests;
};
KESTROVE_RECORD(TaskClient, (companyName, open, title, shown, marked, requests));

} // namespace kestrove
