/*
 * Turns the store's inbox, overview and Task lists into one FocusPanelContent value, with no
 * widgets and no state of its own. focusPanelContent is the entry: it takes the title from
 * focusTitle, then either cuts the inbox to its first rows or gathers Tasks through focusTasks and
 * standsBehind. When the chosen list has nothing, an empty state is filled in instead. The panel
 * compares two such values to decide whether to redraw, so whatever should cause a redraw has to
 * be in the value.
 */
#include "Kestrove/Dashboard/FocusPanelModel.h"

#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Copy/CopyTopLevel.h"

#include <algorithm>

namespace kestrove::app {

namespace {

bool standsBehind(OverviewSignal signal, const TaskSummary& task)
{
    switch (signal) {
    case OverviewSignal::inReview: return task.stage.category == StageCategory::review;
    case OverviewSignal::blocked: return task.openBlockerCount > 0;
    case OverviewSignal::unconfirmed: return task.confidence.level == ConfidenceLevel::unconfirmed;
    case OverviewSignal::decisions: break;
    }
    return false;
}

FocusEmptyState taskSignalEmpty(OverviewSignal signal)
{
    namespace C = Copy::Overview;
    // Whatever is neither inReview nor blocked gets the unconfirmed words, which holds because
    // focusPanelContent returns before this call for decisions.
    const std::string_view title = signal == OverviewSignal::inReview ? C::nothingInReview
                                   : signal == OverviewSignal::blocked ? C::noOpenBlockers
                                                                       : C::everyPositionConfirmed;
    return {std::string(title), std::nullopt, "checkmark.circle"};
}

} // namespace

std::vector<FocusProjectTask> focusTasks(OverviewSignal signal, const std::optional<Overview>& overview,
                                         const std::unordered_map<std::int64_t, std::vector<TaskSummary>>& taskLists)
{
    std::vector<FocusProjectTask> tasks;
    if (!overview || signal == OverviewSignal::decisions) return tasks;
    for (const auto& project : overview->projects) {
        const auto list = taskLists.find(project.id);
        if (list == taskLists.end()) continue;
        // Task and Project are copied into the result, so it stays valid when the store changes
        // its lists, and a changed Project name makes the contents compare unequal.
        for (const auto& task : list->second)
            if (standsBehind(signal, task)) tasks.push_back({task, project});
    }
    return tasks;
}

std::string_view focusTitle(OverviewSignal signal)
{
    switch (signal) {
    case OverviewSignal::decisions: return Copy::decisionNeeded;
    case OverviewSignal::inReview: return Copy::Overview::focusInReview;
    case OverviewSignal::blocked: return Copy::Overview::focusBlocked;
    case OverviewSignal::unconfirmed: return Copy::Overview::focusUnconfirmed;
    }
    return Copy::decisionNeeded;
}

FocusPanelContent focusPanelContent(OverviewSignal signal, const std::optional<Inbox>& inbox, std::int64_t inboxCount,
                                    const std::optional<Overview>& overview,
                                    const std::unordered_map<std::int64_t, std::vector<TaskSummary>>& taskLists)
{
    FocusPanelContent content;
    content.title = std::string(focusTitle(signal));
    if (signal == OverviewSignal::decisions) {
        if (inboxCount >= 1) content.count = inboxCount;
        content.seeAll = inboxCount >= 1;
        // Without an inbox this is an empty vector; the reference keeps the temporary alive to the
        // end of the block.
        const auto& items = inbox ? inbox->items : std::vector<InboxItem>{};
        const auto shown = std::min(items.size(), focusDecisionRowsShown);
        content.decisions.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(shown));
        // Nine items give six rows and 3 more waiting; the test also keeps the unsigned
        // subtraction from wrapping when there are fewer than six.
        if (items.size() > focusDecisionRowsShown)
            content.moreWaiting =
                Copy::Overview::moreWaitingOnYou(static_cast<std::int64_t>(items.size() - focusDecisionRowsShown));
        if (content.decisions.empty())
            content.empty = FocusEmptyState{std::string(Copy::Overview::nothingWaitsOnYou),
                                            std::string(Copy::Overview::decisionsAppearHere), std::nullopt};
        return content;
    }
    content.tasks = focusTasks(signal, overview, taskLists);
    if (!content.tasks.empty()) content.count = static_cast<std::int64_t>(content.tasks.size());
    else content.empty = taskSignalEmpty(signal);
    return content;
}

} // namespace kestrove::app
