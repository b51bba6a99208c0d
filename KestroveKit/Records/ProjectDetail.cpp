/*
 * Answers questions about a loaded Project: what the signed-in person may do, which stage, label
 * or field applies, and who is on the team. The stage readings all start from sortedStages(), so
 * they follow board order and not the order of `stages`. Nothing is cached, and lists and records
 * are returned as copies that the caller may keep after the Project is gone.
 */
#include "KestroveKit/Records/ProjectDetail.h"

#include <algorithm>

namespace kestrove {

ProjectDetail::ProjectDetail() = default;
ProjectDetail::ProjectDetail(const ProjectDetail&) = default;
ProjectDetail::ProjectDetail(ProjectDetail&&) noexcept = default;
ProjectDetail& ProjectDetail::operator=(const ProjectDetail&) = default;
ProjectDetail& ProjectDetail::operator=(ProjectDetail&&) noexcept = default;
ProjectDetail::~ProjectDetail() = default;

bool ProjectDetail::isTeamMember() const noexcept
{
    // An empty `role` compares unequal to each of these, so a person without a role gets false
    // here and in the two checks below.
    return role == ProjectRole::member || role == ProjectRole::lead || role == ProjectRole::admin;
}

bool ProjectDetail::isLeadOrAdmin() const noexcept { return role == ProjectRole::lead || role == ProjectRole::admin; }

bool ProjectDetail::isGuest() const noexcept { return role == ProjectRole::guest; }

// An explicit false from the server holds even for a lead or an admin.
bool ProjectDetail::canAddPeople() const noexcept { return addsPeople.value_or(isLeadOrAdmin()); }

// An absent placement also differs from `top`, so it means the bottom.
bool ProjectDetail::placesNewTasksAtBottom() const noexcept { return newTaskPlacement != NewTaskPlacement::top; }

std::vector<Stage> ProjectDetail::sortedStages() const { return inBoardOrder(stages); }

std::optional<Stage> ProjectDetail::firstStage(StageCategory category) const
{
    for (const Stage& stage : sortedStages())
        if (stage.category == category)
            return stage;
    return std::nullopt;
}

std::optional<Stage> ProjectDetail::stageAfter(const Stage& stage) const
{
    const int rank = boardRank(stage.category);
    // The comparison is strict, so another stage of the same category is passed over. The last
    // category on the board has no successor and gives none.
    for (const Stage& candidate : sortedStages())
        if (boardRank(candidate.category) > rank)
            return candidate;
    return std::nullopt;
}

std::optional<Stage> ProjectDetail::stageBefore(const Stage& stage) const
{
    const int rank = boardRank(stage.category);
    // Held in a local because rbegin() and rend() must come from the same vector; each
    // sortedStages() call builds a new one.
    const std::vector<Stage> sorted = sortedStages();
    for (auto candidate = sorted.rbegin(); candidate != sorted.rend(); ++candidate)
        if (boardRank(candidate->category) < rank)
            return *candidate;
    return std::nullopt;
}

std::vector<TaskLabel> ProjectDetail::sortedLabels() const
{
    // An absent label list is treated as an empty one, here and in the two defaults below.
    return TaskLabel::inOrder(labels.value_or(std::vector<TaskLabel>{}));
}

std::optional<TaskLabel> ProjectDetail::defaultLabelForPeople() const
{
    return TaskLabel::peopleDefault(labels.value_or(std::vector<TaskLabel>{}));
}

std::optional<TaskLabel> ProjectDetail::defaultLabelForAgents() const
{
    return TaskLabel::agentsDefault(labels.value_or(std::vector<TaskLabel>{}));
}

std::vector<TaskField> ProjectDetail::sortedFields() const
{
    std::vector<TaskField> sorted = fields.value_or(std::vector<TaskField>{});
    // The id breaks ties: positions 2, 1, 1 with ids 5, 9, 4 come out as ids 4, 9, 5.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TaskField& a, const TaskField& b) {
        if (a.position != b.position)
            return a.position < b.position;
        return a.id < b.id;
    });
    return sorted;
}

std::optional<TaskField> ProjectDetail::field(std::int64_t fieldId) const
{
    if (!fields)
        return std::nullopt;
    for (const TaskField& candidate : *fields)
        if (candidate.id == fieldId)
            return candidate;
    return std::nullopt;
}

std::vector<Membership> ProjectDetail::guests() const
{
    std::vector<Membership> found;
    for (const Membership& membership : members)
        if (membership.role == ProjectRole::guest)
            found.push_back(membership);
    return found;
}

std::vector<Person> ProjectDetail::team() const
{
    std::vector<Person> found;
    // Tested as "not a guest" so that a membership with an unrecognised role still counts as team.
    for (const Membership& membership : members)
        if (membership.role != ProjectRole::guest)
            found.push_back(membership.user);
    return found;
}

ProjectSummary ProjectDetail::summary() const
{
    // The values are matched by position, so this order has to follow the one ProjectSummary
    // expects.
    return ProjectSummary{id,         name,     key,  routeColour, ongoing, targetDate, archivedAt, categoryId,
                          repositoryRemote, role, addsPeople};
}

} // namespace kestrove
