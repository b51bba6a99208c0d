#include "Kestrove/Decisions/DecisionsView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Decisions/DecisionDetail.h"
#include "Kestrove/Decisions/DecisionsQueue.h"
#include "Kestrove/Decisions/QueueViews.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// The screen under its toolbar, as the workspace's detail column shows it.
class DecisionsGalleryFrame final : public QWidget {
public:
    DecisionsGalleryFrame(app::AppModel& model, Appearance appearance)
    {
        const auto [column, toolbar] = galleryColumnWithToolbar(*this, appearance);
        screen = new app::DecisionsView(model, this);
        column->addWidget(screen, 1);
        screen->addPageActions(*toolbar);
        resize(1240, 900);
    }

    app::DecisionsView* screen = nullptr;
};

class DecisionsGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        // Twenty-five minutes after the sample inbox was made.
        wall->set(at("2026-03-09T08:25:00Z"));
        SampleGalleryTest::SetUp();
        ASSERT_TRUE(model->store()->inbox());
    }
    void save(QWidget& widget, const QString& name, Appearance appearance)
    {
        // Twice: a question's thumbnail is decoded off the main thread after the first round, then fades in.
        settle(500);
        settle(500);
        saveGalleryShot(widget.grab().toImage(), QStringLiteral("decisions-"), name, appearance);
    }
};

// Every bucket with an entry selected, a batch waiting for confirmation, loading and nothing
// waiting; in both appearances.
TEST_F(DecisionsGallery, TheScreenInEachBucketAndStateInBothAppearances)
{
    const auto sample = model->store()->receivedInbox();
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        model->store()->setReceivedInbox(sample);
        {
            model->setFocusedInboxKey("proposal-15");
            DecisionsGalleryFrame frame(*model, appearance);
            frame.show();
            auto& screen = *frame.screen;
            EXPECT_EQ(screen.selection().bucket, InboxBucket::decide);
            ASSERT_EQ(screen.batchCards().size(), 1u) << "the sample's three proposals on one Task";
            EXPECT_EQ(screen.batchCards()[0]->batch().items.size(), 3u);
            EXPECT_EQ(screen.page().counts, (std::array<std::int64_t, 3>{8, 5, 2}));
            save(frame, QStringLiteral("decide"), appearance);

            screen.pickBucket(InboxBucket::review);
            screen.choose("readiness_reassessment-52");
            // Under Reduce Motion the rows of the bucket come once those of the one left have faded.
            settle(0);
            EXPECT_EQ(screen.page().sections.size(), 4u) << "today, yesterday, this week and earlier";
            save(frame, QStringLiteral("review"), appearance);

            screen.pickBucket(InboxBucket::answer);
            EXPECT_EQ(screen.selection().selectedKey, "question-301");
            save(frame, QStringLiteral("answer"), appearance);

            screen.pickBucket(InboxBucket::decide);
            settle(0);
            ASSERT_EQ(screen.batchCards().size(), 1u);
            screen.batchCards()[0]->acceptAllButton()->click();
            ASSERT_TRUE(screen.confirmation());
            app::forceAppearance(*screen.confirmation(), appearance);
            save(*screen.confirmation(), QStringLiteral("confirm-accept-all"), appearance);
            screen.confirmation()->reject();
        }
        {
            model->store()->setReceivedInbox(std::nullopt);
            DecisionsGalleryFrame frame(*model, appearance);
            frame.resize(1240, 640);
            frame.show();
            EXPECT_EQ(frame.screen->page().pane, app::DecisionsPane::loading);
            save(frame, QStringLiteral("loading"), appearance);

            Inbox nothing;
            nothing.generatedAt = at("2026-03-09T08:00:00Z");
            model->store()->setReceivedInbox(nothing);
            EXPECT_EQ(frame.screen->page().pane, app::DecisionsPane::empty);
            save(frame, QStringLiteral("empty"), appearance);
        }
    }
    model->store()->setReceivedInbox(sample);
}

