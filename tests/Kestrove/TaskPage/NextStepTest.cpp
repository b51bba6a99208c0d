/*
 * Table tests for two layers: NextStep::make, which picks one step for a Task and an optional
 * Project, and the static NextStepBar functions, which turn a step into a symbol, tone, title and
 * detail. The presentation tests build their steps by hand, so they do not depend on the rule that
 * chooses them. Times are counted from one fixed instant, which is also handed to detail(), so the
 * results do not change with the clock.
 */
#include "Kestrove/TaskPage/NextStep.h"

#include "Kestrove/TaskPage/NextStepBar.h"
#include "tests/Kestrove/TaskPage/NextStepTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace kestrove::test {
namespace {

using app::NextStep;
using app::NextStepBar;
using app::Tone;

const Instant nextNow = at("2026-03-05T10:00:00Z");

TaskDetail nextChanged(Stage stage, const std::function<void(TaskDetail&)>& change)
{
    TaskDetail task = nextTask(std::move(stage));
    change(task);
    return task;
}

// Several rows let two conditions hold at once to pin down which wins. The order they show is
// completion, an open Blocker, readiness, then the stage. For work in progress, a completion
// report and an unconfirmed level each come before missing criteria, and InProgress is what
// remains. A condition added to make() needs a row that overlaps its neighbours, or its place in
// the order goes unchecked.
TEST(NextStepRule, TheFirstConditionThatHoldsDecides)
{
    // The expected step is compared as a whole, so people, messages and target stages must match
    // as well as the kind.
    struct Case {
        const char* name;
        TaskDetail task;
        bool withProject;
        NextStep expected;
    };
    const std::vector<Case> cases = {
        {"complete beats Blockers and readiness",
         nextChanged(nextDone,
                     [](TaskDetail& t) {
                         t.blockers = {nextBlocker(1, "Waiting on the vendor.", nextNow)};
                         t.readinessStatus = ReadinessStatus::notApproved;
                     }),
         true, {NextStep::Complete{}}},
        {"the first open Blocker in the Task's order, whatever the dates",
         nextChanged(nextBacklog,
                     [](TaskDetail& t) {
                         // Blocker 1 is skipped because it is resolved. Blocker 3 is 48 hours old
                         // against one hour for Blocker 2, yet 2 is expected, since list order
                         // decides. Readiness is left unapproved to show that a Blocker comes
                         // before the approval step.
                         t.blockers = {nextBlocker(1, "Resolved.", nextNow - 1h, true),
                                       nextBlocker(2, "Later one first.", nextNow - 1h),
                                       nextBlocker(3, "Older.", nextNow - 48h)};
                         t.readinessStatus = ReadinessStatus::notApproved;
                     }),
         true, {NextStep::Blocked{nextBlocker(2, "Later one first.", nextNow - 1h)}}},
        {"reassessment without a reason",
         nextChanged(nextDoing, [](TaskDetail& t) { t.readinessStatus = ReadinessStatus::reassessmentNeeded; }), true,
         {NextStep::Reassess{"Requirements changed after Readiness Approval", true}}},
        {"reassessment with the server's reason, not approvable",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // The server's reason replaces the fixed sentence of the row above.
                         // canApproveReadiness only sets the flag inside the step; it does not
                         // change which step is chosen.
                         t.readinessStatus = ReadinessStatus::reassessmentNeeded;
                         t.readiness.invalidatedReason = "The scope grew";
                         t.permissions.canApproveReadiness = false;
                     }),
         true, {NextStep::Reassess{"The scope grew", false}}},
        {"not approved",
         nextChanged(nextBacklog, [](TaskDetail& t) { t.readinessStatus = ReadinessStatus::notApproved; }), true,
         {NextStep::ApproveReadiness{true, nextOwner}}},
        {"an unknown readiness reads as not approved",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // A readiness value that is not recognised must not count as approval:
                         // the Task is already in a working stage, but still gets the approval
                         // step.
                         t.readinessStatus = ReadinessStatus::unknown;
                         t.permissions.canApproveReadiness = false;
                     }),
         true, {NextStep::ApproveReadiness{false, nextOwner}}},
        {"backlog waits on unmet prerequisites in order, an overridden unsatisfied one included",
         nextChanged(nextBacklog,
                     [](TaskDetail& t) {
                         // KV-3 is satisfied and drops out. KV-5 is overridden but still
                         // unsatisfied, so it stays, and the expected list is KV-7, KV-5 in the
                         // Task's order.
                         t.dependencies = {nextDependency(1, "KV-7", false), nextDependency(2, "KV-3", true),
                                           nextDependency(3, "KV-5", false, true)};
                         // The approver becomes the first field of the step. In the ready row
                         // below nobody is set and there is no Project, so approver and start
                         // stage are both empty.
                         t.readiness.approvedBy = nextWorker;
                     }),
         true, {NextStep::ReadyToStart{nextWorker, {"KV-7", "KV-5"}, nextDoing}}},
        {"ready without a Project has no start stage", nextTask(nextReady), false,
         {NextStep::ReadyToStart{std::nullopt, {}, std::nullopt}}},
        {"review", nextTask(nextReview), true, {NextStep::Review{true, nextOwner, nextDone, nextDoing}}},
        {"review without a Project",
         nextChanged(nextReview, [](TaskDetail& t) { t.permissions.canConfirmCompletion = false; }), false,
         {NextStep::Review{false, nextOwner, std::nullopt, std::nullopt}}},
        {"reported complete even without criteria",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // A completion report and missing criteria both hold, and the report
                         // wins. With no message set the step falls back to a fixed sentence; in
                         // the next row the server's message takes its place.
                         t.confidence.code = "reported_complete";
                         t.acceptanceCriteria.reset();
                     }),
         true, {NextStep::ReportedComplete{"Reported complete. Not yet confirmed.", nextReview}}},
        {"reported complete with the server's message",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         t.confidence.code = "reported_complete";
                         t.confidence.message = "Claude Code says it is done.";
                     }),
         true, {NextStep::ReportedComplete{"Claude Code says it is done.", nextReview}}},
        {"no criteria lines and an editor: criteria needed",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // The field has a value, but nothing is left of it once whitespace is
                         // ignored, so it counts the same as an unset one.
                         t.acceptanceCriteria = "  \n ";
                         t.executionAgent = ExecutionAgent{"Claude Code"};
                     }),
         true, {NextStep::CriteriaNeeded{"Claude Code", nextReview}}},
        {"no criteria but no edit rights: in progress",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // CriteriaNeeded asks for an edit, so it is kept for people who may make
                         // one. Without canEdit the Task falls through to InProgress, which
                         // carries the execution owner.
                         t.acceptanceCriteria.reset();
                         t.permissions.canEdit = false;
                         t.executionOwner = nextWorker;
                     }),
         true, {NextStep::InProgress{nextWorker, std::nullopt, std::nullopt, nextReview}}},
        {"unconfirmed without criteria shows its message, not criteria",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // Criteria are missing just as in the CriteriaNeeded rule, but the
                         // unconfirmed level comes first, and its message becomes the third field
                         // of InProgress.
                         t.acceptanceCriteria.reset();
                         t.confidence.level = ConfidenceLevel::unconfirmed;
                         t.confidence.message = "No signal from the agent for two days.";
                     }),
         true,
         {NextStep::InProgress{std::nullopt, std::nullopt, "No signal from the agent for two days.", nextReview}}},
        {"a message of another level is not shown",
         nextChanged(nextDoing,
                     [](TaskDetail& t) {
                         // At the humanReported level the message is dropped, so the third field
                         // stays empty and an ordinary report is not shown as an unconfirmed one.
                         t.confidence.level = ConfidenceLevel::humanReported;
                         t.confidence.message = "Ana says it is going well.";
                         t.executionAgent = ExecutionAgent{"Codex"};
                     }),
         true, {NextStep::InProgress{std::nullopt, "Codex", std::nullopt, nextReview}}},
        {"an unknown stage category is in progress",
         nextTask(Stage{599, "Parked", StageCategory::unknown, 9}), true,
         {NextStep::InProgress{std::nullopt, std::nullopt, std::nullopt, nextReview}}},
        {"in progress without a Project", nextTask(nextDoing), false,
         {NextStep::InProgress{std::nullopt, std::nullopt, std::nullopt, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Target stages come from the Project, so the rows without one expect empty start, review
        // and completion stages.
        const std::optional<ProjectDetail> project = c.withProject ? std::optional(nextProject()) : std::nullopt;
        EXPECT_EQ(NextStep::make(c.task, project), c.expected);
    }
}

// The payloads are default-built because the key depends on the kind of step alone. The gallery
// test compares bars against some of these strings, so a renamed key has to change there too.
TEST(NextStepRule, EachStepHasItsKey)
{
    const std::vector<std::pair<NextStep, std::string>> keys = {
        {{NextStep::ApproveReadiness{}}, "approve"}, {{NextStep::Reassess{}}, "reassess"},
        {{NextStep::Blocked{}}, "blocked"},          {{NextStep::ReadyToStart{}}, "ready"},
        {{NextStep::CriteriaNeeded{}}, "criteria"},  {{NextStep::InProgress{}}, "progress"},
        {{NextStep::ReportedComplete{}}, "reported"}, {{NextStep::Review{}}, "review"},
        {{NextStep::Complete{}}, "complete"},
    };
    for (const auto& [step, key] : keys) EXPECT_EQ(step.key(), key);
}

TEST(NextStepPresentation, SymbolToneTitleAndDetail)
{
    struct Case {
        const char* name;
        NextStep step;
        std::string symbol;
        Tone tone;
        std::string title;
        std::string detail;
    };
    // Within one kind of step the fields have a rank. For ReadyToStart, unmet prerequisites
    // replace the approver's name. For InProgress a message comes first, then the agent, then the
    // owner: worker, Codex and "No signal for two days." together give the title Unconfirmed and
    // the message alone. An agent without an owner still gets a full sentence, starting with "Not
    // assigned".
    const std::vector<Case> cases = {
        {"approvable", {NextStep::ApproveReadiness{true, nextOwner}}, "hand.raised", Tone::info,
         "Your decision is needed",
         "Confirm this Task is defined well enough to be worked on. Approval does not start work."},
        {"not approvable", {NextStep::ApproveReadiness{false, nextOwner}}, "hand.raised", Tone::neutral,
         "Waiting for Readiness Approval from Mira Okafor",
         "Work cannot start until the Primary Owner or a project lead approves readiness."},
        {"reassess", {NextStep::Reassess{"Requirements changed after Readiness Approval", true}},
         "arrow.triangle.2.circlepath", Tone::attention, "Reassessment needed",
         "Requirements changed after Readiness Approval. Forward moves wait until readiness is approved again."},
        {"waiting on two", {NextStep::ReadyToStart{nextWorker, {"KV-7", "KV-5"}, nextDoing}}, "circle.dotted.circle",
         Tone::info, "Ready for delegation", "Readiness approved. Waiting on KV-7, KV-5 before work can start."},
        {"approved by", {NextStep::ReadyToStart{nextWorker, {}, nextDoing}}, "circle.dotted.circle", Tone::info,
         "Ready for delegation", "Readiness approved by Jonas Berg. No work has started."},
        {"approved, nobody named", {NextStep::ReadyToStart{}}, "circle.dotted.circle", Tone::info,
         "Ready for delegation", "Readiness approved. No work has started."},
        {"criteria, agent", {NextStep::CriteriaNeeded{"Claude Code", nextReview}}, "list.clipboard", Tone::attention,
         "Add Acceptance Criteria before this goes to review",
         "Work started without them. Claude Code is told to ask before assuming, and the reviewer has nothing to "
         "check against."},
        {"criteria, nobody", {NextStep::CriteriaNeeded{}}, "list.clipboard", Tone::attention,
         "Add Acceptance Criteria before this goes to review",
         "Work started without them, so the reviewer has nothing to check against."},
        {"unconfirmed", {NextStep::InProgress{nextWorker, "Codex", "No signal for two days.", nextReview}},
         "questionmark.circle", Tone::attention, "Unconfirmed", "No signal for two days."},
        {"agent with owner", {NextStep::InProgress{nextWorker, "Codex", std::nullopt, nextReview}}, "play.circle",
         Tone::info, "Nothing needs you right now",
         "Jonas Berg via Codex does the work. It moves to review when Codex hands it off."},
        {"agent without owner", {NextStep::InProgress{std::nullopt, "Codex", std::nullopt, nextReview}},
         "play.circle", Tone::info, "Nothing needs you right now",
         "Not assigned does the work. It moves to review when Codex hands it off."},
        {"owner only", {NextStep::InProgress{nextWorker, std::nullopt, std::nullopt, nextReview}}, "play.circle",
         Tone::info, "In progress \u00B7 Jonas Berg", "Move it to review when the work is ready to check."},
        {"nobody", {NextStep::InProgress{}}, "play.circle", Tone::info, "In progress",
         "Move it to review when the work is ready to check."},
        {"reported", {NextStep::ReportedComplete{"Reported complete. Not yet confirmed.", nextReview}},
         "person.wave.2", Tone::info, "Reported complete",
         "Reported complete. Not yet confirmed. Move it to review when it is ready to check."},
        {"review, may confirm", {NextStep::Review{true, nextOwner, nextDone, nextDoing}}, "eye", Tone::attention,
         "Review required", "Your decision is recorded. Verification and Acceptance stay separate."},
        {"review by another", {NextStep::Review{false, nextOwner, nextDone, nextDoing}}, "eye", Tone::neutral,
         "Waiting for review by Mira Okafor",
         "The Primary Owner, a co-owner or a project lead confirms completion, or an approval of its pull request "
         "does."},
        {"complete", {NextStep::Complete{}}, "checkmark.seal", Tone::positive, "Complete",
         "Delivery Stage is Complete. Not requested for Acceptance; not deployed."},
    };
    // One done Task serves all rows, even those for earlier steps, since the text follows the step
    // passed in. The Complete row takes its acceptance and deployment wording from this Task.
    const TaskDetail task = nextTask(nextDone);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextStepBar::symbol(c.step), c.symbol);
        EXPECT_EQ(NextStepBar::tone(c.step), c.tone);
        EXPECT_EQ(NextStepBar::title(c.step), c.title);
        EXPECT_EQ(NextStepBar::detail(c.step, task, nextNow, "en_US"), c.detail);
    }
}

