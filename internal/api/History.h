/*
 * Holds a page of work history entries as plain values with member-wise equality, each type
 * listing its members for Boost.Describe so that generic code can walk the nested structure.
 */
#pragma once

#include "internal/api/Coding.h"
#include "internal/api/Time.h"

#include "Platform/NlohmannJSON.h"

#include <map>
#include <vector>

namespace kestrove::api {

// What a Work History entry is about.
struct HistorySubject {
    std::string type;
    std::int64_t id = 0;
    std::string label;
    std::string title;

    bool operator==(const HistorySubject&) const = default;
};
BOOST_DESCRIBE_STRUCT(HistorySubject, (), (type, id, label, title))

// Who did it.
struct HistoryActor {
    std::string name;
    std::string kind;

    bool operator==(const HistoryActor&) const = default;
};
BOOST_DESCRIBE_STRUCT(HistoryActor, (), (name, kind))

// One Work History entry.
struct HistoryEntry {
    std::int64_t id = 0;
    // Subject and actor are held by value and not as optionals, so an entry without them cannot be
    // told from one where their fields are empty or zero.
    HistorySubject subject;
    HistoryActor actor;
    std::string action;
    std::string summary;
    std::string attribution;
    std::map<std::string, nlohmann::json> details;
    Time occurredAt;

    bool operator==(const HistoryEntry&) const = default;
};
BOOST_DESCRIBE_STRUCT(HistoryEntry, (), (id, subject, actor, action, summary, attribution, details, occurredAt))

// One page of Work History.
struct History {
    std::vector<HistoryEntry> entries;
    // Empty is distinct from 0, so test for presence and not for a nonzero value.
    std::optional<std::int64_t> nextBefore;

    bool operator==(const History&) const = default;
};
BOOST_DESCRIBE_STRUCT(History, (), (entries, nextBefore))

} // namespace kestrove::api
