#include "Kestrove/ProjectScreen/ProjectList.h"

#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Board/ListRow.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Controls/LaidOverBar.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/FocusTold.h"
#include "tests/Kestrove/ProjectScreen/ProjectListTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAction>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

class ProjectListTest : public BoardModelTest {
protected:
    QtMessageGuard qtMessages;
    QWidget host;
    std::unique_ptr<app::ProjectList> list;

    void SetUp() override
    {
        BoardModelTest::SetUp();
        app::setMotionExecutor(host, executor);
        project = listProject();
    }

    void TearDown() override
    {
        list.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BoardModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // The list of these Tasks, shown 900 by 600.
    void show(std::vector<TaskSummary> cards)
    {
        load(std::move(cards));
        list = std::make_unique<app::ProjectList>(*model, project, tasks, &host);
        host.resize(900, 600);
        list->resize(900, 600);
        host.show();
        QApplication::processEvents();
    }

    // A key pressed in the list; whether the list took it.
    bool press(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        event.setAccepted(false);
        QApplication::sendEvent(list->scrollArea(), &event);
        return event.isAccepted();
    }

    // The row's menu: its titles ("---" for a divider, "Label>" for the submenu), disabled ones
    // in brackets.
    std::vector<std::string> menuTitles(QMenu& menu)
    {
        std::vector<std::string> titles;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                titles.push_back("---");
            else if (action->menu())
                titles.push_back(action->text().toStdString() + ">");
            else
                titles.push_back(action->isEnabled() ? action->text().toStdString()
                                                     : "[" + action->text().toStdString() + "]");
        }
        return titles;
    }

    QAction* menuAction(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions())
            if (action->text() == title) return action;
        ADD_FAILURE() << title.toStdString();
        return nullptr;
    }

    std::vector<std::int64_t> selectedRows() const
    {
        std::vector<std::int64_t> ids;
        for (const auto id : list->layoutPlan().rows)
            if (auto* row = list->rowView(id.taskId); row && row->selected()) ids.push_back(id.taskId);
        return ids;
    }
};

TEST_F(ProjectListTest, AProjectOfHundredsOfTasksBuildsOnlyTheRowsNearTheViewAndPinsTheHeaderOverThem)
{
    std::vector<TaskSummary> many;
    for (std::int64_t id = 1; id <= 300; ++id) many.push_back(listTask(id, id <= 150 ? 2 : 1, std::nullopt, id));
    show(many);
    ASSERT_EQ(list->sections().size(), 2u);
    EXPECT_NE(list->rowView(1), nullptr);
    EXPECT_EQ(list->rowView(300), nullptr);
    const std::size_t firstScreen = list->builtRowCount();
    EXPECT_LT(firstScreen, 60u);

    auto* bar = list->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    ASSERT_NE(list->rowView(300), nullptr);
    EXPECT_EQ(list->rowView(1), nullptr);
    EXPECT_LT(list->builtRowCount(), 60u);
    // The second section's header stands at the top of the view while its rows pass beneath it.
    QWidget* header = list->headerView("d1");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->y(), bar->value());
    EXPECT_EQ(header->findChild<QLabel*>("listSectionCount")->text(), "150");
    // The row's place follows the layout's plan.
    EXPECT_EQ(list->rowView(300)->y(), static_cast<int>(list->layoutPlan().row(300)->top));
}

TEST_F(ProjectListTest, ScrollingReusesTheRowsThatLeaveAndAJumpBuildsTheViewFirst)
{
    std::vector<TaskSummary> many;
    for (std::int64_t id = 1; id <= 600; ++id) many.push_back(listTask(id, std::nullopt, std::nullopt, id));
    show(many);
    auto* bar = list->scrollArea()->verticalScrollBar();
    const auto rowWidgets = [this] { return list->canvas()->findChildren<app::ListRow*>(Qt::FindDirectChildrenOnly); };
    std::set<app::ListRow*> made;
    for (auto* row : rowWidgets()) made.insert(row);
    const std::size_t reach = made.size();

    // All the way down a screenful at a time: the rows that scroll away come back as the new ones.
    for (int value = 0; value <= bar->maximum(); value += 300) {
        bar->setValue(value);
        QApplication::processEvents();
        QApplication::processEvents();
        for (auto* row : rowWidgets()) made.insert(row);
    }
    EXPECT_LE(made.size(), 2 * reach);
    EXPECT_LE(rowWidgets().size(), 2 * reach);

    // The jump back builds the rows in view before any of the margin below them.
    const auto inView = [&] {
        const auto [first, last] = list->layoutPlan().rowsWithin(bar->value(), bar->value() + list->scrollArea()->viewport()->height());
        return last - first;
    };
    bar->setValue(0);
    EXPECT_EQ(list->builtRowCount(), inView());
    for (int pass = 0; pass < 10; ++pass) QApplication::processEvents();
    EXPECT_GT(list->builtRowCount(), inView());

    // A reused row is the Task it shows now: its click, menu and moves act on that Task.
    app::ListRow* row = list->rowView(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->inputs().task.id, 1);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name).startsWith(
        QString::fromStdString(many[0].identifier + ", " + many[0].title)));
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
    EXPECT_EQ(list->selected(), 1);
    EXPECT_TRUE(row->selected());
    // Read as the list's selected item; the moves come beside its press.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::ListItem);
    EXPECT_TRUE(read->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(list->rowView(2))->state().selected);
    EXPECT_EQ(read->actionInterface()->actionNames().first(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{1}}));
    const auto* actions = app::AccessibleActions::of(*row);
    ASSERT_NE(actions, nullptr);
    // The first row cannot go up: a row still acting for a Task further down would offer it.
    const auto menu = list->menuFor(1);
    ASSERT_TRUE(menu);
    QStringList possible;
    for (const auto& move : menu->moves)
        if (move.place) possible << app::qt(move.title);
    EXPECT_LT(possible.size(), static_cast<qsizetype>(menu->moves.size()));
    EXPECT_EQ(actions->names(), possible << QAccessibleActionInterface::showMenuAction());
}

// The rows that were painted while it watched them.
struct ListRowPaints : QObject {
    std::set<QObject*> painted;
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted.insert(target);
        return false;
    }
};

