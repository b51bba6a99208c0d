#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/Board/BoardChangesStrip.h"
#include "Kestrove/Board/AgentStepSlot.h"
#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/LabelFade.h"
#include "Kestrove/Controls/StyledButton.h"

#include "Kestrove/Board/BoardCardSlot.h"
#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Route/RouteLine.h"
#include "Kestrove/Board/BoardMenus.h"
#include "Kestrove/Board/BoardMoves.h"
#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Board/HiddenStages.h"
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Board/Shake.h"
#include "Kestrove/Board/CardDrawnItem.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/ProjectScreen/ProjectView.h"
#include "Kestrove/Board/CaptureCard.h"
#include "Kestrove/Board/CardFlights.h"
#include "Kestrove/Board/FlightLayer.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "KestroveKit/API/RequestBodies.h"
#include "Kestrove/Views/Clipboard.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QEnterEvent>
#include <QLayout>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <optional>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

class ProjectBoardTest : public BoardModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<app::ProjectBoard> board;

    void SetUp() override
    {
        BoardModelTest::SetUp();
        TaskSummary done = boardCard(6, boardDone);
        done.completedAt = at("2026-03-04T09:00:00Z");
        TaskSummary unready = boardCard(3, boardBacklog, 2);
        unready.readinessStatus = ReadinessStatus::notApproved;
        load({boardCard(1, boardBacklog, 0), boardCard(2, boardBacklog, 1), unready,
              boardCard(4, boardDoing, 0), boardCard(5, boardReview, 0), done});
        board = std::make_unique<app::ProjectBoard>(*model, project, tasks);
        board->resize(1400, 700);
        board->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        board.reset();
        BoardModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // The board in an active window, with `notice` under its card.
    void showHoldInActiveWindow(const app::HoldNotice& notice)
    {
        board->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
        model->setInjectedHold(notice);
        run();
    }

    // A backlog longer than the board's first screen, on the board.
    std::vector<TaskSummary> showLongBacklog()
    {
        std::vector<TaskSummary> many;
        for (std::int64_t id = 1; id <= 90; ++id) many.push_back(boardCard(id, boardBacklog, id));
        model->store()->storeServerList(many, 17);
        board->setInputs(project, many);
        return many;
    }

    // Once what left the strip is gone, the keyboard is on a named view of the stage's column that
    // shows; the column's motion then ends.
    void expectKeyboardInShownColumn(std::int64_t stageId)
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QWidget* column = board->columnView(stageId);
        ASSERT_NE(column, nullptr);
        QWidget* focus = board->window()->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(column->isAncestorOf(focus)) << focus->metaObject()->className() << " "
                                                  << focus->objectName().toStdString();
        EXPECT_TRUE(focus->isVisibleTo(board->window()));
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
        stepMotions(*board, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::size_t builtCards(const std::vector<TaskSummary>& tasks) const
    {
        std::size_t count = 0;
        for (const auto& task : tasks) count += board->cardView(task.id) != nullptr;
        return count;
    }

    void click(std::int64_t taskId, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = board->cardRect(taskId);
        ASSERT_FALSE(rect.isEmpty()) << taskId;
        // Through whatever the card shows there, as a real click would reach it.
        QWidget* under = board->canvas()->childAt(rect.center());
        ASSERT_NE(under, nullptr) << taskId;
        QTest::mouseClick(under, Qt::LeftButton, modifiers, under->mapFrom(board->canvas(), rect.center()));
    }

    // Picks the card up with the mouse and lets the platform's drag carry it over `target` at
    // `at` (in the target's coordinates) and drop it there.
    void dragCard(std::int64_t taskId, QWidget& target, QPoint at, bool* targetedOnTheWay = nullptr)
    {
        QWidget* card = board->cardView(taskId);
        ASSERT_NE(card, nullptr) << taskId;
        auto* source = card->findChild<app::TaskDragSource*>();
        ASSERT_NE(source, nullptr);
        QPointer<QWidget> over(&target);
        source->setRunner([this, over, at, targetedOnTheWay](QWidget&, std::unique_ptr<QMimeData> data, QPixmap, QPoint) {
            ASSERT_TRUE(over);
            QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(over, &enter);
            QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(over, &move);
            if (targetedOnTheWay) *targetedOnTheWay = board->viewState().targeted.has_value();
            QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(over, &drop);
        });
        startDrag(*card);
    }
    // Presses on `card` and moves past the drag distance: its drag source runs its runner.
    void startDrag(QWidget& card)
    {
        const QPoint from = card.rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, from, card.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&card, &press);
        const QPoint away = from + QPoint(0, QApplication::startDragDistance() + 4);
        QMouseEvent move(QEvent::MouseMove, away, card.mapToGlobal(away), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&card, &move);
        run();
    }
};

TEST_F(ProjectBoardTest, ColumnsAreLaidOutInBoardOrderWithTheEmptyReadyColumnSlim)
{
    const auto& shown = board->board();
    ASSERT_EQ(shown.columns.size(), 5u);
    EXPECT_EQ(shown.column(501)->width, 96);
    EXPECT_NEAR(board->columnRect(501).width(), 96, 1);
    const QRect backlog = board->columnRect(500);
    EXPECT_EQ(backlog.left(), 40);
    EXPECT_LT(backlog.right(), board->columnRect(501).left());
    // Each card stands in its own column, one under the other.
    EXPECT_TRUE(backlog.contains(board->cardRect(1).center()));
    EXPECT_LT(board->cardRect(1).bottom(), board->cardRect(2).top());
    EXPECT_TRUE(board->columnRect(504).contains(board->cardRect(6).center()));
}

TEST_F(ProjectBoardTest, ClicksSelectWithModifiersOpenWithoutAndEscapeOrTheBackgroundClear)
{
    click(1, Qt::ControlModifier);
    click(3, Qt::ShiftModifier);
    EXPECT_EQ(board->viewState().selection.ids, (std::set<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(board->board().selectedInBoardOrder, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(board->deselectAllAction()->isEnabled());
    // Escape waits while the command bar is open.
    model->setIsCommandBarPresented(true);
    EXPECT_FALSE(board->deselectAllAction()->isEnabled());
    model->setIsCommandBarPresented(false);
    board->deselectAllAction()->trigger();
    EXPECT_TRUE(board->viewState().selection.isEmpty());

    click(4, Qt::ControlModifier);
    QTest::mouseClick(board->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 600));
    EXPECT_TRUE(board->viewState().selection.isEmpty());

    click(4, Qt::ControlModifier);
    click(5);
    EXPECT_TRUE(board->viewState().selection.isEmpty());
    ASSERT_EQ(model->path().size(), 1u);
    EXPECT_EQ(model->path().front().id, 5);
}

TEST_F(ProjectBoardTest, ADragOfASelectedCardCarriesTheSelectionAndAnUnselectedOneOnlyItself)
{
    click(4, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    EXPECT_EQ(board->beginCardDrag(4), (std::vector<std::int64_t>{1, 4}));
    EXPECT_FALSE(board->viewState().selection.isEmpty());
    EXPECT_EQ(board->beginCardDrag(2), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(board->viewState().selection.isEmpty());

    // A drop on another column starts the stage move.
    board->receiveDrop({2}, std::nullopt, boardDoing);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/2/stage", 200, boardTaskAnswer(tasks[1], boardDoing)));
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"KV-2 moved to Doing."}));
}

TEST_F(ProjectBoardTest, ACardDraggedOntoAnotherColumnMovesThere)
{
    auto* doing = board->columnView(boardDoing.id);
    ASSERT_NE(doing, nullptr);
    bool targeted = false;
    dragCard(2, *doing, doing->rect().center(), &targeted);
    // The column lit up under the pointer; the drop ended the drag.
    EXPECT_TRUE(targeted);
    EXPECT_FALSE(board->viewState().targeted);
    EXPECT_FALSE(board->drag().taskId());
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/2/stage", 200, boardTaskAnswer(tasks[1], boardDoing)));
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"KV-2 moved to Doing."}));
}

TEST_F(ProjectBoardTest, ACardDroppedBetweenTwoOthersOfItsColumnIsPlacedThere)
{
    // Card 1 dropped just below card 2's middle goes below card 2.
    auto* backlog = board->columnView(boardBacklog.id);
    QApplication::processEvents();
    const QRect second = board->cardRect(2);
    const QPoint at = backlog->mapFrom(board->canvas(), second.center() + QPoint(0, 4));
    dragCard(1, *backlog, at);
    run();
    const auto placed = transport->requests(HTTPMethod::patch, "tasks/1/priority");
    ASSERT_EQ(placed.size(), 1u);
    const std::string body = placed.front().body.value_or(std::string());
    // Between cards 2 and 3, named by whichever neighbour the store sends.
    EXPECT_TRUE(body == "{\"before_task_id\":3}" || body == "{\"after_task_id\":2}") << body;
}

TEST_F(ProjectBoardTest, ACardOffersItsPriorityMovesToAssistiveTechnologies)
{
    QWidget* middle = board->cardView(2);
    ASSERT_NE(middle, nullptr);
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(middle);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->actionInterface(), nullptr);
    const QStringList names = card->actionInterface()->actionNames();
    for (const char* move : {"Move to Top", "Move Up", "Move Down", "Move to Bottom"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(move))) << move;
    card->actionInterface()->doAction(QStringLiteral("Move to Top"));
    run();
    const auto placed = transport->requests(HTTPMethod::patch, "tasks/2/priority");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed.front().body.value_or(std::string()), "{\"before_task_id\":1}");
}

// A card's menu and its column's, which a right click opens, a screen reader opens too: a move to
// another stage, a label or deleting is within its reach, not only the priority moves.
TEST_F(ProjectBoardTest, ACardsAndAColumnsMenuOpenFromAScreenReader)
{
    const struct {
        QWidget* view;
        const char* entry;
    } cases[] = {{board->cardView(2), "Move to"}, {board->columnView(boardBacklog.id), "Columns"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.entry);
        ASSERT_NE(each.view, nullptr);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(each.view);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->actionInterface(), nullptr);
        ASSERT_TRUE(read->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        QStringList shown;
        bool opened = false;
        read->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        // The menu runs its own loop: it is read and closed from inside it.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                for (const QAction* action : menu->actions()) shown << action->text();
                menu->close();
            }
        });
        for (int turn = 0; turn < 5 && !opened; ++turn) QApplication::processEvents();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(each.entry))) << shown.join(QStringLiteral(" | ")).toStdString();
    }
}

// The last column's "Hide" is greyed out with its reason as the pointer's tooltip: a screen
// reader hears the reason with the item, not a greyed-out item and nothing more.
TEST_F(ProjectBoardTest, TheLastColumnsGreyedOutHideTellsWhy)
{
    model->setHiddenColumns(project, app::HiddenColumnsChange::replace({boardReady.id, boardDoing.id, boardReview.id,
                                                                         boardDone.id}));
    QApplication::processEvents();
    QWidget* column = board->columnView(boardBacklog.id);
    ASSERT_NE(column, nullptr);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(column);
    ASSERT_TRUE(read && read->actionInterface());
    QString name;
    QString told;
    bool greyed = false;
    read->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu)->child(0);
        name = item->text(QAccessible::Name);
        told = item->text(QAccessible::Description);
        greyed = item->state().disabled;
        menu->close();
    });
    for (int turn = 0; turn < 5 && name.isEmpty(); ++turn) QApplication::processEvents();
    EXPECT_EQ(name, QStringLiteral("Hide \u201CBacklog\u201D"));
    EXPECT_TRUE(greyed);
    EXPECT_EQ(told, QStringLiteral("One column always stays in view."));
}

TEST_F(ProjectBoardTest, ACardAndACompleteRowAreButtonsThatSayWhichIsSelected)
{
    // Task 2 a card of Backlog, task 6 a row of the complete column.
    for (const std::int64_t id : {std::int64_t{2}, std::int64_t{6}}) {
        QWidget* view = board->cardView(id);
        ASSERT_NE(view, nullptr) << id;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(read, nullptr) << id;
        // Several can be selected at once: no radio button of a group where only one is checked.
        EXPECT_EQ(read->role(), QAccessible::ListItem) << id;
        EXPECT_FALSE(read->text(QAccessible::Name).isEmpty()) << id;
        EXPECT_FALSE(read->state().selected) << id;
        // Selected with the keyboard's modifier, it is read so.
        board->clickCard(id, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_TRUE(board->viewState().selection.ids.contains(id)) << id;
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(board->cardView(id))->state().selected) << id;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(board->cardView(id))->state().checked) << id;
        // Pressing it is a plain click: it opens the Task.
        QAccessibleInterface* after = QAccessible::queryAccessibleInterface(board->cardView(id));
        ASSERT_NE(after->actionInterface(), nullptr) << id;
        after->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QApplication::processEvents();
        ASSERT_FALSE(model->path().empty()) << id;
        EXPECT_EQ(model->path().back().id, id);
        EXPECT_TRUE(board->viewState().selection.isEmpty()) << id;
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(board->cardView(1))->state().selected);
}

// A refused card swings its whole reach each way with its frame seen whole at every peak, from and
// back to where it rests, lined up with its column's frame.
TEST_F(ProjectBoardTest, ARefusedCardShakesWithItsWholeFrameSeen)
{
    QTest::qWait(400);
    run();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stepMotions(*board, 1);
            return board->cardView(3) && !board->cardView(3)->parentWidget()->graphicsEffect();
        },
        3000));
    auto* card = dynamic_cast<app::TaskCard*>(board->cardView(3));
    ASSERT_NE(card, nullptr);
    QWidget* column = board->columnView(boardBacklog.id);
    const auto frameInWindow = [card] {
        return QRectF(card->mapTo(card->window(), app::motionLookOf(*card).offset.toPoint()), QSizeF(card->size()))
            .adjusted(app::TaskCard::marginX, 0, -app::TaskCard::marginX, 0);
    };
    const QRect columnFrame(column->mapTo(column->window(), QPoint(app::BoardColumn::bleed, 0)),
                            QSize(column->width() - 2 * app::BoardColumn::bleed, 1));
    const QRectF rest = frameInWindow();
    EXPECT_EQ(rest.left(), columnFrame.left()) << "the card rests lined up with its column";
    EXPECT_EQ(rest.width(), columnFrame.width());

    board->receiveDrop({3}, std::nullopt, boardDoing);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/3", 200, "{\"task\":" + encodeJSON(boardDetail(tasks[2])) + "}"));
    run();
    ASSERT_NE(card->findChild<app::Shake*>(), nullptr);
    for (const double peak : {0.125, 0.375, 0.625, 0.875}) {
        stepMotions(*card, peak);
        const QRectF frame = frameInWindow();
        EXPECT_EQ(std::abs(frame.left() - rest.left()), app::Shake::reach) << peak;
        const QRect seen = drawnPart(*card).visible;
        EXPECT_LE(seen.left(), frame.left()) << peak;
        EXPECT_GE(seen.left() + seen.width(), frame.right()) << peak << ": the frame's edge is cut off";
    }
    stepMotions(*card, 1);
    EXPECT_EQ(frameInWindow(), rest);
    // The move ends with its notice.
    advance(app::BoardHoldTiming::beforeNotice);
    EXPECT_TRUE(board->viewState().hold);
}

TEST_F(ProjectBoardTest, ARefusedMoveShowsTheCalloutUnderItsCard)
{
    board->receiveDrop({3}, std::nullopt, boardDoing);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "tasks/3", 200, "{\"task\":" + encodeJSON(boardDetail(tasks[2])) + "}"));
    run();
    advance(app::BoardHoldTiming::beforeNotice);
    ASSERT_TRUE(board->viewState().hold);
    QApplication::processEvents();
    app::HoldCallout* callout = board->holdCallout();
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->notice().taskId, 3);
    EXPECT_TRUE(callout->isVisible());
    // Its body stands 2 points under the card's frame; the cards below make room for it.
    const QRect card = board->cardRect(3);
    const int bodyTop = callout->mapTo(board->canvas(), QPoint(0, callout->pointerReserve())).y();
    EXPECT_EQ(bodyTop, card.y() + card.height() + 2);
    EXPECT_GT(callout->height(), callout->pointerReserve());
    // It comes from a little above, fading in, on the standard motion.
    EXPECT_EQ(app::motionLookOf(*callout), (app::MotionLook{0, QPointF(0, -6)}));
    stepMotions(*callout, 1);
    EXPECT_EQ(app::motionLookOf(*callout), app::MotionLook{});

    ASSERT_NE(callout->dismissButton(), nullptr);
    stepMotions(*board, 1);
    QApplication::processEvents();
    const QPointer<app::HoldCallout> leaving(callout);
    const QRect stood(callout->mapTo(board->canvas(), QPoint(0, 0)), callout->size());
    callout->dismissButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(board->viewState().hold);
    EXPECT_EQ(board->holdCallout(), nullptr);
    // It fades out where it stood, then goes.
    QPointer<QWidget> picture = leavingPicture(*board);
    ASSERT_TRUE(picture);
    EXPECT_EQ(QRect(picture->mapTo(board->canvas(), QPoint(0, 0)), picture->size()), stood);
    EXPECT_TRUE(goneAfterMotions(*board, picture));
    EXPECT_FALSE(leaving);
}

