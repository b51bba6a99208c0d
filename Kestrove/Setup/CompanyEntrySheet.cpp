/*
 * Collects one text, sends it to the model and closes on success. Typing updates text_, and
 * refresh turns text_ and busy_ into the button's words and state. Submitting sets busy_ and
 * starts a separate flow, which waits for the model, clears busy_ and refreshes again. Joining and
 * starting differ here only by entry_, which picks the words, the trimming rule and the model
 * call.
 */
#include "Kestrove/Setup/CompanyEntrySheet.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SheetHeight.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopySetupSheets.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr int entrySheetPadding = 24;

} // namespace

// Nested in the sheet so that the coroutine can reach busy_ and refresh.
struct CompanyEntrySheet::Flows {
    // Not tied to the sheet: the company is joined or started even after Cancel.
    static Task<void> send(QPointer<CompanyEntrySheet> sheet, QPointer<AppModel> model, CompanyEntry entry,
                           std::string text)
    {
        bool succeeded = false;
        if (model) {
            if (entry == CompanyEntry::join)
                succeeded = co_await model->joinCompany(std::move(text));
            else
                succeeded = co_await model->startCompany(std::move(text));
        }
        // The wait can outlast the sheet, so nothing of it may be touched before this check.
        if (!sheet) co_return;
        sheet->busy_ = false;
        sheet->refresh();
        // A sheet already dismissed by Cancel is hidden, and accepting it then would report a
        // second result.
        if (succeeded && sheet->isVisible()) sheet->accept();
    }
};

CompanyEntrySheet::CompanyEntrySheet(AppModel& model, CompanyEntry entry, QWidget* parent)
    : QDialog(parent), model_(model), entry_(entry)
{
    setWindowModality(Qt::WindowModal);
    const auto& texts = companyEntryTexts(entry);
    setWindowTitle(qt(texts.title));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(entrySheetPadding, entrySheetPadding, entrySheetPadding, entrySheetPadding);
    column_->setSpacing(18);
    // The layout puts no size limits on the dialog, leaving its size to SheetHeight.
    column_->setSizeConstraint(QLayout::SetNoConstraint);
    // As tall as what it shows.
    height_ = new SheetHeight(*this, sheetWidth);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(sheetLabel(texts.title, "title", brandFont(BrandFace::bold, 20), P::text1, this));
    heading->addWidget(sheetLabel(texts.explanation, "explanation", systemFont(12), P::text2, this, true));
    column_->addLayout(heading);

    KestroveTextField::Options options;
    options.title = qt(texts.fieldTitle);
    options.prompt = qt(texts.prompt);
    options.autofocus = true;
    options.onSubmit = [this] { submit(); };
    field_ = new KestroveTextField(options, this);
    field_->setObjectName(QStringLiteral("field"));
    connect(field_, &KestroveTextField::textEdited, this, [this](const QString& typed) {
        text_ = typed.toStdString();
        refresh();
    });
    column_->addWidget(field_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    cancel_ = sheetCancelButton(*this, GhostButtonStyle{ControlSize::regular}.body(), qt(Copy::Company::cancel));
    buttons->addWidget(cancel_);
    action_ = sheetActionButton(*this, "action");
    // Cancel beside it stays put as the words turn busy and back.
    keepWidestWordsWidth(*action_, {texts.action, texts.busyAction});
    connect(action_, &QAbstractButton::clicked, this, &CompanyEntrySheet::submit);
    buttons->addWidget(action_);
    column_->addLayout(buttons);

    // Gives the button its first words before the height is fitted; text_ is still empty, so there
    // is nothing to send yet.
    refresh();
    height_->fit();
}

CompanyEntrySheet::~CompanyEntrySheet() = default;

void CompanyEntrySheet::submit()
{
    // Return in the field gets here without passing through the button, so the rule is checked
    // again; it also drops a second submit while one is under way.
    if (!canSubmitCompanyEntry(entry_, text_, busy_)) return;
    // Set before the flow starts, because the flow clears it: setting it afterwards could undo
    // that.
    busy_ = true;
    refresh();
    // The flow gets its own copy of text_, so typing during the wait does not change what is sent.
    spawn(model_.executor(),
          Flows::send(QPointer<CompanyEntrySheet>(this), QPointer<AppModel>(&model_), entry_, text_));
}

void CompanyEntrySheet::refresh()
{
    const auto face = companyEntryFace(entry_, text_, busy_);
    action_->setText(qt(face.action));
    setBusy(*action_, face.actionBusy, face.actionEnabled);
}

void CompanyEntrySheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

} // namespace kestrove::app
