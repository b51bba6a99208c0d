// Builders of a company's Projects.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"

namespace kestrove {

using namespace API::detail;

namespace {

Endpoint<ProjectDetail> answeringProject(HTTPMethod method, std::string path)
{
    return Endpoint<ProjectDetail>(method, std::move(path), decodeInEnvelope<ProjectEnvelope>());
}

} // namespace

Endpoint<std::vector<ProjectSummary>> API::projects(bool includeArchived)
{
    std::vector<QueryItem> query;
    if (includeArchived) query.push_back({"include_archived", "true"});
    return Endpoint<std::vector<ProjectSummary>>(HTTPMethod::get, "projects", decodeInEnvelope<ProjectsEnvelope>())
        .withQuery(std::move(query));
}

Endpoint<ProjectDetail> API::project(std::string_view projectRef)
{
    return answeringProject(HTTPMethod::get, projectPath(projectRef));
}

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
    JSONValue::Array ids;
    for (auto id : hiddenStageIds) ids.emplace_back(id);
    return answeringProject(HTTPMethod::patch, sub(projectPath(projectRef), "board"))
        .withBody(wrapped("board", JSONValue::object({{"hidden_stage_ids", JSONValue(std::move(ids))}})));
}

} // namespace kestrove
