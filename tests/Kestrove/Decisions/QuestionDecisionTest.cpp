/*
 * Checks the card that answers one question from the inbox, first as plain functions from records
 * to a look, then as live widgets over an app model whose requests a test transport holds until
 * told to answer. The widget tests build an item and a question from shared fixtures, type or
 * click, call run() so queued work goes ahead, then read the recorded requests, the toasts and the
 * settled inbox keys. Sending settles the item before the server has replied, and a refusal brings
 * it back. The fixtures' ids tie the parts together: Task 17 and question 301 also make up the
 * request path and the item's key.
 */
#include "Kestrove/Decisions/QuestionDecision.h"

#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/Decisions/QuestionFiles.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/kit/TaskFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using app::QuestionDecision;

// The kind is human for everyone made here; an agent appears in these tests only as a question's
// agentName, with a person still set as askedBy.
Person answerPanePerson(std::int64_t id, std::string name)
{
    return Person{id, std::move(name), "", ActorKind::human};
}

// Open, waiting on you and answerable, so in these tests the Answer button turns only on the text,
// the Task and whether a send is under way.
TaskQuestion answerPaneQuestion(std::optional<std::string> agent = std::nullopt, std::vector<QuestionFile> files = {})
{
    TaskQuestion question;
    question.id = 301;
    question.body = "Which board should the arrivals go to?";
    question.status = QuestionStatus::open;
    question.askedBy = answerPanePerson(2, "Theo Lindqvist");
    question.agentName = std::move(agent);
    question.files = std::move(files);
    question.waitingOnYou = true;
    question.canAnswer = true;
    return question;
}

InboxItem answerPaneItem(bool onTask = true, std::vector<Person> alsoWaiting = {})
{
    InboxItem item;
    item.key = "question-301";
    item.kind = InboxKind::question;
    item.title = "Which board should the arrivals go to?";
    item.detail = "Theo Lindqvist asks you.";
    if (onTask) item.task = TaskReference{17, "KV-17", "Let clients attach screenshots to requests"};
    item.question = answerPaneQuestion();
    item.alsoWaitingOn = std::move(alsoWaiting);
    return item;
}

