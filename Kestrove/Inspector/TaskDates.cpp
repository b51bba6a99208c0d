/*
 * Shows start, due and completion lines for one Task and keeps them right as the day changes.
 * `refresh` is the centre: it reads the clock, zone and time reference, has `taskDatesLook` decide
 * the words and visibility, hands them to the widgets and sets a timer for the next day. It runs
 * at the end of the constructor, on a changed Task, on a change of time reference and when that
 * timer fires. Edits go the other way, from a row's commit closure to `saveTaskDate` on the
 * model's executor.
 */
#include "Kestrove/Inspector/TaskDates.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Inspector/DateRow.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

} // namespace

TaskDates::TaskDates(AppModel& model, TaskDetail task, Layout layout, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), layout_(layout),
      shownTaskId_(std::make_shared<std::int64_t>(task_.id))
{
    setObjectName(QStringLiteral("taskDates"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(layout_.rowHeight ? 0 : 9);

    // The order counts: `startRow` and `dueRow` return indexes 0 and 1, and `refresh` matches
    // `look_.rows` to the rows by index.
    for (const auto kind : {DateRowKind::start, DateRowKind::due}) {
        // Saves through the model, not the row: a save outlives the row that started it.
        DateRow::Commit commit = [model = QPointer<AppModel>(&model_), id = shownTaskId_, kind](DateChange change) {
            // `*id` is read when the row commits, so the change goes to the Task shown at that
            // moment; a model already gone means no save.
            if (model) spawn(model->executor(), saveTaskDate(model, *id, kind, std::move(change)));
        };
        auto* row = new DateRow(DateRowModel{}, layout_.labelWidth, layout_.rowHeight, std::move(commit),
                                model_.executor(), this);
        row->setObjectName(kind == DateRowKind::start ? QStringLiteral("startDateRow") : QStringLiteral("dueDateRow"));
        rows_.push_back(row);
        column->addWidget(row);
    }

    completed_ = new QWidget(this);
    completed_->setObjectName(QStringLiteral("completedRow"));
    auto* across = new QHBoxLayout(completed_);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(8);
    auto* completedLabel = new ThemedLabel(qt(Copy::Dates::completed), P::text3, completed_);
    completedLabel->setFont(systemFont(12));
    completedLabel->setFixedWidth(layout_.labelWidth);
    auto* tick = new SymbolView("checkmark.circle", 10.5, P::positive, completed_);
    tick->setWeight(1.3);
    completedText_ = new ThemedLabel(QString(), P::text2, completed_);
    completedText_->setObjectName(QStringLiteral("completedText"));
    completedText_->setFont(systemFont(12));
    across->addWidget(completedLabel, 0, Qt::AlignVCenter);
    across->addWidget(tick, 0, Qt::AlignVCenter);
    across->addWidget(completedText_, 0, Qt::AlignVCenter);
    across->addStretch(1);
    if (layout_.rowHeight) completed_->setMinimumHeight(*layout_.rowHeight);
    // Heard as one line: "Completed, <moment>".
    AccessibleActions::on(*completed_).oneElement(QAccessible::StaticText);
    column->addWidget(completed_);

    note_ = new ThemedLabel(qt(Copy::Dates::plannedDatesMoveNothing), P::text3, this);
    note_->setObjectName(QStringLiteral("datesNote"));
    note_->setFont(systemFont(11));
    note_->setWordWrap(true);
    note_->setContentsMargins(0, 2, 0, 0);
    column->addWidget(note_);

    // Today moves with the time reference.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) refresh();
    });
    refresh();
}

TaskDates::~TaskDates()
{
    // The timer's closure would find its `QPointer` empty, but cancelling keeps it from waiting
    // until the day ends.
    nextDay_.cancel();
}

QWidget* TaskDates::noteLine() const noexcept
{
    return note_;
}

void TaskDates::setTask(TaskDetail task)
{
    if (task == task_) return;
    // The id is written into the shared integer, not a new one: the rows' closures hold that same
    // integer and would otherwise go on saving to the earlier Task.
    task_ = std::move(task);
    *shownTaskId_ = task_.id;
    refresh();
}

void TaskDates::refresh()
{
    const std::string zone = platform::currentZoneIdentifier();
    const auto reference = model_.timeReference();
    // Read once for both today and the timer's delay, so the two agree even if midnight passes
    // during this call.
    const auto now = model_.wallClock()->now();
    const auto today = datesToday(reference, now, zone);
    look_ = taskDatesLook(task_, layout_, today, reference, zone, platform::userLocale());
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->setRow(look_.rows[i]);
    completed_->setVisible(look_.completedText.has_value());
    if (look_.completedText) completedText_->setText(qt(*look_.completedText));
    note_->setVisible(look_.showsNoteLine);
    // Cancelled before it is set again, so repeated calls leave one pending timer and not one for
    // each call.
    nextDay_.cancel();
    // Fires once; the chain goes on because `refresh` sets the next.
    nextDay_ = model_.executor()->postAfter(std::chrono::duration_cast<Duration>(untilNextDatesDay(reference, now, zone)),
                                            [dates = QPointer<TaskDates>(this)] {
                                                if (dates) dates->refresh();
                                            });
}

} // namespace kestrove::app