TEST_F(ProjectBoardTest, TheChangesStripComesDownFromTheTopEdgeAndGoesBackUp)
{
    const auto feed = [this](std::vector<BoardChange> changes) {
        model->store()->editBoardChanges([&](IdTable<BoardChanges>& feeds) {
            feeds.insert_or_assign(17, BoardChanges(at("2026-03-05T00:00:00Z"), at("2026-03-01T00:00:00Z"), changes));
        });
        run();
        QApplication::processEvents();
    };
    BoardChange change;
    change.taskId = 4;
    change.word = BoardChangeWord::moved;
    change.occurredAt = at("2026-03-04T00:00:00Z");
    QWidget* columns = board->scrollArea();
    const auto drawnTop = [&] { return columns->y() + app::motionLookOf(*columns).offset.y(); };
    const int restTop = columns->y();
    feed({change});
    auto* strip = board->changesStrip();
    ASSERT_NE(strip, nullptr);
    const auto look = app::motionLookOf(*strip);
    EXPECT_EQ(look.opacity, 0);
    EXPECT_EQ(look.offset, QPointF(0, -strip->sizeHint().height()));
    // Its room opens as it comes, and the columns move down with it.
    EXPECT_EQ(drawnTop(), restTop);
    stepMotions(*board, 0.15);
    QApplication::processEvents();
    const double comingTop = drawnTop();
    EXPECT_GT(comingTop, restTop + 1);
    stepMotions(*board, 1);
    QApplication::processEvents();
    EXPECT_EQ(app::motionLookOf(*strip), app::MotionLook{});
    const int stripTop = columns->y();
    EXPECT_GE(stripTop, restTop + strip->height());
    EXPECT_LT(comingTop, stripTop - 1);

    // With nothing left to mark it goes back up, fading, as its room closes.
    feed({});
    EXPECT_EQ(board->changesStrip(), nullptr);
    QWidget* leaving = leavingPicture(*board);
    ASSERT_NE(leaving, nullptr);
    EXPECT_TRUE(leaving->isVisible());
    stepMotions(*board, 0.15);
    QApplication::processEvents();
    EXPECT_GT(app::motionLookOf(*leaving).opacity, 0);
    EXPECT_LT(app::motionLookOf(*leaving).offset.y(), 0);
    EXPECT_LT(drawnTop(), stripTop - 1);
    EXPECT_GT(drawnTop(), restTop + 1);
    stepMotions(*board, 1);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(leavingPicture(*board), nullptr);
    EXPECT_EQ(drawnTop(), restTop);
}

TEST_F(ProjectBoardTest, TheDropLineSlidesFromGapToGapOnTheBriskMotion)
{
    QWidget* column = board->columnView(boardBacklog.id);
    auto* line = column->findChild<app::InsertionLine*>();
    ASSERT_NE(line, nullptr);
    const auto over = [&](std::int64_t id, double down) {
        const QRect card = board->cardRect(id);
        return column->mapFrom(board->canvas(), QPoint(card.center().x(), card.top() + int(card.height() * down)));
    };
    const QPoint first = over(1, 0.2);
    const QPoint second = over(2, 0.8);
    std::optional<QRect> before;
    QRect after;
    std::optional<app::MotionLook> moving;
    std::vector<int> lengths;
    QWidget* card = board->cardView(4);
    auto* source = card->findChild<app::TaskDragSource*>();
    ASSERT_NE(source, nullptr);
    source->setRunner([&](QWidget&, std::unique_ptr<QMimeData> data, QPixmap, QPoint) {
        QDragEnterEvent enter(first, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(column, &enter);
        QDragMoveEvent move(first, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(column, &move);
        run();
        QApplication::processEvents();
        if (line->isVisible()) before = line->geometry();
        QDragMoveEvent onward(second, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(column, &onward);
        run();
        after = line->geometry();
        moving = app::motionLookOf(*line);
        lengths = runningDurations(*line);
        QDragLeaveEvent leave;
        QApplication::sendEvent(column, &leave);
    });
    startDrag(*card);
    ASSERT_TRUE(before) << "the line stands in the first gap";
    ASSERT_TRUE(moving);
    // It is drawn where it stood, sliding to the second gap.
    EXPECT_EQ(moving->offset.y(), before->top() - after.top());
    EXPECT_NE(moving->offset.y(), 0);
    EXPECT_EQ(lengths, std::vector<int>{160});
}

TEST_F(ProjectBoardTest, EveryCompleteCardComesAndGoesOnTheStandardMotion)
{
    auto more = tasks;
    TaskSummary old = boardCard(7, boardDone, 1);
    old.completedAt = at("2025-01-01T09:00:00Z");
    more.push_back(old);
    model->store()->storeServerList(more, 17);
    board->setInputs(project, more);
    QApplication::processEvents();
    ASSERT_EQ(board->cardView(7), nullptr) << "only the last week's show";
    board->toggleShowsAllComplete();
    run();
    QApplication::processEvents();
    QWidget* shown = board->cardView(7);
    ASSERT_NE(shown, nullptr);
    const QPointer<QWidget> slot(shown->parentWidget());
    EXPECT_LT(app::motionLookOf(*slot).opacity, 1);
    stepMotions(*slot, 1);
    EXPECT_EQ(app::motionLookOf(*slot), app::MotionLook{});

    board->toggleShowsAllComplete();
    run();
    QApplication::processEvents();
    EXPECT_EQ(board->cardView(7), nullptr);
    // It fades out where it stood, then goes.
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->isVisible());
    const auto lengths = runningDurations(*slot);
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), 180), lengths.end());
    stepMotions(*slot, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(slot);
}

TEST_F(ProjectBoardTest, TheCompleteTogglesLabelCrossFadesAsItGlidesToItsOtherWidth)
{
    TaskSummary old = boardCard(7, boardDone, 1);
    old.completedAt = at("2025-01-01T09:00:00Z");
    struct Case {
        const char* name;
        bool keepsThisWeeksCard;
    };
    for (const Case& column : {Case{"with a card this week", true}, Case{"with none this week", false}}) {
        SCOPED_TRACE(column.name);
        auto shown = tasks;
        if (!column.keepsThisWeeksCard)
            shown.erase(std::remove_if(shown.begin(), shown.end(), [](const TaskSummary& task) { return task.id == 6; }),
                        shown.end());
        shown.push_back(old);
        model->store()->storeServerList(shown, 17);
        // On the test's clock, long after the board arrived, when what changes in it moves.
        QWidget host;
        host.resize(1400, 700);
        app::setMotionExecutor(host, executor);
        board = std::make_unique<app::ProjectBoard>(*model, project, shown, app::ProjectBoard::Actions{}, &host);
        board->resize(1400, 700);
        host.show();
        advance(2s);
        QApplication::processEvents();
        stepMotions(*board, 1);
        auto* toggle = board->findChild<app::StyledButton*>(QStringLiteral("completeToggle"));
        ASSERT_NE(toggle, nullptr);
        for (int turn = 0; turn < 2; ++turn) {
            const int from = toggle->width();
            std::vector<int> widths;
            bool crossFaded = false;
            EXPECT_EQ(watchChange(host, *executor, [&] { board->toggleShowsAllComplete(); run(); },
                                  [&] {
                                      widths.push_back(toggle->width());
                                      crossFaded = crossFaded || app::labelFadeOf(*toggle).has_value();
                                  }),
                      std::vector<std::string>{});
            const int to = toggle->width();
            ASSERT_NE(from, to);
            EXPECT_TRUE(std::any_of(widths.begin(), widths.end(),
                                    [&](int width) { return width > std::min(from, to) && width < std::max(from, to); }));
            EXPECT_TRUE(crossFaded);
        }
        board.reset();
    }
}

// A column that narrows as another comes back: a card whose words take another line grows on the
// column's curve, and only the cards below it move; those above stand where they are.
TEST_F(ProjectBoardTest, ACardThatGrowsAsItsColumnNarrowsMovesOnlyTheCardsBelowIt)
{
    AnimationClock animations{*executor};
    auto cards = tasks;
    for (auto& card : cards) {
        // The tallest card stands first, above the one that grows.
        if (card.id == 1) {
            card.dueOn = CalendarDate{2026, 3, 13};
            card.openBlockerCount = 1;
            card.checklist.done = 1;
            card.checklist.total = 3;
        }
        if (card.id == 3)
            card.title = "A title that takes another line of words whenever its column is made a little narrower";
    }
    model->store()->storeServerList(cards, 17);
    board->setInputs(project, cards);
    // Shorter than the backlog's cards, so that its list has no room to spare below them.
    board->resize(1400, 330);
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReview.id));
    for (int frame = 0; frame < 40; ++frame) playFrame(*executor, animations, 16ms);
    const QRect first = board->cardRect(1);
    const QRect second = board->cardRect(2);
    const int grower = board->cardRect(3).height();

    model->setHiddenColumns(project, app::HiddenColumnsChange::show(boardReview.id));
    bool grew = false;
    for (int frame = 0; frame < 20; ++frame) {
        playFrame(*executor, animations, 16ms);
        SCOPED_TRACE(frame);
        EXPECT_EQ(board->cardRect(1).top(), first.top());
        EXPECT_EQ(board->cardRect(2).top(), second.top());
        EXPECT_GE(board->cardRect(3).top(), board->cardRect(2).bottom());
        grew = grew || board->cardRect(3).height() > grower;
    }
    EXPECT_TRUE(grew) << "the long title takes another line in the narrower column";
}

TEST_F(ProjectBoardTest, AColumnHiddenOrShownFadesWhereItStands)
{
    // On the executor's clock: on real time a slow machine can end the fade before it is looked at.
    AnimationClock animations{*executor};
    const auto runs = [](QObject& root, int length) {
        const auto lengths = runningDurations(root);
        return std::find(lengths.begin(), lengths.end(), length) != lengths.end();
    };
    const QPointer<QWidget> review(board->columnView(boardReview.id));
    ASSERT_TRUE(review);
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReview.id));
    QApplication::processEvents();
    EXPECT_EQ(board->columnView(boardReview.id), nullptr);
    ASSERT_TRUE(review);
    EXPECT_TRUE(review->isVisible());
    EXPECT_TRUE(runs(*review, 180));
    // It stays where it stood while it fades and its room closes, its cards as they were.
    const QRect stood = review->geometry();
    const int cardWidth = board->columnView(boardDoing.id) ? review->findChild<QScrollArea*>()->widget()->width() : 0;
    stepMotions(*review, 0.5);
    QApplication::processEvents();
    EXPECT_EQ(review->x(), stood.x());
    EXPECT_LT(review->width(), stood.width());
    EXPECT_GT(review->width(), 0);
    EXPECT_EQ(review->findChild<QScrollArea*>()->widget()->width(), cardWidth);
    EXPECT_GT(app::motionLookOf(*review).opacity, 0);
    stepMotions(*review, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(review);
    // The hidden stages' strip comes in fading too.
    ASSERT_NE(board->hiddenStrip(), nullptr);
    QWidget* strip = board->hiddenStrip()->parentWidget();
    EXPECT_LT(app::motionLookOf(*strip).opacity, 1);
    stepMotions(*strip, 1);
    const QPointer<QWidget> stripLeaving(strip);

    model->setHiddenColumns(project, app::HiddenColumnsChange::replace({}));
    QApplication::processEvents();
    EXPECT_EQ(board->hiddenStrip(), nullptr);
    ASSERT_TRUE(stripLeaving);
    EXPECT_TRUE(stripLeaving->isVisible());
    EXPECT_TRUE(runs(*stripLeaving, 180));
    auto* shown = board->columnView(boardReview.id);
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(app::motionLookOf(*shown).opacity, 1);
    EXPECT_TRUE(runs(*shown, 180));
    stepMotions(*shown, 1);
    EXPECT_EQ(app::motionLookOf(*shown), app::MotionLook{});
}

TEST_F(ProjectBoardTest, TheColumnsThatStayGlideAsOthersAreHiddenOrShownAndTheRouteFollows)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    QTest::qWait(400);
    stepMotions(*board, 1);
    QApplication::processEvents();
    QWidget* review = board->columnView(boardReview.id);
    QWidget* route = board->canvas()->findChild<app::RouteLine*>();
    ASSERT_NE(route, nullptr);
    const auto hideOrShow = [&](app::HiddenColumnsChange change) {
        const QRect from = review->geometry();
        const int routeFrom = route->width();
        model->setHiddenColumns(project, std::move(change));
        QApplication::processEvents();
        ASSERT_EQ(board->columnView(boardReview.id), review) << "the column that stays is the same view";
        EXPECT_NEAR(review->x(), from.x(), 2) << "it starts where it stood";
        EXPECT_NEAR(route->width(), routeFrom, 2);
        stepMotions(*board, 0.3);
        QApplication::processEvents();
        const QRect halfway = review->geometry();
        const int routeHalfway = route->width();
        stepMotions(*board, 1);
        QApplication::processEvents();
        const QRect to = review->geometry();
        ASSERT_GT(std::abs(from.x() - to.x()), 20);
        ASSERT_GT(std::abs(from.width() - to.width()), 20) << "the columns share the width anew";
        EXPECT_GT(std::abs(halfway.x() - from.x()), 1) << "it glides to its new place";
        EXPECT_GT(std::abs(halfway.x() - to.x()), 1);
        EXPECT_GT(std::abs(halfway.width() - from.width()), 1) << "and to its new width";
        EXPECT_GT(std::abs(halfway.width() - to.width()), 1);
        const int routeTo = route->width();
        ASSERT_GT(std::abs(routeTo - routeFrom), 20) << "the hidden stages' strip takes its room or gives it back";
        EXPECT_GT(std::abs(routeHalfway - routeFrom), 1) << "the route's length follows the columns";
        EXPECT_GT(std::abs(routeHalfway - routeTo), 1);
    };
    hideOrShow(app::HiddenColumnsChange::hide(boardDoing.id));
    hideOrShow(app::HiddenColumnsChange::replace({}));
}

// On a board too narrow for its columns, hiding one gives the hidden stages' strip a little more
// room than the column had, and showing it again takes that back: the row's width, and the board's
// scroll range with it, follows the columns on their curve, never changing in one frame; so does
// the route's line, which the row laid out again at its new width does not put at its end at once.
TEST_F(ProjectBoardTest, TheRowsWidthFollowsTheColumnsAsOneIsHiddenOrShown)
{
    board->resize(800, 700);
    QTest::qWait(400);
    stepMotions(*board, 1);
    QApplication::processEvents();
    QWidget* row = board->canvas();
    auto* route = row->findChild<app::RouteLine*>();
    ASSERT_NE(route, nullptr);
    const auto follows = [](const std::vector<double>& seen, double from, double to) {
        int between = 0;
        for (std::size_t at = 1; at < seen.size(); ++at) {
            EXPECT_LE(std::abs(seen[at] - seen[at - 1]), std::abs(to - from) / 2 + 1) << "frame " << at;
            if (std::abs(seen[at] - from) > 0.5 && std::abs(seen[at] - to) > 0.5) ++between;
        }
        EXPECT_GT(between, 1) << "seen on its way";
    };
    for (const auto& change : {app::HiddenColumnsChange::hide(boardReview.id), app::HiddenColumnsChange::replace({})}) {
        const double from = row->width();
        const double lineFrom = route->shown().length;
        std::vector<double> widths;
        std::vector<double> lengths;
        const auto found = watchChange(*board, *executor, [&] { model->setHiddenColumns(project, change); }, [&] {
            widths.push_back(row->width());
            lengths.push_back(route->shown().length);
        });
        const double to = row->width();
        ASSERT_NE(from, to) << "the strip's room differs from the column's";
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        follows(widths, from, to);
        ASSERT_GT(std::abs(route->shown().length - lineFrom), 20);
        follows(lengths, lineFrom, route->shown().length);
        for (const auto& finding : found) {
            EXPECT_EQ(finding.find("#boardRow ("), std::string::npos) << finding;
            EXPECT_EQ(finding.find("RouteLine"), std::string::npos) << finding;
        }
    }
}