TEST_F(ProjectListTest, TheHeaderStaysOverTheRowsMadeAfterItAndAScrollPaintsOnlyWhatComesIntoView)
{
    std::vector<TaskSummary> many;
    for (std::int64_t id = 1; id <= 300; ++id) many.push_back(listTask(id, std::nullopt, std::nullopt, id));
    show(many);
    for (int pass = 0; pass < 10; ++pass) QApplication::processEvents();
    // Past the rows' entrance: a row fading in is drawn through its fade, not by a paint of its
    // own, and a row built while the arrival is fresh would fade in too.
    executor->advance(std::chrono::seconds(1));
    for (auto* entrance : list->canvas()->findChildren<QSequentialAnimationGroup*>())
        entrance->setCurrentTime(entrance->totalDuration());
    auto* bar = list->scrollArea()->verticalScrollBar();
    const int viewHeight = list->scrollArea()->viewport()->height();
    const int headerHeight = static_cast<int>(app::ProjectListMetrics::headerHeight);
    const int step = app::ListRow::rowHeight;
    // Down past the rows built first: the rows made for the margin above stand under the header.
    const std::size_t builtFirst = list->builtRowCount();
    bar->setValue(10 * step);
    for (int pass = 0; pass < 10; ++pass) QApplication::processEvents();
    ASSERT_GT(list->builtRowCount(), builtFirst);
    QWidget* header = list->headerView("standalone");
    ASSERT_NE(header, nullptr);
    const auto stacked = list->canvas()->children();
    for (auto* row : list->canvas()->findChildren<app::ListRow*>(Qt::FindDirectChildrenOnly))
        EXPECT_LT(stacked.indexOf(row), stacked.indexOf(header));

    // The rows on screen both before and after the scroll, clear of the pinned header, keep the
    // pixels they had; the row that comes in at the bottom is drawn.
    ListRowPaints paints;
    std::vector<app::ListRow*> staying;
    for (auto* row : list->canvas()->findChildren<app::ListRow*>(Qt::FindDirectChildrenOnly)) {
        if (!row->isVisible()) continue;
        row->installEventFilter(&paints);
        const int top = row->y() - bar->value();
        if (top >= headerHeight + step && top + row->height() <= viewHeight) staying.push_back(row);
    }
    ASSERT_GT(staying.size(), 5u);
    const std::size_t seenLast = list->layoutPlan().rowsWithin(bar->value(), bar->value() + viewHeight).second;
    bar->setValue(bar->value() + step);
    QApplication::processEvents();
    for (auto* row : staying) EXPECT_FALSE(paints.painted.contains(row)) << row->inputs().task.id;
    app::ListRow* entered = list->rowView(list->layoutPlan().rows[seenLast].taskId);
    ASSERT_NE(entered, nullptr);
    EXPECT_TRUE(paints.painted.contains(entered));
}

// The headers stand over the rows for the pin, later among the canvas's children than every
// row: a screen reader still reads each section's header before its rows, as the screen shows.
TEST_F(ProjectListTest, EachSectionIsReadHeaderFirstThenItsRows)
{
    // Deliverable B comes first in the Project's order, then A, then the Tasks of neither.
    show({listTask(1, 1), listTask(2, 1), listTask(3, 2), listTask(4)});
    for (int pass = 0; pass < 10; ++pass) QApplication::processEvents();
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(list->canvas());
    ASSERT_NE(canvas, nullptr);
    std::string read;
    QStringList headers;
    for (int index = 0; index < canvas->childCount(); ++index) {
        QAccessibleInterface* child = canvas->child(index);
        if (!child || child->state().invisible) continue;
        if (qobject_cast<app::ListRow*>(child->object())) {
            read += 'R';
        } else if (child->object()->objectName() == QStringLiteral("listSectionHeader")) {
            read += 'H';
            // The header's line is one heading: bullet, title and count heard together.
            EXPECT_EQ(child->role(), QAccessible::Heading);
            EXPECT_EQ(child->childCount(), 0);
            headers << child->text(QAccessible::Name);
        }
        EXPECT_EQ(canvas->indexOfChild(child), index);
    }
    EXPECT_EQ(read, "HRHRRHR");
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Deliverable B, Wayfinding, 1"),
                                    QStringLiteral("Deliverable A, Ticket hall, 2"), QStringLiteral("Project Tasks, 1")}));

    // The Tab stop that takes the list's keys is heard by what it holds, not as a bare filler.
    QAccessibleInterface* stop = QAccessible::queryAccessibleInterface(list->findChild<QScrollArea*>());
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(QAccessible::Name), QStringLiteral("List"));
    EXPECT_EQ(stop->role(), QAccessible::Pane);
    EXPECT_EQ(stop->indexOfChild(canvas->parent()), 0) << "the content stays inside it";
}

// The indent and arrow of a nested row are heard: its level and the row it hangs under, which
// Qt's bridge has no other way to tell.
TEST_F(ProjectListTest, ANestedRowIsHeardWithItsLevelAndTheRowItHangsUnder)
{
    show({listTask(1), listTask(2, std::nullopt, 1), listTask(3, std::nullopt, 2)});
    QApplication::processEvents();
    const auto description = [this](std::int64_t id) {
        app::ListRow* row = list->rowView(id);
        return row ? accessibleRead(*row).description.toStdString() : std::string("no row");
    };
    EXPECT_EQ(description(1), "");
    EXPECT_EQ(description(2), "Level 2, under " + list->rowView(1)->inputs().task.identifier);
    EXPECT_EQ(description(3), "Level 3, under " + list->rowView(2)->inputs().task.identifier);
}

TEST_F(ProjectListTest, ArrowsWalkTheRowsReturnOpensAndKeysWithNothingToDoAreLeftToTheScreen)
{
    show({});
    ASSERT_NE(list->emptyState(), nullptr);
    EXPECT_EQ(list->emptyState()->titleLabel()->text(), "No Tasks here");
    EXPECT_EQ(list->emptyState()->messageLabel()->text(), "Capture a Task with Ctrl+N, or clear the filters.");
    EXPECT_FALSE(press(Qt::Key_Down));
    EXPECT_FALSE(press(Qt::Key_Up));
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_FALSE(list->selected());

    list->setInputs(project, {listTask(1, 2), listTask(2, 2, 1), listTask(3)});
    QApplication::processEvents();
    EXPECT_EQ(list->emptyState(), nullptr);
    EXPECT_FALSE(press(Qt::Key_Return));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(list->selected(), 1);
    EXPECT_TRUE(press(Qt::Key_Down));
    // The highlight glides to the next row over 0.16 s.
    app::GlideNamespace* glide = nullptr;
    for (auto* child : list->findChildren<QObject*>())
        if (auto* found = dynamic_cast<app::GlideNamespace*>(child)) glide = found;
    ASSERT_NE(glide, nullptr);
    EXPECT_EQ(runningDurations(*glide), std::vector<int>{160});
    EXPECT_TRUE(glide->sliding().has_value());
    stepMotions(*glide, 1);
    EXPECT_FALSE(glide->sliding().has_value());
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(list->selected(), 3);
    EXPECT_EQ(selectedRows(), (std::vector<std::int64_t>{3}));
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(list->selected(), 2);
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{2}}));

    // The selection outlives its Task: the arrows start again from the first row.
    list->setInputs(project, {listTask(1, 2), listTask(3)});
    QApplication::processEvents();
    EXPECT_EQ(list->selected(), 2);
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(list->selected(), 1);
}

