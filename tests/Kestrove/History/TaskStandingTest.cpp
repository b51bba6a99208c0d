/*
 * Checks what the Task page's standing, its board and the loading preview say, where they place it
 * and how they move when their Task, Project or clock changes. A test builds a view, changes it
 * through setInputs, the store or the shared model, and reads back text, geometry, accessible
 * names and motion. Motions are stepped by hand, so frames between start and end can be examined.
 * Layout and deletion work that Qt posts has to be delivered before the geometry or the lifetimes
 * that depend on it are read. The fixture also fails a test that leaves Qt messages behind.
 */
#include "Kestrove/History/TaskStanding.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/History/StandingRoute.h"
#include "Kestrove/History/TaskPagePreview.h"
#include "Kestrove/History/TaskSign.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/History/StandingTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>

namespace kestrove::test {
namespace {

// Returns the words in the order of view.facts(), which the tests index by position: 0 is
// Execution Attempts, 1 checks, 2 Acceptance, 3 deployment.
std::vector<std::string> factTexts(const app::StandingView& view)
{
    std::vector<std::string> texts;
    for (const auto* fact : view.facts()) texts.push_back(fact->valueLabel()->text().toStdString());
    return texts;
}

class TaskStandingTest : public AppModelTest {
protected:
    // As a member, the guard exists before SetUp runs, and what it gathered is examined in
    // TearDown.
    QtMessageGuard qtMessages;

    // Neither view has a parent, so this struct owns both. Held in a test's local variable, they
    // are gone before TearDown ends the fixture's model.
    struct PageAndBoard {
        std::unique_ptr<app::TaskStanding> page;
        std::unique_ptr<app::StandingBoard> board;
    };

    // The page of a Task at the second of five stops, on screen.
    std::unique_ptr<app::TaskStanding> showPageAtTheSecondStop()
    {
        enterWorkspace();
        auto page = std::make_unique<app::TaskStanding>(*model, standingTask(2), standingProject());
        page->resize(500, 300);
        page->show();
        // show() and resize() leave layout requests in the event queue. Delivering them here lets
        // a caller read positions at once.
        QApplication::sendPostedEvents();
        return page;
    }

    // The Task's standing as the page and the board show it, side by side on screen.
    PageAndBoard showPageAndBoard()
    {
        PageAndBoard shown{std::make_unique<app::TaskStanding>(*model, standingTask(), standingProject()),
                           std::make_unique<app::StandingBoard>(*model, standingTask(), standingProject())};
        // The casts give both pointers one type, which the braced list needs in order to be
        // iterated.
        for (QWidget* view : {static_cast<QWidget*>(shown.page.get()), static_cast<QWidget*>(shown.board.get())}) {
            view->resize(700, 300);
            view->show();
        }
        return shown;
    }

    void TearDown() override
    {
        // Widgets given to deleteLater() are destroyed here, outside any event loop, so whatever
        // Qt prints while they go still reaches the check on the next line.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
        // Last, so that the base fixture is taken down only after the pending widgets are gone and
        // the messages have been read.
        AppModelTest::TearDown();
    }
};

// The time reference belongs to the model and not to a view, so a click or an accessible press in
// either view has to change the text in both.
TEST_F(TaskStandingTest, ClickingTheLastConfirmedTimeFlipsEveryViewBetweenLocalTimeAndZulu)
{
    enterWorkspace();
    ASSERT_EQ(model->timeReference(), TimeReference::local);
    auto shown = showPageAndBoard();
    app::TaskStanding& page = *shown.page;
    app::StandingBoard& board = *shown.board;
    const auto timeOf = [](const app::StandingView& view) {
        auto* button = view.confidence()->timeButton();
        return button ? button->text().toStdString() : std::string();
    };
    // timeOf gives an empty string when there is no button, and an empty string would pass the
    // check that it does not end with Z. This rules that out first.
    ASSERT_FALSE(timeOf(page).empty());
    EXPECT_FALSE(timeOf(page).ends_with("Z"));
    EXPECT_TRUE(timeOf(board).starts_with("\u00B7 last confirmed "));

    QTest::mouseClick(page.confidence()->timeButton(), Qt::LeftButton);
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
    // The day is written in the user's own locale; the clock is the same everywhere.
    EXPECT_TRUE(timeOf(page).starts_with("Thu, ") && timeOf(page).ends_with(", 09:15Z")) << timeOf(page);
    // The board writes the page's time behind its own prefix, so comparing the two proves that
    // they switched together and show the same moment.
    EXPECT_EQ(timeOf(board), "\u00B7 last confirmed " + timeOf(page));

    // Heard as one line that says the level and the time; its press flips the reference too.
    const auto line = accessibleRead(*page.confidence());
    EXPECT_EQ(line.role, QAccessible::Button);
    EXPECT_EQ(line.children, 0);
    EXPECT_EQ(line.name, QString::fromStdString(page.confidence()->content().levelText + ", " + timeOf(page)));
    // Two presses go from Zulu to local and back to Zulu. The board's checks below rely on ending
    // in Zulu, and its click then returns to local.
    accessiblePress(*page.confidence());
    EXPECT_EQ(model->timeReference(), TimeReference::local);
    accessiblePress(*page.confidence());
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);
    // The board's line says its time without the dot drawn before it.
    EXPECT_EQ(accessibleRead(*board.confidence()).name,
              QString::fromStdString(board.confidence()->content().levelText + ", last confirmed " + timeOf(page)));

    QTest::mouseClick(board.confidence()->timeButton(), Qt::LeftButton);
    EXPECT_EQ(model->timeReference(), TimeReference::local);
    EXPECT_FALSE(timeOf(page).ends_with("Z"));
    EXPECT_FALSE(timeOf(board).ends_with("Z"));

