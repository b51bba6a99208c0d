/*
 * Drives the real detail pane on a signed-in model whose requests are held until the test answers
 * them. A test shows a pane, presses or types, calls `run()` to let the queued work happen,
 * answers the held request and runs again; results are read from the pane's widgets, the toasts
 * and the set of settled inbox keys. The model's store is shared state: a Task put there reaches
 * panes that are already open. Tests also cover shortcuts, what a screen reader hears, and the
 * motion when a Task arrives or changes.
 */
#include "Kestrove/Decisions/DecisionDetail.h"

#include "Kestrove/History/TaskStanding.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "Kestrove/Decisions/QuestionDecision.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "Kestrove/TaskPage/NextStepBar.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Decisions/DecisionDetailTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class DecisionDetailTest : public AppModelTest {
protected:
    // Collects what Qt logs during the test, and teardown expects nothing, so a Qt warning fails a
    // test whose own checks all passed.
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // Pending widget deletions run first, so a warning raised while they are destroyed is
        // still caught by the check below. The model is torn down last, after the widgets that use
        // it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // The caller owns the pane, and it must be gone before the model. Running after the show lets
    // the pane's first work happen, such as asking for its Task, so callers can check for the
    // request at once.
    std::unique_ptr<app::DecisionDetail> showDetail(InboxItem item)
    {
        auto pane = std::make_unique<app::DecisionDetail>(*model, std::move(item));
        pane->resize(900, 900);
        pane->show();
        run();
        return pane;
    }
    // Adds the Task or replaces the one with the same id, then runs so that open panes have taken
    // up the change when this returns.
    void storeTask(const TaskDetail& task)
    {
        model->store()->editTaskDetails([&task](IdTable<TaskDetail>& tasks) { tasks[task.id] = task; });
        run();
    }
    std::vector<std::string> toastMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    // Sends real key presses, so the field's own handling takes part. Nothing is cleared first: a
    // second call carries on after the text already there.
    static void type(app::KestroveTextField& field, const QString& text)
    {
        field.textEdit()->setFocus();
        // Key clicks know no line break: Return stands in for it.
        const auto lines = text.split(QLatin1Char('\n'));
        // Return goes before each line but the first, so "a\nb" is typed as a, Return, b.
        for (qsizetype index = 0; index < lines.size(); ++index) {
            if (index > 0) QTest::keyClick(field.textEdit(), Qt::Key_Return);
            QTest::keyClicks(field.textEdit(), lines[index]);
        }
    }
};

// The request id 5 ends up in the path the answer is posted to, and the key is what the model
// marks as settled.
InboxItem decisionRequestItem()
{
    auto item = detailItem(InboxKind::decisionRequest, "decision_request-5", "Which file types may clients attach?");
    item.detail = "Claude Code asks before it builds the upload.";
    item.task = detailTaskReference();
    item.decisionRequestId = 5;
    return item;
}

TEST_F(DecisionDetailTest, RecordingADecisionSendsTheAnswerAsTypedAndSettlesTheItem)
{
    signIn();
    auto pane = showDetail(decisionRequestItem());
    ASSERT_NE(pane->responseField(), nullptr);
    EXPECT_EQ(pane->header().eyebrow, "Decision Request");
    EXPECT_FALSE(pane->recordButton()->isEnabled());
    type(*pane->responseField(), "  \n ");
    EXPECT_FALSE(pane->recordButton()->isEnabled()) << "blanks only";
    // Typed after the blanks above, so the whole response now starts with two spaces, a line break
    // and one more space.
    type(*pane->responseField(), "PNG and JPEG ");
    ASSERT_TRUE(pane->recordButton()->isEnabled());

    pane->recordButton()->click();
    // Read before anything runs: the press itself must switch the pane to working and disable the
    // button, so that a second press finds it already off.
    EXPECT_TRUE(pane->working());
    EXPECT_EQ(pane->recordButton()->text().toStdString(), "Sending");
    EXPECT_FALSE(pane->recordButton()->isEnabled());
    run();
    // The server has not answered yet. The item counts as settled as soon as the answer is sent,
    // and a refusal has to take that back.
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"decision_request-5"});
    const auto sent = transport->heldRequest(HTTPMethod::post, "decision_requests/5/answer");
    ASSERT_TRUE(sent);
    // The blanks decide only whether the button is enabled. What is sent is the text exactly as
    // typed, with its leading and trailing blanks.
    EXPECT_EQ(sent->body, R"({"response":"  \n PNG and JPEG "})");
    // Calls the method directly, as a press on the disabled button would not get through. While
    // the first send is on its way a second must be dropped, so one request remains.
    pane->recordDecision();
    run();
    EXPECT_EQ(transport->requests(HTTPMethod::post, "decision_requests/5/answer").size(), 1u);

    // A default record is enough for the reply; the checks below look at the pane, the toast and
    // the settled key, not at its contents.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "decision_requests/5/answer", 200,
                                   "{\"decision_request\":" + encodeJSON(DecisionRequest{}) + "}"));
    run();
    EXPECT_FALSE(pane->working());
    EXPECT_EQ(pane->recordButton()->text().toStdString(), "Record decision");
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Decision recorded."});
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"decision_request-5"});
}

