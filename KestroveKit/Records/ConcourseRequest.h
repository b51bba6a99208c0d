#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/ConcourseRequestState.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/TaskClient.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// What the client says a request is.
KESTROVE_FORWARD_COMPATIBLE_ENUM(ConcourseRequestKind, (idea, "idea"), (change, "change"), (broken, "broken"),
                                 (unknown, "unknown"));

KESTROVE_FORWARD_COMPATIBLE_ENUM(ConcourseRequestMessageKind, (question, "question"), (answer, "answer"),
                                 (declined, "declined"), (reply, "reply"), (added, "added"), (unknown, "unknown"));

struct ConcourseRequestFollowUp {
    std::string question;
    std::optional<std::string> answer;
};
KESTROVE_RECORD(ConcourseRequestFollowUp, (question, answer));

struct ConcourseRequestFile {
    std::int64_t id = 0;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
};
KESTROVE_RECORD(ConcourseRequestFile, (id, filename, contentType, byteSize));

struct ConcourseRequestMessage {
    using Kind = ConcourseRequestMessageKind;

    std::int64_t id = 0;
    Kind kind = Kind::unknown;
    std::string body;
    Person author;
    // The client side wrote it.
    bool fromClient = false;
    Instant createdAt{};
};
KESTROVE_RECORD(ConcourseRequestMessage, (id, kind, body, author, fromClient, createdAt));

struct ConcourseRequestTaskLink {
    std::int64_t id = 0;
    std::string identifier;
    std::string title;
    // The title the client reads for the Task.
    std::optional<std::string> clientTitle;
};
KESTROVE_RECORD(ConcourseRequestTaskLink, (id, identifier, title, clientTitle));

// A client's request through the portal: read, then accepted, joined to a Task, asked about or
// declined.
struct ConcourseRequest {
    using State = ConcourseRequestState;
    using Kind = ConcourseRequestKind;
    using FollowUp = ConcourseRequestFollowUp;
    using File = ConcourseRequestFile;
    using Message = ConcourseRequestMessage;
    using TaskLink = ConcourseRequestTaskLink;

    std::int64_t id = 0;
    std::int64_t projectId = 0;
    State state = State::unknown;
    std::string title;
    std::optional<std::string> summary;
    std::optional<Kind> kind;
    // The request in the client's own words.
    std::string words;
    std::vector<FollowUp> followUps;
    Person askedBy;
    Instant sentAt{};
    std::optional<Instant> decidedAt;
    std::optional<Person> decidedBy;
    std::vector<File> files;
    // A Task that looks like the same thing.
    std::optional<TaskLink> similarTask;
    // The Task it went into.
    std::optional<TaskLink> task;
    std::vector<Message> messages;
    std::string clientStatus;
    bool decidable = false;
};
KESTROVE_RECORD(ConcourseRequest, (id, projectId, state, title, summary, kind, words, followUps, askedBy, sentAt,
                                   decidedAt, decidedBy, files, similarTask, task, messages, clientStatus, decidable));

KESTROVE_ENVELOPE(ConcourseRequestEnvelope, concourseRequest, ConcourseRequest);

// How many of a Project's requests were decided each way this month.
struct ConcourseRequestListAnswered {
    std::int64_t accepted = 0;
    std::int64_t joined = 0;
    std::int64_t declined = 0;
};
KESTROVE_RECORD(ConcourseRequestListAnswered, (accepted, joined, declined));

// A Project's requests in the server's order; one unreadable request fails the list.
struct ConcourseRequestList {
    using Answered = ConcourseRequestListAnswered;

    std::vector<ConcourseRequest> requests;
    Answered answeredThisMonth;
    std::optional<Person> reader;
    std::optional<std::string> clientCompanyName;
};
KESTROVE_RECORD(ConcourseRequestList, (requests, answeredThisMonth, reader, clientCompanyName));

KESTROVE_ENVELOPE(TaskClientEnvelope, client, TaskClient);

} // namespace kestrove
