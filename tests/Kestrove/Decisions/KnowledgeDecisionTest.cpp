/*
 * Drives the knowledge decision pane and the undo of accepted proposals against a model whose HTTP
 * requests are held until the test answers them. A test usually shows a pane, clicks, calls run()
 * so the started work reaches the transport, checks the held request and responds to it. The
 * store's reloads are then answered too, and the outcome is read from the model's toasts, settled
 * inbox keys and focused key. The fixture puts its own function in the shared source reader hook
 * for each test and takes it out afterwards.
 */
#include "Kestrove/Decisions/KnowledgeDecision.h"

#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/Decisions/DecisionsView.h"
#include "Kestrove/Knowledge/CitationChip.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Decisions/DecisionDetailTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Model/SampleAnswers.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QtTest/QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

// Adds to the model fixture a recording source reader, a check that no Qt message was left over,
// and helpers for showing a pane and answering its requests.
class KnowledgeDecisionTest : public AppModelTest {
protected:
    // TearDown expects this to be empty, so a message it has collected during a test fails that
    // test even when the other expectations hold.
    QtMessageGuard qtMessages;

    // What the installed source reader was asked to show.
    std::vector<app::SourceFocus> readings;

    void SetUp() override
    {
        AppModelTest::SetUp();
        // The function captures this fixture, so it must not stay installed after the test;
        // TearDown resets the hook for that reason. It opens nothing and just notes the focus it
        // was given.
        app::knowledgeSourceSheet() = [this](app::AppModel&, const ProjectDetail&, app::SourceFocus focus, QWidget*) {
            readings.push_back(focus);
        };
    }

    void TearDown() override
    {
        app::knowledgeSourceSheet() = nullptr;
        // Objects released with deleteLater are destroyed when their deferred delete event is
        // delivered. Delivering those events here lets their destructors run before the messages
        // are compared and before the base fixture is torn down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        AppModelTest::TearDown();
    }

    // The item must carry a knowledge item, since the optional is dereferenced unchecked. The pane
    // is shown and the work this starts has been run before it is returned, so a test can look at
    // the requests at once.
    std::unique_ptr<app::KnowledgeDecision> showKnowledge(InboxItem item)
    {
        // Copied out before the item is moved into the pane, as both are handed over in the same
        // constructor call.
        auto knowledge = *item.knowledgeItem;
        auto pane = std::make_unique<app::KnowledgeDecision>(*model, std::move(item), std::move(knowledge));
        pane->resize(700, 700);
        pane->show();
        run();
        return pane;
    }
    std::vector<std::string> toastMessages() const
    {
        // Keeps the model's order, which is why the tests can use back() for the latest toast.
        std::vector<std::string> messages;
        for (const auto& toast : model->toasts()) messages.push_back(toast.message);
        return messages;
    }
    // A Knowledge answer ends once the store reloaded the Project's Knowledge and the inbox; the
    // sample data answers those loads.
    void answerStoreReloads()
    {
        // The reloads may only read. A second post would show up here as a method other than GET.
        for (const auto& request : answerFromSamples(*transport, *executor))
            EXPECT_EQ(request.method, HTTPMethod::get) << request.url;
    }
    // Wraps the encoded record in an object under "item", the shape in which these tests answer
    // accept, reject, resolve and reopen.
    static std::string knowledgeAnswer(std::int64_t id, KnowledgeItemStatus status)
    {
        return "{\"item\":" + encodeJSON(detailKnowledge(id, status)) + "}";
    }
};

// The id appears both in the inbox key and in the knowledge item, so 8 gives the key "proposal-8"
// and the path "knowledge/items/8". Tests that pass no id rely on that pair.
InboxItem proposalItem(std::int64_t id = 8)
{
    auto item = detailItem(InboxKind::proposal, "proposal-" + std::to_string(id), "Screenshots stay private");
    item.knowledgeItem = detailKnowledge(id, KnowledgeItemStatus::proposed);
    return item;
}

