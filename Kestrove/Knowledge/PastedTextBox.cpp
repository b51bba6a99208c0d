/*
 * Lays a frameless, transparent plain-text editor inside a box that paints the fill and border
 * itself. An event filter on the editor tells the box when focus comes or goes, which moves a fade
 * between the plain and the focused look, and every paint draws what that fade currently holds.
 * Text and prompt colours are set apart from the frame, again whenever the palette changes or a
 * paint finds another appearance than the one last styled for. The user's edits leave as a signal
 * that stays silent while the owner sets the text.
 */
#include "Kestrove/Knowledge/PastedTextBox.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace kestrove::app {

namespace {

constexpr double boxRadius = 7;
// The editor's own inset, and the text's inside it: the prompt and the text start 10 in, 8 down.
constexpr int editorInsetX = 5;
constexpr int editorInsetY = 3;
constexpr int textMargin = 5;

} // namespace

PastedTextBox::PastedTextBox(const QString& prompt, int height, QWidget* parent) : QWidget(parent), mark_(*this)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("pastedText"));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setPlaceholderText(prompt);
    editor_->setAccessibleName(prompt);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setTabChangesFocus(true);
    editor_->document()->setDocumentMargin(textMargin);
    editor_->setFont(systemFont(13));
    // Children paint over their parent, so a background filled by the editor or its viewport would
    // cover the body drawn in paintEvent.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    // The box draws the frame; a style sheet around it must not draw one of its own.
    editor_->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0px; margin: 0px;"));
    // Focus lands on the editor, not on the box, so the box's own focus events would not report
    // it.
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_) emit textEdited(editor_->toPlainText());
    });
    chrome_ = new ControlFade(textFieldChrome(false), [this] { update(); }, this);
    restyle();
}

QString PastedTextBox::text() const
{
    return editor_->toPlainText();
}

void PastedTextBox::setText(const QString& text)
{
    // Setting the same text again would reset the cursor and the undo history, for instance when
    // an owner hands back what textEdited just gave it.
    if (text == editor_->toPlainText()) return;
    // textChanged fires inside setPlainText, so the flag need only be up around that one call.
    settingText_ = true;
    editor_->setPlainText(text);
    settingText_ = false;
}

void PastedTextBox::restyle()
{
    appearance_ = appearanceOf(*this);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, resolve(Tokens::Palette::text1, *this));
    palette.setColor(QPalette::PlaceholderText, resolve(Tokens::Palette::text3, *this));
    palette.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(palette);
}

void PastedTextBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

void PastedTextBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A box of 200 by 120 gives the editor 190 by 114, starting at (5, 3).
    editor_->setGeometry(rect().adjusted(editorInsetX, editorInsetY, -editorInsetX, -editorInsetY));
}

void PastedTextBox::paintEvent(QPaintEvent*)
{
    // A forced appearance reaches the box only as a repaint.
    if (appearance_ != appearanceOf(*this)) restyle();
    const auto& look = chrome_->current();
    QPainter painter(this);
    paintRoundedBody(painter, QRectF(rect()), boxRadius, *this, look.fill, look.border, look.borderWidth);
}

bool PastedTextBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::FocusIn) setFocused(true);
        if (event->type() == QEvent::FocusOut) setFocused(false);
    }
    return QWidget::eventFilter(watched, event);
}

void PastedTextBox::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    mark_.disappeared();
}

void PastedTextBox::setFocused(bool focused)
{
    // A repeated focus event must not start the fade again.
    if (focused_ == focused) return;
    focused_ = focused;
    chrome_->moveTo(textFieldChrome(focused_), transitionFor(ControlChange::focus));
    mark_.update(focused_);
}

} // namespace kestrove::app
