/*
 * Checks when moving a Task to another stage is refused, and with which error. A table feeds
 * MoveRules::refusal a list row, an optional whole Task and a target stage, and compares the
 * outcome with errors built by the small helpers at the top. The fixture further down asks the
 * same question through the store's moveRefusal, which takes ids and has to find the Task, its
 * Project and the stage among its own records. Both parts share the stage constants and the row
 * builder, so a changed id or category can affect either.
 */
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/MoveRules.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

const Stage backlogColumn{500, "Backlog", StageCategory::backlog, 0};
const Stage readyColumn{501, "Ready", StageCategory::ready, 0};
const Stage doingColumn{502, "Doing", StageCategory::inProgress, 0};
const Stage reviewColumn{503, "Review", StageCategory::review, 0};
const Stage doneColumn{504, "Done", StageCategory::complete, 0};
// A second stage in the complete category, so that a Task can move from complete to complete
// without staying on the same stage.
const Stage shippedColumn{505, "Shipped", StageCategory::complete, 1};
// Serves as both source and target in the table, because an unknown category is treated
// differently in each direction. The Project stored by MoveRefusalTest does not list it.
const Stage triageColumn{506, "Triage", StageCategory::unknown, 0};

constexpr auto notApproved = ReadinessStatus::notApproved;
constexpr auto approved = ReadinessStatus::approved;
constexpr auto reassess = ReadinessStatus::reassessmentNeeded;
constexpr auto unknownReadiness = ReadinessStatus::unknown;

APIError beforeReady()
{
    return APIError(422, "readiness_required", "Readiness Approval is needed before this Task can be Ready.");
}
APIError beforeWork()
{
    return APIError(422, "readiness_required", "Readiness Approval is needed before work on this Task can start.");
}
APIError notPermitted()
{
    return APIError(403, "not_permitted", "Completion is confirmed by the Primary Owner, a co-owner or a project lead.");
}
APIError blocked()
{
    return APIError(422, "blocked", "Resolve open Blockers before confirming completion.");
}
// The open prerequisites appear twice, in the message and as a JSON array in the error's details,
// so a case has to name the same identifiers in both, in the same order.
APIError waitingOn(const std::string& message, std::vector<std::string> identifiers)
{
    return APIError(422, "dependencies_unresolved", message,
                    JSONValue::object({{"prerequisites", JSONValue::array(JSONValue::Array(identifiers.begin(), identifiers.end()))}}));
}

// What the whole Task says, when it is loaded.
struct Whole {
    std::optional<std::string> invalidatedReason = std::nullopt;
    std::vector<std::pair<std::string, bool>> prerequisites = {}; // identifier, satisfied
    // True by default, so a plain Whole{} stands for a loaded Task that adds no ground for
    // refusal.
    bool canConfirmCompletion = true;
};

// Sets no id, stage, readiness status or Blocker count. In the table those facts therefore come
// from the row alone, and a test that puts the result into the store has to fill them in first.
TaskDetail wholeTask(const Whole& whole)
{
    TaskDetail detail;
    detail.readiness.invalidatedReason = whole.invalidatedReason;
    for (const auto& [identifier, satisfied] : whole.prerequisites) {
        Dependency dependency;
        dependency.prerequisite.identifier = identifier;
        dependency.satisfied = satisfied;
        detail.dependencies.push_back(dependency);
    }
    detail.permissions.canConfirmCompletion = whole.canConfirmCompletion;
    return detail;
}

TaskSummary rowIn(const Stage& stage, ReadinessStatus readiness, std::int64_t openBlockers)
{
    TaskSummary row;
    row.id = 1;
    row.projectId = 17;
    row.stage = stage;
    row.readinessStatus = readiness;
    row.openBlockerCount = openBlockers;
    return row;
}

// Turns an outcome into readable text for a failed comparison, for example "422 blocked: Resolve
// open Blockers before confirming completion." The prerequisites array is not part of it.
std::string describe(const std::optional<APIError>& error)
{
    if (!error) return "no refusal";
    return std::to_string(error->status()) + " " + error->code() + ": " + error->message();
}

