#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/CallTranscript.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kestrove {

// One thing that waits on the signed-in person. `key` is its identity across the app; equality
// still compares every field.
struct InboxItem {
    std::string key;
    InboxKind kind = InboxKind::unknown;
    std::string title;
    std::string detail;
    std::string actionLabel;
    ProjectReference project;
    std::optional<TaskReference> task;
    std::optional<std::int64_t> decisionRequestId;
    std::optional<std::int64_t> executionHandoverId;
    std::optional<std::int64_t> concourseRequestId;
    std::optional<KnowledgeItem> knowledgeItem;
    std::optional<TaskQuestion> question;
    // Absent or null reads as nobody else.
    std::vector<Person> alsoWaitingOn;
    Instant occurredAt{};
};
KESTROVE_RECORD(InboxItem, (key, kind, title, detail, actionLabel, project, task, decisionRequestId,
                            executionHandoverId, concourseRequestId, knowledgeItem, question, alsoWaitingOn,
                            occurredAt));
KESTROVE_FIELD_RULES(InboxItem, {.field = "alsoWaitingOn", .absentAsDefault = true});

struct ExecutionHandoverAcknowledgement {
    std::int64_t id = 0;
    TaskReference task;
    std::optional<Instant> acknowledgedAt;
};
KESTROVE_RECORD(ExecutionHandoverAcknowledgement, (id, task, acknowledgedAt));

KESTROVE_ENVELOPE(ExecutionHandoverEnvelope, executionHandover, ExecutionHandoverAcknowledgement);

// Everything that waits on the signed-in person in the chosen company.
struct Inbox {
    Instant generatedAt{};
    std::vector<InboxItem> items;
    // None when the server leaves the key out, which is not the same as an empty list.
    std::optional<std::vector<CallTranscript>> transcripts;

    std::vector<CallTranscript> transcriptList() const { return transcripts.value_or(std::vector<CallTranscript>{}); }
    std::int64_t waitingCount() const noexcept
    {
        return static_cast<std::int64_t>(items.size() + (transcripts ? transcripts->size() : 0));
    }
    // Without the items and call transcripts named by inbox keys (an item's `key`, a
    // transcript's "transcript-<id>"); everything else, its order and generatedAt stay.
    Inbox removingKeys(const std::unordered_set<std::string>& keys) const;
};
KESTROVE_RECORD(Inbox, (generatedAt, items, transcripts));

} // namespace kestrove
