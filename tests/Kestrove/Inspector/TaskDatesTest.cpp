/*
 * Drives the date rows as live widgets: each test builds a TaskDates on the fixture's model,
 * presses its buttons, keys and calendars, and reads back the requests sent, the parts visible and
 * the texts heard by assistive technology. A press changes the stored task through the model, and
 * the test passes that task back with setTask before it reads the row again. run() lets pending
 * work proceed between the steps. The TaskDates belongs to a host widget on the stack, which
 * deletes it when the test ends.
 */
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Inspector/DateRow.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::TaskDates;

// Same values as the layouts in the model's tests: the first keeps the note in the labels' help,
// the second shows it as a line.
const TaskDates::Layout inspectorDates{84, 26, false};
const TaskDates::Layout batchDates{70, std::nullopt, true};

// KV-42 starts 23 February and is due 6 March; the wall clock reads 5 March.
class TaskDatesTest : public TaskSectionsTest {
protected:
    // Builds a new vector on each call. Use an element within the same expression, as
    // edits()[0].body is below, or keep the vector; a reference into the temporary would dangle
    // after the statement.
    std::vector<HTTPRequest> edits() const { return transport->requests(HTTPMethod::patch, "tasks/4201"); }
    // The model offers only a toggle, so the check comes first: toggling while already on zulu
    // would switch away from it. The past due tests need this so that today is the wall clock's
    // day in UTC, whatever the zone of the machine.
    void useZulu()
    {
        if (model->timeReference() != TimeReference::zulu) model->toggleTimeReference();
    }
};

TEST_F(TaskDatesTest, ClearSavesOnlyThatDateAndARefusalBringsItBack)
{
    showTask(sectionsTask());
    QWidget host;
    auto* dates = new TaskDates(*model, storedTask(), inspectorDates, &host);
    host.show();
    auto* clear = dates->dueRow()->clearButton();
    // isVisibleTo asks whether the button would show along with the host, so the answer does not
    // depend on the window having reached the screen.
    ASSERT_TRUE(clear->isVisibleTo(&host));
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Clear the due date"));
    // The note, only the labels' help here, is heard with each date after what a press does.
    const QString told = accessibleRead(*dates->dueRow()->dateButton()).description;
    // Order matters to a listener: first what a press does, exactly as in the tooltip, then a full
    // stop, and the note last.
    EXPECT_TRUE(told.startsWith(dates->dueRow()->dateButton()->toolTip() + QStringLiteral(". ")) &&
                told.endsWith(QStringLiteral("A Task is never held back by them.")))
        << told.toStdString();
    clear->click();
    run();
    ASSERT_EQ(edits().size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(*edits()[0].body), nlohmann::json::parse(R"({"task":{"due_on":null}})"));
    // The request is still unanswered here, so the row receives the early change; the same call
    // after the 503 brings the old date back.
    dates->setTask(storedTask());
    EXPECT_EQ(dates->dueRow()->row().dateText, "Not set") << "shown at once";
    transport->respond(HTTPMethod::patch, "tasks/4201", 503);
    run();
    dates->setTask(storedTask());
    EXPECT_EQ(dates->dueRow()->row().date, (CalendarDate{2026, 3, 6}));
    ASSERT_EQ(model->toasts().size(), 1U);
    EXPECT_TRUE(model->toasts()[0].action.has_value());
}

TEST_F(TaskDatesTest, ClearPressedFromTheKeyboardLeavesTheFocusOnItsRowsDate)
{
    showTask(sectionsTask());
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* dates = new TaskDates(*model, storedTask(), inspectorDates, &host);
    column->addWidget(dates);
    host.show();
    QApplication::setActiveWindow(&host);
    // Qt reports a focus widget only while one of the application's windows is active. Without
    // this wait the last expectation could read null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    auto* clear = dates->dueRow()->clearButton();
    clear->setFocus(Qt::TabFocusReason);
    // Space presses the focused button, and clearing then hides that very button. Qt would pass
    // the focus on along the tab chain, which need not lead to this row's date, so the row has to
    // place it there.
    QTest::keyClick(clear, Qt::Key_Space);
    run();
    dates->setTask(storedTask());
    ASSERT_FALSE(clear->isVisibleTo(&host));
    EXPECT_EQ(QApplication::focusWidget(), dates->dueRow()->dateButton());
}

