/*
 * Builds records for tests from fixed sample data: each function fills in one value and returns
 * it, with no shared state and no order of calls. The defaults agree with each other, so a Task, a
 * reference to it and an inbox item all belong to project 1, and Maya Chen is person 2 both as
 * owner and as author. A test passes in what it cares about and sets further fields on the
 * returned value.
 */
#pragma once

// Inbox items of every kind for the detail pane's tests and gallery.

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "tests/support/TestTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kestrove::test {

inline Person detailPerson(std::int64_t id, std::string name, std::string initials,
                           ActorKind kind = ActorKind::human)
{
    return Person{.id = id, .name = std::move(name), .initials = std::move(initials), .kind = kind};
}

// The caller picks key, kind and title; the fields not set here keep InboxItem's defaults until
// the test fills them.
inline InboxItem detailItem(InboxKind kind, std::string key, std::string title)
{
    InboxItem item;
    item.key = std::move(key);
    item.kind = kind;
    item.title = std::move(title);
    item.actionLabel = "Acknowledge";
    item.project = ProjectReference{.id = 1, .name = "Kestrove app", .key = "KV", .routeColour = RouteColour::orange};
    item.occurredAt = at("2026-03-05T08:00:00Z");
    return item;
}

// With no arguments this gives id 17 and "KV-17", the same id, identifier and title as
// detailTask(), so the two can stand for one Task.
inline TaskReference detailTaskReference(std::int64_t id = 17, std::string title = "Let clients attach screenshots")
{
    return TaskReference{.id = id, .identifier = "KV-" + std::to_string(id), .title = std::move(title)};
}

inline KnowledgeItem detailKnowledge(std::int64_t id, KnowledgeItemStatus status)
{
    KnowledgeItem knowledge;
    knowledge.id = id;
    knowledge.reference = "K-" + std::to_string(id);
    knowledge.projectId = 1;
    // The kind follows from the status: open makes an open question, and any other status makes a
    // decision.
    knowledge.kind = status == KnowledgeItemStatus::open ? KnowledgeItemKind::openQuestion : KnowledgeItemKind::decision;
    knowledge.title = "Screenshots stay private to the request";
    knowledge.statement = "A client's screenshot is seen only by the people on the request.";
    knowledge.status = status;
    knowledge.proposerName = "Claude Code";
    knowledge.createdAt = at("2026-03-05T08:00:00Z");
    return knowledge;
}

inline KnowledgeCitation detailCitation(std::string reference, std::string sourceTitle)
{
    KnowledgeCitation citation;
    citation.reference = std::move(reference);
    // Source id and version are the same for each citation, so two of them differ by reference and
    // title alone.
    citation.sourceId = 4;
    citation.sourceTitle = std::move(sourceTitle);
    citation.version = 1;
    return citation;
}

inline TaskDetail detailTask(std::int64_t id = 17)
{
    TaskDetail task;
    task.id = id;
    task.identifier = "KV-" + std::to_string(id);
    task.projectId = 1;
    task.title = "Let clients attach screenshots";
    task.stage = Stage{.id = 3, .name = "In Progress", .category = StageCategory::inProgress, .position = 1};
    task.primaryOwner = detailPerson(2, "Maya Chen", "MC");
    task.acceptanceCriteria = "- A client can attach up to five screenshots\n- Each shows in the request";
    task.project = ProjectReference{.id = 1, .name = "Kestrove app", .key = "KV", .routeColour = RouteColour::orange};
    // An hour before the time detailItem gives its items.
    task.updatedAt = at("2026-03-05T07:00:00Z");
    return task;
}

inline HumanUpdate detailUpdate(std::int64_t id, HumanUpdateKind kind, std::string body, const char* when)
{
    return HumanUpdate{.id = id, .kind = kind, .body = std::move(body), .author = detailPerson(2, "Maya Chen", "MC"),
                       .createdAt = at(when)};
}

} // namespace kestrove::test
