/*
 * Checks the rules behind the sheet for recording a knowledge item as plain function calls, with
 * no window and no requests. A test pairs a RecordItemFields, what has been entered, with a
 * RecordItemContext, who is asking and which Tasks are listed, and compares what the app functions
 * derive from the two: the face to show, the item to send and the message after success. The
 * helpers build a valid starting pair, and a test then changes the part it is about.
 */
#include "Kestrove/Knowledge/RecordItemSheetModel.h"

#include "KestroveKit/Wire/KestroveJSON.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::RecordItemContext;
using app::RecordItemFields;

// The id and the number differ on purpose: scopes are matched by id, while labels are written from
// the number. ownedTask(70, 3, 9) is Task 70, reads "WEB-3" and belongs to account 9.
TaskSummary ownedTask(std::int64_t id, std::int64_t number, std::int64_t owner, std::string title = "Lobby board")
{
    TaskSummary task;
    task.id = id;
    task.number = number;
    task.identifier = "WEB-" + std::to_string(number);
    task.title = std::move(title);
    task.primaryOwner.id = owner;
    return task;
}

// Account 9 owns Task 70 but not Task 71, which belongs to account 4. leadOrAdmin keeps its
// default, and the cases that expect a refusal rely on that default being false.
RecordItemContext memberContext()
{
    RecordItemContext context;
    context.accountId = 9;
    context.tasks = {ownedTask(70, 3, 9), ownedTask(71, 5, 4, "Arrivals feed")};
    return context;
}

// The statement is filled in so that the action is enabled unless a test empties it or sets
// saving.
RecordItemFields fieldsFor(KnowledgeItemKind kind, std::optional<std::int64_t> scope = std::nullopt, bool agreed = false)
{
    RecordItemFields fields;
    fields.kind = kind;
    fields.scope = scope;
    fields.agreed = agreed;
    fields.statement = "Boards refresh every twenty seconds";
    return fields;
}

TEST(RecordItemSheetModel, OnlyALeadOrTheTasksOwnerMayRecordAsAgreed)
{
    RecordItemContext lead = memberContext();
    lead.leadOrAdmin = true;
    // Task 70 stays listed with owner 9 here, so the refusal can come from nothing but the absent
    // account.
    RecordItemContext signedOut = memberContext();
    signedOut.accountId.reset();
    // Ownership is read from the listed Tasks. With the list empty, account 9 can't be matched to
    // Task 70 and the answer is no, although the same pair is allowed above.
    RecordItemContext noTasks = memberContext();
    noTasks.tasks.clear();
    const struct {
        const char* name;
        RecordItemContext context;
        std::optional<std::int64_t> scope;
        bool may;
    } cases[] = {
        {"a lead, the whole Project", lead, std::nullopt, true},
        {"a lead, another's Task", lead, 71, true},
        {"the owner of the Task", memberContext(), 70, true},
        {"another person's Task", memberContext(), 71, false},
        {"the whole Project", memberContext(), std::nullopt, false},
        {"a Task not in the list", memberContext(), 99, false},
        {"nobody signed in", signedOut, 70, false},
        {"no Task list loaded", noTasks, 70, false},
    };
    // The right to agree doesn't depend on the kind, but its use does. For a lead on the whole
    // Project, canRecordAgreed is true even for an open question, while the switch stays hidden
    // and the item is sent with agreed false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const KnowledgeItemKind kind : knowledgeItemKindChoices) {
            const auto on = fieldsFor(kind, c.scope, true);
            const bool question = kind == KnowledgeItemKind::openQuestion;
            EXPECT_EQ(app::canRecordAgreed(on, c.context), c.may);
            EXPECT_EQ(app::recordItemFace(on, c.context).showsAgreedSwitch, c.may && !question);
            EXPECT_EQ(app::recordsAgreed(on, c.context), c.may && !question);
            // Sent agreed only when it may be, whatever the switch says.
            EXPECT_EQ(app::recordedItem(on, c.context).agreed, c.may && !question);
            // Having the right is not enough: with the switch off, even a lead records a proposal.
            EXPECT_FALSE(app::recordsAgreed(fieldsFor(kind, c.scope, false), c.context));
        }
    }
}

