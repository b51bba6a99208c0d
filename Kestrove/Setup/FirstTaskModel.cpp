/*
 * Works out what the first-Task stop shows from the setup progress and the store's lists. One
 * group of functions picks the records that matter, namely a Project, an agent connection and the
 * Task that landed, and firstTaskPage turns the outcome of those picks into words and parts.
 * Nothing is kept between calls, and the picks are returned as copies, so a caller may hold them
 * while the lists change.
 */
#include "Kestrove/Setup/FirstTaskModel.h"

#include "KestroveKit/Copy/CopySetup.h"
#include "KestroveKit/Records/AgentConnection.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"

#include <algorithm>

namespace kestrove::app {

namespace F = Copy::Setup::FirstTask;

std::optional<ProjectSummary> firstTaskProject(const std::optional<SetupProgress>& setup,
                                               const std::vector<ProjectSummary>& projects)
{
    const ProjectSummary* first = nullptr;
    for (const auto& project : projects) {
        if (project.archivedAt) continue;
        // A match wins wherever it stands in the list. A remembered Project that is archived was
        // passed over above, so the fallback serves for it too.
        if (setup && setup->projectId && project.id == *setup->projectId) return project;
        if (!first) first = &project;
    }
    if (first) return *first;
    return std::nullopt;
}

std::optional<AgentConnection> firstTaskAgent(const std::vector<AgentConnection>& connections)
{
    const AgentConnection* latest = nullptr;
    for (const auto& connection : connections) {
        if (!connection.lastUsedAt) continue;
        if (!latest || *connection.lastUsedAt > *latest->lastUsedAt) latest = &connection;
    }
    if (latest) return *latest;
    return std::nullopt;
}

std::optional<TaskSummary> landedTask(const std::optional<SetupProgress>& setup, const std::vector<TaskSummary>& board,
                                      const std::optional<std::set<std::int64_t>>& baseline)
{
    if (setup && setup->taskId) {
        const auto found = std::find_if(board.begin(), board.end(),
                                        [&](const TaskSummary& task) { return task.id == *setup->taskId; });
        if (found != board.end()) return *found;
        // The recorded id decides alone: when its Task is not on this board, no newer Task stands
        // in for it.
        return std::nullopt;
    }
    if (!baseline) return std::nullopt;
    const TaskSummary* newest = nullptr;
    for (const auto& task : board)
        if (!baseline->contains(task.id) && (!newest || task.id > newest->id)) newest = &task;
    if (newest) return *newest;
    return std::nullopt;
}

std::optional<std::string> addedBy(const std::vector<WorkHistoryEntry>& newestFirst, const TaskSummary& task)
{
    if (newestFirst.empty()) return std::nullopt;
    // The entries run from newest to oldest, so the last one is the earliest.
    const HistoryActor& actor = newestFirst.back().actor;
    if (actor.kind == ActorKind::agent) {
        // For "Scout for Ann" the split is at 5, and skipping the five characters of " for "
        // leaves "Ann". With Ann as Primary Owner the result is "Scout", otherwise the whole name.
        const auto at = actor.name.find(" for ");
        if (at != std::string::npos && actor.name.substr(at + 5) == task.primaryOwner.name)
            return actor.name.substr(0, at);
    }
    return actor.name;
}

FirstTaskPage firstTaskPage(bool hasProject, const std::optional<std::string>& agentName, bool landed)
{
    FirstTaskPage page;
    const bool agent = agentName.has_value();
    page.title = hasProject && agent ? F::giveATask(*agentName) : std::string(F::heading);
    page.statement = std::string(agent ? F::watchItLand : F::subheading);
    if (!agent) page.footnote = std::string(F::startsInBacklog);
    // Without a Project nothing else counts. A Task landed without an agent gives the board with
    // no instructions beside it.
    if (!hasProject) {
        page.content = FirstTaskPage::Content::noProject;
    } else if (!agent && !landed) {
        page.content = FirstTaskPage::Content::taskField;
        page.buttons = FirstTaskPage::Buttons::adding;
    } else {
        page.content = FirstTaskPage::Content::board;
        page.agentInstructions = agent;
    }
    return page;
}

std::string noProjectBody(const std::optional<SetupProgress>& setup)
{
    return std::string(setup && setup->start == SetupStart::createdCompany ? F::goBack : F::whenLeadAdds);
}

} // namespace kestrove::app