// Besides the order of the checks, the table fixes which moves skip some of them. Review back to
// Ready or Doing passes although the Task is unapproved and KV-12 is open. From Done to Shipped,
// readiness and prerequisites no longer count: with KV-12 open and no completion right the refusal
// is notPermitted, and with the right but 1 Blocker it is blocked.
TEST(MoveRules, RefusalsInTheirOrder)
{
    const Whole openKV12{.prerequisites = {{"KV-12", false}}};
    const Whole mayNotComplete{.canConfirmCompletion = false};
    struct Case {
        const char* what;
        Stage from;
        ReadinessStatus readiness;
        std::int64_t blockers;
        // Empty means that just the list row is known; refusal then receives a null pointer.
        std::optional<Whole> whole;
        Stage to;
        std::optional<APIError> expected;
    };
    // The first check that applies decides. Readiness comes first: Backlog to Done, unapproved
    // with 3 Blockers, gives beforeWork, not blocked. Open prerequisites follow, then the
    // completion right, then Blockers, so Review to Done with KV-12 open, no right and 1 Blocker
    // gives the wait on KV-12. A reassessment without a known reason ends the judging with no
    // refusal, even with 1 open Blocker. Unknown readiness stops a move to Ready, but a move to
    // Doing goes on to the prerequisites.
    const std::vector<Case> cases{
        {"onto its own stage", doneColumn, notApproved, 2, Whole{.prerequisites = {{"KV-12", false}}, .canConfirmCompletion = false},
         doneColumn, std::nullopt},
        {"backlog to ready unapproved", backlogColumn, notApproved, 0, std::nullopt, readyColumn, beforeReady()},
        {"backlog to in progress unapproved", backlogColumn, notApproved, 0, std::nullopt, doingColumn, beforeWork()},
        {"backlog to review unapproved", backlogColumn, notApproved, 0, std::nullopt, reviewColumn, beforeWork()},
        {"backlog to complete unapproved", backlogColumn, notApproved, 3, std::nullopt, doneColumn, beforeWork()},
        {"reassessment counts as not approved for Ready", backlogColumn, reassess, 0, std::nullopt, readyColumn, beforeReady()},
        {"unknown readiness counts as not approved for Ready", backlogColumn, unknownReadiness, 0, std::nullopt, readyColumn,
         beforeReady()},
        {"reassessment with a reason", readyColumn, reassess, 0, Whole{.invalidatedReason = "The scope changed"}, doingColumn,
         APIError(422, "readiness_reassessment_needed",
                  "The scope changed. Reassess readiness before moving forward.")},
        {"reassessment without a loaded Task is left to the server", readyColumn, reassess, 1, std::nullopt, doneColumn,
         std::nullopt},
        {"reassessment without a reason is left to the server", readyColumn, reassess, 1, mayNotComplete, doneColumn,
         std::nullopt},
        {"one open prerequisite", readyColumn, approved, 0, openKV12, doingColumn,
         waitingOn("Waiting on KV-12. Complete the prerequisites or record an override.", {"KV-12"})},
        {"satisfied prerequisites are not named", readyColumn, approved, 0,
         Whole{.prerequisites = {{"KV-12", false}, {"KV-13", true}, {"KV-14", false}}}, reviewColumn,
         waitingOn("Waiting on KV-12 and KV-14. Complete the prerequisites or record an override.",
                   {"KV-12", "KV-14"})},
        {"three open prerequisites", readyColumn, approved, 0,
         Whole{.prerequisites = {{"KV-12", false}, {"KV-13", false}, {"KV-14", false}}}, doingColumn,
         waitingOn("Waiting on KV-12, KV-13, and KV-14. Complete the prerequisites or record an override.",
                   {"KV-12", "KV-13", "KV-14"})},
        {"unknown readiness is tested for prerequisites", backlogColumn, unknownReadiness, 0, openKV12, doingColumn,
         waitingOn("Waiting on KV-12. Complete the prerequisites or record an override.", {"KV-12"})},
        {"review back to ready", reviewColumn, notApproved, 0, openKV12, readyColumn, std::nullopt},
        {"review back to in progress", reviewColumn, notApproved, 0, openKV12, doingColumn, std::nullopt},
        {"review on to complete unapproved", reviewColumn, notApproved, 0, std::nullopt, doneColumn, beforeWork()},
        {"prerequisites before the completion right", reviewColumn, approved, 1,
         Whole{.prerequisites = {{"KV-12", false}}, .canConfirmCompletion = false}, doneColumn,
         waitingOn("Waiting on KV-12. Complete the prerequisites or record an override.", {"KV-12"})},
        {"completion right before Blockers", reviewColumn, approved, 1, mayNotComplete, doneColumn, notPermitted()},
        {"Blockers from the list row", reviewColumn, approved, 1, std::nullopt, doneColumn, blocked()},
        {"complete to complete: only the completion rules", doneColumn, notApproved, 0,
         Whole{.prerequisites = {{"KV-12", false}}, .canConfirmCompletion = false}, shippedColumn, notPermitted()},
        {"complete to complete with Blockers", doneColumn, notApproved, 1, Whole{}, shippedColumn, blocked()},
        {"complete to complete, nothing open", doneColumn, notApproved, 0, std::nullopt, shippedColumn, std::nullopt},
        {"out of an unknown category goes forward", triageColumn, notApproved, 0, std::nullopt, readyColumn, beforeReady()},
        {"into an unknown category never goes forward", backlogColumn, notApproved, 0, openKV12, triageColumn, std::nullopt},
        {"approved, nothing open", readyColumn, approved, 0, Whole{}, doneColumn, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept in a local variable because the next line passes a pointer into it, which has to
        // stay valid during the call.
        const auto detail = c.whole ? std::optional<TaskDetail>(wholeTask(*c.whole)) : std::nullopt;
        const auto refusal = MoveRules::refusal(rowIn(c.from, c.readiness, c.blockers), detail ? &*detail : nullptr, c.to);
        // The text comparison makes a mismatch easy to read; the one after it compares the errors
        // themselves, since the text leaves out part of them.
        EXPECT_EQ(describe(refusal), describe(c.expected));
        EXPECT_EQ(refusal, c.expected);
    }
}

// The comma before "and" appears from three entries on: two give "KV-1 and KV-2", three give
// "KV-1, KV-2, and KV-3". An empty list gives an empty string.
TEST(MoveRules, JoinedList)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, ""},
        {{"KV-1"}, "KV-1"},
        {{"KV-1", "KV-2"}, "KV-1 and KV-2"},
        {{"KV-1", "KV-2", "KV-3"}, "KV-1, KV-2, and KV-3"},
        {{"KV-1", "KV-2", "KV-3", "KV-4"}, "KV-1, KV-2, KV-3, and KV-4"},
    };
    for (const auto& [texts, expected] : cases) EXPECT_EQ(MoveRules::joinedList(texts), expected);
}

class MoveRefusalTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ProjectDetail project;
        project.id = 17;
        // moveRefusal receives just a stage id, so the stage and its category have to come from
        // this stored Project.
        project.stages = {backlogColumn, readyColumn, doingColumn, reviewColumn, doneColumn, shippedColumn};
        store->storeProjectDetail(project);
    }
};

TEST_F(MoveRefusalTest, JudgesTheShownRecordsOfTheStore)
{
    // Approved and in Review, so its 1 open Blocker is the sole thing in the way of Done.
    auto listed = rowIn(reviewColumn, approved, 1);
    store->storeServerList({listed}, 17);
    EXPECT_EQ(store->moveRefusal(1, doneColumn.id), WorkspaceError::api(blocked()));

    // The whole Task, once loaded, is preferred to the list row.
    auto whole = wholeTask(Whole{.canConfirmCompletion = false});
    whole.id = 1;
    whole.projectId = 17;
    whole.stage = reviewColumn;
    whole.readinessStatus = approved;
    // Everything the row said is repeated here. The one new fact is the missing completion right,
    // which is checked before Blockers, so the expected refusal changes from blocked to
    // notPermitted.
    whole.openBlockerCount = 1;
    store->storeServerTask(whole);
    EXPECT_EQ(store->moveRefusal(1, doneColumn.id), WorkspaceError::api(notPermitted()));

    // Nothing to judge on: an unknown stage, Task or Project.
    EXPECT_FALSE(store->moveRefusal(1, 999));
    EXPECT_FALSE(store->moveRefusal(2, doneColumn.id));
    // This move would be refused as beforeReady if Project 30 were loaded. Just Project 17 is, so
    // there is no stage to look up and no refusal.
    auto elsewhere = rowIn(backlogColumn, notApproved, 0);
    elsewhere.id = 3;
    elsewhere.projectId = 30;
    store->storeServerList({elsewhere}, 30);
    EXPECT_FALSE(store->moveRefusal(3, readyColumn.id));
}

TEST_F(MoveRefusalTest, APendingMoveCountsFromItsNewStage)
{
    auto row = rowIn(backlogColumn, notApproved, 0);
    row.id = 4;
    store->storeServerList({row}, 17);
    EXPECT_EQ(store->moveRefusal(4, readyColumn.id), WorkspaceError::api(beforeReady()));

    // The pending edit puts the Task in Review. Going from there to Ready is a step back, which
    // needs no approval, so the refusal disappears until the edit is dropped and the Task counts
    // as being in Backlog again.
    store->addLocalEdit(LocalEdit{"move-4", 4, 17, {TaskEdit::stage(reviewColumn, at("2026-03-01T10:00:00Z"))}, std::nullopt});
    EXPECT_FALSE(store->moveRefusal(4, readyColumn.id));
    store->dropLocalEdit("move-4");
    EXPECT_TRUE(store->moveRefusal(4, readyColumn.id));
}

} // namespace
} // namespace kestrove::test
