#pragma once

// The decisions of a Task's planned dates: today by the time reference, past due, each row's
// texts, the day its picker opens on and the days it allows, and the save of one date.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct DateChange;
}

namespace kestrove::app {

class AppModel;

struct TaskDatesLayout {
    int labelWidth = 84;
    // None: rows of natural height, 9 points apart.
    std::optional<int> rowHeight;
    // True: the note is a line under the rows; false: it is each row label's help.
    bool showsNote = false;

    friend bool operator==(const TaskDatesLayout&, const TaskDatesLayout&) = default;
};

enum class DateRowKind { start, due };

struct DateRowModel {
    DateRowKind kind = DateRowKind::start;
    std::string label;
    std::optional<CalendarDate> date;
    bool editable = false;
    // The label's help text: the note, else the label itself.
    std::string labelHelp;
    CalendarDate suggestion;
    std::optional<CalendarDate> earliest;
    std::optional<CalendarDate> latest;
    bool pastDue = false;
    // "Not set" or the day.
    std::string dateText;
    // "Set the start date" / "Change the start date".
    std::string buttonHelp;
    // "Clear the start date"; shown only while editable with a date.
    std::string clearHelp;
    bool showsClear = false;
    // "Start date: 9 Nov 2026".
    std::string accessibleLabel;

    // The day the picker opens on.
    CalendarDate opensOn() const { return date.value_or(suggestion); }

    friend bool operator==(const DateRowModel&, const DateRowModel&) = default;
};

struct TaskDatesLook {
    std::vector<DateRowModel> rows;
    // The completion moment, when the Task was completed.
    std::optional<std::string> completedText;
    bool showsNoteLine = false;
    int rowSpacing = 0;

    friend bool operator==(const TaskDatesLook&, const TaskDatesLook&) = default;
};

// The day of `now` in the reference's zone (UTC for zulu, `localZone` for local).
CalendarDate datesToday(TimeReference reference, platform::Instant now, std::string_view localZone);
// From `now` to the start of the next day there.
std::chrono::system_clock::duration untilNextDatesDay(TimeReference reference, platform::Instant now,
                                                      std::string_view localZone);
// A due date before today on a Task not in a complete stage.
bool isPastDue(const TaskDetail& task, const CalendarDate& today);

TaskDatesLook taskDatesLook(const TaskDetail& task, const TaskDatesLayout& layout, const CalendarDate& today,
                            TimeReference reference, std::string_view localZone, std::string_view locale);

// What choosing `picked` saves: nothing when it is the row's own day.
std::optional<CalendarDate> pickedChange(const std::optional<CalendarDate>& current, const CalendarDate& picked);

// Saves one of the two dates, the other left as it is; no toast on success.
Task<void> saveTaskDate(QPointer<AppModel> model, std::int64_t taskId, DateRowKind kind, DateChange change);

} // namespace kestrove::app
