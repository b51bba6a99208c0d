#pragma once

#include "KestroveKit/API/Endpoint.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskFacts.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// What a hub line reports. `newTask` travels as "new".
KESTROVE_FORWARD_COMPATIBLE_ENUM(HubLineKind, (complete, "complete"), (review, "review"), (blocked, "blocked"),
                                 (question, "question"), (request, "request"), (newTask, "new"),
                                 (unknown, "unknown"));

// Whether a Project has a client, as recorded; held by the Project and sent in its changes.
KESTROVE_FORWARD_COMPATIBLE_ENUM(ClientAnswer, (notAsked, "not_asked"), (noClient, "no_client"),
                                 (unknown, "unknown"));

// The client request a request line is about.
struct HubRequest {
    std::int64_t id = 0;
    std::string title;
};
KESTROVE_RECORD(HubRequest, (id, title));

// Who did what a line reports. `agent` is read leniently: anything but true is a person.
struct HubActor {
    std::string name;
    bool agent = false;

    friend bool operator==(const HubActor& a, const HubActor& b)
    {
        return a.agent == b.agent && textEquals(a.name, b.name);
    }
};

template <>
struct JSONCoding<HubActor> {
    static HubActor decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const HubActor& actor);
    static void feedHash(Hasher& hasher, const HubActor& actor);
};

// One news line of a hub. The booleans read false when missing or null.
struct HubLine {
    HubLineKind kind = HubLineKind::unknown;
    Instant occurredAt;
    std::optional<TaskReference> task;
    std::optional<HubRequest> request;
    std::optional<HubActor> by;
    // Review: the Task waits on the current user's review.
    bool waitsOnYou = false;
    // Complete: the finished Task was shared with the client.
    bool shared = false;
    // Blocked: the Blocker's reason.
    std::optional<std::string> reason;
    // Question: the name of the one it was put to.
    std::optional<std::string> askedOf;
    bool forYou = false;
    std::optional<std::string> text;
    // Request: not read yet.
    bool unread = false;
    // New: the stage the Task was captured into.
    std::optional<std::string> stage;
    std::optional<std::string> companyName;

    // The line's identity in lists: kind, subject ("t" and the Task id, else "r" and the request
    // id, else nothing) and the seconds since 1970, joined by hyphens: "review-t42-12.5".
    std::string id() const;
    // A question's own text when it holds more than blanks; else the Task's title, else the
    // request's, else empty.
    std::string headline() const;
};
KESTROVE_RECORD(HubLine, (kind, occurredAt, task, request, by, waitsOnYou, shared, reason, askedOf, forYou, text,
                          unread, stage, companyName));
KESTROVE_FIELD_RULES(HubLine, {.field = "waitsOnYou", .absentAsDefault = true},
                     {.field = "shared", .absentAsDefault = true}, {.field = "forYou", .absentAsDefault = true},
                     {.field = "unread", .absentAsDefault = true});

// The Project's blocked Tasks. A stage category the app does not know reads as no stage.
struct HubBlocked {
    std::int64_t count = 0;
    std::optional<Instant> oldestAt;
    std::optional<StageCategory> oldestStage;

    friend bool operator==(const HubBlocked&, const HubBlocked&) = default;
};

template <>
struct JSONCoding<HubBlocked> {
    static HubBlocked decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const HubBlocked& blocked);
    static void feedHash(Hasher& hasher, const HubBlocked& blocked);
};

// This week's recorded pushes.
struct HubRecorded {
    std::int64_t commits = 0;
    // Tasks the commits landed on.
    std::int64_t tasks = 0;
};
KESTROVE_RECORD(HubRecorded, (commits, tasks));
KESTROVE_FIELD_RULES(HubRecorded, {.field = "commits", .absentAsDefault = true},
                     {.field = "tasks", .absentAsDefault = true});

// One person on the client's side who can open the Project.
struct HubClientPerson {
    std::int64_t id = 0;
    std::string name;
    std::string initials;
    // Absent until they first open the portal.
    std::optional<Instant> lastSeenAt;
    std::optional<Instant> invitedAt;
};
KESTROVE_RECORD(HubClientPerson, (id, name, initials, lastSeenAt, invitedAt));

// The Project's client portal as the hub reports it.
struct HubClient {
    std::string companyName;
    bool open = false;
    std::int64_t requestsToRead = 0;
    std::int64_t sharedCount = 0;
    std::vector<HubClientPerson> people;
};
KESTROVE_RECORD(HubClient, (companyName, open, requestsToRead, sharedCount, people));
KESTROVE_FIELD_RULES(HubClient, {.field = "companyName", .absentAsDefault = true},
                     {.field = "open", .absentAsDefault = true}, {.field = "requestsToRead", .absentAsDefault = true},
                     {.field = "sharedCount", .absentAsDefault = true}, {.field = "people", .absentAsDefault = true});

// The server's short account of one Project for the current user: what moved since they last
// looked, blocked work, this week's pushes and the client portal. Built or decoded, it never
// holds a line of kind `unknown`; lines that cannot be read are left out when decoding, while
// anything else malformed fails the whole hub.
struct ProjectHub {
    Instant generatedAt;
    // Start of the period "What moved" covers.
    Instant since;
    // Can exceed the number of lines.
    std::int64_t movedCount = 0;
    // The lines are simply the latest ones, not what moved since `since`.
    bool latest = false;
    // In the server's order.
    std::vector<HubLine> lines;
    HubBlocked blocked;
    std::optional<HubRecorded> recorded;
    std::optional<HubClient> client;

    ProjectHub() = default;
    // Lines of kind `unknown` are left out; the others keep their order.
    ProjectHub(Instant generatedAt, Instant since, std::int64_t movedCount, bool latest, std::vector<HubLine> lines,
               HubBlocked blocked, std::optional<HubRecorded> recorded, std::optional<HubClient> client);

    // The hub as it reads once seen: nothing moved since it was generated, and at most its first
    // three lines, shown as the latest.
    ProjectHub markedSeen() const;

    friend bool operator==(const ProjectHub& a, const ProjectHub& b);
};

template <>
struct JSONCoding<ProjectHub> {
    static ProjectHub decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const ProjectHub& hub);
    static void feedHash(Hasher& hasher, const ProjectHub& hub);
};

// The answer of GET "projects/<id>/overview".
KESTROVE_ENVELOPE(ProjectHubEnvelope, overview, ProjectHub);

// The answer to marking a hub seen: the server's new start of "What moved".
struct ProjectHubSeen {
    Instant since;
};
KESTROVE_RECORD(ProjectHubSeen, (since));

} // namespace kestrove

template <>
struct std::hash<kestrove::HubActor> {
    std::size_t operator()(const kestrove::HubActor& actor) const;
};
template <>
struct std::hash<kestrove::HubBlocked> {
    std::size_t operator()(const kestrove::HubBlocked& blocked) const;
};
template <>
struct std::hash<kestrove::ProjectHub> {
    std::size_t operator()(const kestrove::ProjectHub& hub) const;
};
