/*
 * Asks for the title a client will read for a Task and sends it, closing at once while the request
 * runs on. The field starts from `onTheWayStartTitle`; an edit runs `refresh`, which enables the
 * button while `onTheWayTitle` finds something to send. Button and field submit both end in
 * `showIt`, which spawns `sendOnTheWayTitle` on the model's executor, and that has the model
 * perform the store's visibility change.
 */
#include "Kestrove/Inspector/ShowOnTheWaySheet.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/AppFonts.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

Task<void> showTaskToClient(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t projectId,
                            std::string title)
{
    auto showing = store->setConcourseVisibility(taskId, projectId, true, std::move(title));
    co_await std::move(showing);
}

Task<void> sendOnTheWayTitle(QPointer<AppModel> model, std::int64_t taskId, std::int64_t projectId, std::string title)
{
    // This may run after the sheet has closed, so the model is checked again here; without it or
    // its store the send ends quietly.
    if (!model || !model->store()) co_return;
    auto store = model->store();
    AppModel::Operation operation = [store, taskId, projectId, title] {
        return showTaskToClient(store, taskId, projectId, title);
    };
    auto performing = model->perform(std::nullopt, std::move(operation));
    co_await std::move(performing);
}

} // namespace

std::optional<std::string> onTheWayTitle(std::string_view typed)
{
    // "  New logo " gives "New logo"; "   " trims to nothing and gives no title.
    auto title = platform::trimmed(typed);
    if (title.empty()) return std::nullopt;
    return title;
}

std::string onTheWayStartTitle(const TaskDetail& task)
{
    // An empty client title counts as none, so the field falls back to the Task's own title.
    if (task.client && task.client->title && !task.client->title->empty()) return *task.client->title;
    return task.title;
}

ShowOnTheWaySheet::ShowOnTheWaySheet(AppModel& model, TaskDetail task, std::string companyName, QWidget* parent)
    : QDialog(parent), model_(&model), task_(std::move(task))
{
    setObjectName(QStringLiteral("showOnTheWaySheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(Copy::Requests::showOnTheWay));
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);

    auto* heading = new ThemedLabel(qt(Copy::Requests::showOnTheWay), P::text1, this);
    heading->setFont(brandFont("HaasGrotTextTrial-75Bold", 18));
    column->addWidget(heading);

    KestroveTextField::Options options;
    options.title = qt(Copy::Requests::titleReads(companyName));
    options.text = qt(onTheWayStartTitle(task_));
    options.autofocus = true;
    // Submitting from the field does not pass through the button, so the button's disabled state
    // is no bar here; `showIt` checks the title itself.
    options.onSubmit = [this] { showIt(); };
    title_ = new KestroveTextField(options, this);
    title_->setObjectName(QStringLiteral("onTheWayTitle"));
    connect(title_, &KestroveTextField::textEdited, this, [this] { refresh(); });
    column->addWidget(title_);

    auto* note = new ThemedLabel(qt(Copy::Requests::onTheWayNote), P::text3, this);
    note->setFont(systemFont(12));
    note->setWordWrap(true);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new StyledButton(SecondaryButtonStyle{}, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setText(qt(Copy::TaskPage::cancel));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto* show = new StyledButton(PrimaryButtonStyle{}, this);
    show->setObjectName(QStringLiteral("showIt"));
    show->setText(qt(Copy::Requests::showIt));
    connect(show, &QAbstractButton::clicked, this, &ShowOnTheWaySheet::showIt);
    show_ = show;
    buttons->addWidget(show);
    column->addLayout(buttons);
    // Last, because `refresh` reads both `title_` and `show_`; it sets the button for the starting
    // title.
    refresh();
}

void ShowOnTheWaySheet::refresh()
{
    show_->setEnabled(onTheWayTitle(title_->text().toStdString()).has_value());
}

void ShowOnTheWaySheet::showIt()
{
    const auto title = onTheWayTitle(title_->text().toStdString());
    // With no title or no model the sheet stays open.
    if (!title || !model_) return;
    // The coroutine takes its arguments by value, so nothing in it points back to the sheet that
    // `accept` then closes.
    spawn<void>(model_->executor(), sendOnTheWayTitle(model_, task_.id, task_.projectId, *title));
    accept();
}

void ShowOnTheWaySheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::surface, *this));
}

} // namespace kestrove::app