// The arrows' highlight comes in on their animation: it fades in on the first row chosen, and
// under Reduce Motion it fades from row to row where it would glide.
TEST_F(ProjectListTest, TheArrowsHighlightFadesInAndUnderReduceMotionFadesFromRowToRow)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        show({listTask(1), listTask(2), listTask(3)});
        auto* first = list->rowView(1);
        auto* second = list->rowView(2);
        ASSERT_TRUE(first && second);
        ASSERT_TRUE(press(Qt::Key_Down));
        stepMotions(*list, 0.5);
        EXPECT_GT(first->highlightLevel(), 0);
        EXPECT_LT(first->highlightLevel(), 1);
        stepMotions(*list, 1);
        EXPECT_EQ(first->highlightLevel(), 1);

        ASSERT_TRUE(press(Qt::Key_Down));
        stepMotions(*list, 0.5);
        if (reduced) {
            EXPECT_GT(first->highlightLevel(), 0);
            EXPECT_LT(first->highlightLevel(), 1);
            EXPECT_GT(second->highlightLevel(), 0);
            EXPECT_LT(second->highlightLevel(), 1);
        }
        stepMotions(*list, 1);
        EXPECT_EQ(first->highlightLevel(), 0);
        EXPECT_EQ(second->highlightLevel(), 1);
        list.reset();
    }
}

// The focus stays on the scroll area while the arrows move the selection: each row they reach is
// read as where the keyboard is, as an item view's current item is, and told to assistive
// technologies as a view that took the focus.
TEST_F(ProjectListTest, EachRowTheArrowsReachIsReadAsWhereTheKeyboardIs)
{
    show({listTask(1, 2), listTask(2, 2, 1), listTask(3)});
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(list->scrollArea()->hasFocus());
    const auto focused = [&] {
        std::vector<std::int64_t> ids;
        for (const std::int64_t id : {1, 2, 3})
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list->rowView(id));
                face && face->state().focused && face->state().focusable)
                ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(focused(), std::vector<std::int64_t>{}) << "nothing chosen yet";
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
        EXPECT_TRUE(press(key));
        EXPECT_EQ(focused(), std::vector<std::int64_t>{*list->selected()});
    }
    // With the focus elsewhere the selected row is not where the keyboard is.
    list->scrollArea()->clearFocus();
    EXPECT_EQ(focused(), std::vector<std::int64_t>{});
}

// A row is an item of the list, heard selected while it is and with nothing more otherwise: not a
// radio button that every other row would call "not checked".
TEST_F(ProjectListTest, EachRowIsHeardAsAnItemOfTheListSelectedOnlyWhileItIs)
{
    show({listTask(1), listTask(2), listTask(3)});
    const auto heard = [&] {
        std::string told;
        for (const std::int64_t id : {1, 2, 3}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list->rowView(id));
            if (!face) return std::string("no row");
            const QAccessible::State state = face->state();
            told += face->role() == QAccessible::ListItem ? "item" : "role " + std::to_string(int(face->role()));
            if (state.checkable || state.checked) told += " checkable";
            told += state.selected ? " selected; " : state.selectable ? " selectable; " : "; ";
        }
        return told;
    };
    EXPECT_EQ(heard(), "item selectable; item selectable; item selectable; ");
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(heard(), "item selectable; item selected; item selectable; ");
}

// The row a screen reader was told of keeps its Task while the list scrolls far away and back,
// though the rows about it are given over to others: it is never heard as another Task.
TEST_F(ProjectListTest, TheSelectedRowKeepsItsTaskWhileOthersAreReusedAsTheListScrolls)
{
    std::vector<TaskSummary> many;
    for (std::int64_t id = 1; id <= 600; ++id) many.push_back(listTask(id, std::nullopt, std::nullopt, id));
    show(many);
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(list->scrollArea()->hasFocus());
    EXPECT_TRUE(press(Qt::Key_Down));
    ASSERT_EQ(list->selected(), 1);
    QPointer<app::ListRow> told = list->rowView(1);
    ASSERT_TRUE(told);
    const QString heard = QString::fromStdString(many[0].identifier + ", " + many[0].title);
    const auto showsTheFirstTask = [&] {
        return told && told->inputs().task.id == 1 && told->selected() &&
               QAccessible::queryAccessibleInterface(told)->text(QAccessible::Name).startsWith(heard);
    };
    auto* bar = list->scrollArea()->verticalScrollBar();
    for (int value = 0; value <= bar->maximum(); value += 300) {
        bar->setValue(value);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(showsTheFirstTask()) << "scrolled to " << value;
    }
    bar->setValue(0);
    for (int pass = 0; pass < 10; ++pass) QApplication::processEvents();
    EXPECT_EQ(list->rowView(1), told.data());
    EXPECT_TRUE(showsTheFirstTask());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(told)->state().focused);
}

// Over a real AT-SPI bus: where the screen reader is told the focus went.
class ScreenshotBusProjectList : public OverScreenReaderBus<ProjectListTest> {
protected:
    // The list of these Tasks in the active window; whether the list has the focus.
    bool showFocused(std::vector<TaskSummary> cards)
    {
        show(std::move(cards));
        host.activateWindow();
        QApplication::setActiveWindow(&host);
        return list->scrollArea()->hasFocus();
    }
};

// A new view of the selected row, made as the row is rebuilt (a role that cannot drag), is told
// once: the screen reader is not left on a view that went.
TEST_F(ScreenshotBusProjectList, ANewViewOfTheSelectedRowIsToldOnce)
{
    ASSERT_TRUE(showFocused({listTask(1), listTask(2), listTask(3)}));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    QPointer<app::ListRow> before = list->rowView(2);
    ASSERT_TRUE(before);
    ProjectDetail guest = listProject(ProjectRole::guest);
    const auto told = focusToldWhile([&] { list->setInputs(guest, tasks); });
    QObject* after = list->rowView(2);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before.data()) << "the row is made again for the role";
    EXPECT_EQ(told, std::vector<QObject*>{after});
    EXPECT_EQ(focusToldWhile([&] { list->setInputs(guest, {tasks[1], tasks[0], tasks[2]}); }), std::vector<QObject*>{})
        << "the same view moved";
}

// The row each arrow reaches is told as where the focus went.
TEST_F(ScreenshotBusProjectList, EachRowTheArrowsReachIsToldAsWhereTheFocusWent)
{
    ASSERT_TRUE(showFocused({listTask(1, 2), listTask(2, 2, 1), listTask(3)}));
    std::vector<QObject*> reached;
    const auto told = focusToldWhile([&] {
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            EXPECT_TRUE(press(key));
            reached.push_back(list->rowView(*list->selected()));
        }
    });
    EXPECT_EQ(told, reached);
}

