/*
 * Checks the functions that turn an inbox item, and for some kinds its Task, into the values the
 * detail pane draws: header, action block, status pill, decision card, hand-over and Task block.
 * No widget is built here; each test builds an item, calls a function directly and compares the
 * returned look. Most tests are tables whose rows are traced by name, so a failure tells which
 * kind or text it came from. Relative times are measured against a fixed clock, and the items,
 * Tasks and people come from the shared support header.
 */
#include "Kestrove/Decisions/DecisionDetailModel.h"

#include "tests/Kestrove/Decisions/DecisionDetailTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace kestrove::test {
namespace {

using app::DecisionActionBlock;
using app::DecisionHeaderBody;

// Fixes the present moment, the zone and the locale, so the times expected below do not depend on
// when or where the tests run. The time test takes a copy and changes only the reference and the
// zone.
app::DecisionClock detailClock()
{
    return {at("2026-03-05T10:00:00Z"), TimeReference::zulu, "UTC", "en_US"};
}

TEST(DecisionDetailModel, TheEyebrowNamesTheKindAndTheActionBlockFollowsWhatTheItemCarries)
{
    // One row per kind. `bare` is the block expected before any record is attached, `complete` the
    // one expected after the Knowledge item, the question and the request id are all set on the
    // same item.
    struct Case {
        InboxKind kind;
        std::string eyebrow;
        DecisionActionBlock bare;
        DecisionActionBlock complete;
    };
    // Kinds that need a record go from none to their block: a proposal without its Knowledge item
    // has nothing to act on. Kinds with the same value in both columns get their block from the
    // kind alone, and the unknown kind stays at none whatever it carries.
    const Case cases[] = {
        {InboxKind::decisionRequest, "Decision Request", DecisionActionBlock::decisionCard, DecisionActionBlock::decisionCard},
        {InboxKind::proposal, "What you\u2019re deciding", DecisionActionBlock::none, DecisionActionBlock::knowledge},
        {InboxKind::openQuestion, "Open question", DecisionActionBlock::none, DecisionActionBlock::knowledge},
        {InboxKind::question, "Asked of you \u00B7 Task discussion", DecisionActionBlock::none, DecisionActionBlock::question},
        {InboxKind::review, "Review", DecisionActionBlock::taskBlock, DecisionActionBlock::taskBlock},
        {InboxKind::readinessReassessment, "Readiness", DecisionActionBlock::taskBlock, DecisionActionBlock::taskBlock},
        {InboxKind::pastDue, "Past due", DecisionActionBlock::taskBlock, DecisionActionBlock::taskBlock},
        {InboxKind::confirmation, "Confirmation", DecisionActionBlock::taskBlock, DecisionActionBlock::taskBlock},
        {InboxKind::assignExecutionOwner, "Execution Owner", DecisionActionBlock::taskBlock, DecisionActionBlock::taskBlock},
        {InboxKind::executionHandover, "Taken over", DecisionActionBlock::handover, DecisionActionBlock::handover},
        {InboxKind::clientRequest, "Client request", DecisionActionBlock::none, DecisionActionBlock::requests},
        {InboxKind::unknown, "Waiting on you", DecisionActionBlock::none, DecisionActionBlock::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eyebrow);
        auto item = detailItem(c.kind, "k", "Title");
        EXPECT_EQ(app::decisionHeaderLook(item, detailClock()).eyebrow, c.eyebrow);
        EXPECT_EQ(app::decisionActionBlock(item), c.bare);
        // All three records go on every kind, not only the one that fits it. The second check
        // therefore also shows that the kind chooses among them: a question that also carries a
        // Knowledge item must still get the question block.
        item.knowledgeItem = detailKnowledge(8, KnowledgeItemStatus::proposed);
        // A default question is enough here, since the expected block depends on the record being
        // there and not on what it says.
        item.question = TaskQuestion{};
        item.concourseRequestId = 128;
        EXPECT_EQ(app::decisionActionBlock(item), c.complete);
    }
}

TEST(DecisionDetailModel, TheRuleNoteOpensAProposalsTaskAndOtherwiseNamesWhatTheItemIsAbout)
{
    // `itemTask` sits on the item itself and `knowledgeTask` on its Knowledge item. The expected
    // note holds the text shown, the id of the Task it opens, if there is one, and the help that
    // names where it leads.
    struct Case {
        const char* what;
        InboxKind kind;
        bool knowledge;
        std::optional<TaskReference> itemTask;
        std::optional<TaskReference> knowledgeTask;
        app::DecisionRuleNote note;
    };
    // Two different Tasks, so that a row giving both shows which one wins. In the first row the
    // item's own Task 17 beats the Knowledge item's 24; in the second only 24 is left, and the
    // note opens that one.
    const auto task17 = detailTaskReference(17, "Let clients attach screenshots");
    const auto task24 = detailTaskReference(24, "Share requests");
    // Only a proposal that has both its Knowledge item and a Task gets an id to open. An open
    // question with the same records shows K-8 alone, an item without a Knowledge item falls back
    // to its Task's identifier as plain text, and one with neither shows just KV.
    const Case cases[] = {
        {"a proposal on its own Task", InboxKind::proposal, true, task17, task24,
         {"K-8 \u00B7 KV-17", 17, "Open KV-17 \u00B7 Let clients attach screenshots"}},
        {"a proposal on its Knowledge item's Task", InboxKind::proposal, true, std::nullopt, task24,
         {"K-8 \u00B7 KV-24", 24, "Open KV-24 \u00B7 Share requests"}},
        {"a proposal on no Task", InboxKind::proposal, true, std::nullopt, std::nullopt, {"K-8", std::nullopt, ""}},
        {"a proposal without its Knowledge item", InboxKind::proposal, false, task17, std::nullopt,
         {"KV-17", std::nullopt, ""}},
        {"an open question on a Task", InboxKind::openQuestion, true, task17, task24, {"K-8", std::nullopt, ""}},
        {"a review", InboxKind::review, false, task17, std::nullopt, {"KV-17", std::nullopt, ""}},
        {"a client request", InboxKind::clientRequest, false, std::nullopt, std::nullopt, {"KV", std::nullopt, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = detailItem(c.kind, "k", "Title");
        item.task = c.itemTask;
        if (c.knowledge) {
            item.knowledgeItem = detailKnowledge(8, KnowledgeItemStatus::proposed);
            // The Task can only be set once the Knowledge item exists, because this reaches
            // through the optional filled on the line before.
            item.knowledgeItem->task = c.knowledgeTask;
        }
        EXPECT_EQ(app::decisionHeaderLook(item, detailClock()).ruleNote, c.note);
    }
}

TEST(DecisionDetailModel, AProposalTitledByItsStatementIsSmallerAndARepeatedStatementIsLeftOut)
{
    // `title` and `statement` belong to the Knowledge item; the inbox item's own title is the same
    // in each row. An empty `shownStatement` means that the header must leave the statement out.
    struct Case {
        const char* what;
        InboxKind kind;
        std::optional<std::string> title;
        std::string statement;
        bool isStatement;
        double size;
        double letterSpacing;
        double lineSpacing;
        std::optional<std::string> shownStatement;
    };
    // A title of blanks counts as no title, so the statement takes its place at size 22 instead of
    // 30. A title that equals the statement once trimmed keeps the full size, as it is still a
    // title, but the statement below it is dropped so the same words are not shown twice. The rule
    // is for proposals: an untitled open question stays at 30.
    const Case cases[] = {
        {"no title", InboxKind::proposal, std::nullopt, "Keep it", true, 22, -0.44, 4, std::nullopt},
        {"a blank title", InboxKind::proposal, std::string(" \n"), "Keep it", true, 22, -0.44, 4, std::nullopt},
        {"a title", InboxKind::proposal, std::string("Privacy"), "Keep it", false, 30, -1.05, 0, std::string("Keep it")},
        {"a title equal to the statement trimmed", InboxKind::proposal, std::string("  Keep it \n"), "Keep it", false,
         30, -1.05, 0, std::nullopt},
        {"an untitled open question", InboxKind::openQuestion, std::nullopt, "Keep it", false, 30, -1.05, 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto item = detailItem(c.kind, "k", "Title");
        item.knowledgeItem = detailKnowledge(8, KnowledgeItemStatus::proposed);
        item.knowledgeItem->title = c.title;
        item.knowledgeItem->statement = c.statement;
        const auto look = app::decisionHeaderLook(item, detailClock());
        EXPECT_EQ(look.titleIsStatement, c.isStatement);
        EXPECT_DOUBLE_EQ(look.titleSize, c.size);
        // Compared with a small tolerance, so a spacing worked out from the size may differ in its
        // last bits. The numbers fit such a ratio: -0.44 is -0.02 times 22, and -1.05 is -0.035
        // times 30.
        EXPECT_NEAR(look.letterSpacing, c.letterSpacing, 1e-9);
        EXPECT_DOUBLE_EQ(look.lineSpacing, c.lineSpacing);
        EXPECT_EQ(look.statement, c.shownStatement);
        EXPECT_EQ(look.body, DecisionHeaderBody::none);
    }
}

// Meta line fields are optional, and a missing one means that this part of the line is not drawn.
// The test goes through a proposal, an open question, a question and a review, and checks which
// parts each kind keeps.
TEST(DecisionDetailModel, TheMetaLineNamesTheTaskExceptOnProposalsAndTheDeliverableOnlyOffThem)
{
    auto deliverable = DeliverableReference{.id = 2, .letter = "B", .title = "Client portal"};
    auto proposal = detailItem(InboxKind::proposal, "proposal-8", "Screenshots stay private");
    proposal.task = detailTaskReference();
    proposal.knowledgeItem = detailKnowledge(8, KnowledgeItemStatus::proposed);
    // The deliverable is set on the proposal too, so its absence from the proposal's meta line is
    // a choice by kind and not a lack of data.
    proposal.knowledgeItem->deliverable = deliverable;
    const auto proposalMeta = app::decisionHeaderLook(proposal, detailClock()).meta;
    EXPECT_FALSE(proposalMeta.task);
    EXPECT_EQ(proposalMeta.proposedBy, "Proposed by Claude Code");
    EXPECT_FALSE(proposalMeta.appliesTo);

    // The same item with nothing but the kind changed. Every difference between the two meta lines
    // therefore comes from the kind: the Task and the deliverable appear once it is an open
    // question.
    auto open = proposal;
    open.kind = InboxKind::openQuestion;
    const auto openMeta = app::decisionHeaderLook(open, detailClock()).meta;
    // Must stop the test when the Task is missing, since the next line reads through the optional.
    ASSERT_TRUE(openMeta.task);
    EXPECT_EQ(openMeta.task->identifier, "KV-17");
    EXPECT_FALSE(openMeta.taskTitle) << "the Task's title follows only for questions";
    EXPECT_EQ(openMeta.appliesTo, "Applies to Client portal");

    auto question = detailItem(InboxKind::question, "question-301", "Which size?");
    question.task = detailTaskReference();
    // The question itself is left at its defaults; its presence already gives the header the asker
    // as its body. A question carries no agreement status, so no pill is expected.
    question.question = TaskQuestion{};
    const auto questionLook = app::decisionHeaderLook(question, detailClock());
    EXPECT_EQ(questionLook.meta.taskTitle, "Let clients attach screenshots");
    EXPECT_FALSE(questionLook.meta.proposedBy);
    EXPECT_EQ(questionLook.body, DecisionHeaderBody::askedBy);
    EXPECT_FALSE(questionLook.status);

    const auto review = app::decisionHeaderLook(detailItem(InboxKind::review, "review-18", "Review"), detailClock());
    EXPECT_EQ(review.body, DecisionHeaderBody::detail);
    EXPECT_EQ(review.meta.projectName, "Kestrove app");
    EXPECT_EQ(review.meta.route, RouteColour::orange);
}

TEST(DecisionDetailModel, TheTimeIsJustNowWithinAMinuteEitherWayAndItsHelpFollowsTheTimeReference)
{
    const Instant now = at("2026-03-05T10:00:00Z");
    struct Case {
        // How long before now the item happened. A negative value puts it in the future: -30s
        // gives an item half a minute after now, as when the server's clock runs ahead of this
        // one.
        Duration before;
        std::string time;
    };
    // 59 and 60 seconds stand on the two sides of the limit: the first is still "just now", the
    // second already a whole minute.
    const Case cases[] = {{-30s, "just now"}, {59s, "just now"}, {60s, "1 min. ago"}, {2h, "2 hr. ago"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        auto item = detailItem(InboxKind::review, "review-18", "Review");
        item.occurredAt = now - c.before;
        EXPECT_EQ(app::decisionHeaderLook(item, detailClock()).meta.time, c.time);
    }
    auto item = detailItem(InboxKind::review, "review-18", "Review");
    // This item keeps the time the support helper gives it, which reads 08:00 in UTC. Only the
    // hour is searched for, so the rest of the help text may change its wording without breaking
    // the test.
    const auto zulu = app::decisionHeaderLook(item, detailClock()).meta.timeHelp;
    EXPECT_NE(zulu.find("08:00Z"), std::string::npos) << zulu;
    auto local = detailClock();
    local.reference = TimeReference::local;
    local.zone = "America/New_York";
    // The same instant read in the chosen zone. New York is five hours behind UTC in early March,
    // so 08:00 becomes 3:00.
    const auto inNewYork = app::decisionHeaderLook(item, local).meta.timeHelp;
    EXPECT_NE(inNewYork.find("3:00"), std::string::npos) << inNewYork;
}

TEST(DecisionDetailModel, EachKnowledgeStatusHasItsPill)
{
    // Proposed and unknown share the dashed circle, so only the label tells them apart. An unknown
    // status still gets a pill instead of an empty one.
    const std::pair<KnowledgeItemStatus, app::DecisionStatusPill> cases[] = {
        {KnowledgeItemStatus::proposed, {"Not agreed yet", "circle.dashed"}},
        {KnowledgeItemStatus::accepted, {"Agreed", "checkmark.seal.fill"}},
        {KnowledgeItemStatus::rejected, {"Rejected", "xmark.circle"}},
        {KnowledgeItemStatus::superseded, {"Superseded", "arrow.uturn.backward.circle"}},
        {KnowledgeItemStatus::open, {"Open", "questionmark.circle"}},
        {KnowledgeItemStatus::resolved, {"Answered", "checkmark.bubble"}},
        {KnowledgeItemStatus::unknown, {"Unknown", "circle.dashed"}},
    };
    for (const auto& [status, pill] : cases) EXPECT_EQ(app::knowledgeStatusPill(status), pill) << pill.label;
}

TEST(DecisionDetailModel, RecordDecisionWaitsForTextThatIsNotBlankAndForNoSendOnItsWay)
{
    struct Case {
        std::string response;
        bool working;
        app::DecisionCardLook look;
    };
    // Text made only of spaces, tabs and line breaks counts as nothing typed, while blanks around
    // real words do no harm. A send on its way wins over the text: "Ship it" would enable the
    // button, but while working the title changes and the button is off.
    const Case cases[] = {
        {"", false, {"Record decision", false}},
        {" \n\t ", false, {"Record decision", false}},
        {"  Ship it  ", false, {"Record decision", true}},
        {"Ship it", true, {"Sending", false}},
    };
    for (const Case& c : cases) EXPECT_EQ(app::decisionCardLook(c.response, c.working), c.look) << c.response;
}

// The look draws on separate sources: the owner comes from the loaded Task, the title of the open
// button from the item's Task reference, and the acknowledge button from the hand-over id and the
// working flag. The steps below change these to show that they do not lean on each other.
TEST(DecisionDetailModel, TheHandOverShowsTheNewOwnerOnlyWhenTheTaskNamesOne)
{
    auto item = detailItem(InboxKind::executionHandover, "handover-5", "KV-17 was taken over");
    item.task = detailTaskReference();
    item.executionHandoverId = 5;
    auto task = detailTask();

    // The Task is passed as a pointer because it may not have been loaded yet; the last argument
    // says whether an acknowledgement is being sent.
    auto look = app::handoverLook(item, &task, false);
    EXPECT_FALSE(look.owner) << "no Execution Owner";
    EXPECT_EQ(look.openTitle, "Open KV-17");
    EXPECT_EQ(look.acknowledgeTitle, "Acknowledge");
    EXPECT_TRUE(look.acknowledgeEnabled);

    task.executionOwner = detailPerson(6, "Tomas Berg", "TB");
    look = app::handoverLook(item, &task, false);
    ASSERT_TRUE(look.owner);
    EXPECT_EQ(look.owner->ownerLine, "Tomas Berg");
    EXPECT_EQ(look.owner->stageLine, "Execution Owner now \u00B7 In Progress");
    EXPECT_FALSE(look.owner->agentName);
    // The agent is added to the owner's line after "via" and is also given on its own. The same
    // call passes true for working, so it covers the busy title and the disabled button as well.
    task.executionAgent = ExecutionAgent{.name = "Claude Code"};
    look = app::handoverLook(item, &task, true);
    EXPECT_EQ(look.owner->ownerLine, "Tomas Berg via Claude Code");
    EXPECT_EQ(look.owner->agentName, "Claude Code");
    EXPECT_EQ(look.acknowledgeTitle, "Acknowledging");
    EXPECT_FALSE(look.acknowledgeEnabled);

    item.executionHandoverId.reset();
    item.task.reset();
    // With no Task, no reference and no id the function must still return a look: no owner, no
    // title to open and a button that cannot be pressed.
    look = app::handoverLook(item, nullptr, false);
    EXPECT_FALSE(look.owner);
    EXPECT_FALSE(look.openTitle);
    EXPECT_FALSE(look.acknowledgeEnabled) << "nothing to acknowledge without the hand-over's id";
}

TEST(DecisionDetailModel, TheTaskBlockAddsDatesOrTheComposerByKindAndShowsOnlyTheLatestUpdate)
{
    auto task = detailTask();
    const Instant now = at("2026-03-05T10:00:00Z");
    // Each row holds the kind, whether the dates show and whether the confirmation composer shows.
    // Only past due brings the dates and only confirmation the composer; no row has both.
    const std::tuple<InboxKind, bool, bool> kinds[] = {
        {InboxKind::review, false, false},          {InboxKind::readinessReassessment, false, false},
        {InboxKind::pastDue, true, false},          {InboxKind::confirmation, false, true},
        {InboxKind::assignExecutionOwner, false, false},
    };
    for (const auto& [kind, dates, confirmation] : kinds) {
        const auto look = app::taskBlockLook(kind, task, now, "en_US");
        EXPECT_EQ(look.showsDates, dates);
        EXPECT_EQ(look.showsConfirmation, confirmation);
        EXPECT_FALSE(look.latest) << "no Human Updates, no section";
        EXPECT_EQ(look.openTitle, "Open KV-17");
    }
    // Updates are listed newest first, and the look shows the first. It was written at 09:59:40
    // against a now of 10:00:00, twenty seconds earlier, hence "just now".
    task.humanUpdates = {detailUpdate(2, HumanUpdateKind::blocker, "Waiting on the upload limits", "2026-03-05T09:59:40Z"),
                         detailUpdate(1, HumanUpdateKind::progress, "Started", "2026-03-04T09:00:00Z")};
    const auto look = app::taskBlockLook(InboxKind::review, task, now, "en_US");
    ASSERT_TRUE(look.latest);
    EXPECT_EQ(look.latest->byline, "Maya Chen \u00B7 Blocker \u00B7 just now");
    EXPECT_EQ(look.latest->body, "Waiting on the upload limits");
    // An unknown kind falls back to the plain word "Update". Moved to 07:00, the update is three
    // hours old and still newer than the second one, so it stays the latest.
    task.humanUpdates.front().kind = HumanUpdateKind::unknown;
    task.humanUpdates.front().createdAt = at("2026-03-05T07:00:00Z");
    EXPECT_EQ(app::taskBlockLook(InboxKind::review, task, now, "en_US").latest->byline,
              "Maya Chen \u00B7 Update \u00B7 3 hr. ago");
}

} // namespace
} // namespace kestrove::test