    TaskDetail unconfirmed = standingTask();
    // An empty confidence has neither a time nor a set level. The line then reads Unknown and
    // changes from a button to plain text, since there is no time left to press.
    unconfirmed.confidence = {};
    page.setInputs(unconfirmed, standingProject());
    EXPECT_EQ(page.confidence()->timeButton(), nullptr) << "no last-confirmed time, no button";
    EXPECT_EQ(page.confidence()->toolTip().toStdString(), "Unknown");
    const auto bare = accessibleRead(*page.confidence());
    EXPECT_EQ(bare.role, QAccessible::StaticText);
    EXPECT_FALSE(bare.presses);
    EXPECT_EQ(bare.name, QStringLiteral("Unknown"));
}

// The line's press switches the clock: what the time's help says of it is heard after the line,
// after the record's message when there is one.
TEST_F(TaskStandingTest, TheConfidenceLineTellsThatItsPressSwitchesTheClock)
{
    enterWorkspace();
    auto shown = showPageAndBoard();
    struct Case {
        std::optional<std::string> message;
        QString page;
        QString board;
    };
    // The wordings differ between the views: the page's help begins with "Last confirmed", which
    // the board already writes in its visible text.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Last confirmed. Click to switch between local time and Zulu"),
         QStringLiteral("Switch between local time and Zulu")},
        {std::string("No word from Claude Code since the last push."),
         QStringLiteral("No word from Claude Code since the last push. Last confirmed. Click to switch between local "
                        "time and Zulu"),
         QStringLiteral("No word from Claude Code since the last push. Switch between local time and Zulu")},
    };
    // Both cases go through the same two views, so the second also proves that setInputs replaces
    // a description already given.
    for (const auto& c : cases) {
        TaskDetail task = standingTask();
        task.confidence.message = c.message;
        shown.page->setInputs(task, standingProject());
        shown.board->setInputs(task, standingProject());
        EXPECT_EQ(accessibleRead(*shown.page->confidence()).description, c.page);
        EXPECT_EQ(accessibleRead(*shown.board->confidence()).description, c.board);
    }
    // Without a time there is nothing to press: the line tells the record's message alone.
    TaskDetail untimed = standingTask();
    // Only the time is taken away, and the level stays as it was. This separates the help, which
    // belongs to the time, from the message, which belongs to the record.
    untimed.confidence.lastConfirmedAt = std::nullopt;
    untimed.confidence.message = "No word from Claude Code since the last push.";
    shown.page->setInputs(untimed, standingProject());
    EXPECT_EQ(accessibleRead(*shown.page->confidence()).description,
              QStringLiteral("No word from Claude Code since the last push."));
}

TEST_F(TaskStandingTest, ThePagesConfidenceLineIsHeardAfterTheRouteItHangsIn)
{
    enterWorkspace();
    auto shown = showPageAndBoard();
    app::TaskStanding& page = *shown.page;
    app::StandingBoard& board = *shown.board;
    const QString level = QString::fromStdString(page.confidence()->content().levelText);
    // Read while the reference is still local. The press at the end of this test rewrites the
    // time, so the comparisons with this string have to come before it.
    const QString time = page.confidence()->timeButton()->accessibleName();

    // Qt keeps the interface it returns here, so the test must not delete it.
    QAccessibleInterface* route = QAccessible::queryAccessibleInterface(page.route());
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->text(QAccessible::Name).startsWith(QStringLiteral("Delivery Stage, ")));
    EXPECT_FALSE(route->text(QAccessible::Name).contains(level));
    ASSERT_EQ(route->childCount(), 1) << "the stops stay unread; the confidence line is heard on its own";
    QAccessibleInterface* line = route->child(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->object(), page.confidence());
    // A screen reader walks the tree both ways, so child, index and parent have to agree: the
    // route gives the line as child 0, and the line gives the route as its parent.
    EXPECT_EQ(route->indexOfChild(line), 0);
    EXPECT_EQ(line->parent()->object(), page.route());
    EXPECT_EQ(line->text(QAccessible::Name), level + QStringLiteral(", ") + time);
    // Its time is pressed on the line, not offered again as an action of the route named by a date.
    ASSERT_NE(route->actionInterface(), nullptr);
    // A widget's accessible actions can include those of a button inside it, which would put a
    // date in the route's list of actions.
    EXPECT_FALSE(route->actionInterface()->actionNames().contains(time));
    // The line offers its press once: the time inside it is that press, not an action again. It
    // takes the focus as it takes Tab.
    ASSERT_NE(line->actionInterface(), nullptr);
    EXPECT_EQ(line->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    accessiblePress(*page.confidence());
    EXPECT_EQ(model->timeReference(), TimeReference::zulu);

    // The board's route tells its days in stage in its value: the flaps under it stay unread.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(board.route())->childCount(), 0);
}

// These two views are built from their content alone and need no model, hence a plain TEST without
// the fixture.
TEST(StandingLines, AFactAndTheQuietLineAreEachHeardAsOneLine)
{
    struct Case {
        const char* what;
        std::unique_ptr<QWidget> view;
        QString heard;
    };
    std::vector<Case> cases;
    // A Case owns its widget through a unique_ptr and can only be moved. A braced initializer for
    // the vector would have to copy it, so the cases are pushed one by one.
    cases.push_back({"fact",
                     std::make_unique<app::StandingFact>(
                         app::StandingFactContent{"Verification", "checkmark", "Checked by Ada", true},
                         app::StandingSurface::page),
                     QStringLiteral("Verification, Checked by Ada")});
    cases.push_back({"quiet line", std::make_unique<app::QuietLine>("Nothing recorded yet"),
                     QStringLiteral("Nothing recorded yet")});
    for (const auto& c : cases) {
        auto* read = QAccessible::queryAccessibleInterface(c.view.get());
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_EQ(read->text(QAccessible::Name), c.heard) << c.what;
        EXPECT_EQ(read->childCount(), 0) << c.what;
    }
}

