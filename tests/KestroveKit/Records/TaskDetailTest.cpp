#include "KestroveKit/Records/TaskDetail.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The keys only the whole Task has, and those of the records inside them.
const std::vector<PresenceRule> detailPresenceRules{
    {"/description", Presence::optional},
    {"/acceptance_criteria", Presence::optional},
    {"/project", Presence::required},
    {"/deliverable", Presence::optional},
    {"/parent", Presence::optional},
    {"/co_owners", Presence::required},
    {"/readiness", Presence::required},
    {"/delivery_facts", Presence::required},
    {"/subtasks", Presence::required},
    {"/checklist_steps", Presence::required},
    {"/dependencies", Presence::required},
    {"/dependents", Presence::required},
    {"/blockers", Presence::required},
    {"/human_updates", Presence::required},
    {"/questions", Presence::optional},
    {"/ai_adjustment", Presence::optional},
    {"/from_source", Presence::optional},
    {"/permissions", Presence::required},
    {"/client", Presence::optional},
    {"/created_at", Presence::required},

    {"/project/id", Presence::required},
    {"/project/name", Presence::required},
    {"/project/key", Presence::required},
    {"/project/route_colour", Presence::required},
    {"/deliverable/id", Presence::required},
    {"/deliverable/letter", Presence::required},
    {"/deliverable/title", Presence::required},
    {"/parent/id", Presence::required},
    {"/parent/identifier", Presence::required},
    {"/parent/title", Presence::required},
    {"/dependents/0/id", Presence::required},
    {"/dependents/0/identifier", Presence::required},
    {"/dependents/0/title", Presence::required},
    {"/co_owners/1/id", Presence::required},
    {"/subtasks/0/position", Presence::required},
    {"/subtasks/0/processing", Presence::optional},

    {"/readiness/status", Presence::required},
    {"/readiness/approved_by", Presence::optional},
    {"/readiness/approved_at", Presence::optional},
    {"/readiness/automatic", Presence::optional},
    {"/readiness/agent_name", Presence::optional},
    {"/readiness/scope", Presence::optional},
    {"/readiness/invalidated_at", Presence::optional},
    {"/readiness/invalidated_reason", Presence::optional},

    {"/delivery_facts/execution", Presence::required},
    {"/delivery_facts/verification", Presence::required},
    {"/delivery_facts/acceptance", Presence::required},
    {"/delivery_facts/deployments", Presence::required},
    {"/delivery_facts/execution/state", Presence::required},
    {"/delivery_facts/execution/attempt_count", Presence::required},
    {"/delivery_facts/verification/state", Presence::required},
    {"/delivery_facts/acceptance/state", Presence::required},
    {"/delivery_facts/deployments/1/environment", Presence::optional},
    {"/delivery_facts/deployments/1/deployed_at", Presence::optional},

    {"/checklist_steps/0/id", Presence::required},
    {"/checklist_steps/0/title", Presence::required},
    {"/checklist_steps/0/position", Presence::required},
    {"/checklist_steps/0/done", Presence::required},
    {"/checklist_steps/0/completed_at", Presence::optional},
    {"/checklist_steps/0/completed_by", Presence::optional},

    {"/dependencies/0/id", Presence::required},
    {"/dependencies/0/prerequisite", Presence::required},
    {"/dependencies/0/satisfied", Presence::required},
    {"/dependencies/0/overridden", Presence::required},
    {"/dependencies/0/override", Presence::optional},
    {"/dependencies/0/prerequisite/id", Presence::required},
    {"/dependencies/0/prerequisite/identifier", Presence::required},
    {"/dependencies/0/prerequisite/title", Presence::required},
    {"/dependencies/0/prerequisite/stage", Presence::required},
    {"/dependencies/0/prerequisite/stage/position", Presence::required},
    {"/dependencies/0/override/approved_by", Presence::required},
    {"/dependencies/0/override/reason", Presence::required},
    {"/dependencies/0/override/approved_at", Presence::required},
    {"/dependencies/0/override/automatic", Presence::optional},
    {"/dependencies/0/override/agent_name", Presence::optional},

    {"/blockers/0/id", Presence::required},
    {"/blockers/0/description", Presence::required},
    {"/blockers/0/raised_by", Presence::required},
    {"/blockers/0/raised_at", Presence::required},
    {"/blockers/0/resolved_at", Presence::optional},
    {"/blockers/0/resolved_by", Presence::optional},
    {"/blockers/0/resolution", Presence::optional},

    {"/human_updates/0/id", Presence::required},
    {"/human_updates/0/kind", Presence::required},
    {"/human_updates/0/body", Presence::required},
    {"/human_updates/0/author", Presence::required},
    {"/human_updates/0/created_at", Presence::required},

    {"/permissions/can_edit", Presence::required},
    {"/permissions/can_revise", Presence::optional},
    {"/permissions/can_approve_readiness", Presence::required},
    {"/permissions/can_confirm_completion", Presence::required},
    {"/permissions/can_assign_execution_owner", Presence::required},
    {"/permissions/can_take_execution", Presence::required},
    {"/permissions/can_ask", Presence::optional},

    {"/ai_adjustment/adjusted_at", Presence::required},
    {"/ai_adjustment/original_title", Presence::required},
    {"/ai_adjustment/original_description", Presence::optional},
    {"/ai_adjustment/restored", Presence::required},
    {"/ai_adjustment/restored_at", Presence::optional},
    {"/ai_adjustment/restored_by", Presence::optional},
    {"/ai_adjustment/can_restore", Presence::required},

    {"/from_source/id", Presence::required},
    {"/from_source/reference", Presence::required},
    {"/from_source/title", Presence::required},

    {"/client/company_name", Presence::required},
    {"/client/open", Presence::required},
    {"/client/title", Presence::optional},
    {"/client/shown", Presence::required},
    {"/client/marked", Presence::required},
    {"/client/requests", Presence::required},
    {"/client/requests/0/id", Presence::required},
    {"/client/requests/0/title", Presence::required},
    {"/client/requests/0/state", Presence::required},
    {"/client/requests/0/asked_by", Presence::required},
};

