/*
 * Turns a Project, facts read from the store and the page's own flags into plain values that the
 * overview page draws from. Store facts become conditions, and conditions become the choice of
 * panels. The functions keep no state and touch no widgets, so each answer depends on its
 * arguments alone.
 */
#include "Kestrove/ProjectPages/ProjectOverviewModel.h"

#include "KestroveKit/Copy/CopyProjectBrief.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskSummary.h"

namespace kestrove::app {

namespace {

// What the Project itself says about a client: one may be asked for.
bool asksAboutClient(const ProjectDetail& project, bool canManage)
{
    return canManage && !project.client && project.clientAnswer == ClientAnswer::notAsked;
}

} // namespace

OverviewConditions overviewConditions(const ProjectDetail& project, const OverviewStoreFacts& facts)
{
    OverviewConditions conditions;
    const bool live = !project.archivedAt;
    // A null list means not loaded, so Start here waits for a loaded empty list rather than
    // appearing while Tasks are on their way.
    conditions.startsHere = facts.tasks && facts.tasks->empty() && facts.hiddenComplete == 0;
    conditions.offersRecording = project.work && live && project.work->answer == WorkAnswer::notAsked &&
                                 project.work->canAnswer;
    conditions.offersConcourse = asksAboutClient(project, facts.canManage) && live && !facts.concourseUnavailable;
    conditions.hasTasks = !facts.tasks || !facts.tasks->empty();
    conditions.capturePrimary = !facts.tasks || facts.tasks->empty();
    conditions.hubUnavailable = facts.withoutHub;
    return conditions;
}

OverviewPanels overviewPanels(const OverviewConditions& conditions)
{
    OverviewPanels panels;
    if (conditions.startsHere) {
        // The offers stay false here even when the conditions hold them; Start here is given those
        // conditions itself.
        panels.startHere = true;
        return panels;
    }
    panels.moved = true;
    panels.concourseOffer = conditions.offersConcourse;
    panels.recordingOffer = conditions.offersRecording;
    return panels;
}

OverviewColumnsArrangement overviewColumns(int width)
{
    // The main column needs 480 beside a side panel of 368, or 400 beside one of 300.
    if (width >= 480 + 56 + 368) return {true, 56, 368};
    // At 904 the main column gets exactly 480; at 903 the narrower set applies and leaves it 563,
    // down to 400 at 740. At 739 the side panel drops below.
    if (width >= 400 + 40 + 300) return {true, 40, 300};
    return {false, 32, 0};
}

WhyBlockFace whyBlockFace(const std::optional<std::string>& brief, bool canManage, bool expanded, bool runsOn)
{
    WhyBlockFace face;
    auto paragraphs = Copy::ProjectBrief::paragraphs(brief.value_or(std::string()));
    if (paragraphs.empty()) {
        face.kind = canManage ? WhyBlockKind::prompt : WhyBlockKind::none;
        return face;
    }
    face.kind = WhyBlockKind::paragraphs;
    face.editButton = canManage;
    face.limitedToTwoLines = !expanded;
    if (expanded || runsOn || paragraphs.size() > 1)
        face.toggle = std::string(expanded ? Copy::ProjectOverview::less : Copy::ProjectOverview::more);
    // Cut last, because the toggle above needed the full count. The list is not empty here, so
    // this adds no blank paragraph.
    if (!expanded) paragraphs.resize(1);
    face.shown = std::move(paragraphs);
    return face;
}

std::string concourseLoadKey(const ProjectDetail& project, bool canManage)
{
    return std::to_string(project.id) + (asksAboutClient(project, canManage) ? "-true" : "-false");
}

bool loadsConcourse(bool offersConcourse, bool concourseHeld)
{
    return offersConcourse && !concourseHeld;
}

OverviewLeaving overviewLeaving(bool taskPagesOpen)
{
    return taskPagesOpen ? OverviewLeaving::keepForTask : OverviewLeaving::markSeen;
}

bool clearsLeftForTask(std::optional<std::int64_t> leftForTask, std::int64_t projectId)
{
    // An empty optional equals no id, so nothing kept gives false.
    return leftForTask == projectId;
}

} // namespace kestrove::app
