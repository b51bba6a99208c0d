/*
 * Builds the common frame of the decision sheets and settles what their sends bring back. The
 * confirm button emits confirmed(), on which a sheet starts its send; while sending_ is set,
 * Cancel is held busy and reject() does nothing. settleDecision then closes the sheet with a
 * toast, or lets requestFailureWay choose between a message in the sheet and a report through
 * showRequestFailure, which also reloads a request that has moved.
 */
#include "Kestrove/Requests/RequestSheetFrame.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ConfirmKey.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

SheetInkBar::SheetInkBar(int width, QWidget* parent) : QWidget(parent)
{
    // With a width of 0 only the height is fixed, and the layout stretches the bar as it likes.
    if (width > 0) setFixedSize(width, 3);
    else setFixedHeight(3);
    AccessibleActions::on(*this).hidden();
}

void SheetInkBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::text1, *this));
}

RequestSheetFrame::RequestSheetFrame(const std::string& title, const std::string& confirm, bool confirmOnReturn,
                                     QWidget* parent)
    : QDialog(parent), confirmOnReturn_(confirmOnReturn)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qt(title));
    setFixedWidth(480);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(20);
    outer->addLayout(body);
    auto* header = new QVBoxLayout;
    header->setSpacing(12);
    header->addWidget(new SheetInkBar(32, this), 0, Qt::AlignLeft);
    QFont titleFont = brandFont(BrandFace::bold, 22);
    // Absolute spacing does not follow the font's size: -0.88 is -0.04 times 22, so the two change
    // together.
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.88);
    title_ = sheetLabel(title, "requestSheetTitle", titleFont, Tokens::Palette::text1, this, true);
    AccessibleActions::on(*title_).heading();
    header->addWidget(title_);
    body->addLayout(header);
    // Added empty: a derived sheet fills it through content() once this constructor is done.
    content_ = new QVBoxLayout;
    content_->setSpacing(20);
    body->addLayout(content_);

    footer_ = new QWidget(this);
    footer_->setFixedHeight(56);
    auto* row = new QHBoxLayout(footer_);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(8);
    row->addStretch(1);
    cancel_ = new StyledButton(SecondaryButtonStyle{}, footer_);
    cancel_->setObjectName(QStringLiteral("requestSheetCancel"));
    cancel_->setText(qt(Copy::Concourse::Share::cancel));
    // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press
    // Cancel.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    answerEscape(*cancel_);
    row->addWidget(cancel_);
    confirm_ = new StyledButton(PrimaryButtonStyle{}, footer_);
    confirm_->setObjectName(QStringLiteral("requestSheetConfirm"));
    confirm_->setText(qt(confirm));
    confirm_->setAutoDefault(false);
    // With confirmOnReturn false there is no default button, which leaves Return to a text editor
    // in the sheet.
    confirm_->setDefault(confirmOnReturn);
    connect(confirm_, &QPushButton::clicked, this, &RequestSheetFrame::confirmed);
    row->addWidget(confirm_);
    outer->addWidget(footer_);
    // Clicking the button, and not emitting confirmed() directly, keeps one path for mouse and
    // keyboard. commandReturn_ stays null on a sheet that confirms on Return.
    if (!confirmOnReturn)
        commandReturn_ = confirmKeyIn(*this, [this] {
            if (confirm_->isEnabled()) confirm_->click();
        }, {confirm_});
    // What the sheet's own fields hold inside a box of theirs moves with it too.
    height_ = new SheetHeight(*this, 0, {2});
}

void RequestSheetFrame::fitHeight() { height_->fit(); }

void RequestSheetFrame::change(const std::function<void()>& change) { height_->change(change); }

void RequestSheetFrame::showEvent(QShowEvent* event)
{
    // Fitted on showing, since the derived sheet adds its fields after this class's constructor
    // has run.
    QDialog::showEvent(event);
    fitHeight();
}

