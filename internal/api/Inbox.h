#pragma once

#include "internal/api/KnowledgeItem.h"
#include "internal/api/Person.h"
#include "internal/api/Project.h"
#include "internal/api/Question.h"
#include "internal/api/Task.h"
#include "internal/api/Time.h"
#include "internal/api/Transcript.h"

#include <vector>

namespace kestrove::api {

// One thing that waits on the user.
struct InboxItem {
    std::string key;
    std::string kind;
    std::string title;
    std::string detail;
    std::string actionLabel;
    std::optional<ProjectRef> project;
    std::optional<TaskRef> task;
    std::optional<std::int64_t> decisionRequestID;
    std::optional<std::int64_t> executionHandoverID;
    std::optional<KnowledgeItem> knowledgeItem;
    std::optional<Question> question;
    std::vector<Person> alsoWaitingOn;
    Time occurredAt;

    bool operator==(const InboxItem&) const = default;
};
BOOST_DESCRIBE_STRUCT(InboxItem, (),
                      (key, kind, title, detail, actionLabel, project, task, decisionRequestID, executionHandoverID,
                       knowledgeItem, question, alsoWaitingOn, occurredAt))

// What waits on the user: the answer of GET inbox, at the top level of the body.
struct Inbox {
    Time generatedAt;
    std::vector<InboxItem> items;
    std::vector<Transcript> transcripts;

    bool operator==(const Inbox&) const = default;
};
BOOST_DESCRIBE_STRUCT(Inbox, (), (generatedAt, items, transcripts))

} // namespace kestrove::api