// The page asks nothing of Reduce Motion: the quiet line and the facts trade places on the
// column's 0.18 s curve whatever it says, only fading.
TEST_F(TaskStandingTest, ThePageTradesTheQuietLineForTheFactsOnceOneIsRecordedAndTheBoardAlwaysShowsFour)
{
    enterWorkspace();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "motion");
        // Lives for one pass of the loop and is set before the views are built, so that everything
        // they do in this pass happens under the one setting.
        app::ManualReduceMotion reduce(reduceMotion, QApplication::instance());
        app::TaskStanding page(*model, standingTask(), standingProject());
        app::StandingBoard board(*model, standingTask(), standingProject());
        page.show();
        board.show();
        QApplication::sendPostedEvents();
        EXPECT_TRUE(page.quietLine()->isVisible());
        EXPECT_FALSE(page.factsBlock()->isVisible());
        EXPECT_EQ(page.quietLine()->text(), "No Execution Attempts, checks, Acceptance or deployment recorded yet.");
        // The board has words for each missing fact and therefore no quiet line. The page replaces
        // all four with its single sentence.
        const std::vector<std::string> dimmed{"No Execution Attempts", "No checks yet", "Not requested", "Not deployed"};
        EXPECT_EQ(factTexts(board), dimmed);

        TaskDetail attempted = standingTask();
        attempted.deliveryFacts.execution.attemptCount = 2;
        // Position and height are noted before the change, because afterwards the quiet line is
        // hidden and only its picture can be compared with where it stood.
        const QRect quietStood = page.quietLine()->geometry();
        const int quietHeight = page.height();
        page.setInputs(attempted, standingProject());
        board.setInputs(attempted, standingProject());
        EXPECT_FALSE(page.quietLine()->isVisible());
        EXPECT_TRUE(page.factsBlock()->isVisible());
        EXPECT_EQ(factTexts(page)[0], "2 Execution Attempts");
        EXPECT_EQ(factTexts(board)[0], "2 Execution Attempts");
        // The quiet line fades out where it stood as the facts fade in, over 0.18 s.
        QPointer<QWidget> quietGoing = leavingPicture(page);
        ASSERT_TRUE(quietGoing);
        EXPECT_EQ(quietGoing->geometry(), quietStood);
        EXPECT_EQ(runningDurations(*quietGoing), std::vector<int>{180});
        // Read before any step, so this is the first frame: the facts already count as visible but
        // are still fully transparent, and the page keeps its old height.
        EXPECT_EQ(app::motionLookOf(*page.factsBlock()).opacity, 0);
        EXPECT_EQ(app::motionLookOf(*page.factsBlock()).offset, QPointF()) << "it only fades";
        EXPECT_EQ(page.height(), quietHeight) << "the column takes its new height on the curve";
        stepMotions(page, 0.5);
        // Kept now and compared further down, because the final height is known only once the
        // motion has ended. The three heights must rise from quiet to midway to final.
        const int midway = page.height();
        EXPECT_GT(app::motionLookOf(*page.factsBlock()).opacity, 0) << "the facts fade in with the line's fade";
        EXPECT_TRUE(goneAfterMotions(page, quietGoing));
        EXPECT_GT(midway, quietHeight);
        EXPECT_LT(midway, page.height());
        EXPECT_EQ(app::motionLookOf(*page.factsBlock()), app::MotionLook{});
        EXPECT_FALSE(leavingPicture(board)) << "the board has no animation of its own";

        // Takes the recorded fact away again: the trade must work in both directions on the same
        // page.
        page.setInputs(standingTask(), standingProject());
        EXPECT_TRUE(page.quietLine()->isVisible());
        EXPECT_FALSE(page.factsBlock()->isVisible());
        // Finishes the way back and destroys its leftovers, so the pass ends with no motion still
        // under way.
        stepMotions(page, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TaskStandingTest, AnotherFactRecordedCrossFadesInPlaceAsThePageBelowTakesTheNewHeightOnTheCurve)
{
    enterWorkspace();
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    TaskDetail attempted = standingTask();
    attempted.deliveryFacts.execution.attemptCount = 2;
    // The Task page: the standing, then what stands below it.
    QWidget frame;
    // Narrow enough for the longer deployment text to wrap. In a frame wide enough for one line
    // the page would keep its height, and the checks on the widget below would fail.
    frame.resize(560, 600);
    auto* column = new QVBoxLayout(&frame);
    auto* page = new app::TaskStanding(*model, attempted, standingProject(), &frame);
    column->addWidget(page);
    auto* below = new QWidget(&frame);
    below->setFixedHeight(40);
    column->addWidget(below);
    // The stretch takes up the spare height, so the widget below moves only when the standing
    // above it changes its height.
    column->addStretch(1);
    frame.show();
    QApplication::sendPostedEvents();
    ASSERT_TRUE(page->factsBlock()->isVisible());
    // The fact, its label and both positions are kept from before the change, to prove that the
    // same widgets take the new words.
    app::StandingFact* deployment = page->facts()[3];
    const QLabel* words = deployment->valueLabel();
    const QRect deploymentStood = deployment->geometry();
    const int belowStood = below->y();

    TaskDetail deployed = attempted;
    deployed.deliveryFacts.deployments = {{"staging", at("2026-03-06T10:00:00Z")},
                                          {"production", at("2026-03-07T10:00:00Z")}};
    page->setInputs(deployed, standingProject());
    // The same fact takes its new words in place, its old look fading out where it stood.
    EXPECT_EQ(page->facts()[3], deployment);
    EXPECT_EQ(deployment->valueLabel(), words);
    EXPECT_EQ(words->text(), "Deployed to staging, production");
    // A guarded pointer, because the old look is deleted during the test and is asked about again
    // afterwards.
    QPointer<QWidget> oldLook = app::fadingTextOf(*deployment);
    ASSERT_TRUE(oldLook);
    EXPECT_EQ(oldLook->geometry(), deploymentStood);
    EXPECT_EQ(app::motionLookOf(*deployment).opacity, 0);
    EXPECT_FALSE(app::fadingTextOf(*page->facts()[1])) << "a fact that stays as it was does not fade";
    // Delivers the layout requests without playing a frame. If the new height were applied at
    // once, the widget below would already have moved here.
    QApplication::sendPostedEvents();
    EXPECT_EQ(below->y(), belowStood) << "the wrapped words make room on the curve, not at once";

    int lastBelow = belowStood;
    std::vector<int> belows;
    // Thirty frames of 16 ms make 480 ms, well past the 180 ms of the column's curve, so the last
    // frames are at rest. Checking each frame against the one before catches a step back upwards.
    for (int frameAt = 0; frameAt < 30; ++frameAt) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        EXPECT_GE(below->y(), lastBelow);
        lastBelow = below->y();
        belows.push_back(lastBelow);
    }
    // The faded look is removed by a deferred delete, so the guarded pointer can turn null only
    // once this has been delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(oldLook) << "the old look is gone at the end";
    EXPECT_EQ(app::motionLookOf(*deployment), app::MotionLook{});
    EXPECT_GT(below->y(), belowStood) << "the words wrapped: the page below moved down";
    // A jump from start to end would satisfy the checks above too. One frame strictly between the
    // two places proves that there was a glide.
    EXPECT_TRUE(std::ranges::any_of(belows, [&](int y) { return y > belowStood && y < below->y(); }))
        << "it passed between its places";
}