// The focus coming back into the list by Tab is told on the selected row after the list, once, as
// Qt's item views tell their current item; with no row selected the list alone is told.
TEST_F(ScreenshotBusProjectList, TabIntoTheListTellsItsSelectedRow)
{
    ASSERT_TRUE(showFocused({listTask(1), listTask(2), listTask(3)}));
    QWidget* scroll = list->scrollArea();
    const auto tabIn = [&](QObject* awaited) {
        scroll->clearFocus();
        return focusToldWhile([&] { scroll->setFocus(Qt::TabFocusReason); },
                              [&](const auto& so) { return std::count(so.begin(), so.end(), awaited) > 0; });
    };
    EXPECT_EQ(tabIn(nullptr), std::vector<QObject*>{scroll}) << "nothing is selected yet";
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_TRUE(press(Qt::Key_Down));
    QObject* row = list->rowView(*list->selected());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(tabIn(row), (std::vector<QObject*>{scroll, row}));
}

// Whatever changes the selection while the focus stays on the list is told once: a click on a row,
// and the selected Task leaving the list, after which no row is current and the list itself is
// where the keyboard is; a change that keeps the selection tells nothing.
TEST_F(ScreenshotBusProjectList, EveryChangeOfTheSelectedRowIsToldOnce)
{
    ASSERT_TRUE(showFocused({listTask(1), listTask(2), listTask(3)}));
    const std::vector<TaskSummary> all = tasks;
    QPointer<app::ListRow> third = list->rowView(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(focusToldWhile([&] { QTest::mouseClick(third, Qt::LeftButton, Qt::NoModifier, third->rect().center()); }),
              std::vector<QObject*>{third.data()});
    ASSERT_TRUE(list->scrollArea()->hasFocus()) << "a click leaves the focus on the list";
    EXPECT_EQ(focusToldWhile([&] { list->setInputs(project, {all[2], all[0], all[1]}); }), std::vector<QObject*>{})
        << "the selected row moved and stayed selected";
    EXPECT_EQ(focusToldWhile([&] { list->setInputs(project, {all[0], all[1]}); }),
              std::vector<QObject*>{list->scrollArea()});
    const auto told = focusToldWhile([&] { EXPECT_TRUE(press(Qt::Key_Down)); });
    EXPECT_EQ(told, std::vector<QObject*>{list->rowView(1)}) << "the arrows start again from the first row";
}

TEST_F(ProjectListTest, TheArrowsScrollTheChosenRowToTheMiddleOnTheirAnimation)
{
    std::vector<TaskSummary> many;
    for (std::int64_t id = 1; id <= 80; ++id) many.push_back(listTask(id, std::nullopt, std::nullopt, id));
    show(many);
    auto* bar = list->scrollArea()->verticalScrollBar();
    const auto middleOfChosen = [&] {
        const auto* row = list->layoutPlan().row(*list->selected());
        return row->top + app::ListRow::rowHeight / 2.0 - list->scrollArea()->viewport()->height() / 2.0;
    };
    EXPECT_TRUE(press(Qt::Key_Up));
    int steps = 0;
    while (bar->value() == 0 && steps++ < 60) {
        EXPECT_TRUE(press(Qt::Key_Down));
        stepMotions(*list, 1);
    }
    ASSERT_LT(steps, 60) << "a row below the middle scrolls the list";
    EXPECT_NEAR(bar->value(), middleOfChosen(), 1);
    // The next row: the list glides there from where it stood.
    const int stood = bar->value();
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(bar->value(), stood);
    stepMotions(*list, 0.5);
    EXPECT_GT(bar->value(), stood);
    EXPECT_LT(bar->value(), middleOfChosen() - 0.5);
    stepMotions(*list, 1);
    EXPECT_NEAR(bar->value(), middleOfChosen(), 1);
}

TEST_F(ProjectListTest, AClickSelectsAndOpensAndUnchangedInputsKeepEveryRow)
{
    show({listTask(1), listTask(2, std::nullopt, 1)});
    QPointer<app::ListRow> row = list->rowView(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->inputs().depth, 1);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
    EXPECT_EQ(list->selected(), 2);
    EXPECT_TRUE(row->selected());
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{2}}));

    list->setInputs(project, tasks);
    QApplication::processEvents();
    EXPECT_EQ(list->rowView(2), row.data());
    // A reorder moves the same row.
    auto reordered = tasks;
    reordered[1].position = 7;
    list->setInputs(project, reordered);
    EXPECT_EQ(list->rowView(2), row.data());
}

// A new record of a listed Task is shown in place by the row that shows it: the row, its selection
// and the parts that read the same stay, so nothing the pointer or the keyboard is on is made anew.
TEST_F(ProjectListTest, ANewRecordOfAListedTaskIsShownByTheRowThatShowsIt)
{
    show({listTask(1), listTask(2)});
    ASSERT_TRUE(press(Qt::Key_Down));
    const QPointer<app::ListRow> row = list->rowView(1);
    ASSERT_TRUE(row && row->selected());
    const QPointer<app::IdentifierText> identifier = boardChild<app::IdentifierText>(*row);
    ASSERT_TRUE(identifier);

    auto changed = tasks;
    changed[0].title = "Hang the new signs";
    ASSERT_EQ(changed[0].id, 1);
    list->setInputs(project, changed);
    QApplication::processEvents();
    EXPECT_EQ(list->rowView(1), row.data());
    EXPECT_TRUE(row->selected());
    EXPECT_EQ(row->content().title, "Hang the new signs");
    EXPECT_EQ(boardChild<app::IdentifierText>(*row), identifier.data());
}

// On its arrival the list's rows rise in one after another, 0.024 s apart from the first row's
// index 2, each header with its section's first row, however often the list is laid out as it
// takes its size.
TEST_F(ProjectListTest, OnArrivalTheRowsAndHeadersRiseInOneAfterAnother)
{
    show({listTask(1, 2), listTask(2, 2), listTask(3, 1)});
    list->resize(880, 600);
    QApplication::processEvents();
    std::vector<std::vector<int>> rows;
    for (const auto& placed : list->layoutPlan().rows) rows.push_back(lookChangeDurations(*list->rowView(placed.taskId)));
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{48 + 220}, {72 + 220}, {96 + 220}}));
    const auto first = list->layoutPlan().rows.front().taskId;
    const auto last = list->layoutPlan().rows.back().taskId;
    for (const auto& [section, row] : {std::pair{"d2", first}, std::pair{"d1", last}})
        EXPECT_EQ(lookChangeDurations(*list->headerView(section)), lookChangeDurations(*list->rowView(row))) << section;
}

