#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(AIJobStatus, (queued, "queued"), (running, "running"), (succeeded, "succeeded"),
                                 (failed, "failed"), (skipped, "skipped"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(AISkipReason, (noProvider, "no_provider"), (aiOff, "ai_off"),
                                 (capReached, "cap_reached"), (unknown, "unknown"));

struct AIJobTask {
    std::int64_t id = 0;
    std::string identifier;
};
KESTROVE_RECORD(AIJobTask, (id, identifier));

// One piece of work the server handed to the company's AI provider. A skipped job sent nothing.
struct AIJob {
    std::int64_t id = 0;
    // The server's own name for the work; the app gives it no meaning.
    std::string kind;
    AIJobStatus status = AIJobStatus::unknown;
    std::optional<AISkipReason> skipReason;
    std::optional<std::string> summary;
    std::optional<std::string> error;
    std::optional<ProjectReference> project;
    std::optional<AIJobTask> task;
    Person requestedBy;
    std::optional<std::string> model;
    std::int64_t excludedSources = 0;
    double spentUSD = 0;
    Instant createdAt{};
    std::optional<Instant> finishedAt;
};
KESTROVE_RECORD(AIJob, (id, kind, status, skipReason, summary, error, project, task, requestedBy, model,
                        excludedSources, spentUSD, createdAt, finishedAt));
KESTROVE_FIELD_RULES(AIJob, {.field = "spentUSD", .key = "spentUsd"});

} // namespace kestrove