TEST_F(TaskStandingTest, TheConfidenceLineHangsBesideTheCurrentStopExceptAtTheLast)
{
    enterWorkspace();
    for (const std::int64_t stageId : {3, 5}) {
        SCOPED_TRACE(stageId);
        app::TaskStanding page(*model, standingTask(stageId), standingProject());
        page.resize(500, 300);
        page.show();
        QApplication::sendPostedEvents();
        auto* route = page.route();
        const QRect line = route->detailGeometry();
        const int cell = route->width() / 5;
        // Stage ids count from 1 and cells from 0. With a route 500 wide a cell is 100, so stage 3
        // starts at 200 and stage 5 at 400.
        EXPECT_EQ(line.x(), (stageId - 1) * cell);
        // Beside stop 3 the line may run on over the cells to its right. Beside stop 5 there is no
        // cell to its right, so it has to keep to its own.
        if (stageId == 3)
            EXPECT_EQ(line.width(), page.confidence()->sizeHint().width()) << "its natural width, past its column";
        else
            EXPECT_EQ(line.width(), cell) << "laid out in the last column";
        // detailGeometry() is where the line belongs, and geometry() is where it is. At rest the
        // two must be the same.
        EXPECT_EQ(route->detail()->geometry(), line);
    }
}

// In a last column narrower than its words, the level is cut with an ellipsis, drawn as a label of
// the cut words is, and still heard whole.
TEST_F(TaskStandingTest, TheLevelIsCutWithAnEllipsisInANarrowLastColumn)
{
    enterWorkspace();
    TaskDetail task = standingTask(5);
    task.confidence.level = ConfidenceLevel::humanReported;
    // Without a time the level is the only text on the line, so the cut is due to the column's
    // width and not to a neighbour.
    task.confidence.lastConfirmedAt.reset();
    app::TaskStanding page(*model, task, standingProject());
    // A fifth of 400 is 80 pixels, less than these words need, as the width assertion below
    // confirms.
    page.resize(400, 300);
    page.show();
    QApplication::sendPostedEvents();
    auto* level = page.confidence()->findChild<app::ThemedLabel*>(QStringLiteral("confidenceLevel"));
    ASSERT_NE(level, nullptr);
    // Runs the line's own layout now, so the label has its final width before it is measured.
    page.confidence()->layout()->activate();
    const QString words = QString::fromStdString(page.confidence()->content().levelText);
    // The label keeps its whole text and is cut only when drawn, which is why the accessible name
    // at the end can still be the full words.
    ASSERT_EQ(level->text(), words);
    const QFontMetrics metrics(level->font());
    // If the words fitted, the cut text would equal the whole text and the picture comparison
    // would pass without proving anything. This assertion and the one on the ellipsis rule that
    // out.
    ASSERT_LT(level->contentsRect().width(), metrics.horizontalAdvance(words)) << "the column is narrower than its words";
    const QString cut = metrics.elidedText(words, Qt::ElideRight, level->contentsRect().width());
    ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();

    // A reference label holding the already cut words, with the same colour, font and geometry, so
    // that only the way the text was shortened could make the pictures differ.
    app::ThemedLabel shown(cut, level->colour(), &page);
    shown.setFont(level->font());
    shown.setGeometry(level->geometry());
    shown.show();
    const auto picture = [](QWidget& label) {
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty render flags leave out the window background and child widgets. On the transparent
        // image only the label's own drawing is left to compare.
        label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    EXPECT_EQ(picture(*level), picture(shown)) << "drawn cut with an ellipsis";
    EXPECT_EQ(accessibleRead(*page.confidence()).name, words);
}

// Another level of confidence shows its symbol on the line that stays, in both views: the same
// symbol, shown, where it stood before the level text.
TEST_F(TaskStandingTest, TheConfidenceLineShowsAnotherLevelsSymbolWhereItStands)
{
    const auto shown = showPageAtTheSecondStop();
    app::StandingBoard board(*model, standingTask(2), standingProject());
    board.resize(700, 300);
    board.show();
    QApplication::sendPostedEvents();
    for (app::StandingView* view : {static_cast<app::StandingView*>(shown.get()), static_cast<app::StandingView*>(&board)}) {
        SCOPED_TRACE(view->objectName().toStdString());
        // Found before the change, so that the pointer can be compared with what the line holds
        // afterwards.
        auto* symbol = view->confidence()->findChild<app::SymbolView*>(QStringLiteral("confidenceSymbol"));
        ASSERT_NE(symbol, nullptr);
        ASSERT_TRUE(symbol->isVisible());
        TaskDetail doubted = standingTask(2);
        doubted.confidence.level = ConfidenceLevel::unconfirmed;
        view->setInputs(doubted, standingProject());
        QApplication::sendPostedEvents();
        const auto symbols = view->confidence()->findChildren<app::SymbolView*>(QStringLiteral("confidenceSymbol"));
        // Comparing the whole list checks two things at once: the symbol was not replaced, and no
        // second one was put beside it.
        ASSERT_EQ(symbols, QList<app::SymbolView*>{symbol}) << "the line keeps its symbol";
        EXPECT_EQ(symbol->name(), "questionmark.circle");
        EXPECT_TRUE(symbol->isVisible());
        // Another symbol or level text may need another width, so the line is laid out again
        // before their positions are compared.
        view->confidence()->layout()->activate();
        EXPECT_LT(symbol->geometry().right(), view->confidence()->findChild<QWidget*>(QStringLiteral("confidenceLevel"))->x());
    }
}

TEST_F(TaskStandingTest, TheConfidenceLineRidesWithTheLineToTheNewStop)
{
    const auto shown = showPageAtTheSecondStop();
    app::TaskStanding& page = *shown;
    auto* route = page.route();
    const int cell = route->width() / 5;
    // The second stop's cell begins one cell in. With a route 500 wide the line starts at 100 and
    // has to end at 200, two cells in.
    ASSERT_EQ(route->detail()->x(), cell);

    page.setInputs(standingTask(3), standingProject());
    // Read straight after setInputs, before any step. A line placed at its new stop at once would
    // fail here even if it were animated later.
    EXPECT_EQ(route->detail()->x(), cell) << "it leaves from the old stop with the line";
    stepMotions(page, 0.5);
    EXPECT_GT(route->detail()->x(), cell);
    EXPECT_LT(route->detail()->x(), 2 * cell);
    stepMotions(page, 1);
    EXPECT_EQ(route->detail()->geometry(), route->detailGeometry());
    EXPECT_EQ(route->detail()->x(), 2 * cell);
}

// A move to or from the last stop trades the line hanging beside its stop for one that fits the
// last column: the line, its level and its time take their new widths with the move, frame by
// frame, and end as a line laid out at that stop is.
TEST_F(TaskStandingTest, TheConfidenceLineTakesItsWidthAtTheLastStopWithTheMove)
{
    enterWorkspace();
    app::ManualReduceMotion reduceMotion(false, QApplication::instance());
    AnimationClock animations{*executor};
    // Builds a page already standing at a stage. It serves as the start of each move and, further
    // down, as the resting page that the moved one is compared with.
    const auto showAt = [this](std::int64_t stageId) {
        auto page = std::make_unique<app::TaskStanding>(*model, standingTask(stageId), standingProject());
        page->resize(500, 300);
        page->show();
        QApplication::sendPostedEvents();
        return page;
    };
    // The pairs cover arriving at the last stop from its neighbour, leaving it, and arriving from
    // three stops away.
    for (const auto& [from, to] : {std::pair<std::int64_t, std::int64_t>{4, 5}, {5, 4}, {2, 5}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        const auto page = showAt(from);
        app::ConfidenceLine& line = *page->confidence();
        // These references are taken before the move and read after it, so the line has to keep
        // the same level and time widgets throughout.
        QWidget& level = *line.findChild<QWidget*>(QStringLiteral("confidenceLevel"));
        QAbstractButton& time = *line.timeButton();
        // The values at rest come first in each list, so a jump on the very first frame counts as
        // a step too.
        std::vector<double> lineLefts{static_cast<double>(line.x())};
        std::vector<double> lineWidths{static_cast<double>(line.width())};
        std::vector<double> levelWidths{static_cast<double>(level.width())};
        std::vector<double> timeWidths{static_cast<double>(time.width())};
        page->setInputs(standingTask(to), standingProject());
        // Twenty-four frames of 16 ms make 384 ms, longer than the route's 0.26 s curve, so the
        // move has ended when the loop does.
        for (int frame = 0; frame < 24; ++frame) {
            playFrame(*executor, animations, std::chrono::milliseconds(16));
            lineLefts.push_back(line.x());
            lineWidths.push_back(line.width());
            levelWidths.push_back(level.width());
            timeWidths.push_back(time.width());
        }
        // Each is followed on its own, because the line could glide while the level or the time
        // inside it snaps to its new width.
        EXPECT_TRUE(glidesAlong(lineLefts));
        EXPECT_TRUE(glidesAlong(lineWidths));
        EXPECT_TRUE(glidesAlong(levelWidths));
        EXPECT_TRUE(glidesAlong(timeWidths));

        // A page that never moved shows what the end should be. Equal geometry means the move
        // leaves no in-between width behind.
        const auto atRest = showAt(to);
        EXPECT_EQ(line.geometry(), atRest->confidence()->geometry());
        EXPECT_EQ(level.geometry(), atRest->confidence()->findChild<QWidget*>(QStringLiteral("confidenceLevel"))->geometry());
        EXPECT_EQ(time.geometry(), atRest->confidence()->timeButton()->geometry());
    }
}

// How much a stop's marker and name stand out of the route's ground, in the stop's cell above the
// detail that hangs under the current one.
double standingStopInk(const QImage& route, int cell, int index, int above)
{
    // The ground colour is taken near the cell's right edge, on the last row that is measured.
    // With a cell of 100, stop index 1 and 60 rows above the detail, that is the pixel at 198, 59.
    const QColor ground = route.pixelColor(index * cell + cell - 2, std::min(above, route.height()) - 1);
    double ink = 0;
    // The smaller of the two heights keeps the reading inside the image when the detail begins
    // below the route's picture.
    for (int y = 0; y < std::min(above, route.height()); ++y)
        for (int x = index * cell; x < (index + 1) * cell && x < route.width(); ++x) {
            const QColor at = route.pixelColor(x, y);
            // Adds up the differences of the three channels, so a pixel that is off by 10, 20 and
            // 30 counts 60 and one in the ground colour counts nothing.
            ink += std::abs(at.red() - ground.red()) + std::abs(at.green() - ground.green()) +
                   std::abs(at.blue() - ground.blue());
        }
    return ink;
}

// The old current stop's ring shrinks to a dot and the next stop's dot grows to a ring, each name
// taking its new weight and colour, on the line's own curve: no frame takes the whole change.
TEST_F(TaskStandingTest, AMovesMarkersAndNamesEaseToTheirNewLooksWithTheLine)
{
    app::ManualReduceMotion reduceMotion(false, QApplication::instance());
    const auto shown = showPageAtTheSecondStop();
    app::TaskStanding& page = *shown;
    auto* route = page.route();
    const int cell = route->width() / 5;
    // Only the rows above the detail are measured. The confidence line slides between these two
    // cells during the move, and its text would otherwise be counted as part of the stops.
    const int above = route->detail() ? route->detail()->y() : route->height();
    page.setInputs(standingTask(3), standingProject());
    // The stop it leaves and the one it reaches, frame by frame.
    std::vector<double> inks[2];
    const auto look = [&] {
        const QImage drawn = route->grab().toImage();
        // Stops are counted from 0 here: 1 is the stop being left and goes to inks[0], 2 is the
        // stop being reached and goes to inks[1].
        for (const int stop : {1, 2}) inks[stop - 1].push_back(standingStopInk(drawn, cell, stop, above));
    };
    // Looks at 0, 0.06 and so on up to 0.96; the look at 1 follows the loop. That makes eighteen
    // pictures, the first of them still in the old look.
    for (int frame = 0; frame < 17; ++frame) {
        stepMotions(*route, frame * 0.06);
        look();
    }
    stepMotions(*route, 1);
    look();
    for (const auto& stop : inks) {
        // The whole change is the distance between the first and last look, and it must not be
        // zero, or there would be nothing to divide into steps.
        const double whole = std::abs(stop.back() - stop.front());
        ASSERT_GT(whole, 0) << "its look changes";
        double largest = 0;
        for (std::size_t i = 1; i < stop.size(); ++i) largest = std::max(largest, std::abs(stop[i] - stop[i - 1]));
        // If the whole change were 1000, no single step could reach 600. A look switched over in
        // one frame would take all 1000 at once.
        EXPECT_LT(largest, 0.6 * whole) << "a frame takes " << largest << " of " << whole;
    }
}

TEST_F(TaskStandingTest, TheBoardsDaysInStageTurnToOneByThemselvesAfterMidnight)
{
    enterWorkspace();
    // Eight minutes after the Task entered its stage and two minutes before midnight, so both
    // moments fall on one day.
    wall->set(at("2026-03-05T23:58:00Z"));
    TaskDetail entered = standingTask();
    entered.stageChangedAt = at("2026-03-05T23:50:00Z");
    app::StandingBoard board(*model, entered, standingProject());
    board.show();
    // The cast relies on the board hanging a DaysInStage under its route, where the page hangs its
    // confidence line.
    auto* days = static_cast<app::DaysInStage*>(board.route()->detail());
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->label()->text().toStdString(), "Entered this stage today");
    EXPECT_FALSE(days->flaps()->isVisible());
    // The route is heard by its name and value alone: the days its value tells are not read again.
    QAccessibleInterface* route = QAccessible::queryAccessibleInterface(board.route());
    EXPECT_EQ(route->text(QAccessible::Name), QStringLiteral("Delivery Stage, ") + route->text(QAccessible::Value));
    EXPECT_TRUE(route->text(QAccessible::Value).endsWith(QStringLiteral(", entered today"))) << route->text(QAccessible::Value).toStdString();

    wall->set(at("2026-03-06T00:00:01Z"));
    // Gives the minute timer time to fire. Nothing is passed to the board in between, so the new
    // text can only come from the view itself. Little more than ten minutes have gone by, yet it
    // says one day: calendar days are counted, not spans of 24 hours.
    advance(std::chrono::minutes(2));
    EXPECT_EQ(days->label()->text().toStdString(), "day in this stage");
    EXPECT_TRUE(days->flaps()->isVisible());
    EXPECT_EQ(days->flaps()->content().value, "1");
    EXPECT_EQ(days->flaps()->content().length, std::optional<std::size_t>(1));

    TaskDetail unknown = entered;
    // Only the moment of entry is missing here. The days disappear, but the route they hang from
    // must stay.
    unknown.stageChangedAt.reset();
    board.setInputs(unknown, standingProject());
    EXPECT_FALSE(days->isVisible()) << "without the moment it entered, no days";
    EXPECT_TRUE(board.route()->isVisible());
}

// A move to another stage slides the line, and the days under the current stop with it, on the
// route's 0.26 s curve, with Reduce Motion on as well: the route asks nothing of that setting.
TEST_F(TaskStandingTest, AMoveToAnotherStageSlidesTheLineOnItsCurveWhateverReduceMotionSays)
{
    enterWorkspace();
    AnimationClock animations{*executor};
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        QWidget frame;
        frame.resize(500, 300);
        auto* board = new app::StandingBoard(*model, standingTask(2), standingProject(), &frame);
        board->resize(500, 300);
        frame.show();
        QApplication::sendPostedEvents();
        auto* route = board->route();
        QWidget* days = route->detail();
        ASSERT_NE(days, nullptr);
        const int stood = days->x();

        board->setInputs(standingTask(3), standingProject());
        // The list must hold exactly one duration, so this also proves that no second animation
        // runs on the route beside the slide.
        EXPECT_EQ(runningDurations(*route), std::vector<int>{app::durationMs(app::Animation::gentle())});
        EXPECT_EQ(days->x(), stood) << "it starts from where it stood";
        EXPECT_FALSE(app::fadingTextOf(*route)) << "one route slides; no picture of the old one fades over it";
        // How far the days have come at 0.3 depends on the curve, so the test asks only that they
        // are strictly between the two stops.
        stepMotions(*route, 0.3);
        const int between = days->x();
        stepMotions(*route, 1);
        EXPECT_GT(days->x(), stood);
        EXPECT_GT(between, stood) << "on its way";
        EXPECT_LT(between, days->x()) << "not there yet";
    }
}