TEST_F(DecisionDetailTest, ARefusedDecisionComesBackWithItsTextAndCanBeSentAgain)
{
    signIn();
    auto pane = showDetail(decisionRequestItem());
    // The shortcut is pressed through the window, which has to be active for it to be matched, so
    // the test waits for that before typing.
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    type(*pane->responseField(), "PNG only");
    // Ctrl+Return records it as the button does.
    QTest::keyClick(pane->responseField()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    run();
    // A refusal with a message undoes what the press did: the key is no longer settled, the
    // server's own words become the toast, and the typed text stays so nothing has to be written
    // again.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "decision_requests/5/answer", 422,
                                   R"({"error":{"code":"already_answered","message":"Someone answered it first."}})"));
    run();
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Someone answered it first."});
    EXPECT_FALSE(pane->working());
    EXPECT_EQ(pane->response(), "PNG only");
    ASSERT_TRUE(pane->recordButton()->isEnabled());
    pane->recordButton()->click();
    run();
    // The refused request counts too: one from the shortcut and one from the button make two.
    EXPECT_EQ(transport->requests(HTTPMethod::post, "decision_requests/5/answer").size(), 2u);
}

TEST_F(DecisionDetailTest, WithoutARequestIdRecordDecisionChangesNothingAndASendOutlivesItsPane)
{
    signIn();
    auto bare = decisionRequestItem();
    bare.decisionRequestId.reset();
    auto pane = showDetail(bare);
    type(*pane->responseField(), "Anything");
    // The button looks only at the text, so it is enabled even though there is no request to
    // answer. The press must then leave everything as it was: not working, nothing settled,
    // nothing sent.
    ASSERT_TRUE(pane->recordButton()->isEnabled());
    pane->recordButton()->click();
    run();
    EXPECT_FALSE(pane->working());
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "decision_requests/5/answer").empty());

    pane = showDetail(decisionRequestItem());
    type(*pane->responseField(), "PNG");
    pane->recordButton()->click();
    run();
    // Destroys the pane while its request is still held. The outcome must be handled without it,
    // or the failure below would be lost or would reach a widget that is gone.
    pane.reset();
    // A failure without a body: the item must still come back to the inbox, and one toast must
    // report it.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "decision_requests/5/answer", 500));
    run();
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_EQ(model->toasts().size(), 1u);
}