// Who else waits on the proposal is heard with what deciding first does, which the pointer finds
// over the line: the help that line's words do not say.
TEST_F(KnowledgeDecisionTest, WhoElseWaitsIsHeardWithWhatDecidingFirstDoes)
{
    auto item = proposalItem();
    item.alsoWaitingOn = {detailPerson(11, "Ana Ruiz", "AR")};
    auto pane = showKnowledge(std::move(item));
    auto* text = pane->findChild<QLabel*>(QStringLiteral("knowledgeAlsoWaitingText"));
    ASSERT_NE(text, nullptr);
    // The visible words are the name and the remaining sentence is the description, so a screen
    // reader does not have to say the first part twice.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(text);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Also waiting on Ana Ruiz"));
    EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("Whoever decides first clears it for both of you."));
}

// A newer record of the proposal being decided: the pane keeps its decision whatever changed,
// its words changing where they stand and the note keeping its cursor and undo, also where a piece
// goes or another item comes under the same key.
TEST_F(KnowledgeDecisionTest, ANewerRecordOfTheProposalKeepsTheNoteBeingTyped)
{
    // The change is applied to a copy of the record the pane was built with. Only the case marked
    // as reworded goes on to compare the new texts in the labels.
    struct Case {
        const char* name;
        std::function<void(KnowledgeItem&)> change;
        bool reworded;
    };
    // Fills in the rationale and both outcomes before the pane is built, so the case that removes
    // the rationale has a visible piece to lose.
    const auto withOutcomes = [](KnowledgeItem& knowledge) {
        knowledge.rationale = "Clients asked for it on the last call.";
        knowledge.ifAccepted = "Screenshots stay with the request.";
        knowledge.ifRejected = "Anyone on the Project sees them.";
    };
    const std::vector<Case> cases{
        {"reworded",
         [](KnowledgeItem& knowledge) {
             knowledge.rationale = "Clients asked for it on the last two calls, and again in writing.";
             knowledge.ifAccepted = "Screenshots stay with the request, and leave with it.";
             knowledge.statement = "A client's screenshot is seen only by the request's people.";
         },
         true},
        {"its rationale gone", [](KnowledgeItem& knowledge) { knowledge.rationale.reset(); }, false},
        {"another item", [](KnowledgeItem& knowledge) { knowledge.id = 9; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InboxItem item = proposalItem();
        withOutcomes(*item.knowledgeItem);
        app::DecisionDetail pane(*model, item);
        pane.resize(760, 900);
        pane.show();
        run();
        // A QPointer becomes null when its object is deleted, so a decision that was replaced
        // cannot pass the comparison below through a stale address.
        const QPointer<app::KnowledgeDecision> decision = pane.knowledgeDecision();
        ASSERT_TRUE(decision);
        QPlainTextEdit* note = decision->field();
        note->setFocus();
        // Inserting through the field keeps an undo step, whereas setPlainText would clear the
        // undo history. Position 4 lies after "Only", neither at the start nor at the end of the
        // 12 characters, so a field that was filled anew would be noticed by its cursor.
        note->insertPlainText(QStringLiteral("Only for now"));
        QTextCursor cursor = note->textCursor();
        cursor.setPosition(4);
        note->setTextCursor(cursor);

        // Only the knowledge item differs; the inbox key stays "proposal-8" even where the
        // knowledge id becomes 9.
        InboxItem newer = item;
        c.change(*newer.knowledgeItem);
        EXPECT_TRUE(pane.setItem(newer));
        ASSERT_EQ(pane.knowledgeDecision(), decision.data());
        EXPECT_EQ(note->toPlainText(), QStringLiteral("Only for now"));
        EXPECT_EQ(note->textCursor().position(), 4);
        EXPECT_TRUE(note->document()->isUndoAvailable());
        // Looks at visibility and not at existence, so a rationale label may be either hidden or
        // removed when the text is gone. isVisibleTo asks about the label relative to the decision
        // and does not depend on the window being on screen.
        const auto rationales = decision->findChildren<QLabel*>(QStringLiteral("knowledgeRationale"));
        EXPECT_EQ(std::any_of(rationales.begin(), rationales.end(),
                              [&](const QLabel* label) { return label->isVisibleTo(decision); }),
                  newer.knowledgeItem->rationale.has_value());
        if (!c.reworded) continue;
        // A missing label reads as an empty string, so the searches below fail with a normal test
        // failure and no null pointer is followed.
        const auto shown = [&](const char* name) {
            const auto* label = decision->findChild<QLabel*>(QLatin1String(name));
            return label ? label->text().toStdString() : std::string();
        };
        EXPECT_NE(shown("knowledgeRationale").find("again in writing"), std::string::npos);
        EXPECT_NE(shown("knowledgeIfAccepted").find("leave with it"), std::string::npos);
    }
}

TEST_F(KnowledgeDecisionTest, AcceptingWithAnEmptyNoteSendsNullAndItsUndoPutsTheProposalBack)
{
    signIn();
    auto pane = showKnowledge(proposalItem());
    ASSERT_NE(pane->acceptButton(), nullptr);
    EXPECT_EQ(pane->answerButton(), nullptr);
    // Spaces and a line break are no note once trimmed, so the request must carry null and not an
    // empty string.
    pane->setText("  \n");
    pane->acceptButton()->click();
    // Checked before run(): the click itself puts the pane into its working state, which leaves no
    // gap in which the other button could be clicked.
    EXPECT_TRUE(pane->working());
    EXPECT_EQ(pane->acceptButton()->text().toStdString(), "Saving");
    EXPECT_EQ(pane->rejectButton()->text().toStdString(), "Saving");
    EXPECT_FALSE(pane->rejectButton()->isEnabled());
    run();
    // The key is settled while the post is still held, so the item counts as dealt with before the
    // server has agreed. A failure therefore has to take the key out again, as the failed accept
    // below shows.
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"proposal-8"});
    const auto sent = transport->heldRequest(HTTPMethod::post, "knowledge/items/8/accept");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, R"({"note":null})");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/8/accept", 200,
                                   knowledgeAnswer(8, KnowledgeItemStatus::accepted)));
    answerStoreReloads();
    EXPECT_FALSE(pane->working());
    ASSERT_EQ(model->toasts().size(), 1u);
    // A copy, so that the action can still be run after the pane is gone and the model's list of
    // toasts has changed.
    const auto toast = model->toasts().front();
    EXPECT_EQ(toast.message, "K-8 accepted.");
    EXPECT_EQ(toast.tone, app::Tone::positive);
    EXPECT_EQ(toast.symbol, "checkmark.circle");
    ASSERT_TRUE(toast.action);
    EXPECT_EQ(toast.action->title, "Undo");

    // The Undo outlives the pane.
    pane.reset();
    // Running the action posts a reopen for the same id. Once that is answered the key is no
    // longer settled, the item is focused and a further toast tells of it.
    start(toast.action->run());
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/8/reopen", 200,
                                   knowledgeAnswer(8, KnowledgeItemStatus::proposed)));
    answerStoreReloads();
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_EQ(model->focusedInboxKey(), "proposal-8");
    EXPECT_EQ(toastMessages().back(), "K-8 waits on you again.");
}

