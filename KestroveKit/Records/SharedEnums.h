#pragma once

#include "KestroveKit/Wire/StringEnum.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// The server's small shared vocabularies. Each reads a text it does not know as `unknown`, so a
// new value on the server never makes a whole answer unreadable.
namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(StageCategory, (backlog, "backlog"), (ready, "ready"), (inProgress, "in_progress"),
                                 (review, "review"), (complete, "complete"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ReadinessStatus, (notApproved, "not_approved"), (approved, "approved"),
                                 (reassessmentNeeded, "reassessment_needed"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ConfidenceLevel, (confirmed, "confirmed"), (humanReported, "human_reported"),
                                 (unconfirmed, "unconfirmed"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(Attribution, (observed, "observed"), (humanReported, "human_reported"),
                                 (agentReported, "agent_reported"), (unconfirmed, "unconfirmed"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(InboxKind, (decisionRequest, "decision_request"), (proposal, "proposal"),
                                 (openQuestion, "open_question"), (question, "question"), (review, "review"),
                                 (readinessReassessment, "readiness_reassessment"), (pastDue, "past_due"),
                                 (confirmation, "confirmation"), (assignExecutionOwner, "assign_execution_owner"),
                                 (executionHandover, "execution_handover"), (clientRequest, "client_request"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(QuestionStatus, (open, "open"), (answered, "answered"), (withdrawn, "withdrawn"),
                                 (unknown, "unknown"));

// `none` is a value of its own, apart from `unknown`.
KESTROVE_FORWARD_COMPATIBLE_ENUM(NextActionCode, (review, "review"), (reassessReadiness, "reassess_readiness"),
                                 (resolveBlockers, "resolve_blockers"), (confirmStatus, "confirm_status"),
                                 (approveReadiness, "approve_readiness"), (none, "none"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(RouteColour, (red, "red"), (orange, "orange"), (yellow, "yellow"), (lime, "lime"),
                                 (green, "green"), (blue, "blue"), (purple, "purple"), (brown, "brown"),
                                 (grey, "grey"), (shuttle, "shuttle"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ActorKind, (human, "human"), (agent, "agent"), (system, "system"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(TaskOrigin, (planned, "planned"), (discovered, "discovered"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(NewTaskPlacement, (top, "top"), (bottom, "bottom"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(PeopleAddedBy, (members, "members"), (leads, "leads"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ProjectTab, (overview, "overview"), (timeline, "timeline"), (board, "board"),
                                 (list, "list"), (knowledge, "knowledge"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ProjectRole, (member, "member"), (lead, "lead"), (admin, "admin"), (guest, "guest"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(HumanUpdateKind, (progress, "progress"), (completion, "completion"),
                                 (blocker, "blocker"), (unknown, "unknown"));

// Same texts as QuestionStatus, but never converted into it.
KESTROVE_FORWARD_COMPATIBLE_ENUM(DecisionRequestStatus, (open, "open"), (answered, "answered"),
                                 (withdrawn, "withdrawn"), (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(SubjectType, (task, "task"), (deliverable, "deliverable"), (project, "project"),
                                 (unknown, "unknown"));

// The order of stage categories on a board, left to right; `unknown` has no place in it.
inline constexpr std::array<StageCategory, 5> stageCategoryBoardOrder{
    StageCategory::backlog, StageCategory::ready, StageCategory::inProgress, StageCategory::review,
    StageCategory::complete};

// The position of the first element equal to `category`, or none.
constexpr std::optional<std::size_t> indexIn(StageCategory category, std::span<const StageCategory> list) noexcept
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == category)
            return i;
    return std::nullopt;
}

// Rank in the board order; -1 for `unknown`, so stages the app does not know sort first.
constexpr int boardRank(StageCategory category) noexcept
{
    const auto index = indexIn(category, stageCategoryBoardOrder);
    return index ? static_cast<int>(*index) : -1;
}

} // namespace kestrove