TEST_F(DecisionDetailTest, AHandOverShowsTheNewOwnerOnceTheTaskArrivesAndIsAcknowledged)
{
    signIn();
    auto item = detailItem(InboxKind::executionHandover, "handover-5", "KV-17 was taken over");
    item.task = detailTaskReference();
    item.executionHandoverId = 5;
    auto pane = showDetail(item);
    // This request is left unanswered; the test puts the Task into the store itself further down,
    // which has the same effect on the pane.
    EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "tasks/17")) << "the pane loads its Task";
    // Until the Task is in the store there is no owner to name. The two buttons are there from the
    // start, since they need only the item's reference and its hand-over id.
    EXPECT_EQ(pane->ownerCard(), nullptr);
    ASSERT_NE(pane->acknowledgeButton(), nullptr);
    EXPECT_EQ(pane->acknowledgeButton()->text().toStdString(), "Acknowledge");
    EXPECT_EQ(pane->openTaskButton()->text().toStdString(), "Open KV-17");

    auto task = detailTask();
    task.executionOwner = detailPerson(6, "Tomas Berg", "TB");
    task.executionAgent = ExecutionAgent{.name = "Claude Code"};
    storeTask(task);
    ASSERT_NE(pane->ownerCard(), nullptr);
    // Compares all labels of the card as one list, so a label too many or a changed order fails as
    // well.
    std::vector<std::string> texts;
    for (auto* label : pane->ownerCard()->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Tomas Berg via Claude Code", "Execution Owner now \u00B7 In Progress"}));

    pane->acknowledgeButton()->click();
    EXPECT_EQ(pane->acknowledgeButton()->text().toStdString(), "Acknowledging");
    run();
    // The reply is encoded from the record type itself, so its shape follows the type when fields
    // change.
    ExecutionHandoverAcknowledgement acknowledgement;
    acknowledgement.id = 5;
    acknowledgement.task = detailTaskReference();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "execution_handovers/5/acknowledge", 200,
                                   "{\"execution_handover\":" + encodeJSON(acknowledgement) + "}"));
    run();
    EXPECT_EQ(toastMessages(),
              std::vector<std::string>{"Acknowledged. The takeover stays in the Task's Work History."});
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"handover-5"});
    // The title goes back once the reply is in, although the item is settled by then.
    EXPECT_EQ(pane->acknowledgeButton()->text().toStdString(), "Acknowledge");

    item.executionHandoverId.reset();
    // Without the id the button is still drawn but cannot be pressed, as there is nothing to send.
    auto withoutId = showDetail(item);
    EXPECT_FALSE(withoutId->acknowledgeButton()->isEnabled());
}

