#pragma once

#include "internal/api/Project.h"
#include "internal/api/Time.h"

#include <map>
#include <vector>

namespace kestrove::api {

// What to do next about a group of Tasks.
struct NextAction {
    std::string code;
    std::int64_t count = 0;
    std::string label;

    bool operator==(const NextAction&) const = default;
};
BOOST_DESCRIBE_STRUCT(NextAction, (), (code, count, label))

// Counts of a Project, a Deliverable or the standalone Tasks.
struct Summary {
    std::int64_t taskCount = 0;
    std::map<std::string, std::int64_t> stageCounts;  // by stage kind
    std::int64_t blockedCount = 0;
    std::int64_t unconfirmedCount = 0;
    std::string progressCategory;
    std::optional<NextAction> nextAction;

    bool operator==(const Summary&) const = default;
};
BOOST_DESCRIBE_STRUCT(Summary, (),
                      (taskCount, stageCounts, blockedCount, unconfirmedCount, progressCategory, nextAction))

// The company's board counts.
struct OverviewBoard {
    std::int64_t decisions = 0;
    std::int64_t inReview = 0;
    std::int64_t blocked = 0;
    std::int64_t unconfirmed = 0;
    std::int64_t agentsActive = 0;

    bool operator==(const OverviewBoard&) const = default;
};
BOOST_DESCRIBE_STRUCT(OverviewBoard, (), (decisions, inReview, blocked, unconfirmed, agentsActive))

// A Deliverable's counts. Written, the Summary keys come before id, letter and title.
struct OverviewDeliverable : Summary {
    std::int64_t id = 0;
    std::string letter;
    std::string title;

    bool operator==(const OverviewDeliverable&) const = default;
};
BOOST_DESCRIBE_STRUCT(OverviewDeliverable, (Summary), (id, letter, title))

struct OverviewProject : ProjectRef {
    std::string role;
    Summary totals;
    std::vector<OverviewDeliverable> deliverables;
    Summary standalone;

    bool operator==(const OverviewProject&) const = default;
};
BOOST_DESCRIBE_STRUCT(OverviewProject, (ProjectRef), (role, totals, deliverables, standalone))

// The answer of GET overview, at the top level of the body.
struct Overview {
    Time generatedAt;
    OverviewBoard board;
    std::vector<OverviewProject> projects;

    bool operator==(const Overview&) const = default;
};
BOOST_DESCRIBE_STRUCT(Overview, (), (generatedAt, board, projects))

} // namespace kestrove::api
