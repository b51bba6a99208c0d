#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove {

// A question one person puts to another on a Project. The server moves it from open to answered
// or withdrawn; the state is read from `status` alone.
struct DecisionRequest {
    std::int64_t id = 0;
    std::int64_t projectId = 0;
    std::optional<HistorySubject> subject;
    std::string question;
    Person requestedBy;
    Person responder;
    DecisionRequestStatus status = DecisionRequestStatus::unknown;
    std::optional<std::string> response;
    std::optional<Instant> resolvedAt;
    Instant createdAt{};
};
KESTROVE_RECORD(DecisionRequest,
                (id, projectId, subject, question, requestedBy, responder, status, response, resolvedAt, createdAt));

} // namespace kestrove
