#include "Kestrove/History/QuietLine.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/DashedCircle.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>

namespace kestrove::app {

QuietLine::QuietLine(std::string text, Mark mark, QWidget* parent) : QWidget(parent), text_(std::move(text))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new ThemedLabel(qt(text_), Tokens::Palette::text3, this);
    label_->setFont(systemFont(12.5));
    label_->setWordWrap(true);
    if (mark == Mark::ring) {
        row->setSpacing(12);
        // An 11-point ring centred in a column as wide as a step header's mark.
        auto* ring = new DashedCircle({11, 1.5, 2.5, 2.0, Tokens::Palette::lineStrong}, QSize(22, 18), this);
        ring->setObjectName(QStringLiteral("quietRing"));
        row->addWidget(ring, 0, Qt::AlignVCenter);
        row->addWidget(label_, 1, Qt::AlignVCenter);
    } else {
        row->setSpacing(8);
        auto* symbol = new SymbolView("circle.dashed", 12, Tokens::Palette::text3, this);
        // The symbol sits on the first line of the text, not in the middle of a wrapped block.
        row->addWidget(symbol, 0, Qt::AlignTop);
        row->addWidget(label_, 1);
        symbol->setContentsMargins(0, 2, 0, 0);
    }
    setAccessibleName(qt(text_));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
}

void QuietLine::setText(std::string text, const Animation* words)
{
    if (text == text_) return;
    text_ = std::move(text);
    showText(*label_, qt(text_), words);
    setAccessibleName(qt(text_));
}

} // namespace kestrove::app