TEST_F(ProjectBoardTest, TheSlimReadyColumnWidensUnderADragOnTheStandardCurve)
{
    QTest::qWait(400);
    stepMotions(*board, 1);
    QWidget* ready = board->columnView(boardReady.id);
    ASSERT_TRUE(static_cast<app::BoardColumn*>(ready)->cards().empty());
    const int slim = ready->width();
    QWidget* review = board->columnView(boardReview.id);
    board->setTargeted(boardReady.id);
    EXPECT_EQ(ready->width(), slim) << "it starts from its slim width";
    const auto lengths = runningDurations(*ready);
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), 180), lengths.end());
    stepMotions(*ready, 0.5);
    QApplication::processEvents();
    const int halfway = ready->width();
    EXPECT_GT(halfway, slim);
    const int reviewHalfway = review->x();
    stepMotions(*ready, 1);
    QApplication::processEvents();
    EXPECT_GT(ready->width(), halfway);
    EXPECT_GT(review->x(), reviewHalfway) << "the columns after it move over as it widens";

    board->setTargeted(std::nullopt);
    stepMotions(*ready, 0.5);
    EXPECT_GT(ready->width(), slim);
    stepMotions(*ready, 1);
    EXPECT_EQ(ready->width(), slim);
}

// As the slim Ready column widens, by a drag over it, the board's focus or a card that lands in
// it, the full columns beside it give up their room on the same curve, and take it back so.
TEST_F(ProjectBoardTest, TheFullColumnsGiveTheSlimColumnItsRoomOnItsCurve)
{
    auto landed = tasks;
    for (auto& task : landed)
        if (task.id == 4) task.stage = boardReady;
    const struct {
        const char* name;
        std::function<void()> widen;
        std::function<void()> narrow;
    } changes[] = {
        {"a drag over it", [&] { board->setTargeted(boardReady.id); }, [&] { board->setTargeted(std::nullopt); }},
        {"the board's focus",
         [&] {
             model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::ready; });
             run();
         },
         [&] { advance(3s); }},
        {"a card that lands", [&] { board->setInputs(project, landed); }, [&] { board->setInputs(project, tasks); }},
    };
    QTest::qWait(400);
    stepMotions(*board, 1);
    QWidget* backlog = board->columnView(boardBacklog.id);
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const int full = backlog->width();
        std::vector<int> widths;
        const auto seen = [&] { widths.push_back(backlog->width()); };
        EXPECT_EQ(watchChange(*board, *executor, change.widen, seen), std::vector<std::string>{});
        ASSERT_GT(widths.size(), 3u);
        const int narrowed = widths.back();
        EXPECT_LT(narrowed, full);
        EXPECT_TRUE(std::any_of(widths.begin(), widths.end(), [&](int width) { return width > narrowed && width < full; }))
            << "it narrows on the way";
        EXPECT_EQ(watchChange(*board, *executor, change.narrow), std::vector<std::string>{});
        EXPECT_EQ(backlog->width(), full);
    }
}

TEST_F(ProjectBoardTest, TheCardsUnderAHoldNoticeGlideAsItComesAndGoes)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    QTest::qWait(400);
    stepMotions(*board, 1);
    QApplication::processEvents();
    QWidget* below = board->cardView(2)->parentWidget();
    const auto drawnTop = [&] { return below->y() + app::motionLookOf(*below).offset.y(); };
    const double restTop = drawnTop();
    app::HoldNotice notice;
    notice.id = "n1";
    notice.taskId = 1;
    notice.title = "Not moved";
    notice.detail = "Not now.";
    model->setInjectedHold(notice);
    QApplication::processEvents();
    ASSERT_NE(board->holdCallout(), nullptr);
    const double heldTop = below->y();
    ASSERT_GT(heldTop, restTop + 8) << "the card below makes room";
    EXPECT_EQ(drawnTop(), restTop) << "it is drawn where it stood";
    stepMotions(*board, 0.5);
    EXPECT_GT(drawnTop(), restTop + 1);
    EXPECT_LT(drawnTop(), heldTop - 1);
    stepMotions(*board, 1);
    QApplication::processEvents();
    EXPECT_EQ(drawnTop(), heldTop);

    // Going, the notice fades where it stood while its room closes on the curve: its foot and the
    // card under it go up together, the notice seen whole until its room closes on it. The column
    // is laid out once, as it goes; the frames move pictures and offsets.
    QWidget* slot = board->cardView(1)->parentWidget();
    const QRect stood(board->holdCallout()->mapTo(board.get(), QPoint(0, 0)), board->holdCallout()->size());
    const int gap = below->y() - (slot->y() + slot->height());
    EventCount layouts(QEvent::LayoutRequest, {below->parentWidget()});
    board->dismissHold("n1");
    QApplication::processEvents();
    EXPECT_EQ(board->holdCallout(), nullptr);
    QPointer<QWidget> going = leavingPicture(*board);
    ASSERT_TRUE(going) << "the notice fades where it stood";
    EXPECT_EQ(QRect(going->mapTo(board.get(), QPoint(0, 0)), going->size()), stood);
    EXPECT_EQ(below->y(), restTop) << "the card below is laid out at its place at once";
    EXPECT_EQ(drawnTop(), heldTop) << "and drawn where it was";
    const int laidOut = layouts.count;
    const double room = heldTop - restTop;
    for (const double fraction : {0.1, 0.3}) {
        stepMotions(*board, fraction);
        QApplication::processEvents();
        ASSERT_TRUE(going);
        const double eased = Tokens::Motion::easeOutStrong.value(fraction);
        EXPECT_NEAR(app::motionLookOf(*going).opacity, 1 - eased, 0.02) << fraction;
        EXPECT_NEAR(app::motionLookOf(*going).offset.y(), -6 * eased, 0.1) << "going back up, " << fraction;
        const int foot = going->mapTo(below->parentWidget(), QPoint(0, going->height())).y();
        EXPECT_NEAR(foot, stood.height() + going->mapTo(below->parentWidget(), QPoint(0, 0)).y() - room * eased, 1)
            << "the room closes on the curve, " << fraction;
        EXPECT_NEAR(drawnTop(), foot + gap, 1) << "the card below goes with the notice's foot, " << fraction;
    }
    EXPECT_EQ(layouts.count, laidOut) << "no frame lays the column out";
    EXPECT_TRUE(goneAfterMotions(*board, going));
    QApplication::processEvents();
    EXPECT_EQ(drawnTop(), restTop);
    EXPECT_EQ(below->y(), restTop);
}

// In a column whose cards run past its view the list grows with the notice: the cards below are
// measured where the grown list places them, so they glide there rather than jump once it has grown.
TEST_F(ProjectBoardTest, TheCardsUnderAHoldNoticeGlideInAColumnTallerThanItsView)
{
    board->resize(1400, 260);
    {
        AnimationClock animations{*executor};
        QTest::qWait(400);
        stepMotions(*board, 1);
        QApplication::processEvents();
    }
    ASSERT_NE(board->cardView(2), nullptr);
    QWidget* below = board->cardView(2)->parentWidget();
    const auto* list = qobject_cast<QScrollArea*>(below->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->widget()->height(), list->viewport()->height()) << "the column's cards run past its view";
    const auto drawnTop = [&] { return below->y() + app::motionLookOf(*below).offset.y(); };
    const double restTop = drawnTop();
    app::HoldNotice notice;
    notice.id = "n1";
    notice.taskId = 1;
    notice.title = "Not moved";
    notice.detail = "Not now.";
    std::vector<double> tops;
    EXPECT_EQ(watchChange(*board, *executor, [&] { model->setInjectedHold(notice); }, [&] { tops.push_back(drawnTop()); }),
              std::vector<std::string>{});
    ASSERT_NE(board->holdCallout(), nullptr);
    const double heldTop = tops.back();
    EXPECT_GT(heldTop, restTop + 8) << "the card below made room";
    EXPECT_TRUE(std::any_of(tops.begin(), tops.end(), [&](double top) { return top > restTop + 1 && top < heldTop - 1; }))
        << "the card below glides there";
}

// A readiness approval that answers with another notice shows it in the same callout: its words
// cross-fade while its room follows on the curve, the cards below gliding with the slot's edge.
TEST_F(ProjectBoardTest, ANoticeThatTakesAnothersPlaceCrossFadesAsTheCardsBelowGlide)
{
    QWidget* below = board->cardView(2)->parentWidget();
    const auto drawnTop = [&] { return below->y() + app::motionLookOf(*below).offset.y(); };
    app::HoldNotice notice;
    notice.id = "n1";
    notice.taskId = 1;
    notice.title = "Not moved";
    notice.detail = "Not now.";
    model->setInjectedHold(notice);
    {
        AnimationClock animations{*executor};
        QTest::qWait(400);
        stepMotions(*board, 1);
        QApplication::processEvents();
    }
    const QPointer<app::HoldCallout> callout = board->holdCallout();
    ASSERT_TRUE(callout);
    const double heldTop = drawnTop();
    notice.id = "n2";
    notice.title = "Approved, still not moved";
    notice.detail = "The readiness is approved, but a prerequisite of this Task is not done yet, so it stays here.";
    // The column is laid out as the words change, or as their frame has grown, not on each frame.
    EventCount layouts(QEvent::LayoutRequest, {below->parentWidget()});
    std::vector<double> tops;
    std::vector<int> laidOut;
    const auto seen = [&] {
        tops.push_back(drawnTop());
        laidOut.push_back(layouts.count);
    };
    EXPECT_EQ(watchChange(*board, *executor, [&] { model->setInjectedHold(notice); }, seen), std::vector<std::string>{});
    EXPECT_EQ(board->holdCallout(), callout.data()) << "the same callout shows it";
    const double grownTop = tops.back();
    EXPECT_GT(grownTop, heldTop + 8) << "the card below made room for the longer words";
    EXPECT_TRUE(std::any_of(tops.begin(), tops.end(), [&](double top) { return top > heldTop + 1 && top < grownTop - 1; }))
        << "the card below glides there";
    ASSERT_GT(laidOut.size(), 6u);
    EXPECT_LE(laidOut.back() - laidOut[1], 1) << "laid out " << laidOut.back() - laidOut[1] << " times in "
                                               << laidOut.size() - 2 << " frames";
}

TEST_F(ProjectBoardTest, ACaptureCardFadesInAndOutAsTheCardsBelowItGlide)
{
    project.newTaskPlacement = NewTaskPlacement::top;
    model->store()->storeProjectDetail(project);
    board->setInputs(project, tasks);
    QTest::qWait(400);
    stepMotions(*board, 1);
    QApplication::processEvents();
    QWidget* below = board->cardView(1)->parentWidget();
    const auto drawnTop = [&] { return below->y() + app::motionLookOf(*below).offset.y(); };
    const double restTop = drawnTop();
    NewTask task;
    task.title = "Sand the railings";
    const std::string id = model->store()->captureTask(task, 17);
    run();
    QPointer<app::CaptureCard> capture;
    for (QWidget* shown : board->columnView(boardBacklog.id)->cards())
        if (auto* card = dynamic_cast<app::CaptureCard*>(shown)) capture = card;
    ASSERT_TRUE(capture);
    EXPECT_LT(app::motionLookOf(*capture).opacity, 1) << "it fades in where it lands";
    EXPECT_GT(below->y(), restTop);
    EXPECT_LT(drawnTop(), below->y() - 1) << "the card under it is drawn from where it stood";
    stepMotions(*board, 0.5);
    EXPECT_GT(app::motionLookOf(*capture).opacity, 0);
    EXPECT_GT(drawnTop(), restTop + 1);
    stepMotions(*board, 1);
    EXPECT_EQ(app::motionLookOf(*capture), app::MotionLook{});
    const double capturedTop = below->y();

    while (transport->heldCount() > 0) transport->failAt(0, std::make_exception_ptr(TransportError("offline")));
    advance(1min);
    model->store()->discardCapture(id);
    run();
    ASSERT_TRUE(capture) << "it fades out where it stood";
    EXPECT_TRUE(capture->isVisible());
    EXPECT_EQ(below->y(), restTop);
    EXPECT_GT(drawnTop(), restTop + 1);
    stepMotions(*board, 0.5);
    EXPECT_GT(app::motionLookOf(*capture).opacity, 0);
    EXPECT_LT(app::motionLookOf(*capture).opacity, 1);
    EXPECT_LT(drawnTop(), capturedTop - 1);
    stepMotions(*board, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(capture);
    EXPECT_EQ(drawnTop(), restTop);
}

// A capture not captured opens the room of why on the change's curve, and closes it so when it is
// sent again: the capture's frame and the cards below it follow, seen from one frame to the next.
TEST_F(ProjectBoardTest, ACapturesFailureOpensAndClosesItsRoomAsTheCardsBelowGlide)
{
    project.newTaskPlacement = NewTaskPlacement::top;
    model->store()->storeProjectDetail(project);
    board->setInputs(project, tasks);
    NewTask task;
    task.title = "Sand the railings";
    const std::string id = model->store()->captureTask(task, 17);
    run();
    QTest::qWait(400);
    stepMotions(*board, 1);
    QApplication::processEvents();
    QWidget* below = board->cardView(1)->parentWidget();
    const int restTop = below->y();

    EXPECT_EQ(watchChange(*board, *executor, [&] { advance(model->store()->captureTimings().noAnswerAfter); }),
              std::vector<std::string>{});
    EXPECT_GT(below->y(), restTop) << "the card below made room for why";
    app::CaptureCard* card = nullptr;
    for (QWidget* shown : board->columnView(boardBacklog.id)->cards())
        if (auto* capture = dynamic_cast<app::CaptureCard*>(shown)) card = capture;
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->content().failure);
    EXPECT_EQ(watchChange(*board, *executor, [&] { card->retryButton()->click(); }), std::vector<std::string>{});
    EXPECT_EQ(below->y(), restTop);

    while (transport->heldCount() > 0) transport->failAt(0, std::make_exception_ptr(TransportError("offline")));
    advance(1min);
    model->store()->discardCapture(id);
}

TEST_F(ProjectBoardTest, AHiddenStagesPeekCardsOfferNoReviewAndShowNoSelectionOrChange)
{
    // Task 5 in Review: selected, waiting on the user's review, and changed since last seen.
    click(5, Qt::ControlModifier);
    ASSERT_TRUE(board->viewState().selection.ids.contains(5));
    InboxItem review;
    review.key = "review-5";
    review.kind = InboxKind::review;
    review.project.id = 17;
    review.task = TaskReference{5, "KV-5", "Five"};
    Inbox inbox;
    inbox.items = {review};
    model->store()->setReceivedInbox(inbox);
    BoardChange change;
    change.taskId = 5;
    change.word = BoardChangeWord::moved;
    change.occurredAt = at("2026-03-04T00:00:00Z");
    model->store()->editBoardChanges([&](IdTable<BoardChanges>& feeds) {
        feeds.insert_or_assign(17, BoardChanges(at("2026-03-05T00:00:00Z"), at("2026-03-01T00:00:00Z"), {change}));
    });
    run();
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReview.id));
    QApplication::processEvents();
    ASSERT_NE(board->hiddenStrip(), nullptr);
    auto* row = board->hiddenStrip()->rows().front();
    row->click();
    run();
    ASSERT_NE(row->peek(), nullptr);
    app::TaskCard* card = nullptr;
    for (QWidget* shown : row->peek()->findChildren<QWidget*>())
        if (!card) card = dynamic_cast<app::TaskCard*>(shown);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->inputs().task.id, 5);
    EXPECT_FALSE(card->inputs().offersReview);
    EXPECT_FALSE(card->inputs().isSelected);
    EXPECT_FALSE(card->inputs().isDragPreview);
    EXPECT_FALSE(card->inputs().change);
    EXPECT_FALSE(card->inputs().changeLanded);
    row->peek()->hide();
    run();
}

