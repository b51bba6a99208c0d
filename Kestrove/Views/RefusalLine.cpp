#include "Kestrove/Views/RefusalLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Platform/Announcements.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrove::app {

RefusalLine::RefusalLine(const std::string& message, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QFont font = systemFont(12);
    symbol_ = new SymbolView("exclamationmark.octagon", 12, Tokens::Palette::error, this);
    symbol_->setWeight(1.15);
    // The glyph sits on the first line: a column that lifts it to that line's height.
    auto* symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, 0, 0, 0);
    const QFontMetricsF metrics(font);
    const int lift = std::max(0, static_cast<int>(std::lround((metrics.height() - 12) / 2)));
    symbolColumn->addSpacing(lift);
    symbolColumn->addWidget(symbol_);
    symbolColumn->addStretch(1);
    row->addLayout(symbolColumn);
    message_ = new ThemedLabel(qt(message), Tokens::Palette::error, this);
    message_->setObjectName(QStringLiteral("refusalMessage"));
    message_->setFont(font);
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(message_, 1, Qt::AlignTop);
}

void RefusalLine::setMessage(const std::string& message)
{
    const QString text = qt(message);
    const bool changed = text != message_->text();
    message_->setText(text);
    if (changed && isVisible()) tellMessage();
}

void RefusalLine::setVisible(bool visible)
{
    // Only a line that comes onto a screen already shown: a page that opens with a refusal standing
    // reads it in its place.
    const bool comesOnScreen = visible && !isVisible() && parentWidget() && parentWidget()->isVisible();
    QWidget::setVisible(visible);
    if (comesOnScreen) tellMessage();
}

void RefusalLine::tellMessage()
{
    if (telling_) return;
    telling_ = true;
    // Told once the caller's turn is over, after it has put the focus back on the field concerned:
    // a screen reader reads the field, then the refusal, where a focus moving after the words cut
    // them off.
    QMetaObject::invokeMethod(
        this,
        [this] {
            telling_ = false;
            if (isVisible()) announce(this, message_->text());
        },
        Qt::QueuedConnection);
}

QString RefusalLine::message() const
{
    return message_->text();
}

} // namespace kestrove::app
