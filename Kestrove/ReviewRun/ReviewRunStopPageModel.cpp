/*
 * Turns one stop's records into plain values to show, holding no widgets and changing neither the
 * session nor the Task. Each call of stopPageContent fills a new value from its arguments, so two
 * results can be compared with == to find a change. The written note is read apart through
 * stopNote; the content only tells whether one is wanted.
 */
#include "Kestrove/ReviewRun/ReviewRunStopPageModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Decisions/DecisionDetailModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/TaskDetail.h"

namespace kestrove::app {

std::string stopNote(const ReviewRunSession* session, const std::string& key)
{
    if (!session) return {};
    // Looked up with find, so asking for a stop without a note adds no entry.
    const auto found = session->notes.find(key);
    return found == session->notes.end() ? std::string() : found->second;
}

StopPageContent stopPageContent(const InboxItem& item, const ReviewRunStop& stop, std::size_t place, std::size_t total,
                                const TaskDetail* task, const ReviewRunSession* session, const DecisionClock& clock)
{
    StopPageContent content;
    content.stopLine = Copy::ReviewRun::stopHeader(item.kind, static_cast<std::int64_t>(place),
                                                   static_cast<std::int64_t>(total));
    // Despite the shared name, this is the identifier beside the header, not the text stopNote()
    // returns.
    content.stopNote = item.task ? item.task->identifier : item.project.key;
    content.title = item.title;
    content.detail = item.detail;
    const bool reassessment = stop.kind == InboxKind::readinessReassessment;
    if (reassessment) {
        content.pillLabel = "Reassessment needed";
        content.pillSymbol = "arrow.triangle.2.circlepath";
    } else {
        // The kind's label stands in until the Task is there to give its stage.
        content.pillLabel = task ? task->stage.name : Copy::ReviewRun::kindLabel(InboxKind::review);
        content.pillSymbol = "eye";
    }
    content.projectName = item.project.name;
    content.routeColour = item.project.routeColour;
    if (task && task->executionOwner)
        content.ownerLine = Copy::Agents::executionOwnerLine(
            task->executionOwner, task->executionAgent ? std::optional<std::string>(task->executionAgent->name)
                                                       : std::nullopt);
    content.when = Copy::namedRelativeAge(item.occurredAt, clock.now, clock.locale);
    content.whenHelp = KestroveTime::dateTime(item.occurredAt, clock.reference, clock.zone, clock.locale);
    // Tells a missing Task from one without evidence, as both leave the evidence empty.
    content.hasTask = task != nullptr;
    if (task) {
        content.evidence = evidenceRows(*task);
        // The lines only decide whether there is something to show; the text is kept unsplit.
        if (!criteriaLines(task->acceptanceCriteria).empty()) content.criteria = task->acceptanceCriteria;
    }
    // With "a" flagged in the session, the page of "b" keeps its approve hint.
    content.noteNeeded = session && session->noteNeeded == stop.key;
    content.hint = content.noteNeeded ? std::string(Copy::ReviewRun::noteNeeded)
                                      : Copy::ReviewRun::approveNote(stop.kind);
    return content;
}

} // namespace kestrove::app
