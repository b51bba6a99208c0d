/*
 * This gallery builds decision panes from sample inbox items, draws them in light and dark, and
 * saves a picture of each. `galleryItems` supplies the named items, and each pane sits in a canvas
 * that paints the page's background behind it. A test forces the appearance, shows the canvas,
 * lets it settle, changes or measures the pane, settles again and then grabs the picture. That
 * order matters, because both the measured height and the picture depend on the layout having come
 * to rest. A few expectations along the way check that the pane is in the state the picture is
 * meant to show.
 */
#include "Kestrove/Decisions/DecisionDetail.h"

#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Decisions/KnowledgeDecision.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Decisions/DecisionDetailTestSupport.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The pane on the page's canvas, as the inbox shows it beside its queue.
class DetailGalleryCanvas final : public QWidget {
protected:
    // The colour is resolved against this widget, so an appearance forced on the canvas reaches
    // the background too and a dark pane does not end up on a light page.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this));
    }
};

// Every gallery item is placed in this project; its id 1 is the one `galleryProposal` sets as its
// `projectId`, so the proposal and its inbox item agree.
ProjectReference sampleProjectReference()
{
    return ProjectReference{.id = 1, .name = "Kestrel Vista", .key = "KV", .routeColour = RouteColour::blue};
}

InboxItem galleryItem(InboxKind kind, std::string key, std::string title, const char* when)
{
    auto item = detailItem(kind, std::move(key), std::move(title));
    item.project = sampleProjectReference();
    item.occurredAt = at(when);
    return item;
}

// A proposal with its optional text filled in: title, rationale, both outcomes, a linked task and
// two citations. The untitled proposal in `galleryItems` covers the sparser case, so the two
// pictures together show how the pane copes with either.
KnowledgeItem galleryProposal()
{
    auto knowledge = detailKnowledge(13, KnowledgeItemStatus::proposed);
    knowledge.reference = "R-1";
    knowledge.projectId = 1;
    knowledge.kind = KnowledgeItemKind::requirement;
    knowledge.title = "Screenshots on requests";
    knowledge.statement = "Clients can attach up to five screenshots to a request; they stay private to it.";
    knowledge.rationale = "Three clients sent screenshots by mail last month, and support had to match them to "
                          "requests by hand.";
    knowledge.ifAccepted = "Agents build the upload into the request form and keep files with the request.";
    knowledge.ifRejected = "Requests stay text only; screenshots keep arriving by mail.";
    knowledge.task = TaskReference{.id = 17, .identifier = "KV-17", .title = "Let clients attach screenshots to requests"};
    auto interview = detailCitation("S1", "Client interviews, February");
    // The two citations differ deliberately: this one is given a quote and a place in its source,
    // while the second is given a source id instead.
    interview.quote = "We always end up mailing screenshots";
    interview.locator = "p. 4";
    auto log = detailCitation("S2", "Support log");
    log.sourceId = 5;
    knowledge.citations = {interview, log};
    return knowledge;
}