TEST_F(KnowledgeDecisionTest, RejectingSendsTheTrimmedNote)
{
    signIn();
    auto pane = showKnowledge(proposalItem());
    // The outer spaces and the line break must go while the words between stay, giving "Clients
    // asked for it" in the body.
    pane->setText("  Clients asked for it \n");
    pane->rejectButton()->click();
    run();
    const auto sent = transport->heldRequest(HTTPMethod::post, "knowledge/items/8/reject");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body, R"({"note":"Clients asked for it"})");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/8/reject", 200,
                                   knowledgeAnswer(8, KnowledgeItemStatus::rejected)));
    answerStoreReloads();
    ASSERT_FALSE(model->toasts().empty());
    EXPECT_EQ(model->toasts().front().message, "K-8 rejected.");
    // A rejection offers an action on its toast as an acceptance does.
    EXPECT_TRUE(model->toasts().front().action);
}

TEST_F(KnowledgeDecisionTest, AFailedAcceptBringsTheItemBackReloadsTheWorkspaceAndEnablesTheButtons)
{
    signIn();
    auto pane = showKnowledge(proposalItem());
    pane->acceptButton()->click();
    run();
    // Signing in may already have asked for "me", so the count is taken here and the test looks
    // for growth instead of a fixed number.
    const auto before = transport->requests(HTTPMethod::get, "me").size();
    // The message inside the error body is what the toast must say, word for word.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/8/accept", 422,
                                   R"({"error":{"code":"not_proposed","message":"K-8 was decided already."}})"));
    run();
    // The key is released as soon as the failure arrives, without waiting for the reload, while
    // the buttons stay in their working state until the reload is answered.
    EXPECT_TRUE(model->settledInboxKeys().empty());
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"K-8 was decided already."});
    EXPECT_GT(transport->requests(HTTPMethod::get, "me").size(), before) << "the workspace reloads";
    EXPECT_TRUE(pane->working()) << "until the reload ends";
    answerEveryHeldRequest(*transport, *executor);
    EXPECT_FALSE(pane->working());
    EXPECT_TRUE(pane->acceptButton()->isEnabled());
    EXPECT_EQ(pane->acceptButton()->text().toStdString(), "Accept");
}

