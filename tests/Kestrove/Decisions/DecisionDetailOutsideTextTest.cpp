/*
 * Opens the detail pane on items whose names, titles and bodies hold markup and checks that the
 * characters appear as written and are not read as formatting. For each sample text, one Task
 * filled with it goes into the model's store first, then a pane is shown for each item that
 * `itemsSaying` builds. The Task has to be stored before the panes open, since the hand-over, past
 * due and confirmation items take part of their words from it.
 */
#include "Kestrove/Decisions/DecisionDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/LiteralTextSupport.h"
#include "tests/Kestrove/Decisions/DecisionDetailTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class DecisionDetailOutsideTextTest : public AppModelTest {
protected:
    void TearDown() override
    {
        // Widgets handed to deleteLater wait in the event queue. They are destroyed here, before
        // the base class tears down the model they were built on.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
    }
};

// Every name, title and body an item of each kind brings from the server, set to `text`.
std::vector<InboxItem> itemsSaying(const std::string& text)
{
    const auto person = [&text](std::int64_t id) { return detailPerson(id, text, "AN"); };
    const auto party = [&](std::int64_t id) { return QuestionParty{.person = person(id), .agentName = std::nullopt}; };
    // Fills what the kinds have in common, including the people also waited on; the code below
    // adds the record that gives each kind its own block. The text is captured by reference, which
    // holds because the lambdas do not outlive this call.
    auto base = [&](InboxKind kind, std::string key) {
        auto item = detailItem(kind, std::move(key), text);
        item.detail = text;
        item.project.name = text;
        item.task = detailTaskReference(17, text);
        item.alsoWaitingOn = {person(30), person(31)};
        return item;
    };

    auto decision = base(InboxKind::decisionRequest, "decision_request-5");
    decision.decisionRequestId = 5;

    auto proposal = base(InboxKind::proposal, "proposal-8");
    auto knowledge = detailKnowledge(8, KnowledgeItemStatus::proposed);
    knowledge.title = text;
    // Made longer than the title on purpose. A statement equal to its title is left out of the
    // header, and then the statement's own text would not be put to the test there.
    knowledge.statement = text + " says the statement";
    knowledge.rationale = text;
    knowledge.ifAccepted = text;
    knowledge.ifRejected = text;
    knowledge.proposerName = text;
    knowledge.task = detailTaskReference(17, text);
    knowledge.citations = {detailCitation("S-1", text)};
    proposal.knowledgeItem = knowledge;

    auto openQuestion = base(InboxKind::openQuestion, "open_question-9");
    auto open = detailKnowledge(9, KnowledgeItemStatus::open);
    open.title = text;
    open.statement = text;
    open.proposerName = text;
    openQuestion.knowledgeItem = open;

    auto question = base(InboxKind::question, "question-301");
    TaskQuestion asked;
    asked.id = 301;
    asked.body = text;
    asked.status = QuestionStatus::open;
    asked.askedBy = person(3);
    asked.agentName = text;
    asked.mentions = {party(4)};
    // The second party has an agent but no person, so the name of an agent standing alone is
    // covered beside that of a person.
    asked.waitingOn = {party(5), QuestionParty{.person = std::nullopt, .agentName = text}};
    asked.answers = {QuestionAnswer{.id = 1, .body = text, .answeredBy = person(6), .agentName = text,
                                    .createdAt = at("2026-03-05T08:30:00Z")}};
    asked.files = {QuestionFile{.id = 1, .filename = text, .contentType = "text/plain", .byteSize = 40, .image = false}};
    asked.canAnswer = true;
    asked.createdAt = at("2026-03-05T08:00:00Z");
    question.question = asked;

    auto handover = base(InboxKind::executionHandover, "handover-5");
    handover.executionHandoverId = 5;
    auto request = base(InboxKind::clientRequest, "client_request-128");
    request.concourseRequestId = 128;
    // These two need no record of their own: the Task reference set by `base` is enough, and the
    // rest comes from the Task in the store.
    return {decision, proposal, openQuestion, question, handover, base(InboxKind::pastDue, "past_due-17"),
            base(InboxKind::confirmation, "confirmation-17"), request};
}

TEST_F(DecisionDetailOutsideTextTest, EveryKindShowsNamesTitlesAndBodiesAsText)
{
    signIn();
    for (const auto& input : markupLadenTexts()) {
        const std::string text = input.toStdString();
        // The Task the Task items show, named and written in the same words.
        auto task = detailTask();
        task.title = text;
        task.primaryOwner = detailPerson(2, text, "AN");
        task.executionOwner = detailPerson(6, text, "AN");
        task.executionAgent = ExecutionAgent{.name = text};
        task.stage.name = text;
        // The leading dash makes the text one line of a criteria list, so it is shown by that
        // list's labels.
        task.acceptanceCriteria = "- " + text;
        task.dueOn = CalendarDate{2026, 3, 1};
        task.humanUpdates = {detailUpdate(2, HumanUpdateKind::progress, text, "2026-03-05T09:00:00Z")};
        task.humanUpdates.front().author = detailPerson(2, text, "AN");
        // Stored under the same id for each sample, so the next text replaces the Task of the last
        // one.
        model->store()->editTaskDetails([&task](IdTable<TaskDetail>& tasks) { tasks[task.id] = task; });
        run();
        for (auto& item : itemsSaying(text)) {
            SCOPED_TRACE(text + " in " + item.key);
            // Lives for one pass of the loop, so panes of earlier items are gone before the next
            // is checked.
            app::DecisionDetail pane(*model, item);
            pane.resize(900, 1400);
            pane.show();
            run();
            // The first two checks collect the labels and edit fields that read the text as markup
            // and expect none. The third keeps them honest: a pane that did not show the text at
            // all would pass both.
            EXPECT_EQ(labelsReadingMarkup(pane, {input}), std::vector<std::string>());
            EXPECT_EQ(editsReadingMarkup(pane), std::vector<std::string>());
            EXPECT_TRUE(showsLiterally(pane, input)) << "the title is there, as its characters";
        }
    }
}

} // namespace
} // namespace kestrove::test
