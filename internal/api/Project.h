/*
 * Models a Project and the parts it is set up from as plain values with no behaviour beyond ==.
 * The short reference is the base of the whole record, so both share one set of identifying
 * members, while stages, labels, fields and members are held by value in vectors. Each struct is
 * followed by its Boost.Describe list, which has to change together with the struct.
 */
#pragma once

#include "internal/api/Deliverable.h"
#include "internal/api/Person.h"
#include "internal/api/Time.h"

#include <vector>

namespace kestrove::api {

// A Project named inside other records.
struct ProjectRef {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    std::string routeColour;

    bool operator==(const ProjectRef&) const = default;
};
BOOST_DESCRIBE_STRUCT(ProjectRef, (), (id, name, key, routeColour))

// A stage of a Project's route; `category` is its kind: "backlog", "ready", "in_progress",
// "review" or "complete".
struct Stage {
    std::int64_t id = 0;
    std::string name;
    std::string category;
    std::int64_t position = 0;

    bool operator==(const Stage&) const = default;
};
BOOST_DESCRIBE_STRUCT(Stage, (), (id, name, category, position))

struct Label {
    std::int64_t id = 0;
    std::string name;
    std::string colour;
    std::int64_t position = 0;
    bool defaultForPeople = false;
    bool defaultForAgents = false;

    bool operator==(const Label&) const = default;
};
BOOST_DESCRIBE_STRUCT(Label, (), (id, name, colour, position, defaultForPeople, defaultForAgents))

// A Project's custom field; `kind` is "text", "number", "date" or "select".
struct Field {
    std::int64_t id = 0;
    std::string name;
    std::string kind;
    std::vector<std::string> options;
    std::int64_t position = 0;

    bool operator==(const Field&) const = default;
};
BOOST_DESCRIBE_STRUCT(Field, (), (id, name, kind, options, position))

struct ProjectMember {
    std::int64_t id = 0;
    Person user;
    std::string role;

    bool operator==(const ProjectMember&) const = default;
};
BOOST_DESCRIBE_STRUCT(ProjectMember, (), (id, user, role))

// A Project's AI setting and use.
struct ProjectAI {
    bool enabled = false;
    bool available = false;
    std::int64_t jobs = 0;
    // A floating-point amount makes == exact: sums that differ in the last bit are unequal, and a
    // NaN is unequal even to itself.
    double spentUSD = 0;

    bool operator==(const ProjectAI&) const = default;
};
BOOST_DESCRIBE_STRUCT(ProjectAI, (), (enabled, available, jobs, spentUSD))

// A company's Project category (envelope {"categories": [...]}).
struct Category {
    std::int64_t id = 0;
    std::string name;
    std::int64_t position = 0;

    bool operator==(const Category&) const = default;
};
BOOST_DESCRIBE_STRUCT(Category, (), (id, name, position))

// A whole Project (envelope {"project": ...}; lists {"projects": [...]}).
struct Project : ProjectRef {
    bool ongoing = false;
    // Kept as text, so == compares characters: "2026-03-01" and "2026-3-1" would differ.
    std::optional<std::string> targetDate;  // "2026-03-01"
    std::optional<Time> archivedAt;
    // Empty is distinct from 0: an entry holding 0 does not equal one holding nothing.
    std::optional<std::int64_t> categoryID;
    std::string role;
    std::string brief;
    std::string completionCriteria;
    std::int64_t stalenessDays = 0;
    std::string newTaskPlacement;
    std::string githubRepository;
    std::string repositoryRemote;
    std::vector<Stage> stages;
    std::vector<Label> labels;
    std::vector<Field> fields;
    std::vector<ProjectMember> members;
    std::vector<Deliverable> deliverables;
    // Empty is not the same as a ProjectAI with enabled false; test for presence before reading
    // it.
    std::optional<ProjectAI> ai;

    bool operator==(const Project&) const = default;
};
// Naming ProjectRef as a base is what lets a walk that includes bases reach id, name, key and
// routeColour, which are not repeated in the member list.
BOOST_DESCRIBE_STRUCT(Project, (ProjectRef),
                      (ongoing, targetDate, archivedAt, categoryID, role, brief, completionCriteria, stalenessDays,
                       newTaskPlacement, githubRepository, repositoryRemote, stages, labels, fields, members,
                       deliverables, ai))

} // namespace kestrove::api