TEST_F(DecisionDetailTest, ATaskItemWaitsForItsTaskThenShowsTheTaskPagesControlsAnsweringThisItem)
{
    signIn();
    auto item = detailItem(InboxKind::pastDue, "past_due-17", "KV-17 is past due");
    item.task = detailTaskReference();
    auto pane = showDetail(item);
    // Indicator and block take turns: while the Task is missing only the indicator stands, and
    // once it is stored the indicator goes and the block comes.
    ASSERT_NE(pane->taskProgress(), nullptr);
    EXPECT_TRUE(pane->taskProgress()->isVisible());
    EXPECT_EQ(pane->taskBlock(), nullptr);

    auto task = detailTask();
    task.dueOn = CalendarDate{2026, 3, 1};
    // Two updates, newest first; the pane must show the body of the first one only.
    task.humanUpdates = {detailUpdate(2, HumanUpdateKind::progress, "Upload limits agreed", "2026-03-05T09:00:00Z"),
                         detailUpdate(1, HumanUpdateKind::progress, "Started", "2026-03-04T09:00:00Z")};
    storeTask(task);
    EXPECT_EQ(pane->taskProgress(), nullptr);
    ASSERT_NE(pane->taskBlock(), nullptr);
    ASSERT_NE(pane->nextStepBar(), nullptr);
    ASSERT_NE(pane->taskDates(), nullptr) << "past due shows the dates";
    EXPECT_EQ(pane->confirmationComposer(), nullptr);
    EXPECT_EQ(pane->criteriaList()->lines().size(), 2u);
    ASSERT_NE(pane->latestUpdate(), nullptr);
    auto* body = pane->latestUpdate()->findChild<QLabel*>(QStringLiteral("decisionLatestBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text().toStdString(), "Upload limits agreed");

    ASSERT_NE(pane->standingBoard(), nullptr);
    // A count of zero is put in words, "No Execution Attempts", where the later count of 3 is
    // shown as a number.
    EXPECT_EQ(pane->standingBoard()->facts()[0]->valueLabel()->text().toStdString(), "No Execution Attempts");

    // A change of the Task reaches the pieces in place.
    auto* bar = pane->nextStepBar();
    // Kept from before the change. Finding the same pointers afterwards shows that the bar and the
    // board were updated and not built anew, which could lose focus or half-done input.
    auto* board = pane->standingBoard();
    task.acceptanceCriteria = "- One line";
    // With the last update gone its whole section must go too, not stay behind empty.
    task.humanUpdates.clear();
    task.deliveryFacts.execution.attemptCount = 3;
    storeTask(task);
    EXPECT_EQ(pane->nextStepBar(), bar);
    EXPECT_EQ(pane->standingBoard(), board);
    EXPECT_EQ(board->facts()[0]->valueLabel()->text().toStdString(), "3 Execution Attempts");
    EXPECT_EQ(pane->criteriaList()->lines(), std::vector<std::string>{"One line"});
    EXPECT_EQ(pane->latestUpdate(), nullptr);

    pane->openTaskButton()->click();
    run();
    EXPECT_EQ(pane->openTaskButton()->text().toStdString(), "Open KV-17");

    // Task 17 is still in the store from above, so this pane has its block at once and can be
    // checked without waiting.
    auto confirmation = detailItem(InboxKind::confirmation, "confirmation-17", "Is KV-17 still on track?");
    confirmation.task = detailTaskReference();
    auto confirm = showDetail(confirmation);
    ASSERT_NE(confirm->confirmationComposer(), nullptr);
    EXPECT_EQ(confirm->taskDates(), nullptr);

    auto orphan = detailItem(InboxKind::review, "review-99", "A review of nothing");
    auto waiting = showDetail(orphan);
    EXPECT_NE(waiting->taskProgress(), nullptr) << "an item naming no Task keeps its indicator";
}

TEST_F(DecisionDetailTest, AProposalsRuleNoteOpensItsTaskAndItsKnowledgePaneIsEmbedded)
{
    signIn();
    auto item = detailItem(InboxKind::proposal, "proposal-8", "Screenshots stay private to the request");
    item.knowledgeItem = detailKnowledge(8, KnowledgeItemStatus::proposed);
    // The item has no Task of its own here, so the rule note falls back to the one on its
    // Knowledge item and leads to KV-24.
    item.knowledgeItem->task = detailTaskReference(24, "Share requests");
    auto pane = showDetail(item);
    ASSERT_NE(pane->knowledgeDecision(), nullptr);
    EXPECT_EQ(pane->metaIdentifierButton(), nullptr) << "a proposal's meta line names no Task";
    ASSERT_NE(pane->ruleNoteButton(), nullptr);
    EXPECT_EQ(pane->ruleNoteButton()->toolTip().toStdString(), "Open KV-24 \u00B7 Share requests");
    // Heard with the reference it shows, then where it leads.
    EXPECT_EQ(pane->ruleNoteButton()->accessibleName().toStdString(), "K-8, KV-24");
    EXPECT_EQ(pane->ruleNoteButton()->accessibleDescription().toStdString(), "Open KV-24 \u00B7 Share requests");
    static_cast<QAbstractButton*>(pane->ruleNoteButton())->click();
    run();
    // Opening a Task adds to the model's path, so a path that is not empty shows that the press
    // led somewhere.
    ASSERT_FALSE(model->path().empty());
}

TEST_F(DecisionDetailTest, ItemsWithoutTheirRecordsShowTheHeaderAndNoActions)
{
    signIn();
    // These are the kinds whose block depends on a record. Without it the pane must show its
    // header, with the time, and no answer that could not work.
    for (const InboxKind kind : {InboxKind::question, InboxKind::proposal, InboxKind::openQuestion,
                                 InboxKind::clientRequest, InboxKind::unknown}) {
        auto pane = showDetail(detailItem(kind, "bare", "A waiting item"));
        EXPECT_EQ(pane->block(), app::DecisionActionBlock::none);
        EXPECT_EQ(pane->knowledgeDecision(), nullptr);
        EXPECT_EQ(pane->questionDecision(), nullptr);
        EXPECT_EQ(pane->findChild<QWidget*>(QStringLiteral("questionAskedBy")), nullptr);
        EXPECT_EQ(pane->requestsButton(), nullptr);
        EXPECT_NE(pane->timeLabel(), nullptr);
    }
    auto asked = detailItem(InboxKind::question, "question-301", "Which layout should the form follow?");
    // Apart from its id the question is left at its defaults; that is enough for both the answer
    // part and the asker in the header.
    asked.question = TaskQuestion{};
    asked.question->id = 301;
    auto questionPane = showDetail(asked);
    EXPECT_NE(questionPane->questionDecision(), nullptr);
    EXPECT_NE(questionPane->findChild<QWidget*>(QStringLiteral("questionAskedBy")), nullptr) << "the asker stands in the header";

    auto request = detailItem(InboxKind::clientRequest, "client_request-128", "A client asks for exports");
    request.concourseRequestId = 128;
    auto pane = showDetail(request);
    ASSERT_NE(pane->requestsButton(), nullptr);
    EXPECT_EQ(pane->requestsButton()->text().toStdString(), "Read it in Requests");
}

// Ctrl+Return presses the pane's answer from anywhere in the window, and the answer tells it as its
// key, as a button tells its own shortcut.
TEST_F(DecisionDetailTest, ThePrimaryAnswerTellsCtrlReturnAsItsKey)
{
    signIn();
    auto handover = detailItem(InboxKind::executionHandover, "handover-5", "KV-17 was taken over");
    handover.task = detailTaskReference();
    handover.executionHandoverId = 5;
    auto request = detailItem(InboxKind::clientRequest, "client_request-128", "A client asks for exports");
    request.concourseRequestId = 128;
    struct Case {
        const char* what;
        InboxItem item;
        // A pointer to the accessor of the kind's main button, so one loop can check three kinds
        // that each keep their button under a different name.
        app::StyledButton* (app::DecisionDetail::*answer)() const noexcept;
    };
    const std::vector<Case> cases = {
        {"a decision", decisionRequestItem(), &app::DecisionDetail::recordButton},
        {"a hand-over", handover, &app::DecisionDetail::acknowledgeButton},
        {"a client's request", request, &app::DecisionDetail::requestsButton},
    };
    for (const auto& c : cases) {
        auto pane = showDetail(c.item);
        // A unique_ptr has no ->* operator, so the call goes through the raw pointer.
        app::StyledButton* answer = (pane.get()->*c.answer)();
        ASSERT_NE(answer, nullptr) << c.what;
        EXPECT_EQ(pressKeys(*answer), QStringList{QStringLiteral("Ctrl+Return")}) << c.what;
    }
}

// A Task's identifier shown over its item and again as the meta line's button to it is heard once,
// as the button, where a screen reader heard "KV-17" and then the button "KV-17"; a rule note
// that says something else is still read.
TEST_F(DecisionDetailTest, TheTasksIdentifierIsHeardOnceAsItsButton)
{
    signIn();
    auto pane = showDetail(decisionRequestItem());
    const QString identifier = QString::fromStdString(detailTaskReference().identifier);
    const QStringList heard = heardInOrder(*pane);
    // Twice would mean that the note above the title is read as well as the button, and zero that
    // neither is. The failure text lists everything heard, in order.
    EXPECT_EQ(heard.count(identifier), 1) << heard.join(QStringLiteral(" | ")).toStdString();
    auto* button = pane->findChild<QAbstractButton*>(QStringLiteral("decisionMetaIdentifier"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(accessibleRead(*button).name, identifier);

    // This question has no Task, so the note shows the project's key. No button repeats it, and it
    // must therefore still be heard.
    auto onProject = detailItem(InboxKind::question, "question-302", "Which layout should the form follow?");
    auto projectPane = showDetail(onProject);
    EXPECT_TRUE(heardInOrder(*projectPane).contains(QString::fromStdString(onProject.project.key)));
}

// What the Task's arrival or change brings to the pane fades in where it comes, and what goes fades
// where it stood, while what follows glides to its new place; they stood or vanished there in one
// frame, the buttons below jumping.
TEST_F(DecisionDetailTest, WhatTheTaskBringsOrTakesAwayFadesInPlaceAsWhatFollowsGlides)
{
    signIn();
    auto handover = detailItem(InboxKind::executionHandover, "handover-5", "KV-17 was taken over");
    handover.task = detailTaskReference();
    handover.executionHandoverId = 5;
    // Another Task than the hand-over's, which the store holds by then.
    auto pastDue = detailItem(InboxKind::pastDue, "past_due-18", "KV-18 is past due");
    pastDue.task = detailTaskReference(18);
    // Task 17, for the hand-over: what it brings to the pane is an Execution Owner, and with it
    // the owner card.
    auto owned = detailTask();
    owned.executionOwner = detailPerson(6, "Tomas Berg", "TB");
    auto updated = detailTask(18);
    updated.dueOn = CalendarDate{2026, 3, 1};
    updated.humanUpdates = {detailUpdate(2, HumanUpdateKind::progress, "Upload limits agreed", "2026-03-05T09:00:00Z")};
    // The same Task 18 without its update. Nothing else differs, so the only part that leaves the
    // pane is the latest update.
    auto quiet = updated;
    quiet.humanUpdates.clear();

    // `before` is the Task in the store when the pane opens, or nothing if the pane is still
    // waiting for it. `comes` finds the widget that should fade in and is null when something
    // leaves instead; `follows` finds the widget below that should glide, null when none is
    // checked.
    struct Case {
        const char* what;
        InboxItem item;
        std::optional<TaskDetail> before;
        TaskDetail after;
        std::function<QWidget*(app::DecisionDetail&)> comes;
        std::function<QWidget*(app::DecisionDetail&)> follows;
    };
    // The order matters. The second case needs Task 18 to be missing when its pane opens, and the
    // third puts it in the store itself, so the third has to come later.
    const std::vector<Case> cases = {
        {"the new owner", handover, std::nullopt, owned, [](app::DecisionDetail& pane) { return pane.ownerCard(); },
         [](app::DecisionDetail& pane) { return static_cast<QWidget*>(pane.acknowledgeButton()); }},
        {"the Task's block", pastDue, std::nullopt, updated,
         [](app::DecisionDetail& pane) { return pane.taskBlock(); }, nullptr},
        {"the latest update that goes", pastDue, updated, quiet, nullptr,
         [](app::DecisionDetail& pane) { return static_cast<QWidget*>(pane.openTaskButton()); }},
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // The round before has left Tasks 17 and 18 behind. The cases that start without a Task
        // need them gone, or their panes would open complete and nothing would arrive.
        model->store()->editTaskDetails([](IdTable<TaskDetail>& tasks) { tasks.clear(); });
        run();
        for (const Case& change : cases) {
            SCOPED_TRACE(change.what);
            if (change.before) storeTask(*change.before);
            auto pane = showDetail(change.item);
            // Settles the pane before the watch starts, so movement left over from opening it is
            // not taken for part of the change.
            stepMotions(*pane, 1);
            QApplication::processEvents();
            // A QPointer turns null if the widget is destroyed during the change, so the sampling
            // below skips it and does not read a dangling pointer.
            QPointer<QWidget> follows = change.follows ? change.follows(*pane) : nullptr;
            std::vector<int> followsAt;
            double comingSeen = 0;
            double goneSeen = 0;
            // Only a half-way opacity counts. A widget that is fully there or fully gone would
            // look the same with no fade at all.
            const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
            // The first function makes the change, the second takes the samples while it plays:
            // where the following widget is drawn, and how opaque the coming or leaving part is.
            const auto found = watchChange(
                *pane, *executor, [&] { storeTask(change.after); },
                [&] {
                    // Uses the place where the widget is drawn, which is what the eye follows and
                    // what a glide changes from frame to frame.
                    if (follows) followsAt.push_back(drawnPart(*follows).drawn.y());
                    if (QWidget* coming = change.comes ? change.comes(*pane) : nullptr;
                        coming && coming->isVisible() && between(drawnOpacity(*coming)))
                        comingSeen = drawnOpacity(*coming);
                    // What leaves is looked for as a picture, because the pane's own accessor no
                    // longer gives the widget once its record is gone.
                    if (QWidget* picture = seenLeavingPicture(*pane); picture && between(drawnOpacity(*picture)))
                        goneSeen = drawnOpacity(*picture);
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            // Under Reduce Motion it stands at once, as the pane's first drawing does.
            if (reduced) continue;
            if (change.comes)
                EXPECT_GT(comingSeen, 0) << "what comes is seen fading in";
            else
                EXPECT_GT(goneSeen, 0) << "what goes is seen fading where it stood";
            if (!follows) continue;
            EXPECT_GE(followsAt.size(), 3U) << "a motion plays";
            // Compares the largest step between two samples with the whole way. Positions 100,
            // 130, 170, 200 give a longest step of 40 over a way of 100, and 80 is within 100. A
            // jump such as 100, 200, 200 gives 100 over 100, and 200 is too much.
            int longest = 0;
            for (std::size_t frame = 1; frame < followsAt.size(); ++frame)
                longest = std::max(longest, std::abs(followsAt[frame] - followsAt[frame - 1]));
            const int whole = std::abs(followsAt.back() - followsAt.front());
            // Needed beside the next check: a widget that never moved has a longest step of 0 and
            // a way of 0 and would pass that one.
            EXPECT_GT(whole, 0) << "what follows takes its new place";
            EXPECT_LE(longest * 2, whole) << "it glides there, never more than half its way in a frame";
        }
    }
}

} // namespace
} // namespace kestrove::test