TEST_F(TaskStandingTest, DaysInStageKeepAMinuteTimerOnlyWhileShown)
{
    enterWorkspace();
    app::DaysInStage days(*model, at("2026-03-01T10:00:00Z"));
    EXPECT_FALSE(days.ticking()) << "never shown";
    // A new moment on a hidden view must not start the timer, only being shown may. Otherwise
    // views that nobody sees would keep waking up.
    days.setSince(at("2026-03-02T10:00:00Z"));
    EXPECT_FALSE(days.ticking());
    days.show();
    EXPECT_TRUE(days.ticking());
    days.hide();
    EXPECT_FALSE(days.ticking());
}

// The list form of a Task of the standing's Project, as the preview shows it while the record loads.
TaskSummary previewedTask()
{
    TaskSummary task;
    task.id = 7;
    task.identifier = "KV-7";
    task.title = "Show the departures";
    // Has to match the id under which the tests below store their Project, since that is how the
    // preview finds its name, colour and stages.
    task.projectId = 1;
    task.stage = standingProject().stages[2];
    return task;
}

TEST_F(TaskStandingTest, ThePreviewTurnsItsSingleStopIntoTheFullRouteWhenTheProjectArrives)
{
    enterWorkspace();
    ProjectSummary listed;
    listed.id = 1;
    listed.name = "Lobby";
    listed.routeColour = RouteColour::orange;
    // The listed form gives the Project's name and colour but no stages, so the preview can draw
    // only the Task's own stop.
    model->store()->setProjects({listed});
    app::TaskPagePreview preview(*model, previewedTask());
    preview.show();
    auto* title = preview.findChild<app::LimitedLines*>(QStringLiteral("previewTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->selectable());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading);
    // A title too long for three lines at its size shrinks before it is cut.
    constexpr int width = 500;
    EXPECT_EQ(title->fontAt(width).pixelSize(), title->font().pixelSize());
    // Twelve repeats of 11 characters make 132, too much for three lines at a width of 500.
    title->setText(QStringLiteral("Departures ").repeated(12));
    EXPECT_LT(title->fontAt(width).pixelSize(), title->font().pixelSize());
    // Shrinking stops at four fifths of the title's size: a font of 30 pixels would go down to 24
    // and no further, after which the text is cut.
    EXPECT_GE(title->fontAt(width).pixelSize(), static_cast<int>(std::lround(title->font().pixelSize() * 0.8)));
    EXPECT_EQ(preview.route()->inputs().stages.size(), 1u);
    EXPECT_EQ(preview.route()->inputs().route, RouteColour::orange);
    EXPECT_EQ(preview.content().projectName, std::optional<std::string>("Lobby"));

    // Keyed by Project id. The full record replaces the single stop with its five stages, and its
    // blue takes the place of the listed orange.
    model->store()->setProjectDetails({{1, standingProject()}});
    EXPECT_EQ(preview.route()->inputs().stages.size(), 5u);
    EXPECT_EQ(preview.route()->inputs().route, RouteColour::blue);
    EXPECT_EQ(preview.route()->detail(), nullptr) << "no text under the current stop";
    std::vector<std::string> announced;
    for (auto* flaps : preview.placeholders()) {
        EXPECT_TRUE(flaps->content().loading);
        announced.push_back(flaps->accessibleName().toStdString());
    }
    // Comparing the whole list fixes the order of the placeholders as well as their names, and
    // shows that there are exactly three.
    EXPECT_EQ(announced,
              (std::vector<std::string>{"Loading Brief", "Loading Acceptance Criteria", "Loading Discussion"}));
}

// The preview's sign takes what the store tells of the Project in place: the Project crumb comes
// with its room as the Task crumb glides along, and a new name cross-fades in the same crumb.
TEST_F(TaskStandingTest, ThePreviewsSignTakesTheProjectInPlace)
{
    enterWorkspace();
    app::ManualReduceMotion moving(false, QApplication::instance());
    app::TaskPagePreview preview(*model, previewedTask());
    preview.resize(800, 700);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // Lets the first layout come to rest, so that the movement recorded below is caused by the
    // store's change and not by the window opening.
    for (int turn = 0; turn < 5; ++turn) QApplication::processEvents();
    // Guarded pointers turn null if the sign deletes and rebuilds its labels, so the checks at the
    // end can tell an update in place from a rebuild.
    const QPointer<QLabel> taskCrumb(preview.findChild<QLabel*>(QStringLiteral("previewTaskCrumb")));
    const QPointer<QLabel> projectCrumb(preview.findChild<QLabel*>(QStringLiteral("previewProjectCrumb")));
    const QPointer<QWidget> title(preview.findChild<QWidget*>(QStringLiteral("previewTitle")));
    ASSERT_TRUE(taskCrumb && projectCrumb && title);
    EXPECT_FALSE(projectCrumb->isVisible()) << "no Project known";
    // Gives the place where a widget is seen, not where it is laid out, by adding the motion
    // offsets of the widget and its parents up to the preview. A crumb laid out at 120 with an
    // offset of -40 is seen at 80.
    const auto drawnLeft = [&](const QWidget& view) {
        double left = view.mapTo(&preview, QPoint(0, 0)).x();
        for (const QWidget* at = &view; at && at != &preview; at = at->parentWidget())
            left += app::motionLookOf(*at).offset.x();
        return left;
    };

    AnimationClock animations{*executor};
    ProjectSummary listed;
    listed.id = 1;
    listed.name = "Lobby";
    listed.routeColour = RouteColour::orange;
    model->store()->setProjects({listed});
    EXPECT_TRUE(projectCrumb->isVisible());
    // Taken after the change but before the first frame, so it is the place the glide starts from.
    std::vector<double> lefts{drawnLeft(*taskCrumb)};
    for (int frameAt = 0; frameAt < 40; ++frameAt) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        lefts.push_back(drawnLeft(*taskCrumb));
    }
    EXPECT_TRUE(glidesAlong(lefts)) << "the Task crumb makes room for the Project's";

    listed.name = "Harbour lobby";
    // The same id with another name is a change to a known Project, which is why the crumb must
    // keep its label and only cross-fade the words.
    model->store()->setProjects({listed});
    EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("previewProjectCrumb")), projectCrumb.data());
    EXPECT_EQ(projectCrumb->text(), QStringLiteral("HARBOUR LOBBY"));
    EXPECT_NE(app::fadingTextOf(*projectCrumb), nullptr) << "the old name fades out where it stood";
    EXPECT_EQ(app::fadingTextOf(*title), nullptr) << "the title stays as it was";
    // Forty frames of 16 ms, 640 ms in all, let the fade finish. The deferred delete that follows
    // removes the old name's picture before it is asked for again.
    for (int frameAt = 0; frameAt < 40; ++frameAt) playFrame(*executor, animations, std::chrono::milliseconds(16));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app::fadingTextOf(*projectCrumb), nullptr);
    EXPECT_TRUE(taskCrumb);
    EXPECT_TRUE(title);
}

