/*
 * Lets the user settle the title under which a Task is shown to the client, then writes that title
 * and the visibility to the store. The confirm button and the Return key both lead to showIt,
 * which marks the sheet as sending and spawns a coroutine. Unless it is cancelled or the sheet has
 * gone, the coroutine comes back through sent, refused or failed, and each of these clears the
 * mark. The button and the field take their state from that mark and the typed text in refresh, so
 * refresh has to run after either changes.
 */
#include "Kestrove/Requests/ShowOnTheWaySheet.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FieldChrome.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestDecisionModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace OtwP = Tokens::Palette;

// The sheet and the model can both be destroyed while the store call is suspended, so they are
// held as QPointers and tested before each use. The title is taken by value because the coroutine
// outlives showIt's locals.
Task<void> sendOnTheWayTitle(QPointer<AppModel> model, QPointer<ShowOnTheWaySheet> sheet, std::int64_t taskId,
                             std::int64_t projectId, std::string title)
{
    auto store = model ? model->store() : nullptr;
    if (!store) {
        if (sheet) sheet->failed();
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await store->setConcourseVisibility(taskId, projectId, true, std::move(title));
    } catch (const Cancelled&) {
        // Cancellation is not treated as a failure: it goes on to whoever runs the task, and
        // nothing is reported.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (sheet) sheet->sent();
        co_return;
    }
    // Only a refusal of the client title belongs beside the field. Any other failure unlocks the
    // sheet and is reported through the model, even when the sheet has already gone.
    const auto refusal = ConcourseRefusal::from(failure);
    if (refusal && refusal->field == ConcourseRefusal::Field::clientTitle) {
        if (sheet) sheet->refused(refusal->message);
        co_return;
    }
    if (sheet) sheet->failed();
    if (model) reportSheetFailure(failure, *model);
}

} // namespace

// The trimmed text is what gets sent: " New login " becomes "New login", while a title of spaces
// alone gives nullopt and cannot be confirmed.
std::optional<std::string> onTheWayTitle(std::string_view typed)
{
    auto title = platform::trimmed(typed);
    if (title.empty()) return std::nullopt;
    return title;
}

std::string onTheWayStartTitle(const TaskDetail& task)
{
    // A title already set for the client wins over the Task's own.
    if (task.client && task.client->title) return *task.client->title;
    return task.title;
}

bool onTheWayCanConfirm(std::string_view typed, bool sending) { return !sending && onTheWayTitle(typed).has_value(); }

ShowOnTheWaySheet::ShowOnTheWaySheet(AppModel& model, TaskDetail task, std::string companyName, QWidget* parent)
    : RequestSheetFrame(std::string(Copy::Requests::showOnTheWay), std::string(Copy::Requests::showIt), true, parent),
      model_(&model), task_(std::move(task))
{
    setObjectName(QStringLiteral("showOnTheWaySheet"));
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const std::string label = Copy::Requests::titleReads(companyName);
    auto* titleLine = new ThemedLabel(qt(label), OtwP::text2, holder);
    titleLine->setFont(systemFont(13));
    column->addWidget(titleLine);
    titleFrame_ = chromedLineEdit(title_, holder);
    title_->setObjectName(QStringLiteral("onTheWayTitle"));
    nameByTitle(*titleLine, *title_);
    title_->setFont(systemFont(13));
    // Reads task_, since the task parameter was moved from above. textEdited fires only for the
    // user's edits, so filling the field from code never runs the handler below.
    title_->setText(qt(onTheWayStartTitle(task_)));
    connect(title_, &QLineEdit::textEdited, this, [this] {
        change([this] {
            refusal_->hide();
            note_->show();
            titleFrame_->setRefused(false);
            refresh();
        });
    });
    connect(title_, &QLineEdit::returnPressed, this, [this] { showIt(); });
    column->addWidget(titleFrame_);
    note_ = new ThemedLabel(qt(Copy::Requests::onTheWayNote), OtwP::text3, holder);
    note_->setFont(systemFont(12));
    note_->setWordWrap(true);
    column->addWidget(note_);
    refusal_ = new RefusalLine({}, holder);
    refusal_->setObjectName(QStringLiteral("onTheWayRefusal"));
    // The note and the refusal take turns below the field: showing one always hides the other.
    refusal_->hide();
    column->addWidget(refusal_);
    content()->addWidget(holder);
    connect(this, &RequestSheetFrame::confirmed, this, [this] { showIt(); });
    refresh();
    title_->setFocus();
}

QAbstractButton* ShowOnTheWaySheet::showButton() const { return confirmButton(); }

void ShowOnTheWaySheet::refresh()
{
    setCanConfirm(onTheWayCanConfirm(title_->text().toStdString(), sending()));
    setBusy(*title_, sending());
}

void ShowOnTheWaySheet::showIt()
{
    // Return does not pass through the button, so the conditions that disable the button are
    // tested again here.
    if (sending() || !model_) return;
    const auto title = onTheWayTitle(title_->text().toStdString());
    if (!title) return;
    // Set before refresh runs, which reads it to lock the button and the field.
    setSending(true);
    change([this] {
        refusal_->hide();
        note_->show();
        titleFrame_->setRefused(false);
        refresh();
    });
    spawn<void>(model_->executor(), sendOnTheWayTitle(model_, QPointer<ShowOnTheWaySheet>(this), task_.id,
                                                      task_.projectId, *title));
}

void ShowOnTheWaySheet::sent()
{
    setSending(false);
    refresh();
    accept();
}

void ShowOnTheWaySheet::refused(std::string message)
{
    setSending(false);
    change([&] {
        refusal_->setMessage(message);
        note_->hide();
        refusal_->show();
        titleFrame_->setRefused(true);
        refresh();
    });
    title_->setFocus();
}

// The typed title stays as it is, so the user can send it again.
void ShowOnTheWaySheet::failed()
{
    setSending(false);
    change([this] { refresh(); });
}

} // namespace kestrove::app
