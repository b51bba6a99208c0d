/*
 * Turns a Task's code and delivery facts into rows of a name, a text from the copy functions and a
 * flag for whether anything was recorded. The last four rows come whatever the facts say, so the
 * list has four rows, or five with a pull request.
 */
#include "Kestrove/ReviewRun/EvidenceRowsModel.h"

#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyPullRequests.h"
#include "KestroveKit/Records/TaskDetail.h"

namespace kestrove::app {

std::vector<EvidenceRow> evidenceRows(const TaskDetail& task)
{
    std::vector<EvidenceRow> rows;
    // A Task may have code and still no observed pull request.
    if (task.code && task.code->observed)
        rows.push_back({"Pull request #" + std::to_string(task.code->observed->number),
                        Copy::PullRequests::reviewLine(*task.code->observed), true});
    const DeliveryFacts& facts = task.deliveryFacts;
    rows.push_back({"Execution", Copy::executionAttempts(facts), facts.execution.attemptCount > 0});
    rows.push_back({"Verification", Copy::checksSummary(facts), facts.verification.state != "none"});
    rows.push_back({"Acceptance", Copy::reviewState(facts), facts.acceptance.state != "not_requested"});
    rows.push_back({"Deployment", Copy::deployState(facts), !facts.deployments.empty()});
    return rows;
}

} // namespace kestrove::app
