/*
 * Checks how a refused move of a Task is turned into the notice a person reads. Small builders
 * make the Task, the target stages and the refusal; tables then pair an error, a target and the
 * person's right to decide with the exact tone, symbol, texts and offered action. Further tests
 * cover the spoken form, the names taken from the refusal's details, and the identity of each
 * notice. Texts are compared whole, so a change of wording in the notice has to be made in these
 * tables too.
 */
#include "Kestrove/Model/HoldNotice.h"

#include "KestroveKit/Copy/CopyHolds.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

using Action = HoldNotice::Action;

// The expected texts are built from this identifier and this owner's display name, so changing
// either one breaks rows in the tables below.
TaskSummary heldTask()
{
    TaskSummary task;
    task.id = 42;
    task.identifier = "KV-42";
    task.primaryOwner = Person{7, "Mira Okafor", "MO", ActorKind::human};
    return task;
}

// The two targets differ in category as well as name. The not_permitted rows depend on the choice:
// the complete stage expects a text about confirming completion, the other one expects the
// server's own message.
const Stage doingStage{502, "Doing", StageCategory::inProgress, 2};
const Stage doneStage{504, "Done", StageCategory::complete, 4};

// Uses one status for every code, so differences between the expected notices come from the code,
// the message or the details and not from the status. The default message appears in no expected
// text: a row that relies on it also shows that the server's words were not used.
WorkspaceError refusedWith(std::string code, std::string message = "Server says no.",
                           std::optional<JSONValue> details = std::nullopt)
{
    return WorkspaceError::api(APIError(422, std::move(code), std::move(message), std::move(details)));
}

// Wraps the list in the object shape from which the names are read. The elements may be of any
// JSON type, which lets a test mix in values that are not names.
JSONValue prerequisitesDetails(JSONValue::Array listed)
{
    return JSONValue::object({{"prerequisites", JSONValue::array(std::move(listed))}});
}