TEST(QuestionDecisionModel, TheCardFollowsTheAskerTheTaskAndTheAnswer)
{
    const QuestionFile picture{901, "whiteboard.png", "image/png", 1895, true};
    struct Case {
        const char* name;
        InboxItem item;
        TaskQuestion question;
        std::string text;
        bool working;
        app::QuestionDecisionLook look;
    };
    const std::string toTheo = "Your answer goes back to Theo Lindqvist. Nothing is added to the record.";
    // The expected looks list, in order: whether the file strip shows, the note, the button's
    // title, whether the button is enabled, and the open button's title. In the last row "Yes" is
    // typed, yet the missing Task alone turns off the strip, the Answer button and the open title.
    // The blank row ends in a no-break space, which counts as blank too.
    const std::vector<Case> cases{
        {"a person's question", answerPaneItem(), answerPaneQuestion(), "Yes", false,
         {false, toTheo, "Answer", true, "Open in KV-17"}},
        {"an agent's question", answerPaneItem(), answerPaneQuestion("Claude Code"), "Yes", false,
         {false, "Your answer goes back to Claude Code. Nothing is added to the record.", "Answer", true, "Open in KV-17"}},
        {"a blank answer", answerPaneItem(), answerPaneQuestion(), " \n\t\u00a0", false,
         {false, toTheo, "Answer", false, "Open in KV-17"}},
        {"while sending", answerPaneItem(), answerPaneQuestion(), "Yes", true,
         {false, toTheo, "Sending", false, "Open in KV-17"}},
        {"files on a Task", answerPaneItem(), answerPaneQuestion(std::nullopt, {picture}), "", false,
         {true, toTheo, "Answer", false, "Open in KV-17"}},
        {"files without a Task", answerPaneItem(false), answerPaneQuestion(std::nullopt, {picture}), "Yes", false,
         {false, toTheo, "Answer", false, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::questionDecisionLook(c.item, c.question, c.text, c.working), c.look) << c.name;

    // Trimming covers Unicode separators as well as ASCII blanks: the trailing U+2028 goes, the
    // space inside the sentence stays. Text made only of blanks, here U+3000 and a newline, gives
    // no value rather than an empty string.
    EXPECT_EQ(app::questionDecisionAnswer("\n  Yes, the left one.\u2028 "), "Yes, the left one.");
    EXPECT_EQ(app::questionDecisionAnswer(" \u3000\n"), std::nullopt);
}

TEST(QuestionDecisionModel, TheAskerLineNamesWhoElseWaits)
{
    const auto priya = answerPanePerson(3, "Priya Nair");
    const auto maya = answerPanePerson(1, "Maya Okafor");
    const auto ines = answerPanePerson(4, "Ines Duarte");
    // One other person is named and makes "both of you"; two are both named and make "all of you";
    // from three on, the first is named and the rest counted, so three people read as "Priya Nair
    // and 2 others".
    const std::vector<std::pair<std::vector<Person>, std::optional<std::string>>> cases{
        {{}, std::nullopt},
        {{priya}, "Also waiting on Priya Nair. Whoever answers first clears it for both of you."},
        {{priya, maya}, "Also waiting on Priya Nair and Maya Okafor. Whoever answers first clears it for all of you."},
        {{priya, maya, ines}, "Also waiting on Priya Nair and 2 others. Whoever answers first clears it for all of you."},
    };
    for (const auto& [waiting, text] : cases) {
        const auto look = app::questionAskedByLook(answerPaneItem(true, waiting), answerPaneQuestion());
        EXPECT_EQ(look.alsoWaitingText, text);
        // The avatar is that of the first person waiting, and priya leads all the rows that are
        // not empty, so one expected value serves them.
        EXPECT_EQ(look.alsoWaitingAvatar, waiting.empty() ? std::nullopt : std::optional<Person>(priya));
        EXPECT_EQ(look.detail, "Theo Lindqvist asks you.");
    }
    EXPECT_EQ(app::questionAskedByLook(answerPaneItem(), answerPaneQuestion()).agentMark, std::nullopt);
    EXPECT_EQ(app::questionAskedByLook(answerPaneItem(), answerPaneQuestion("Codex")).agentMark, "Codex");
    // An agent's name wins over the person in askedBy; without an agent the person's name is used.
    EXPECT_EQ(app::questionAskerName(answerPaneQuestion("Codex")), "Codex");
    EXPECT_EQ(app::questionAskerName(answerPaneQuestion()), "Theo Lindqvist");
}

// Views are made with host as their parent, so host deletes those a test leaves behind. As host is
// declared after qtMessages, it is destroyed first, while the guard still exists.
class QuestionDecisionTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    QWidget host;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        AppModelTest::TearDown();
        // Objects given to deleteLater() are deleted here, before the messages are read, so a Qt
        // warning raised by their destructors also fails the test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>{});
    }

    // The returned view belongs to host. The window has to be active for the field to take
    // keyboard focus. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    QuestionDecision* show(InboxItem item, TaskQuestion question)
    {
        auto* view = new QuestionDecision(*model, std::move(item), std::move(question), &host);
        host.resize(560, 360);
        host.show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
        return view;
    }
    // Inserts at the cursor as an undoable edit, as typing would. setPlainText would clear the
    // undo history, which the test of a newer record looks at.
    static void type(QuestionDecision& view, const QString& text)
    {
        view.field()->textEdit()->setFocus();
        view.field()->textEdit()->insertPlainText(text);
    }
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    // Must agree with the Task id in answerPaneItem and the question id in answerPaneQuestion, or
    // the request lookups below find nothing.
    static constexpr const char* answersPath = "tasks/17/questions/301/answers";
};