TEST_F(TaskStandingTest, TheTaskPageShowsThePreviewWhileTheTaskLoadsThenItsStandingUnderTheSign)
{
    start(model->enterSampleData(false));
    run();
    // Loads the Project's detail before the page is built. Without it the preview would know only
    // the Task's own stop, and the check for more than one stage would fail.
    start(model->store()->loadProject(1));
    run();
    app::TaskDetailView page(*model, 17);
    page.resize(1100, 800);
    page.show();
    // The executor has not run since the page was built, so the Task is still loading. These
    // checks have to come before the next run().
    ASSERT_EQ(page.display(), app::TaskPageDisplay::preview);
    ASSERT_NE(page.preview(), nullptr);
    EXPECT_TRUE(page.preview()->isVisible());
    EXPECT_FALSE(page.spinner()->isVisible());
    // A reference into the preview, which goes away once the Task has loaded, so it must not be
    // used after the run() below.
    const auto& summary = page.preview()->task();
    EXPECT_EQ(page.pageTitle().toStdString(), summary.identifier + " \u2014 " + summary.title);
    EXPECT_EQ(page.preview()->route()->inputs().current.id, summary.stage.id);
    EXPECT_GT(page.preview()->route()->inputs().stages.size(), 1u) << "the sample Project's detail is loaded";

    run();
    // Delivers the layout requests left by the change from preview to loaded page, since the
    // places of sign and standing are compared below.
    QApplication::sendPostedEvents();
    ASSERT_EQ(page.display(), app::TaskPageDisplay::loaded);
    EXPECT_EQ(page.preview(), nullptr);
    EXPECT_FALSE(page.previewScroll()->isVisible());
    ASSERT_NE(page.standing(), nullptr);
    EXPECT_TRUE(page.standing()->isVisible());
    EXPECT_EQ(page.standing()->task().id, 17);
    EXPECT_GT(page.standing()->geometry().top(), page.sign()->geometry().top());
    auto* accessible = QAccessible::queryAccessibleInterface(page.standing()->route());
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->text(QAccessible::Value).startsWith(QString::fromStdString(page.detail()->stage.name)));
}

} // namespace
} // namespace kestrove::test
