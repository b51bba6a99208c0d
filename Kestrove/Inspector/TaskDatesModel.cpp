/*
 * Works out what the two date rows of a Task show and saves the date a person picks. The caller
 * gets today from datesToday() and hands it to taskDatesLook(), which builds the start row and the
 * due row from the same TaskDetail and limits each one's picker by the other's date.
 * pickedChange() tells whether a picked day differs from the row's own, and saveTaskDate() sends
 * one date through the model. Apart from the save nothing here touches the model, so the look can
 * be computed again at any moment, for instance once untilNextDatesDay() has run out.
 */
#include "Kestrove/Inspector/TaskDatesModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

namespace kestrove::app {

namespace {

namespace DT = Copy::Dates;

// Exactly one of the two arguments of setPlannedDates() holds a change; the nullopt stands for the
// date that is left as it is.
Task<void> setOneTaskDate(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, DateRowKind kind,
                          DateChange change)
{
    if (kind == DateRowKind::start)
        co_await store->setPlannedDates(taskId, change, std::nullopt);
    else
        co_await store->setPlannedDates(taskId, std::nullopt, change);
}

DateRowModel dateRowModel(DateRowKind kind, std::string_view label, const std::optional<CalendarDate>& date,
                          const TaskDetail& task, const TaskDatesLayout& layout, std::string_view locale)
{
    DateRowModel row;
    row.kind = kind;
    row.label = std::string(label);
    row.date = date;
    row.editable = task.permissions.canEdit;
    // With a note line under the rows the help merely repeats the label; without it the help is
    // where the note can be read.
    row.labelHelp = layout.showsNote ? row.label : std::string(DT::plannedDatesMoveNothing);
    row.dateText = date ? DT::longDate(*date, locale) : std::string(DT::notSet);
    const std::string lower = platform::lowercased(label);
    row.buttonHelp = std::string(date ? DT::changeThe : DT::setThe) + lower;
    row.clearHelp = std::string(DT::clear) + std::string(DT::the) + lower;
    row.showsClear = row.editable && date.has_value();
    row.accessibleLabel = row.label + ": " + row.dateText;
    return row;
}

} // namespace

namespace {

platform::Calendar datesCalendar(TimeReference reference, std::string_view localZone)
{
    // A zone name that the platform does not know falls back to the device's current calendar, so
    // a bad name still yields a day.
    return reference == TimeReference::zulu ? platform::Calendar::utc()
                                            : platform::Calendar::zone(localZone).value_or(platform::Calendar::current());
}

} // namespace

CalendarDate datesToday(TimeReference reference, platform::Instant now, std::string_view localZone)
{
    const auto local = datesCalendar(reference, localZone).local(now);
    return CalendarDate{local.year, local.month, local.day};
}

std::chrono::system_clock::duration untilNextDatesDay(TimeReference reference, platform::Instant now,
                                                      std::string_view localZone)
{
    const auto calendar = datesCalendar(reference, localZone);
    return calendar.addingDays(calendar.startOfDay(now), 1) - now;
}

bool isPastDue(const TaskDetail& task, const CalendarDate& today)
{
    // A Task due today is not yet past due: the comparison is strict, so a due date of 9 Nov first
    // counts on 10 Nov.
    return task.dueOn && task.stage.category != StageCategory::complete && *task.dueOn < today;
}

TaskDatesLook taskDatesLook(const TaskDetail& task, const TaskDatesLayout& layout, const CalendarDate& today,
                            TimeReference reference, std::string_view localZone, std::string_view locale)
{
    TaskDatesLook look;
    DateRowModel start = dateRowModel(DateRowKind::start, DT::startDate, task.startsOn, task, layout, locale);
    // The suggestion stays within the latest day. With today 10 Nov and a due date of 3 Nov the
    // picker opens on 3 Nov; with a due date of 20 Nov, or none, it opens on 10 Nov.
    start.suggestion = task.dueOn && *task.dueOn < today ? *task.dueOn : today;
    start.latest = task.dueOn;
    DateRowModel due = dateRowModel(DateRowKind::due, DT::dueDate, task.dueOn, task, layout, locale);
    // The mirror of the start row: a start on 20 Nov seen on 10 Nov opens the due picker on 20
    // Nov, the earliest day it allows.
    due.suggestion = task.startsOn && *task.startsOn > today ? *task.startsOn : today;
    due.earliest = task.startsOn;
    due.pastDue = isPastDue(task, today);
    look.rows = {std::move(start), std::move(due)};
    if (task.completedAt) look.completedText = formatDayAndTime(*task.completedAt, reference, locale, localZone);
    look.showsNoteLine = layout.showsNote && task.permissions.canEdit;
    look.rowSpacing = layout.rowHeight ? 0 : 9;
    return look;
}

std::optional<CalendarDate> pickedChange(const std::optional<CalendarDate>& current, const CalendarDate& picked)
{
    if (current && *current == picked) return std::nullopt;
    return picked;
}

Task<void> saveTaskDate(QPointer<AppModel> model, std::int64_t taskId, DateRowKind kind, DateChange change)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    // The captures are copies, so the operation depends on nothing in this coroutine, and each run
    // of it builds a new Task from them.
    AppModel::Operation operation = [store, taskId, kind, change] {
        return setOneTaskDate(store, taskId, kind, change);
    };
    co_await model->performRetryable(std::nullopt, operation);
}

} // namespace kestrove::app