// A newer record of the selected item arrives while an answer is being typed in its pane and the
// pointer is on the Task's identifier: the pane takes it in place, its header's words changing
// where they stand, the answer keeping its cursor and undo; the motion check watches the change.
TEST_F(DecisionsGallery, ANewerRecordOfTheItemBeingAnsweredInBothAppearances)
{
    const auto sample = model->store()->receivedInbox();
    ASSERT_TRUE(sample);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        model->store()->setReceivedInbox(sample);
        model->setFocusedInboxKey("decision_request-5");
        DecisionsGalleryFrame frame(*model, appearance);
        frame.show();
        settle(500);
        QPointer<app::DecisionDetail> pane = dynamic_cast<app::DecisionDetail*>(frame.screen->pane());
        ASSERT_TRUE(pane);
        ASSERT_TRUE(pane->responseField() && pane->metaIdentifierButton());
        QPointer<QWidget> identifier = pane->metaIdentifierButton();
        QPlainTextEdit* answer = pane->responseField()->textEdit();
        ASSERT_NE(answer, nullptr);
        answer->setFocus();
        QTest::keyClicks(answer, "Keep them for a year");
        QTextCursor cursor = answer->textCursor();
        cursor.setPosition(4);
        answer->setTextCursor(cursor);
        hoverInGallery(*identifier);
        settle();

        auto newer = *sample;
        for (auto& item : newer.items)
            if (item.key == "decision_request-5") {
                item.title = "Keep screenshots once a request is closed?";
            }
        model->store()->setReceivedInbox(newer);
        settle();
        ASSERT_EQ(frame.screen->pane(), pane.data()) << "the same pane takes the newer record";
        EXPECT_EQ(pane->item().title, "Keep screenshots once a request is closed?");
        EXPECT_EQ(pane->metaIdentifierButton(), identifier.data()) << "the identifier under the pointer stays";
        EXPECT_EQ(pane->responseField()->textEdit(), answer);
        EXPECT_EQ(answer->toPlainText(), "Keep them for a year");
        EXPECT_EQ(answer->textCursor().position(), 4) << "the cursor stays where it was";
        EXPECT_TRUE(answer->document()->isUndoAvailable());
        save(frame, QStringLiteral("newer-record"), appearance);

        // A title that takes another line in the queue: its row grows on the curve, the rows
        // below gliding down, the motion check watching.
        app::QueueRow* row = nullptr;
        for (auto* shown : frame.screen->queueRows())
            if (shown->item().key == "decision_request-5") row = shown;
        ASSERT_NE(row, nullptr);
        const QPointer<app::QueueRow> kept = row;
        const int oneLine = row->height();
        const std::string twoLines = "Keep screenshots once a request is closed, and for how long after the client signs off?";
        for (auto& item : newer.items)
            if (item.key == "decision_request-5") item.title = twoLines;
        model->store()->setReceivedInbox(newer);
        settle();
        ASSERT_TRUE(kept) << "the row takes the longer title";
        EXPECT_EQ(kept->item().title, twoLines);
        EXPECT_GT(kept->height(), oneLine);
        save(frame, QStringLiteral("two-line-title"), appearance);

        // A newer record with a detail it did not have: the line fades in under the meta line,
        // the answer card gliding down, in the same pane with what is typed.
        for (auto& item : newer.items)
            if (item.key == "decision_request-5") item.detail = "Asked again after the call with the client.";
        model->store()->setReceivedInbox(newer);
        settle();
        ASSERT_EQ(frame.screen->pane(), pane.data());
        EXPECT_EQ(answer->toPlainText(), "Keep them for a year");
        EXPECT_NE(pane->findChild<QWidget*>(QStringLiteral("decisionItemDetail")), nullptr);
        save(frame, QStringLiteral("newer-record-detail"), appearance);

        // A newer record of the batch: its title and a row's words change where they stand; then
        // the selection moves into the card and along it, the rows' titles fading to their new
        // weight.
        ASSERT_EQ(frame.screen->batchCards().size(), 1u);
        const QPointer<app::BatchCard> card = frame.screen->batchCards()[0];
        const int cardWas = card->height();
        for (auto& item : newer.items)
            if (item.knowledgeItem && item.knowledgeItem->task && item.knowledgeItem->task->id == 17) {
                item.knowledgeItem->task->title = "Let clients attach screenshots and logs to requests";
                if (item.key == "proposal-15") item.title = "Screenshots leave when the request closes";
            }
        model->store()->setReceivedInbox(newer);
        settle();
        ASSERT_EQ(frame.screen->batchCards().size(), 1u);
        ASSERT_EQ(frame.screen->batchCards()[0], card.data()) << "the card takes the newer record";
        EXPECT_EQ(card->height(), cardWas) << "the title keeps its two lines";
        save(frame, QStringLiteral("newer-batch"), appearance);
        frame.screen->choose("proposal-16");
        settle();
        frame.screen->choose("proposal-15");
        settle();
        EXPECT_EQ(frame.screen->selection().selectedKey, "proposal-15");
        save(frame, QStringLiteral("newer-batch-selected"), appearance);
    }
    model->store()->setReceivedInbox(sample);
}

} // namespace
} // namespace kestrove::test