TEST_F(TaskDatesTest, ThePickerOpensOnTheDayWithinTheOtherDateAndSavesAnotherDay)
{
    showTask(sectionsTask());
    QWidget host;
    auto* dates = new TaskDates(*model, storedTask(), batchDates, &host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* start = dates->startRow();
    start->dateButton()->click();
    run();
    ASSERT_TRUE(start->picking());
    // Days are chosen below by emitting the calendar's clicked signal, which spares the test from
    // finding a day's cell on screen.
    auto* calendar = start->popover()->calendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 2, 23));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 6)) << "never after the due date";

    // The row's own day closes the picker and saves nothing.
    emit calendar->clicked(QDate(2026, 2, 23));
    run();
    EXPECT_FALSE(start->picking());
    EXPECT_TRUE(edits().empty());

    start->openPicker();
    run();
    // The popover is asked for again, as the calendar pointer above belongs to the picker that has
    // closed.
    ASSERT_NE(start->popover(), nullptr);
    emit start->popover()->calendar()->clicked(QDate(2026, 3, 2));
    run();
    EXPECT_FALSE(start->picking());
    ASSERT_EQ(edits().size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(*edits()[0].body),
              nlohmann::json::parse(R"({"task":{"starts_on":"2026-03-02"}})"));

    dates->dueRow()->openPicker();
    run();
    ASSERT_NE(dates->dueRow()->popover(), nullptr);
    // Still 23 February and not the 2 March just picked plus a day or so: the bound is the start
    // date of the task these rows were given, and no setTask has followed the save.
    EXPECT_EQ(dates->dueRow()->popover()->calendar()->minimumDate(), QDate(2026, 2, 23));
    dates->dueRow()->popover()->hide();
    run();
    EXPECT_FALSE(dates->dueRow()->picking()) << "dismissed without a choice";
    // The one request is the start date's save from before; hiding the picker adds none.
    EXPECT_EQ(edits().size(), 1U);
}

TEST_F(TaskDatesTest, ReadersSeePlainDatesWithoutNoteOrClear)
{
    // A local copy with its permission changed, handed straight to the widget; the stored task is
    // left out of this test.
    auto task = sectionsTask();
    task.permissions.canEdit = false;
    QWidget host;
    auto* dates = new TaskDates(*model, task, batchDates, &host);
    host.show();
    for (auto* row : {dates->startRow(), dates->dueRow()}) {
        EXPECT_FALSE(row->dateButton()->isVisibleTo(&host));
        EXPECT_FALSE(row->clearButton()->isVisibleTo(&host));
        // Called directly because the button is hidden: the row itself has to refuse to open
        // without edit permission.
        row->openPicker();
        run();
        EXPECT_FALSE(row->picking());
    }
    EXPECT_FALSE(dates->noteLine()->isVisibleTo(&host));
    // Each label is heard once, where the date's name begins with it, for a reader and an editor.
    const auto expectLabelsHeardOnce = [&] {
        // filter keeps each heard text that contains the label, so a label read on its own besides
        // "Start date: ..." would make two. A failing ASSERT here leaves only the lambda, and the
        // test goes on.
        const QStringList heard = heardInOrder(host);
        for (const QString& label : {QStringLiteral("Start date"), QStringLiteral("Due date")}) {
            const QStringList saying = heard.filter(label);
            ASSERT_EQ(saying.size(), 1) << heard.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(saying.front().startsWith(label + QStringLiteral(": "))) << saying.front().toStdString();
        }
    };
    expectLabelsHeardOnce();
    task.permissions.canEdit = true;
    dates->setTask(task);
    expectLabelsHeardOnce();
    EXPECT_TRUE(dates->noteLine()->isVisibleTo(&host));
    EXPECT_TRUE(dates->completedRow()->isVisibleTo(&host)) << "KV-42 was completed";
    // Heard as one line, its label and moment together.
    const auto completed = accessibleRead(*dates->completedRow());
    EXPECT_EQ(completed.role, QAccessible::StaticText);
    EXPECT_EQ(completed.children, 0);
    // "Completed, " is 11 characters long, so a longer name proves that a moment follows it.
    EXPECT_TRUE(completed.name.startsWith(QStringLiteral("Completed, ")) && completed.name.size() > 11) << completed;
}