// "Show column" pressed in a hidden stage's peek puts the keyboard on the column it brings back,
// where the row it went back to left the strip and the focus landed wherever Qt put it.
TEST_F(ProjectBoardTest, ShowColumnInThePeekPutsTheKeyboardOnTheColumnItBringsBack)
{
    AnimationClock animations{*executor};
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    model->setHiddenColumns(project, app::HiddenColumnsChange::replace({boardReady.id, boardReview.id}));
    QApplication::processEvents();
    // An empty column and one with a card: the keyboard lands on the first of its stops, its list.
    for (const Stage& shown : {boardReady, boardReview}) {
        SCOPED_TRACE(shown.name);
        ASSERT_NE(board->hiddenStrip(), nullptr);
        app::HiddenRow* row = nullptr;
        for (auto* listed : board->hiddenStrip()->rows())
            if (listed->row().stage.id == shown.id) row = listed;
        ASSERT_NE(row, nullptr);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        run();
        ASSERT_NE(row->peek(), nullptr);
        auto* showColumn = row->peek()->findChild<QAbstractButton*>(QStringLiteral("peekShowColumn"));
        ASSERT_NE(showColumn, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), showColumn);
        QTest::keyClick(showColumn, Qt::Key_Space);
        run();
        // The row leaves, and the peek it holds with it; the board's window has the keyboard back.
        expectKeyboardInShownColumn(shown.id);
    }
}

// "Show all columns" pressed from the keyboard puts it on the first column it brings back, where
// the strip left with the button the keyboard was on and the keyboard was on nothing; under Reduce
// Motion once the strip has faded and the column comes.
TEST_F(ProjectBoardTest, ShowAllColumnsPutsTheKeyboardOnTheFirstColumnItBringsBack)
{
    AnimationClock animations{*executor};
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        model->setHiddenColumns(project, app::HiddenColumnsChange::replace({boardReady.id, boardReview.id}));
        QApplication::processEvents();
        stepMotions(*board, 1);
        ASSERT_NE(board->hiddenStrip(), nullptr);
        QAbstractButton& showAll = board->hiddenStrip()->showAllButton();
        showAll.setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), &showAll);
        QTest::keyClick(&showAll, Qt::Key_Space);
        run();
        if (reduced) stepMotions(*board, 1);
        expectKeyboardInShownColumn(boardReady.id);
    }
}

TEST_F(ProjectBoardTest, AHiddenStageTakesADroppedCard)
{
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReview.id));
    QApplication::processEvents();
    auto* strip = board->hiddenStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->rows().size(), 1u);
    auto* row = strip->rows().front();
    EXPECT_EQ(row->row().stage, boardReview);
    dragCard(4, *row, row->rect().center());
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::put, "tasks/4/stage", 200, boardTaskAnswer(tasks[3], boardReview)));
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"KV-4 moved to Review."}));
    // Showing the stage again takes the strip away.
    strip->showAllButton().click();
    run();
    QApplication::processEvents();
    EXPECT_EQ(board->hiddenStrip(), nullptr);
    EXPECT_NE(board->columnView(boardReview.id), nullptr);
}

TEST_F(ProjectBoardTest, ANewCaptureShowsAsACardInTheFirstBacklogColumnWhichScrollsIntoView)
{
    board->resize(500, 700);
    QApplication::processEvents();
    auto* across = board->scrollArea()->horizontalScrollBar();
    across->setValue(across->maximum());
    ASSERT_GT(across->value(), 0);
    NewTask task;
    task.title = "Sand the railings";
    const std::string id = model->store()->captureTask(task, 17);
    run();
    // It glides there on the standard motion rather than jumping.
    const int from = across->value();
    EXPECT_EQ(from, across->maximum());
    test::stepMotions(*board, 0.3);
    EXPECT_LT(across->value(), from);
    EXPECT_GT(across->value(), 40);
    test::stepMotions(*board, 1);
    EXPECT_LT(across->value(), 40);
    // A moment later the column's list is brought to where the capture shows.
    advance(60ms);
    auto* backlog = board->columnView(boardBacklog.id);
    ASSERT_NE(backlog, nullptr);
    const auto cards = backlog->cards();
    const auto capture = std::find_if(cards.begin(), cards.end(), [](QWidget* card) {
        return dynamic_cast<app::CaptureCard*>(card) != nullptr;
    });
    ASSERT_NE(capture, cards.end());
    EXPECT_EQ(static_cast<app::CaptureCard*>(*capture)->content().title, "Sand the railings");
    // Scrolling back by hand stays: only a new capture scrolls.
    across->setValue(across->maximum());
    // The capture's request (and the board's own loads) end unanswered.
    while (transport->heldCount() > 0) transport->failAt(0, std::make_exception_ptr(TransportError("offline")));
    run();
    // The capture's wait for an answer runs out.
    advance(1min);
    model->store()->discardCapture(id);
    run();
    EXPECT_EQ(across->value(), across->maximum());
}

TEST_F(ProjectBoardTest, ACapturesRetryWaitsForTheCreateStillOnItsWay)
{
    NewTask task;
    task.title = "Sand the railings";
    const std::string id = model->store()->captureTask(task, 17);
    run();
    // No answer in time; the request itself is still held.
    advance(model->store()->captureTimings().noAnswerAfter);
    auto* backlog = board->columnView(boardBacklog.id);
    ASSERT_NE(backlog, nullptr);
    app::CaptureCard* card = nullptr;
    for (QWidget* shown : backlog->cards())
        if (auto* capture = dynamic_cast<app::CaptureCard*>(shown)) card = capture;
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->retryButton(), nullptr);
    ASSERT_TRUE(card->content().offersRetry);
    card->retryButton()->click();
    run();
    EXPECT_EQ(sent(HTTPMethod::post, "projects/17/tasks"), 1u);
    // The request fails and the retry's own wait runs out.
    while (transport->heldCount() > 0) transport->failAt(0, std::make_exception_ptr(TransportError("offline")));
    advance(1min);
    model->store()->discardCapture(id);
}

TEST_F(ProjectBoardTest, ALongColumnBuildsOnlyTheCardsNearWhatItShowsAndFollowsItsScroll)
{
    const auto many = showLongBacklog();
    const auto built = [&] { return builtCards(many); };
    EXPECT_GT(built(), 0u);
    run();
    QApplication::processEvents();
    // The view and a margin below it, not the whole column.
    EXPECT_LT(built(), many.size() / 2);
    const QRect firstTop = board->cardRect(many.front().id);
    ASSERT_FALSE(firstTop.isEmpty());

    auto* list = board->columnView(boardBacklog.id)->list().verticalScrollBar();
    const auto inOrder = [&] {
        int last = INT_MIN;
        for (const auto& task : many) {
            const QRect rect = board->cardRect(task.id);
            if (rect.isEmpty()) continue;
            if (rect.top() <= last) return false;
            last = rect.top();
        }
        return true;
    };
    // Down to the end, a screen at a time, as a wheel would.
    for (int step = 0; step < 200 && !board->cardView(many.back().id); ++step) {
        list->setValue(list->value() + 300);
        run();
        QApplication::processEvents();
        ASSERT_TRUE(inOrder()) << step;
    }
    ASSERT_NE(board->cardView(many.back().id), nullptr);
    EXPECT_EQ(board->cardView(many.front().id), nullptr);
    EXPECT_LT(built(), many.size() / 2);

    // Back at the top, the cards stand where they first stood: the room kept for them is theirs.
    list->setValue(0);
    run();
    QApplication::processEvents();
    EXPECT_EQ(board->cardRect(many.front().id), firstTop);
    EXPECT_EQ(board->cardView(many.back().id), nullptr);
    EXPECT_TRUE(inOrder());
}

TEST_F(ProjectBoardTest, OnItsArrivalTheBoardBuildsItsFirstScreenAFewCardsOfEachColumnAPass)
{
    const auto many = showLongBacklog();
    run();
    QApplication::processEvents();
    const std::size_t firstScreen = builtCards(many);
    ASSERT_GT(firstScreen, 6u);

    // A board arriving anew, on a motion clock that stays within its arrival, before the passes
    // it leaves for later have run: its first pass built two cards of the column.
    QWidget host;
    host.resize(1400, 700);
    app::setMotionExecutor(host, executor);
    board = std::make_unique<app::ProjectBoard>(*model, project, many, app::ProjectBoard::Actions{}, &host);
    board->resize(1400, 700);
    host.show();
    EXPECT_EQ(builtCards(many), 2u);
    for (std::int64_t id : {1, 2}) EXPECT_NE(board->cardView(id)->parentWidget()->graphicsEffect(), nullptr) << id;
    // The passes that follow build the rest of the first screen, in order, each card entering.
    run();
    QApplication::processEvents();
    EXPECT_EQ(builtCards(many), firstScreen);
    int last = INT_MIN;
    for (std::size_t index = 0; index < firstScreen; ++index) {
        const QRect rect = board->cardRect(many[index].id);
        ASSERT_FALSE(rect.isEmpty()) << index;
        EXPECT_GT(rect.top(), last) << index;
        last = rect.top();
        EXPECT_NE(board->cardView(many[index].id)->parentWidget()->graphicsEffect(), nullptr) << index;
    }
    // The host's child: it goes before the host does.
    board.reset();
}

TEST_F(ProjectBoardTest, ACardThatChangesHeightWhileTheBoardArrivesGrowsOnItsCurveAndTheCardsBelowGlide)
{
    auto many = showLongBacklog();
    run();
    QApplication::processEvents();
    // Arriving anew, on a motion clock that stays within its arrival.
    QWidget host;
    host.resize(1400, 700);
    app::setMotionExecutor(host, executor);
    board = std::make_unique<app::ProjectBoard>(*model, project, many, app::ProjectBoard::Actions{}, &host);
    board->resize(1400, 700);
    host.show();
    run();
    QApplication::processEvents();
    // The first cards' entrances are over; the board still arrives.
    stepMotions(*board, 1);
    const QPointer<app::TaskCard> card = dynamic_cast<app::TaskCard*>(board->cardView(1));
    ASSERT_TRUE(card);
    QWidget* below = board->cardView(2)->parentWidget();
    ASSERT_EQ(below->graphicsEffect(), nullptr);
    const int restHeight = card->parentWidget()->height();
    const int belowTop = below->y();

    many[0].processing = true;
    board->setInputs(project, many);
    ASSERT_EQ(board->cardView(1), card.data());
    const int grownHeight = card->parentWidget()->minimumHeight();
    ASSERT_GT(grownHeight, restHeight);
    stepMotions(*board, 0.5);
    ASSERT_TRUE(card->shownHeight()) << "the frame grows rather than jumping";
    EXPECT_GT(*card->shownHeight(), restHeight);
    EXPECT_LT(*card->shownHeight(), grownHeight);
    // The card below is laid out at its new place and drawn on its way there from its old one.
    ASSERT_NE(below->graphicsEffect(), nullptr) << "the card below glides down with it";
    const double drawnTop = below->y() + app::motionLookOf(*below).offset.y();
    EXPECT_GT(drawnTop, belowTop);
    EXPECT_LT(drawnTop, belowTop + (grownHeight - restHeight));
    stepMotions(*board, 1);
    EXPECT_FALSE(card->shownHeight());
    EXPECT_EQ(below->y(), belowTop + (grownHeight - restHeight));
    board.reset();
}

// The card below is still rising in as the one above it grows: it rises on, on its own entrance,
// and the glide that carries it to its new place is drawn over it, from where it is drawn.
TEST_F(ProjectBoardTest, ACardStillComingInIsCarriedToItsNewPlaceAsTheCardAboveItGrows)
{
    auto many = showLongBacklog();
    run();
    QApplication::processEvents();
    AnimationClock animations{*executor};
    QWidget host;
    host.resize(1400, 700);
    app::setMotionExecutor(host, executor);
    board = std::make_unique<app::ProjectBoard>(*model, project, many, app::ProjectBoard::Actions{}, &host);
    board->resize(1400, 700);
    host.show();
    run();
    QApplication::processEvents();
    const QPointer<app::TaskCard> card = dynamic_cast<app::TaskCard*>(board->cardView(1));
    ASSERT_TRUE(card);
    QWidget* below = board->cardView(2)->parentWidget();
    stepLookChanges(*below, 0.5);
    ASSERT_TRUE(app::comesIn(*below));
    const app::MotionLook rising = app::motionLookOf(*below);
    ASSERT_GT(rising.opacity, 0.05);
    ASSERT_LT(rising.opacity, 0.95);
    ASSERT_GT(rising.offset.y(), 0.5) << "it is still rising";
    const auto drawnTop = [&] { return below->y() + app::motionLookOf(*below).offset.y(); };
    const double wasDrawnAt = drawnTop();
    const int belowTop = below->y();
    const int restHeight = card->parentWidget()->height();

    many[0].processing = true;
    board->setInputs(project, many);
    ASSERT_EQ(board->cardView(1), card.data());
    const int grew = card->parentWidget()->minimumHeight() - restHeight;
    ASSERT_GT(grew, 4);
    EXPECT_EQ(below->y(), belowTop + grew) << "it is laid out at its new place";
    EXPECT_NEAR(drawnTop(), wasDrawnAt, 0.5) << "and drawn where it was";
    EXPECT_TRUE(app::comesIn(*below)) << "its entrance goes on";
    EXPECT_NEAR(app::motionLookOf(*below).opacity, rising.opacity, 1e-6);
    // Frame by frame it goes down with the card above's edge and lands at its place.
    std::vector<double> tops{wasDrawnAt, drawnTop()};
    for (int frame = 0; frame < 40; ++frame) {
        executor->advance(std::chrono::milliseconds(16));
        animations.advance();
        QApplication::processEvents();
        tops.push_back(drawnTop());
    }
    EXPECT_TRUE(glidesAlong(tops));
    EXPECT_EQ(tops.back(), belowTop + grew);
    EXPECT_EQ(app::motionLookOf(*below), app::MotionLook{});
    board.reset();
}

TEST_F(ProjectBoardTest, ScrollingBackOverCardsNeverBuiltKeepsTheCardsInViewStill)
{
    // Cards of two heights: the room kept for one not built yet is only a guess.
    std::vector<TaskSummary> many;
    for (std::int64_t id = 1; id <= 90; ++id) {
        many.push_back(boardCard(id, boardBacklog, id));
        if (id % 3 == 0) many.back().title = "A title long enough to wrap over a second and a third line of its card";
    }
    model->store()->storeServerList(many, 17);
    board->setInputs(project, many);
    run();
    QApplication::processEvents();
    auto* list = board->columnView(boardBacklog.id)->list().verticalScrollBar();
    // Straight to the end, past every card between.
    for (int step = 0; step < 20 && !board->cardView(many.back().id); ++step) {
        list->setValue(list->maximum());
        run();
        QApplication::processEvents();
    }
    ASSERT_NE(board->cardView(many.back().id), nullptr);
    for (int step = 0; step < 12; ++step) {
        list->setValue(list->value() - 250);
        QApplication::processEvents();
        // The card at the top of the view, and where it stands in it.
        std::int64_t topId = 0;
        int offset = 0;
        for (const auto& task : many) {
            const QRect rect = board->cardRect(task.id);
            if (rect.isEmpty()) continue;
            const int inView = board->cardView(task.id)->parentWidget()->y() - list->value();
            if (inView >= 0) {
                topId = task.id;
                offset = inView;
                break;
            }
        }
        ASSERT_NE(topId, 0) << step;
        run();
        QApplication::processEvents();
        ASSERT_NE(board->cardView(topId), nullptr) << step;
        EXPECT_EQ(board->cardView(topId)->parentWidget()->y() - list->value(), offset) << step;
    }
}

