#include "Kestrove/History/QuietLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

namespace kestrove::app {

QuietLine::QuietLine(std::string text, QWidget* parent) : QWidget(parent), text_(std::move(text))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* symbol = new SymbolView("circle.dashed", 12, Tokens::Palette::text3, this);
    label_ = new ThemedLabel(qt(text_), Tokens::Palette::text3, this);
    label_->setFont(systemFont(12.5));
    label_->setWordWrap(true);
    // The symbol sits on the first line of the text, not in the middle of a wrapped block.
    row->addWidget(symbol, 0, Qt::AlignTop);
    row->addWidget(label_, 1);
    symbol->setContentsMargins(0, 2, 0, 0);
    setAccessibleName(qt(text_));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

void QuietLine::setText(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    label_->setText(qt(text_));
    setAccessibleName(qt(text_));
}

} // namespace kestrove::app
