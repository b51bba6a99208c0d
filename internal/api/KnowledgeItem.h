/*
 * Holds an entry and the passages it cites as plain values, compared member by member. Each struct
 * is also described to Boost.Describe, so generic code can walk its members by name.
 */
#pragma once

#include "internal/api/Deliverable.h"
#include "internal/api/Person.h"
#include "internal/api/Task.h"
#include "internal/api/Time.h"

#include <vector>

namespace kestrove::api {

// A passage an entry cites.
struct Citation {
    std::string reference;
    std::string sourceTitle;
    std::string locator;
    std::string quote;

    bool operator==(const Citation&) const = default;
};
// This list is kept by hand: a member left out still counts in == but stays invisible to code that
// walks the description.
BOOST_DESCRIBE_STRUCT(Citation, (), (reference, sourceTitle, locator, quote))

// An entry of a Project's record (envelopes {"item": ...}, {"items": [...]}).
struct KnowledgeItem {
    std::int64_t id = 0;
    std::string reference;
    std::int64_t projectID = 0;
    std::string kind;
    std::string statement;
    std::string rationale;
    std::string status;
    std::optional<TaskRef> task;
    std::optional<Deliverable> deliverable;
    std::string proposedVia;
    std::string proposerName;
    std::optional<Person> decidedBy;
    std::optional<Time> decidedAt;
    std::string decisionNote;
    std::string answer;
    // Order counts in ==, so the same citations in another order make two entries unequal.
    std::vector<Citation> citations;
    Time createdAt;

    bool operator==(const KnowledgeItem&) const = default;
};
BOOST_DESCRIBE_STRUCT(KnowledgeItem, (),
                      (id, reference, projectID, kind, statement, rationale, status, task, deliverable, proposedVia,
                       proposerName, decidedBy, decidedAt, decisionNote, answer, citations, createdAt))

} // namespace kestrove::api
