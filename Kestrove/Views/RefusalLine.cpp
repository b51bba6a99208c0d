#include "Kestrove/Views/RefusalLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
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
    message_->setText(qt(message));
}

QString RefusalLine::message() const
{
    return message_->text();
}

} // namespace kestrove::app
