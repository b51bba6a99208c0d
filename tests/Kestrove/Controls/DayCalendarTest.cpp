#include "Kestrove/Controls/DayCalendar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

QString nameOf(QAccessibleInterface* face) { return face ? face->text(QAccessible::Name) : QString(); }

// Opens on Tuesday 3 March 2026, in British English.
class DayCalendarTest : public ::testing::Test {
protected:
    std::vector<QDate> chosen;
    DayCalendar calendar{QDate(2026, 3, 3), [this](QDate day) { chosen.push_back(day); }};

    DayCalendarTest() { calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    QAccessibleInterface* grid() { return QAccessible::queryAccessibleInterface(calendar.grid()); }
    QAccessibleInterface* cellOf(QDate day)
    {
        QAccessibleInterface* table = grid();
        for (int index = 0; index < table->childCount(); ++index)
            if (nameOf(table->child(index)) == calendar.dayText(day)) return table->child(index);
        return nullptr;
    }
    void showActive()
    {
        calendar.show();
        QApplication::setActiveWindow(&calendar);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar));
        calendar.grid()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(calendar.grid()->hasFocus());
    }
};

// The arrows say which way they turn the month; the grid is a table named by the month it shows,
// each cell the whole date it shows and the selected one selected, as the screen shows them.
TEST_F(DayCalendarTest, IsHeardAsTheMonthAndDaysItShows)
{
    EXPECT_EQ(nameOf(QAccessible::queryAccessibleInterface(calendar.previousMonthButton())), "Previous month");
    EXPECT_EQ(nameOf(QAccessible::queryAccessibleInterface(calendar.nextMonthButton())), "Next month");
    QAccessibleInterface* table = grid();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    // One table: the calendar around it is a group holding the arrows and the grid.
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(&calendar);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->role(), QAccessible::Grouping);
    EXPECT_EQ(nameOf(whole), "Calendar");
    EXPECT_EQ(whole->tableInterface(), nullptr);
    for (QObject* inside : {static_cast<QObject*>(calendar.previousMonthButton()), static_cast<QObject*>(calendar.grid())}) {
        QAccessibleInterface* up = QAccessible::queryAccessibleInterface(inside);
        while (up && up != whole) up = up->parent();
        EXPECT_EQ(up, whole) << inside->objectName().toStdString();
    }
    EXPECT_EQ(nameOf(table), "March 2026");
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 6);
    EXPECT_EQ(table->tableInterface()->columnCount(), 7);
    QAccessibleTableInterface* days = table->tableInterface();
    EXPECT_EQ(days->columnDescription(0), "Monday");
    EXPECT_EQ(days->columnDescription(6), "Sunday");
    QAccessibleInterface* third = cellOf(QDate(2026, 3, 3));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(nameOf(third), "Tuesday, 3 March 2026");
    EXPECT_EQ(third->role(), QAccessible::Cell);
    EXPECT_TRUE(third->state().selected);
    EXPECT_FALSE(cellOf(QDate(2026, 3, 4))->state().selected);
    EXPECT_EQ(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{third});

    // Across months that begin on every weekday, each cell tells the day its number shows, under its
    // weekday's heading, the days running on from cell to cell.
    for (int month = 1; month <= 14; ++month) {
        calendar.setCurrentPage(2026 + (month - 1) / 12, (month - 1) % 12 + 1);
        SCOPED_TRACE(nameOf(table).toStdString());
        QDate previous;
        for (int row = 0; row < days->rowCount(); ++row)
            for (int column = 0; column < days->columnCount(); ++column) {
                const QModelIndex cell = calendar.grid()->model()->index(row + 1, column);
                const QDate day = calendar.dayAt(cell);
                ASSERT_TRUE(day.isValid()) << row << " " << column;
                EXPECT_EQ(QString::number(day.day()), cell.data(Qt::DisplayRole).toString()) << row << " " << column;
                QAccessibleInterface* told = days->cellAt(row, column);
                EXPECT_EQ(nameOf(told), calendar.dayText(day)) << row << " " << column;
                EXPECT_EQ(table->child(table->indexOfChild(told)), told);
                EXPECT_TRUE(calendar.dayText(day).startsWith(days->columnDescription(column))) << row << " " << column;
                if (previous.isValid()) {
                    EXPECT_EQ(previous.daysTo(day), 1) << row << " " << column;
                }
                previous = day;
            }
    }
}