TEST_F(TaskDatesTest, PastDueMarksDaysBeforeTodayAndStacksWhenNarrow)
{
    useZulu();
    auto task = sectionsTask();
    // Set to an unfinished category because a complete task is not past due, however old its due
    // day.
    task.stage.category = StageCategory::inProgress;
    task.dueOn = CalendarDate{2026, 3, 4};
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* dates = new TaskDates(*model, task, inspectorDates, &host);
    column->addWidget(dates);
    host.setFixedWidth(420);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* due = dates->dueRow();
    EXPECT_TRUE(due->pastDuePill()->isVisibleTo(&host));
    EXPECT_FALSE(due->pillStacked());
    host.setFixedWidth(230);
    // Lets the layout pass the new width down to the row before the stacking is read.
    QApplication::processEvents();
    EXPECT_TRUE(due->pillStacked()) << due->width();
    // Stacking has to make the row fit; a row that kept its wide minimum would be cut off by the
    // host.
    EXPECT_LE(due->width(), 230);
    host.setFixedWidth(420);
    QApplication::processEvents();
    // Widening again has to undo the stacking, so the choice depends on the present width and not
    // on what was shown before.
    EXPECT_FALSE(due->pillStacked());

    // The pill is text Tab never stops at: the date the keyboard reaches, or a reader's date, says it
    // too, before its help.
    const auto toldOfDate = [&] {
        // An editor has the date button, a reader plain text in its place; the cast gives both
        // branches one pointer type.
        QWidget* date = due->dateButton()->isVisibleTo(&host) ? static_cast<QWidget*>(due->dateButton()) : due->dateText();
        return accessibleRead(*date).description;
    };
    for (const bool canEdit : {true, false}) {
        SCOPED_TRACE(canEdit ? "editor" : "reader");
        task.permissions.canEdit = canEdit;
        dates->setTask(task);
        EXPECT_TRUE(toldOfDate().startsWith(QStringLiteral("Past due. "))) << toldOfDate().toStdString();
        EXPECT_TRUE(toldOfDate().contains(QStringLiteral("Planned dates move nothing"))) << toldOfDate().toStdString();
    }
    task.permissions.canEdit = true;

    task.dueOn = CalendarDate{2026, 3, 5};
    dates->setTask(task);
    EXPECT_FALSE(due->pastDuePill()->isVisibleTo(&host)) << "due today is not past due";
    EXPECT_FALSE(toldOfDate().contains(QStringLiteral("Past due"))) << toldOfDate().toStdString();
}

// No setTask is called between the two checks: the widget has to notice the new day by itself.
TEST_F(TaskDatesTest, TodayMovesOnAtMidnight)
{
    useZulu();
    auto task = sectionsTask();
    task.stage.category = StageCategory::inProgress;
    task.dueOn = CalendarDate{2026, 3, 5};
    QWidget host;
    auto* dates = new TaskDates(*model, task, inspectorDates, &host);
    host.show();
    auto* due = dates->dueRow();
    EXPECT_FALSE(due->pastDuePill()->isVisibleTo(&host));
    // 10:00 on 5 March: nothing changes before the day ends.
    advance(std::chrono::hours(13));
    EXPECT_FALSE(due->pastDuePill()->isVisibleTo(&host));
    // The thirteen hours above lead from 10:00 to 23:00, and one more reaches midnight. The wall
    // clock is set before that last hour passes, so whatever wakes then already reads 6 March as
    // today.
    wall->set(at("2026-03-06T00:00:00Z"));
    advance(std::chrono::hours(1));
    EXPECT_TRUE(due->pastDuePill()->isVisibleTo(&host)) << "due yesterday";
    // The suggestion moves on with today although the row has a date of its own, 5 March, which
    // stays as it is.
    EXPECT_EQ(dates->look().rows[1].suggestion, (CalendarDate{2026, 3, 6}));
}

} // namespace
} // namespace kestrove::test
