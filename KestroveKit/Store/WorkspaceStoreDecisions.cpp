/*
 * Sends decision requests, their answers and withdrawals, and handover acknowledgements. Each
 * method builds an endpoint and gives it to sendDecision, which returns the server's answer and
 * schedules follow-ups if the company has not changed.
 */
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

namespace kestrove {
namespace {

// Decisions change nothing the store holds but what every change makes stale: the overview, the
// inbox and the call transcripts.
template <class T>
Task<T> sendDecision(std::shared_ptr<WorkspaceStore> store, Endpoint<T> endpoint)
{
    // Read before sending, so a company change during the request can be noticed afterwards.
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    // Reached only when the send succeeded, since a failure throws past it. The empty arguments
    // name no particular records, and the call is not awaited, so the answer is returned without
    // waiting on it.
    if (store->companyEpoch() == epoch) store->scheduleFollowUps({}, std::nullopt, std::nullopt);
    co_return std::move(answer.value);
}

} // namespace

Task<DecisionRequest> WorkspaceStore::createDecisionRequest(std::int64_t projectId, std::string question,
                                                            std::int64_t responderId,
                                                            std::optional<API::DecisionSubject> subject)
{
    // This endpoint takes the Project's id as text, so 42 is passed as "42".
    return sendDecision(shared_from_this(),
                        API::createDecisionRequest(std::to_string(projectId), question, responderId, subject));
}

Task<DecisionRequest> WorkspaceStore::answerDecisionRequest(std::int64_t decisionRequestId, std::string response)
{
    return sendDecision(shared_from_this(), API::answerDecisionRequest(decisionRequestId, response));
}

Task<DecisionRequest> WorkspaceStore::withdrawDecisionRequest(std::int64_t decisionRequestId)
{
    return sendDecision(shared_from_this(), API::withdrawDecisionRequest(decisionRequestId));
}

Task<ExecutionHandoverAcknowledgement> WorkspaceStore::acknowledgeHandover(std::int64_t handoverId)
{
    return sendDecision(shared_from_this(), API::acknowledgeHandover(handoverId));
}

} // namespace kestrove