TaskDetail detailOf(const json& document) { return decodeJSON<TaskDetail>(document.dump()); }

TEST(TaskDetailDecoding, FixtureFillsEveryField)
{
    const TaskDetail task = detailOf(taskDetailFixture());
    EXPECT_EQ(emptyOptionals(task), std::vector<std::string>{});
    EXPECT_EQ(emptyOptionals(task.readiness), std::vector<std::string>{});
    EXPECT_EQ(emptyOptionals(*task.aiAdjustment), std::vector<std::string>{});
    EXPECT_EQ(emptyOptionals(task.permissions), std::vector<std::string>{});
    EXPECT_EQ(emptyOptionals(task.checklistSteps.front()), std::vector<std::string>{});
    EXPECT_EQ(emptyOptionals(task.blockers.front()), std::vector<std::string>{});
    EXPECT_EQ(emptyOptionals(*task.dependencies.front().override), std::vector<std::string>{});
    EXPECT_EQ(task.project.routeColour, RouteColour::blue);
    EXPECT_EQ(task.coOwners.size(), 2u);
    EXPECT_EQ(task.subtasks.at(0).identifier, "KV-43");
    EXPECT_EQ(task.dependencies.at(1).prerequisite.stage.category, StageCategory::inProgress);
    EXPECT_EQ(task.deliveryFacts.execution.attemptCount, 2);
    EXPECT_EQ(task.humanUpdates.at(0).kind, HumanUpdateKind::progress);
    EXPECT_EQ(task.client->requests.at(0).state, ConcourseRequestState::accepted);
    EXPECT_EQ(task.questions->at(0).status, QuestionStatus::answered);
}

TEST(TaskDetailDecoding, EachKeyFollowsItsPresenceRule) { checkPresenceRules<TaskDetail>(taskDetailFixture(), detailPresenceRules); }

TEST(TaskDetailDecoding, TheListFieldsFollowTheListRecordsRules)
{
    // The whole Task begins with the list form's keys, under the same rules.
    const std::vector<PresenceRule> leading{
        {"/id", Presence::required},           {"/deliverable_id", Presence::optional},
        {"/stage", Presence::required},        {"/images", Presence::optional},
        {"/fields", Presence::optional},       {"/primary_owner", Presence::required},
        {"/checklist", Presence::required},    {"/code/pull_request/draft", Presence::required},
        {"/confidence/code", Presence::required}, {"/processing", Presence::optional},
        {"/position", Presence::required},     {"/updated_at", Presence::required},
    };
    checkPresenceRules<TaskDetail>(taskDetailFixture(), leading);
}