// Every code of the table, as each kind of person sees it.
TEST(HoldNotice, EachRefusalGetsItsToneTextsAndOffer)
{
    // One refusal and the notice it has to give. `action` and `label` are either both set or both
    // empty, since a notice without an offer has no button to name.
    struct Row {
        const char* name;
        WorkspaceError error;
        Stage target;
        bool mayDecide;
        Tone tone;
        const char* symbol;
        const char* title;
        std::string detail;
        std::optional<Action> action;
        std::optional<std::string> label;
    };
    // Where a code appears twice, `mayDecide` or the target differs. With the right to decide, the
    // readiness rows offer the approval itself; without it, they name who can approve and offer to
    // open the Task. The server's message is kept in the reassessment rows, for a refused move to
    // a stage that is not complete, and for codes the table does not know. It is dropped for
    // sample data, where "Read-only." gives way to a fixed text.
    const std::vector<Row> rows = {
        {"readiness, owner", refusedWith("readiness_required"), doingStage, true, Tone::attention, "hand.raised",
         "Waiting for Readiness Approval",
         "Approve readiness to confirm the Task is defined well enough. Approval records your decision; it does not "
         "start work.",
         Action::approveReadiness, "Approve readiness"},
        {"readiness, anyone else", refusedWith("readiness_required"), doingStage, false, Tone::attention,
         "hand.raised", "Waiting for Readiness Approval",
         "Mira Okafor or a project lead approves readiness before it can move to Doing.", Action::openTask,
         "Open KV-42"},
        {"reassessment, owner", refusedWith("readiness_reassessment_needed", "The scope changed."), doingStage, true,
         Tone::attention, "arrow.triangle.2.circlepath", "Waiting for readiness to be approved again",
         "The scope changed. Review what changed, then approve again.", Action::approveReadiness, "Approve again"},
        {"reassessment, anyone else", refusedWith("readiness_reassessment_needed", "The scope changed."), doingStage,
         false, Tone::attention, "arrow.triangle.2.circlepath", "Waiting for readiness to be approved again",
         "The scope changed. Mira Okafor or a project lead approves it again.", Action::openTask, "See what changed"},
        {"prerequisites, owner", refusedWith("dependencies_unresolved"), doingStage, true, Tone::attention,
         "hourglass", "Waiting on prerequisites",
         "It can move once these are complete, or after you record an override with a reason.", Action::openTask,
         "Open to override"},
        {"prerequisites, anyone else", refusedWith("dependencies_unresolved"), doingStage, false, Tone::attention,
         "hourglass", "Waiting on prerequisites",
         "It can move once these are complete. Mira Okafor or a project lead can record an override.",
         Action::openTask, "Open KV-42"},
        {"blocked", refusedWith("blocked"), doneStage, true, Tone::error, "exclamationmark.octagon",
         "Waiting on an open Blocker", "Completion is confirmed once every Blocker on KV-42 is resolved.",
         Action::openTask, "Open Blockers"},
        // The Primary Owner is named even to a lead of the Project.
        {"not permitted, complete target", refusedWith("not_permitted"), doneStage, true, Tone::attention,
         "person.crop.circle.badge.checkmark", "Waiting for Mira Okafor to confirm completion",
         "Completion is confirmed by the Primary Owner, a co-owner or a project lead. Moving it to review asks them "
         "to decide.",
         Action::openTask, "Open KV-42"},
        {"not permitted, other target", refusedWith("not_permitted", "Only members move Tasks."), doingStage, true,
         Tone::attention, "person.crop.circle.badge.checkmark", "This move is not yours to make",
         "Only members move Tasks.", Action::openTask, "Open KV-42"},
        {"offline", WorkspaceError::offline(), doingStage, true, Tone::neutral, "wifi.slash",
         "Offline. Nothing moved.", "Moves need a connection to the shared workspace. Try again when it is back.",
         std::nullopt, std::nullopt},
        {"offline from the server", refusedWith("offline"), doingStage, true, Tone::neutral, "wifi.slash",
         "Offline. Nothing moved.", "Moves need a connection to the shared workspace. Try again when it is back.",
         std::nullopt, std::nullopt},
        {"sample data", refusedWith("sample_read_only", "Read-only."), doingStage, true, Tone::neutral, "lock",
         "Sample data is read-only", "Sign in to a Kestrove server to move Tasks.", std::nullopt, std::nullopt},
        {"unknown code", refusedWith("stage_locked", "That stage is locked."), doingStage, true, Tone::attention,
         "exclamationmark.circle", "Not moved", "That stage is locked.", std::nullopt, std::nullopt},
        {"unreadable answer", WorkspaceError::unreadableResponse("bad json"), doingStage, true, Tone::attention,
         "exclamationmark.circle", "Not moved",
         "The server sent a response Kestrove could not read. Nothing was changed.", std::nullopt, std::nullopt},
        {"session ended", WorkspaceError::sessionEnded(), doingStage, true, Tone::attention,
         "exclamationmark.circle", "Not moved", "Your session ended. Sign in to continue.", std::nullopt,
         std::nullopt},
        // Codes compare whole and case-sensitively.
        {"code in capitals", refusedWith("BLOCKED", "Held."), doingStage, true, Tone::attention,
         "exclamationmark.circle", "Not moved", "Held.", std::nullopt, std::nullopt},
    };
    // Any place will do, as long as it is not empty: the check below is that the notice carries
    // the same one onward with the target.
    const auto place = TaskPlace::above(9);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto notice = HoldNotice::forRefusal(row.error, heldTask(), row.target, place, row.mayDecide);
        EXPECT_EQ(notice.taskId, 42);
        EXPECT_EQ(notice.identifier, "KV-42");
        EXPECT_EQ(notice.target, row.target);
        EXPECT_EQ(notice.place, place);
        EXPECT_EQ(notice.heading, "Not moved to " + row.target.name);
        EXPECT_EQ(notice.tone, row.tone);
        EXPECT_EQ(notice.symbol, row.symbol);
        EXPECT_EQ(notice.title, row.title);
        EXPECT_EQ(notice.detail, row.detail);
        EXPECT_EQ(notice.action, row.action);
        EXPECT_EQ(notice.actionLabel, row.label);
        // No row passes details, so even the dependencies_unresolved refusals have no names to
        // list and fall back to the general title.
        EXPECT_TRUE(notice.waitingOn.empty());
        EXPECT_FALSE(notice.travelledBack);
        // Position 0 means the spoken form starts with this text; a match further in would fail as
        // well as no match.
        EXPECT_EQ(notice.spoken().find(notice.heading + ". " + notice.title), 0u);
        // Guards the joins. The title "Offline. Nothing moved." brings its own full stop, and
        // adding another before the detail would give "moved..".
        EXPECT_EQ(notice.spoken().find(".."), std::string::npos) << notice.spoken();
    }
}

