/*
 * Builds the records that tests about requests start from, with fixed values wherever a test has
 * no say. The builders nest: a list takes requests, and both carry a person made by the same
 * helper. Requests and the project share the id 17, so a list stored under that id belongs to the
 * project built here. The JSON helpers encode the same records as text for replies.
 */
#pragma once

#include "KestroveKit/Records/ConcourseRequest.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/support/TestTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrove::test {

inline Person requestPerson(std::int64_t id, std::string name)
{
    Person person;
    person.id = id;
    person.name = std::move(name);
    person.initials = "XX";
    person.kind = ActorKind::human;
    return person;
}

inline ConcourseRequest requestFixture(std::int64_t id, ConcourseRequestState state, const char* sentAt,
                                       std::string title = {})
{
    ConcourseRequest request;
    request.id = id;
    request.projectId = 17;
    request.state = state;
    // An empty title is replaced by one made from the id, so id 3 gives "Request 3" and requests
    // with different ids can be told apart.
    request.title = title.empty() ? "Request " + std::to_string(id) : std::move(title);
    request.words = "Please look at this.";
    request.askedBy = requestPerson(41, "Elena Marsh");
    request.sentAt = at(sentAt);
    request.clientStatus = "Waiting to be read";
    request.decidable = true;
    return request;
}

inline ConcourseRequestList requestListFixture(std::vector<ConcourseRequest> requests, std::int64_t accepted = 0,
                                               std::int64_t joined = 0, std::int64_t declined = 0)
{
    ConcourseRequestList list;
    list.requests = std::move(requests);
    // Filled by position, so these three must stay in the order of the record's members.
    list.answeredThisMonth = {accepted, joined, declined};
    list.reader = requestPerson(1, "Maya Okafor");
    return list;
}

inline std::string requestListJSON(const ConcourseRequestList& list) { return encodeJSON(list); }

inline std::string requestJSON(const ConcourseRequest& request)
{
    // A single request is encoded inside its envelope, unlike the list above, which is encoded as
    // it is.
    return encodeJSON(ConcourseRequestEnvelope{request});
}

inline ProjectDetail requestsProject(std::int64_t toRead = 0, bool withClient = true)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Lobby";
    project.key = "LB";
    project.role = ProjectRole::lead;
    // Without a client the count is dropped too: requestsProject(3, false) gives the same record
    // as requestsProject(0, false).
    if (withClient) project.client = ProjectClient{"Harbour Hotels", true, toRead};
    return project;
}

inline ConcourseRequestFile requestFile(std::int64_t id, std::string name, std::string type)
{
    return ConcourseRequestFile{id, std::move(name), std::move(type), 1024};
}

} // namespace kestrove::test
