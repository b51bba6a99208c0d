#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <chrono>
#include <string>

namespace kestrove {

// The server writes the words in capitals, one of them with a blank.
KESTROVE_FORWARD_COMPATIBLE_ENUM(AgentStepWord, (started, "STARTED"), (read, "READ"), (pushed, "PUSHED"),
                                 (pullRequestOpen, "PR OPEN"), (checks, "CHECKS"), (asked, "ASKED"),
                                 (designed, "DESIGNED"), (unknown, "unknown"));

// The seven words the app shows, in declaration order.
inline constexpr std::array<AgentStepWord, 7> knownAgentStepWords{
    AgentStepWord::started, AgentStepWord::read,  AgentStepWord::pushed,  AgentStepWord::pullRequestOpen,
    AgentStepWord::checks,  AgentStepWord::asked, AgentStepWord::designed};

// The last step an agent reported on a Task.
struct AgentStep {
    AgentStepWord word = AgentStepWord::unknown;
    // The step's object in the server's words; for `checks`, their state ("running", "failed").
    std::string fact;
    Instant at;

    // A step is shown for this long after its time.
    static constexpr std::chrono::seconds freshWindow{600};

    Instant staleAt() const noexcept { return at + freshWindow; }
    // Strictly before staleAt; a step dated in the future is fresh.
    bool isFresh(Instant now) const noexcept { return now < staleAt(); }
    // Only the exact fact "failed" of the checks.
    bool checksFailed() const noexcept { return word == AgentStepWord::checks && fact == "failed"; }
};
KESTROVE_RECORD(AgentStep, (word, fact, at));

} // namespace kestrove
