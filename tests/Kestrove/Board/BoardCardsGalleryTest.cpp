/*
 * Draws the board's cards and pieces as pictures, and runs a whole sample board through its
 * changes while checking that views are kept. The first test fills a three-column page with
 * hand-made records, one variation per card, and saves it in each appearance. The second builds a
 * board from the sample store, remembers its identifier views, hovers a card and lets the marks
 * arrive, then raises and dismisses a hold and marks the changes seen. Motions run on the tests'
 * executor, which is set on each page before it is shown. Both tests go through the two
 * appearances in one run, and in the second test the order matters.
 */
#include "Kestrove/Board/BoardChangesStrip.h"
#include "Kestrove/Board/CaptureCard.h"
#include "Kestrove/Board/CompleteRow.h"
#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "KestroveKit/API/RequestBodies.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <map>

namespace kestrove::test {
namespace {

using kestrove::Appearance;

// The cards and pieces of the board on the canvas, in one appearance; scripts/screenshots keeps
// the pages for people to look at.
class BoardCardsGallery final : public QWidget {
public:
    // Builds the whole page up front; nothing is added later. The records are made to sit around
    // cardClock's fixed 10:00 UTC on 5 March, so ages and due dates come out the same on each run.
    // The cards made with cardTask share its id 41 and differ in their identifier and fields.
    BoardCardsGallery(app::AppModel& model, Appearance appearance)
    {
        app::forceAppearance(*this, appearance);
        auto* columns = new QHBoxLayout(this);
        columns->setContentsMargins(24, 24, 24, 24);
        columns->setSpacing(24);
        const auto clock = cardClock();
        const auto project = cardProject();

        auto* first = column(columns, 280);
        {
            auto task = cardTask(StageCategory::inProgress);
            task.title = "Draw the platform signs for the northern line";
            task.label = TaskLabel{1, "Design", RouteColour::purple, 0, false};
            // This is the id of the one deliverable in cardProject, so the card has a real
            // deliverable to look up.
            task.deliverableId = 2;
            // Two hours and twenty minutes before the page's clock.
            task.stageChangedAt = at("2026-03-05T07:40:00Z");
            task.checklist = {2, 5};
            task.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
            task.executionAgent = ExecutionAgent{"Claude Code"};
            // Three minutes old on the page's clock, well inside the ten minutes after which the
            // slot tests expect a step to go quiet. The gallery test advances by three seconds, so
            // the step stays fresh for the picture.
            task.agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:57:00Z")};
            auto inputs = cardInputs(task);
            ObservedPullRequest pull;
            pull.number = 42;
            pull.url = "https://github.com/tovra/kestrove/pull/42";
            pull.state = ObservedPullRequestState::open;
            pull.review = ObservedPullRequestReview::approved;
            // The link and the observed pull request carry the same address, so the card is given
            // one consistent pull request.
            inputs.code = TaskCode{std::string("kes-41-signs"), pull.url, pull};
            add(first, model, inputs, clock);

            // The troubled card: due on 4 March, the day before the page's clock, with two open
            // blockers, unconfirmed and not approved although it stands in the ready stage. It is
            // also the selected one of the task cards.
            auto blocked = cardTask(StageCategory::ready);
            blocked.identifier = "KES-7";
            blocked.title = "Agree the typeface with the operator";
            blocked.dueOn = CalendarDate{2026, 3, 4};
            blocked.openBlockerCount = 2;
            blocked.confidence.level = ConfidenceLevel::unconfirmed;
            blocked.readinessStatus = ReadinessStatus::notApproved;
            auto blockedInputs = cardInputs(blocked);
            blockedInputs.isSelected = true;
            add(first, model, blockedInputs, clock);

            auto review = cardTask(StageCategory::review);
            review.identifier = "KES-12";
            review.title = "Check the contrast of the yellow plates";
            review.stageChangedAt = at("2026-03-04T08:00:00Z");
            // The same person id as the primary owner that cardTask sets, so this card covers one
            // person in both roles; the first card has two different people.
            review.executionOwner = Person{5, "Ada Lovelace", "AL", ActorKind::human};
            review.checklist = {3, 3};
            auto reviewInputs = cardInputs(review);
            reviewInputs.offersReview = true;
            // The change names Task 41, the id that cardTask gave this record, and happened 55
            // minutes before the page's clock.
            reviewInputs.change = BoardChange{41, BoardChangeWord::moved, at("2026-03-05T09:05:00Z"), "In Progress",
                                              BoardChangeActor{"Lee Park", std::nullopt}, std::nullopt};
            add(first, model, reviewInputs, clock);
        }

        auto* second = column(columns, 280);
        {
            auto discovered = cardTask(StageCategory::backlog);
            discovered.identifier = "KES-88";
            discovered.title = "Two signs on platform 3 point the wrong way";
            discovered.origin = TaskOrigin::discovered;
            discovered.processing = true;
            // Four days after the page's clock, against the overdue date on the blocked card.
            discovered.dueOn = CalendarDate{2026, 3, 9};
            add(second, model, cardInputs(discovered), clock);

            auto upkeep = cardTask(StageCategory::inProgress);
            upkeep.identifier = "KES-90";
            upkeep.title = "Small fixes to the station map";
            upkeep.origin = TaskOrigin::discovered;
            upkeep.maintenance = Maintenance{3, 10};
            upkeep.confidence.level = ConfidenceLevel::humanReported;
            upkeep.executionOwner = Person{6, "Grace Hopper", "GH", ActorKind::human};
            add(second, model, cardInputs(upkeep), clock);

            Capture sending;
            sending.task.title = "Replace the platform clocks";
            sending.state = Capture::Sending{};
            second->addWidget(new app::CaptureCard(sending, "KES", 3, {}, {}, this));
            // Copied from the sending capture, so the pair differs in title and state alone.
            Capture failed = sending;
            failed.task.title = "Order the new enamel plates";
            failed.state = CaptureFailure{CaptureFailure::NoAnswer{}};
            second->addWidget(new app::CaptureCard(failed, "KES", 3, {}, {}, this));

            // Two complete rows: a short title that arrived at 09:05 and is not selected, and a
            // long title that is selected with no arrival time. The identifiers differ in length
            // too, KES-3 against KES-105.
            for (const auto& [identifier, title, arrived, selected] :
                 std::vector<std::tuple<std::string, std::string, bool, bool>>{
                     {"KES-3", "Survey the northern platforms", true, false},
                     {"KES-105", "Print the trial signs and hang them at Kestrel Road", false, true}}) {
                auto done = cardTask(StageCategory::complete);
                done.identifier = identifier;
                done.title = title;
                auto* row = new app::CompleteRow(done, 56, selected,
                                                 arrived ? std::optional(at("2026-03-05T09:05:00Z")) : std::nullopt,
                                                 clock.now, clock.calendar, this);
                second->addWidget(row);
            }
        }

        // The history column is wider than the two card columns, 460 against 280. Its four bodies
        // differ in action, actor, attribution and details, while the other arguments stay the
        // same.
        auto* third = column(columns, 460);
        const HistoryActor lee{4, "Lee Park", ActorKind::human};
        third->addWidget(new app::HistoryStepBody(step("task.stage_changed", "Moved from Ready to In Progress.", lee),
                                                  9, RouteColour::blue, true, true, this));
        third->addWidget(new app::HistoryStepBody(
            step("task.code_linked", "Linked a branch.", lee, Attribution::observed,
                 JSONValue::object({{"branchName", "kes-41-platform-signs"},
                                    {"pullRequestUrl", "https://github.com/tovra/kestrove/pull/42"}})),
            9, RouteColour::blue, true, true, this));
        third->addWidget(new app::HistoryStepBody(step("task.updated", "Said the signs were already up.", lee,
                                                       Attribution::humanReported),
                                                  9, RouteColour::blue, true, true, this));
        // The one step by an agent, and the one with several details at once: a summary, what
        // remains and a pull request address.
        third->addWidget(new app::HistoryStepBody(
            step("task.handed_off", "Handed off.", HistoryActor{9, "Codex for Ada", ActorKind::agent},
                 Attribution::agentReported,
                 JSONValue::object({{"summary", "Replaced the signs on platforms 1 to 3. Updated the station map."},
                                    {"remaining", "The night lighting of the new plates."},
                                    {"pullRequestUrl", "https://github.com/tovra/kestrove/pull/42"}})),
            9, RouteColour::blue, true, true, this));
        // The stretch must come after the last widget of a column; it takes any spare height
        // there, so the pieces stay together at the top.
        for (auto* box : {first, second, third}) box->addStretch(1);
    }

protected:
    // The colour is resolved against this widget at each paint, so it follows the appearance
    // forced in the constructor.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), app::resolve(Tokens::Palette::canvas, *this)); }

private:
    // The fixed width sits on a holder widget, because a layout has no width of its own to fix.
    // The holder owns the returned layout and is aligned to the top, so a short column is not
    // stretched to the height of the tallest.
    QVBoxLayout* column(QHBoxLayout* columns, int width)
    {
        auto* holder = new QWidget(this);
        holder->setFixedWidth(width);
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        columns->addWidget(holder, 0, Qt::AlignTop);
        return box;
    }
    void add(QVBoxLayout* box, app::AppModel& model, app::TaskCardInputs inputs, const app::CardClock& clock)
    {
        // Adding the card to the layout makes the column's holder its parent in place of the
        // gallery, and Qt deletes it with the page.
        box->addWidget(new app::TaskCard(model, std::move(inputs), clock, this));
    }
    // Fills in the fields that these steps vary and leaves the rest of the entry at its defaults.
    // A step with no attribution given counts as observed and has empty details.
    static WorkHistoryEntry step(std::string action, std::string summary, HistoryActor actor,
                                 Attribution attribution = Attribution::observed, JSONValue details = {})
    {
        WorkHistoryEntry entry;
        entry.actor = std::move(actor);
        entry.action = std::move(action);
        entry.summary = std::move(summary);
        entry.attribution = attribution;
        entry.details = std::move(details);
        return entry;
    }
};

// Brings the model and its executor but no host and no message guard, so the test sets up both the
// motions and the guard itself.
class BoardCardsGalleryTest : public AppModelTest {};

TEST_F(BoardCardsGalleryTest, CardsAndPiecesDrawInBothAppearances)
{
    // Declared outside the loop, so the check at the end covers the messages of both appearances.
    QtMessageGuard guard;
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        BoardCardsGallery gallery(*model, appearance);
        // Set before the page is shown, so motions that start on showing already run on the
        // virtual clock.
        app::setMotionExecutor(gallery, executor);
        gallery.resize(gallery.sizeHint());
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        // Two kinds of time pass here: advance moves the virtual clock for the motions, and qWait
        // then lets real events such as layout and paint go through before the grab.
        advance(std::chrono::seconds(3));
        QTest::qWait(300);
        const QImage page = gallery.grab().toImage();
        EXPECT_FALSE(page.isNull());
        // The appearance is part of the name, so the second picture does not overwrite the first.
        saveGalleryPicture(page, QStringLiteral("board-cards-") + QString::fromUtf8(rawValue(appearance).data()) +
                                     QStringLiteral(".png"));
    }
    EXPECT_TRUE(guard.takeMessages().empty());
}

class SampleBoardGalleryTest : public SampleGalleryTest {};

// The sample board left to settle with its top card hovered: the board's changes arrive after the
// cards are shown, and each card and complete row takes its marks in place, keeping its
// identifier, its other marks and its hover; the motion check watches it settle.
TEST_F(SampleBoardGalleryTest, TheBoardSettlesWithACardHoveredInBothAppearances)
{
    // The project and its tasks are copied out before the loop, so both passes build their board
    // from the same records whatever the first pass changes in the store. at fails the test by
    // throwing if the sample has no project 1.
    const ProjectDetail project = model->store()->projectDetails().at(1);
    const auto tasks = model->store()->taskLists().at(1);
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        QWidget page;
        paintGalleryCanvas(page, appearance);
        app::setMotionExecutor(page, executor);
        auto* box = new QVBoxLayout(&page);
        box->setContentsMargins(0, 0, 0, 0);
        auto* board = new app::ProjectBoard(*model, project, tasks, {}, &page);
        box->addWidget(board);
        page.resize(1280, 760);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QApplication::processEvents();

        // Guarded pointers, taken before the marks arrive: an identifier that is deleted and made
        // again leaves a null here and fails the comparison below.
        std::map<std::int64_t, QPointer<app::IdentifierText>> identifiers;
        QPointer<app::TaskCard> hovered;
        std::int64_t hoveredId = 0;
        for (const auto& column : board->board().columns)
            for (const auto& task : column.cards)
                if (auto* view = board->cardView(task.id)) {
                    identifiers[task.id] = boardChild<app::IdentifierText>(*view);
                    // The first view that is a TaskCard gets the hover. The cast gives null for a
                    // view of another type, such as a complete row, and such a view is passed
                    // over.
                    if (auto* card = dynamic_cast<app::TaskCard*>(view); card && !hovered) {
                        hovered = card;
                        hoveredId = task.id;
                    }
                }
        ASSERT_TRUE(hovered);
        hoverInGallery(*hovered);
        settle();
        // The change marks' words flip in on the virtual clock.
        advance(std::chrono::seconds(3));
        settle();

        // Checked again because the guarded pointer would be null had the board replaced the card
        // while its marks came in.
        ASSERT_TRUE(hovered);
        EXPECT_TRUE(hovered->hovered());
        for (const auto& [id, identifier] : identifiers) {
            // Compares what the board shows now with what it showed at first. A Task whose view
            // has gone gives null on the left, which matches only if its old identifier has gone
            // as well.
            EXPECT_EQ(board->cardView(id) ? boardChild<app::IdentifierText>(*board->cardView(id)) : nullptr,
                      identifier.data())
                << "the card or row of Task " << id << " made its identifier again";
        }
        saveGalleryShot(page.grab().toImage(), QStringLiteral("board-sample-"), QStringLiteral("settled"), appearance);

        // A hold's notice comes under the card and goes: the cards below glide with its slot's edge,
        // as the motion check watches.
        app::HoldNotice notice;
        notice.id = "gallery-hold";
        // The notice must name a Task that has a card on the board, and the hovered card is known
        // to be there.
        notice.taskId = hoveredId;
        notice.title = "Not moved";
        notice.detail = "A prerequisite of this Task is not done yet, so it stays here.";
        model->setInjectedHold(notice);
        settle();
        EXPECT_NE(board->holdCallout(), nullptr);
        // Raised through the model but dismissed through the board, by the notice's own id.
        // Settling between the two lets the callout come in fully before it goes.
        board->dismissHold(notice.id);
        settle();

        // Every mark seen at once (the first pass sees them, so the second has none): the marks
        // fade as their cards give back their room and the strip goes up, as the motion check
        // watches.
        if (auto* strip = board->changesStrip()) {
            strip->markAllSeenButton().click();
            // The strip leaves with a motion, so it is looked for again after that has ended.
            settle();
            EXPECT_EQ(board->changesStrip(), nullptr);
        }
    }
}

} // namespace
} // namespace kestrove::test