// Each sentence of the spoken form ends once, whatever stop a part brings of its own.
TEST(HoldNotice, TheSpokenFormEndsEachSentenceOnce)
{
    // A stop is added between parts only where the earlier part has none. "Waiting on KV-7" gains
    // one before the detail, while "Ready to move?" and "Held…" keep theirs. The last part is left
    // as it is, so the first case ends in "done" without a full stop. The ellipsis takes several
    // bytes in UTF-8, so it cannot be recognised by comparing with a single char.
    const struct {
        const char* title;
        const char* detail;
        const char* spoken;
    } cases[] = {
        {"Waiting on KV-7", "It moves when KV-7 is done", "Not moved to Doing. Waiting on KV-7. It moves when KV-7 is done"},
        {"Offline. Nothing moved.", "Moves need a connection.",
         "Not moved to Doing. Offline. Nothing moved. Moves need a connection."},
        {"Ready to move?", "Ask the lead", "Not moved to Doing. Ready to move? Ask the lead"},
        {"Held…", "Ask the lead.", "Not moved to Doing. Held… Ask the lead."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Holds::spoken("Not moved to Doing", c.title, c.detail), c.spoken) << c.title;
}

TEST(HoldNotice, PrerequisitesNameTheTitleTheDetailAndTheChips)
{
    // `names` is expected both from the direct lookup and in the notice. `these` is the piece of
    // the detail that changes with the number of names.
    struct Row {
        const char* name;
        std::optional<JSONValue> details;
        std::vector<std::string> names;
        const char* title;
        const char* these;
    };
    // One name gives "this is"; several, or none at all, give "these are". In the mixed list the
    // number 5 and the null are passed over, and KV-1 and KV-3 keep their order, so two names
    // remain and the plural is used. Details of the wrong shape are no error: a bare array,
    // another key or a string in place of the array each yield no names and the general title.
    const std::vector<Row> rows = {
        {"one", prerequisitesDetails({"KV-1"}), {"KV-1"}, "Waiting on KV-1", "this is"},
        {"three", prerequisitesDetails({"KV-1", "KV-2", "KV-3"}), {"KV-1", "KV-2", "KV-3"},
         "Waiting on KV-1, KV-2, KV-3", "these are"},
        {"strings among numbers", prerequisitesDetails({"KV-1", 5, JSONValue(), "KV-3"}), {"KV-1", "KV-3"},
         "Waiting on KV-1, KV-3", "these are"},
        {"no details", std::nullopt, {}, "Waiting on prerequisites", "these are"},
        {"details not an object", JSONValue::array({"KV-1"}), {}, "Waiting on prerequisites", "these are"},
        {"no such key", JSONValue::object({{"tasks", JSONValue::array({"KV-1"})}}), {}, "Waiting on prerequisites",
         "these are"},
        {"not an array", JSONValue::object({{"prerequisites", "KV-1"}}), {}, "Waiting on prerequisites",
         "these are"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The message "Held." must not surface: title and detail are made from the names alone.
        const auto error = refusedWith("dependencies_unresolved", "Held.", row.details);
        EXPECT_EQ(HoldNotice::prerequisiteNames(error), row.names);
        // Passing true for the right to decide selects the wording "after you record an override",
        // which the detail below expects.
        const auto notice = HoldNotice::forRefusal(error, heldTask(), doingStage, std::nullopt, true);
        EXPECT_EQ(notice.title, row.title);
        EXPECT_EQ(notice.detail, std::string("It can move once ") + row.these +
                                     " complete, or after you record an override with a reason.");
        EXPECT_EQ(notice.waitingOn, row.names);
    }
    // Only a refusal of the server's form carries names.
    EXPECT_TRUE(HoldNotice::prerequisiteNames(WorkspaceError::offline()).empty());
}

// The same refusal of the same Task twice gives two ids, so an id stands for one notice and not
// for its content. Code that compares ids can therefore tell a repeated refusal from the notice
// already shown. A move without a place keeps it empty instead of getting a default.
TEST(HoldNotice, EveryNoticeIsNew)
{
    const auto error = refusedWith("blocked");
    const auto first = HoldNotice::forRefusal(error, heldTask(), doingStage, std::nullopt, false);
    const auto second = HoldNotice::forRefusal(error, heldTask(), doingStage, std::nullopt, false);
    EXPECT_FALSE(first.id.empty());
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.place, std::nullopt);
}

} // namespace
} // namespace kestrove::app
