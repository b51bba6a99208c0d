// Builders of Tasks, their Work History and decision requests.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/HumanUpdate.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"

namespace kestrove {

namespace {

using namespace API::detail;


// POST on a collection of the Task with a one-key string body.
Endpoint<TaskDetail> addToTask(std::string_view taskRef, std::string_view collection, const char* key,
                               std::string_view value)
{
    // The value is always sent as a JSON string. A collection that wants a number, such as the
    // co-owners, has to build its own body.
    return answeringTask(HTTPMethod::post, sub(taskPath(taskRef), collection))
        .withBody(JSONValue::object({{key, std::string(value)}}));
}

// The id goes into the path and no body is sent. The answer is the Task itself, not an empty one.
Endpoint<TaskDetail> removeFromTask(std::string_view taskRef, std::string_view collection, std::int64_t id)
{
    return answeringTask(HTTPMethod::delete_, sub(taskPath(taskRef), collection, id));
}

// The readiness approval: its method and its one key, always present.
Endpoint<TaskDetail> readinessApproval(HTTPMethod method, std::string_view taskRef, const char* key,
                                       const std::optional<std::string>& value)
{
    return answeringTask(method, sub(taskPath(taskRef), "readiness_approval"))
        .withBody(JSONValue::object({{key, JSONValue(value)}}));
}

// Takes a finished Task or Project path, so both histories share one way of paging.
Endpoint<HistoryPage> historyPage(std::string path, std::optional<std::int64_t> before,
                                  std::optional<std::int64_t> limit)
{
    // Each limit is added only when given: before 50 and limit 20 give the items before=50 and
    // limit=20, in that order, and neither gives an empty query. A value of 0 counts as given and
    // is sent.
    std::vector<QueryItem> query;
    if (before) query.push_back({"before", std::to_string(*before)});
    if (limit) query.push_back({"limit", std::to_string(*limit)});
    return Endpoint<HistoryPage>(HTTPMethod::get, sub(std::move(path), "history"), decodeWholeBody<HistoryPage>())
        .withQuery(std::move(query));
}

// For calls that answer with a single decision request in its envelope. The list in
// decisionRequests has an envelope of its own.
Endpoint<DecisionRequest> answeringDecisionRequest(HTTPMethod method, std::string path)
{
    return Endpoint<DecisionRequest>(method, std::move(path), decodeInEnvelope<DecisionRequestEnvelope>());
}

// Decision requests are addressed by number alone, without their Project: 12 gives
// "decision_requests/12". Only listing and creating them go through a Project path.
std::string decisionRequestPath(std::int64_t id) { return "decision_requests/" + std::to_string(id); }

} // namespace

Endpoint<TaskDetail> API::task(std::string_view taskRef) { return answeringTask(HTTPMethod::get, taskPath(taskRef)); }

// The changes decide which keys they write; this builder only nests them under "task", as
// createTask does with a new Task.
Endpoint<TaskDetail> API::updateTask(std::string_view taskRef, const TaskChanges& changes)
{
    return answeringTask(HTTPMethod::patch, taskPath(taskRef)).withBody(wrapped("task", changes.body()));
}

// Answers with NoContent, unlike the deletes inside a Task, which return a TaskDetail.
Endpoint<NoContent> API::deleteTask(std::string_view taskRef)
{
    return Endpoint<NoContent>(HTTPMethod::delete_, taskPath(taskRef), decodeNoContent());
}

Endpoint<TaskDetail> API::approveReadiness(std::string_view taskRef, const std::optional<std::string>& scope)
{
    return readinessApproval(HTTPMethod::post, taskRef, "scope", scope);
}

// Uses the path of approveReadiness with DELETE, and this DELETE carries a JSON body holding the
// reason. Whatever sends the endpoint must not drop bodies from DELETE requests.
Endpoint<TaskDetail> API::withdrawReadiness(std::string_view taskRef, const std::optional<std::string>& reason)
{
    return readinessApproval(HTTPMethod::delete_, taskRef, "reason", reason);
}

// The prerequisite travels as text under "prerequisite_id", even when it looks like a number.
Endpoint<TaskDetail> API::addDependency(std::string_view taskRef, std::string_view prerequisite)
{
    return addToTask(taskRef, "dependencies", "prerequisite_id", prerequisite);
}

// Takes the numeric id of the dependency, not the text that addDependency was given for the
// prerequisite.
Endpoint<TaskDetail> API::removeDependency(std::string_view taskRef, std::int64_t dependencyId)
{
    return removeFromTask(taskRef, "dependencies", dependencyId);
}

// The inner sub gives the path of the one dependency and the outer one adds "override" below it.
// The reason is a plain text, so a caller cannot leave it out, though it may be empty.
Endpoint<TaskDetail> API::overrideDependency(std::string_view taskRef, std::int64_t dependencyId,
                                             std::string_view reason)
{
    return answeringTask(HTTPMethod::post, sub(sub(taskPath(taskRef), "dependencies", dependencyId), "override"))
        .withBody(JSONValue::object({{"reason", std::string(reason)}}));
}

Endpoint<TaskDetail> API::raiseBlocker(std::string_view taskRef, std::string_view description)
{
    return addToTask(taskRef, "blockers", "description", description);
}

// The "resolution" key is part of the body whether or not a text was given, unlike the optional
// keys of updateChecklistStep.
Endpoint<TaskDetail> API::resolveBlocker(std::string_view taskRef, std::int64_t blockerId,
                                         const std::optional<std::string>& resolution)
{
    return answeringTask(HTTPMethod::post, sub(sub(taskPath(taskRef), "blockers", blockerId), "resolution"))
        .withBody(JSONValue::object({{"resolution", JSONValue(resolution)}}));
}

Endpoint<std::vector<HumanUpdate>> API::humanUpdates(std::string_view taskRef)
{
    return Endpoint<std::vector<HumanUpdate>>(HTTPMethod::get, sub(taskPath(taskRef), "human_updates"),
                                              decodeInEnvelope<HumanUpdatesEnvelope>());
}

Endpoint<TaskDetail> API::addHumanUpdate(std::string_view taskRef, HumanUpdateKind kind, std::string_view body)
{
    return answeringTask(HTTPMethod::post, sub(taskPath(taskRef), "human_updates"))
        .withBody(JSONValue::object({{"kind", rawValue(kind)}, {"body", std::string(body)}}));
}

Endpoint<TaskDetail> API::addChecklistStep(std::string_view taskRef, std::string_view title)
{
    return addToTask(taskRef, "checklist_steps", "title", title);
}

// A partial update: an argument without a value leaves its key out of the body, so the request
// says nothing about that property.
Endpoint<TaskDetail> API::updateChecklistStep(std::string_view taskRef, std::int64_t stepId,
                                              const std::optional<std::string>& title,
                                              std::optional<std::int64_t> position, std::optional<bool> done)
{
    // The tests ask whether a value is present, not what it is. With only done given as false the
    // body is {"done": false}, and a position of 0 is sent too. Testing *done instead would make
    // it impossible to untick a step.
    JSONObject step;
    if (title) step.set("title", JSONValue(*title));
    if (position) step.set("position", JSONValue(*position));
    if (done) step.set("done", JSONValue(*done));
    return answeringTask(HTTPMethod::patch, sub(taskPath(taskRef), "checklist_steps", stepId))
        .withBody(JSONValue(std::move(step)));
}

Endpoint<TaskDetail> API::deleteChecklistStep(std::string_view taskRef, std::int64_t stepId)
{
    return removeFromTask(taskRef, "checklist_steps", stepId);
}

// Builds its own body instead of using addToTask, because "user_id" is sent as a number.
// removeCoOwner puts the same person id in the path.
Endpoint<TaskDetail> API::addCoOwner(std::string_view taskRef, std::int64_t personId)
{
    return answeringTask(HTTPMethod::post, sub(taskPath(taskRef), "co_owners"))
        .withBody(JSONValue::object({{"user_id", personId}}));
}

Endpoint<TaskDetail> API::removeCoOwner(std::string_view taskRef, std::int64_t personId)
{
    return removeFromTask(taskRef, "co_owners", personId);
}

Endpoint<TaskCommits> API::taskCode(std::string_view taskRef)
{
    return Endpoint<TaskCommits>(HTTPMethod::get, sub(taskPath(taskRef), "code"), decodeWholeBody<TaskCommits>());
}

// Gives only the list inside the envelope. The tasks builder below sends GET to the same path but
// reads the whole body as a TaskPage, so use that one where the rest of the page matters.
Endpoint<std::vector<TaskSummary>> API::taskSummaries(std::string_view projectRef, const TaskFilter& filter)
{
    return Endpoint<std::vector<TaskSummary>>(HTTPMethod::get, sub(projectPath(projectRef), "tasks"),
                                              decodeInEnvelope<TasksEnvelope>())
        .withQuery(filter.queryItems());
}

Endpoint<TaskPage> API::tasks(std::string_view projectRef, const TaskFilter& filter, bool onlyRecentComplete)
{
    // A local copy of the filter's items, so the extra item does not touch the filter. It is
    // appended after them and does not replace an item of the same name.
    auto query = filter.queryItems();
    if (onlyRecentComplete) query.push_back({"complete", "recent"});
    return Endpoint<TaskPage>(HTTPMethod::get, sub(projectPath(projectRef), "tasks"), decodeWholeBody<TaskPage>())
        .withQuery(std::move(query));
}

// The place is optional: without one the body holds the stage alone, and the request says nothing
// about where in the stage the Task goes.
Endpoint<TaskDetail> API::moveTask(std::string_view taskRef, std::int64_t stageId, const std::optional<TaskPlace>& place)
{
    JSONObject body;
    if (place)
        for (auto& [key, value] : place->bodyFields()) body.set(key, value);
    // Set outside the condition, so that every move names its stage, with or without a place. The
    // place's fields sit beside it in one flat object.
    body.set("stage_id", JSONValue(stageId));
    return answeringTask(HTTPMethod::put, sub(taskPath(taskRef), "stage")).withBody(JSONValue(std::move(body)));
}

// The counterpart of moveTask within a stage: the place is required, and the body holds its fields
// with no "stage_id" added here.
Endpoint<TaskDetail> API::setTaskPriority(std::string_view taskRef, const TaskPlace& place)
{
    JSONObject body;
    for (auto& [key, value] : place.bodyFields()) body.set(key, value);
    return answeringTask(HTTPMethod::patch, sub(taskPath(taskRef), "priority")).withBody(JSONValue(std::move(body)));
}

// Addressed by the handover's own number, so no Task reference is needed. The answer is the
// acknowledgement taken out of its envelope, not a TaskDetail.
Endpoint<ExecutionHandoverAcknowledgement> API::acknowledgeHandover(std::int64_t handoverId)
{
    return Endpoint<ExecutionHandoverAcknowledgement>(
        HTTPMethod::post, "execution_handovers/" + std::to_string(handoverId) + "/acknowledge",
        decodeInEnvelope<ExecutionHandoverEnvelope>());
}

// POST on the Project path that taskSummaries and tasks read with GET.
Endpoint<TaskDetail> API::createTask(std::string_view projectRef, const NewTask& task)
{
    return answeringTask(HTTPMethod::post, sub(projectPath(projectRef), "tasks")).withBody(wrapped("task", task.body()));
}

Endpoint<HistoryPage> API::taskHistory(std::string_view taskRef, std::optional<std::int64_t> before,
                                       std::optional<std::int64_t> limit)
{
    return historyPage(taskPath(taskRef), before, limit);
}

Endpoint<HistoryPage> API::projectHistory(std::string_view projectRef, std::optional<std::int64_t> before,
                                          std::optional<std::int64_t> limit)
{
    return historyPage(projectPath(projectRef), before, limit);
}

// Without a status no query item is sent, so the request asks for no filtering by status.
Endpoint<std::vector<DecisionRequest>> API::decisionRequests(std::string_view projectRef,
                                                             std::optional<DecisionRequestStatus> status)
{
    std::vector<QueryItem> query;
    if (status) query.push_back({"status", std::string(rawValue(*status))});
    return Endpoint<std::vector<DecisionRequest>>(HTTPMethod::get, sub(projectPath(projectRef), "decision_requests"),
                                                  decodeInEnvelope<DecisionRequestsEnvelope>())
        .withQuery(std::move(query));
}

// The question and the responder are always sent; a subject is optional.
Endpoint<DecisionRequest> API::createDecisionRequest(std::string_view projectRef, std::string_view question,
                                                     std::int64_t responderId, std::optional<DecisionSubject> subject)
{
    JSONObject body;
    body.set("question", JSONValue(question));
    body.set("responder_id", JSONValue(responderId));
    // The subject writes its own keys straight into this body, next to the question and not
    // nested. It must run before the body is moved into the endpoint.
    if (subject) subject->addTo(body);
    return answeringDecisionRequest(HTTPMethod::post, sub(projectPath(projectRef), "decision_requests"))
        .withBody(JSONValue(std::move(body)));
}

Endpoint<DecisionRequest> API::decisionRequest(std::int64_t decisionRequestId)
{
    return answeringDecisionRequest(HTTPMethod::get, decisionRequestPath(decisionRequestId));
}

// The response is copied into the body, so the caller's text need not live until the request is
// sent.
Endpoint<DecisionRequest> API::answerDecisionRequest(std::int64_t decisionRequestId, std::string_view response)
{
    return answeringDecisionRequest(HTTPMethod::post, sub(decisionRequestPath(decisionRequestId), "answer"))
        .withBody(JSONValue::object({{"response", std::string(response)}}));
}

// A POST without a body on a path ending in "withdraw". There is no builder here that takes it
// back, unlike the withdrawal of a question.
Endpoint<DecisionRequest> API::withdrawDecisionRequest(std::int64_t decisionRequestId)
{
    return answeringDecisionRequest(HTTPMethod::post, sub(decisionRequestPath(decisionRequestId), "withdraw"));
}

} // namespace kestrove