TEST(NextStepPresentation, TheCompleteSentenceReadsTheDeliveryFacts)
{
    struct Case {
        std::string acceptance;
        std::vector<std::optional<std::string>> environments;
        std::string detail;
    };
    // A deployment without an environment name is left out: a single nameless entry still reads as
    // not deployed, and Staging, none, Production reads as "staging, production", in lower case
    // and in list order.
    const std::vector<Case> cases = {
        {"not_requested", {}, "Delivery Stage is Complete. Not requested for Acceptance; not deployed."},
        {"changes_requested", {std::nullopt},
         "Delivery Stage is Complete. Changes requested for Acceptance; not deployed."},
        {"accepted", {"Staging", std::nullopt, "Production"},
         "Delivery Stage is Complete. Accepted for Acceptance; deployed to staging, production."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        // Built anew for each row: deployments are appended, so a shared Task would carry them
        // from one row to the next.
        TaskDetail task = nextTask(nextDone);
        task.deliveryFacts.acceptance.state = c.acceptance;
        for (const auto& environment : c.environments)
            task.deliveryFacts.deployments.push_back({environment, std::nullopt});
        EXPECT_EQ(NextStepBar::detail({NextStep::Complete{}}, task, nextNow, "en_US"), c.detail);
    }
}

TEST(NextStepPresentation, TheBlockersAgeIsJustNowWithinAMinuteEitherWay)
{
    struct Case {
        // How long before nextNow the Blocker was raised. A negative value puts it in the future,
        // as can happen when two clocks disagree.
        std::chrono::seconds raisedBefore;
        std::string age;
    };
    // The boundary is a full minute: 59 seconds in either direction is "just now", 60 seconds is
    // "1 min. ago". Larger units take over from there, so 26 hours reads as yesterday and 9 days
    // as last week. Where an age ends in an abbreviation, as in "in 3 hr.", its period also closes
    // the sentence and no second one is added.
    const std::vector<Case> cases = {
        {0s, "just now."},  {59s, "just now."},  {-59s, "just now."}, {60s, "1 min. ago."},
        {2h, "2 hr. ago."}, {26h, "yesterday."}, {-3h, "in 3 hr."},  {9 * 24h, "last wk."},
        {70 * 24h, "2 mo. ago."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        const NextStep step{NextStep::Blocked{nextBlocker(4, "The vendor's feed is down.", nextNow - c.raisedBefore)}};
        EXPECT_EQ(NextStepBar::detail(step, nextTask(), nextNow, "en_US"),
                  "The vendor's feed is down. Raised by Jonas Berg, " + c.age);
        // Symbol, tone and title are checked at each age because they must not vary with it.
        EXPECT_EQ(NextStepBar::symbol(step), "exclamationmark.octagon");
        EXPECT_EQ(NextStepBar::tone(step), Tone::error);
        EXPECT_EQ(NextStepBar::title(step), "Blocked");
    }
}

} // namespace
} // namespace kestrove::test