// A newer record that changes the stage or the owners of a listed Task shows them in the row that
// shows it: the pill or the owners it showed fade out where they stood as the new ones fade in.
TEST_F(ProjectListTest, ANewRecordsStageOrOwnersCrossFadeInTheRowThatShowsIt)
{
    struct Change {
        const char* name;
        std::function<void(TaskSummary&)> apply;
        std::function<QWidget*(app::ListRow&)> part;
    };
    const std::vector<Change> changes = {
        {"stage", [](TaskSummary& task) { task.stage = boardDoing; },
         [](app::ListRow& row) { return boardChild<app::StatusPill>(*row.stageColumn()); }},
        {"owners", [](TaskSummary& task) { task.primaryOwner = Person{41, "Grace Hopper", "GH", ActorKind::human}; },
         [](app::ListRow& row) -> QWidget* { return boardChild<app::OwnershipPair>(row); }},
    };
    show({listTask(1), listTask(2)});
    for (const auto& change : changes) {
        const QPointer<app::ListRow> row = list->rowView(1);
        ASSERT_TRUE(row) << change.name;
        const QPointer<QWidget> before = change.part(*row);
        ASSERT_TRUE(before) << change.name;
        auto changed = tasks;
        change.apply(changed[0]);
        bool faded = false;
        EXPECT_EQ(watchChange(host, *executor, [&] { list->setInputs(project, changed); },
                              [&] { faded = faded || leavingPicture(*row) != nullptr; }),
                  std::vector<std::string>{})
            << change.name;
        EXPECT_TRUE(faded) << change.name << ": what it showed fades where it stood";
        EXPECT_EQ(list->rowView(1), row.data()) << change.name;
        EXPECT_NE(change.part(*row), nullptr) << change.name;
        tasks = changed;
    }
}

// A newer record that brings or takes away a note of the row (a mark, "Processing") shows it in the
// row that shows it: what comes fades in at its place and what goes fades out where it stood,
// the title standing where it stood, and a row the record nests under another slides its title to
// its indent; under Reduce Motion they fade all the same and nothing moves.
class ProjectListNotesTest : public ProjectListTest {
protected:
    void playNotes(bool reduced);
};

void ProjectListNotesTest::playNotes(bool reduced)
{
    using Kind = app::ListRowMark::Kind;
    struct Change {
        const char* name;
        std::function<void(std::vector<TaskSummary>&)> apply;
        // What comes in the row of Task 1 (none: nothing comes), and whether something goes.
        std::function<QWidget*(app::ListRow&)> comes;
        bool goes;
        // Whether it nests the row, the title seen gliding to its indent; else the title stands.
        bool nests;
    };
    const auto mark = [](Kind kind) { return [kind](app::ListRow& row) { return row.markView(kind); }; };
    const auto processing = [](app::ListRow& row) {
        return row.findChild<QWidget*>(QStringLiteral("listRowProcessing"));
    };
    const auto titleOf = [](app::ListRow& row) -> QWidget& {
        return *row.findChild<QWidget*>(QStringLiteral("listRowTitle"));
    };
    const auto titleDrawn = [titleOf](app::ListRow& row) {
        return QRectF(app::LayoutMotion::drawnAt(titleOf(row)), titleOf(row).size());
    };
    // Task 1's record, changed.
    const auto one = [](std::function<void(TaskSummary&)> edit) {
        return [edit](std::vector<TaskSummary>& tasks) {
            for (auto& task : tasks)
                if (task.id == 1) edit(task);
        };
    };
    const std::vector<Change> changes = {
        {"a Blocker opens", one([](auto& t) { t.openBlockerCount = 1; }), mark(Kind::blockers), false, false},
        {"a checklist comes", one([](auto& t) { t.checklist.total = 3; }), mark(Kind::checklist), false, false},
        {"the Blocker closes", one([](auto& t) { t.openBlockerCount = 0; }), {}, true, false},
        {"Claude reads it", one([](auto& t) { t.processing = true; }), processing, false, false},
        {"Claude has read it", one([](auto& t) { t.processing = false; }), {}, true, false},
        {"it is nested", one([](auto& t) { t.parentId = 2; }), {}, false, true},
    };
    app::ManualReduceMotion reduce(reduced, QApplication::instance());
    show({listTask(2, std::nullopt, std::nullopt, 0), listTask(1, std::nullopt, std::nullopt, 1)});
    stepMotions(host, 1);
    QApplication::processEvents();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const QPointer<app::ListRow> row = list->rowView(1);
        ASSERT_TRUE(row);
        auto changed = tasks;
        change.apply(changed);
        std::vector<QRectF> title{titleDrawn(*row)};
        bool fadingIn = false;
        bool fadingOut = false;
        int frame = 0;
        EXPECT_EQ(watchChange(host, *executor, [&] { list->setInputs(project, changed); }, [&] {
            if (frame++ == 0 || !row) return;
            if (QWidget* coming = change.comes ? change.comes(*row) : nullptr) {
                const double opacity = drawnOpacity(*coming);
                fadingIn = fadingIn || (coming->isVisible() && opacity > 0 && opacity < 1);
            }
            if (QWidget* picture = seenLeavingPicture(host))
                fadingOut = fadingOut || (drawnOpacity(*picture) > 0 && drawnOpacity(*picture) < 1);
            title.push_back(titleDrawn(*row));
        }, reduced),
                  std::vector<std::string>{});
        ASSERT_EQ(list->rowView(1), row.data());
        if (change.comes) EXPECT_TRUE(fadingIn) << "it fades in";
        if (change.goes) EXPECT_TRUE(fadingOut) << "it fades out where it stood";
        std::vector<double> left;
        for (const QRectF& drawn : title) left.push_back(drawn.x());
        if (!change.nests)
            EXPECT_TRUE(std::all_of(title.begin(), title.end(),
                                    [&](const QRectF& drawn) { return drawn == title.front(); }))
                << "the title stands where it stood";
        else if (!reduced)
            EXPECT_TRUE(glidesAlong(left)) << ::testing::PrintToString(left);
        else
            EXPECT_TRUE(left.front() != left.back() && !glidesAlong(left))
                << "nothing moves: " << ::testing::PrintToString(left);
        tasks = changed;
    }
}

TEST_F(ProjectListNotesTest, ANewRecordsNotesFadeInAndOutBesideATitleThatStands) { playNotes(false); }

TEST_F(ProjectListNotesTest, UnderReduceMotionANewRecordsNotesFadeInAndOutAndNothingMoves) { playNotes(true); }