TEST_F(KnowledgeDecisionTest, AnOpenQuestionIsAnsweredWithCtrlReturnOnceTheAnswerIsNotBlank)
{
    signIn();
    auto item = detailItem(InboxKind::openQuestion, "open-9", "Who owns retention?");
    item.knowledgeItem = detailKnowledge(9, KnowledgeItemStatus::open);
    auto pane = showKnowledge(item);
    // The shortcut answers in the active window.
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    ASSERT_NE(pane->answerButton(), nullptr);
    // An open status builds the answer button and no accept button, the reverse of what a proposal
    // gets.
    EXPECT_EQ(pane->acceptButton(), nullptr);
    EXPECT_EQ(pane->field()->placeholderText().toStdString(), "Your answer");
    EXPECT_FALSE(pane->answerButton()->isEnabled());
    EXPECT_EQ(pressKeys(*pane->answerButton()), QStringList{QStringLiteral("Ctrl+Return")}) << "the key it answers on";
    pane->field()->setFocus();
    QTest::keyClick(pane->field(), Qt::Key_Return, Qt::ControlModifier);
    // Gives a request that was wrongly started the chance to reach the transport, so that finding
    // none means something.
    run();
    EXPECT_TRUE(transport->requests(HTTPMethod::post, "knowledge/items/9/resolve").empty());

    QTest::keyClicks(pane->field(), " Legal owns it");
    EXPECT_TRUE(pane->answerButton()->isEnabled());
    QTest::keyClick(pane->field(), Qt::Key_Return, Qt::ControlModifier);
    run();
    const auto sent = transport->heldRequest(HTTPMethod::post, "knowledge/items/9/resolve");
    ASSERT_TRUE(sent);
    // The text goes out trimmed and under "answer", where accept and reject use "note".
    EXPECT_EQ(sent->body, R"({"answer":"Legal owns it"})");
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/9/resolve", 200,
                                   knowledgeAnswer(9, KnowledgeItemStatus::resolved)));
    answerStoreReloads();
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts().front().message, "K-9 answered.");
    // Unlike accepting and rejecting, answering a question offers no action to take it back.
    EXPECT_FALSE(model->toasts().front().action);
}

TEST_F(KnowledgeDecisionTest, CitationChipsWaitForTheirProjectWhichLoadsOnceForEachProjectShown)
{
    signIn();
    auto item = proposalItem();
    item.knowledgeItem->citations = {detailCitation("S1", "Client interviews"), detailCitation("S2", "Support log")};
    // The second citation gets its own source and passage, so the focus recorded later can be told
    // to come from that chip.
    item.knowledgeItem->citations[1].sourceId = 5;
    item.knowledgeItem->citations[1].passageId = 41;
    auto pane = showKnowledge(item);
    ASSERT_EQ(pane->chips().size(), 2u);
    // The project has been requested but the request is still unanswered, which is what keeps the
    // chips disabled.
    for (auto* chip : pane->chips()) EXPECT_FALSE(chip->isEnabled());
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/1").size(), 1u);
    pane->chips()[1]->click();
    EXPECT_FALSE(pane->focus()) << "a disabled chip takes no click";

    ProjectDetail project;
    project.id = 1;
    // The project is put straight into the store while the request stays unanswered, so the pane
    // has to take notice of the store and not of its own request.
    model->store()->editProjectDetails([&project](IdTable<ProjectDetail>& projects) { projects[1] = project; });
    run();
    for (auto* chip : pane->chips()) EXPECT_TRUE(chip->isEnabled());
    pane->chips()[1]->click();
    // The focus holds the source id and then the passage id. The pane keeps it and the reader
    // receives the same pair once.
    EXPECT_EQ(pane->focus(), (app::SourceFocus{5, 41}));
    EXPECT_EQ(readings, (std::vector<app::SourceFocus>{{5, 41}}));

    // Without a source reader the chips only show their citations.
    app::knowledgeSourceSheet() = nullptr;
    auto unreadable = showKnowledge(item);
    for (auto* chip : unreadable->chips()) EXPECT_FALSE(chip->isEnabled());

    // A second pane of the same Project does not load it again; one of another Project does.
    auto again = showKnowledge(item);
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/1").size(), 1u);
    // Each pane got its own copy of the item, so changing it here does not touch the panes already
    // shown. Project 2 is not in the store and has to be requested.
    item.project.id = 2;
    auto other = showKnowledge(item);
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/2").size(), 1u);
    // With no citations there is no chip to open, so even a project the store does not have is not
    // requested.
    item.knowledgeItem->citations.clear();
    item.project.id = 3;
    auto uncited = showKnowledge(item);
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "projects/3").empty());
}