// A newer record of the question being answered: the pane keeps its answer card whatever changed,
// the answer keeping its cursor and undo, other files showing in its strip.
TEST_F(QuestionDecisionTest, ANewerRecordOfTheQuestionKeepsTheAnswerBeingTyped)
{
    const QuestionFile picture{901, "whiteboard.png", "image/png", 1895, true};
    struct Case {
        const char* name;
        std::function<void(InboxItem&)> change;
        std::size_t files;
    };
    // Every change is applied to a fresh item whose key stays "question-301". The last one even
    // gives the question another id, and the same card is still expected.
    const std::vector<Case> cases{
        {"the question reworded and asked by an agent",
         [](InboxItem& item) {
             item.question->body = "Which board should the late arrivals go to?";
             item.question->agentName = "Claude Code";
         },
         0},
        {"the Task renamed", [](InboxItem& item) { item.task->title = "Let clients attach photos to requests"; }, 0},
        {"a file added", [&](InboxItem& item) { item.question->files.push_back(picture); }, 1},
        {"another question", [](InboxItem& item) { item.question->id = 302; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pane = new app::DecisionDetail(*model, answerPaneItem(), &host);
        host.resize(760, 600);
        host.show();
        // The QPointer goes null if the card is deleted, so the comparison after setItem tells a
        // kept card from a rebuilt one.
        const QPointer<QuestionDecision> card = pane->questionDecision();
        ASSERT_TRUE(card);
        type(*card, QStringLiteral("The north board"));
        QPlainTextEdit* answer = card->field()->textEdit();
        QTextCursor cursor = answer->textCursor();
        // Typing leaves the cursor at 15, the end of the text, and resetting the text would move
        // it to 0, so 3 survives only if the document is left alone. textCursor() returns a copy,
        // which must be set back to take effect.
        cursor.setPosition(3);
        answer->setTextCursor(cursor);

        InboxItem newer = answerPaneItem();
        c.change(newer);
        EXPECT_TRUE(pane->setItem(newer));
        {
            EXPECT_EQ(pane->questionDecision(), card.data());
            // Without files the card has no strip at all, which counts as zero thumbnails.
            EXPECT_EQ(card->files() ? card->files()->thumbnails().size() : 0, c.files);
            EXPECT_EQ(answer->toPlainText(), QStringLiteral("The north board"));
            EXPECT_EQ(answer->textCursor().position(), 3);
            EXPECT_TRUE(answer->document()->isUndoAvailable());
            // The look must come from the newer record and the typed text together: in the first
            // case the note now names Claude Code while the answer stays as it was.
            EXPECT_EQ(card->look(), app::questionDecisionLook(newer, *newer.question, "The north board", false));
            ASSERT_NE(card->openButton(), nullptr);
            EXPECT_EQ(card->openButton()->text().toStdString(), *card->look().openTitle);
        }
        // The pane goes before the next case builds its own, and run() lets work it left behind
        // finish here rather than during that case.
        delete pane;
        run();
    }
}

TEST_F(QuestionDecisionTest, CtrlReturnSendsTheTrimmedAnswerToTheAgentAndSettlesTheItem)
{
    auto* view = show(answerPaneItem(), answerPaneQuestion("Claude Code"));
    EXPECT_EQ(view->note()->text(),
              QStringLiteral("Your answer goes back to Claude Code. Nothing is added to the record."));
    // With an empty field the button is off, and the shortcut must be refused as well, since it
    // does not go through the button.
    EXPECT_FALSE(view->answerButton()->isEnabled());
    QTest::keyClick(view->field()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    run();
    EXPECT_TRUE(transport->requests().empty()) << "nothing to send yet";

    type(*view, QStringLiteral("  The arrivals board.\n"));
    EXPECT_TRUE(view->answerButton()->isEnabled());
    QTest::keyClick(view->field()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    run();
    // The transport holds the request until respond() is called, so the state in the middle of a
    // send can be examined for as long as needed.
    EXPECT_TRUE(view->working());
    EXPECT_EQ(view->answerButton()->text(), QStringLiteral("Sending"));
    EXPECT_FALSE(view->answerButton()->isEnabled());
    EXPECT_TRUE(view->field()->isEnabled()) << "the field stays editable";
    // The key is settled while the reply is still outstanding, so the item leaves the inbox
    // without waiting for the server.
    EXPECT_TRUE(model->settledInboxKeys().contains("question-301"));
    // Called directly because the disabled button would swallow a click; send() itself has to
    // ignore a second call while working.
    view->send();
    run();
    const auto sent = transport->requests(HTTPMethod::post, answersPath);
    ASSERT_EQ(sent.size(), 1U) << "one send at a time";
    EXPECT_EQ(nlohmann::json::parse(*sent[0].body)["body"], "The arrivals board.");

    transport->respond(HTTPMethod::post, answersPath, 200, nlohmann::json{{"task", taskDetailFixture()}}.dump());
    run();
    EXPECT_FALSE(view->working());
    // The toast names the agent, not Theo Lindqvist, and appears only now that the server has
    // accepted the answer.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Answer sent to Claude Code."});
    EXPECT_TRUE(model->settledInboxKeys().contains("question-301"));
}

TEST_F(QuestionDecisionTest, ARefusalBringsTheItemBackReloadsAndKeepsTheAnswer)
{
    auto* view = show(answerPaneItem(), answerPaneQuestion());
    type(*view, QStringLiteral("Left board"));
    view->answerButton()->click();
    run();
    // Counted after the answer has gone out, so any growth past this number comes from the reload
    // that follows the refusal.
    const std::size_t before = transport->requests().size();
    transport->respond(HTTPMethod::post, answersPath, 422, R"({"error":{"code":"invalid","message":"Refused"}})");
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Refused"});
    EXPECT_FALSE(model->settledInboxKeys().contains("question-301"));
    EXPECT_GT(transport->requests().size(), before) << "the workspace reloads";
    EXPECT_TRUE(view->working()) << "until the reload ends";

    // Answering the reload's requests is what ends the working state. The text is still there, so
    // the button is enabled again and the answer can be sent once more.
    answerEveryHeldRequest(*transport, *executor);
    EXPECT_FALSE(view->working());
    EXPECT_TRUE(view->answerButton()->isEnabled());
    EXPECT_EQ(view->answerButton()->text(), QStringLiteral("Answer"));
    EXPECT_EQ(view->text(), "Left board");
}

TEST_F(QuestionDecisionTest, AnAnswerAlreadyOnItsWayOnlyReloads)
{
    auto* first = show(answerPaneItem(), answerPaneQuestion());
    // A second card for the same question on the same model. It never sent anything itself, so it
    // can learn of the answer under way only through state the two share, not from its own working
    // flag.
    auto* second = new QuestionDecision(*model, answerPaneItem(), answerPaneQuestion(), &host);
    type(*first, QStringLiteral("One"));
    first->send();
    run();
    second->field()->setText(QStringLiteral("Two"));
    second->send();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, answersPath).size(), 1U);
    EXPECT_TRUE(second->working()) << "reloading";
    EXPECT_TRUE(model->toasts().empty()) << "no toast of its own";
    // This answers the first card's POST as well as the reload, so both cards stop working.
    answerEveryHeldRequest(*transport, *executor);
    EXPECT_FALSE(second->working());
    EXPECT_FALSE(first->working());
}

TEST_F(QuestionDecisionTest, OpeningTheTaskSendsAndSettlesNothing)
{
    const QuestionFile picture{901, "whiteboard.png", "image/png", 1895, true};
    auto* view = show(answerPaneItem(), answerPaneQuestion(std::nullopt, {picture}));
    ASSERT_NE(view->files(), nullptr);
    // The card uses the full form with thumbnails, not the single line of names.
    EXPECT_FALSE(view->files()->compact());
    ASSERT_NE(view->openButton(), nullptr);
    EXPECT_EQ(view->openButton()->text(), QStringLiteral("Open in KV-17"));
    view->openButton()->click();
    run();
    ASSERT_FALSE(model->path().empty());
    // Opening only pushes Task 17 onto the model's path; the question stays unanswered and its
    // item stays in the inbox.
    EXPECT_EQ(model->path().back().id, 17);
    EXPECT_TRUE(transport->requests(HTTPMethod::post, answersPath).empty());
    EXPECT_TRUE(model->settledInboxKeys().empty());
}

TEST_F(QuestionDecisionTest, WithoutATaskThereIsNothingToAnswerOrOpen)
{
    const QuestionFile picture{901, "whiteboard.png", "image/png", 1895, true};
    auto* view = show(answerPaneItem(false), answerPaneQuestion(std::nullopt, {picture}));
    // The question does have a file, but a file's path runs through its Task, so with no Task
    // there is no strip.
    EXPECT_EQ(view->files(), nullptr);
    EXPECT_EQ(view->openButton(), nullptr);
    type(*view, QStringLiteral("Yes"));
    EXPECT_FALSE(view->answerButton()->isEnabled());
    // Goes past the disabled button to show that send() refuses on its own, without a request and
    // without getting stuck as working.
    view->send();
    run();
    EXPECT_TRUE(transport->requests().empty());
    EXPECT_FALSE(view->working());
}

TEST_F(QuestionDecisionTest, ASendOutlivesItsPane)
{
    {
        auto* view = show(answerPaneItem(), answerPaneQuestion());
        type(*view, QStringLiteral("Gone soon"));
        view->send();
        // The request must have reached the transport before the view is deleted; otherwise there
        // would be no send under way to outlive it.
        run();
        delete view;
    }
    transport->respond(HTTPMethod::post, answersPath, 422, R"({"error":{"code":"invalid","message":"Refused"}})");
    run();
    // With the view gone, the toast and the returned inbox item show that the outcome is handled
    // without it.
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Refused"});
    EXPECT_FALSE(model->settledInboxKeys().contains("question-301"));
    // The refusal starts a reload here too; its requests are answered so that none is still held
    // at teardown.
    answerEveryHeldRequest(*transport, *executor);
}

TEST_F(QuestionDecisionTest, TheAskerShowsTheAgentsMarkAndWhoElseWaits)
{
    // The agent's view has one other person waiting and the person's view has none, so the two
    // cover both the mark's type and the presence of the waiting label.
    auto* agent = new app::QuestionAskedBy(answerPaneItem(true, {answerPanePerson(3, "Priya Nair")}),
                                           answerPaneQuestion("Claude Code"), &host);
    auto* person = new app::QuestionAskedBy(answerPaneItem(), answerPaneQuestion(), &host);
    host.show();
    // The marks are plain widgets (no meta-object of their own): found by name, told apart by type.
    const auto markOf = [](const QWidget& view) { return view.findChild<QWidget*>(QStringLiteral("questionAskerMark")); };
    ASSERT_NE(markOf(*agent), nullptr);
    EXPECT_NE(dynamic_cast<app::AgentMark*>(markOf(*agent)), nullptr);
    EXPECT_EQ(agent->detailLabel()->text(), QStringLiteral("Theo Lindqvist asks you."));
    ASSERT_NE(agent->alsoWaitingLabel(), nullptr);
    EXPECT_EQ(agent->alsoWaitingLabel()->text(),
              QStringLiteral("Also waiting on Priya Nair. Whoever answers first clears it for both of you."));
    EXPECT_NE(dynamic_cast<app::Avatar*>(markOf(*person)), nullptr);
    // With nobody else waiting the label is not created at all, rather than left empty.
    EXPECT_EQ(person->alsoWaitingLabel(), nullptr);
}

} // namespace
} // namespace kestrove::test
