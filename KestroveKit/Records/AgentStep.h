#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <string>

namespace kestrove {

// The server writes the words in capitals, one of them with a blank.
KESTROVE_FORWARD_COMPATIBLE_ENUM(AgentStepWord, (started, "STARTED"), (read, "READ"), (pushed, "PUSHED"),
                                 (pullRequestOpen, "PR OPEN"), (checks, "CHECKS"), (asked, "ASKED"),
                                 (designed, "DESIGNED"), (unknown, "unknown"));

// The last step an agent reported on a Task.
struct AgentStep {
    AgentStepWord word = AgentStepWord::unknown;
    // The step's object in the server's words; for `checks`, their state ("running", "failed").
    std::string fact;
    Instant at;
};
KESTROVE_RECORD(AgentStep, (word, fact, at));

} // namespace kestrove
