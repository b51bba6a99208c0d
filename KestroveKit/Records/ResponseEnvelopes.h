#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/HumanUpdate.h"
#include "KestroveKit/Records/Membership.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The one-key objects the server wraps its answers in ({"task": {...}}), a Project's Task page,
// and the server's error answer. Read only; the client hands on what they carry.
namespace kestrove {

KESTROVE_ENVELOPE(ProjectsEnvelope, projects, std::vector<ProjectSummary>);
KESTROVE_ENVELOPE(StageEnvelope, stage, Stage);
KESTROVE_ENVELOPE(DeliverablesEnvelope, deliverables, std::vector<Deliverable>);
KESTROVE_ENVELOPE(DeliverableEnvelope, deliverable, Deliverable);
KESTROVE_ENVELOPE(MembershipEnvelope, membership, Membership);
KESTROVE_ENVELOPE(DecisionRequestEnvelope, decisionRequest, DecisionRequest);
KESTROVE_ENVELOPE(DecisionRequestsEnvelope, decisionRequests, std::vector<DecisionRequest>);
KESTROVE_ENVELOPE(TasksEnvelope, tasks, std::vector<TaskSummary>);
KESTROVE_ENVELOPE(TaskEnvelope, task, TaskDetail);
KESTROVE_ENVELOPE(HumanUpdatesEnvelope, humanUpdates, std::vector<HumanUpdate>);
KESTROVE_ENVELOPE(UploadedTaskImageEnvelope, image, UploadedTaskImage);
KESTROVE_ENVELOPE(UploadedQuestionFileEnvelope, file, UploadedQuestionFile);

// A Project's Tasks with two facts about its complete ones.
struct TaskPage {
    std::vector<TaskSummary> tasks;
    std::optional<std::int64_t> completeCount;
    std::optional<Instant> completeSince;
};
KESTROVE_RECORD(TaskPage, (tasks, completeCount, completeSince));

struct ErrorEnvelopeBody {
    // snake_case, such as "company_required".
    std::string code;
    // Shown to the user.
    std::string message;
    std::optional<JSONValue> details;
};
KESTROVE_RECORD(ErrorEnvelopeBody, (code, message, details));

// {"error": {...}}, the body of every refused request.
struct ErrorEnvelope {
    using Body = ErrorEnvelopeBody;
    Body error;
};
KESTROVE_RECORD(ErrorEnvelope, (error));

} // namespace kestrove
