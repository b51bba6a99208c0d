/*
 * Turns records into the plain values the strip shows, without touching a widget or the store.
 * routeStopFace takes its count from the Project's totals and its lines from the task list, so the
 * count stands even when the list is absent. attentionLineFace then decides how one of those lines
 * looks and reads.
 */
#include "Kestrove/Route/ProjectRouteStripModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Records/Overview.h"

namespace kestrove::app {

namespace {

constexpr std::size_t linesPerStop = 2;

struct AttentionMark {
    const char* symbol;
    Tone tone;
};

AttentionMark attentionMark(TaskAttention attention)
{
    switch (attention) {
    case TaskAttention::blocked: return {"exclamationmark.octagon", Tone::error};
    case TaskAttention::unconfirmed: return {"questionmark.circle", Tone::info};
    case TaskAttention::review: return {"eye", Tone::attention};
    case TaskAttention::readiness: return {"circle.dashed", Tone::neutral};
    case TaskAttention::agent: return {"terminal", Tone::neutral};
    }
    // Reached just for a value outside the enumeration, which then looks like readiness.
    return {"circle.dashed", Tone::neutral};
}

} // namespace

const std::array<StageCategory, 5>& routeStopCategories()
{
    // This order is the order of the stops from left to right, and the strip matches stops to it
    // by index.
    static constexpr std::array<StageCategory, 5> categories{StageCategory::backlog, StageCategory::ready,
                                                             StageCategory::inProgress, StageCategory::review,
                                                             StageCategory::complete};
    return categories;
}

std::string routeSummary(const ProjectOverview& project)
{
    return Copy::Overview::routeSummary(project.totals.taskCount,
                                        static_cast<std::int64_t>(project.deliverables.size()), project.ongoing,
                                        project.targetDate);
}

std::optional<AttentionLineFace> attentionLineFace(const TaskSummary& task)
{
    const auto attention = attentionOf(task);
    // No attention means no line: the caller skips the Task.
    if (!attention) return std::nullopt;
    const auto mark = attentionMark(*attention);
    AttentionLineFace face;
    face.attention = *attention;
    face.symbol = mark.symbol;
    face.tone = mark.tone;
    face.identifier = task.identifier;
    // Blocked and unconfirmed get a word; for the others word stays empty and the view uses reason
    // as the mark's accessible name.
    if (*attention == TaskAttention::blocked) face.word = std::string(Copy::ProjectOverview::blocked);
    if (*attention == TaskAttention::unconfirmed) face.word = std::string(Copy::confidenceName(ConfidenceLevel::unconfirmed));
    face.title = task.title;
    face.reason = attentionHelp(*attention, task);
    face.tooltip = task.identifier + " \u00B7 " + face.reason;
    return face;
}

RouteStopFace routeStopFace(const ProjectOverview& project, StageCategory category,
                            const std::vector<TaskSummary>* tasks)
{
    RouteStopFace face;
    face.category = category;
    face.name = std::string(Copy::stageCategoryName(category));
    face.count = project.totals.stageCounts.count(category);
    face.quiet = face.count == 0;
    face.tooltip = Copy::Overview::openBoardAt(face.name);
    face.spokenLabel = Copy::Overview::stopSpokenLabel(face.name, face.count);
    // A null list and an empty one both give a stop without lines or overflow.
    if (!tasks) return face;
    std::vector<TaskSummary> here;
    for (const auto& task : *tasks)
        if (task.stage.category == category) here.push_back(task);
    // The queue is asked for at most two Tasks of this category. If it reports 3 left out, the
    // overflow is made for 3; at 0 it stays empty and the stop shows none.
    auto queue = attentionQueue(here, linesPerStop);
    for (auto& [task, attention] : queue.pairs) face.lines.push_back(std::move(task));
    if (queue.leftOut > 0) face.overflow = Copy::Overview::moreCount(static_cast<std::int64_t>(queue.leftOut));
    return face;
}

} // namespace kestrove::app
