/*
 * Builds a field from an optional title, a painted body and one editor, either a QLineEdit or a
 * QPlainTextEdit; the pointer to the other stays null for good, and input() picks the one in use.
 * The editor's focus events reach eventFilter(), and setFocused() passes them on to the ring, the
 * entry mark and the owner. Showing and hiding go through appeared() and disappeared(), which
 * onScreen_ keeps in pairs. The body paints the chrome at the fade's current look and recolours
 * the editor and title when the appearance changes.
 */
#include "Kestrove/Controls/KestroveTextField.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopySignUp.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

constexpr double chromeRadius = 7;
constexpr int paddingX = 10;
constexpr int paddingY = 8;
constexpr int minimumLines = 3;
constexpr int maximumLines = 8;
constexpr double eyeSize = 20;
constexpr double eyeGlyph = 12;

// The "eye" and "eye.slash" symbols: an almond with its pupil, struck through when slashed.
void paintEye(QPainter& painter, const QRectF& box, const QColor& ink, bool slashed)
{
    // The glyph keeps its size whatever the box measures; the box only gives its centre.
    const double side = eyeGlyph;
    const QRectF glyph(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const double midY = glyph.center().y();
    QPainterPath almond;
    almond.moveTo(glyph.left(), midY);
    // The control point lies 6 + 1.44 = 7.44 above the middle, and a quadratic curve rises halfway
    // to it, so the almond reaches 3.72 above the middle and, by the mirrored curve, 3.72 below.
    almond.quadTo(glyph.center().x(), glyph.top() - side * 0.12, glyph.right(), midY);
    almond.quadTo(glyph.center().x(), glyph.bottom() + side * 0.12, glyph.left(), midY);
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(almond);
    painter.setBrush(ink);
    painter.drawEllipse(glyph.center(), side * 0.17, side * 0.17);
    if (slashed) painter.drawLine(QPointF(glyph.left() + 1, glyph.top() + 1), QPointF(glyph.right() - 1, glyph.bottom() - 1));
}

// Works on the palette it is given, so that roles not set here stay as they were. The transparent
// base and window let the chrome painted by the body show through the input.
QPalette inputPalette(const QWidget& widget, QPalette palette)
{
    const auto text = resolve(P::text1, widget);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::PlaceholderText, resolve(P::text3, widget));
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    return palette;
}

} // namespace

ControlLook textFieldChrome(bool focused)
{
    ControlLook look;
    look.fill = P::sunken;
    look.border = focused ? ControlPalette::focusRing : ControlPalette::border;
    look.borderWidth = focused ? 2 : 1;
    return look;
}

// Not Alt+F8, which GNOME's window manager keeps for resizing the window: the field would never hear it.
QKeySequence revealKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P); }

// The face names what a press would do next, not the present state: a revealed password gets the
// struck-through eye and the words for hiding it.
EyeButtonFace eyeButtonFace(bool revealed)
{
    if (revealed) return {"eye.slash", Copy::SignUp::hidePassword};
    return {"eye", Copy::SignUp::showPassword};
}

int visibleLineCount(int lines)
{
    return std::clamp(lines, minimumLines, maximumLines);
}

// Draws the chrome behind the input and keeps the input's colours on the appearance it shows.
class KestroveTextField::Body final : public QWidget {
public:
    Body(KestroveTextField& field, QWidget* parent) : QWidget(parent), field_(field) {}

    void restyle()
    {
        // Noted first, so that paintEvent() finds the two equal afterwards and does not restyle at
        // each repaint.
        appearance_ = appearanceOf(*this);
        if (auto* input = field_.input()) input->setPalette(inputPalette(*this, input->palette()));
        if (field_.title_ != nullptr) {
            auto palette = field_.title_->palette();
            palette.setColor(QPalette::WindowText, resolve(P::text2, *this));
            field_.title_->setPalette(palette);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A forced appearance reaches the field only as a repaint.
        if (appearance_ != appearanceOf(*this)) restyle();
        const auto& look = field_.chrome_->current();
        QPainter painter(this);
        paintRoundedBody(painter, QRectF(rect()), chromeRadius, *this, look.fill, look.border, look.borderWidth);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) restyle();
    }

private:
    KestroveTextField& field_;
    std::optional<Appearance> appearance_;
};

