#pragma once

// The sheet that puts a Task on its client's "On the way" list under a title the client reads,
// or changes that title while the Task is shown.

#include "KestroveKit/Records/TaskDetail.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class KestroveTextField;

// The title the sheet sends: trimmed; none while that leaves nothing.
std::optional<std::string> onTheWayTitle(std::string_view typed);
// The title the field starts with: the one the client reads, else the Task's own.
std::string onTheWayStartTitle(const TaskDetail& task);

class ShowOnTheWaySheet final : public QDialog {
public:
    ShowOnTheWaySheet(AppModel& model, TaskDetail task, std::string companyName, QWidget* parent = nullptr);

    KestroveTextField* titleField() const noexcept { return title_; }
    QAbstractButton* showButton() const noexcept { return show_; }
    // Sends the title and closes; the request carries on without the sheet.
    void showIt();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<AppModel> model_;
    TaskDetail task_;
    KestroveTextField* title_ = nullptr;
    QAbstractButton* show_ = nullptr;
};

} // namespace kestrove::app
