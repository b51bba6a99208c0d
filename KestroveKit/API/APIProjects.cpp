// Builders of a company's Projects, their categories, members, stages and deliverables.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/Membership.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/ProjectCategory.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/Stage.h"

namespace kestrove {

using namespace API::detail;

namespace {

// Reading, creating, updating and saving the board all hand back a ProjectDetail, so a caller can
// refresh its copy from any of them.
Endpoint<ProjectDetail> answeringProject(HTTPMethod method, std::string path)
{
    return Endpoint<ProjectDetail>(method, std::move(path), decodeInEnvelope<ProjectEnvelope>());
}

// Starts from what is always sent, then "name" and "position" when given.
JSONValue named(JSONObject object, const std::optional<std::string>& name, std::optional<std::int64_t> position)
{
    // Both tests ask whether a value was given and not what it is. No name with position 0 yields
    // {"position": 0}, and an empty name is still sent. With neither, the object stays as it came
    // in.
    if (name) object.set("name", JSONValue(*name));
    if (position) object.set("position", JSONValue(*position));
    return JSONValue(std::move(object));
}

// Used for one category; the list has its own envelope and is read in projectCategories.
Endpoint<ProjectCategory> answeringCategory(HTTPMethod method, std::string path)
{
    return Endpoint<ProjectCategory>(method, std::move(path), decodeInEnvelope<ProjectCategoryEnvelope>());
}

// Categories are not below a Project: 5 gives "project_categories/5".
std::string categoryPath(std::int64_t categoryId) { return "project_categories/" + std::to_string(categoryId); }

// Serves both the listing of people to add and the adding itself, which differ in method.
std::string membershipsPath(std::string_view projectRef) { return sub(projectPath(projectRef), "memberships"); }

// Adding a member and changing a role both answer with the Membership, so the caller sees the
// outcome without listing again.
Endpoint<Membership> answeringMembership(HTTPMethod method, std::string path)
{
    return Endpoint<Membership>(method, std::move(path), decodeInEnvelope<MembershipEnvelope>());
}

Endpoint<Stage> answeringStage(HTTPMethod method, std::string path)
{
    return Endpoint<Stage>(method, std::move(path), decodeInEnvelope<StageEnvelope>());
}

Endpoint<Deliverable> answeringDeliverable(HTTPMethod method, std::string path)
{
    return Endpoint<Deliverable>(method, std::move(path), decodeInEnvelope<DeliverableEnvelope>());
}

std::string deliverablePath(std::int64_t deliverableId) { return "deliverables/" + std::to_string(deliverableId); }

} // namespace

Endpoint<std::vector<ProjectSummary>> API::projects(bool includeArchived)
{
    std::vector<QueryItem> query;
    // Archived Projects are asked for by the presence of this parameter; with false it is left
    // out.
    if (includeArchived) query.push_back({"include_archived", "true"});
    return Endpoint<std::vector<ProjectSummary>>(HTTPMethod::get, "projects", decodeInEnvelope<ProjectsEnvelope>())
        .withQuery(std::move(query));
}

Endpoint<ProjectDetail> API::project(std::string_view projectRef)
{
    return answeringProject(HTTPMethod::get, projectPath(projectRef));
}

// Takes the same ProjectChanges as an update. Only the method and the path tell the two apart, and
// both put the fields under "project".
Endpoint<ProjectDetail> API::createProject(const ProjectChanges& changes)
{
    return answeringProject(HTTPMethod::post, "projects").withBody(wrapped("project", changes.body()));
}

Endpoint<ProjectDetail> API::updateProject(std::string_view projectRef, const ProjectChanges& changes)
{
    return answeringProject(HTTPMethod::patch, projectPath(projectRef)).withBody(wrapped("project", changes.body()));
}

Endpoint<ProjectDetail> API::saveBoard(std::string_view projectRef, const std::vector<std::int64_t>& hiddenStageIds)
{
    // The ids travel as one list under "board", with no show or hide flag for each stage. An empty
    // vector still sends the key "hidden_stage_ids".
    return answeringProject(HTTPMethod::patch, sub(projectPath(projectRef), "board"))
        .withBody(wrapped("board", JSONValue::object({{"hidden_stage_ids", numbers(hiddenStageIds)}})));
}

const Endpoint<std::vector<ProjectCategory>>& API::projectCategories()
{
    // Nothing in this endpoint depends on an argument, so one object serves every call. It is
    // built on the first call, which the language makes safe between threads, and lives until the
    // program ends. Callers get a const reference and must copy it to alter it.
    static const Endpoint<std::vector<ProjectCategory>> endpoint(HTTPMethod::get, "project_categories",
                                                                 decodeInEnvelope<ProjectCategoriesEnvelope>());
    return endpoint;
}

Endpoint<ProjectCategory> API::createCategory(std::string_view name)
{
    // Only the name is sent; a position can be given through updateCategory.
    return answeringCategory(HTTPMethod::post, "project_categories")
        .withBody(wrapped("category", JSONValue::object({{"name", name}})));
}

Endpoint<ProjectCategory> API::updateCategory(std::int64_t categoryId, const std::optional<std::string>& name,
                                              std::optional<std::int64_t> position)
{
    // Starts from an empty object because nothing is always sent. Giving neither value still sends
    // "category", with an empty object in it.
    return answeringCategory(HTTPMethod::patch, categoryPath(categoryId))
        .withBody(wrapped("category", named({}, name, position)));
}

Endpoint<NoContent> API::deleteCategory(std::int64_t categoryId)
{
    return Endpoint<NoContent>(HTTPMethod::delete_, categoryPath(categoryId), decodeNoContent());
}

Endpoint<std::vector<Person>> API::peopleToAdd(std::string_view projectRef)
{
    // The path is the memberships' but the answer is read as Persons from a users envelope, so the
    // result holds no membership ids or roles.
    return Endpoint<std::vector<Person>>(HTTPMethod::get, membershipsPath(projectRef), decodeInEnvelope<UsersEnvelope>());
}

Endpoint<Membership> API::addProjectMember(std::string_view projectRef, std::int64_t personId, ProjectRole role)
{
    // The person's id goes under the key "user_id", and the role is sent as its raw value.
    return answeringMembership(HTTPMethod::post, membershipsPath(projectRef))
        .withBody(JSONValue::object({{"user_id", personId}, {"role", rawValue(role)}}));
}

Endpoint<Membership> API::setProjectMemberRole(std::string_view projectRef, std::int64_t membershipId,
                                               ProjectRole role)
{
    // Addressed by the membership's id and not by the person's. Both are plain integers, so the
    // compiler does not catch a mix-up. Removal takes the same id.
    return answeringMembership(HTTPMethod::patch, sub(projectPath(projectRef), "memberships", membershipId))
        .withBody(JSONValue::object({{"role", rawValue(role)}}));
}

Endpoint<NoContent> API::removeProjectMember(std::string_view projectRef, std::int64_t membershipId)
{
    return Endpoint<NoContent>(HTTPMethod::delete_, sub(projectPath(projectRef), "memberships", membershipId),
                               decodeNoContent());
}

Endpoint<Stage> API::createStage(std::string_view projectRef, std::string_view name, StageCategory category,
                                 std::optional<std::int64_t> position)
{
    JSONObject stage;
    stage.set("name", JSONValue(name));
    stage.set("category", JSONValue(rawValue(category)));
    // Name and category are already in the object, so named gets no name and adds only the
    // position. Position 2 gives "name", "category" and "position": 2; without one the key is
    // absent.
    return answeringStage(HTTPMethod::post, sub(projectPath(projectRef), "stages"))
        .withBody(wrapped("stage", named(std::move(stage), std::nullopt, position)));
}

// The category is not a parameter here: this builder can send a new name, a new position or both,
// but not another category.
Endpoint<Stage> API::updateStage(std::string_view projectRef, std::int64_t stageId,
                                 const std::optional<std::string>& name, std::optional<std::int64_t> position)
{
    return answeringStage(HTTPMethod::patch, sub(projectPath(projectRef), "stages", stageId))
        .withBody(wrapped("stage", named({}, name, position)));
}

// The list hangs from the Project, while one deliverable is read and changed by its own id alone.
Endpoint<std::vector<Deliverable>> API::deliverables(std::string_view projectRef)
{
    return Endpoint<std::vector<Deliverable>>(HTTPMethod::get, sub(projectPath(projectRef), "deliverables"),
                                              decodeInEnvelope<DeliverablesEnvelope>());
}

Endpoint<Deliverable> API::createDeliverable(std::string_view projectRef, const DeliverableChanges& changes)
{
    // Creation and update wrap the same DeliverableChanges under "deliverable"; what is left unset
    // is decided by its body() and not here.
    return answeringDeliverable(HTTPMethod::post, sub(projectPath(projectRef), "deliverables"))
        .withBody(wrapped("deliverable", changes.body()));
}

Endpoint<Deliverable> API::deliverable(std::int64_t deliverableId)
{
    return answeringDeliverable(HTTPMethod::get, deliverablePath(deliverableId));
}

// Answers with the Deliverable, read through the same envelope as a plain read, so the caller need
// not fetch it again.
Endpoint<Deliverable> API::updateDeliverable(std::int64_t deliverableId, const DeliverableChanges& changes)
{
    return answeringDeliverable(HTTPMethod::patch, deliverablePath(deliverableId))
        .withBody(wrapped("deliverable", changes.body()));
}

} // namespace kestrove