// A Task that joins the first section moves what follows it: the next section's header and rows
// glide down, the section's own header shows its new count in place, the old one fading out where
// it stood as the new one fades in, and the new row rises in.
TEST_F(ProjectListTest, ATaskThatJoinsASectionMovesTheSectionsBelowAlongTheListsMotion)
{
    show({listTask(1, 2), listTask(2, 1)});
    QPointer<QWidget> below = list->headerView("d1");
    QPointer<QWidget> own = list->headerView("d2");
    ASSERT_TRUE(below && own);
    const auto drawnTop = [](const QWidget& view) { return view.y() + app::motionLookOf(view).offset.y(); };
    const double stood = drawnTop(*below);
    const double rowStood = drawnTop(*list->rowView(2));
    auto more = tasks;
    more.push_back(listTask(3, 2));
    list->setInputs(project, more);
    EXPECT_EQ(list->headerView("d1"), below.data()) << "kept";
    EXPECT_EQ(list->headerView("d2"), own.data()) << "its count changes in place";
    auto* count = own->findChild<QLabel*>("listSectionCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "2");
    const QPointer<QWidget> oldCount = app::fadingTextOf(*count);
    EXPECT_NE(oldCount, nullptr) << "the count's old words fade out where they stood";
    const double placed = below->y();
    ASSERT_GT(placed, stood);
    stepMotions(host, 0);
    EXPECT_EQ(drawnTop(*below), stood);
    EXPECT_EQ(drawnTop(*list->rowView(2)), rowStood);
    EXPECT_EQ(app::motionLookOf(*list->rowView(3)).opacity, 0);
    stepMotions(host, 0.1);
    EXPECT_GT(drawnTop(*below), stood);
    EXPECT_LT(drawnTop(*below), placed);
    EXPECT_GT(app::motionLookOf(*count).opacity, 0);
    EXPECT_LT(app::motionLookOf(*count).opacity, 1) << "the new count fades in";
    stepMotions(host, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(drawnTop(*below), placed);
    EXPECT_EQ(app::motionLookOf(*list->rowView(3)), app::MotionLook{});
    EXPECT_TRUE(oldCount.isNull());
    EXPECT_EQ(app::motionLookOf(*count), app::MotionLook{});
}

// A Deliverable renamed: its header's title cross-fades to the new words, and its count, which the
// title's new width moves, fades out where it stood and in at its new place instead of jumping there.
TEST_F(ProjectListTest, ARenamedDeliverablesHeaderFadesItsWordsToTheirNewPlaces)
{
    show({listTask(1, 2), listTask(2, 1)});
    stepMotions(host, 1);
    QApplication::processEvents();
    QWidget* header = list->headerView("d2");
    ASSERT_NE(header, nullptr);
    auto* count = header->findChild<QLabel*>("listSectionCount");
    ASSERT_NE(count, nullptr);
    const int stood = count->x();
    auto renamed = project;
    renamed.deliverables[0].title = "Wayfinding on every platform";
    bool countFaded = false;
    const auto found = watchChange(host, *executor, [&] { list->setInputs(renamed, tasks); },
                                   [&] { countFaded = countFaded || app::fadingTextOf(*count) != nullptr; });
    EXPECT_EQ(list->headerView("d2"), header) << "kept";
    EXPECT_GT(count->x(), stood + 20);
    EXPECT_TRUE(countFaded);
    EXPECT_EQ(found, std::vector<std::string>{});
}

// A header kept while its count changes is heard by its new words, and a screen reader that keeps
// what it read is told they changed.
TEST_F(ScreenshotBusProjectList, AHeaderWhoseCountChangesInPlaceTellsItsNewName)
{
    show({listTask(1, 2), listTask(2, 1)});
    // Once the list's entrance has played, the header shows its words itself.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    stepMotions(host, 1);
    QApplication::processEvents();
    QPointer<QWidget> header = list->headerView("d2");
    ASSERT_TRUE(header);
    static std::vector<QObject*>* renamed = nullptr;
    std::vector<QObject*> told;
    renamed = &told;
    // What the app hears goes on to it as before, so the test hears what a user hears.
    static QAccessible::UpdateHandler passedOn = nullptr;
    passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (renamed && event->type() == QAccessible::NameChanged) renamed->push_back(event->object());
        if (passedOn) passedOn(event);
    });
    auto more = tasks;
    more.push_back(listTask(3, 2));
    list->setInputs(project, more);
    // Told as it shows the new words.
    header->repaint();
    QAccessible::installUpdateHandler(passedOn);
    renamed = nullptr;
    ASSERT_EQ(list->headerView("d2"), header.data());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->text(QAccessible::Name).toStdString(),
              "Deliverable B, Wayfinding, 2");
    EXPECT_NE(std::find(told.begin(), told.end(), header.data()), told.end()) << "the header's new name untold";
}