// Each name becomes part of a picture's file name, so names must be unique or one picture would
// overwrite another. Items are copied into the list when they are added, so every field has to be
// set before its `emplace_back`. The decision request has to stay first, because the longer-title
// test takes the front item and asserts its kind.
std::vector<std::pair<std::string, InboxItem>> galleryItems()
{
    std::vector<std::pair<std::string, InboxItem>> items;
    const auto task17 = TaskReference{.id = 17, .identifier = "KV-17", .title = "Let clients attach screenshots to requests"};
    const auto task18 = TaskReference{.id = 18, .identifier = "KV-18", .title = "Record work from the pushes to git"};
    const auto task24 = TaskReference{.id = 24, .identifier = "KV-24", .title = "Order the Backlog per person, newest first"};

    auto request = galleryItem(InboxKind::decisionRequest, "decision_request-5", "Keep screenshots after a request closes?",
                               "2026-03-08T14:10:00Z");
    request.detail = "Priya Nair asks you to decide.";
    request.task = task17;
    request.decisionRequestId = 5;
    items.emplace_back("decision-request", request);

    auto proposal = galleryItem(InboxKind::proposal, "proposal-13", "Screenshots on requests", "2026-03-09T07:40:00Z");
    proposal.knowledgeItem = galleryProposal();
    proposal.alsoWaitingOn = {detailPerson(3, "Priya Nair", "PN"), detailPerson(4, "Sam Ortiz", "SO")};
    items.emplace_back("proposal", proposal);

    // Its time is 08:24:40, 20 seconds before the 08:25:00 that the fixture sets, so this is the
    // newest item and shows how a very recent time reads.
    auto untitled = galleryItem(InboxKind::proposal, "proposal-15",
                                "Agents ask before they delete a client's file, every time.", "2026-03-09T08:24:40Z");
    untitled.knowledgeItem = detailKnowledge(15, KnowledgeItemStatus::proposed);
    untitled.knowledgeItem->reference = "C-2";
    // Without a title the knowledge item has its statement alone, and the inbox item's title
    // carries the same sentence. The pane therefore gets one text from two places.
    untitled.knowledgeItem->title.reset();
    untitled.knowledgeItem->statement = untitled.title;
    untitled.knowledgeItem->deliverable = DeliverableReference{.id = 2, .letter = "B", .title = "Client portal"};
    items.emplace_back("proposal-untitled", untitled);

    auto open = galleryItem(InboxKind::openQuestion, "open_question-14", "How long do we keep a closed request's files?",
                            "2026-03-07T09:00:00Z");
    // An open question carries a knowledge item as the proposals do, but with the status open. It
    // also links a task on the inbox item itself, where `galleryProposal` links its task on the
    // knowledge item.
    open.knowledgeItem = detailKnowledge(14, KnowledgeItemStatus::open);
    open.knowledgeItem->reference = "Q-1";
    open.knowledgeItem->title.reset();
    open.knowledgeItem->statement = open.title;
    open.knowledgeItem->proposerName = "Priya Nair";
    open.knowledgeItem->deliverable = DeliverableReference{.id = 2, .letter = "B", .title = "Client portal"};
    open.task = task17;
    items.emplace_back("open-question", open);

    auto handover = galleryItem(InboxKind::executionHandover, "execution_handover-7", "KV-24 was taken over",
                                "2026-03-09T06:05:00Z");
    handover.detail = "Claude Code took over the work from you.";
    handover.task = task24;
    handover.executionHandoverId = 7;
    items.emplace_back("handover", handover);

    auto review = galleryItem(InboxKind::review, "review-18", "Review KV-18", "2026-03-09T06:20:00Z");
    review.detail = "Claude Code finished the work and asks for your review.";
    review.task = task18;
    items.emplace_back("review", review);

    auto pastDue = galleryItem(InboxKind::pastDue, "past_due-17", "KV-17 is past due", "2026-03-02T09:00:00Z");
    pastDue.detail = "It was due on Friday.";
    pastDue.task = task17;
    items.emplace_back("past-due", pastDue);

    auto confirmation = galleryItem(InboxKind::confirmation, "confirmation-17", "Is KV-17 still on track?",
                                    "2026-03-06T11:00:00Z");
    confirmation.detail = "Nothing was reported for a week.";
    confirmation.task = task17;
    items.emplace_back("confirmation", confirmation);

    auto client = galleryItem(InboxKind::clientRequest, "client_request-128", "Harbour Hotels asks for a CSV export",
                              "2026-03-08T12:00:00Z");
    client.detail = "A new request from Harbour Hotels.";
    client.concourseRequestId = 128;
    items.emplace_back("client-request", client);
    return items;
}

class DecisionDetailGallery : public SampleGalleryTest {
protected:
    void SetUp() override
    {
        SampleGalleryTest::SetUp();
        // The clock is set after the base set-up so that this time is the one in force when the
        // panes are built. The sample times lie before it, which keeps ages in the pictures the
        // same on every run.
        wall->set(at("2026-03-09T08:25:00Z"));
    }
};