TEST(TaskDetailDecoding, UnknownEnumerationTextsReadAsUnknownInsideTheWholeTask)
{
    checkUnknownEnumTexts<TaskDetail>(taskDetailFixture(),
                                      {"/readiness_status", "/origin", "/stage/category", "/label/colour",
                                       "/confidence/level", "/agent_step/word", "/code/pull_request/state",
                                       "/readiness/status", "/human_updates/0/kind", "/project/route_colour",
                                       "/dependencies/1/prerequisite/stage/category", "/blockers/1/raised_by/kind",
                                       "/client/requests/0/state", "/subtasks/0/readiness_status",
                                       "/co_owners/0/kind"});
}

TEST(TaskDetailDecoding, EmptyListsAndLenientShapes)
{
    const json full = taskDetailFixture();
    json empty = full;
    for (const char* key : {"subtasks", "dependents", "co_owners", "checklist_steps", "dependencies", "blockers",
                            "human_updates"})
        empty[key] = json::array();
    empty["delivery_facts"]["deployments"] = json::array();
    empty["open_blocker_count"] = 2;
    const TaskDetail task = detailOf(empty);
    EXPECT_TRUE(task.subtasks.empty() && task.dependents.empty() && task.coOwners.empty() && task.blockers.empty());
    EXPECT_TRUE(task.deliveryFacts.deployments.empty());
    EXPECT_EQ(task.openBlockerCount, 2);

    const TaskDetail onlyStatus = detailOf(replaced(full, "/readiness", {{"status", "approved"}}));
    Readiness approvedOnly;
    approvedOnly.status = ReadinessStatus::approved;
    EXPECT_EQ(onlyStatus.readiness, approvedOnly);
    EXPECT_FALSE(onlyStatus.readiness.automatic.value_or(false));

    const TaskDetail bareDeployment = detailOf(replaced(full, "/delivery_facts/deployments", json::array({json::object()})));
    ASSERT_EQ(bareDeployment.deliveryFacts.deployments.size(), 1u);
    EXPECT_EQ(bareDeployment.deliveryFacts.deployments[0], DeliveryFacts::Deployment{});

    EXPECT_FALSE(decoded<TaskDetail>(replaced(full, "/dependencies/0/override", json::object())).has_value());

    // Taken as sent: the list form's status and the approval's own are not reconciled.
    const TaskDetail disagreeing = detailOf(replaced(full, "/readiness/status", "reassessment_needed"));
    EXPECT_EQ(disagreeing.readinessStatus, ReadinessStatus::approved);
    EXPECT_EQ(disagreeing.readiness.status, ReadinessStatus::reassessmentNeeded);

    // Steps keep the order sent, whatever their positions.
    const TaskDetail reordered = detailOf(replaced(full, "/checklist_steps/0/position", 7));
    EXPECT_EQ(reordered.checklistSteps.at(0).id, 1);
    EXPECT_EQ(reordered.checklistSteps.at(1).id, 2);
}

TEST(TaskDetailEquality, CoversNestedRecordsAndFollowsTheEnumerationRule)
{
    const json full = taskDetailFixture();
    const TaskDetail task = detailOf(full);
    EXPECT_NE(detailOf(replaced(full, "/subtasks/0/position", 9)), task);
    EXPECT_NE(detailOf(replaced(full, "/delivery_facts/execution/state", "rolled_back")), task);
    EXPECT_NE(detailOf(replaced(full, "/delivery_facts/acceptance/state", "accepted_by_client")), task);
    EXPECT_NE(detailOf(replaced(full, "/permissions/can_ask", false)), detailOf(bent(full, "/permissions/can_ask", Bend::drop)));
    EXPECT_NE(detailOf(replaced(full, "/permissions/can_revise", false)),
              detailOf(bent(full, "/permissions/can_revise", Bend::drop)));

    const TaskDetail parkedA = detailOf(replaced(full, "/readiness/status", "parked"));
    const TaskDetail parkedB = detailOf(replaced(full, "/readiness/status", "on_hold"));
    EXPECT_EQ(parkedA, parkedB);
    EXPECT_EQ(std::hash<TaskDetail>{}(parkedA), std::hash<TaskDetail>{}(parkedB));
    const TaskDetail kindA = detailOf(replaced(full, "/human_updates/0/kind", "celebration"));
    const TaskDetail kindB = detailOf(replaced(full, "/human_updates/0/kind", "risk"));
    EXPECT_EQ(kindA.humanUpdates, kindB.humanUpdates);
    EXPECT_EQ(kindA.humanUpdates[0].kind, HumanUpdateKind::unknown);
}

