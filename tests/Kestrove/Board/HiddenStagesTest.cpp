/*
 * These tests pin down how hidden board stages appear, from plain data up to live widgets. Stages,
 * Tasks and the ids waiting in the inbox become rows, a row becomes the look of its line or of its
 * peek, and those looks are compared field by field before the widgets that draw them are tried.
 * The widget tests share a fixture that owns a hand-driven executor, a fake drag and a log of
 * calls, so a test acts, runs the executor and then reads the log. Widgets dropped by a change go
 * through Qt's deferred deletion, which the tests flush by hand before they check what is left.
 */
#include "Kestrove/Board/HiddenStages.h"
#include "Kestrove/Board/PriorityDrag.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Views/DragTypes.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/SheetFrames.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

namespace ViewColor = app::ViewColor;

// The three stages differ in category because the count of omitted Tasks is credited to a complete
// stage alone; Review and Done together let a test see that the same number is ignored by one and
// added by the other.
const Stage hiddenReview{71, "Review", StageCategory::review, 0};
const Stage hiddenDone{72, "Done", StageCategory::complete, 0};
const Stage hiddenQA{73, "QA", StageCategory::inProgress, 1};

// Number, identifier and title all follow from the id, so a failure that prints any of them points
// to one Task: id 5 gives "KV-5" and "Task 5".
TaskSummary hiddenTaskIn(const Stage& stage, std::int64_t id, std::int64_t position)
{
    TaskSummary task;
    task.id = id;
    task.number = id;
    task.identifier = "KV-" + std::to_string(id);
    task.title = "Task " + std::to_string(id);
    task.stage = stage;
    task.position = position;
    return task;
}

// `count` Tasks in the stage, ids from `first`, standing in reverse of their ids.
std::vector<TaskSummary> hiddenTasksIn(const Stage& stage, std::int64_t first, std::int64_t count)
{
    std::vector<TaskSummary> tasks;
    // The position falls as the id rises, so a result left in insertion or id order cannot pass
    // for column order. Three Tasks from id 1 get positions 100, 99 and 98, and the column reads
    // 3, 2, 1.
    for (std::int64_t index = 0; index < count; ++index) tasks.push_back(hiddenTaskIn(stage, first + index, 100 - index));
    return tasks;
}

// Reduces Tasks to their ids without sorting, so that one comparison checks membership and order
// together.
std::vector<std::int64_t> hiddenIdsOf(const std::vector<TaskSummary>& tasks)
{
    std::vector<std::int64_t> ids;
    for (const auto& task : tasks) ids.push_back(task.id);
    return ids;
}

TEST(HiddenStripDecorations, TheDashedStopAndTheDropLineAreNotRead)
{
    struct Case {
        const char* what;
        std::unique_ptr<QWidget> view;
    };
    // The cases are pushed one by one because each owns its widget through a unique_ptr, which a
    // vector's initializer list could not copy.
    std::vector<Case> cases;
    cases.push_back({"dashed stop", std::make_unique<app::HiddenKestrove>()});
    cases.push_back({"drop line", std::make_unique<app::InsertionLine>()});
    for (const auto& c : cases) {
        c.view->show(); // a view not on screen reads as invisible whatever it is
        // Qt's accessibility cache owns the interface it hands back, so the test must not delete
        // it.
        auto* read = QAccessible::queryAccessibleInterface(c.view.get());
        ASSERT_NE(read, nullptr) << c.what;
        EXPECT_TRUE(read->state().invisible) << c.what;
        EXPECT_TRUE(read->text(QAccessible::Name).isEmpty()) << c.what;
    }
}

