/*
 * Holds a decision request and its subject as plain values that compare member by member, with
 * Boost.Describe listing the members so that generic code can walk them by name.
 */
#pragma once

#include "internal/api/Person.h"
#include "internal/api/Time.h"

namespace kestrove::api {

// What a Decision Request is about.
struct DecisionSubject {
    std::string type;
    std::string label;
    std::string title;

    bool operator==(const DecisionSubject&) const = default;
};
BOOST_DESCRIBE_STRUCT(DecisionSubject, (), (type, label, title))

// A Decision Request (envelopes {"decision_request": ...}, {"decision_requests": [...]}).
struct DecisionRequest {
    std::int64_t id = 0;
    // Empty is a state of its own: a request without a subject does not equal one whose subject
    // has three empty strings.
    std::optional<DecisionSubject> subject;
    std::string question;
    std::optional<Person> requestedBy;
    std::optional<Person> responder;
    std::string status;
    std::string response;
    std::optional<Time> resolvedAt;
    Time createdAt;

    bool operator==(const DecisionRequest&) const = default;
};
BOOST_DESCRIBE_STRUCT(DecisionRequest, (),
                      (id, subject, question, requestedBy, responder, status, response, resolvedAt, createdAt))

} // namespace kestrove::api
