#pragma once

#include "KestroveKit/Records/AgentAtWork.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// The company-wide signal counts.
struct Board {
    std::int64_t decisions = 0;
    std::int64_t inReview = 0;
    std::int64_t blocked = 0;
    std::int64_t unconfirmed = 0;
    std::int64_t agentsActive = 0;
};
KESTROVE_RECORD(Board, (decisions, inReview, blocked, unconfirmed, agentsActive));

// Tasks per stage category; also the shape of the brief's movement counts.
struct StageCounts {
    std::int64_t backlog = 0;
    std::int64_t ready = 0;
    std::int64_t inProgress = 0;
    std::int64_t review = 0;
    std::int64_t complete = 0;

    // `unknown` counts nothing.
    std::int64_t count(StageCategory category) const noexcept;
};
KESTROVE_RECORD(StageCounts, (backlog, ready, inProgress, review, complete));

// The step the server proposes next, in its own words.
struct NextAction {
    NextActionCode code = NextActionCode::unknown;
    std::int64_t count = 0;
    std::string label;
};
KESTROVE_RECORD(NextAction, (code, count, label));

// Task totals of a Project, a Deliverable or the standalone Tasks.
struct WorkSummary {
    std::int64_t taskCount = 0;
    StageCounts stageCounts;
    std::int64_t blockedCount = 0;
    std::int64_t unconfirmedCount = 0;
    std::optional<StageCategory> progressCategory;
    NextAction nextAction;
};
KESTROVE_RECORD(WorkSummary, (taskCount, stageCounts, blockedCount, unconfirmedCount, progressCategory, nextAction));

// A Deliverable's identity with its totals flattened in.
struct DeliverableOverview {
    std::int64_t id = 0;
    std::string letter;
    std::string title;
    Person primaryOwner;
    std::int64_t taskCount = 0;
    StageCounts stageCounts;
    std::int64_t blockedCount = 0;
    std::int64_t unconfirmedCount = 0;
    std::optional<StageCategory> progressCategory;
    NextAction nextAction;
};
KESTROVE_RECORD(DeliverableOverview, (id, letter, title, primaryOwner, taskCount, stageCounts, blockedCount,
                                      unconfirmedCount, progressCategory, nextAction));

// One Project's line of the overview.
struct ProjectOverview {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    RouteColour routeColour = RouteColour::unknown;
    bool ongoing = false;
    // Kept as the server writes it.
    std::optional<std::string> targetDate;
    std::optional<Instant> archivedAt;
    std::optional<std::int64_t> categoryId;
    std::optional<ProjectRole> role;
    WorkSummary totals;
    std::vector<DeliverableOverview> deliverables;
    // The Tasks that belong to no Deliverable.
    WorkSummary standalone;
};
KESTROVE_RECORD(ProjectOverview, (id, name, key, routeColour, ongoing, targetDate, archivedAt, categoryId, role,
                                  totals, deliverables, standalone));

// Where work stands in the chosen company, as the signed-in person sees it.
struct Overview {
    Instant generatedAt{};
    Board board;
    std::vector<ProjectOverview> projects;
    // None when the server leaves the key out, which is not the same as an empty list.
    std::optional<std::vector<AgentAtWork>> yourAgents;
    std::optional<Instant> agentHandedOffAt;
};
KESTROVE_RECORD(Overview, (generatedAt, board, projects, yourAgents, agentHandedOffAt));

} // namespace kestrove
