/*
 * Asks before a Task is deleted, following the screen's state as present() is told of it: a Task
 * opens a sheet, none takes it away. An answer arrives through the sheet's finished signal, whose
 * handler empties the state kept here, starts the deletion if accepted, and calls clear_ last.
 */
#include "Kestrove/Board/DeleteTaskConfirmation.h"

#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyTaskPage.h"

#include <QWidget>

#include <utility>

namespace kestrove::app {

DeleteTaskQuestion DeleteTaskQuestion::of(const TaskToDelete& task)
{
    return {Copy::TaskPage::deleteTitle(task.identifier), Copy::TaskPage::deleteMessage(task.title),
            std::string(Copy::TaskPage::deleteConfirm)};
}

DeleteTaskConfirmation::DeleteTaskConfirmation(QWidget& host, AppModel& model, std::function<void()> clear)
    : QObject(&host), host_(host), model_(&model), clear_(std::move(clear))
{
}

void DeleteTaskConfirmation::close()
{
    if (!sheet_) return;
    // Taken away by the screen: close without answering.
    auto* closing = sheet_.data();
    sheet_ = nullptr;
    shown_.reset();
    // Cut off before reject(), which emits finished: the handler would otherwise call clear_ and
    // wipe the Task that present() is about to show.
    disconnect(closing, nullptr, this, nullptr);
    closing->reject();
}

MessageSheet* DeleteTaskConfirmation::sheet() const noexcept
{
    return sheet_.data();
}

void DeleteTaskConfirmation::present(const std::optional<TaskToDelete>& task)
{
    if (sheet_ && task == shown_) return;
    close();
    if (!task) return;
    const auto question = DeleteTaskQuestion::of(*task);
    shown_ = task;
    sheet_ = showConfirmationSheet(&host_, question.title, question.message,
                                   SheetChoice{question.confirm, true, "Cancel"});
    connect(sheet_, &QDialog::finished, this, [this, presented = *task](int result) {
        // Emptied before clear_ runs: if that leads back into present() with no Task, close()
        // finds no sheet and returns.
        sheet_ = nullptr;
        shown_.reset();
        // The deletion outlives the question; its outcome is the model's to report.
        if (result == QDialog::Accepted && model_)
            spawn(model_->executor(), model_->deleteTask(presented.id, presented.identifier));
        if (clear_) clear_();
    });
}

} // namespace kestrove::app
