/*
 * Decides from the Task's client record, the Project and the stop flag which lines and links the
 * Client section has, and touches no widget or shared state. Equal inputs give equal facts, which
 * lets the section compare them and skip drawing.
 */
#include "Kestrove/Inspector/InspectorClientModel.h"

#include "KestroveKit/Copy/CopyRequests.h"

#include <vector>

namespace kestrove::app {

std::optional<InspectorClientFacts> InspectorClientFacts::of(const TaskDetail& task, const ProjectDetail* project,
                                                             bool stoppingShow)
{
    if (!task.client) return std::nullopt;
    const auto& client = *task.client;
    // A Project that is not loaded counts as no membership, so the edit row and the show link stay
    // away until it is.
    const bool teamMember = project && project->isTeamMember();
    InspectorClientFacts facts;
    if (!client.requests.empty()) {
        std::vector<std::string> names;
        names.reserve(client.requests.size());
        for (const auto& request : client.requests) names.push_back(request.askedBy.name);
        facts.askedLine = Copy::Requests::askedForThis(names);
        facts.firstRequest = client.requests.front().id;
    }
    if (client.shown) {
        facts.seesItLine = Copy::Requests::seesItAs(client.companyName);
        facts.clientTitle = client.title;
        facts.showsBecauseAsked = !client.requests.empty();
        facts.editRow = client.marked && teamMember;
        // With an edit row exactly one of these two is true; without one both are false, even
        // while a stop runs.
        facts.stopEnabled = facts.editRow && !stoppingShow;
        facts.stopping = facts.editRow && stoppingShow;
    } else if (client.open && task.stage.category != StageCategory::complete && !task.maintenance && teamMember) {
        facts.showItLink = Copy::Requests::showItTo(client.companyName);
    }
    return facts;
}

} // namespace kestrove::app
