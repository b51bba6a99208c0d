#pragma once

// A Task's planned dates: its start and due dates, which a person who may edit the Task sets
// and clears, and its completion once it is done. The inspector and the decisions batch card
// show it with their own layouts.

#include "Kestrove/Inspector/TaskDatesModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kestrove::app {

class AppModel;
class DateRow;
class ThemedLabel;

class TaskDates final : public QWidget {
public:
    using Layout = TaskDatesLayout;

    TaskDates(AppModel& model, TaskDetail task, Layout layout, QWidget* parent = nullptr);
    ~TaskDates() override;

    // An equal Task changes nothing.
    void setTask(TaskDetail task);
    // Works out today again (the time reference or the day may have changed), and once more
    // when the day ends.
    void refresh();

    const TaskDatesLook& look() const noexcept { return look_; }
    DateRow* startRow() const noexcept { return rows_[0]; }
    DateRow* dueRow() const noexcept { return rows_[1]; }
    QWidget* completedRow() const noexcept { return completed_; }
    QWidget* noteLine() const noexcept;

private:
    AppModel& model_;
    TaskDetail task_;
    Layout layout_;
    // Read by the rows' saves, which may outlive the view.
    std::shared_ptr<std::int64_t> shownTaskId_;
    TaskDatesLook look_;
    std::vector<DateRow*> rows_;
    QWidget* completed_;
    ThemedLabel* completedText_;
    ThemedLabel* note_;
    TimerHandle nextDay_;
};

} // namespace kestrove::app