KestroveTextField::KestroveTextField(Options options, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
    , mark_(*this)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    if (!options_.title.isEmpty()) {
        title_ = new QLabel(options_.title, this);
        title_->setTextFormat(Qt::PlainText);
        title_->setFont(systemFont(11, QFont::Medium));
        stack->addWidget(title_);
    }
    body_ = new Body(*this, this);
    stack->addWidget(body_);
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    row->setSpacing(6);

    const auto font = systemFont(13, QFont::Normal);
    // Secure wins over the axis, since only QLineEdit has an echo mode to hide what is typed.
    if (options_.secure || options_.axis == FieldAxis::horizontal) {
        line_ = new QLineEdit(options_.text, body_);
        showsStartWhileIdle(*line_);
        line_->setFrame(false);
        line_->setTextMargins(0, 0, 0, 0);
        if (options_.secure) line_->setEchoMode(QLineEdit::Password);
        // QLineEdit emits this signal for the user's edits and not for setText(), so it needs no
        // guard such as settingText_ gives the multi-line editor.
        connect(line_, &QLineEdit::textEdited, this, &KestroveTextField::textEdited);
        if (options_.onSubmit) submitOnReturn(*line_, [this] { options_.onSubmit(); });
    } else {
        lines_ = new QPlainTextEdit(options_.text, body_);
        lines_->setFrameShape(QFrame::NoFrame);
        lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        lines_->setTabChangesFocus(true);
        // fitLines() sets a height of whole lines and counts no margin: the document's own margin
        // would take room from the last line.
        lines_->document()->setDocumentMargin(0);
        lines_->viewport()->setAutoFillBackground(false);
        // The height follows the text here, and below it also follows the size the document's
        // layout reports, since it depends on how the lines wrap.
        connect(lines_, &QPlainTextEdit::textChanged, this, &KestroveTextField::fitLines);
        connect(lines_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                &KestroveTextField::fitLines);
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged comes for setPlainText() as well as for typing; the flag, up only within
            // setText(), tells the two apart.
            if (!settingText_) emit textEdited(lines_->toPlainText());
        });
    }
    auto* editor = input();
    editor->setFont(font);
    editor->setAutoFillBackground(false);
    // The body draws the chrome; a style sheet of a screen around the field must not draw its own.
    editor->setStyleSheet(QStringLiteral("background: transparent; border: none; padding: 0px; margin: 0px;"));
    // Named by its title, heard once, or else by its prompt, as it reads on screen.
    if (title_ != nullptr) nameByTitle(*title_, *editor);
    showPrompt();
    // The editor holds the keyboard focus, not the field, so its focus events have to be watched
    // from here.
    editor->installEventFilter(this);
    row->addWidget(editor, 1);

    if (options_.secure) {
        eye_ = new IconButton(IconButtonStyle{eyeSize}, body_);
        eye_->setObjectName(QStringLiteral("eye"));
        // It takes no focus, so that Tab goes on past the field: its key is pressed in the field.
        eye_->setFocusPolicy(Qt::NoFocus);
        eye_->setCursor(Qt::PointingHandCursor);
        eye_->setGlyph([this](QPainter& painter, const QRectF& box, const QColor& ink) {
            paintEye(painter, box, ink, revealed_);
        });
        const auto face = eyeButtonFace(false);
        eye_->setToolTip(qt(face.help));
        eye_->setAccessibleName(qt(face.help));
        connect(eye_, &QAbstractButton::clicked, this, &KestroveTextField::toggleReveal);
        pressesBeside(*line_, *eye_, revealKey());
        row->addWidget(eye_, 0, Qt::AlignVCenter);
    }
    // The body's painting and setFocused() both use chrome_ without a null test, so it has to
    // exist before the constructor returns and the field can be shown or focused.
    chrome_ = new ControlFade(textFieldChrome(false), [this] { body_->update(); }, this);
    body_->restyle();
    // Gives a vertical field its height before it is first shown; a single-line field is left to
    // its size hint.
    fitLines();
}

KestroveTextField::~KestroveTextField()
{
    // The editors are children, deleted by the base class's destructor once this class's members
    // are gone. A focus event sent by then must no longer reach eventFilter().
    if (line_ != nullptr) line_->removeEventFilter(this);
    if (lines_ != nullptr) lines_->removeEventFilter(this);
    // Run while options_ and mark_ still exist, so that a field destroyed on screen reports its
    // end as a hidden one does. After a hide it does nothing.
    disappeared();
}