// What is pressed or typed in from the keyboard as a decision goes keeps the keyboard while it goes,
// looking and acting disabled: Qt would pass the focus on from a control disabled under it, and a
// screen reader would read whatever it lands on, or nothing, instead of the outcome.
void RequestSheetFrame::setCanConfirm(bool canConfirm) { setBusy(*confirm_, sending_, canConfirm); }

// Holds only Cancel. The confirm button takes up the new state at the next setCanConfirm, so a
// sheet calls that after this.
void RequestSheetFrame::setSending(bool sending)
{
    sending_ = sending;
    setBusy(*cancel_, sending);
}

// Drops the message; a sheet with a field to show it under overrides this.
void RequestSheetFrame::failed(std::optional<std::string>) { setSending(false); }

// Cancel and Escape end here, so returning early keeps the sheet open during a send. accept() and
// done() do not pass through this check.
void RequestSheetFrame::reject()
{
    if (sending_) return;
    QDialog::reject();
}

void RequestSheetFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(Tokens::Palette::raised, *this));
    // The rule goes with the footer as it glides.
    const qreal top = footer_->geometry().top() + motionLookOf(*footer_).offset.y();
    // A footer laid out at y 300 and drawn 12 lower in mid-glide gets its rule at 312.
    painter.fillRect(QRectF(0, top, width(), 1), resolve(Tokens::Palette::line, *this));
}

// Rethrows the error to sort it by type, so `error` must not be null. Something thrown that is
// neither a WorkspaceError nor a std::exception is swallowed without a toast.
void reportSheetFailure(std::exception_ptr error, AppModel& model)
{
    try {
        std::rethrow_exception(error);
    } catch (const WorkspaceError& failure) {
        model.showError(failure);
    } catch (const std::exception& failure) {
        model.showToast(failure.what(), Tone::error, "exclamationmark.octagon");
    } catch (...) {
    }
}

Task<void> settleDecision(QPointer<AppModel> model, QPointer<RequestSheetFrame> sheet, RequestDecision decision,
                          std::int64_t requestId, std::int64_t projectId, std::exception_ptr failure,
                          std::string toast)
{
    if (!failure) {
        // The sheet may be gone by now; the toast still shows, as the decision went through.
        if (sheet) sheet->accept();
        if (model) model->showToast(std::move(toast), Tone::positive, "checkmark.circle");
        co_return;
    }
    const auto refusal = ConcourseRefusal::from(failure);
    const RequestFailureWay way = requestFailureWay(decision, refusal);
    if (sheet) {
        // Reading refusal->message relies on requestFailureWay answering inPlace only for a
        // failure that carries a refusal.
        sheet->failed(way == RequestFailureWay::inPlace ? std::optional<std::string>(refusal->message) : std::nullopt);
        // Comes after failed(), which has ended the sending state by then.
        if (way == RequestFailureWay::dismissThenReport) sheet->done(QDialog::Rejected);
    }
    // An in-place refusal gets no toast, since the sheet was already handed its message.
    if (way != RequestFailureWay::inPlace && model) co_await showRequestFailure(failure, requestId, projectId, *model);
}

Task<void> showRequestFailure(std::exception_ptr error, std::int64_t requestId, std::int64_t projectId,
                              AppModel& model)
{
    reportSheetFailure(error, model);
    const auto refusal = ConcourseRefusal::from(error);
    // Only a request that moved on the server makes what the store holds stale; other failures end
    // with the report.
    if (!refusal || refusal->field != ConcourseRefusal::Field::requestMoved) co_return;
    // The shared pointer keeps the store alive across both reloads, and `model` is not touched
    // after the first wait.
    const std::shared_ptr<WorkspaceStore> store = model.store();
    if (!store) co_return;
    co_await store->loadConcourseRequest(requestId);
    co_await store->loadConcourseRequests(projectId, true);
}

} // namespace kestrove::app