TEST_F(ProjectBoardTest, ACardDroppedFarDownALongColumnIsPlacedAmongTheCardsThere)
{
    const auto many = showLongBacklog();
    run();
    QApplication::processEvents();
    auto* backlog = board->columnView(boardBacklog.id);
    auto* list = backlog->list().verticalScrollBar();
    for (int step = 0; step < 200 && !board->cardView(many.back().id); ++step) {
        list->setValue(list->value() + 300);
        run();
        QApplication::processEvents();
    }
    ASSERT_NE(board->cardView(many.back().id), nullptr);
    // The last card, dropped just below the middle of the card two above it.
    const std::int64_t above = many[many.size() - 3].id;
    ASSERT_FALSE(board->cardRect(above).isEmpty());
    const QPoint at = backlog->mapFrom(board->canvas(), board->cardRect(above).center() + QPoint(0, 4));
    dragCard(many.back().id, *backlog, at);
    run();
    const auto placed = transport->requests(HTTPMethod::patch, "tasks/" + std::to_string(many.back().id) + "/priority");
    ASSERT_EQ(placed.size(), 1u);
    const std::string body = placed.front().body.value_or(std::string());
    const std::int64_t below = many[many.size() - 2].id;
    EXPECT_TRUE(body == "{\"before_task_id\":" + std::to_string(below) + "}" ||
                body == "{\"after_task_id\":" + std::to_string(above) + "}")
        << body;
}

TEST_F(ProjectBoardTest, AHiddenBoardBuildsNoMoreCardsUntilShownAndAHeightChangeWorksNothingOut)
{
    const auto many = showLongBacklog();
    QApplication::processEvents();
    const auto built = [&] { return builtCards(many); };
    const std::size_t firstScreen = built();
    ASSERT_LT(firstScreen, many.size());
    board->hide();
    // A scroll while hidden builds nothing for where it went.
    auto* list = board->columnView(boardBacklog.id)->list().verticalScrollBar();
    list->setValue(list->maximum());
    ASSERT_GT(list->value(), 0);
    run();
    QApplication::processEvents();
    EXPECT_EQ(built(), firstScreen);
    EXPECT_EQ(board->cardView(many.back().id), nullptr);
    board->show();
    // Shown, the board builds where the list stands in a later turn, which a loaded machine can
    // leave for longer than one.
    for (int turn = 0; turn < 100 && !board->cardView(many.back().id); ++turn) {
        run();
        QTest::qWait(10);
    }
    EXPECT_NE(board->cardView(many.back().id), nullptr);
    EXPECT_LT(built(), many.size());

    int passes = 0;
    QObject::connect(board.get(), &app::ProjectBoard::boardChanged, [&passes] { ++passes; });
    board->resize(1400, 500);
    QApplication::processEvents();
    EXPECT_EQ(passes, 0);
    const QRect before = board->columnRect(boardBacklog.id);
    board->resize(1100, 500);
    QApplication::processEvents();
    EXPECT_EQ(passes, 1);
    EXPECT_LT(board->columnRect(boardBacklog.id).width(), before.width());
}

TEST_F(ProjectBoardTest, ACardThatChangesStageOnScreenFliesToItsNewColumn)
{
    QApplication::processEvents();
    const QRect before = board->cardRect(4);
    auto moved = tasks;
    moved[3].stage = boardReview;
    model->store()->storeServerList(moved, 17);
    board->setInputs(project, moved);
    // The copy lifts where the card was; the card in its new column waits unseen.
    EXPECT_TRUE(board->flights().isFlying(4));
    QWidget* copy = board->flightLayer().card(4);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(board->columnRect(boardDoing.id).intersects(copy->geometry()));
    ASSERT_NE(board->cardView(4), nullptr);
    EXPECT_NE(board->cardView(4)->graphicsEffect(), nullptr);
    EXPECT_TRUE(board->columnRect(boardReview.id).contains(board->cardRect(4).center()));
    EXPECT_NE(board->cardRect(4).topLeft(), before.topLeft());

    QApplication::processEvents();
    advance(16ms);
    EXPECT_TRUE(board->flights().isFlying(4));
    advance(1s);
    QApplication::processEvents();
    EXPECT_FALSE(board->flights().isFlying(4));
    EXPECT_EQ(board->flightLayer().card(4), nullptr);
    EXPECT_EQ(board->cardView(4)->graphicsEffect(), nullptr);
}

// A second move of a card while its copy glides to the card's new place goes on from where the copy
// is drawn: one that flies carries the copy on from there to the card's place now, one that does
// not fades the copy out where it stands. Nothing jumps, and nothing vanishes at once.
TEST_F(ProjectBoardTest, ASecondMoveWhileACardLandsGoesOnFromWhereItsCopyIsDrawn)
{
    AnimationClock animations{*executor};
    const auto frame = [&] {
        playFrame(*executor, animations, 16ms);
        run();
    };
    struct SecondMove {
        const char* name;
        std::function<void(std::vector<TaskSummary>&)> change;
        // The column the card flies on to; none where the move does not fly.
        std::optional<Stage> fliesTo;
    };
    const SecondMove moves[] = {
        {"above the card it landed under", [](auto& list) { list[0].position = -1; }, boardDoing},
        {"on to another column", [](auto& list) { list[0].stage = boardReview; }, boardReview},
        {"into the complete column",
         [](auto& list) {
             list[0].stage = boardDone;
             list[0].completedAt = at("2026-03-04T10:00:00Z");
         },
         std::nullopt},
        {"into a hidden stage", [](auto& list) { list[0].stage = boardReady; }, std::nullopt},
        {"off the board", [](auto& list) { list.erase(list.begin()); }, std::nullopt},
    };
    const auto place = [&](const std::vector<TaskSummary>& shown) {
        model->store()->storeServerList(shown, 17);
        board->setInputs(project, shown);
    };
    // Past the board's arrival, whose window is on the real clock.
    QTest::qWait(400);
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReady.id));
    for (const SecondMove& move : moves) {
        SCOPED_TRACE(move.name);
        place(tasks);
        for (int played = 0; played < 30; ++played) frame();
        stepMotions(*board, 1);
        QApplication::processEvents();
        ASSERT_FALSE(board->flights().isFlying(1));
        // Task 1 flies from the backlog to below Task 4 and is seen half way there.
        auto shown = tasks;
        shown[0].stage = boardDoing;
        shown[0].position = 1;
        place(shown);
        ASSERT_TRUE(board->flights().isFlying(1));
        for (int played = 0; played < 5; ++played) frame();
        QWidget* copy = board->flightLayer().card(1);
        ASSERT_NE(copy, nullptr);
        const QPoint drawn = copy->pos();
        const auto landing = board->flights().frame(1, boardDoing.id);
        ASSERT_TRUE(landing);
        ASSERT_GT((landing->topLeft() - QPointF(drawn)).manhattanLength(), 20) << "still on its way";

        move.change(shown);
        place(shown);
        if (!move.fliesTo) {
            EXPECT_FALSE(board->flights().isFlying(1));
            EXPECT_EQ(board->flightLayer().card(1), nullptr);
            const QPointer<QWidget> going = leavingPicture(board->flightLayer());
            EXPECT_TRUE(going) << "the copy fades where it stands";
            if (!going) continue;
            EXPECT_EQ(going->pos(), drawn);
            EXPECT_GT(app::motionLookOf(*going).opacity, 0.9);
            EXPECT_TRUE(goneAfterMotions(board->flightLayer(), going));
            continue;
        }
        ASSERT_NE(board->flightLayer().card(1), nullptr);
        EXPECT_EQ(board->flightLayer().card(1)->pos(), drawn) << "it goes on from where it is drawn";
        std::vector<double> xs{double(drawn.x())};
        std::vector<double> ys{double(drawn.y())};
        for (int played = 0; played < 60 && board->flights().isFlying(1); ++played) {
            frame();
            if (QWidget* flying = board->flightLayer().card(1)) {
                xs.push_back(flying->x());
                ys.push_back(flying->y());
            }
        }
        EXPECT_FALSE(board->flights().isFlying(1));
        EXPECT_EQ(board->flightLayer().card(1), nullptr);
        // Its last frame in the air is the card's place now, which the card then shows at.
        const QRect card = board->cardRect(1);
        EXPECT_TRUE(board->columnRect(move.fliesTo->id).contains(card.center()));
        const auto landed = board->flights().frame(1, move.fliesTo->id);
        ASSERT_TRUE(landed);
        EXPECT_TRUE(landed->contains(QRectF(card))) << "the room around the card it draws";
        EXPECT_NEAR(xs.back(), landed->x(), 1);
        EXPECT_NEAR(ys.back(), landed->y(), 1);
        EXPECT_TRUE(glidesAlong(move.fliesTo->id == boardDoing.id ? ys : xs));
        EXPECT_EQ(board->cardView(1)->graphicsEffect(), nullptr);
    }
}

// The flying copy draws its card where the real one is drawn, as it lifts and as it lands.
TEST_F(ProjectBoardTest, AFlyingCardIsDrawnOverTheRealOneAtBothEndsOfItsFlight)
{
    test::AnimationClock animations{*executor};
    QApplication::processEvents();
    const auto drawnCard = [this](QWidget* card) {
        const auto* taskCard = dynamic_cast<app::TaskCard*>(card);
        const QRectF frame = taskCard ? taskCard->frameRect() : QRectF(card->rect());
        return QRectF(card->mapTo(board.get(), frame.topLeft()), frame.size());
    };
    const QRectF lifting = drawnCard(board->cardView(4));
    auto moved = tasks;
    moved[3].stage = boardReview;
    model->store()->storeServerList(moved, 17);
    board->setInputs(project, moved);
    QWidget* copy = board->flightLayer().card(4);
    ASSERT_NE(copy, nullptr);
    const auto expectOver = [&](const QRectF& real, const char* when) {
        const QRectF drawn = drawnCard(copy);
        EXPECT_NEAR(drawn.left(), real.left(), 1) << when;
        EXPECT_NEAR(drawn.top(), real.top(), 1) << when;
        EXPECT_NEAR(drawn.width(), real.width(), 1) << when;
    };
    expectOver(lifting, "as it lifts");
    QRectF last;
    for (int frame = 0; frame < 200 && board->flights().isFlying(4); ++frame) {
        if (QWidget* flying = board->flightLayer().card(4)) {
            copy = flying;
            last = drawnCard(copy);
        }
        test::playFrame(*executor, animations, 4ms);
    }
    ASSERT_FALSE(board->flights().isFlying(4));
    const QRectF landed = drawnCard(board->cardView(4));
    EXPECT_NEAR(last.left(), landed.left(), 1) << "as it lands";
    EXPECT_NEAR(last.top(), landed.top(), 1) << "as it lands";
    EXPECT_NEAR(last.width(), landed.width(), 1) << "as it lands";
}

// A card that changes column with no flight to stand in for it fades out where it stood and into
// its new place, as a card new to the board does: into and out of the complete column (a refused
// move into Done goes back that way), any move under Reduce Motion (which only fades), a move to a
// hidden stage, and a card its old column never built.
TEST_F(ProjectBoardTest, ACardThatChangesColumnWithoutAFlightFadesOutOfItsOldColumnAndIntoItsNew)
{
    // On the test's own clock: on real time a loaded machine moves the motion on before the look.
    AnimationClock animations{*executor};
    QTest::qWait(400);
    stepMotions(*board, 1);
    QApplication::processEvents();
    struct Move {
        const char* name;
        std::int64_t taskId;
        Stage to;
        bool reduced = false;
        // The new stage is hidden: no card comes.
        bool hidden = false;
    };
    const std::vector<Move> moves = {
        {"into the complete column", 5, boardDone},
        {"out of the complete column", 5, boardReview},
        {"under Reduce Motion", 4, boardReview, true},
        {"into a hidden stage", 1, boardReview, false, true},
    };
    auto shown = tasks;
    // A card that flies has its copy stand in for it: the one in the old column goes at once, the
    // one in the new column does not fade in.
    const QPointer<QWidget> flown = board->cardView(1)->parentWidget();
    shown[0].stage = boardDoing;
    model->store()->storeServerList(shown, 17);
    board->setInputs(project, shown);
    QApplication::processEvents();
    ASSERT_TRUE(board->flights().isFlying(1));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(flown);
    EXPECT_EQ(app::motionLookOf(*board->cardView(1)->parentWidget()), app::MotionLook{});
    // It lands a frame later and ends with its 0.32-s glide.
    advance(16ms);
    advance(320ms);
    stepMotions(*board, 1);
    QApplication::processEvents();
    ASSERT_FALSE(board->flights().isFlying(1));

    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        app::ManualReduceMotion reduce(move.reduced, QApplication::instance());
        const double shift = move.reduced ? 0 : 6;
        if (move.hidden) {
            model->setHiddenColumns(project, app::HiddenColumnsChange::hide(move.to.id));
            QApplication::processEvents();
            stepMotions(*board, 1);
            QApplication::processEvents();
        }
        const QPointer<QWidget> old = board->cardView(move.taskId)->parentWidget();
        const QRect stood(old->mapTo(board->canvas(), QPoint(0, 0)), old->size());
        for (auto& task : shown)
            if (task.id == move.taskId) {
                task.stage = move.to;
                task.completedAt = at("2026-03-04T10:00:00Z");
            }
        model->store()->storeServerList(shown, 17);
        board->setInputs(project, shown);
        QApplication::processEvents();
        EXPECT_FALSE(board->flights().isFlying(move.taskId));
        // The card that leaves is still seen whole where it stood, out of its column's list.
        ASSERT_TRUE(old);
        EXPECT_TRUE(old->isVisible());
        EXPECT_EQ(QRect(old->mapTo(board->canvas(), QPoint(0, 0)), old->size()), stood);
        EXPECT_EQ(app::motionLookOf(*old), app::MotionLook{});
        // The card that comes starts unseen, lowered by the shift.
        QWidget* card = board->cardView(move.taskId) ? board->cardView(move.taskId)->parentWidget() : nullptr;
        ASSERT_EQ(card == nullptr, move.hidden);
        if (card) {
            EXPECT_NE(old, card);
            EXPECT_TRUE(board->columnRect(move.to.id).contains(board->cardRect(move.taskId).center()));
            EXPECT_EQ(app::motionLookOf(*card).opacity, 0);
            EXPECT_EQ(app::motionLookOf(*card).offset, QPointF(0, shift));
        }
        // Both on one curve, seen part way.
        stepMotions(*board, 0.2);
        ASSERT_TRUE(old);
        const double going = app::motionLookOf(*old).opacity;
        EXPECT_GT(going, 0.01);
        EXPECT_LT(going, 0.99);
        if (card) EXPECT_NEAR(app::motionLookOf(*card).opacity, 1 - going, 0.01);
        EXPECT_EQ(app::motionLookOf(*old).offset.y() > 0, !move.reduced) << "it sinks as it goes";
        EXPECT_TRUE(goneAfterMotions(*board, old));
        if (card) EXPECT_EQ(app::motionLookOf(*card), app::MotionLook{});
    }

    // A card its old column had not built yet comes into its new one the same way.
    auto many = showLongBacklog();
    QApplication::processEvents();
    stepMotions(*board, 1);
    ASSERT_EQ(board->cardView(90), nullptr);
    many.back().stage = boardDoing;
    model->store()->storeServerList(many, 17);
    board->setInputs(project, many);
    QApplication::processEvents();
    ASSERT_NE(board->cardView(90), nullptr);
    QWidget* card = board->cardView(90)->parentWidget();
    EXPECT_EQ(app::motionLookOf(*card).opacity, 0);
    EXPECT_EQ(app::motionLookOf(*card).offset, QPointF(0, 6));
    stepMotions(*board, 1);
    EXPECT_EQ(app::motionLookOf(*card), app::MotionLook{});
}

TEST_F(ProjectBoardTest, ACardWhoseTaskLeavesTheBoardFadesAwayWhereItStood)
{
    QApplication::processEvents();
    const QRect stood = board->cardRect(5);
    QPointer<QWidget> card = board->cardView(5);
    ASSERT_TRUE(card);
    auto rest = tasks;
    rest.erase(rest.begin() + 4);
    board->setInputs(project, rest);
    EXPECT_EQ(board->cardView(5), nullptr);
    EXPECT_TRUE(board->columnView(boardReview.id)->cards().empty());
    // Still there, over the board where it stood, until it has faded.
    ASSERT_TRUE(card);
    EXPECT_EQ(QRect(card->mapTo(board->canvas(), card->rect().topLeft()), card->size()).intersected(stood), stood);
    EXPECT_TRUE(goneAfterMotions(*board, card));
}

