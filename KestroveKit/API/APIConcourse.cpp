// Builders of the client portal: the company's and a Project's settings, client people, what a
// Task shows to clients, and the requests clients send.
#include "KestroveKit/API/API.h"
#include "KestroveKit/API/APIBuilding.h"

#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ConcourseShare.h"
#include "KestroveKit/Records/TaskClient.h"

namespace kestrove {

using namespace API::detail;

namespace {

// Root of the company portal's addresses. Reading, changing, the sample and the logo are all built
// from it, so a change here moves them together.
std::string companyConcoursePath(std::int64_t companyId) { return sub(companyPath(companyId), "concourse"); }

// Every id of the portal's paths is an integer.
std::string projectIdPath(std::int64_t projectId) { return "projects/" + std::to_string(projectId); }

// Takes the integer id, so 42 gives "tasks/42". Builders in the other files that hold a textual
// taskRef use taskPath instead.
std::string taskIdPath(std::int64_t taskId) { return "tasks/" + std::to_string(taskId); }

// Root of one request's addresses: 7 gives "concourse_requests/7", and the actions add their own
// word after it. The list of requests does not start here but under its Project.
std::string requestPath(std::int64_t requestId) { return "concourse_requests/" + std::to_string(requestId); }

// The record is the whole body, with no envelope around it. Read and update share this reading, so
// both hand the caller the same type.
Endpoint<CompanyConcourse> answeringCompanyConcourse(HTTPMethod method, std::string path)
{
    return Endpoint<CompanyConcourse>(method, std::move(path), decodeWholeBody<CompanyConcourse>());
}

// Takes the Project id rather than a path because reading and changing use one address and differ
// only in method and body.
Endpoint<ProjectConcourse> answeringProjectConcourse(HTTPMethod method, std::int64_t projectId)
{
    return Endpoint<ProjectConcourse>(method, sub(projectIdPath(projectId), "concourse"),
                                      decodeWholeBody<ProjectConcourse>());
}

// Here the record sits inside an envelope. The envelope type is named only in the decode step, and
// callers get the ClientPerson itself.
Endpoint<ClientPerson> answeringClientPerson(HTTPMethod method, std::string path)
{
    return Endpoint<ClientPerson>(method, std::move(path), decodeInEnvelope<ClientPersonEnvelope>());
}

// Reading, drafting and updating a share all end here, so each hands back a ConcourseShare in the
// same way.
Endpoint<ConcourseShare> answeringShare(HTTPMethod method, std::string path)
{
    return Endpoint<ConcourseShare>(method, std::move(path), decodeInEnvelope<ConcourseShareEnvelope>());
}

// Accepting, joining, asking and declining read their answer exactly as a plain read of the
// request does, so one caller-side path can handle the result of all of them.
Endpoint<ConcourseRequest> answeringRequest(HTTPMethod method, std::string path)
{
    return Endpoint<ConcourseRequest>(method, std::move(path), decodeInEnvelope<ConcourseRequestEnvelope>());
}

// The body is a file and not JSON, so it is taken as raw bytes. The std::string is only a
// container and can hold zero bytes: go by its size, not by c_str().
Endpoint<std::string> download(std::string path)
{
    return Endpoint<std::string>(HTTPMethod::get, std::move(path), decodeRawBytes());
}

} // namespace

Endpoint<CompanyConcourse> API::companyConcourse(std::int64_t companyId)
{
    return answeringCompanyConcourse(HTTPMethod::get, companyConcoursePath(companyId));
}

// Same address as the read, with another method and a body. The answer is again a
// CompanyConcourse, so a caller can take it in place of the copy it held.
Endpoint<CompanyConcourse> API::updateCompanyConcourse(std::int64_t companyId, const ConcourseBrandChange& change)
{
    return answeringCompanyConcourse(HTTPMethod::patch, companyConcoursePath(companyId)).withBody(change.body());
}

// Posts without setting a body. The answer is a ConcourseSample and not the company's settings, so
// the shared helper above does not fit.
Endpoint<ConcourseSample> API::sendConcourseSample(std::int64_t companyId)
{
    return Endpoint<ConcourseSample>(HTTPMethod::post, sub(companyConcoursePath(companyId), "sample"),
                                     decodeWholeBody<ConcourseSample>());
}

// Sends the file with put and answers with the settings record, not with the picture. The bytes
// are taken by value and moved on, so a caller that is done with them can pass std::move and spare
// a copy.
Endpoint<CompanyConcourse> API::uploadConcourseLogo(std::int64_t companyId, std::string_view filename,
                                                    std::string bytes)
{
    return uploading(HTTPMethod::put, sub(companyConcoursePath(companyId), "logo"), filename, std::move(bytes),
                     decodeWholeBody<CompanyConcourse>());
}

// Same path as the upload, told apart by get and by the raw reading.
Endpoint<std::string> API::companyConcourseLogo(std::int64_t companyId)
{
    return download(sub(companyConcoursePath(companyId), "logo"));
}

Endpoint<ProjectConcourse> API::projectConcourse(std::int64_t projectId)
{
    return answeringProjectConcourse(HTTPMethod::get, projectId);
}

Endpoint<ProjectConcourse> API::updateProjectConcourse(std::int64_t projectId, const ProjectConcourseChange& change)
{
    return answeringProjectConcourse(HTTPMethod::patch, projectId).withBody(change.body());
}

Endpoint<std::string> API::projectConcourseLogo(std::int64_t projectId)
{
    // The two words go in as one piece with the slash already in it, because no other builder here
    // needs the part before "logo" as a path.
    return download(sub(projectIdPath(projectId), "concourse/logo"));
}

Endpoint<ClientPerson> API::addClientPerson(std::int64_t projectId, std::string_view name,
                                            std::string_view emailAddress)
{
    // Both values are sent as they come in; nothing is trimmed or checked at this point.
    return answeringClientPerson(HTTPMethod::post, sub(projectIdPath(projectId), "client_people"))
        .withBody(JSONValue::object({{"name", name}, {"email_address", emailAddress}}));
}

Endpoint<NoContent> API::removeClientPerson(std::int64_t projectId, std::int64_t clientPersonId)
{
    // No record comes back from a removal, so the answer type is NoContent and the ClientPerson
    // helper is not used.
    return Endpoint<NoContent>(HTTPMethod::delete_, sub(projectIdPath(projectId), "client_people", clientPersonId),
                               decodeNoContent());
}

Endpoint<ClientPerson> API::setClientWeeklyEmail(std::int64_t projectId, std::int64_t clientPersonId, bool on)
{
    // The body holds this one key, so the person's name and address are not sent again. Turning
    // the email off sends an explicit false and does not drop the key.
    return answeringClientPerson(HTTPMethod::patch, sub(projectIdPath(projectId), "client_people", clientPersonId))
        .withBody(JSONValue::object({{"weekly_email", on}}));
}

Endpoint<ConcoursePreviewLink> API::concoursePreview(std::int64_t projectId, std::optional<std::int64_t> taskId)
{
    Endpoint<ConcoursePreviewLink> endpoint(HTTPMethod::post, sub(projectIdPath(projectId), "concourse_preview"),
                                            decodeWholeBody<ConcoursePreviewLink>());
    // Set only when a Task is given: 42 sends {"task_id": 42}. With none, the endpoint keeps the
    // body its constructor left, and no null "task_id" is sent.
    if (taskId) endpoint.body = JSONValue::object({{"task_id", *taskId}});
    return endpoint;
}

Endpoint<ConcourseShare> API::concourseShare(std::int64_t taskId)
{
    return answeringShare(HTTPMethod::get, sub(taskIdPath(taskId), "concourse_share"));
}

// Drafting has its own address below the share and sets no body; the Task in the path is the only
// input.
Endpoint<ConcourseShare> API::draftConcourseShare(std::int64_t taskId)
{
    return answeringShare(HTTPMethod::post, sub(taskIdPath(taskId), "concourse_share/draft"));
}

Endpoint<ConcourseShare> API::updateConcourseShare(std::int64_t taskId, const ConcourseShareChange& change)
{
    // This change type offers requestBody(), where the company and Project changes offer body().
    return answeringShare(HTTPMethod::patch, sub(taskIdPath(taskId), "concourse_share"))
        .withBody(change.requestBody());
}

Endpoint<TaskClient> API::setConcourseVisibility(std::int64_t taskId, bool shown,
                                                 const std::optional<std::string>& title)
{
    JSONObject body;
    body.set("shown", JSONValue(shown));
    // No title leaves the key out, while an empty title is still a value and is sent as "". So
    // (true, none) sends only "shown", and (true, "Launch") sends both keys.
    if (title) body.set("title", JSONValue(*title));
    return Endpoint<TaskClient>(HTTPMethod::patch, sub(taskIdPath(taskId), "concourse_visibility"),
                                decodeInEnvelope<TaskClientEnvelope>())
        .withBody(JSONValue(std::move(body)));
}

// The list belongs to a Project, so its path starts there. It is read as the whole body, unlike a
// single request, which comes in an envelope.
Endpoint<ConcourseRequestList> API::concourseRequests(std::int64_t projectId)
{
    return Endpoint<ConcourseRequestList>(HTTPMethod::get, sub(projectIdPath(projectId), "concourse_requests"),
                                          decodeWholeBody<ConcourseRequestList>());
}

Endpoint<ConcourseRequest> API::concourseRequest(std::int64_t requestId)
{
    return answeringRequest(HTTPMethod::get, requestPath(requestId));
}

Endpoint<ConcourseRequest> API::acceptConcourseRequest(std::int64_t requestId)
{
    return answeringRequest(HTTPMethod::post, sub(requestPath(requestId), "accept"));
}

Endpoint<ConcourseRequest> API::joinConcourseRequest(std::int64_t requestId, std::int64_t taskId,
                                                     std::string_view clientTitle)
{
    // The path names the request and the body names the Task it joins, so swapping the two ids
    // would still compile.
    return answeringRequest(HTTPMethod::post, sub(requestPath(requestId), "join"))
        .withBody(JSONValue::object({{"task_id", taskId}, {"client_title", clientTitle}}));
}

Endpoint<ConcourseRequest> API::askConcourseQuestion(std::int64_t requestId, std::string_view question)
{
    // "question" is the action's word in the path; the text itself travels under the key "body".
    return answeringRequest(HTTPMethod::post, sub(requestPath(requestId), "question"))
        .withBody(JSONValue::object({{"body", question}}));
}

Endpoint<ConcourseRequest> API::declineConcourseRequest(std::int64_t requestId, std::string_view reason)
{
    return answeringRequest(HTTPMethod::post, sub(requestPath(requestId), "decline"))
        .withBody(JSONValue::object({{"reason", reason}}));
}

Endpoint<std::string> API::concourseRequestFile(std::int64_t requestId, std::int64_t fileId)
{
    // The file is addressed below its request, so both ids are needed.
    return download(sub(requestPath(requestId), "files", fileId));
}

} // namespace kestrove