TEST(RecordItemSheetModel, TheKindAndTheSwitchChooseEveryText)
{
    RecordItemContext lead = memberContext();
    lead.leadOrAdmin = true;
    const std::string proposals = "Proposals wait for a person to accept or reject them. Nothing an agent writes is agreed.";
    // The open question row has the switch on and still expects the dashed symbol and "Raise
    // question", so the kind is decided before the switch. The switch changes the last four texts
    // of a row, as the two decision rows show, and leaves the titles and the prompt alone.
    const struct {
        KnowledgeItemKind kind;
        bool agreed;
        std::string statementTitle;
        std::string prompt;
        std::string rationaleTitle;
        std::string symbol;
        std::string consequence;
        std::string action;
        std::string toast;
    } cases[] = {
        {KnowledgeItemKind::decision, false, "Statement", "What was decided", "Rationale (optional)", "circle.dashed",
         proposals, "Propose", "Proposed. It waits for a person to accept it."},
        {KnowledgeItemKind::decision, true, "Statement", "What was decided", "Rationale (optional)", "checkmark.seal",
         "Recorded as agreed, attributed to you.", "Record as agreed", "Recorded as agreed."},
        {KnowledgeItemKind::requirement, false, "Statement", "What must be true", "Rationale (optional)",
         "circle.dashed", proposals, "Propose", "Proposed. It waits for a person to accept it."},
        {KnowledgeItemKind::constraint, true, "Statement", "What limits the work", "Rationale (optional)",
         "checkmark.seal", "Recorded as agreed, attributed to you.", "Record as agreed", "Recorded as agreed."},
        {KnowledgeItemKind::assumption, false, "Statement", "What is being taken as true", "Rationale (optional)",
         "circle.dashed", proposals, "Propose", "Proposed. It waits for a person to accept it."},
        {KnowledgeItemKind::openQuestion, true, "Question", "What still needs an answer", "Why it matters (optional)",
         "circle.dashed",
         "Open questions stay open until someone who may decide answers them. Agents are told not to assume an answer.",
         "Raise question", "Question raised."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + (c.agreed ? " agreed" : ""));
        const auto fields = fieldsFor(c.kind, std::nullopt, c.agreed);
        const auto face = app::recordItemFace(fields, lead);
        EXPECT_EQ(face.statementTitle, c.statementTitle);
        EXPECT_EQ(face.statementPrompt, c.prompt);
        EXPECT_EQ(face.rationaleTitle, c.rationaleTitle);
        EXPECT_EQ(face.consequenceSymbol, c.symbol);
        EXPECT_EQ(face.consequence, c.consequence);
        EXPECT_EQ(face.actionTitle, c.action);
        EXPECT_TRUE(face.actionEnabled);
        EXPECT_EQ(app::recordSuccessMessage(fields, lead), c.toast);
        // Saving replaces the action's title whatever the kind or switch, and disables it although
        // the statement is still filled in.
        auto saving = fields;
        saving.saving = true;
        EXPECT_EQ(app::recordItemFace(saving, lead).actionTitle, "Recording");
        EXPECT_FALSE(app::recordItemFace(saving, lead).actionEnabled);
    }
}

TEST(RecordItemSheetModel, TheItemIsSentTrimmedWithItsScope)
{
    auto fields = fieldsFor(KnowledgeItemKind::constraint, 70);
    // Spaces, tabs and newlines go from both ends, while the spaces between words stay.
    fields.statement = " \n Boards stay yellow on black\t\n";
    fields.rationale = "  Brand rules  ";
    // The JSON is compared as text, so the order of its keys counts too. The member owns Task 70,
    // yet agreed is false because the switch was left off.
    EXPECT_EQ(writeJSON(app::recordedItem(fields, memberContext()).body()),
              "{\"agreed\":false,\"citations\":[],\"item\":{\"kind\":\"constraint\",\"rationale\":\"Brand rules\","
              "\"statement\":\"Boards stay yellow on black\",\"task_id\":70}}");
    // A rationale of nothing but white space becomes no value instead of an empty string, and a
    // cleared scope becomes no task id.
    fields.rationale = " \n ";
    fields.scope.reset();
    const auto item = app::recordedItem(fields, memberContext());
    EXPECT_EQ(item.rationale, std::nullopt);
    EXPECT_EQ(item.taskId, std::nullopt);

    // The action is judged on the trimmed statement, so white space alone leaves it disabled.
    fields.statement = " \n\t ";
    EXPECT_FALSE(app::recordItemFace(fields, memberContext()).actionEnabled);
}

TEST(RecordItemSheetModel, TheScopePickerListsTheTasksByNumber)
{
    // Given as 12, 3, 5 and expected as 3, 5, 12. Sorting the identifiers as text would put
    // "WEB-12" before "WEB-3", which this order would catch.
    const std::vector<TaskSummary> listed = {ownedTask(72, 12, 9, "Gate screens"), ownedTask(70, 3, 9),
                                             ownedTask(71, 5, 4, "Arrivals feed")};
    RecordItemContext context;
    context.tasks = app::recordItemTasks(&listed);
    const std::vector<app::ScopeChoice> expected = {{std::nullopt, "The whole Project"},
                                                    {70, "WEB-3 \u00B7 Lobby board"},
                                                    {71, "WEB-5 \u00B7 Arrivals feed"},
                                                    {72, "WEB-12 \u00B7 Gate screens"}};
    EXPECT_EQ(app::scopeChoices(context), expected);
    EXPECT_EQ(app::recordItemFace(fieldsFor(KnowledgeItemKind::decision, 71), context).scopeLabel,
              "WEB-5 \u00B7 Arrivals feed");
    EXPECT_EQ(app::recordItemFace(fieldsFor(KnowledgeItemKind::decision), context).scopeLabel, "The whole Project");
    // A null list counts as no Tasks, and the picker then still offers the whole Project.
    EXPECT_TRUE(app::recordItemTasks(nullptr).empty());
    EXPECT_EQ(app::scopeChoices({}), (std::vector<app::ScopeChoice>{{std::nullopt, "The whole Project"}}));
}

} // namespace
} // namespace kestrove::test