TEST_F(ProjectBoardTest, CardsThatChangePlaceSlideThereInsteadOfJumping)
{
    // Once the board's arrival is over (on the motion clock, which is the real one here), its
    // passes have built the rest of its first screen, and the cards' entrance has played.
    QTest::qWait(400);
    run();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stepMotions(*board, 1);
            for (std::int64_t id : {1, 2, 3})
                if (board->cardView(id)->parentWidget()->graphicsEffect()) return false;
            return true;
        },
        3000));
    // A loaded machine may still be running the last frames of the rise into place.
    QRect first = board->cardRect(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::qWait(60);
            return std::exchange(first, board->cardRect(1)) == first;
        },
        3000));
    const QPointer<QWidget> firstCard = board->cardView(1);
    auto reordered = tasks;
    // Card 1 goes below card 2.
    reordered[0].position = 1;
    reordered[1].position = 0;
    board->setInputs(project, reordered);
    // The layout has put them in their new places; their faces are drawn from the old ones.
    EXPECT_EQ(board->cardRect(2).top(), first.top());
    EXPECT_GT(board->cardRect(1).top(), first.top());
    // The same cards, moved.
    EXPECT_EQ(board->cardView(1), firstCard.data());
    for (std::int64_t id : {1, 2}) {
        auto* slot = board->cardView(id)->parentWidget();
        EXPECT_NE(slot->graphicsEffect(), nullptr) << id;
        // A change of the Tasks settles over 0.26 s.
        EXPECT_EQ(runningDurations(*slot), std::vector<int>{260}) << id;
    }
    // A card that kept its place does not move.
    EXPECT_EQ(board->cardView(3)->parentWidget()->graphicsEffect(), nullptr);
}

TEST_F(ProjectBoardTest, ACardTakesANewRecordInPlaceWithItsMarksFadingAndItsFrameFollowingTheCardsBelow)
{
    QTest::qWait(400);
    run();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            stepMotions(*board, 1);
            return board->cardView(1)->parentWidget()->graphicsEffect() == nullptr;
        },
        3000));
    const QPointer<app::TaskCard> card = dynamic_cast<app::TaskCard*>(board->cardView(1));
    ASSERT_TRUE(card);
    auto* slot = card->parentWidget();
    const int restHeight = slot->height();
    const int belowTop = board->cardRect(2).top();

    const auto changeFirst = [&](auto edit) {
        auto changed = tasks;
        edit(changed[0]);
        tasks = changed;
        board->setInputs(project, changed);
        ASSERT_EQ(board->cardView(1), card.data()) << "the same card takes the new record";
    };
    const auto status = [&] { return card->findChild<app::DepartureBoardStatus*>(); };

    changeFirst([](TaskSummary& task) { task.processing = true; });
    ASSERT_NE(status(), nullptr);
    const int grownHeight = slot->height();
    ASSERT_GT(grownHeight, restHeight);
    stepMotions(*board, 0.5);
    const double opacity = app::motionLookOf(*status()).opacity;
    EXPECT_GT(opacity, 0) << "\"Processing\" fades in";
    EXPECT_LT(opacity, 1);
    ASSERT_TRUE(card->shownHeight());
    EXPECT_GT(*card->shownHeight(), restHeight) << "the frame grows from where it was";
    EXPECT_LT(*card->shownHeight(), grownHeight);
    EXPECT_NE(board->cardView(2)->parentWidget()->graphicsEffect(), nullptr) << "the card below glides down with it";
    stepMotions(*board, 1);
    EXPECT_FALSE(card->shownHeight());
    EXPECT_GT(board->cardRect(2).top(), belowTop);

    changeFirst([](TaskSummary& task) { task.processing = false; });
    EXPECT_EQ(status(), nullptr);
    QWidget* leaving = leavingPicture(*card);
    ASSERT_NE(leaving, nullptr) << "\"Processing\" fades out where it stood";
    EXPECT_EQ(slot->height(), grownHeight) << "the room is drawn while the frame shrinks";
    stepMotions(*board, 0.5);
    EXPECT_GT(app::motionLookOf(*leaving).opacity, 0);
    EXPECT_LT(app::motionLookOf(*leaving).opacity, 1);
    ASSERT_TRUE(card->shownHeight());
    EXPECT_LT(*card->shownHeight(), grownHeight);
    EXPECT_GT(*card->shownHeight(), restHeight);
    stepMotions(*board, 1);
    EXPECT_EQ(slot->height(), restHeight);
    EXPECT_EQ(board->cardRect(2).top(), belowTop);
}

// A new record that gives a card a part above others (its image, "Processing" over its footer)
// or takes one away moves what stays below it: that glides to its new place as the frame grows or
// shrinks, the image fading in and out where it stands; under Reduce Motion the parts take their
// places at once and the image only fades.
TEST_F(ProjectBoardTest, WhatStaysOnACardGlidesAsANewRecordGivesOrTakesAPartAboveIt)
{
    QTest::qWait(400);
    run();
    stepMotions(*board, 1);
    QApplication::processEvents();
    TaskImage image;
    image.id = 9;
    image.filename = "sketch.png";
    image.contentType = "image/png";
    image.byteSize = 10;
    struct Case {
        const char* name;
        std::function<void(TaskSummary&)> before;
        std::function<void(TaskSummary&)> edit;
        // The part that moves: the identifier, or the footer's checklist the card draws itself.
        bool checklist;
        bool imageFades;
    };
    const std::vector<Case> cases = {
        {"an image comes", [](TaskSummary&) {}, [&](TaskSummary& task) { task.images = std::vector<TaskImage>{image}; },
         false, true},
        {"the image goes", [&](TaskSummary& task) { task.images = std::vector<TaskImage>{image}; },
         [](TaskSummary& task) { task.images.reset(); }, false, true},
        {"Processing comes over the footer", [](TaskSummary& task) { task.checklist = {1, 3}; },
         [](TaskSummary& task) { task.processing = true; }, true, false},
        {"Processing goes over the footer", [](TaskSummary& task) { task.checklist = {1, 3}; task.processing = true; },
         [](TaskSummary& task) { task.processing = false; }, true, false},
    };
    const auto shown = [&](const Case& c, bool edited) {
        auto changed = tasks;
        c.before(changed[0]);
        if (edited) c.edit(changed[0]);
        board->setInputs(project, changed);
    };
    for (const bool reduced : {false, true}) {
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reduced ? ", Reduce Motion" : ""));
            shown(c, false);
            stepMotions(*board, 1);
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* card = dynamic_cast<app::TaskCard*>(board->cardView(1));
            ASSERT_NE(card, nullptr);
            const auto drawnTop = [&]() -> double {
                if (!c.checklist) {
                    const QWidget* identifier = card->identifierText();
                    return identifier->mapTo(card, QPoint()).y() + app::motionLookOf(*identifier).offset.y();
                }
                for (const auto* item : card->drawnItems())
                    if (item->key() == "checklist") return item->drawnFrame().top();
                return -1;
            };
            std::vector<double> tops;
            bool imageFading = false;
            const auto seen = [&] {
                tops.push_back(drawnTop());
                for (auto* part : card->findChildren<QWidget*>()) {
                    const bool picture = part->objectName() == QLatin1String("leavingPicture");
                    if (!part->isVisible() || (!picture && !part->inherits("kestrove::app::TaskCardImage"))) continue;
                    const double opacity = app::motionLookOf(*part).opacity;
                    imageFading = imageFading || (opacity > 0.2 && opacity < 0.8);
                }
            };
            EXPECT_EQ(watchChange(*board, *executor, [&] { shown(c, true); }, seen, reduced), std::vector<std::string>{});
            ASSERT_EQ(board->cardView(1), card) << "the same card takes the new record";
            ASSERT_GE(tops.size(), 2u);
            EXPECT_GT(std::abs(tops.back() - tops.front()), 10) << "the part moves";
            if (reduced) {
                EXPECT_EQ(tops[1], tops.back()) << "it takes its place as the change is made";
            } else {
                EXPECT_TRUE(glidesAlong(tops)) << ::testing::PrintToString(tops);
            }
            if (c.imageFades) EXPECT_TRUE(imageFading);
        }
    }
}

// What `list` draws from `card`'s frame edge down to the foot of `below` as it is drawn now, with
// and without `part` shown.
std::pair<QImage, QImage> drawnUnderTheFrameWithAndWithoutPart(QWidget& list, const app::TaskCard& card,
                                                                const QWidget& below, QWidget& part)
{
    const int edge = card.mapTo(&list, QPoint(0, static_cast<int>(std::ceil(card.frameRect().bottom())))).y();
    const int foot = below.y() + static_cast<int>(app::motionLookOf(below).offset.y()) + below.height();
    const QRect under(0, edge, list.width(), foot - edge);
    const QImage with = list.grab(under).toImage();
    part.hide();
    const QImage without = list.grab(under).toImage();
    part.show();
    return {with, without};
}

TEST_F(ProjectBoardTest, AChangeMarkThatGoesFadesWithinItsOwnCardNeverOverTheCardBelow)
{
    QTest::qWait(400);
    run();
    stepMotions(*board, 1);
    const auto feed = [this](std::vector<BoardChange> changes) {
        model->store()->editBoardChanges([&](IdTable<BoardChanges>& feeds) {
            feeds.insert_or_assign(17, BoardChanges(at("2026-03-05T00:00:00Z"), at("2026-03-01T00:00:00Z"), changes));
        });
        run();
        QApplication::processEvents();
    };
    BoardChange asked;
    asked.taskId = 1;
    asked.word = BoardChangeWord::asked;
    asked.by = BoardChangeActor{"Ada Lovelace", std::nullopt};
    asked.occurredAt = at("2026-03-04T00:00:00Z");
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "under Reduce Motion" : "in motion");
        app::ManualReduceMotion reduced(reduce, QApplication::instance());
        feed({asked});
        stepMotions(*board, 1);
        QApplication::processEvents();
        const QPointer<app::TaskCard> card = dynamic_cast<app::TaskCard*>(board->cardView(1));
        ASSERT_TRUE(card);
        ASSERT_NE(card->changeMark(), nullptr);
        QWidget* below = board->cardView(2)->parentWidget();
        const int belowTop = below->y();

        // Every mark seen: the mark fades as its card gives back its room.
        feed({});
        ASSERT_EQ(card->changeMark(), nullptr);
        QWidget* leaving = leavingPicture(*card);
        ASSERT_NE(leaving, nullptr) << "the mark fades out where it stood";
        stepMotions(*board, 0.2);
        QApplication::processEvents();
        ASSERT_GT(app::motionLookOf(*leaving).opacity, 0);
        const QRegion seen = drawnRegion(*leaving);
        if (reduce) {
            EXPECT_EQ(seen, QRegion(drawnPart(*leaving).drawn)) << "the whole mark fades where it stands";
            EXPECT_EQ(below->y(), belowTop) << "the room stands while the mark fades";
        } else {
            EXPECT_TRUE(leaving->isVisible() && !seen.isEmpty()) << "what the frame still holds of it fades with it";
            EXPECT_LT(below->y() + app::motionLookOf(*below).offset.y(), belowTop) << "the card below glides up";
        }
        const auto [with, without] = drawnUnderTheFrameWithAndWithoutPart(*below->parentWidget(), *card, *below, *leaving);
        EXPECT_EQ(with, without) << "nothing of the fading mark is drawn beyond its card's frame";
        stepMotions(*board, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(leavingPicture(*card), nullptr);
        EXPECT_LT(below->y(), belowTop) << "the card below takes the room the mark gave back";
    }
}

// The line of a card's agent step lays itself out as the card takes a new record, while the card
// is still being built: the frame still shrinks from the height it was drawn at, not from the
// height of the half-built card.
TEST_F(ProjectBoardTest, ACardShowingAnAgentStepShrinksFromWhereItWasDrawnAsItsMarkGoes)
{
    auto withStep = tasks;
    withStep[3].executionOwner = withStep[3].primaryOwner;
    withStep[3].executionAgent = ExecutionAgent{"Claude Code"};
    withStep[3].agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    board->setInputs(project, withStep);
    QTest::qWait(400);
    run();
    stepMotions(*board, 1);
    BoardChange asked;
    asked.taskId = 4;
    asked.word = BoardChangeWord::asked;
    asked.by = BoardChangeActor{"Ada Lovelace", std::nullopt};
    asked.occurredAt = at("2026-03-04T00:00:00Z");
    const auto feed = [this](std::vector<BoardChange> changes) {
        model->store()->editBoardChanges([&](IdTable<BoardChanges>& feeds) {
            feeds.insert_or_assign(17, BoardChanges(at("2026-03-05T00:00:00Z"), at("2026-03-01T00:00:00Z"), changes));
        });
        run();
    };
    feed({asked});
    stepMotions(*board, 1);
    QApplication::processEvents();
    const QPointer<app::TaskCard> card = dynamic_cast<app::TaskCard*>(board->cardView(4));
    ASSERT_TRUE(card);
    ASSERT_NE(card->agentSlot(), nullptr);
    ASSERT_NE(card->agentSlot()->line(), nullptr);
    ASSERT_NE(card->changeMark(), nullptr);
    ASSERT_FALSE(card->shownHeight());
    const int markedHeight = card->height();

    feed({});
    ASSERT_EQ(board->cardView(4), card.data());
    ASSERT_EQ(card->changeMark(), nullptr);
    ASSERT_TRUE(card->shownHeight()) << "the frame shrinks rather than jumping";
    EXPECT_EQ(std::lround(*card->shownHeight()), markedHeight) << "the frame starts where it was drawn";
    EXPECT_EQ(card->parentWidget()->height(), markedHeight) << "the room is drawn while the frame shrinks";
    stepMotions(*board, 0.5);
    ASSERT_TRUE(card->shownHeight());
    const double halfway = *card->shownHeight();
    stepMotions(*board, 1);
    QApplication::processEvents();
    EXPECT_FALSE(card->shownHeight());
    EXPECT_LT(card->height(), markedHeight);
    EXPECT_GT(halfway, card->height());
    EXPECT_LT(halfway, markedHeight);
}

TEST_F(ProjectBoardTest, ACardsAgentStepRifflesToTheNextWordOnTheSameTiles)
{
    auto withStep = tasks;
    withStep[3].executionOwner = withStep[3].primaryOwner;
    withStep[3].executionAgent = ExecutionAgent{"Claude Code"};
    withStep[3].agentStep = AgentStep{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    board->setInputs(project, withStep);
    auto* card = dynamic_cast<app::TaskCard*>(board->cardView(4));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->agentSlot(), nullptr);
    const QPointer<app::AgentStepLine> line = card->agentSlot()->line();
    ASSERT_TRUE(line);
    // The first word has landed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !line->tiles().riffles(); }, 3000));

    withStep[3].agentStep = AgentStep{AgentStepWord::checks, "running", at("2026-03-05T09:58:00Z")};
    board->setInputs(project, withStep);
    ASSERT_EQ(board->cardView(4), card);
    ASSERT_EQ(card->agentSlot()->line(), line.data());
    EXPECT_TRUE(line->tiles().riffles());
    EXPECT_EQ(line->look().word, std::optional<std::string>("CHECKS"));
}

TEST_F(ProjectBoardTest, TheBoardTakesAnInjectedHoldOnlyForATaskItShows)
{
    app::HoldNotice elsewhere;
    elsewhere.id = "n1";
    elsewhere.taskId = 99;
    model->setInjectedHold(elsewhere);
    EXPECT_FALSE(board->viewState().hold);
    EXPECT_TRUE(model->injectedHold());

    app::HoldNotice here = elsewhere;
    here.id = "n2";
    here.taskId = 4;
    here.heading = "Not moved to Review";
    here.title = "Not moved";
    here.detail = "Not now.";
    model->setInjectedHold(here);
    ASSERT_TRUE(board->viewState().hold);
    EXPECT_EQ(board->viewState().hold->id, "n2");
    EXPECT_FALSE(model->injectedHold());
    // The notice stands under its card and pushes the cards below it down.
    EXPECT_FALSE(board->canvas()->grab().isNull());
    board->dismissHold("n2");
    EXPECT_FALSE(board->viewState().hold);
}

