#include "Kestrove/Controls/InlineValueField.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// Stand-in for the shared text field: a frameless line edit that shows what is behind it.
QLineEdit* valueLineEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    showsStartWhileIdle(*edit);
    edit->setFrame(false);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setFont(systemFont(12, QFont::Medium));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
    return edit;
}

} // namespace

InlineValueEditing::InlineValueEditing(std::string value, std::size_t maxLength)
    : value_(std::move(value)), maxLength_(maxLength)
{
    setDraft(value_);
}

void InlineValueEditing::setDraft(std::string_view text)
{
    draft_ = platform::characterCount(text) > maxLength_ ? platform::prefixCharacters(text, maxLength_)
                                                         : std::string(text);
}

std::optional<std::string> InlineValueEditing::commit()
{
    auto text = platform::trimmed(draft_, platform::WhiteSpace::unicode);
    if (text == value_ || sent_ == text) return std::nullopt;
    sent_ = text;
    return text;
}

void InlineValueEditing::valueChanged(std::string value, bool focused)
{
    value_ = std::move(value);
    sent_.reset();
    if (!focused) setDraft(value_);
}

void InlineValueEditing::answered(bool taken, const std::string& text, const std::string& valueAtSend, bool focused)
{
    if (taken) return; // the new value arrives through valueChanged
    // Only this text's own mark: a later text may be on its way.
    if (sent_ == text) sent_.reset();
    if (!focused) setDraft(valueAtSend);
}

InlineValueField::InlineValueField(std::string value, std::string prompt, std::size_t maxLength, std::string name,
                                   Commit commit, std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), editing_(std::move(value), maxLength), mark_(*this), commit_(std::move(commit)),
      executor_(std::move(executor)), edit_(valueLineEdit(this)), hover_(new HoverFade(this, [this] { update(); })),
      focus_(new HoverFade(this, [this] { update(); }))
{
    auto* row = new QHBoxLayout(this);
    // The text's padding, of which Qt's line edit keeps some inside itself.
    row->setContentsMargins(textStart - lineEditTextInset, 3, textStart - lineEditTextInset, 3);
    row->addWidget(edit_);
    edit_->setObjectName("valueEdit");
    edit_->setPlaceholderText(QString::fromStdString(prompt));
    edit_->setAccessibleName(QString::fromStdString(name));
    edit_->installEventFilter(this);
    showDraft();
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        editing_.setDraft(text.toStdString());
        if (editing_.draft() != text.toStdString()) showDraft();
    });
    submitOnReturn(*edit_, [this] { commitDraft(); });
}

void InlineValueField::setValue(std::string value)
{
    // Only a change of the value counts; passing the same one again keeps a commit's mark.
    if (value == editing_.value()) return;
    editing_.valueChanged(std::move(value), focused_);
    showDraft();
}

void InlineValueField::showDraft()
{
    const auto text = QString::fromStdString(editing_.draft());
    if (edit_->text() != text) edit_->setText(text);
}

void InlineValueField::commitDraft()
{
    const auto text = editing_.commit();
    if (!text) return;
    spawn(executor_, send(QPointer<InlineValueField>(this), commit_, *text, editing_.value()));
}

Task<void> InlineValueField::send(QPointer<InlineValueField> field, Commit commit, std::string text,
                                  std::string valueAtSend)
{
    bool taken = false;
    try {
        taken = co_await commit(text);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        // A commit that fails is a refusal; the caller reports why.
        taken = false;
    }
    if (!field) co_return;
    field->editing_.answered(taken, text, valueAtSend, field->focused_ && !field->refusalRestores_);
    field->showDraft();
}

void InlineValueField::focusChanged(bool focused)
{
    if (focused == focused_) return;
    focused_ = focused;
    if (isVisible()) mark_.update(focused);
    focus_->setOn(focused);
    if (!focused) commitDraft();
}

bool InlineValueField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn) focusChanged(true);
        if (event->type() == QEvent::FocusOut) focusChanged(false);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            editing_.escape();
            showDraft();
            // Given up quietly: Qt would tell the field as focused once more as it clears.
            letGoOfFocus(*edit_);
            // Losing focus commits the restored text (nothing when it is the value).
            focusChanged(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InlineValueField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) mark_.update(focused_);
}

void InlineValueField::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) mark_.disappeared();
}

void InlineValueField::enterEvent(QEnterEvent* event)
{
    pointerOver_ = true;
    hoverChanged();
    QWidget::enterEvent(event);
}

void InlineValueField::leaveEvent(QEvent* event)
{
    pointerOver_ = false;
    hoverChanged();
    QWidget::leaveEvent(event);
}

void InlineValueField::setRowHovered(bool hovered)
{
    rowHovered_ = hovered;
    hoverChanged();
}

bool InlineValueField::showsHoverOutline() const noexcept { return hover_->isOn(); }

void InlineValueField::hoverChanged() { hover_->setOn(pointerOver_ || rowHovered_); }

void InlineValueField::paintEvent(QPaintEvent*)
{
    // The line edit's text colours follow the appearance.
    QPalette palette = edit_->palette();
    const QColor text = resolve(P::text1, *this);
    const QColor placeholder = resolve(P::text3, *this);
    if (palette.color(QPalette::Text) != text || palette.color(QPalette::PlaceholderText) != placeholder) {
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::PlaceholderText, placeholder);
        edit_->setPalette(palette);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double focus = focus_->level();
    const double hover = hover_->level();
    const QRectF bounds(rect());
    if (focus > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(resolve(P::sunken, *this), focus));
        painter.drawRoundedRect(bounds, 5, 5);
    }
    // Drawn inside the shape: 2 points of focus ring, else 1 point of hairline while hovered. The
    // ring fades over the hairline, so leaving the field with the pointer on it fades the ring out
    // where it stood instead of putting the hairline in its place at once.
    const auto stroke = [&painter, &bounds](const QColor& colour, double width) {
        painter.setPen(QPen(colour, width));
        painter.setBrush(Qt::NoBrush);
        const double inset = width / 2;
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), 5 - inset, 5 - inset);
    };
    if (const double hairline = hover * (1 - focus); hairline > 0) stroke(withOpacity(resolve(P::lineSoft, *this), hairline), 1);
    if (focus > 0) stroke(withOpacity(resolve(P::focus, *this), focus), 2);
}

} // namespace kestrove::app
