/*
 * Lays out a titled dialog whose buttons end in accept or reject, and hands the keyboard back as
 * it closes. Both constructors meet in the one taking an optional choice, which builds either a
 * cancel and confirm pair or a lone OK button. QDialog's accept and reject both go through the
 * virtual `done`, so the focus is returned whichever button was used. The two show functions put
 * the sheet on the heap, tie its deletion to `finished` and open it without waiting for an answer.
 */
#include "Kestrove/Controls/MessageSheet.h"

#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Platform/ScreenReaderPress.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

MessageSheet::MessageSheet(const std::string& title, const std::string& message, QWidget* parent)
    : MessageSheet(title, message, std::nullopt, parent)
{
}

// `returnTo_` is filled here only when the pressed control shares the parent's window; otherwise
// it stays null until `returnFocusTo` is called.
MessageSheet::MessageSheet(const std::string& title, const std::string& message,
                           const std::optional<SheetChoice>& choice, QWidget* parent)
    : QDialog(parent)
{
    // Opened by a screen reader's press, the keyboard was never on the control pressed.
    if (QWidget* pressed = controlScreenReaderPresses(); pressed && parent && pressed->window() == parent->window())
        returnTo_ = pressed;
    namespace P = Tokens::Palette;
    setObjectName(QStringLiteral("messageSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QString::fromStdString(title));
    setMinimumWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(10);
    auto* heading = new ThemedLabel(QString::fromStdString(title), P::text1, this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setFont(brandFont("HaasGrotTextTrial-75Bold", Tokens::TypeScale::size18));
    column->addWidget(heading);
    auto* words = new ThemedLabel(QString::fromStdString(message), P::text2, this);
    words->setObjectName(QStringLiteral("message"));
    words->setFont(systemFont(Tokens::TypeScale::size13));
    // Without wrapping, a long message would widen the sheet instead of making it taller.
    words->setWordWrap(true);
    column->addWidget(words);
    column->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (choice) {
        buttons->setSpacing(8);
        auto* cancel = new StyledButton(SecondaryButtonStyle{}, this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        cancel->setText(QString::fromStdString(choice->cancel));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        answerEscape(*cancel);
        buttons->addWidget(cancel);
        auto* confirm = choice->destructive ? new StyledButton(DestructiveButtonStyle{}, this)
                                            : new StyledButton(PrimaryButtonStyle{}, this);
        confirm->setObjectName(QStringLiteral("confirmButton"));
        confirm->setText(QString::fromStdString(choice->confirm));
        // A destructive action is never what Return does by itself.
        confirm->setDefault(!choice->destructive);
        // The two flags are opposites, so one button is the default: with `destructive` true,
        // Return cancels; with it false, Return confirms.
        cancel->setDefault(choice->destructive);
        connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(confirm);
    } else {
        auto* ok = new StyledButton(PrimaryButtonStyle{}, this);
        ok->setObjectName(QStringLiteral("okButton"));
        ok->setText(QStringLiteral("OK"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(ok);
    }
    column->addLayout(buttons);
}

// Replaces any control the constructor picked. The QPointer turns null if the control is destroyed
// first, so it need not outlive the sheet.
void MessageSheet::returnFocusTo(QWidget& control)
{
    returnTo_ = &control;
}

void MessageSheet::done(int result)
{
    // Its window is not the active one yet: the control is what it gives the keyboard to once it is.
    if (returnTo_ && returnTo_->isEnabled() && returnTo_->isVisibleTo(returnTo_->window()))
        returnTo_->setFocus(movedFocusReason());
    // Comes last because it hides the sheet and emits `finished`, whose handlers may disable the
    // control.
    QDialog::done(result);
}

void MessageSheet::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(Tokens::Palette::surface, *this));
}

// The returned pointer dies after `finished`, so a caller that keeps it longer needs a QPointer.
MessageSheet* showMessageSheet(QWidget* parent, const std::string& title, const std::string& message)
{
    auto* sheet = new MessageSheet(title, message, parent);
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
    return sheet;
}

MessageSheet* showConfirmationSheet(QWidget* parent, const std::string& title, const std::string& message,
                                    const SheetChoice& choice)
{
    auto* sheet = new MessageSheet(title, message, choice, parent);
    // `deleteLater` waits for the event loop: `finished` is emitted from inside the sheet's own
    // `done`, and the caller's handlers may still read from it.
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
    return sheet;
}

} // namespace kestrove::app