// The approval a keyboard pressed brings the notice that offers the move: the keyboard is on that
// offer once it shows, as the old words fade, not thrown on past the card.
TEST_F(ProjectBoardTest, ANoticeThatTakesAnothersPlaceUnderTheKeyboardKeepsIt)
{
    app::HoldNotice held;
    held.id = "n1";
    held.taskId = 1;
    held.identifier = "KV-1";
    held.target = boardDoing;
    held.title = "Waiting for Readiness Approval";
    held.action = app::HoldNotice::Action::approveReadiness;
    held.actionLabel = "Approve readiness";
    showHoldInActiveWindow(held);
    ASSERT_NE(board->holdCallout(), nullptr);
    ASSERT_NE(board->holdCallout()->mainButton(), nullptr);
    board->holdCallout()->mainButton()->setFocus(Qt::TabFocusReason);
    app::HoldNotice approved = held;
    approved.id = "n2";
    approved.title = "Nothing has started yet";
    approved.action = app::HoldNotice::Action::move;
    approved.actionLabel = "Move to " + boardDoing.name;
    model->setInjectedHold(approved);
    run();
    stepMotions(*board, 30);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_NE(board->holdCallout(), nullptr);
    QWidget* focus = board->window()->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, board->holdCallout()->mainButton()) << focus->metaObject()->className();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).toStdString(), approved.actionLabel);
}

// The keyboard on a notice that the user dismisses stays with its card, on the list of the column
// that holds it, marked as the keyboard brought it: Qt threw it on as the notice hid, out to the
// board's own pane.
TEST_F(ProjectBoardTest, TheKeyboardOnADismissedNoticeStaysOnItsCardsList)
{
    app::HoldNotice held;
    held.id = "n1";
    held.taskId = 2;
    held.title = "Not moved";
    held.detail = "Not now.";
    showHoldInActiveWindow(held);
    stepMotions(*board, 30);
    ASSERT_NE(board->holdCallout(), nullptr);
    QWidget* list = board->cardView(2);
    while (list && list->objectName() != QStringLiteral("columnList")) list = list->parentWidget();
    ASSERT_NE(list, nullptr);
    board->holdCallout()->dismissButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(board->holdCallout()->dismissButton(), Qt::Key_Space);
    run();
    stepMotions(*board, 30);
    QApplication::processEvents();
    EXPECT_FALSE(board->viewState().hold);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(drawsFocusMark(*list));
    list->clearFocus();
    // The way the keyboard came is the application's: it does not carry into the next test.
    app::focusCameWithScreen();
}

TEST_F(ProjectBoardTest, ANoticeThatReplacesAnotherOnItsCardStillLeaves)
{
    app::HoldNotice first;
    first.id = "n1";
    first.taskId = 4;
    first.title = "Not moved";
    const auto replace = [&](const std::string& id) {
        app::HoldNotice next = first;
        next.id = id;
        model->setInjectedHold(next);
        run();
        ASSERT_TRUE(board->viewState().hold);
        ASSERT_EQ(board->viewState().hold->id, id);
        ASSERT_NE(board->holdCallout(), nullptr);
    };
    replace("n1");
    const QPointer<app::HoldCallout> callout = board->holdCallout();
    // Its X.
    replace("n2");
    ASSERT_EQ(board->holdCallout(), callout.data());
    board->holdCallout()->dismissButton()->click();
    EXPECT_FALSE(board->viewState().hold);
    // Its lifetime.
    replace("n3");
    replace("n4");
    advance(14s);
    EXPECT_FALSE(board->viewState().hold);
}

TEST_F(ProjectBoardTest, AFocusRequestHighlightsTheFirstStageOfItsCategoryForAWhile)
{
    model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::review; });
    run();
    EXPECT_EQ(board->viewState().focused, 503);
    EXPECT_TRUE(board->board().column(503)->isFocused);
    advance(2399ms);
    EXPECT_EQ(board->viewState().focused, 503);
    advance(1ms);
    EXPECT_FALSE(board->viewState().focused);
    EXPECT_FALSE(model->boardFocus().contains(17));

    // A category without a stage leaves the request where it is.
    model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::unknown; });
    run();
    advance(3s);
    EXPECT_FALSE(board->viewState().focused);
    EXPECT_TRUE(model->boardFocus().contains(17));
}

// Reduce Motion switched on after the board was made shortens the next highlight.
TEST_F(ProjectBoardTest, AFocusRequestFollowsReduceMotionAsItIsWhenItComes)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::review; });
    run();
    EXPECT_EQ(board->viewState().focused, 503);
    advance(1200ms);
    EXPECT_FALSE(board->viewState().focused);
}

TEST_F(ProjectBoardTest, AFocusedColumnIsScrolledToTheMiddleOfTheViewGradually)
{
    board->resize(500, 700);
    QApplication::processEvents();
    auto* across = board->scrollArea()->horizontalScrollBar();
    ASSERT_EQ(across->value(), 0);
    model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::review; });
    run();
    ASSERT_EQ(board->viewState().focused, 503);
    const QRect column = board->columnView(503)->geometry();
    const int centred = std::min(column.center().x() - board->scrollArea()->viewport()->width() / 2, across->maximum());
    ASSERT_GT(centred, 0);
    // It moves there over the board's standard animation rather than jumping.
    EXPECT_LT(across->value(), centred);
    test::stepMotions(*board, 1);
    EXPECT_EQ(across->value(), centred);
    advance(3s);
}

// Another screen's request for a column puts the keyboard in it, so a screen reader tells which
// column was meant; the highlight's end leaves the keyboard where the user has taken it since.
TEST_F(ProjectBoardTest, AFocusRequestPutsTheKeyboardOnTheColumnItShows)
{
    AnimationClock animations{*executor};
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    // The keyboard on the Backlog column, elsewhere than asked for.
    QWidget* add = app::keyboardAfterShownColumn(*board->columnView(boardBacklog.id), nullptr, std::nullopt, *board);
    add->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), add);
    model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::review; });
    run();
    expectKeyboardInShownColumn(boardReview.id);
    add->setFocus(Qt::TabFocusReason);
    advance(3s);
    ASSERT_FALSE(board->viewState().focused);
    EXPECT_EQ(QApplication::focusWidget(), add);

    // Asked before the board is made, as the dashboard asks it, the keyboard goes there as the
    // board comes into sight.
    board.reset();
    model->editBoardFocus([](auto& requests) { requests[17] = StageCategory::review; });
    board = std::make_unique<app::ProjectBoard>(*model, project, tasks);
    board->resize(1400, 700);
    board->show();
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    run();
    expectKeyboardInShownColumn(boardReview.id);
    advance(3s);
}

// Where nothing is highlighted, or the command bar holds the keyboard, it stays where it is.
TEST_F(ProjectBoardTest, AFocusRequestLeavesTheKeyboardWhereNoColumnIsShownOrTheCommandBarHasIt)
{
    AnimationClock animations{*executor};
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get()));
    QWidget* add = app::keyboardAfterShownColumn(*board->columnView(boardBacklog.id), nullptr, std::nullopt, *board);
    ASSERT_NE(add, board.get());
    struct Case {
        const char* name;
        StageCategory category;
        bool commandBar;
    };
    for (const Case& each : {Case{"a category without a stage", StageCategory::unknown, false},
                             Case{"the command bar up", StageCategory::review, true}}) {
        SCOPED_TRACE(each.name);
        add->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), add);
        model->setIsCommandBarPresented(each.commandBar);
        model->editBoardFocus([&](auto& requests) { requests[17] = each.category; });
        run();
        EXPECT_EQ(QApplication::focusWidget(), add);
        advance(3s);
        model->setIsCommandBarPresented(false);
        model->editBoardFocus([](auto& requests) { requests.erase(17); });
        run();
        EXPECT_EQ(QApplication::focusWidget(), add);
    }
}

TEST_F(ProjectBoardTest, MenuCommandsReachTheModelAndTheClipboard)
{
    const auto& card = tasks[0];
    for (const auto& entry : board->cardMenuFor(card))
        if (entry.title == "Copy identifier") board->runCommand(entry, &card, boardBacklog);
    EXPECT_EQ(app::Clipboard::plainText(), "KV-1");

    for (const auto& entry : board->columnMenuFor(boardReview))
        if (entry.kind == app::BoardMenuEntry::Kind::action && entry.title.rfind("Hide", 0) == 0)
            board->runCommand(entry, nullptr, boardReview);
    EXPECT_EQ(model->hiddenColumns(project), (std::vector<std::int64_t>{503}));
    EXPECT_EQ(board->board().hiddenStages.size(), 1u);
    EXPECT_FALSE(board->board().column(503));

    for (const auto& entry : board->cardMenuFor(card))
        if (entry.title == "Delete Task\u2026") board->runCommand(entry, &card, boardBacklog);
    ASSERT_TRUE(board->viewState().deleting);
    EXPECT_EQ(board->viewState().deleting->identifier, "KV-1");
    // The question asks over the board; cancelling it lets the Task be.
    QPointer<app::MessageSheet> sheet = board->deleteConfirmation()->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("title")->text(), "Delete KV-1?");
    sheet->reject();
    EXPECT_FALSE(board->viewState().deleting);
    EXPECT_EQ(board->deleteConfirmation()->sheet(), nullptr);
}

TEST_F(ProjectBoardTest, TheScreenShowsTheBoardOnceTheProjectIsLoaded)
{
    model->store()->setTaskLists({});
    model->setProjectMode(app::ProjectMode::board, 17);
    app::ProjectView screen(*model, 17);
    EXPECT_EQ(screen.board(), nullptr);
    model->store()->storeServerList(tasks, 17);
    run();
    QApplication::processEvents();
    ASSERT_NE(screen.board(), nullptr);
    EXPECT_EQ(screen.board()->tasks().size(), tasks.size());
}

TEST_F(ProjectBoardTest, AConnectionChangeLeavesTheBoardAndItsScreenAsTheyWere)
{
    model->setProjectMode(app::ProjectMode::board, 17);
    app::ProjectView screen(*model, 17);
    ASSERT_NE(screen.board(), nullptr);
    int boardPasses = 0;
    int screenPasses = 0;
    QObject::connect(screen.board(), &app::ProjectBoard::boardChanged, [&boardPasses] { ++boardPasses; });
    QObject::connect(&screen, &app::ProjectView::screenChanged, [&screenPasses] { ++screenPasses; });
    auto& store = *model->store();
    store.setConnection(ConnectionState::offline(at("2026-03-01T09:00:00Z")));
    store.setConnection(ConnectionState::connecting());
    store.setConnection(ConnectionState::online(at("2026-03-01T10:00:00Z")));
    run();
    EXPECT_EQ(boardPasses, 0);
    EXPECT_EQ(screenPasses, 0);
    store.editTaskDetails([](auto&) {});
    store.editAccount([](auto&) {});
    run();
    EXPECT_EQ(boardPasses, 2) << "what the board shows still reaches it";
    EXPECT_GE(screenPasses, 1);
}

TEST_F(ProjectBoardTest, OnlyItsOwnProjectsHiddenCompleteCountRecomputesTheBoard)
{
    model->setProjectMode(app::ProjectMode::board, 17);
    app::ProjectView screen(*model, 17);
    ASSERT_NE(screen.board(), nullptr);
    int boardPasses = 0;
    QObject::connect(screen.board(), &app::ProjectBoard::boardChanged, [&boardPasses] { ++boardPasses; });
    auto& store = *model->store();
    const auto listedComplete = std::count_if(tasks.begin(), tasks.end(), [](const TaskSummary& task) {
        return task.stage.category == StageCategory::complete;
    });
    store.editCompleteCounts([](auto& counts) { counts.insert_or_assign(99, 40); });
    run();
    EXPECT_EQ(boardPasses, 0) << "another Project's count";
    store.editCompleteCounts([&](auto& counts) { counts.insert_or_assign(17, listedComplete + 5); });
    run();
    EXPECT_EQ(boardPasses, 1);
    EXPECT_EQ(store.hiddenCompleteCount(17), 5);
    store.editCompleteCounts([&](auto& counts) { counts.insert_or_assign(17, listedComplete + 5); });
    run();
    EXPECT_EQ(boardPasses, 1) << "the same count again";
}

// The board's motion on the executor's clock, frame by frame.
class ProjectBoardFramesTest : public ProjectBoardTest {
protected:
    AnimationClock animations{*executor};

    void frames(Duration total)
    {
        for (Duration elapsed{}; elapsed < total; elapsed += 16ms) {
            executor->advance(16ms);
            animations.advance();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            run();
        }
    }
};