// As the arrows move the keyboard, the grid's focused cell is the day it is on, told by its whole
// date, and the grid is renamed as another month comes up; moving chooses nothing, Return does.
// (That Qt tells each move as the focus going to that cell is heard over the bus.)
TEST_F(DayCalendarTest, TheDayTheArrowsReachIsTheFocusedCell)
{
    showActive();
    const auto focused = [this] {
        QAccessibleInterface* cell = grid()->focusChild();
        return cell && cell->state().focused ? nameOf(cell) : QString();
    };
    EXPECT_EQ(focused(), "Tuesday, 3 March 2026");
    const std::pair<Qt::Key, const char*> moves[] = {
        {Qt::Key_Right, "Wednesday, 4 March 2026"},
        {Qt::Key_Down, "Wednesday, 11 March 2026"},
        {Qt::Key_PageDown, "Saturday, 11 April 2026"},
        {Qt::Key_Left, "Friday, 10 April 2026"},
    };
    for (const auto& [key, day] : moves) {
        QTest::keyClick(calendar.grid(), key);
        EXPECT_EQ(focused(), day);
    }
    EXPECT_EQ(nameOf(grid()), "April 2026");
    EXPECT_TRUE(chosen.empty());
    QTest::keyClick(calendar.grid(), Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2026, 4, 10)});
    calendar.grid()->clearFocus();
    EXPECT_EQ(grid()->focusChild(), nullptr) << "with the focus elsewhere no day is where the keyboard is";
}

// Only the day the keyboard is on takes the focus, and asked to take it gives the grid the keyboard
// there, choosing nothing: the grid keeps the focus while its arrows move, and any other day is
// reached by them or chosen by its press, so it tells no focus it would not take.
TEST_F(DayCalendarTest, OnlyTheDayTheKeyboardIsOnTakesTheFocus)
{
    QWidget window;
    auto* elsewhere = new QLineEdit(&window);
    calendar.setParent(&window);
    const auto unparent = qScopeGuard([this] { calendar.setParent(nullptr); });
    calendar.show();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    elsewhere->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(calendar.grid()->hasFocus());
    const auto takesFocus = [](QAccessibleInterface* cell) {
        return cell->state().focusable &&
               cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction());
    };
    QAccessibleInterface* third = cellOf(QDate(2026, 3, 3));
    QAccessibleInterface* tenth = cellOf(QDate(2026, 3, 10));
    ASSERT_NE(third, nullptr);
    ASSERT_NE(tenth, nullptr);
    EXPECT_TRUE(takesFocus(third));
    EXPECT_FALSE(third->state().focused);
    EXPECT_FALSE(tenth->state().focusable);
    EXPECT_EQ(tenth->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    third->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(calendar.grid()->hasFocus());
    EXPECT_TRUE(third->state().focused);
    EXPECT_EQ(grid()->focusChild(), third);
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 3, 3));
    EXPECT_TRUE(chosen.empty());

    QTest::keyClick(calendar.grid(), Qt::Key_Down);
    EXPECT_TRUE(takesFocus(tenth));
    EXPECT_TRUE(tenth->state().focused);
    EXPECT_FALSE(third->state().focusable);
    EXPECT_TRUE(chosen.empty());
}

// A day's press chooses it as a click does; a day out of bounds is told unavailable and offers none.
TEST_F(DayCalendarTest, ADayIsPressedAsAClickChoosesIt)
{
    calendar.setMaximumDate(QDate(2026, 3, 20));
    QAccessibleInterface* tenth = cellOf(QDate(2026, 3, 10));
    ASSERT_NE(tenth, nullptr);
    ASSERT_NE(tenth->actionInterface(), nullptr);
    EXPECT_EQ(tenth->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    tenth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, std::vector<QDate>{QDate(2026, 3, 10)});
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 3, 10));
    QAccessibleInterface* late = cellOf(QDate(2026, 3, 25));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->state().disabled);
    EXPECT_TRUE(late->actionInterface()->actionNames().isEmpty());
}

} // namespace
} // namespace kestrove::app