TEST(HiddenRows, CardsInColumnOrderWaitingKeptInThatOrderAndOnlyCompleteStagesOmit)
{
    auto tasks = hiddenTasksIn(hiddenReview, 1, 3);
    const auto done = hiddenTasksIn(hiddenDone, 10, 2);
    tasks.insert(tasks.end(), done.begin(), done.end());
    // Position 5 lies well below those of the other Tasks, yet Task 20 has to stay in QA's row:
    // positions order Tasks within a stage, not across the board.
    tasks.push_back(hiddenTaskIn(hiddenQA, 20, 5));
    // Inbox id 99 matches no Task and must leave no trace in any row. The last argument, 7, is the
    // number of Tasks left out of the loaded list.
    const auto rows = app::hiddenRows({hiddenReview, hiddenDone, hiddenQA}, tasks, {1, 3, 20, 99}, 7);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(hiddenIdsOf(rows[0].cards), (std::vector<std::int64_t>{3, 2, 1}));
    // Waiting Tasks are picked from the cards already in column order, so ids 1 and 3 come out as
    // 3, 1 whatever order the unordered inbox holds.
    EXPECT_EQ(hiddenIdsOf(rows[0].waiting), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(rows[0].omitted, 0);
    EXPECT_EQ(rows[0].count(), 3);
    EXPECT_EQ(rows[1].omitted, 7);
    // Two loaded Tasks and seven omitted ones make 9, while Review, given the same 7, still counts
    // its 3 cards.
    EXPECT_EQ(rows[1].count(), 9);
    EXPECT_EQ(hiddenIdsOf(rows[2].waiting), (std::vector<std::int64_t>{20}));
}

TEST(HiddenRows, RowLookByCardsAndWaiting)
{
    // The first five fields are what the row is built from, the rest what its look must say. No
    // badge is nullopt rather than "0", so a stage with nothing waiting is told apart from one
    // with a count.
    struct Case {
        const char* name;
        Stage stage;
        std::int64_t cards;
        std::int64_t waiting;
        std::int64_t omitted;
        bool dashed;
        ThemedColor nameColour;
        std::optional<std::string> badge;
        std::string count;
        std::string label;
    };
    // Counts of 0, 1 and several cover the wording of the label: "1 Task" against "11 Tasks", and
    // "1 waits" against "2 wait". With nothing waiting, that part of the sentence falls away
    // altogether.
    const Case cases[] = {
        {"empty", hiddenReview, 0, 0, 0, true, ViewColor::text3, std::nullopt, "0",
         "Review, hidden. 0 Tasks. Click to look without showing it."},
        {"one, waiting", hiddenReview, 1, 1, 0, false, ViewColor::text1, "1", "1",
         "Review, hidden. 1 Task, 1 waits on you. Click to look without showing it."},
        {"eleven, two waiting", hiddenReview, 11, 2, 0, false, ViewColor::text1, "2", "11",
         "Review, hidden. 11 Tasks, 2 wait on you. Click to look without showing it."},
        // Only loaded Tasks make a ring solid; the omitted ones still count.
        {"complete, none loaded", hiddenDone, 0, 0, 4, true, ViewColor::text3, std::nullopt, "4",
         "Done, hidden. 4 Tasks. Click to look without showing it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tasks = hiddenTasksIn(c.stage, 1, c.cards);
        std::unordered_set<std::int64_t> inbox;
        // The Tasks' ids also start at 1, so the first `waiting` of them are in the inbox; with 0
        // the loop does not run and the inbox stays empty.
        for (std::int64_t id = 1; id <= c.waiting; ++id) inbox.insert(id);
        const auto rows = app::hiddenRows({c.stage}, tasks, inbox, c.omitted);
        const auto look = app::hiddenRowLook(rows.at(0));
        EXPECT_EQ(look.dashedRing, c.dashed);
        // The ring's colour has no column of its own in the table because it follows from the
        // dash: the fainter tone goes with a dashed ring, the stronger line with a solid one.
        EXPECT_EQ(look.ringColour, c.dashed ? ViewColor::text4 : ViewColor::lineStrong);
        EXPECT_EQ(look.nameColour, c.nameColour);
        EXPECT_EQ(look.badge, c.badge);
        EXPECT_EQ(look.count, c.count);
        EXPECT_EQ(look.label, c.label);
    }
}

TEST(HiddenRows, LightOfTargetPeekAndHover)
{
    // The arguments are, in order, whether the row is a drop target, is peeking and is hovered.
    // Hover alone changes the background but leaves the second value at 0.
    EXPECT_EQ(app::hiddenRowLight(false, false, false), (app::HiddenRowLight{app::ControlPalette::clear, 0}));
    EXPECT_EQ(app::hiddenRowLight(false, false, true), (app::HiddenRowLight{ViewColor::wash, 0}));
    // Being a target outranks hover: with both true the row takes the accent tint and not the
    // wash. A peeking row gets the same light as a target.
    EXPECT_EQ(app::hiddenRowLight(true, false, true), (app::HiddenRowLight{ViewColor::accentTint, 1}));
    EXPECT_EQ(app::hiddenRowLight(false, true, false), (app::HiddenRowLight{ViewColor::accentTint, 1}));
}

TEST(HiddenPeek, ListsWaitingCardsThenAtMostEightLinesAndCountsTheRest)
{
    // `lines` is the number of Tasks listed below the waiting cards, and `more` the text for those
    // beyond the limit. `empty` says just whether the peek carries its empty text, whose wording
    // is not checked here.
    struct Case {
        const char* name;
        Stage stage;
        std::int64_t cards;
        std::int64_t waiting;
        std::int64_t omitted;
        std::string countLine;
        bool waitingLabel;
        std::optional<std::string> restLabel;
        std::size_t lines;
        std::optional<std::string> more;
        bool empty;
    };
    // With eleven Tasks of which two wait, nine remain for "Everything else"; eight of them get a
    // line, so 9 - 8 leaves "1 more". Eight without any waiting fill the limit exactly and must
    // give no "more" line, which guards against an off-by-one. The label for the rest appears just
    // when there are waiting cards to set it apart from.
    const Case cases[] = {
        {"eleven, two waiting", hiddenReview, 11, 2, 0, "11 Tasks · hidden on your board", true,
         "Everything else · 9", 8, "1 more in the full column", false},
        {"all waiting", hiddenReview, 3, 3, 0, "3 Tasks · hidden on your board", true, std::nullopt, 0, std::nullopt,
         false},
        {"none waiting, eight", hiddenReview, 8, 0, 0, "8 Tasks · hidden on your board", false, std::nullopt, 8,
         std::nullopt, false},
        {"none waiting, ten", hiddenReview, 10, 0, 0, "10 Tasks · hidden on your board", false, std::nullopt, 8,
         "2 more in the full column", false},
        {"empty", hiddenReview, 0, 0, 0, "0 Tasks · hidden on your board", false, std::nullopt, 0, std::nullopt, true},
        // Omitted Tasks count in the heading only, and never make a stage look filled.
        {"complete, partly loaded", hiddenDone, 1, 0, 5, "6 Tasks · hidden on your board", false, std::nullopt, 1,
         std::nullopt, false},
        {"complete, none loaded", hiddenDone, 0, 0, 5, "5 Tasks · hidden on your board", false, std::nullopt, 0,
         std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tasks = hiddenTasksIn(c.stage, 1, c.cards);
        std::unordered_set<std::int64_t> inbox;
        for (std::int64_t id = 1; id <= c.waiting; ++id) inbox.insert(id);
        const auto look = app::hiddenPeekLook(app::hiddenRows({c.stage}, tasks, inbox, c.omitted).at(0));
        EXPECT_EQ(look.title, c.stage.name);
        EXPECT_EQ(look.countLine, c.countLine);
        EXPECT_EQ(look.waitingLabel.has_value(), c.waitingLabel);
        if (c.waitingLabel) {
            EXPECT_EQ(*look.waitingLabel, "Waits on you");
        }
        EXPECT_EQ(look.waiting.size(), static_cast<std::size_t>(c.waiting));
        // Comparing the optionals themselves checks absence as well as wording: when all three
        // Tasks wait, the label must be missing and not read "Everything else · 0".
        EXPECT_EQ(look.restLabel, c.restLabel);
        EXPECT_EQ(look.lines.size(), c.lines);
        EXPECT_EQ(look.more, c.more);
        EXPECT_EQ(look.empty.has_value(), c.empty);
    }
    // Waiting Tasks never repeat as lines; lines keep the column's order.
    auto tasks = hiddenTasksIn(hiddenReview, 1, 4);
    const auto look = app::hiddenPeekLook(app::hiddenRows({hiddenReview}, tasks, {3}, 0).at(0));
    EXPECT_EQ(hiddenIdsOf(look.waiting), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(hiddenIdsOf(look.lines), (std::vector<std::int64_t>{4, 2, 1}));
}

// A live change refills an open peek in place: the line and card of a Task that is as it was stay,
// the keyboard still on the line, while a renamed Task's line shows its new title and a new Task's
// line takes its place in the column's order.
TEST(HiddenPeek, ALiveChangeKeepsTheLinesAndCardsOfTasksAsTheyWere)
{
    // Task 3 is the waiting one in every look made here, so it stays a card while the others stay
    // lines; a change of inbox would turn a line into a card and defeat the comparison of widgets.
    const auto lookOf = [](const std::vector<TaskSummary>& tasks) {
        return app::hiddenPeekLook(app::hiddenRows({hiddenReview}, tasks, {3}, 0).at(0));
    };
    const auto makeCard = [](const TaskSummary& task, QWidget* parent) -> QWidget* {
        auto* card = new QLabel(QString::fromStdString(task.title), parent);
        // The id is stored on the card because a title can change and a label has no id of its
        // own; cardOf finds the card again by this property. The factory sets no object name, so
        // the name "peekCard" that cardOf searches for has to come from the peek.
        card->setProperty("taskId", QVariant::fromValue(task.id));
        return card;
    };
    auto tasks = hiddenTasksIn(hiddenReview, 1, 4);
    app::HiddenPeek peek(lookOf(tasks), makeCard, [] {}, [](std::int64_t) {});
    peek.show();
    QApplication::processEvents();
    // Reads the peek's lines afresh at each call, both by Task id and from top to bottom.
    const auto lines = [&] {
        std::map<std::int64_t, app::PeekLine*> byTask;
        std::vector<std::int64_t> order;
        auto found = peek.findChildren<app::PeekLine*>();
        // findChildren follows the order of the child list, which need not be the order on screen
        // once a line has been inserted in place, so the lines are sorted by where they stand.
        std::sort(found.begin(), found.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        for (auto* line : found) {
            byTask[line->taskId()] = line;
            order.push_back(line->taskId());
        }
        return std::pair{byTask, order};
    };
    const auto cardOf = [&](std::int64_t id) -> QWidget* {
        for (auto* card : peek.findChildren<QLabel*>(QStringLiteral("peekCard")))
            if (card->property("taskId").toLongLong() == id) return card;
        return nullptr;
    };
    // A QPointer turns null when its widget is destroyed, so a line that was deleted and built
    // again cannot pass as the one kept here.
    const QPointer<app::PeekLine> kept = lines().first.at(2);
    const QPointer<QWidget> card = cardOf(3);
    ASSERT_TRUE(kept && card);
    kept->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(kept->hasFocus());

    tasks[0].title = "Task 1, renamed";
    // Position 99 ties with Task 2, which also stands at 100 - 1. The expected order is therefore
    // taken from lookOf further down instead of being written out, and the test relies on no
    // particular order for the tie.
    tasks.push_back(hiddenTaskIn(hiddenReview, 5, 99));
    peek.apply(lookOf(tasks));
    // processEvents does not carry out a deleteLater called at the same event loop level, so
    // deferred deletions are sent explicitly. Without this, replaced lines would still be found as
    // children and the final count would be too high.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const auto [after, order] = lines();
    ASSERT_EQ(after.at(2), kept.data()) << "the same line";
    EXPECT_TRUE(kept->hasFocus()) << "with the keyboard on it";
    EXPECT_EQ(cardOf(3), card.data()) << "the same card";
    EXPECT_EQ(after.at(1)->text(), QStringLiteral("Task 1, renamed"));
    // The order on screen is compared with the order in the look, so the new line has to be
    // inserted at its place in the column and not just added at the end.
    EXPECT_EQ(order, hiddenIdsOf(lookOf(tasks).lines));
    EXPECT_EQ(peek.findChildren<app::PeekLine*>().size(), lookOf(tasks).lines.size()) << "nothing left behind";
}

// A live change that makes the peek's list taller than it may grow, or short again, brings or takes
// its scroll bar without moving a line that stays: the bar lies over the list's trailing margin.
TEST(HiddenPeek, AScrollBarThatComesOrGoesLeavesTheLinesInPlace)
{
    const auto lookOf = [](const std::vector<TaskSummary>& tasks, const std::unordered_set<std::int64_t>& waiting) {
        return app::hiddenPeekLook(app::hiddenRows({hiddenReview}, tasks, waiting, 0).at(0));
    };
    const auto makeCard = [](const TaskSummary& task, QWidget* parent) -> QWidget* {
        auto* card = new QLabel(QString::fromStdString(task.title), parent);
        // A fixed height makes the size of the list predictable: six cards need at least 6 * 80 =
        // 480 pixels, against 80 for the single card of the shorter look.
        card->setFixedHeight(80);
        return card;
    };
    const auto few = lookOf(hiddenTasksIn(hiddenReview, 1, 4), {3});
    // Six Tasks wait here against one in the shorter look, but Task 1 waits in neither, so its
    // line exists before and after each change and can serve as the fixed point.
    const auto many = lookOf(hiddenTasksIn(hiddenReview, 1, 12), {3, 4, 5, 6, 7, 8});
    app::HiddenPeek peek(few, makeCard, [] {}, [](std::int64_t) {});
    peek.show();
    QApplication::processEvents();
    auto* scroll = peek.findChild<QScrollArea*>(QStringLiteral("peekList"));
    ASSERT_NE(scroll, nullptr);
    const auto lineOf = [&](std::int64_t id) -> app::PeekLine* {
        for (auto* line : peek.findChildren<app::PeekLine*>())
            if (line->taskId() == id) return line;
        return nullptr;
    };
    // Gives the left edge of Task 1's line, measured in the scroll area, and its width. The width
    // matters as much as the edge, since a bar that took room from the content would narrow the
    // line without shifting it. A missing line gives (-1, -1), which matches no real place.
    const auto placed = [&] {
        app::PeekLine* line = lineOf(1);
        return line ? std::pair(line->mapTo(scroll, QPoint(0, 0)).x(), line->width()) : std::pair(-1, -1);
    };
    const auto stood = placed();
    // The comparison means something only if the peek starts without a bar, so this is asserted
    // before anything changes.
    ASSERT_FALSE(scroll->verticalScrollBar()->isVisible());
    struct Change {
        const char* what;
        const app::HiddenPeekLook* look;
        bool scrolls;
    };
    const Change changes[] = {{"more cards wait", &many, true}, {"fewer again", &few, false}};
    // Both changes go through the same peek in this order: the bar has to come before its going
    // can be tested.
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        peek.apply(*change.look);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Layout requests are posted events and handling one can post another, so several turns
        // are given for the list to settle before it is measured.
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        ASSERT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        EXPECT_EQ(placed(), stood);
        // The first value plus the second is the line's right edge, so the bar must begin at least
        // 6 pixels beyond it. A line at 12 that is 200 wide ends at 212, and the bar may start at
        // 218 or later.
        if (change.scrolls)
            EXPECT_GE(scroll->verticalScrollBar()->mapTo(scroll, QPoint(0, 0)).x() - (stood.first + stood.second), 6)
                << "over the margin, clear of the card";
    }
}

// The board's drag state as the rows see it, with what the drop did.
struct FakeHiddenDrag {
    // An empty value means no drag of this board is under way, and the seam reports it so. The id
    // is that of the Task picked up, while taskIds holds all that travel with it.
    std::optional<std::int64_t> taskId;
    std::vector<std::int64_t> taskIds;
    // Counts each attempt to receive a drop, refused ones included, so a test can show that the
    // drag was not asked at all.
    int receives = 0;
    // Moves wait here until the test runs them, which keeps the end of the drag and the move
    // itself apart as two steps that can be checked separately.
    std::vector<std::function<void()>> later;

    // The callbacks capture this fake by pointer, so it has to outlive every rule, row or strip
    // given the seam.
    app::HiddenStageDrag seam()
    {
        return {[this] { return taskId.has_value(); }, [this] { return taskIds; },
                [this](const QMimeData& data, std::function<void(std::int64_t)> perform) {
                    ++receives;
                    // The id is copied before the state is cleared, since the comparison below
                    // still needs it. The drag ends here whatever the outcome, so a caller that
                    // wants the dragged ids must read them before it calls receive.
                    const auto pending = taskId;
                    taskId.reset();
                    taskIds.clear();
                    // Without a drag of this board, or with data of another kind, the drop is
                    // refused and nothing is queued.
                    if (!pending || !app::carries(data, app::DragKind::task)) return false;
                    const auto read = app::draggedId(data, app::DragKind::task);
                    // The id carried in the data must be the one the drag began with: with 5 in
                    // both, perform gets 5; with 5 and 6, nothing runs. The check happens when the
                    // move runs, so the drop has already been reported as accepted by then.
                    later.push_back([read, pending, perform] {
                        if (read && *read == *pending) perform(*read);
                    });
                    return true;
                }};
    }
};

std::unique_ptr<QMimeData> hiddenTaskData(std::int64_t id)
{
    return app::makeDragData(app::DragKind::task, id, "KV-" + std::to_string(id));
}

TEST(HiddenRowDrop, ValidOnlyWhileEnabledWithThisBoardsDragAndATaskItem)
{
    FakeHiddenDrag drag;
    std::vector<bool> targeted;
    std::vector<std::vector<std::int64_t>> dropped;
    // Builds a fresh set of rules at each call, all writing to the same two logs, so refusals from
    // several rules add up in `targeted`.
    const auto rules = [&](bool enabled) {
        return app::HiddenRowDrop(enabled, drag.seam(), [&](bool on) { targeted.push_back(on); },
                                  [&](std::vector<std::int64_t> ids) { dropped.push_back(std::move(ids)); });
    };
    const auto task = hiddenTaskData(5);
    // The project carries the same id, 5, as the Task, so its refusal can come from the kind
    // alone.
    const auto project = app::makeDragData(app::DragKind::project, 5, "Project");

    // No drag of this board: refused, never targeted.
    EXPECT_FALSE(rules(true).entered(*task));
    EXPECT_FALSE(rules(true).dropped(*task));
    drag.taskId = 5;
    drag.taskIds = {5, 6};
    EXPECT_FALSE(rules(false).entered(*task));
    EXPECT_FALSE(rules(true).entered(*project));
    // Four refused calls leave four false entries: a refusal reports that the row is not targeted
    // instead of staying silent, which would clear a highlight left from before.
    EXPECT_EQ(targeted, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(dropped.empty());

    targeted.clear();
    const auto row = rules(true);
    EXPECT_TRUE(row.entered(*task));
    EXPECT_TRUE(row.moved(*task));
    row.left();
    EXPECT_TRUE(row.entered(*task));
    EXPECT_TRUE(row.dropped(*task));
    // Entering, leaving, entering again and dropping give the four entries. The move in between
    // adds none, as the row was already targeted.
    EXPECT_EQ(targeted, (std::vector<bool>{true, false, true, false}));
    // The ids were read before the drag ended; the move runs later.
    EXPECT_TRUE(dropped.empty());
    for (const auto& run : drag.later) run();
    // The data carries just Task 5, yet both dragged Tasks are moved: the fake emptied taskIds
    // when it received the drop, so {5, 6} can only have been read ahead of that.
    EXPECT_EQ(dropped, (std::vector<std::vector<std::int64_t>>{{5, 6}}));
}

TEST(HiddenRowDrop, AGuestsRowRefusesWithoutAskingTheDrag)
{
    FakeHiddenDrag drag;
    drag.taskId = 5;
    // Both callbacks are null, and calling an empty std::function throws, so a disabled row has to
    // refuse without calling either of them.
    const auto rules = app::HiddenRowDrop(false, drag.seam(), nullptr, nullptr);
    EXPECT_FALSE(rules.dropped(*hiddenTaskData(5)));
    EXPECT_EQ(drag.receives, 0);
}

// Common ground for the tests that build real widgets. Work handed to the executor waits until
// run() is called, so a test can look at the state between a click and what follows from it.
class HiddenStripTest : public ::testing::Test {
protected:
    // Gathers what Qt reports during the test; TearDown fails the test if anything was logged.
    QtMessageGuard qtMessages;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    FakeHiddenDrag drag;
    std::vector<std::string> calls;

    // Each action writes one line to `calls`, so a test can compare what happened, and in which
    // order, with a list of strings. The lambdas capture the fixture, which outlives the strips
    // the tests create as locals.
    app::HiddenStripActions actions()
    {
        app::HiddenStripActions made;
        made.show = [this](const Stage& stage) { calls.push_back("show " + stage.name); };
        made.showAll = [this] { calls.push_back("show all"); };
        made.open = [this](std::int64_t id) { calls.push_back("open " + std::to_string(id)); };
        // Logs the number of Tasks and not their ids, which is enough to tell a whole selection
        // from the one Task under the pointer.
        made.drop = [this](std::vector<std::int64_t> ids, const Stage& stage) {
            calls.push_back("drop " + std::to_string(ids.size()) + " on " + stage.name);
        };
        made.card = [](const TaskSummary& task, QWidget* parent) {
            auto* card = new QLabel(QString::fromStdString(task.title), parent);
            card->setFixedHeight(60);
            return card;
        };
        return made;
    }
    // The inbox is empty unless given, so by default nothing waits and every Task in a peek is a
    // line.
    app::HiddenStripInput input(std::vector<Stage> stages, std::vector<TaskSummary> tasks,
                                std::unordered_set<std::int64_t> inbox = {})
    {
        app::HiddenStripInput made;
        made.stages = std::move(stages);
        made.tasks = std::move(tasks);
        made.inboxTaskIds = std::move(inbox);
        return made;
    }
    void run() { executor->runUntilIdle(); }

    // The order matters: queued work runs first, then the widgets it released are destroyed, and
    // the messages are read last, so a complaint from late work or from a destructor still fails
    // the test.
    void TearDown() override
    {
        run();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

// A hidden stage's row and a peek's line show where the keyboard is, as every button does.
TEST_F(HiddenStripTest, RowsAndPeekLinesShowTheFocusMarkOnlyFromTheKeyboard)
{
    const auto tasks = hiddenTasksIn(hiddenReview, 1, 2);
    // Each entry builds its control as a child of the window it is given. The window therefore
    // owns it, and the plain `new` needs no matching delete.
    const struct {
        const char* name;
        std::function<QWidget*(QWidget&)> make;
    } controls[] = {
        {"row",
         [&](QWidget& window) {
             return new app::HiddenRow(app::hiddenRows({hiddenReview}, tasks, {}, 0)[0], true, drag.seam(), actions(),
                                       executor, &window);
         }},
        {"peek line", [&](QWidget& window) { return new app::PeekLine(tasks[0], &window); }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        expectFocusMarkOnlyFromTheKeyboardIn(control.make);
    }
}

TEST_F(HiddenStripTest, RowsFollowTheHiddenStagesAndKeepTheirState)
{
    auto tasks = hiddenTasksIn(hiddenReview, 1, 2);
    app::HiddenStrip strip(input({hiddenReview, hiddenQA}, tasks), drag.seam(), actions(), executor);
    strip.show();
    ASSERT_EQ(strip.rows().size(), 2u);
    // Held in a QPointer because the test goes on to ask whether this very row survives a change
    // to the stages around it.
    QPointer<app::HiddenRow> review = strip.rows()[0];
    EXPECT_EQ(strip.accessibleName(), "Hidden");
    EXPECT_EQ(review->accessibleName(), "Review, hidden. 2 Tasks. Click to look without showing it.");
    review->setPeeking(true);
    // The peek is created by queued work, so it has to run before the strip changes; otherwise the
    // test would not show that an open peek is carried over.
    run();

    // QA comes back: its row goes at once, Review's row stays with its peek open.
    tasks.push_back(hiddenTaskIn(hiddenReview, 3, 1));
    strip.apply(input({hiddenReview}, tasks, {3}));
    ASSERT_EQ(strip.rows().size(), 1u);
    EXPECT_EQ(strip.rows()[0], review.data());
    EXPECT_TRUE(review->peeking());
    ASSERT_NE(review->peek(), nullptr);
    // The third Task came with the change, so the count shows that the open peek was refilled and
    // not merely left standing. The badge that follows comes from Task 3 being in the new inbox.
    EXPECT_EQ(review->peek()->look().countLine, "3 Tasks · hidden on your board");
    EXPECT_EQ(review->look().badge, "1");
    // "Show all columns" runs after the click, so the board may take the strip away in it.
    strip.showAllButton().click();
    // Nothing may be logged while the click is still being handled; the call arrives with run().
    EXPECT_TRUE(calls.empty());
    run();
    EXPECT_EQ(calls, (std::vector<std::string>{"show all"}));
}

// A row's menu, which a right click opens, opens from the keyboard beside the row by Shift+F10 as by
// the menu key, on a keyboard that has none; its "Show column" brings the column back.
TEST_F(HiddenStripTest, ShiftF10OpensTheRowsMenuBesideIt)
{
    app::HiddenStrip strip(input({hiddenReview}, hiddenTasksIn(hiddenReview, 1, 2)), drag.seam(), actions(), executor);
    strip.show();
    // Qt gives keyboard focus only within the active window, so the key press has to wait for the
    // window to become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    app::HiddenRow* row = strip.rows().at(0);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_F10, Qt::ShiftModifier);
    // The menu is looked up as the application's active popup, which also shows that it is really
    // open and not just built.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front()->text().toStdString(), "Show column");
    EXPECT_TRUE(QRect(row->mapToGlobal(QPoint(0, 0)), row->size()).contains(menu->pos())) << "it opens by the row";
    EXPECT_FALSE(row->peeking()) << "the key asks for the menu, not a look";
    // The action is triggered directly and the menu closed by hand, as triggering an action from
    // code does not close the menu that lists it.
    menu->actions().front()->trigger();
    menu->close();
    run();
    EXPECT_EQ(calls, (std::vector<std::string>{"show Review"}));
}

// A stage hidden beside one already hidden brings its row in fading on the board's curve, the rows
// making room for it as "Show all columns" glides down; under Reduce Motion the row fades in all the
// same, nothing moving. Shown again, its row fades where it stood.
TEST_F(HiddenStripTest, AnotherHiddenStagesRowFadesInAsTheRowsMakeRoomAndFadesOutAsItGoes)
{
    const auto tasks = hiddenTasksIn(hiddenReview, 1, 2);
    // Between its first and last values, never going back: seen on its way.
    const auto onItsWay = [](const std::vector<double>& path) {
        if (path.size() < 3 || std::abs(path.back() - path.front()) < 0.01) return false;
        const double way = path.back() - path.front();
        bool midway = false;
        for (std::size_t at = 1; at < path.size(); ++at) {
            // Multiplying by the whole distance lets one test serve rising and falling values: a
            // step against the overall direction comes out negative. The small tolerance absorbs
            // rounding.
            if ((path[at] - path[at - 1]) * way < -1e-6) return false;
            const double done = (path[at] - path.front()) / way;
            midway = midway || (done > 0.1 && done < 0.9);
        }
        return midway;
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
        // Lives for one pass of the loop, so the setting of the first pass is gone before the
        // second makes its own.
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* strip = new app::HiddenStrip(input({hiddenReview}, tasks), drag.seam(), actions(), executor, &window);
        column->addWidget(strip);
        // The stretch takes the spare height, so the strip keeps its own and the button at its
        // foot moves only as the rows above need room.
        column->addStretch(1);
        window.resize(260, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QWidget& foot = strip->showAllButton();
        std::vector<double> coming;
        std::vector<double> tops;
        watchChange(window, *executor, [&] { strip->apply(input({hiddenReview, hiddenQA}, tasks)); }, [&] {
            // The second row is read only once it exists, as rows()[1] would otherwise reach past
            // the end. The foot is sampled every time, including before the row comes.
            if (strip->rows().size() == 2) coming.push_back(drawnOpacity(*strip->rows()[1]));
            tops.push_back(drawnTopIn(foot, window));
        });
        ASSERT_EQ(strip->rows().size(), 2U);
        EXPECT_LT(coming.front(), 0.1) << "not there in the frame it comes";
        EXPECT_TRUE(onItsWay(coming));
        EXPECT_GT(tops.back(), tops.front());
        // Under Reduce Motion the foot still ends lower, as checked just above, but no steps in
        // between are asked for, while the fade is expected in both passes.
        if (!reduced) EXPECT_TRUE(onItsWay(tops)) << "the foot glides down";

        const QPointer<app::HiddenRow> qa = strip->rows()[1];
        std::vector<double> going;
        watchChange(window, *executor, [&] { strip->apply(input({hiddenReview}, tasks)); }, [&] {
            // The row leaves rows() when its stage does, so its fade is followed on the picture
            // the strip shows in its place. No picture counts as opacity 0.
            QWidget* picture = seenLeavingPicture(*strip);
            going.push_back(picture ? drawnOpacity(*picture) : 0);
        });
        EXPECT_EQ(strip->rows().size(), 1U);
        // The size is checked before the first sample is erased and the next one read. onItsWay
        // wants three samples of its own, so a passing run needs at least four here.
        ASSERT_GE(going.size(), 3U);
        going.erase(going.begin());
        EXPECT_GT(going.front(), 0.9) << "whole in the frame it goes";
        EXPECT_TRUE(onItsWay(going));
    }
}

// The heading's help is heard where a screen-reader user meets the strip: the group "Hidden" the
// focus comes into tells it, once; the heading, which nothing reaches, keeps it for the pointer.
TEST_F(HiddenStripTest, TheHeadingsHelpIsToldByTheGroupTheFocusComesInto)
{
    app::HiddenStrip strip(input({hiddenReview}, hiddenTasksIn(hiddenReview, 1, 2)), drag.seam(), actions(), executor);
    strip.show();
    const QString note = QStringLiteral("Columns you hid. Only your board changes; the team sees every column.");
    const AccessibleRead read = accessibleRead(strip);
    EXPECT_EQ(read.role, QAccessible::Grouping);
    EXPECT_EQ(read.name, "Hidden");
    EXPECT_EQ(read.description, note);
    auto* heading = strip.findChild<QWidget*>(QStringLiteral("hiddenHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->toolTip(), note);

    QStringList telling;
    // A std::function rather than auto, because the lambda calls itself by name. An invisible
    // element ends the walk with all its children, since a screen reader would not reach them
    // either.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
        if (!face || face->state().invisible) return;
        if (face->text(QAccessible::Description).contains(QStringLiteral("Columns you hid")))
            telling << face->text(QAccessible::Name);
        for (int index = 0; index < face->childCount(); ++index) walk(face->child(index));
    };
    walk(QAccessible::queryAccessibleInterface(&strip));
    // The list must hold exactly one name: a second entry would mean the help is read twice, and
    // an empty list that it is not read at all.
    EXPECT_EQ(telling, QStringList{"Hidden"});
}

TEST_F(HiddenStripTest, AClickPeeksAndShowColumnClosesThePeekBeforeTheColumnReturns)
{
    const auto tasks = hiddenTasksIn(hiddenReview, 1, 3);
    app::HiddenStrip strip(input({hiddenReview}, tasks, {2}), drag.seam(), actions(), executor);
    strip.resize(200, 300);
    strip.show();
    auto* row = strip.rows().at(0);
    row->click();
    // The row counts as peeking from the click itself, while the panel exists only after the
    // queued work has run. Code that needs the panel has to wait for that.
    EXPECT_TRUE(row->peeking());
    run();
    QPointer<app::HiddenPeek> peek = row->peek();
    ASSERT_FALSE(peek.isNull());
    EXPECT_TRUE(peek->isVisible());
    EXPECT_EQ(peek->width(), app::HiddenPeek::peekWidth);
    // The waiting Task is a full card, the others lines; clicking a card opens its Task.
    auto* card = peek->findChild<QLabel*>(QStringLiteral("peekCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(peek->findChildren<app::PeekLine*>().size(), 2);
    QTest::mouseClick(card, Qt::LeftButton);
    // Pressing the card ends the peek at once, before the queued work opens the Task.
    EXPECT_FALSE(row->peeking());
    run();
    EXPECT_EQ(calls, (std::vector<std::string>{"open 2"}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The peek is released through deferred deletion, so the pointer turns null only after those
    // events have been sent.
    EXPECT_TRUE(peek.isNull());

    // The keyboard and a screen reader open the waiting card as a click does.
    const std::function<void(QWidget&)> opens[] = {
        [](QWidget& waiting) { QTest::keyClick(&waiting, Qt::Key_Return); },
        [](QWidget& waiting) { accessiblePress(waiting); },
    };
    for (const auto& open : opens) {
        // The log and the peek both start afresh for each way of opening, so the single "open 2"
        // expected below cannot be left over from the pass before.
        calls.clear();
        row->click();
        run();
        ASSERT_NE(row->peek(), nullptr);
        auto* waiting = row->peek()->findChild<QLabel*>(QStringLiteral("peekCard"));
        ASSERT_NE(waiting, nullptr);
        EXPECT_TRUE(waiting->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(accessibleRead(*waiting).presses);
        open(*waiting);
        run();
        EXPECT_EQ(calls, (std::vector<std::string>{"open 2"}));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    calls.clear();
    row->click();
    run();
    peek = row->peek();
    ASSERT_FALSE(peek.isNull());
    auto* showColumn = peek->findChild<QAbstractButton*>(QStringLiteral("peekShowColumn"));
    ASSERT_NE(showColumn, nullptr);
    showColumn->click();
    EXPECT_FALSE(row->peeking());
    // At this point the peek has been told to close but the column has not been asked for: that
    // order keeps the column from returning under an open panel.
    EXPECT_TRUE(calls.empty());
    run();
    // The peek may be hidden or already destroyed by now, and either is accepted, so the pointer
    // is tested before it is asked.
    EXPECT_FALSE(peek && peek->isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"show Review"}));

    // The row's context-menu command is a screen reader's action as well.
    calls.clear();
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(heard, nullptr);
    ASSERT_TRUE(heard->actionInterface()->actionNames().contains(QStringLiteral("Show column")));
    // The action is called by the same name the menu shows, so renaming the command has to be done
    // in both places.
    heard->actionInterface()->doAction(QStringLiteral("Show column"));
    run();
    EXPECT_EQ(calls, (std::vector<std::string>{"show Review"}));

    // Dismissed from outside, the row stops peeking.
    calls.clear();
    row->click();
    run();
    ASSERT_NE(row->peek(), nullptr);
    // Hides the panel directly, as a click elsewhere would, without going through the row; the row
    // has to notice this by itself.
    row->peek()->hide();
    run();
    EXPECT_FALSE(row->peeking());
}

// The peek is told, as the focus comes into it, which stage it shows and what that holds: its
// heading, which the focus never reaches, is heard as the panel's name and description, once.
TEST_F(HiddenStripTest, ThePeekIsHeardAsItsStageAndWhatItHolds)
{
    app::HiddenStrip strip(input({hiddenReview}, hiddenTasksIn(hiddenReview, 1, 3), {2}), drag.seam(), actions(), executor);
    strip.show();
    auto* row = strip.rows().at(0);
    row->click();
    run();
    ASSERT_NE(row->peek(), nullptr);
    app::HiddenPeek& peek = *row->peek();
    const AccessibleRead read = accessibleRead(peek);
    EXPECT_EQ(read.role, QAccessible::Dialog);
    EXPECT_EQ(read.name, "Review");
    // The dot the count line draws between its parts is no word to say.
    EXPECT_EQ(read.description, QStringLiteral("3 Tasks, hidden on your board"));
    // Lists what is heard inside the peek, so the checks below can show that the heading's words
    // belong to the panel alone and are not repeated by its labels.
    const QStringList inside = heardInOrder(peek);
    // A line says its identifier and title as two parts, as a card does.
    const auto lines = peek.findChildren<app::PeekLine*>();
    // The list is asserted before front() is called, which is undefined on an empty list.
    ASSERT_FALSE(lines.isEmpty());
    // The line's name is put together from its identifier and its tooltip, so the expected text
    // follows whichever line comes first: for Task 3 that would be "KV-3, Task 3".
    EXPECT_EQ(accessibleRead(*lines.front()).name,
              lines.front()->property("identifier").toString() + QStringLiteral(", ") + lines.front()->toolTip());
    EXPECT_FALSE(inside.contains(QStringLiteral("Review"))) << inside.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(inside.filter(QStringLiteral("hidden on your board")).isEmpty()) << inside.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(inside.contains(QStringLiteral("Show column"))) << inside.join(QStringLiteral(" | ")).toStdString();
    row->setPeeking(false);
    run();
}

// The peek takes the focus as it opens, on "Show column", so that a screen reader hears it at once
// (from the keyboard and from a screen reader's press alike); dismissed, it gives the focus back
// to its row.
TEST_F(HiddenStripTest, ThePeekTakesTheFocusOnShowColumnAndGivesItBackToItsRow)
{
    app::HiddenStrip strip(input({hiddenReview}, hiddenTasksIn(hiddenReview, 1, 3), {2}), drag.seam(), actions(), executor);
    strip.show();
    strip.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&strip));
    auto* row = strip.rows().at(0);
    // The keyboard presses the row it is on; a screen reader presses it while the keyboard is
    // elsewhere.
    const struct {
        const char* name;
        std::function<void()> open;
    } opens[] = {
        {"by the keyboard", [row] { row->setFocus(Qt::TabFocusReason); QTest::keyClick(row, Qt::Key_Space); }},
        {"by a screen reader", [row, &strip] { strip.showAllButton().setFocus(Qt::TabFocusReason); accessiblePress(*row); }},
    };
    for (const auto& [name, open] : opens) {
        SCOPED_TRACE(name);
        open();
        run();
        ASSERT_TRUE(row->peeking());
        ASSERT_NE(row->peek(), nullptr);
        auto* showColumn = row->peek()->findChild<QAbstractButton*>(QStringLiteral("peekShowColumn"));
        ASSERT_NE(showColumn, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), showColumn);
        QTest::keyClick(showColumn, Qt::Key_Escape);
        run();
        EXPECT_FALSE(row->peeking());
        // The focus goes to the row in both cases, even where it stood on "Show all columns"
        // before. It returns to what opened the peek and not to what had the focus last.
        EXPECT_EQ(QApplication::focusWidget(), row);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The peek's list is a Tab stop only while it scrolls, when its keys scroll the cards out of view:
// where all it holds shows, Tab goes from the heading straight to its cards and lines, where it
// stopped on a list heard as "Cards" that did nothing.
TEST_F(HiddenStripTest, ThePeeksListIsATabStopOnlyWhileItScrolls)
{
    const struct {
        const char* name;
        std::int64_t cards;
        bool scrolls;
    } cases[] = {{"a waiting card and two lines", 3, false}, {"more waiting cards than it shows", 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unordered_set<std::int64_t> inbox = {2};
        // With all twelve Tasks waiting, the cards alone need 12 * 60 = 720 pixels, which
        // overflows the list. Id 2 is already in the set, and inserting it again has no effect.
        if (c.scrolls)
            for (std::int64_t id = 1; id <= c.cards; ++id) inbox.insert(id);
        app::HiddenStrip strip(input({hiddenReview}, hiddenTasksIn(hiddenReview, 1, c.cards), inbox), drag.seam(),
                               actions(), executor);
        strip.show();
        auto* row = strip.rows().at(0);
        row->click();
        run();
        QWidget* peek = row->peek();
        ASSERT_NE(peek, nullptr);
        auto* list = peek->findChild<QScrollArea*>(QStringLiteral("peekList"));
        ASSERT_NE(list, nullptr);
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        // A scroll bar whose maximum is 0 has nowhere to go, so this measures whether the list
        // really scrolls. It is asserted first, since the check on Tab stops has no meaning if the
        // case is not what it claims to be.
        ASSERT_EQ(list->verticalScrollBar()->maximum() > 0, c.scrolls);
        const std::vector<QWidget*> stops = tabStopsIn(*peek);
        EXPECT_EQ(std::find(stops.begin(), stops.end(), list) != stops.end(), c.scrolls);
        EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [](QWidget* stop) {
            return stop->objectName() == QStringLiteral("peekCard");
        })) << "the cards are reached either way";
        row->click();
        run();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HiddenStripTest, AGuestsRowsTakeNoDropsButStillPeek)
{
    auto guest = input({hiddenReview}, hiddenTasksIn(hiddenReview, 1, 1));
    guest.acceptsDrops = false;
    app::HiddenStrip strip(guest, drag.seam(), actions(), executor);
    strip.show();
    auto* row = strip.rows().at(0);
    EXPECT_FALSE(row->acceptDrops());
    // A drag of this board is under way and the data names its Task, so the guest's lack of
    // permission is the one reason left to refuse.
    drag.taskId = 1;
    EXPECT_FALSE(row->dropRules().entered(*hiddenTaskData(1)));
    EXPECT_FALSE(row->targeted());
    row->click();
    run();
    EXPECT_NE(row->peek(), nullptr);

    // A member's row takes the drop and moves the dragged Tasks into its stage.
    auto member = guest;
    member.acceptsDrops = true;
    // The permission changes on the existing strip, and the same row pointer is used afterwards:
    // the row is updated in place and not rebuilt.
    strip.apply(member);
    EXPECT_TRUE(row->acceptDrops());
    // Task 4 is not among the strip's Tasks. What moves is decided by the drag and not by what the
    // row already holds, so both count in "drop 2".
    drag.taskIds = {1, 4};
    EXPECT_TRUE(row->dropRules().entered(*hiddenTaskData(1)));
    EXPECT_TRUE(row->targeted());
    EXPECT_TRUE(row->dropRules().dropped(*hiddenTaskData(1)));
    EXPECT_FALSE(row->targeted());
    // Runs the moves the fake put aside. Until then the drop is accepted and the highlight gone,
    // but nothing has been logged.
    for (const auto& later : drag.later) later();
    EXPECT_EQ(calls, (std::vector<std::string>{"drop 2 on Review"}));
}

// Once a column shown again from the strip has come, the keyboard lands on something seen and named:
// the column's first named stop, else the strip's next row, else the board; never on nothing, as
// when the column took no Tab and the strip left with its last row.
TEST_F(HiddenStripTest, TheKeyboardLandsOnWhatIsSeenAndNamedOnceAColumnIsShown)
{
    // `lands` is the start of the accessible name expected at the landing place, and the two flags
    // choose which of the candidates exist.
    struct Case {
        const char* name;
        bool columnStop;
        bool stripStays;
        const char* lands;
    };
    const Case cases[] = {
        {"a column with a stop", true, true, "New Task"},
        {"a column without, rows left", false, true, "QA"},
        {"a column without, the strip gone", false, false, "Board"},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.name);
        QWidget window;
        auto* column = new QWidget(&window);
        auto* columnLayout = new QVBoxLayout(column);
        // The label takes no Tab and the button after it is disabled, so a column without "New
        // Task" still has children but none the keyboard can use. The search must pass over both
        // and go on to the next candidate.
        columnLayout->addWidget(new QLabel(QStringLiteral("Review"), column));
        auto* disabled = new QPushButton(QStringLiteral("Disabled"), column);
        disabled->setEnabled(false);
        columnLayout->addWidget(disabled);
        if (given.columnStop) columnLayout->addWidget(new QPushButton(QStringLiteral("New Task"), column));
        auto* board = new QScrollArea(&window);
        board->setAccessibleName(QStringLiteral("Board"));
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(column);
        layout->addWidget(board);
        // Stays null when the strip has gone, which is how the function under test is told so.
        // When set, the window is the strip's parent as well; being declared after the window, the
        // strip is destroyed first and takes itself off the parent's list, so it is not deleted
        // twice.
        std::unique_ptr<app::HiddenStrip> strip;
        if (given.stripStays) {
            strip = std::make_unique<app::HiddenStrip>(input({hiddenQA}, {}), drag.seam(), actions(), executor, &window);
            layout->addWidget(strip.get());
        }
        window.show();
        run();
        QWidget* landing = app::keyboardAfterShownColumn(*column, strip.get(), hiddenQA.id, *board);
        ASSERT_NE(landing, nullptr);
        EXPECT_TRUE(landing->isVisibleTo(&window));
        // Taking focus by code would not be enough: the landing place has to be a Tab stop, so
        // that Tab can also bring the user back to it.
        EXPECT_TRUE(landing->focusPolicy() & Qt::TabFocus);
        const QString heard = QAccessible::queryAccessibleInterface(landing)->text(QAccessible::Name);
        // Compares the beginning alone, because a row's name goes on after its stage: "QA, hidden.
        // 0 Tasks." and so forth.
        EXPECT_TRUE(heard.startsWith(QLatin1String(given.lands))) << heard.toStdString();
        strip.reset();
    }
}

} // namespace
} // namespace kestrove::test