TEST_F(KnowledgeDecisionTest, OpenInKnowledgeShowsTheProjectInKnowledgeModeWithoutItsBoardFocus)
{
    enterWorkspace();
    // Two projects have a board focus, so the test can tell that the entry of the item's project
    // is removed and the other one is left alone.
    model->editBoardFocus([](std::map<std::int64_t, StageCategory>& focus) {
        focus[1] = StageCategory::inProgress;
        focus[2] = StageCategory::complete;
    });
    auto pane = showKnowledge(proposalItem());
    ASSERT_NE(pane->openInKnowledgeButton(), nullptr);
    static_cast<QAbstractButton*>(pane->openInKnowledgeButton())->click();
    run();
    EXPECT_EQ(model->projectModes().at(1), app::ProjectMode::knowledge);
    EXPECT_FALSE(model->boardFocus().contains(1));
    EXPECT_TRUE(model->boardFocus().contains(2));
    EXPECT_EQ(model->destination(), app::Destination::project(1));
}

// Reopening goes on past a failure: the error is reported, the reopened one returns and is
// brought forward, the failed one stays settled.
TEST_F(KnowledgeDecisionTest, UndoReopensWhatItCanAndReportsTheRest)
{
    signIn();
    // Puts both keys in the state that accepting would have left, without going through a pane.
    model->editSettledInboxKeys([](std::set<std::string>& keys) {
        keys.insert("proposal-8");
        keys.insert("proposal-9");
    });
    // Called with the model, pairs of inbox key and knowledge id, and the text of the closing
    // toast. No pane takes part.
    start(app::DecisionsView::undoAccepted(QPointer<app::AppModel>(model.get()),
                                           {{"proposal-8", 8}, {"proposal-9", 9}}, "2 proposals wait on you again."));
    run();
    EXPECT_FALSE(transport->isHeld(HTTPMethod::post, "knowledge/items/9/reopen")) << "one after the other";
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/8/reopen", 422,
                                   R"({"error":{"code":"superseded","message":"K-8 was superseded."}})"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/9/reopen", 200,
                                   knowledgeAnswer(9, KnowledgeItemStatus::proposed)));
    answerStoreReloads();
    // Item 8 was refused and keeps its key settled; item 9 was reopened, so its key is gone and it
    // is the one focused.
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"proposal-8"});
    EXPECT_EQ(model->focusedInboxKey(), "proposal-9");
    // The error comes first and the closing toast last. One success is enough for the closing
    // text, which is shown as it was passed in, still speaking of 2 proposals.
    EXPECT_EQ(toastMessages(), (std::vector<std::string>{"K-8 was superseded.", "2 proposals wait on you again."}));
    EXPECT_EQ(model->toasts().back().tone, app::Tone::neutral);
    EXPECT_EQ(model->toasts().back().symbol, "circle.dashed");

    // Nothing reopened: no closing toast, nothing focused.
    model->setFocusedInboxKey(std::nullopt);
    start(app::DecisionsView::undoAccepted(QPointer<app::AppModel>(model.get()), {{"proposal-8", 8}}, "Again."));
    run();
    // This reply has no error body, yet the attempt still ends, with the key left settled and the
    // closing text not shown.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "knowledge/items/8/reopen", 500));
    run();
    EXPECT_EQ(model->settledInboxKeys(), std::set<std::string>{"proposal-8"});
    EXPECT_FALSE(model->focusedInboxKey());
    EXPECT_NE(toastMessages().back(), "Again.");
}

} // namespace
} // namespace kestrove::test
