#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/Membership.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectAI.h"
#include "KestroveKit/Records/ProjectAgentApp.h"
#include "KestroveKit/Records/ProjectClient.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/ProjectWork.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// The Project's last recorded push.
struct ProjectLastPush {
    Instant at;
    // The server marks `at` as an estimate; absent when it does not say.
    std::optional<bool> estimated;
    // The Task text the server sends with the push.
    std::optional<std::string> task;
};
KESTROVE_RECORD(ProjectLastPush, (at, estimated, task));

// A whole Project as the server sends it when one Project is opened or changed. Never edited:
// settings change through ProjectChanges and come back as a new record, and the store skips an
// answer equal to the one it holds. The readings are worked out on every call.
struct ProjectDetail {
    // Out of line: each unit that copies or moves one would otherwise emit these (and the
    // copies of every nested list) again.
    ProjectDetail();
    ProjectDetail(const ProjectDetail&);
    ProjectDetail(ProjectDetail&&) noexcept;
    ProjectDetail& operator=(const ProjectDetail&);
    ProjectDetail& operator=(ProjectDetail&&) noexcept;
    ~ProjectDetail();

    std::int64_t id = 0;
    std::string name;
    std::string key;
    RouteColour routeColour = RouteColour::unknown;
    bool ongoing = false;
    // The server's day text, kept as text.
    std::optional<std::string> targetDate;
    std::optional<Instant> archivedAt;
    std::optional<std::int64_t> categoryId;
    // The signed-in person's role here; absent when they have none.
    std::optional<ProjectRole> role;
    std::optional<std::string> brief;
    std::optional<std::string> completionCriteria;
    std::int64_t stalenessDays = 0;
    std::optional<NewTaskPlacement> newTaskPlacement;
    std::optional<std::string> githubRepository;
    std::optional<std::string> repositoryRemote;
    std::optional<ProjectLastPush> lastPush;
    std::optional<ProjectAI> ai;
    std::optional<std::vector<ProjectAgentApp>> agentApps;
    std::optional<ProjectWork> work;
    std::optional<bool> timelineInReview;
    std::optional<bool> timelineCompleted;
    std::optional<PeopleAddedBy> peopleAddedBy;
    // Whether the signed-in person may add people, as the server decided it.
    std::optional<bool> addsPeople;
    std::optional<ProjectClient> client;
    std::optional<ClientAnswer> clientAnswer;
    // Server order; shown through sortedStages().
    std::vector<Stage> stages;
    // The stages the signed-in person hides on this board.
    std::optional<std::vector<std::int64_t>> hiddenStageIds;
    std::optional<Instant> boardSavedAt;
    // A missing list and an empty one are different values (see hasFields).
    std::optional<std::vector<TaskLabel>> labels;
    std::optional<std::vector<TaskField>> fields;
    // Team and guests alike, in server order.
    std::vector<Membership> members;
    std::vector<Deliverable> deliverables;
    Instant createdAt;
    Instant updatedAt;

    // Member, lead or admin.
    bool isTeamMember() const noexcept;
    bool isLeadOrAdmin() const noexcept;
    bool isGuest() const noexcept;
    // The server's word when it gave one; otherwise leads and admins.
    bool canAddPeople() const noexcept;
    // Only an explicit `top` places new Tasks first.
    bool placesNewTasksAtBottom() const noexcept;

    std::vector<Stage> sortedStages() const;
    std::optional<Stage> firstStage(StageCategory category) const;
    // The first stage in board order whose category ranks after the given stage's; only the
    // category of the given stage counts, never its position or Project.
    std::optional<Stage> stageAfter(const Stage& stage) const;
    // The last stage in board order whose category ranks before the given stage's.
    std::optional<Stage> stageBefore(const Stage& stage) const;

    std::vector<TaskLabel> sortedLabels() const;
    std::optional<TaskLabel> defaultLabelForPeople() const;
    std::optional<TaskLabel> defaultLabelForAgents() const;

    // By position, then id.
    std::vector<TaskField> sortedFields() const;
    // The server sent a field list, even an empty one.
    bool hasFields() const noexcept { return fields.has_value(); }
    // The first field with the id, in server order.
    std::optional<TaskField> field(std::int64_t fieldId) const;

    // Guest memberships, in server order.
    std::vector<Membership> guests() const;
    // Everyone else's person, a role the app does not know included.
    std::vector<Person> team() const;

    ProjectSummary summary() const;
};
KESTROVE_RECORD(ProjectDetail,
                (id, name, key, routeColour, ongoing, targetDate, archivedAt, categoryId, role, brief,
                 completionCriteria, stalenessDays, newTaskPlacement, githubRepository, repositoryRemote, lastPush, ai,
                 agentApps, work, timelineInReview, timelineCompleted, peopleAddedBy, addsPeople, client, clientAnswer,
                 stages, hiddenStageIds, boardSavedAt, labels, fields, members, deliverables, createdAt, updatedAt));

// {"project": ...}, the answer of the Project endpoints.
KESTROVE_ENVELOPE(ProjectEnvelope, project, ProjectDetail);

} // namespace kestrove
