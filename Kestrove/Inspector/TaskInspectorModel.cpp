/*
 * Turns a Task and a few facts about the viewer into the values the inspector draws: the ordered
 * list of sections, the maintenance facts and the footer's lines. The functions keep no state, so
 * a caller can compare a new result with the last one to see what changed.
 */
#include "Kestrove/Inspector/TaskInspectorModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyInspector.h"
#include "KestroveKit/Copy/CopyTaskPage.h"

#include <algorithm>

namespace kestrove::app {

namespace {

// Sets what all sections have in common; the caller adjusts the remaining fields, which otherwise
// keep their defaults.
InspectorSection inspectorSectionOf(InspectorSectionKind kind, std::string_view title, double contentSpacing)
{
    InspectorSection section;
    section.kind = kind;
    section.title = std::string(title);
    section.contentSpacing = contentSpacing;
    return section;
}

} // namespace

// The order of the pushes is the order of the result. A guest viewing a Task with neither client
// nor maintenance gets four sections: ownership, details, readiness and code. With both, a viewer
// who is not a guest gets seven.
std::vector<InspectorSection> inspectorSections(const TaskDetail& task, InspectorFrameInputs inputs)
{
    namespace C = Copy::Inspector;
    using K = InspectorSectionKind;
    std::vector<InspectorSection> sections;
    auto ownership = inspectorSectionOf(K::ownership, C::ownership, 14);
    ownership.spaceAbove = 16;
    ownership.hairline = false;
    sections.push_back(std::move(ownership));
    sections.push_back(inspectorSectionOf(K::details, C::details, 0));
    if (task.client) sections.push_back(inspectorSectionOf(K::client, C::client, 10));
    if (task.maintenance) sections.push_back(inspectorSectionOf(K::maintenance, C::maintenance, 8));
    sections.push_back(inspectorSectionOf(K::readiness, C::readiness, 4));
    auto code = inspectorSectionOf(K::code, C::code, 8);
    code.help = std::string(Copy::TaskPage::branchNote);
    sections.push_back(std::move(code));
    if (!inputs.isGuest) {
        auto context = inspectorSectionOf(K::agentContext, C::agentContext, 0);
        // The section is listed even before its pack is held; only the header's figure waits for
        // it.
        context.tokenLabel = inputs.hasContextPack;
        sections.push_back(std::move(context));
    }
    return sections;
}

std::optional<MaintenanceFacts> MaintenanceFacts::of(const TaskDetail& task)
{
    if (!task.maintenance) return std::nullopt;
    MaintenanceFacts facts;
    facts.maintenance = *task.maintenance;
    facts.explanation = std::string(Copy::Agents::smallChangesDetail);
    // Without subtasks progress stays unset, so no bar is drawn for a total of 0.
    if (!task.subtasks.empty()) {
        InspectorProgress progress;
        progress.total = static_cast<std::int64_t>(task.subtasks.size());
        // Counts by the stage's category, not its name: 5 subtasks with 2 in a complete stage give
        // done 2 and total 5.
        progress.done = std::count_if(task.subtasks.begin(), task.subtasks.end(), [](const TaskSummary& subtask) {
            return subtask.stage.category == StageCategory::complete;
        });
        progress.completeLine = Copy::Agents::completeOf(progress.done, progress.total);
        facts.progress = std::move(progress);
    }
    return facts;
}

// Takes the locale and zone from the caller, so the texts do not depend on the defaults used by
// the shorter overload.
InspectorFooter InspectorFooter::of(const TaskDetail& task, TimeReference reference, std::string_view locale,
                                    std::string_view localZone)
{
    return {Copy::Inspector::created(formatDayAndTime(task.createdAt, reference, locale, localZone)),
            Copy::Inspector::updated(formatDayAndTime(task.updatedAt, reference, locale, localZone))};
}

InspectorFooter InspectorFooter::of(const TaskDetail& task, TimeReference reference)
{
    return {Copy::Inspector::created(formatDayAndTime(task.createdAt, reference)),
            Copy::Inspector::updated(formatDayAndTime(task.updatedAt, reference))};
}

} // namespace kestrove::app