TEST(TaskDetailProjection, SummaryIsTheListRecordOfTheSameObject)
{
    const json full = taskDetailFixture();
    EXPECT_EQ(detailOf(full).summary(), decodeJSON<TaskSummary>(full.dump()));
    EXPECT_EQ(encodedAsJSON(detailOf(full).summary()), encodedAsJSON(decodeJSON<TaskSummary>(full.dump())));

    const TaskSummary bare = detailOf(bent(bent(full, "/images", Bend::drop), "/fields", Bend::null)).summary();
    EXPECT_FALSE(bare.images.has_value());
    EXPECT_FALSE(bare.fields.has_value());
    const TaskSummary empty = detailOf(replaced(full, "/images", json::array())).summary();
    ASSERT_TRUE(empty.images.has_value());
    EXPECT_TRUE(empty.images->empty());
}

TEST(TaskDetailProjection, SummaryRecomputesNothingFromTheWholeTask)
{
    json document = taskDetailFixture();
    document["open_blocker_count"] = 0; // blocker 32 is open
    document["checklist"] = {{"done", 1}, {"total", 1}};
    document["checklist_steps"].push_back(document["checklist_steps"][1]);
    document["checklist_steps"][2]["id"] = 3;
    document["readiness"]["status"] = "not_approved";
    document["position"] = 11;
    const TaskDetail task = detailOf(document);
    const TaskSummary row = task.summary();
    EXPECT_EQ(task.openBlockers().size(), 1u);
    EXPECT_EQ(row.openBlockerCount, 0);
    EXPECT_EQ(row.checklist, (ChecklistCount{.done = 1, .total = 1}));
    EXPECT_EQ(row.readinessStatus, ReadinessStatus::approved);
    EXPECT_EQ(row.position, 11);
}

TEST(TaskDetailReadings, ImagesAndFields)
{
    const json full = taskDetailFixture();
    EXPECT_EQ(detailOf(full).imageList().size(), 2u);
    EXPECT_TRUE(detailOf(bent(full, "/images", Bend::drop)).imageList().empty());
    EXPECT_EQ(detailOf(full).isDiscovered(), false);
    EXPECT_EQ(detailOf(replaced(full, "/origin", "discovered")).isDiscovered(), true);

    struct Case {
        const char* name;
        std::optional<json> fields;
        bool hasFields;
        std::optional<std::string> valueOf3;
    };
    const std::vector<Case> cases{
        {"missing", std::nullopt, false, std::nullopt},
        {"empty", json::array(), true, std::nullopt},
        {"duplicates",
         json::parse(R"([{"field_id": 3, "name": "A", "kind": "text", "value": "first"},
                         {"field_id": 3, "name": "A", "kind": "text", "value": "second"}])"),
         true, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskDetail task = detailOf(c.fields ? replaced(full, "/fields", *c.fields) : bent(full, "/fields", Bend::drop));
        EXPECT_EQ(task.hasFields(), c.hasFields);
        const auto value = task.fieldValue(3);
        EXPECT_EQ(value ? std::optional(*value->value.asString()) : std::nullopt, c.valueOf3);
        EXPECT_EQ(task.fieldList().size(), c.fields ? c.fields->size() : 0u);
    }
}

