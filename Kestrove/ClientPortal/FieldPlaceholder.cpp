#include "Kestrove/ClientPortal/FieldPlaceholder.h"

#include "Kestrove/Platform/DrawnPrompt.h"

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
    // Heard with the field, as the placeholder Qt draws would be, not as a text of its own.
    promptDrawnBy(field, *this);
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