// One pane of every kind on sample data, in both appearances; the proposal with a note typed.
TEST_F(DecisionDetailGallery, APaneOfEveryKind)
{
    for (const auto& [name, item] : galleryItems()) {
        // Canvas and pane are built afresh for each appearance, so nothing typed or loaded for the
        // light picture carries over into the dark one. The canvas lives on the stack and owns the
        // layout and the pane, which go with it at the end of each round.
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(name);
            DetailGalleryCanvas canvas;
            app::forceAppearance(canvas, appearance);
            auto* column = new QVBoxLayout(&canvas);
            column->setContentsMargins(0, 0, 0, 0);
            auto* pane = new app::DecisionDetail(*model, item, &canvas);
            column->addWidget(pane);
            // This first size just gives the pane a real width to lay itself out in; the final
            // height is known after the content has settled.
            canvas.resize(900, 700);
            canvas.show();
            settle();
            // The name check keeps the note out of the untitled proposal, whose picture shows the
            // empty field. Typing comes before the height is measured, so any room the note takes
            // is counted.
            if (pane->knowledgeDecision() && name == "proposal") pane->knowledgeDecision()->setText("Five is enough.");
            // Kinds with another action block skip this check. Where the task block is expected,
            // it can exist only once the task has been answered, which the settling above allows
            // for.
            if (pane->block() == app::DecisionActionBlock::taskBlock) {
                EXPECT_NE(pane->taskBlock(), nullptr) << "the sample transport answers the Task";
            }
            settle(100);
            QWidget& page = *pane->scrollArea()->widget();
            // The page inside the scroll area is measured, not the pane, since the pane would
            // report its visible size. Wrapped text makes the height depend on the width, so it is
            // asked for at 900, the canvas's width; a page without such a dependence gives its
            // size hint.
            const int height = page.hasHeightForWidth() ? page.heightForWidth(900) : page.sizeHint().height();
            // Growing the canvas to the page's height brings the whole content into the picture
            // instead of the part in view. The lower bound keeps short panes presentable: a page
            // of 150 gives 200, and one of 1240 stays 1240.
            canvas.resize(900, std::max(height, 200));
            settle(100);
            saveGalleryShot(canvas.grab().toImage(), QStringLiteral("decision-detail-"), QString::fromStdString(name),
                            appearance);
        }
    }
}

// A newer record of a decision request whose title takes another line: the title grows its room
// on the curve and what follows glides down, the answer being typed staying as it is.
TEST_F(DecisionDetailGallery, ANewerRecordWithALongerTitleInBothAppearances)
{
    // The item is copied out because the list is a temporary that is gone at the end of this
    // statement; a reference into it would dangle.
    auto item = galleryItems().front().second;
    ASSERT_EQ(item.kind, InboxKind::decisionRequest);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        DetailGalleryCanvas canvas;
        app::forceAppearance(canvas, appearance);
        auto* column = new QVBoxLayout(&canvas);
        column->setContentsMargins(0, 0, 0, 0);
        auto* pane = new app::DecisionDetail(*model, item, &canvas);
        column->addWidget(pane);
        canvas.resize(900, 700);
        canvas.show();
        settle();
        ASSERT_NE(pane->responseField(), nullptr);
        // The answer is typed before the newer record arrives, so the later comparison can show
        // that the update left it alone.
        pane->responseField()->setText(QStringLiteral("A year, then they go."));
        settle();
        // Only the title differs from the item on show; the key, the kind and the decision
        // request's id stay equal. `setItem` is expected to return true for such a change, meaning
        // that the pane took the record in place and did not need to be replaced.
        auto newer = item;
        newer.title = "Keep screenshots for a year after a request closes, and tell the client how long?";
        ASSERT_TRUE(pane->setItem(newer)) << "the same answer stands";
        // The title's growth is animated, so the picture waits for it to finish; grabbed earlier,
        // it would show a layout halfway through.
        settle();
        EXPECT_EQ(pane->responseField()->text(), QStringLiteral("A year, then they go."));
        saveGalleryShot(canvas.grab().toImage(), QStringLiteral("decision-detail-"), QStringLiteral("longer-title"),
                        appearance);
    }
}

} // namespace
} // namespace kestrove::test
