#pragma once

// What the first-Task stop shows, derived afresh from the progress, the store and its own state.

#include "KestroveKit/Records/SetupProgress.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove {
struct AgentConnection;
struct ProjectSummary;
struct TaskSummary;
struct WorkHistoryEntry;
}

namespace kestrove::app {

// The journey's Project among those not archived, else the first of them.
std::optional<ProjectSummary> firstTaskProject(const std::optional<SetupProgress>& setup,
                                               const std::vector<ProjectSummary>& projects);
// The connection used last; of equal times the one earlier in the list.
std::optional<AgentConnection> firstTaskAgent(const std::vector<AgentConnection>& connections);
// The recorded Task when the progress names one; else the newest Task outside the baseline.
std::optional<TaskSummary> landedTask(const std::optional<SetupProgress>& setup, const std::vector<TaskSummary>& board,
                                      const std::optional<std::set<std::int64_t>>& baseline);
// Who added the Task: the agent part of "<agent> for <owner>" when the owner is the Task's
// Primary Owner, else the actor's name; none without an entry.
std::optional<std::string> addedBy(const std::vector<WorkHistoryEntry>& newestFirst, const TaskSummary& task);

struct FirstTaskPage {
    enum class Content { noProject, taskField, board };
    enum class Buttons { adding, open };

    std::string title;
    std::string statement;
    std::optional<std::string> footnote;
    Content content = Content::noProject;
    bool agentInstructions = false;
    Buttons buttons = Buttons::open;

    friend bool operator==(const FirstTaskPage&, const FirstTaskPage&) = default;
};

FirstTaskPage firstTaskPage(bool hasProject, const std::optional<std::string>& agentName, bool landed);
// The no-Project card's body: for a person who joined, or without progress, the lead's word.
std::string noProjectBody(const std::optional<SetupProgress>& setup);

} // namespace kestrove::app