TEST_F(ProjectListTest, TheHeaderOfASectionWhoseLastTaskLeavesFadesWhereItStoodAsTheNextGlidesUp)
{
    show({listTask(1, 2), listTask(2, 1)});
    // Once the list's entrance has played.
    stepMotions(host, 1);
    QApplication::processEvents();
    QWidget* d1 = list->headerView("d1");
    QWidget* d2 = list->headerView("d2");
    ASSERT_TRUE(d1 && d2);
    // The upper section loses its only Task; the lower one moves up into its room.
    const bool d1First = d1->y() < d2->y();
    QPointer<QWidget> leaving = d1First ? d1 : d2;
    QPointer<QWidget> next = d1First ? d2 : d1;
    const QRect stood = leaving->geometry();
    const auto drawnTop = [](const QWidget& view) { return view.y() + app::motionLookOf(view).offset.y(); };
    const double nextStood = drawnTop(*next);
    host.repaint();
    std::vector<TaskSummary> fewer;
    for (const auto& task : tasks)
        if (task.id != (d1First ? 2 : 1)) fewer.push_back(task);
    list->setInputs(project, fewer);
    const double nextPlaced = next->y();
    ASSERT_LT(nextPlaced, nextStood);
    stepMotions(host, 0.1);
    EXPECT_FALSE(leaving) << "deleted with its section";
    QWidget* picture = nullptr;
    for (auto* going : list->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (going->geometry() == stood) picture = going;
    ASSERT_TRUE(picture) << "the header does not vanish in the first frame: it fades where it stood";
    EXPECT_GT(app::motionLookOf(*picture).opacity, 0);
    EXPECT_LT(app::motionLookOf(*picture).opacity, 1);
    EXPECT_LT(drawnTop(*next), nextStood);
    EXPECT_GT(drawnTop(*next), nextPlaced);
    stepMotions(host, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(leavingPicture(*list), nullptr);
    EXPECT_EQ(drawnTop(*next), nextPlaced);
}

// A change that makes the list fit its view, or outgrow it, brings or takes away the scroll bar as
// the rows glide: they glide on to their places from where they stood, and the canvas, with the
// bar's range, follows them on their curve, the bar going only once the rows fit the view.
TEST_F(ProjectListTest, RowsGlideOnAsTheScrollBarComesOrGoesWithTheChange)
{
    // Section B's many Tasks above section A's one, which moves as they come and go.
    std::vector<TaskSummary> many{listTask(100, 1)};
    for (std::int64_t id = 1; id <= 20; ++id) many.push_back(listTask(id, 2));
    const std::vector<TaskSummary> few{listTask(100, 1), listTask(1, 2)};
    show(many);
    stepMotions(host, 1);
    QApplication::processEvents();
    const auto drawnTop = [](const QWidget& view) { return view.y() + app::motionLookOf(view).offset.y(); };
    for (const auto& [name, shown, barAfter] : {std::tuple{"the bar goes", few, false}, std::tuple{"the bar comes", many, true}}) {
        SCOPED_TRACE(name);
        QScrollBar* bar = list->scrollArea()->verticalScrollBar();
        ASSERT_NE(bar->isVisible(), barAfter);
        QPointer<QWidget> row = list->rowView(100);
        QPointer<QWidget> header = list->headerView("d1");
        ASSERT_TRUE(row && header);
        const double rowStood = drawnTop(*row);
        const double headerStood = drawnTop(*header);
        const int canvasStood = list->canvas()->height();
        const int view = list->scrollArea()->viewport()->height();
        int frame = 0;
        int canvasBetween = 0;
        int rowBetween = 0;
        const auto& tasksShown = shown;
        const auto found = watchChange(host, *executor, [&] { list->setInputs(project, tasksShown); }, [&] {
            if (frame++ == 0) return;
            ASSERT_EQ(list->rowView(100), row.data());
            const int canvas = list->canvas()->height();
            if (frame == 2) {
                EXPECT_EQ(canvas, canvasStood) << "the first frame shows the canvas as it stood";
                EXPECT_EQ(drawnTop(*row), rowStood) << "the first frame shows it where it stood";
                EXPECT_EQ(drawnTop(*header), headerStood);
                EXPECT_EQ(row->width(), list->scrollArea()->viewport()->width() - 2 * static_cast<int>(app::ProjectListMetrics::sidePadding));
                EXPECT_EQ(header->width(), list->canvas()->width());
            }
            EXPECT_EQ(bar->isVisible(), canvas > view) << "frame " << frame << ", the canvas " << canvas << " high";
            EXPECT_EQ(bar->maximum(), std::max(0, canvas - view)) << "frame " << frame;
            if (canvas != canvasStood && canvas > view) ++canvasBetween;
            if (drawnTop(*row) != rowStood && drawnTop(*row) != row->y()) ++rowBetween;
        });
        std::vector<std::string> canvasFound;
        for (const auto& finding : found)
            if (finding.find("#projectListCanvas (") != std::string::npos) canvasFound.push_back(finding);
        EXPECT_EQ(canvasFound, std::vector<std::string>{});
        EXPECT_GT(canvasBetween, 2) << "the canvas follows the curve";
        EXPECT_GT(rowBetween, 2) << "the row is seen on its way";
        EXPECT_EQ(bar->isVisible(), barAfter);
        EXPECT_EQ(list->canvas()->height() > view, barAfter);
    }
}

// The rows and headers keep their width as the scroll bar comes or goes, the bar lying over the rows'
// trailing margin.
TEST_F(ProjectListTest, AScrollBarThatComesOrGoesLeavesTheRowsInPlace)
{
    show({listTask(100, 1), listTask(1, 2)});
    stepMotions(host, 1);
    ASSERT_NE(list->rowView(100), nullptr);
    expectBarComesAndGoesInPlace(*list->scrollArea(), list->rowView(100));
}

TEST_F(ProjectListTest, TheMenuOffersWhatTheRoleAllowsAndItsMovesGoToTheStoreWithoutAToastOnSuccess)
{
    show({listTask(1, std::nullopt, std::nullopt, 0), listTask(2, std::nullopt, std::nullopt, 1),
          listTask(3, std::nullopt, std::nullopt, 2), listTask(4, std::nullopt, 1)});
    QMenu menu;
    list->fillMenu(menu, 1);
    EXPECT_EQ(menuTitles(menu), (std::vector<std::string>{"Open KV-1", "Label>", "---", "[Move to Top]", "[Move Up]",
                                                          "Move Down", "Move to Bottom", "---", "Delete Task\u2026"}));
    // The only row under its parent can move nowhere.
    QMenu only;
    list->fillMenu(only, 4);
    EXPECT_EQ(menuTitles(only), (std::vector<std::string>{"Open KV-4", "Label>", "---", "[Move to Top]", "[Move Up]",
                                                          "[Move Down]", "[Move to Bottom]", "---", "Delete Task\u2026"}));
    const QString showMenu = QAccessibleActionInterface::showMenuAction();
    EXPECT_EQ(app::AccessibleActions::of(*list->rowView(4))->names(), QStringList{showMenu});
    EXPECT_EQ(app::AccessibleActions::of(*list->rowView(2))->names(),
              (QStringList{"Move to Top", "Move Up", "Move Down", "Move to Bottom", showMenu}));

    menuAction(menu, "Move Down")->trigger();
    run();
    const auto placing = transport->heldRequest(HTTPMethod::patch, "tasks/1/priority");
    ASSERT_TRUE(placing);
    EXPECT_NE(placing->body.value_or("").find("\"after_task_id\":2"), std::string::npos) << placing->body.value_or("");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/1/priority", 200, boardTaskAnswer(tasks[0], boardBacklog)));
    run();
    answerTaskReloads();
    EXPECT_TRUE(toastTexts().empty());

    // A refusal comes back as the server's words.
    ASSERT_TRUE(app::AccessibleActions::of(*list->rowView(3))->run("Move to Top"));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/3/priority", 422, boardRefusal("invalid", "Not now.")));
    run();
    answerTaskReloads();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Not now."}));
    EXPECT_EQ(list->rowView(3)->inputs().task.id, 3);
}

// The rows take no focus: the keyboard reaches a row's menu, and its Label and Delete, through the
// selected row, by the menu key's request or Shift+F10.
TEST_F(ProjectListTest, TheMenuKeyAndShiftF10OpenTheSelectedRowsMenuByTheRow)
{
    show({listTask(1, std::nullopt, std::nullopt, 0), listTask(2, std::nullopt, std::nullopt, 1)});
    const auto openMenus = [&] {
        std::vector<QMenu*> shown;
        for (QMenu* menu : list->findChildren<QMenu*>())
            if (menu->isVisible()) shown.push_back(menu);
        return shown;
    };
    const auto requestByKeyboard = [&] {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4), list->scrollArea()->mapToGlobal(QPoint(4, 4)));
        request.setAccepted(false);
        QApplication::sendEvent(list->scrollArea(), &request);
    };
    const auto pressShiftF10 = [&] {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
        event.setAccepted(false);
        QApplication::sendEvent(list->scrollArea(), &event);
        return event.isAccepted();
    };

    requestByKeyboard();
    EXPECT_FALSE(pressShiftF10()) << "nothing selected: the key is left to the screen";
    EXPECT_TRUE(openMenus().empty());

    ASSERT_TRUE(press(Qt::Key_Down));
    ASSERT_TRUE(press(Qt::Key_Down));
    for (const bool byShiftF10 : {false, true}) {
        SCOPED_TRACE(byShiftF10 ? "Shift+F10" : "menu key");
        if (byShiftF10)
            EXPECT_TRUE(pressShiftF10());
        else
            requestByKeyboard();
        const auto menus = openMenus();
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menuTitles(*menus.front()).front(), "Open KV-2");
        const QRect row(list->rowView(2)->mapToGlobal(QPoint(0, 0)), list->rowView(2)->size());
        EXPECT_TRUE(row.contains(menus.front()->pos())) << "the menu opens by the selected row";
        menus.front()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A screen reader opens the menu of the row it reads, selected or not.
    ASSERT_TRUE(app::AccessibleActions::of(*list->rowView(1))->run(QAccessibleActionInterface::showMenuAction()));
    const auto menus = openMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menuTitles(*menus.front()).front(), "Open KV-1");
    const QRect row(list->rowView(1)->mapToGlobal(QPoint(0, 0)), list->rowView(1)->size());
    EXPECT_TRUE(row.contains(menus.front()->pos()));
    menus.front()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ProjectListTest, PickingALabelAssignsItThroughTheModel)
{
    TaskSummary labelled = listTask(1);
    labelled.label = listProject().labels->front();
    show({labelled});
    QMenu menu;
    list->fillMenu(menu, 1);
    QMenu* labels = menuAction(menu, QStringLiteral("Label"))->menu();
    ASSERT_NE(labels, nullptr);
    // In the Project's label order, the Task's own checked.
    ASSERT_EQ(menuTitles(*labels), (std::vector<std::string>{"Client", "Design"}));
    EXPECT_TRUE(labels->actions()[1]->isChecked());
    labels->actions()[0]->trigger();
    run();
    const auto editing = transport->heldRequest(HTTPMethod::patch, "tasks/1");
    ASSERT_TRUE(editing);
    EXPECT_NE(editing->body.value_or("").find("\"label_id\":7"), std::string::npos) << editing->body.value_or("");
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "tasks/1", 200, boardTaskAnswer(tasks[0], boardBacklog)));
    run();
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"Label changed to Client."}));
}

