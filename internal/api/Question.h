/*
 * Models a question on a Task with its answers, files and the people or agents it names, all held
 * by value. The same mention type serves both those named and those still waited on, and == on a
 * question descends through every nested list.
 */
#pragma once

#include "internal/api/Person.h"
#include "internal/api/Time.h"

#include <vector>

namespace kestrove::api {

// A person or agent named in a question.
struct Mention {
    // Optional, so check it before use; agentName is a separate member and nothing here forces
    // exactly one of the two to be set.
    std::optional<Person> person;
    std::string agentName;

    bool operator==(const Mention&) const = default;
};
BOOST_DESCRIBE_STRUCT(Mention, (), (person, agentName))

struct Answer {
    std::int64_t id = 0;
    std::string body;
    std::optional<Person> answeredBy;
    std::string agentName;
    Time createdAt;

    bool operator==(const Answer&) const = default;
};
BOOST_DESCRIBE_STRUCT(Answer, (), (id, body, answeredBy, agentName, createdAt))

// A file sent with a question.
struct QuestionFile {
    std::int64_t id = 0;
    std::string filename;
    std::string contentType;
    std::int64_t byteSize = 0;

    bool operator==(const QuestionFile&) const = default;
};
BOOST_DESCRIBE_STRUCT(QuestionFile, (), (id, filename, contentType, byteSize))

// A question on a Task.
struct Question {
    std::int64_t id = 0;
    std::string body;
    std::string status;
    std::optional<Person> askedBy;
    std::string agentName;
    std::vector<Mention> mentions;
    // A list of its own, not derived from mentions: changing one leaves the other as it was.
    std::vector<Mention> waitingOn;
    bool waitingOnYou = false;
    std::vector<Answer> answers;
    std::vector<QuestionFile> files;
    Time createdAt;
    bool canAnswer = false;
    bool canWithdraw = false;
    bool canRestore = false;

    bool operator==(const Question&) const = default;
};
// Names here must match the members exactly, or the description does not compile.
BOOST_DESCRIBE_STRUCT(Question, (),
                      (id, body, status, askedBy, agentName, mentions, waitingOn, waitingOnYou, answers, files,
                       createdAt, canAnswer, canWithdraw, canRestore))

} // namespace kestrove::api
