/*
 * Builds the records that the decisions tests feed to the store, with fixed values so that
 * expected texts and day groups can be written out by hand. The proposal and question builders
 * start from the plain item builder and then attach their own record, so project, title and time
 * are filled in one place. The inbox builder comes last and wraps finished items and transcripts.
 * Everything is returned by value, so a test can edit its copy and send it again as a newer
 * record.
 */
#pragma once

// Inbox items, proposals, questions and transcripts for the decisions screen's tests. The clock of
// these tests reads 2026-03-05 10:00 UTC (a Thursday), days in UTC.

#include "KestroveKit/Records/Inbox.h"
#include "tests/support/TestTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {

inline ProjectReference decisionsProject(std::int64_t id = 1, std::string name = "Kestrel Vista")
{
    ProjectReference project;
    project.id = id;
    project.name = std::move(name);
    project.key = "KV";
    project.routeColour = RouteColour::blue;
    return project;
}

// The default time is one hour before the inbox's own 10:00, so an item falls under today unless a
// test passes an earlier day.
inline InboxItem waitingItem(std::string key, InboxKind kind, const char* occurredAt = "2026-03-05T09:00:00Z",
                             std::optional<std::int64_t> taskId = std::nullopt)
{
    InboxItem item;
    // Copied rather than moved, because the title below still reads the key.
    item.key = key;
    item.kind = kind;
    item.title = "Item " + key;
    item.project = decisionsProject();
    item.occurredAt = at(occurredAt);
    // Without an id the item has no Task at all; with 17 it gets "KV-17" and "Task 17", matching
    // the project's key.
    if (taskId) item.task = TaskReference{*taskId, "KV-" + std::to_string(*taskId), "Task " + std::to_string(*taskId)};
    return item;
}

// A proposal of a Knowledge item about Task `taskId`; items about one Task fold into a batch.
inline InboxItem waitingProposal(std::string key, std::int64_t knowledgeId, std::int64_t taskId,
                                 const char* occurredAt = "2026-03-05T09:00:00Z")
{
    InboxItem item = waitingItem(std::move(key), InboxKind::proposal, occurredAt, taskId);
    KnowledgeItem knowledge;
    knowledge.id = knowledgeId;
    knowledge.reference = "D-" + std::to_string(knowledgeId);
    // Matches the default id of decisionsProject, which waitingItem uses.
    knowledge.projectId = 1;
    knowledge.kind = KnowledgeItemKind::decision;
    knowledge.title = "Proposal " + std::to_string(knowledgeId);
    knowledge.statement = "Statement " + std::to_string(knowledgeId);
    knowledge.status = KnowledgeItemStatus::proposed;
    // A copy, so a test that changes the item's Task later has to assign it here again to keep the
    // two equal.
    knowledge.task = item.task;
    knowledge.proposerName = "Claude Code";
    item.knowledgeItem = knowledge;
    return item;
}

inline InboxItem waitingQuestion(std::string key, std::int64_t questionId, std::optional<std::string> agentName,
                                 const char* occurredAt = "2026-03-05T09:00:00Z")
{
    // All questions built here share Task 17.
    InboxItem item = waitingItem(std::move(key), InboxKind::question, occurredAt, 17);
    TaskQuestion question;
    question.id = questionId;
    question.body = "Which formats?";
    question.status = QuestionStatus::open;
    question.askedBy = Person{.id = 3, .name = "Priya Nair", .initials = "PN", .kind = ActorKind::human};
    question.agentName = std::move(agentName);
    item.question = question;
    return item;
}

inline CallTranscript waitingTranscript(std::int64_t id)
{
    CallTranscript transcript;
    transcript.id = id;
    transcript.title = "Call " + std::to_string(id);
    transcript.status = CallTranscriptStatus::needsProject;
    transcript.addedBy = Person{.id = 3, .name = "Priya Nair", .initials = "PN", .kind = ActorKind::human};
    transcript.createdAt = at("2026-03-05T08:00:00Z");
    return transcript;
}

inline Inbox waitingInbox(std::vector<InboxItem> items, std::vector<CallTranscript> transcripts = {})
{
    Inbox inbox;
    inbox.generatedAt = at("2026-03-05T10:00:00Z");
    inbox.items = std::move(items);
    // With no transcripts the field stays unset instead of holding an empty list.
    if (!transcripts.empty()) inbox.transcripts = std::move(transcripts);
    return inbox;
}

} // namespace kestrove::test
