#include "Kestrove/ClientPortal/FieldPlaceholder.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/DrawnPrompt.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kestrove::app {

FieldPlaceholder::FieldPlaceholder(QLineEdit& field, const std::string& text, ThemedColor colour)
    : ThemedLabel(qt(text), colour, &field), field_(&field)
{
    setObjectName(QStringLiteral("fieldPlaceholder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setElided(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Not heard itself, where it would sound like the field's value ("Name the client sees, Harbour
    // site"): the field tells it as its prompt. A field with no name of its own is named by it.
    promptDrawnOver(field, *this);
    if (const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&field);
        field.accessibleName().isEmpty() && (!read || read->text(QAccessible::Name).isEmpty()))
        field.setAccessibleName(qt(text));
    field.installEventFilter(this);
    QObject::connect(&field, &QLineEdit::textChanged, this, [this] { follow(); });
    follow();
}

void FieldPlaceholder::follow()
{
    setFont(field_->font());
    // Where QLineEdit itself starts its text: its contents, less the text margins, less its own
    // 2-point inner margin.
    QStyleOptionFrame option;
    option.initFrom(field_);
    option.lineWidth = field_->hasFrame() ? field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field_) : 0;
    const QRect contents = field_->style()->subElementRect(QStyle::SE_LineEditContents, &option, field_);
    setGeometry(contents.marginsRemoved(field_->textMargins()).adjusted(2, 0, -2, 0));
    setVisible(field_->text().isEmpty());
}

bool FieldPlaceholder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            follow();
            break;
        default:
            break;
        }
    }
    return ThemedLabel::eventFilter(watched, event);
}

FieldPlaceholder* fieldPlaceholder(QLineEdit& field, const std::string& text, ThemedColor colour)
{
    return new FieldPlaceholder(field, text, colour);
}

} // namespace kestrove::app
