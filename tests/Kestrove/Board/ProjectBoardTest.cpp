#include "Kestrove/Board/ProjectBoard.h"

#include "Kestrove/Board/BoardMenus.h"
#include "Kestrove/Board/DeleteTaskConfirmation.h"
#include "Kestrove/Board/ProjectBoardScreen.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Views/Clipboard.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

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
        load({boardCard(1, boardBacklog, 0), boardCard(2, boardBacklog, 1), boardCard(3, boardBacklog, 2),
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

    void click(std::int64_t taskId, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = board->cardRect(taskId);
        ASSERT_FALSE(rect.isEmpty()) << taskId;
        QTest::mouseClick(board->canvas(), Qt::LeftButton, modifiers, rect.center());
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
    app::ProjectBoardScreen screen(*model, 17);
    EXPECT_EQ(screen.board(), nullptr);
    model->store()->storeServerList(tasks, 17);
    run();
    QApplication::processEvents();
    ASSERT_NE(screen.board(), nullptr);
    EXPECT_EQ(screen.board()->tasks().size(), tasks.size());
}

} // namespace
} // namespace kestrove::test
