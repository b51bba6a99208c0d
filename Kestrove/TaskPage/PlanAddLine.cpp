/*
 * Lays out a symbol beside a frameless line edit and hands the typed text to a callback on Return.
 * An event filter on the field reports its focus changes to the TextEntryMark, and showing or
 * hiding the line brings that mark up to date as well. Colours are checked again on each show and
 * paint, so the field follows a change of appearance without a signal for it.
 */
#include "Kestrove/TaskPage/PlanAddLine.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

namespace kestrove::app {

// field_ is declared before mark_, so it already exists when mark_ is built on it; keep that order
// in the class.
PlanAddLine::PlanAddLine(std::string symbol, std::string placeholder, bool autofocus,
                         std::function<bool(std::string)> onSubmit, QWidget* parent)
    : QWidget(parent), field_(new QLineEdit(this)), mark_(*field_), submit_(std::move(onSubmit)), autofocus_(autofocus)
{
    setObjectName(QStringLiteral("planAddLine"));
    setFixedHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    auto* glyph = new SymbolView(std::move(symbol), 11, Tokens::Palette::text3, this);
    glyph->setWeight(1.3);
    // The field starts 36 pixels from the left edge: 8 of margin, 18 for the symbol and 10 of
    // spacing.
    glyph->setFixedWidth(18);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    field_->setFrame(false);
    field_->setFont(systemFont(13));
    setFieldPrompt(*field_, qt(placeholder));
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    field_->installEventFilter(this);
    row->addWidget(field_, 1);
    connect(field_, &QLineEdit::returnPressed, this, [this] { submit(); });
}

void PlanAddLine::setPlaceholder(const std::string& placeholder) { setFieldPrompt(*field_, qt(placeholder)); }

void PlanAddLine::submit()
{
    // The text goes only when the callback returns true; a refusal, or no callback, leaves it for
    // the user to correct.
    if (submit_ && submit_(field_->text().toStdString())) field_->clear();
}

bool PlanAddLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        mark_.update(event->type() == QEvent::FocusIn);
    // The event is only observed: the base class's answer lets it go on to the field.
    return QWidget::eventFilter(watched, event);
}

void PlanAddLine::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followAppearance();
    mark_.update(field_->hasFocus());
    // The flag is cleared first, so only the first show takes the keyboard and a later one leaves
    // focus where it is.
    if (autofocus_) {
        autofocus_ = false;
        field_->setFocus(Qt::OtherFocusReason);
    }
}

void PlanAddLine::paintEvent(QPaintEvent* event)
{
    followAppearance();
    QWidget::paintEvent(event);
}

void PlanAddLine::followAppearance()
{
    QPalette palette = field_->palette();
    const QColor text = resolve(Tokens::Palette::text1, *this);
    const QColor placeholder = resolve(Tokens::Palette::text3, *this);
    // Setting a palette asks for another repaint, so stopping here when all three colours match
    // keeps paintEvent from repainting endlessly.
    if (palette.color(QPalette::Text) == text && palette.color(QPalette::PlaceholderText) == placeholder &&
        palette.color(QPalette::Base) == QColor(Qt::transparent))
        return;
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
}

void PlanAddLine::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden line must not stay marked as being typed in.
    mark_.disappeared();
}

} // namespace kestrove::app
