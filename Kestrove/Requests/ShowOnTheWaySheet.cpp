#include "Kestrove/Requests/ShowOnTheWaySheet.h"

#include "Kestrove/ClientPortal/RefusalLine.h"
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
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

Task<void> sendOnTheWayTitle(QPointer<AppModel> model, QPointer<ShowOnTheWaySheet> sheet, std::int64_t taskId,
                             std::int64_t projectId, std::string title)
{
    auto store = model ? model->store() : nullptr;
    if (!store) {
        if (sheet) sheet->failed();
        co_return;
    }
    try {
        co_await store->setConcourseVisibility(taskId, projectId, true, std::move(title));
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        const auto error = std::current_exception();
        const auto refusal = ConcourseRefusal::from(error);
        if (refusal && refusal->field == ConcourseRefusal::Field::clientTitle) {
            if (sheet) sheet->refused(refusal->message);
            co_return;
        }
        if (sheet) sheet->failed();
        if (!model) co_return;
        try {
            std::rethrow_exception(error);
        } catch (const WorkspaceError& failure) {
            model->showError(failure);
        } catch (const std::exception& failure) {
            model->showToast(failure.what(), Tone::error, std::string("exclamationmark.octagon"));
        } catch (...) {
            model->showToast("Something went wrong.", Tone::error, std::string("exclamationmark.octagon"));
        }
        co_return;
    }
    if (sheet) sheet->sent();
}

} // namespace

std::optional<std::string> onTheWayTitle(std::string_view typed)
{
    auto title = platform::trimmed(typed);
    if (title.empty()) return std::nullopt;
    return title;
}

std::string onTheWayStartTitle(const TaskDetail& task)
{
    if (task.client && task.client->title) return *task.client->title;
    return task.title;
}

bool onTheWayCanConfirm(std::string_view typed, bool sending) { return !sending && onTheWayTitle(typed).has_value(); }

ShowOnTheWaySheet::ShowOnTheWaySheet(AppModel& model, TaskDetail task, std::string companyName, QWidget* parent)
    : QDialog(parent), model_(&model), task_(std::move(task))
{
    setObjectName(QStringLiteral("showOnTheWaySheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(Copy::Requests::showOnTheWay));
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);

    auto* heading = new ThemedLabel(qt(Copy::Requests::showOnTheWay), P::text1, this);
    heading->setFont(brandFont(BrandFace::bold, 18));
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);

    auto* content = new QVBoxLayout;
    content->setSpacing(6);
    const std::string label = Copy::Requests::titleReads(companyName);
    auto* titleLine = new ThemedLabel(qt(label), P::text2, this);
    titleLine->setFont(systemFont(13));
    content->addWidget(titleLine);
    KestroveTextField::Options options;
    options.text = qt(onTheWayStartTitle(task_));
    options.autofocus = true;
    options.onSubmit = [this] { showIt(); };
    title_ = new KestroveTextField(options, this);
    title_->setObjectName(QStringLiteral("onTheWayTitle"));
    title_->setAccessibleName(qt(label));
    if (auto* line = title_->lineEdit()) line->setAccessibleName(qt(label));
    connect(title_, &KestroveTextField::textEdited, this, [this] {
        refusal_->hide();
        note_->show();
        refresh();
    });
    content->addWidget(title_);
    note_ = new ThemedLabel(qt(Copy::Requests::onTheWayNote), P::text3, this);
    note_->setFont(systemFont(12));
    note_->setWordWrap(true);
    content->addWidget(note_);
    refusal_ = new RefusalLine({}, this);
    refusal_->setObjectName(QStringLiteral("onTheWayRefusal"));
    refusal_->hide();
    content->addWidget(refusal_);
    column->addLayout(content);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    auto* cancel = new StyledButton(SecondaryButtonStyle{}, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setText(qt(Copy::TaskPage::cancel));
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    cancel_ = cancel;
    buttons->addWidget(cancel);
    auto* show = new StyledButton(PrimaryButtonStyle{}, this);
    show->setObjectName(QStringLiteral("showIt"));
    show->setText(qt(Copy::Requests::showIt));
    connect(show, &QAbstractButton::clicked, this, &ShowOnTheWaySheet::showIt);
    show_ = show;
    buttons->addWidget(show);
    column->addLayout(buttons);
    refresh();
}

void ShowOnTheWaySheet::refresh()
{
    show_->setEnabled(onTheWayCanConfirm(title_->text().toStdString(), sending_));
    cancel_->setEnabled(!sending_);
    title_->setEnabled(!sending_);
}

void ShowOnTheWaySheet::showIt()
{
    if (sending_ || !model_) return;
    const auto title = onTheWayTitle(title_->text().toStdString());
    if (!title) return;
    sending_ = true;
    refusal_->hide();
    note_->show();
    refresh();
    spawn<void>(model_->executor(), sendOnTheWayTitle(model_, QPointer<ShowOnTheWaySheet>(this), task_.id,
                                                      task_.projectId, *title));
}

void ShowOnTheWaySheet::sent()
{
    sending_ = false;
    refresh();
    accept();
}

void ShowOnTheWaySheet::refused(std::string message)
{
    sending_ = false;
    refusal_->setMessage(message);
    note_->hide();
    refusal_->show();
    refresh();
    title_->focusInput();
}

void ShowOnTheWaySheet::failed()
{
    sending_ = false;
    refresh();
}

void ShowOnTheWaySheet::reject()
{
    // Escape waits for the send like Cancel does.
    if (sending_) return;
    QDialog::reject();
}

void ShowOnTheWaySheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::surface, *this));
}

} // namespace kestrove::app
