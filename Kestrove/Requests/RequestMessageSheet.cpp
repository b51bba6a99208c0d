/*
 * Runs a sheet that sends one text about a request, either as a question or as the reason for
 * declining. Typing, sending and failing change refusal_ and sending_, and refresh() then redraws
 * the sheet from those two and the editor's text. send() spawns a coroutine that makes the store
 * call, turns a thrown error into a value and hands it to settleDecision, which closes the sheet
 * or comes back through failed().
 */
#include "Kestrove/Requests/RequestMessageSheet.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/SheetTextEditor.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>


namespace kestrove::app {

namespace {

namespace MP = Tokens::Palette;

Task<ConcourseRequest> messageOperation(std::shared_ptr<WorkspaceStore> store, RequestMessageKind kind,
                                        const ConcourseRequest& request, std::string text)
{
    return kind == RequestMessageKind::ask
               ? store->askAboutConcourseRequest(request.id, request.projectId, std::move(text))
               : store->declineConcourseRequest(request.id, request.projectId, std::move(text));
}

// A coroutine that can outlive the sheet, so it takes its arguments by value and holds the sheet
// and the model through QPointers, which turn null when their object is destroyed.
Task<void> messageSend(QPointer<AppModel> model, QPointer<RequestMessageSheet> sheet,
                       std::shared_ptr<WorkspaceStore> store, RequestMessageKind kind, ConcourseRequest request,
                       std::string text, std::string toast)
{
    auto sending = sendFailure(messageOperation(store, kind, request, std::move(text)));
    // Null here means success. A cancellation is rethrown by sendFailure and skips settleDecision.
    const std::exception_ptr failure = co_await std::move(sending);
    co_await settleDecision(model, sheet.data(),
                            kind == RequestMessageKind::ask ? RequestDecision::ask : RequestDecision::decline,
                            request.id, request.projectId, failure, std::move(toast));
}

} // namespace

// The base is built before the members, so its title and confirm text come from the parameters
// while they are still whole. The members are then moved into in the order they are declared;
// texts_ must stay declared after request_ and project_, because it is worked out from them.
RequestMessageSheet::RequestMessageSheet(AppModel& model, RequestMessageKind kind, ConcourseRequest request,
                                         ProjectDetail project, QWidget* parent)
    : RequestSheetFrame(requestMessageTexts(kind, requesterFirstName(request), requestClientCompany(project)).title,
                        requestMessageTexts(kind, requesterFirstName(request), requestClientCompany(project)).confirm,
                        false, parent),
      model_(&model), kind_(kind), request_(std::move(request)), project_(std::move(project)),
      texts_(requestMessageTexts(kind_, requesterFirstName(request_), requestClientCompany(project_)))
{
    setObjectName(kind == RequestMessageKind::ask ? QStringLiteral("askRequestSheet")
                                                  : QStringLiteral("declineRequestSheet"));
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* editor = new SheetTextEditor(texts_.placeholder, MP::text1, QMargins(10, 8, 10, 8));
    editor->setFixedHeight(120);
    editor_ = editor;
    placeholder_ = editor->placeholder();
    editor_->setObjectName(QStringLiteral("requestMessageEditor"));
    frame_ = new FieldFrame(editor_, MP::canvas, 6, this);
    column->addWidget(frame_);
    refusalLine_ = new RefusalLine({}, this);
    column->addWidget(refusalLine_);
    hint_ = sheetLabel(texts_.hint, "requestMessageHint", systemFont(12), MP::text3, this, true);
    column->addWidget(hint_);
    content()->addLayout(column);

    // A refusal belongs to the text that was sent, so the first edit clears it and brings the hint
    // back.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        refusal_.reset();
        refresh();
    });
    connect(this, &RequestSheetFrame::confirmed, this, [this] { send(); });
    refresh();
}

void RequestMessageSheet::showEvent(QShowEvent* event)
{
    RequestSheetFrame::showEvent(event);
    editor_->setFocus();
}

void RequestMessageSheet::send()
{
    const std::string text = editor_->toPlainText().toStdString();
    // Checked again here because send() is public and can be called without the confirm button.
    if (!model_ || !requestMessageCanSend(text, sending_)) return;
    // Set before the spawn, so that a failure coming back through failed() clears it afterwards
    // and not before.
    sending_ = true;
    refusal_.reset();
    refresh();
    spawn<void>(model_->executor(), messageSend(model_, QPointer<RequestMessageSheet>(this), model_->store(), kind_,
                                                request_, platform::trimmed(text), texts_.toast));
}

// Replaces the base's version without calling it: refresh() passes the cleared sending_ on to
// setSending. Without a refusal the hint stays and the focus is left where it is.
void RequestMessageSheet::failed(std::optional<std::string> refusal)
{
    sending_ = false;
    refusal_ = std::move(refusal);
    refresh();
    if (refusal_) editor_->setFocus();
}

void RequestMessageSheet::refresh()
{
    change([this] {
        // Goes before setCanConfirm, which reads the frame's own sending flag.
        setSending(sending_);
        setCanConfirm(requestMessageCanSend(editor_->toPlainText().toStdString(), sending_));
        setBusy(*editor_, sending_);
        frame_->setRefused(refusal_.has_value());
        refusalLine_->setVisible(refusal_.has_value());
        if (refusal_) refusalLine_->setMessage(*refusal_);
        hint_->setVisible(!refusal_);
    });
}

} // namespace kestrove::app