json blocker(std::int64_t id, bool resolved, bool withResolution = false)
{
    json b = {{"id", id}, {"description", "d"}, {"raised_by", personJSON(1, "A", "A")},
              {"raised_at", "2026-03-01T00:00:00Z"}};
    if (resolved)
        b["resolved_at"] = "2026-03-02T00:00:00Z";
    if (withResolution)
        b["resolution"] = "fixed";
    return b;
}

TEST(TaskDetailReadings, OpenBlockersKeepServerOrder)
{
    struct Case {
        const char* name;
        json blockers;
        std::vector<std::int64_t> open;
    };
    const std::vector<Case> cases{
        {"none", json::array(), {}},
        {"open, resolved, open", json::array({blocker(1, false), blocker(2, true), blocker(3, false)}), {1, 3}},
        {"a resolution without resolved_at is still open", json::array({blocker(4, false, true)}), {4}},
        {"resolved_at alone resolves", json::array({blocker(5, true)}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaskDetail task = detailOf(replaced(taskDetailFixture(), "/blockers", c.blockers));
        std::vector<std::int64_t> ids;
        for (const Blocker& b : task.openBlockers())
            ids.push_back(b.id);
        EXPECT_EQ(ids, c.open);
    }
}

TEST(TaskDetailReadings, UnmetDependenciesIgnoreOverrides)
{
    json dependencies = taskDetailFixture()["dependencies"];
    json unsatisfiedWithOverride = dependencies[0];
    unsatisfiedWithOverride["id"] = 902;
    unsatisfiedWithOverride["satisfied"] = false;
    unsatisfiedWithOverride["overridden"] = true;
    json satisfiedWithoutOverride = dependencies[1];
    satisfiedWithoutOverride["id"] = 903;
    satisfiedWithoutOverride["satisfied"] = true;
    const json list = json::array({dependencies[0], unsatisfiedWithOverride, dependencies[1], satisfiedWithoutOverride});

    const TaskDetail task = detailOf(replaced(taskDetailFixture(), "/dependencies", list));
    std::vector<std::string> waiting;
    for (const Dependency& d : task.unmetDependencies())
        waiting.push_back(std::to_string(d.id) + " " + d.prerequisite.identifier);
    EXPECT_EQ(waiting, (std::vector<std::string>{"902 KV-12", "901 KV-13"}));
    EXPECT_TRUE(detailOf(replaced(taskDetailFixture(), "/dependencies", json::array())).unmetDependencies().empty());
}

TEST(TaskDetailReadings, ShownAIAdjustment)
{
    struct Case {
        const char* name;
        std::optional<json> restored; // none: no adjustment at all
        bool canRestore;
        bool shown;
    };
    const std::vector<Case> cases{
        {"no adjustment", std::nullopt, true, false},
        {"not restored", false, false, true},
        {"not restored, may restore", false, true, true},
        {"restored, even when it could be restored again", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = taskDetailFixture();
        if (c.restored) {
            document["ai_adjustment"]["restored"] = *c.restored;
            document["ai_adjustment"]["can_restore"] = c.canRestore;
        } else {
            document.erase("ai_adjustment");
        }
        const TaskDetail task = detailOf(document);
        EXPECT_EQ(task.shownAIAdjustment().has_value(), c.shown);
        if (c.shown) {
            EXPECT_EQ(task.shownAIAdjustment(), task.aiAdjustment);
        }
        EXPECT_EQ(task.activeAIAdjustment(), task.shownAIAdjustment());
        EXPECT_EQ(task.visibleAIAdjustment(), task.shownAIAdjustment());
    }
}

TEST(TaskPermissionsReadings, MayReviseFallsBackOnCanEdit)
{
    struct Case {
        std::optional<bool> canRevise;
        bool canEdit;
        bool mayRevise;
    };
    const std::vector<Case> cases{
        {std::nullopt, true, true}, {std::nullopt, false, false}, {false, true, false}, {true, false, true},
    };
    for (const Case& c : cases) {
        TaskPermissions permissions;
        permissions.canEdit = c.canEdit;
        permissions.canRevise = c.canRevise;
        EXPECT_EQ(permissions.mayRevise(), c.mayRevise)
            << "canRevise " << (c.canRevise ? (*c.canRevise ? "true" : "false") : "absent") << ", canEdit "
            << c.canEdit;
    }
}

} // namespace
} // namespace kestrove::test
