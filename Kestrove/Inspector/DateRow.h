#pragma once

// One planned date: its label, the day (a button that opens a bounded calendar when it may be
// changed), the "Past due" pill beside it or under it when narrow, and a clear button.

#include "Kestrove/Controls/DayCalendar.h"
#include "Kestrove/Inspector/TaskDatesModel.h"
#include "KestroveKit/Async/Executor.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QGridLayout;

namespace kestrove {
struct DateChange;
}

namespace kestrove::app {

class StatusPill;
class DateRow;
class DatePickerPopover;
Task<void> runDatePicker(QPointer<DateRow> row, QPointer<DatePickerPopover> popover);
class ThemedLabel;

// The calendar popover of one row: the row's label over a calendar of days within the bounds.
class DatePickerPopover final : public QFrame {
public:
    using Chosen = std::function<void(CalendarDate)>;

    DatePickerPopover(const DateRowModel& row, Chosen chosen, QWidget* parent = nullptr);
    DayCalendar* calendar() const noexcept { return calendar_; }

private:
    DayCalendar* calendar_ = nullptr;
};

class DateRow final : public QWidget {
public:
    using Commit = std::function<void(DateChange)>;

    DateRow(DateRowModel row, int labelWidth, std::optional<int> rowHeight, Commit commit,
            std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    // An equal row changes nothing.
    void setRow(DateRowModel row);
    const DateRowModel& row() const noexcept { return row_; }

    // Opens the picker (as a click on the day does); nothing when the date may not change.
    void openPicker();
    bool picking() const noexcept { return picking_; }
    // The open picker; null while closed.
    DatePickerPopover* popover() const noexcept { return popover_; }
    QAbstractButton* dateButton() const noexcept { return dateButton_; }
    // The date of a row that may not change.
    QWidget* dateText() const noexcept;
    QAbstractButton* clearButton() const noexcept { return clearButton_; }
    StatusPill* pastDuePill() const noexcept { return pill_; }
    // The pill stands under the date for want of width.
    bool pillStacked() const noexcept { return stacked_; }

    // As narrow as the row is with the pill stacked, so a narrow column can stack it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void placePill();
    void pickerClosed();
    friend Task<void> runDatePicker(QPointer<DateRow> row, QPointer<DatePickerPopover> popover);

    DateRowModel row_;
    int labelWidth_;
    Commit commit_;
    std::shared_ptr<Executor> executor_;
    bool picking_ = false;
    bool stacked_ = false;
    ThemedLabel* label_;
    QGridLayout* dateCell_;
    QAbstractButton* dateButton_;
    ThemedLabel* dateText_;
    StatusPill* pill_;
    QAbstractButton* clearButton_;
    DatePickerPopover* popover_ = nullptr;
};

} // namespace kestrove::app