// Counts the paints of the widgets it watches.
struct PaintCount : QObject {
    std::map<const QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

TEST_F(ProjectBoardFramesTest, ALiveChangeRepaintsOnlyTheCardsItChangesOrMoves)
{
    struct Case {
        const char* change;
        std::function<void(std::vector<TaskSummary>&)> edit;
        std::vector<std::int64_t> drawnAgain;
        std::vector<std::int64_t> still;
    };
    const std::vector<Case> cases{
        {"a title in another column", [](auto& changed) { changed[3].title = "Renamed live"; }, {4}, {1, 2, 3, 5}},
        {"two cards that change places", [](auto& changed) { std::swap(changed[0].position, changed[1].position); },
         {1, 2}, {3, 4, 5}},
    };
    frames(2s);
    for (const auto& test : cases) {
        PaintCount count;
        for (const std::int64_t id : {1, 2, 3, 4, 5}) {
            QWidget* card = board->cardView(id);
            ASSERT_NE(card, nullptr) << test.change << ": " << id;
            card->installEventFilter(&count);
        }
        auto changed = tasks;
        test.edit(changed);
        tasks = changed;
        board->setInputs(project, changed);
        frames(1s);
        for (const std::int64_t id : test.drawnAgain)
            EXPECT_GT(count.paints[board->cardView(id)], 0) << test.change << ": card " << id << " shows its change";
        for (const std::int64_t id : test.still)
            EXPECT_EQ(count.paints[board->cardView(id)], 0) << test.change << ": card " << id << " stands still";
    }
}

// A column that widens or narrows as another is hidden or shown gives its cards their new width
// and height on its own curve: no card's place or size takes more than half its way in one frame,
// and the cards are drawn from pictures meanwhile, not laid out at each width. Meanwhile each card
// stays where the pointer and assistive technologies find it, over its slot's whole room. A hovered
// card glides as the others do, drawn lifted all the way.
TEST_F(ProjectBoardFramesTest, TheCardsOfAColumnThatWidensFollowItsWidthAndHeightOnItsCurve)
{
    auto changed = tasks;
    // Long enough to wrap once more in the narrower column.
    for (auto& task : changed) {
        if (task.id == 1) task.title = "Move the nightly export onto the new storage layer and keep the old path as a fallback";
        if (task.id == 5) task.title = "Move the nightly export onto the new storage";
    }
    tasks = changed;
    board->setInputs(project, changed);
    frames(2s);
    QWidget* hovered = board->cardView(1);
    ASSERT_NE(hovered, nullptr);
    QEnterEvent enter(QPointF(12, 12), QPointF(12, 12), hovered->mapToGlobal(QPointF(12, 12)));
    QApplication::sendEvent(hovered, &enter);
    frames(1s);
    ASSERT_EQ(app::drawnLift(*hovered), 1);
    struct Path {
        std::vector<QRect> frames;
        // The largest step of one coordinate in one frame, and its whole way.
        std::pair<int, int> worst() const
        {
            std::pair<int, int> found{0, 0};
            for (const auto coordinate : {&QRect::x, &QRect::y, &QRect::width, &QRect::height}) {
                int whole = 0;
                int largest = 0;
                for (std::size_t i = 1; i < frames.size(); ++i) {
                    const int step = std::abs((frames[i].*coordinate)() - (frames[i - 1].*coordinate)());
                    whole += step;
                    largest = std::max(largest, step);
                }
                if (whole >= 4 && largest * found.second >= found.first * whole) found = {largest, whole};
            }
            return found;
        }
    };
    const auto watch = [&](app::HiddenColumnsChange change, const char* what) {
        std::map<std::int64_t, Path> paths;
        // How often each card's contents were laid out anew.
        std::map<std::int64_t, std::pair<QRect, int>> layouts;
        const auto record = [&] {
            for (const std::int64_t id : {1, 2, 5}) {
                QWidget* slot = board->cardView(id)->parentWidget();
                paths[id].frames.push_back(QRect(slot->mapTo(board.get(), QPoint(0, 0)), slot->size()));
                const QRect laidOut = board->cardView(id)->layout()->geometry();
                auto [at, first] = layouts.try_emplace(id, laidOut, 0);
                // An empty one is only asked for again, not laid out.
                if (!first && !laidOut.isEmpty() && at->second.first != laidOut)
                    at->second = {laidOut, at->second.second + 1};
            }
        };
        record();
        model->setHiddenColumns(project, std::move(change));
        for (int frame = 0; frame < 30; ++frame) {
            frames(16ms);
            record();
            if (frame != 4) continue;
            EXPECT_EQ(app::drawnLift(*hovered), 1) << what;
            const auto* shadows = app::ShadowHost::around(*hovered);
            ASSERT_NE(shadows, nullptr);
            const auto shadow = shadows->castBy(*hovered);
            ASSERT_TRUE(shadow.has_value());
            EXPECT_EQ(shadow->first.size(), dynamic_cast<app::TaskCard&>(*hovered).frameRect().size())
                << what << ": the hover's shadow follows the frame";
            for (const std::int64_t id : {1, 2, 5}) {
                QWidget* card = board->cardView(id);
                QWidget* slot = card->parentWidget();
                ASSERT_NE(slot->size(), paths[id].frames.front().size()) << what << ": card " << id << " glides";
                EXPECT_TRUE(card->isVisible()) << what << ": card " << id;
                EXPECT_EQ(card->geometry(), slot->rect().adjusted(app::BoardCardSlot::sideRoom, 0,
                                                                  -app::BoardCardSlot::sideRoom, 0))
                    << what << ": card " << id << " covers its slot";
                QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(card);
                ASSERT_NE(spoken, nullptr);
                EXPECT_FALSE(spoken->state().invisible) << what << ": card " << id;
                ASSERT_NE(spoken->parent(), nullptr);
                EXPECT_GE(spoken->parent()->indexOfChild(spoken), 0) << what << ": card " << id << " is in the tree";
                for (const QPoint inside : {QPoint(12, 12), QPoint(slot->width() - 12, slot->height() / 2)}) {
                    QWidget* window = board->window();
                    QWidget* hit = window->childAt(slot->mapTo(window, inside));
                    EXPECT_TRUE(hit == card || card->isAncestorOf(hit))
                        << what << ": card " << id << " is under the pointer at " << inside.x() << "," << inside.y();
                }
            }
        }
        int heightChanges = 0;
        for (const auto& [id, path] : paths) {
            ASSERT_GT(std::abs(path.frames.back().width() - path.frames.front().width()), 20) << what << ": card " << id;
            heightChanges += path.frames.back().height() != path.frames.front().height();
            const auto [largest, whole] = path.worst();
            EXPECT_LE(largest * 2, whole) << what << ": card " << id << " takes " << largest << " of " << whole
                                          << " points in one frame";
            EXPECT_LE(layouts[id].second, 1) << what << ": card " << id << " is laid out once";
        }
        ASSERT_GT(heightChanges, 0) << what << ": a card wraps anew";
    };
    watch(app::HiddenColumnsChange::hide(boardDoing.id), "hidden");
    watch(app::HiddenColumnsChange::replace({}), "shown");

    // A new record that comes while the column glides shows on the card, its marks fading in.
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardDoing.id));
    frames(48ms);
    auto processing = tasks;
    for (auto& task : processing)
        if (task.id == 5) task.processing = true;
    tasks = processing;
    board->setInputs(project, processing);
    EXPECT_TRUE(board->cardView(5)->isVisible());
    const auto* status = board->cardView(5)->findChild<app::DepartureBoardStatus*>();
    ASSERT_NE(status, nullptr);
    EXPECT_LT(app::motionLookOf(*status).opacity, 1) << "\"Processing\" fades in";
    model->setHiddenColumns(project, app::HiddenColumnsChange::replace({}));
    frames(1s);

    // Under Reduce Motion the cards take the column's new width at once, laid out there, once the
    // column that goes has faded.
    app::ManualReduceMotion reduce(true, QApplication::instance());
    QWidget* card = board->cardView(5);
    const QSize before = card->parentWidget()->size();
    model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardDoing.id));
    std::vector<QSize> sizes;
    for (int frame = 0; frame < 20; ++frame) {
        frames(16ms);
        sizes.push_back(card->parentWidget()->size());
    }
    const QSize after = card->parentWidget()->size();
    EXPECT_NE(after, before);
    for (const QSize& size : sizes)
        EXPECT_TRUE(size == before || size == after) << size.width() << "x" << size.height();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->size(), card->parentWidget()->size() - QSize(2 * app::BoardCardSlot::sideRoom, 0));
}

// A card whose column changes width keeps its ink frame by frame: its body is as opaque as at rest
// at its corners, and its identifier stands as drawn at rest, neither faded nor stretched.
TEST_F(ProjectBoardFramesTest, ACardKeepsItsInkWhileItsColumnChangesWidth)
{
    auto changed = tasks;
    for (auto& task : changed)
        if (task.id == 1) task.title = "Move the nightly export onto the new storage layer and keep the old path as a fallback";
    tasks = changed;
    board->setInputs(project, changed);
    frames(2s);
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a column hidden", [&] { model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReview.id)); }},
        {"the column shown again", [&] { model->setHiddenColumns(project, app::HiddenColumnsChange::replace({})); }},
        {"the slim column widened by a drag", [&] { board->setTargeted(boardReady.id); }},
    };
    // Task cards, then a complete row, which draws no frame.
    const std::vector<std::int64_t> watched{1, 2, 4, 6};
    const auto isFramed = [&](std::int64_t id) { return dynamic_cast<app::TaskCard*>(board->cardView(id)) != nullptr; };
    // Inside the frame, within the padding around what the card holds, at its four corners.
    const auto bodyPoints = [](QSize card) {
        const int left = app::TaskCard::marginX + 8;
        const int right = card.width() - left - 1;
        const int top = app::TaskCard::marginTop + 5;
        const int bottom = card.height() - app::TaskCard::marginBottom - 6;
        return std::vector<QPoint>{{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    };
    const auto identifierArea = [&](std::int64_t id) {
        const QMargins inset = isFramed(id) ? QMargins(app::TaskCard::marginX + 12, app::TaskCard::marginTop + 12, 0, 0)
                                            : board->cardView(id)->layout()->contentsMargins();
        return QRect(QPoint(inset.left(), inset.top()), QSize(26, 10));
    };
    const auto apart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                         std::abs(qAlpha(a) - qAlpha(b))});
    };
    // As the board shows it, over the column's ground.
    const auto seenIdentifier = [&](const QImage& seen, std::int64_t id) {
        return seen.copy(identifierArea(id).translated(drawnPart(*board->cardView(id)).drawn.topLeft()));
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        std::map<std::int64_t, QImage> identifier;
        std::map<std::int64_t, int> widthBefore;
        const QImage rest = board->grab().toImage();
        for (const std::int64_t id : watched) {
            QWidget* card = board->cardView(id);
            widthBefore[id] = card->width();
            identifier[id] = seenIdentifier(rest, id);
            if (isFramed(id)) {
                for (const QPoint point : bodyPoints(card->size()))
                    ASSERT_EQ(qAlpha(card->grab().toImage().pixel(point)), 255) << "card " << id;
            }
        }
        change.change();
        for (int frame = 0; frame < 20; ++frame) {
            frames(16ms);
            const QImage seen = board->grab().toImage();
            for (const std::int64_t id : watched) {
                QWidget* card = board->cardView(id);
                // The card's own drawing, on nothing: how opaque it is drawn.
                const QImage drawn = card->grab().toImage();
                if (isFramed(id)) {
                    for (const QPoint point : bodyPoints(card->size()))
                        EXPECT_EQ(qAlpha(drawn.pixel(point)), 255)
                            << "card " << id << ", frame " << frame << ", at " << point.x() << "," << point.y();
                }
                const QImage words = seenIdentifier(seen, id);
                int worst = 0;
                for (int y = 0; y < words.height(); ++y)
                    for (int x = 0; x < words.width(); ++x)
                        worst = std::max(worst, apart(words.pixel(x, y), identifier[id].pixel(x, y)));
                EXPECT_LE(worst, 8) << "card " << id << ", frame " << frame << ": its identifier";
            }
        }
        for (const std::int64_t id : watched)
            EXPECT_GT(std::abs(board->cardView(id)->width() - widthBefore[id]), 20) << "card " << id;
    }
    board->setTargeted(std::nullopt);
}

// Under Reduce Motion nothing glides: what leaves the row of columns keeps its room while its
// picture fades there, frame by frame, so that nothing takes its place before it has faded, and
// then gives the room back at once.
TEST_F(ProjectBoardFramesTest, UnderReduceMotionWhatLeavesTheRowKeepsItsRoomWhileItFades)
{
    frames(2s);
    app::ManualReduceMotion reduce(true, QApplication::instance());
    // In turn: the strip the first brings goes with the second.
    const struct {
        const char* name;
        std::function<QWidget*()> leaving;
        std::function<void()> change;
    } cases[] = {
        {"a column hidden", [&] { return static_cast<QWidget*>(board->columnView(boardReview.id)); },
         [&] { model->setHiddenColumns(project, app::HiddenColumnsChange::hide(boardReview.id)); }},
        {"the hidden stages' strip as its last column is shown",
         [&] { return board->hiddenStrip() ? board->hiddenStrip()->parentWidget() : nullptr; },
         [&] { model->setHiddenColumns(project, app::HiddenColumnsChange::replace({})); }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QPointer<QWidget> leaving(test.leaving());
        ASSERT_TRUE(leaving);
        const QRect stood = leaving->geometry();
        ASSERT_GT(stood.width(), 0);
        ASSERT_TRUE(leaving->isVisible());
        test.change();
        int fading = 0;
        for (int frame = 0; frame < 20 && leaving; ++frame) {
            frames(16ms);
            if (!leaving) break;
            const auto* picture =
                board->canvas()->findChild<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly);
            const double opacity = picture ? drawnOpacity(*picture) : 0;
            if (opacity <= 0 || opacity >= 1) continue;
            ++fading;
            EXPECT_EQ(picture->geometry(), stood) << "frame " << frame;
            EXPECT_EQ(leaving->geometry(), stood) << "frame " << frame;
        }
        EXPECT_GT(fading, 2) << "its fade is seen";
        EXPECT_FALSE(leaving) << "it goes once it has faded";
        // What came in its place fades in.
        frames(500ms);
    }
}

// Under Reduce Motion nothing on the board moves as columns are hidden or shown: what goes (a
// column, the hidden stages' strip) fades where it stands while every column that stays stands as
// it was drawn; once it has faded they take their new places and widths at once, and what comes
// fades in where it ends. With nothing going they take them as the change is made.
TEST_F(ProjectBoardTest, UnderReduceMotionColumnsHiddenOrShownOnlyFadeAndWhatStaysMovesOnceWhatGoesHasFaded)
{
    QTest::qWait(400);
    run();
    stepMotions(*board, 1);
    QApplication::processEvents();
    app::ManualReduceMotion reduce(true, QApplication::instance());
    const struct {
        const char* name;
        app::HiddenColumnsChange change;
        bool goes;
        // What comes: a column of this stage, or the strip (0).
        std::optional<std::int64_t> comes;
    } cases[] = {
        {"the first and last hidden as the strip comes",
         app::HiddenColumnsChange::replace({boardBacklog.id, boardDone.id}), true, 0},
        {"every column shown as the strip goes", app::HiddenColumnsChange::replace({}), true, boardBacklog.id},
        {"a column hidden beside the strip", app::HiddenColumnsChange::replace({boardReview.id, boardDoing.id}), true,
         std::nullopt},
        {"one shown while the strip stays", app::HiddenColumnsChange::replace({boardReview.id}), false, boardDoing.id},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QPointer<QWidget> ready(board->columnView(boardReady.id));
        ASSERT_TRUE(ready);
        const QRect stood = ready->geometry();
        std::vector<QRect> places;
        std::vector<bool> going;
        QPointer<QWidget> coming;
        std::vector<std::pair<QRect, double>> arrival;
        const auto seen = [&] {
            places.push_back(ready ? ready->geometry() : QRect());
            // What goes from the row leaves its picture fading over the row.
            const auto* picture =
                board->canvas()->findChild<QWidget*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly);
            going.push_back(picture && picture->isVisible());
            if (!coming && test.comes)
                coming = *test.comes ? static_cast<QWidget*>(board->columnView(*test.comes))
                                     : board->hiddenStrip() ? board->hiddenStrip()->parentWidget() : nullptr;
            if (coming && coming->isVisible()) arrival.emplace_back(coming->geometry(), drawnOpacity(*coming));
        };
        EXPECT_EQ(watchChange(*board, *executor, [&] { model->setHiddenColumns(project, test.change); }, seen, true),
                  std::vector<std::string>{});
        ASSERT_TRUE(ready);
        const QRect ends = ready->geometry();
        ASSERT_NE(ends, stood) << "the column that stays takes another place";
        EXPECT_EQ(std::count(going.begin(), going.end(), true) > 2, test.goes) << "what goes fades where it stands";
        for (std::size_t frame = 1; frame < places.size(); ++frame)
            EXPECT_EQ(places[frame], going[frame] ? stood : ends) << "frame " << frame;
        if (!test.comes) continue;
        ASSERT_TRUE(coming);
        ASSERT_FALSE(arrival.empty());
        EXPECT_LT(arrival.front().second, 0.5) << "what comes fades in";
        for (const auto& [place, opacity] : arrival) EXPECT_EQ(place, coming->geometry()) << "at " << opacity;
    }
}

// Frame by frame, as columns are hidden or shown, the route's line ends at the last column's stop
// wherever the columns' glide (or, under Reduce Motion, the room a going column holds) has put it.
TEST_F(ProjectBoardFramesTest, TheRouteLineEndsAtTheLastStopInEveryFrameOfAColumnsChange)
{
    frames(2s);
    const auto* route = board->canvas()->findChild<app::RouteLine*>();
    ASSERT_NE(route, nullptr);
    // The capsule's trailing end, in the window: it runs in one colour from past its rounded start.
    const auto lineEnd = [&] {
        const QImage line = const_cast<app::RouteLine*>(route)->grab().toImage();
        int end = 16;
        while (end < line.width() && line.pixel(end, 12) == line.pixel(16, 12)) ++end;
        return drawnPart(*route).drawn.x() + end;
    };
    const auto stopOf = [&](std::int64_t stage) {
        return drawnPart(board->columnView(stage)->stop()).drawn.center().x();
    };
    for (const bool reduce : {false, true}) {
        const app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        const struct {
            const char* name;
            app::HiddenColumnsChange change;
            // The last column's stage as the change ends, and whether the line follows its stop
            // from the change's first frame (a column that goes leaves it to the one before).
            std::int64_t last;
            bool follows;
        } changes[] = {{"Review hidden", app::HiddenColumnsChange::hide(boardReview.id), boardDone.id, true},
                       {"Review shown again", app::HiddenColumnsChange::replace({}), boardDone.id, true},
                       {"Done hidden", app::HiddenColumnsChange::hide(boardDone.id), boardReview.id, false},
                       {"Done shown again", app::HiddenColumnsChange::replace({}), boardDone.id, true}};
        for (const auto& test : changes) {
            SCOPED_TRACE(std::string(test.name) + (reduce ? " under Reduce Motion" : ""));
            const int from = lineEnd();
            model->setHiddenColumns(project, test.change);
            for (int frame = 0; frame < 16; ++frame) {
                frames(16ms);
                if (test.follows && board->columnView(test.last))
                    EXPECT_NEAR(lineEnd(), stopOf(test.last), 3) << "frame " << frame;
            }
            frames(2s);
            EXPECT_NEAR(lineEnd(), stopOf(test.last), 3);
            EXPECT_GT(std::abs(lineEnd() - from), 100) << "the last stop moved";
        }
    }
}

} // namespace
} // namespace kestrove::test
