#include "Kestrove/Knowledge/TextEditorBox.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveTextField.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr double radius = 7;
constexpr int insetX = 10;
constexpr int insetY = 8;

} // namespace

TextEditorBox::TextEditorBox(const QString& prompt, int height, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("textEditorBox"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("textEditorBoxEditor"));
    editor_->setFrameShape(QFrame::NoFrame);
    QFont typed = systemFont(13);
    // Drawn as typed: the face's ligatures would show "-->" as an arrow nobody typed.
    typed.setStyleStrategy(QFont::PreferNoShaping);
    editor_->setFont(typed);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setTabChangesFocus(true);
    editor_->document()->setDocumentMargin(0);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    // The box draws the chrome; a style sheet of a screen around it must not draw its own.
    editor_->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0px; margin: 0px;"));
    editor_->setAccessibleName(prompt);
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        prompt_->setVisible(promptShown());
        if (!settingText_) emit textEdited(editor_->toPlainText());
    });

    prompt_ = new QLabel(prompt, this);
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setObjectName(QStringLiteral("textEditorBoxPrompt"));
    prompt_->setFont(systemFont(13));
    // Clicks on the prompt reach the editor beneath.
    prompt_->setAttribute(Qt::WA_TransparentForMouseEvents);
    prompt_->setWordWrap(true);
    prompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The placeholder it draws is the editor's name.
    nameByTitle(*prompt_, *editor_);

    chrome_ = new ControlFade(textFieldChrome(false), [this] { update(); }, this);
    restyle();
}

QString TextEditorBox::text() const { return editor_->toPlainText(); }

void TextEditorBox::setText(const QString& text)
{
    if (editor_->toPlainText() == text) return;
    settingText_ = true;
    editor_->setPlainText(text);
    settingText_ = false;
}

bool TextEditorBox::promptShown() const { return editor_->document()->isEmpty(); }

void TextEditorBox::nameByCaption(QLabel& caption)
{
    editor_->setAccessibleName(QString());
    nameByTitle(caption, *editor_);
    // The prompt says what goes in, also once text stands in its place; it is told with the
    // editor, not read again where it is drawn.
    editor_->setAccessibleDescription(prompt_->text());
    AccessibleActions::on(*prompt_).hidden();
}

bool TextEditorBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::FocusIn) setFocused(true);
        if (event->type() == QEvent::FocusOut) setFocused(false);
    }
    return QWidget::eventFilter(watched, event);
}

void TextEditorBox::setFocused(bool focused)
{
    if (focused_ == focused) return;
    focused_ = focused;
    chrome_->moveTo(textFieldChrome(focused_), transitionFor(ControlChange::focus));
}

void TextEditorBox::paintEvent(QPaintEvent*)
{
    // A forced appearance reaches the box only as a repaint.
    if (appearance_ != appearanceOf(*this)) restyle();
    const auto& look = chrome_->current();
    QPainter painter(this);
    paintRoundedBody(painter, QRectF(rect()), radius, *this, look.fill, look.border, look.borderWidth);
}

void TextEditorBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

void TextEditorBox::restyle()
{
    appearance_ = appearanceOf(*this);
    QPalette shown = editor_->palette();
    shown.setColor(QPalette::Text, resolve(P::text1, *this));
    shown.setColor(QPalette::Base, Qt::transparent);
    shown.setColor(QPalette::Window, Qt::transparent);
    editor_->setPalette(shown);
    QPalette faint = prompt_->palette();
    faint.setColor(QPalette::WindowText, resolve(P::text3, *this));
    prompt_->setPalette(faint);
}

void TextEditorBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The prompt stands where the editor's first line begins.
    const QRect inner = rect().adjusted(insetX, insetY, -insetX, -insetY);
    editor_->setGeometry(inner);
    prompt_->setGeometry(inner);
}

} // namespace kestrove::app
