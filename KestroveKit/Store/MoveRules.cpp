/*
 * Decides whether a stage move is refused and builds the refusal as an APIError with a status, a
 * code and a sentence for the person. The checks run in a fixed order and the first that refuses
 * ends them: readiness and prerequisites for forward moves, then the completion right and open
 * blockers for a move into a complete stage. The overload that takes a Stage passes its id and
 * category on.
 */
#include "KestroveKit/Store/MoveRules.h"

#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskSummary.h"

namespace kestrove::MoveRules {
namespace {

APIError readinessBeforeReady()
{
    return APIError(422, "readiness_required", "Readiness Approval is needed before this Task can be Ready.");
}

APIError reassessment(const std::string& reason)
{
    return APIError(422, "readiness_reassessment_needed", reason + ". Reassess readiness before moving forward.");
}

APIError readinessBeforeWork()
{
    return APIError(422, "readiness_required", "Readiness Approval is needed before work on this Task can start.");
}

APIError prerequisitesOpen(const std::vector<std::string>& identifiers)
{
    // The identifiers go out twice, worded in the message and as an array, so that a caller need
    // not take the sentence apart.
    JSONValue::Array listed(identifiers.begin(), identifiers.end());
    return APIError(422, "dependencies_unresolved",
                    "Waiting on " + joinedList(identifiers) + ". Complete the prerequisites or record an override.",
                    JSONValue::object({{"prerequisites", JSONValue::array(std::move(listed))}}));
}

APIError completionNotPermitted()
{
    return APIError(403, "not_permitted", "Completion is confirmed by the Primary Owner, a co-owner or a project lead.");
}

APIError openBlockers()
{
    return APIError(422, "blocked", "Resolve open Blockers before confirming completion.");
}

} // namespace

std::optional<APIError> refusal(const TaskSummary& task, const TaskDetail* detail, std::int64_t targetStageId,
                                StageCategory targetCategory)
{
    // Compared by id, not category: a move between two stages of one category goes on, but with
    // equal ranks it is not forward.
    if (targetStageId == task.stage.id) return std::nullopt;

    // An unknown category ranks below every known one: moving out of it goes forward, into it never.
    const bool forward = boardRank(task.stage.category) < boardRank(targetCategory);
    if (forward) {
        if (targetCategory == StageCategory::ready && task.readinessStatus != ReadinessStatus::approved)
            return readinessBeforeReady();
        // Compared by rank, so a jump from an early stage straight past inProgress meets the same
        // checks as a move into it.
        if (boardRank(targetCategory) >= boardRank(StageCategory::inProgress)) {
            switch (task.readinessStatus) {
            case ReadinessStatus::reassessmentNeeded: {
                const auto* reason = detail ? &detail->readiness.invalidatedReason : nullptr;
                if (reason && *reason && !(*reason)->empty()) return reassessment(**reason);
                // Without the reason the server's refusal cannot be mirrored; the server decides.
                return std::nullopt;
            }
            case ReadinessStatus::notApproved:
                return readinessBeforeWork();
            // Approved readiness lands here, and then only open prerequisites can refuse.
            default: {
                std::vector<std::string> open;
                if (detail)
                    for (const auto& dependency : detail->dependencies)
                        if (!dependency.satisfied) open.push_back(dependency.prerequisite.identifier);
                if (!open.empty()) return prerequisitesOpen(open);
            }
            }
        }
    }
    // Outside the forward block, so it also holds between two different complete stages.
    if (targetCategory == StageCategory::complete) {
        if (detail && !detail->permissions.canConfirmCompletion) return completionNotPermitted();
        if (task.openBlockerCount > 0) return openBlockers();
    }
    return std::nullopt;
}

std::optional<APIError> refusal(const TaskSummary& task, const TaskDetail* detail, const Stage& target)
{
    return refusal(task, detail, target.id, target.category);
}

std::string joinedList(const std::vector<std::string>& texts)
{
    if (texts.empty()) return {};
    if (texts.size() == 1) return texts.front();
    if (texts.size() == 2) return texts[0] + " and " + texts[1];
    std::string text = texts[0];
    // Stops before the last text, which takes ", and " instead: of A, B, C, D the loop adds B and
    // C.
    for (std::size_t i = 1; i + 1 < texts.size(); ++i) text += ", " + texts[i];
    return text + ", and " + texts.back();
}

} // namespace kestrove::MoveRules
