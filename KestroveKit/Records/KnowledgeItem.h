/*
 * Defines the entries of a Project's statement of record, with their kinds, statuses and cited
 * sources, as records that can be coded. An item is plain data: its methods only read the fields
 * and never change them. The text methods settle what to show when optional fields are missing or
 * blank, and the status methods sort an item by its `status` alone, without looking at `decidedBy`
 * or `decidedAt`.
 */
#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/DeliverableReference.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(KnowledgeItemKind, (decision, "decision"), (requirement, "requirement"),
                                 (constraint, "constraint"), (assumption, "assumption"),
                                 (openQuestion, "open_question"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(KnowledgeItemStatus, (proposed, "proposed"), (accepted, "accepted"),
                                 (rejected, "rejected"), (superseded, "superseded"), (open, "open"),
                                 (resolved, "resolved"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ProposedVia, (person, "person"), (agent, "agent"), (unknown, "unknown"));

// The kinds the record-item sheet offers, in this order.
inline constexpr std::array<KnowledgeItemKind, 5> knowledgeItemKindChoices{
    KnowledgeItemKind::decision, KnowledgeItemKind::requirement, KnowledgeItemKind::constraint,
    KnowledgeItemKind::assumption, KnowledgeItemKind::openQuestion};

// A cited source at the version that was read; without a passage it cites the version as a whole.
struct KnowledgeCitation {
    std::string reference;
    std::int64_t sourceId = 0;
    std::string sourceTitle;
    std::int64_t version = 0;
    std::optional<std::int64_t> passageId;
    std::optional<std::string> locator;
    std::optional<std::string> quote;
};
KESTROVE_RECORD(KnowledgeCitation, (reference, sourceId, sourceTitle, version, passageId, locator, quote));

// One entry of a Project's statement of record.
struct KnowledgeItem {
    std::int64_t id = 0;
    std::string reference;
    std::int64_t projectId = 0;
    KnowledgeItemKind kind = KnowledgeItemKind::unknown;
    std::optional<std::string> title;
    std::string statement;
    std::optional<std::string> rationale;
    // May be present and still blank, so acceptedOutcome() and rejectedOutcome() are the way to
    // read this and the next field for display.
    std::optional<std::string> ifAccepted;
    std::optional<std::string> ifRejected;
    KnowledgeItemStatus status = KnowledgeItemStatus::unknown;
    // Both this and `deliverable` may be set; InboxQueue::batchKey then goes by the Task.
    std::optional<TaskReference> task;
    std::optional<DeliverableReference> deliverable;
    ProposedVia proposedVia = ProposedVia::unknown;
    std::string proposerName;
    std::optional<Person> decidedBy;
    std::optional<Instant> decidedAt;
    std::optional<std::string> decisionNote;
    std::optional<std::int64_t> supersedesId;
    std::optional<std::int64_t> supersededById;
    std::vector<KnowledgeCitation> citations;
    Instant createdAt{};

    // False for a title of only white space too; displayTitle() then falls back to the statement
    // and subtitle() gives none, so the statement is not shown twice.
    bool hasTitle() const;
    // The trimmed title, else the statement as stored.
    std::string displayTitle() const;
    // The statement under a title, unless it only repeats the title.
    std::optional<std::string> subtitle() const;
    // Trimmed; none when the stored text is missing or blank.
    std::optional<std::string> acceptedOutcome() const;
    std::optional<std::string> rejectedOutcome() const;
    // True when at least one of the two outcomes has text, so a caller must still check each.
    bool hasOutcomes() const;

    bool isProposed() const noexcept { return status == KnowledgeItemStatus::proposed; }
    bool isAccepted() const noexcept { return status == KnowledgeItemStatus::accepted; }
    bool isOpen() const noexcept { return status == KnowledgeItemStatus::open; }
    // An accepted item is neither open nor closed here, so this is not the opposite of isOpen().
    // An item whose status is `unknown` fails all four checks.
    bool isClosed() const noexcept
    {
        return status == KnowledgeItemStatus::superseded || status == KnowledgeItemStatus::rejected
            || status == KnowledgeItemStatus::resolved;
    }
};
KESTROVE_RECORD(KnowledgeItem, (id, reference, projectId, kind, title, statement, rationale, ifAccepted, ifRejected,
                                status, task, deliverable, proposedVia, proposerName, decidedBy, decidedAt,
                                decisionNote, supersedesId, supersededById, citations, createdAt));

KESTROVE_ENVELOPE(KnowledgeItemsEnvelope, items, std::vector<KnowledgeItem>);
KESTROVE_ENVELOPE(KnowledgeItemEnvelope, item, KnowledgeItem);

} // namespace kestrove