QWidget* KestroveTextField::input() const
{
    if (line_ != nullptr) return line_;
    return lines_;
}

QString KestroveTextField::text() const
{
    return line_ != nullptr ? line_->text() : lines_->toPlainText();
}

void KestroveTextField::setText(const QString& text)
{
    // Setting the same text again would move the cursor and clear the undo history, which an owner
    // that echoes each edit back would cause at every key.
    if (this->text() == text) return;
    if (line_ != nullptr) {
        line_->setText(text);
        return;
    }
    // Only the textEdited signal is held back; fitLines() hangs on a connection of its own and
    // still runs for the new text.
    settingText_ = true;
    lines_->setPlainText(text);
    settingText_ = false;
}

void KestroveTextField::setPrompt(const QString& prompt)
{
    options_.prompt = prompt;
    showPrompt();
}

void KestroveTextField::showPrompt()
{
    if (line_ != nullptr)
        setFieldPrompt(*line_, options_.prompt);
    else
        setFieldPrompt(*lines_, options_.prompt);
}

void KestroveTextField::setTitle(const QString& title)
{
    // A label is made only in the constructor, so a field that began without a title stays without
    // one.
    if (title_ == nullptr || title == options_.title) return;
    options_.title = title;
    title_->setText(title);
    input()->setAccessibleName(title);
}

void KestroveTextField::focusInput()
{
    input()->setFocus(Qt::OtherFocusReason);
}

void KestroveTextField::toggleReveal()
{
    // Connected only for a secure field, where line_ and eye_ both exist, so neither is tested.
    revealed_ = !revealed_;
    line_->setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
    const auto face = eyeButtonFace(revealed_);
    eye_->setToolTip(qt(face.help));
    eye_->setAccessibleName(qt(face.help));
    // The glyph reads revealed_ as it is painted, so a repaint is enough to change it.
    eye_->update();
    focusInput();
}

bool KestroveTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == input()) {
        if (event->type() == QEvent::FocusIn) setFocused(true);
        if (event->type() == QEvent::FocusOut) setFocused(false);
    }
    // The focus events are only noted here: the base class returns false and the editor goes on to
    // handle them itself.
    return QWidget::eventFilter(watched, event);
}

void KestroveTextField::setFocused(bool focused)
{
    // A repeated focus event ends here, so the fade is not started again and the owner is not told
    // the same twice.
    if (focused_ == focused) return;
    focused_ = focused;
    chrome_->moveTo(textFieldChrome(focused_), transitionFor(ControlChange::focus));
    // Off screen the mark is left alone; appeared() brings it up to date with focused_.
    if (onScreen_) mark_.update(focused_);
    if (options_.onFocusChange) options_.onFocusChange(focused_);
}

void KestroveTextField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when the window is minimized or
    // restored. The field then still counts as on screen, so neither autofocus nor the owner's
    // callback runs.
    if (!event->spontaneous()) appeared();
}

void KestroveTextField::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) disappeared();
}

void KestroveTextField::appeared()
{
    if (onScreen_) return;
    // Set before the focus moves, so that a focus event arriving during focusInput() already
    // updates the mark. The update after it covers a field that had the focus before it was shown.
    onScreen_ = true;
    if (options_.autofocus) focusInput();
    mark_.update(focused_);
    fitLines();
}

void KestroveTextField::disappeared()
{
    // A hide followed by destruction comes here twice; the flag lets only the first through.
    if (!onScreen_) return;
    onScreen_ = false;
    mark_.disappeared();
    // focused_ is not changed here: it follows the editor's focus events alone.
    if (options_.onFocusChange) options_.onFocusChange(false);
}

void KestroveTextField::fitLines()
{
    if (lines_ == nullptr) return;
    const QFontMetricsF metrics(lines_->font());
    // Wrapped lines count as the reader sees them.
    int lines = 0;
    // A block with no laid-out lines yet counts as one. A paragraph wrapped onto three lines
    // followed by a short one makes 3 + 1 = 4.
    for (auto block = lines_->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() != nullptr && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    const int shown = visibleLineCount(lines);
    // Rounded up so that the last line is not cut: three lines at a spacing of 15.5 make 46.5,
    // which gives 47.
    lines_->setFixedHeight(static_cast<int>(std::ceil(shown * metrics.lineSpacing())) + 2 * lines_->frameWidth());
}

} // namespace kestrove::app
