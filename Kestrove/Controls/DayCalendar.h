#pragma once

// A month of days to choose one from: Qt's calendar as it looks and as its keys move, heard as
// what it shows. Its month arrows say which way they turn, its grid is named by the month it
// shows, and each day by its whole date (weekday, day, month and year), also as the arrows move
// the keyboard onto it. The grid keeps the focus: the day the keyboard is on is the one day that
// takes it, and the others are reached by the arrows or chosen by their press.

#include <QCalendarWidget>

#include <functional>

class QModelIndex;
class QTableView;
class QToolButton;

namespace kestrove::app {

class DayCalendar final : public QCalendarWidget {
    // Its own class name, which its accessibility is made for.
    Q_OBJECT

public:
    using Chosen = std::function<void(QDate)>;

    // `chosen` hears a day clicked (the selected one too) or taken with Return; moving through the
    // days and months with the keys chooses nothing.
    DayCalendar(QDate opensOn, Chosen chosen, QWidget* parent = nullptr);

    QTableView* grid() const noexcept { return grid_; }
    QToolButton* previousMonthButton() const noexcept { return previous_; }
    QToolButton* nextMonthButton() const noexcept { return next_; }

    // The month the grid shows, as its title shows it ("March 2026").
    QString shownMonthText() const;
    // "Tuesday, 3 March 2026", in the calendar's locale.
    QString dayText(QDate day) const;
    // The day a cell of the grid shows; none for the weekdays' row.
    QDate dayAt(const QModelIndex& cell) const;

private:
    QTableView* grid_;
    QToolButton* previous_;
    QToolButton* next_;
};

} // namespace kestrove::app