TEST_F(ProjectListTest, AGuestOnlyOpensAndCannotDragAndSampleDataOffersNoDeletion)
{
    project = listProject(ProjectRole::guest);
    show({listTask(1), listTask(2)});
    QMenu guest;
    list->fillMenu(guest, 1);
    EXPECT_EQ(menuTitles(guest), (std::vector<std::string>{"Open KV-1"}));
    EXPECT_TRUE(app::AccessibleActions::of(*list->rowView(1))->names().isEmpty());
    auto* source = list->rowView(1)->findChild<app::TaskDragSource*>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->enabled());

    model->setIsSample(true);
    list->setInputs(listProject(ProjectRole::member), tasks);
    QMenu sample;
    list->fillMenu(sample, 1);
    EXPECT_EQ(menuTitles(sample), (std::vector<std::string>{"Open KV-1", "Label>", "---", "[Move to Top]",
                                                            "[Move Up]", "Move Down", "Move to Bottom"}));
    EXPECT_TRUE(list->rowView(1)->findChild<app::TaskDragSource*>()->enabled());
}

TEST_F(ProjectListTest, DraggingARowOverItsSiblingsShowsOneLineAndDroppingPlacesIt)
{
    show({listTask(1, std::nullopt, std::nullopt, 0), listTask(2, std::nullopt, std::nullopt, 1),
          listTask(3, std::nullopt, std::nullopt, 2), listTask(4, std::nullopt, 1)});
    QWidget* dragged = list->rowView(3);
    ASSERT_NE(dragged, nullptr);
    QPointer<app::ListRow> parent = list->rowView(1);
    QPointer<app::ListRow> second = list->rowView(2);
    QPointer<app::ListRow> nested = list->rowView(4);
    bool nestedTook = true;
    std::vector<bool> lines;
    QRect lineOverParent;
    auto* source = dragged->findChild<app::TaskDragSource*>();
    ASSERT_NE(source, nullptr);
    source->setRunner([&](QWidget&, std::unique_ptr<QMimeData> data, QPixmap preview, QPoint) {
        EXPECT_EQ(preview.deviceIndependentSize().width(), app::ListRow::previewWidth);
        const auto enter = [&](QWidget* over, QPoint at) {
            QDragEnterEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            event.setAccepted(false);
            QApplication::sendEvent(over, &event);
            return event.isAccepted();
        };
        const auto move = [&](QWidget* over, QPoint at) {
            QDragMoveEvent event(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(over, &event);
            lines.push_back(list->insertionLine()->isVisible());
        };
        const auto leave = [&](QWidget* over) {
            QDragLeaveEvent event;
            QApplication::sendEvent(over, &event);
            lines.push_back(list->insertionLine()->isVisible());
        };
        // A row under another parent refuses the drag.
        nestedTook = enter(nested, QPoint(20, 5));
        enter(second, QPoint(20, 4));
        move(second, QPoint(20, 4));
        leave(second);
        // Below the second row is where it stands already.
        enter(second, QPoint(20, 30));
        move(second, QPoint(20, 30));
        // A row with nested rows takes it above itself, wherever it is dropped.
        enter(parent, QPoint(20, 30));
        move(parent, QPoint(20, 30));
        lineOverParent = list->insertionLine()->geometry();
        QDropEvent drop(QPointF(20, 30), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(parent, &drop);
    });
    const QPoint from = dragged->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, from, dragged->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(dragged, &press);
    const QPoint away = from + QPoint(0, QApplication::startDragDistance() + 4);
    QMouseEvent move(QEvent::MouseMove, away, dragged->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dragged, &move);
    EXPECT_FALSE(nestedTook);
    EXPECT_EQ(lines, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(lineOverParent.top(), parent->y() - 1);
    EXPECT_EQ(lineOverParent.height(), 2);
    EXPECT_FALSE(list->drag().taskId());
    EXPECT_FALSE(list->insertionLine()->isVisible());
    run();
    const auto placing = transport->heldRequest(HTTPMethod::patch, "tasks/3/priority");
    ASSERT_TRUE(placing);
    EXPECT_NE(placing->body.value_or("").find("\"before_task_id\":1"), std::string::npos) << placing->body.value_or("");
}

TEST_F(ProjectListTest, DeletingAsksOverTheListAndDeletesThroughTheModel)
{
    show({listTask(1), listTask(2)});
    QMenu menu;
    list->fillMenu(menu, 2);
    menuAction(menu, QString::fromUtf8("Delete Task\u2026"))->trigger();
    ASSERT_TRUE(list->deleting());
    EXPECT_EQ(list->deleting()->identifier, "KV-2");
    QPointer<app::MessageSheet> sheet = list->deleteConfirmation()->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("title")->text(), "Delete KV-2?");
    sheet->accept();
    EXPECT_FALSE(list->deleting());
    run();
    EXPECT_TRUE(transport->isHeld(HTTPMethod::delete_, "tasks/2"));
}

} // namespace
} // namespace kestrove::test
