/*
 * Checks a date button with a calendar popover, first through the plain functions behind it and
 * then through the widget. The functions cover how a day is written, which choices count as a
 * change and which day the calendar opens on. In the widget tests the fixture collects each
 * reported change in a list and fixes today at 5 March 2026, so results do not depend on the date
 * of the run. The button reports a choice but keeps its own day until setDay() is called, and
 * several expectations rest on that.
 */
#include "Kestrove/Views/CalendarDateButton.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/DayText.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kestrove::app {
namespace {

using Change = CalendarDateChange;

// A text that is no date is shown as it was given. "Not set" is kept for having no day at all.
TEST(CalendarDateButton, DayTextAndLabel)
{
    EXPECT_EQ(calendarDayText(std::string("2027-01-05")), "5 Jan 2027");
    EXPECT_EQ(calendarDayText(std::string("next week")), "next week");
    EXPECT_EQ(calendarDayText(std::nullopt), "Not set");
    EXPECT_EQ(calendarAccessibleLabel("Due date", std::nullopt), "Due date, Not set");
    EXPECT_EQ(calendarAccessibleLabel("Start", std::string("2026-11-30")), "Start, 30 Nov 2026");
}

TEST(CalendarDateButton, ReportsOnlyRealChanges)
{
    using Day = std::optional<std::string>;
    // The day the button holds, the choice made, and the change expected to be reported, or
    // nothing when the choice makes no difference.
    struct Case {
        Day day;
        Change choice;
        std::optional<Change> reported;
    };
    const Day jan5 = "2027-01-05";
    // Days are compared by the date they name and not by their text: "2027-1-5" and " 2027-01-05 "
    // both equal 5 January 2027 and report nothing. "soon" names no date, so it is no change over
    // an empty day or over "later", yet over a real day it is reported as given. Clearing is
    // reported only when there is something to clear.
    for (const auto& c : {
             Case{std::nullopt, Change::set("2027-01-05"), Change::set("2027-01-05")},
             Case{jan5, Change::set("2027-1-5"), std::nullopt},
             Case{jan5, Change::set(" 2027-01-05 "), std::nullopt},
             Case{jan5, Change::set("2027-01-06"), Change::set("2027-01-06")},
             Case{std::nullopt, Change::set("soon"), std::nullopt},
             Case{Day("later"), Change::set("soon"), std::nullopt},
             Case{Day("later"), Change::set("2027-01-05"), Change::set("2027-01-05")},
             Case{jan5, Change::set("soon"), Change::set("soon")},
             Case{jan5, Change::clear(), Change::clear()},
             Case{std::nullopt, Change::clear(), std::nullopt},
         })
        EXPECT_EQ(reportedDateChange(c.day, c.choice), c.reported) << c.day.value_or("(none)");
}

TEST(CalendarDateButton, CalendarOpensOnTheDayOrToday)
{
    EXPECT_EQ(popoverStartDay(std::string("2027-01-05"), "2026-03-05"), (CalendarDate{2027, 1, 5}));
    // 30 February does not exist, so the calendar falls back to today, just as it does with no
    // day.
    EXPECT_EQ(popoverStartDay(std::string("2027-02-30"), "2026-03-05"), (CalendarDate{2026, 3, 5}));
    EXPECT_EQ(popoverStartDay(std::nullopt, "2026-03-05"), (CalendarDate{2026, 3, 5}));
}

class CalendarDateButtonWidget : public ::testing::Test {
protected:
    // The button's callback holds a pointer to this fixture and adds to this list, so a test reads
    // its reports in the order they came.
    std::vector<Change> changes;

    std::unique_ptr<CalendarDateButton> make(std::optional<std::string> day)
    {
        auto button = std::make_unique<CalendarDateButton>(std::move(day), "Due date", "Choose the due date",
                                                           "Remove the due date",
                                                           [this](const Change& change) { changes.push_back(change); });
        // Set before the popover is first opened, as both the start day and the "Today" button
        // depend on it.
        button->setTodayText([] { return std::string("2026-03-05"); });
        return button;
    }
};

TEST_F(CalendarDateButtonWidget, WithoutADayThereIsNothingToClear)
{
    auto button = make(std::nullopt);
    // The button is never shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() asks whether the child would appear if its parent did.
    EXPECT_FALSE(button->clearButton()->isVisibleTo(button.get()));
    EXPECT_EQ(button->calendarButton()->accessibleName(), "Due date, Not set");
    EXPECT_EQ(button->calendarButton()->toolTip(), "Choose the due date");
    button->calendarButton()->click();
    ASSERT_TRUE(button->choosing());
    const auto* calendar = button->popover()->findChild<QCalendarWidget*>();
    // With no day set, the calendar starts on the fixed today.
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 5));
    // The popover has its own clear button, apart from the one beside the day, and it too is
    // absent when no day is set.
    EXPECT_EQ(button->popover()->findChild<QPushButton*>("clearButton"), nullptr);
    // While choosing, the button sits on its wash.
    auto* day = button->calendarButton();
    forceAppearance(*day, Appearance::light);
    day->resize(day->sizeHint());
    QImage image(day->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves the widget's background out. The
    // transparent image then keeps the wash's own alpha, which an opaque background would hide.
    day->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Taken near the left edge at half height, away from the corners.
    const QColor wash = image.pixelColor(2, day->height() / 2);
    EXPECT_EQ(wash.rgb(), toQColor(Tokens::Palette::hover.light).rgb());
    // Painting and reading back can round the alpha, so a difference of one step is allowed.
    EXPECT_NEAR(wash.alpha(), toQColor(Tokens::Palette::hover.light).alpha(), 1);
    // Closing without a pick ends the choosing and must leave the list of changes empty.
    button->popover()->close();
    EXPECT_FALSE(button->choosing());
    EXPECT_TRUE(changes.empty());
}

