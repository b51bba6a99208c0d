/*
 * Derives the dashboard's texts, Project ids and empty state from an overview that may be absent,
 * keeping no state between calls.
 */
#include "Kestrove/Dashboard/CompanyDashboardModel.h"

#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Records/TaskSummary.h"

namespace kestrove::app {

DashboardSign dashboardSign(const std::optional<Overview>& overview, std::int64_t inboxCount)
{
    // The inbox count is ignored here. The false also protects `rebuildSign`, which dereferences
    // the overview for the note's date only when `asOfNote` is set.
    if (!overview) return {std::string(Copy::dashboard), std::string(Copy::Overview::loadingBoard), false};
    return {Copy::Waiting::decisionsWaitOnYou(inboxCount),
            Copy::Waiting::blockedAndUnconfirmed(overview->board.blocked, overview->board.unconfirmed), true};
}

std::vector<std::int64_t> dashboardProjectIds(const std::optional<Overview>& overview)
{
    std::vector<std::int64_t> ids;
    // An absent overview and one without Projects both give an empty list.
    if (overview)
        for (const auto& project : overview->projects) ids.push_back(project.id);
    return ids;
}

std::vector<std::int64_t> missingTaskLists(const std::optional<Overview>& overview,
                                           const std::unordered_map<std::int64_t, std::vector<TaskSummary>>& lists)
{
    std::vector<std::int64_t> missing;
    // Projects 4, 7, 9 with a list held for 7 give 4, 9; a held but empty list counts as present.
    for (const auto id : dashboardProjectIds(overview))
        if (!lists.contains(id)) missing.push_back(id);
    return missing;
}

bool dashboardShowsEmptyState(const std::optional<Overview>& overview)
{
    // False while no overview is held, so loading never reads as having no Projects.
    return overview && overview->projects.empty();
}

std::string inviteTooltip(const std::optional<std::string>& companyName)
{
    return "Invite someone to " + companyName.value_or("the company");
}

} // namespace kestrove::app
