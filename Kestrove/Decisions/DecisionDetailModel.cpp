/*
 * Turns an inbox item, and a Task's details where they are needed, into plain values that say what
 * the pane shows. Clock, locale and the working flag come in as arguments and nothing is kept
 * between calls, so the functions can be called in any order and again for a newer record. The
 * header look gathers its rule, pill, age and meta line from the smaller helpers, the action block
 * is chosen separately from the item's kind, and the card, handover and Task looks fill in that
 * block's words and enabled states.
 */
#include "Kestrove/Decisions/DecisionDetailModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyDecisionDetail.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <chrono>

namespace kestrove::app {

namespace D = Copy::DecisionDetail;

std::string decisionAge(platform::Instant at, platform::Instant now, std::string_view locale)
{
    // The absolute difference lets a moment slightly ahead of this clock read the same as one just
    // past: 59 seconds either way is "just now", while exactly 60 goes to the formatter.
    if (std::chrono::abs(now - at) < std::chrono::seconds(60)) return "just now";
    return platform::formatRelativeDate(at, now, locale);
}

// The item's own Task wins over its knowledge item's. Other kinds get nothing even when they carry
// a Task, which keeps their rule note from opening one.
std::optional<TaskReference> decisionProposalTask(const InboxItem& item)
{
    if (item.kind != InboxKind::proposal) return std::nullopt;
    if (item.task) return item.task;
    if (item.knowledgeItem) return item.knowledgeItem->task;
    return std::nullopt;
}

DecisionStatusPill knowledgeStatusPill(KnowledgeItemStatus status)
{
    switch (status) {
    case KnowledgeItemStatus::proposed: return {std::string(Copy::Settle::notAgreedYet), "circle.dashed"};
    case KnowledgeItemStatus::accepted: return {std::string(D::agreed), "checkmark.seal.fill"};
    case KnowledgeItemStatus::rejected: return {std::string(D::rejected), "xmark.circle"};
    case KnowledgeItemStatus::superseded: return {std::string(D::superseded), "arrow.uturn.backward.circle"};
    case KnowledgeItemStatus::open: return {std::string(D::open), "questionmark.circle"};
    case KnowledgeItemStatus::resolved: return {std::string(D::answered), "checkmark.bubble"};
    // Leaves the switch for the fallback below, which also catches a value outside the
    // enumerators.
    case KnowledgeItemStatus::unknown: break;
    }
    return {std::string(D::unknown), "circle.dashed"};
}

namespace {

std::string decisionEyebrow(InboxKind kind)
{
    if (kind == InboxKind::question) return std::string(D::askedOfYouInDiscussion);
    if (kind == InboxKind::proposal) return std::string(Copy::Settle::whatYoureDeciding);
    return std::string(inboxTitle(kind));
}

// Falls from the most specific name to the least: knowledge item with Task, knowledge item, Task,
// project key. Only the first carries a Task id and help text; the rest are plain words.
DecisionRuleNote decisionRuleNote(const InboxItem& item)
{
    const auto proposalTask = decisionProposalTask(item);
    if (item.knowledgeItem && proposalTask)
        return {item.knowledgeItem->reference + " \u00B7 " + proposalTask->identifier, proposalTask->id,
                D::openTaskHelp(proposalTask->identifier, proposalTask->title)};
    if (item.knowledgeItem) return {item.knowledgeItem->reference, std::nullopt, {}};
    if (item.task) return {item.task->identifier, std::nullopt, {}};
    return {item.project.key, std::nullopt, {}};
}

} // namespace

DecisionHeaderLook decisionHeaderLook(const InboxItem& item, const DecisionClock& clock)
{
    DecisionHeaderLook look;
    const bool proposal = item.kind == InboxKind::proposal;
    look.eyebrow = decisionEyebrow(item.kind);
    look.ruleNote = decisionRuleNote(item);
    look.title = item.title;
    look.titleIsStatement = proposal && item.knowledgeItem && !item.knowledgeItem->hasTitle();
    look.titleSize = look.titleIsStatement ? 22 : 30;
    // Spacing follows the size set just above: 22 * -0.02 = -0.44 for a statement, 30 * -0.035 =
    // -1.05 for a title.
    look.letterSpacing = look.titleSize * (look.titleIsStatement ? -0.02 : -0.035);
    look.lineSpacing = look.titleIsStatement ? 4 : 0;
    if (item.knowledgeItem) {
        look.statement = item.knowledgeItem->subtitle();
        look.status = knowledgeStatusPill(item.knowledgeItem->status);
    }

    // A reference into the look, so what is set here is returned with it.
    DecisionMetaLine& meta = look.meta;
    meta.route = item.project.routeColour;
    meta.projectName = item.project.name;
    // A proposal's Task already stands in the rule note.
    if (item.task && !proposal) {
        meta.task = item.task;
        if (item.question) meta.taskTitle = item.task->title;
    }
    if (item.knowledgeItem) {
        meta.proposedBy = Copy::Settle::proposedBy(item.knowledgeItem->proposerName);
        if (item.knowledgeItem->deliverable && !proposal)
            meta.appliesTo = D::appliesTo(item.knowledgeItem->deliverable->title);
    }
    meta.time = decisionAge(item.occurredAt, clock.now, clock.locale);
    meta.timeHelp = KestroveTime::dateTime(item.occurredAt, clock.reference, clock.zone, clock.locale);

    // A question takes precedence over a knowledge item; an item with only a knowledge item keeps
    // the look's default body.
    if (item.question) look.body = DecisionHeaderBody::askedBy;
    else if (!item.knowledgeItem) look.body = DecisionHeaderBody::detail;
    return look;
}

// Kinds answered through a record of their own give no block when that record is absent, so the
// later steps can count on it.
DecisionActionBlock decisionActionBlock(const InboxItem& item)
{
    switch (item.kind) {
    case InboxKind::decisionRequest: return DecisionActionBlock::decisionCard;
    case InboxKind::proposal:
    case InboxKind::openQuestion:
        return item.knowledgeItem ? DecisionActionBlock::knowledge : DecisionActionBlock::none;
    case InboxKind::question: return item.question ? DecisionActionBlock::question : DecisionActionBlock::none;
    case InboxKind::executionHandover: return DecisionActionBlock::handover;
    case InboxKind::clientRequest:
        return item.concourseRequestId ? DecisionActionBlock::requests : DecisionActionBlock::none;
    case InboxKind::review:
    case InboxKind::readinessReassessment:
    case InboxKind::pastDue:
    case InboxKind::confirmation:
    case InboxKind::assignExecutionOwner: return DecisionActionBlock::taskBlock;
    case InboxKind::unknown: break;
    }
    return DecisionActionBlock::none;
}

DecisionCardLook decisionCardLook(const std::string& response, bool working)
{
    // Trimming serves this test only. A response of spaces and line breaks trims to nothing and
    // keeps the button disabled; "Yes" enables it until a send is in progress.
    const bool blank = platform::trimmed(response, platform::WhiteSpace::unicode).empty();
    return {working ? "Sending" : "Record decision", !working && !blank};
}

// The Task may be null, which leaves the owner unset; the open title comes from the item's own
// reference and does not wait for the Task.
HandoverLook handoverLook(const InboxItem& item, const TaskDetail* task, bool working)
{
    HandoverLook look;
    if (task && task->executionOwner) {
        std::optional<std::string> agent;
        if (task->executionAgent) agent = task->executionAgent->name;
        look.owner = HandoverOwnerLook{*task->executionOwner, agent,
                                       Copy::Agents::executionOwnerLine(task->executionOwner, agent),
                                       D::executionOwnerNow(task->stage.name)};
    }
    if (item.task) look.openTitle = "Open " + item.task->identifier;
    look.acknowledgeTitle = working ? "Acknowledging" : item.actionLabel;
    // Without a handover id there is nothing to acknowledge, so the button stays disabled even
    // when idle.
    look.acknowledgeEnabled = !working && item.executionHandoverId.has_value();
    return look;
}

TaskBlockLook taskBlockLook(InboxKind kind, const TaskDetail& task, platform::Instant now, std::string_view locale)
{
    TaskBlockLook look;
    look.showsDates = kind == InboxKind::pastDue;
    look.showsConfirmation = kind == InboxKind::confirmation;
    if (!task.humanUpdates.empty()) {
        // The list's first entry is taken as the latest, with no sorting here, so the order of the
        // updates matters.
        const HumanUpdate& update = task.humanUpdates.front();
        look.latest = LatestUpdateLook{update.author,
                                       update.author.name + " \u00B7 " +
                                           std::string(Copy::humanUpdateKindName(update.kind)) + " \u00B7 " +
                                           decisionAge(update.createdAt, now, locale),
                                       update.body};
    }
    look.openTitle = "Open " + task.identifier;
    return look;
}

} // namespace kestrove::app