TEST_F(CalendarDateButtonWidget, ClearButtonReportsAClear)
{
    auto button = make(std::string("2027-01-05"));
    ASSERT_TRUE(button->clearButton()->isVisibleTo(button.get()));
    EXPECT_EQ(button->clearButton()->accessibleName(), "Remove the due date");
    button->clearButton()->click();
    EXPECT_EQ(changes, std::vector<Change>{Change::clear()});
    // The press has only reported a clear. The new day comes from outside, and with it the clear
    // button goes and the label changes.
    button->setDay(std::nullopt);
    EXPECT_FALSE(button->clearButton()->isVisibleTo(button.get()));
    EXPECT_EQ(button->calendarButton()->accessibleName(), "Due date, Not set");
}

// Emitting the calendar's clicked signal takes the place of a mouse press on a day cell, so the
// test needs neither a shown window nor the position of a cell.
TEST_F(CalendarDateButtonWidget, PickingInThePopoverClosesItAndReportsRealChanges)
{
    auto button = make(std::string("2026-03-05"));
    button->calendarButton()->click();
    // A click on the set day closes the popover and reports nothing.
    emit button->popover()->findChild<QCalendarWidget*>()->clicked(QDate(2026, 3, 5));
    EXPECT_FALSE(button->choosing());
    EXPECT_TRUE(changes.empty());
    button->calendarButton()->click();
    emit button->popover()->findChild<QCalendarWidget*>()->clicked(QDate(2026, 4, 1));
    EXPECT_FALSE(button->choosing());
    EXPECT_EQ(changes, std::vector<Change>{Change::set("2026-04-01")});

    // "Today" when today is the set day closes without a report.
    button->calendarButton()->click();
    // The pick of 1 April was reported but never handed back through setDay(), so the button still
    // holds 5 March. Today is that same day, and the list stays at one change.
    button->popover()->findChild<QPushButton*>("todayButton")->click();
    EXPECT_FALSE(button->choosing());
    EXPECT_EQ(changes.size(), 1u);

    button->calendarButton()->click();
    // Present here because the button still holds a day.
    button->popover()->findChild<QPushButton*>("clearButton")->click();
    EXPECT_FALSE(button->choosing());
    EXPECT_EQ(changes.back(), Change::clear());
}

// Opened from the keyboard, the calendar is heard as a dialog named by its button, the keyboard is
// in it, and back on the button once it closes.
TEST_F(CalendarDateButtonWidget, TheCalendarTakesTheFocusAndGivesItBack)
{
    auto button = make(std::string("2026-03-05"));
    button->show();
    // Keyboard focus belongs to the active window, so the window is activated and waited for
    // before focus is set. Without that, focusWidget() could be null below.
    QApplication::setActiveWindow(button.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(button.get()));
    auto* day = button->calendarButton();
    day->setFocus(Qt::TabFocusReason);
    QTest::keyClick(day, Qt::Key_Space);
    ASSERT_TRUE(button->choosing());
    QWidget* popover = button->popover();
    const QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(popover);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->role(), QAccessible::Dialog);
    // The same label the button carries, so the dialog tells which date is being chosen.
    EXPECT_EQ(heard->text(QAccessible::Name), "Due date, 5 Mar 2026");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The focus may rest on a widget deep inside the calendar, so the check is for any descendant
    // of the popover.
    EXPECT_TRUE(popover->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(button->choosing());
    // The focus may come back a little after the popover closes, so it is polled for up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == day; }, 2000));
}

// The arrows move through the days without choosing (where the first arrow chose the next day
// and closed the popover); Return chooses the day they reached.
TEST_F(CalendarDateButtonWidget, TheArrowsMoveAndReturnChooses)
{
    auto button = make(std::string("2026-03-05"));
    button->show();
    QApplication::setActiveWindow(button.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(button.get()));
    button->calendarButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button->calendarButton(), Qt::Key_Space);
    ASSERT_TRUE(button->choosing());
    // The widget inside the popover that took the focus. The arrows and Return all go to it.
    QWidget* grid = QApplication::focusWidget();
    ASSERT_NE(grid, nullptr);
    // Each Right is one day and Down is one week: from 5 March to 6, 7 and then 14 March.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}) QTest::keyClick(grid, key);
    EXPECT_TRUE(button->choosing());
    EXPECT_TRUE(changes.empty());
    // The list was still empty after the arrows, so the single change below comes from Return
    // alone.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(button->choosing());
    EXPECT_EQ(changes, std::vector<Change>{Change::set("2026-03-14")});
}

TEST_F(CalendarDateButtonWidget, TodayReportsTodaysDayText)
{
    // The day held differs from today, so "Today" counts as a change here, and the text reported
    // is the one given through setTodayText().
    auto button = make(std::string("2027-01-05"));
    button->calendarButton()->click();
    button->popover()->findChild<QPushButton*>("todayButton")->click();
    EXPECT_EQ(changes, std::vector<Change>{Change::set("2026-03-05")});
}

} // namespace
} // namespace kestrove::app
