#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A Task's discussion as the server sends it. The permission flags and editing times are the
// server's; the app keeps them as sent and works out none of them.
namespace kestrove {

// A person, or an agent known by name, that a question names or waits on. Neither field is
// required, and an empty object is a party with neither.
struct QuestionParty {
    std::optional<Person> person;
    std::optional<std::string> agentName;

    // An agent's name wins over a person's name; "Someone" when there is neither.
    std::string displayName() const;
};
KESTROVE_RECORD(QuestionParty, (person, agentName));

struct QuestionAnswer {
    std::int64_t id = 0;
    std::string body;
    Person answeredBy;
    std::optional<std::string> agentName;
    Instant createdAt;
};
KESTROVE_RECORD(QuestionAnswer, (id, body, answeredBy, agentName, createdAt));

struct QuestionFile {
    std::int64_t id = 0;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
    bool image = false;

    static constexpr std::size_t maxCount = 10;
    // A file of exactly this size is within the limit.
    static constexpr std::int64_t maxBytes = 20 * 1024 * 1024;
};
KESTROVE_RECORD(QuestionFile, (id, filename, contentType, byteSize, image));

// The server's answer to a file upload; a new question lists `signedId` among its files.
struct UploadedQuestionFile {
    std::string signedId;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;
};
KESTROVE_RECORD(UploadedQuestionFile, (signedId, filename, contentType, byteSize));

struct TaskQuestion {
    std::int64_t id = 0;
    std::string body;
    QuestionStatus status = QuestionStatus::unknown;
    Person askedBy;
    // The agent that asked through `askedBy`'s connection.
    std::optional<std::string> agentName;
    std::vector<QuestionParty> mentions;
    std::vector<QuestionParty> waitingOn;
    bool waitingOnYou = false;
    std::vector<QuestionAnswer> answers;
    std::vector<QuestionFile> files;
    Instant createdAt;
    std::optional<Instant> answeredAt;
    std::optional<Instant> withdrawnAt;
    std::optional<Person> withdrawnBy;
    // When the asking agent read the answer.
    std::optional<Instant> observedAt;
    bool canAnswer = false;
    bool canWithdraw = false;
    bool canRestore = false;
    bool everyone = false;
    std::optional<Instant> editedAt;
    std::optional<Instant> editableUntil;
    bool canEdit = false;

    // "question-42": how the inbox names this question's item.
    std::string inboxKey() const;
    // Equal to the body once both are trimmed of white space and line breaks; otherwise exact.
    bool isSameBody(std::string_view text) const;
};
KESTROVE_RECORD(TaskQuestion,
                (id, body, status, askedBy, agentName, mentions, waitingOn, waitingOnYou, answers, files, createdAt,
                 answeredAt, withdrawnAt, withdrawnBy, observedAt, canAnswer, canWithdraw, canRestore, everyone,
                 editedAt, editableUntil, canEdit));
KESTROVE_FIELD_RULES(TaskQuestion, {.field = "everyone", .absentAsDefault = true},
                     {.field = "canEdit", .absentAsDefault = true});

} // namespace kestrove
