/*
 * Lays out one settings row: a label of fixed width and a column that the caller fills through
 * `control()`. `setLead` and `setPadding` run at the end of the constructor, once the label and
 * the layout they change exist, and can be called again to reshape a row already on screen.
 */
#include "Kestrove/ClientPortal/BrandRow.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

BrandRow::BrandRow(const std::string& label, bool first, int lead, RowPadding padding, int spacing, QWidget* parent)
    : QWidget(parent), first_(first)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    label_ = new ThemedLabel(qt(label), P::text2, this);
    label_->setObjectName(QStringLiteral("brandRowLabel"));
    label_->setFont(systemFont(13));
    label_->setFixedWidth(120);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setElided(true);
    row->addWidget(label_, 0, Qt::AlignTop);
    // A lead the row takes anew (the logo's, shorter than the drop zone's) follows the row's curve,
    // so its label glides to its new middle with the control beside it.
    LayoutMotion::setSizeFollows(*label_);
    control_ = new QVBoxLayout;
    control_->setContentsMargins(0, 0, 0, 0);
    control_->setSpacing(spacing);
    control_->setAlignment(Qt::AlignTop);
    row->addLayout(control_, 1);
    setLead(lead);
    setPadding(padding);
}

void BrandRow::setPadding(RowPadding padding)
{
    padding_ = padding;
    // Qt's margins are whole numbers, so each side is rounded, with halves going up: 10.5 becomes
    // 11. `padding_` keeps the unrounded values.
    layout()->setContentsMargins(16, static_cast<int>(std::lround(padding.top)), 16,
                                 static_cast<int>(std::lround(padding.bottom)));
}

void BrandRow::setLead(int lead)
{
    // The label centres its text vertically, so its height places the words: a lead of 40 puts
    // their middle 20 below the label's top.
    label_->setFixedHeight(lead);
}

void BrandRow::paintEvent(QPaintEvent*)
{
    if (first_) return;
    QPainter painter(this);
    // Painted over the row's own top pixel, so the line takes no room in the layout.
    painter.fillRect(QRect(0, 0, width(), 1), resolve(P::line, *this));
}

ThemedLabel* helpLabel(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text3, parent);
    label->setObjectName(QStringLiteral("help"));
    label->setFont(systemFont(12));
    label->setWordWrap(true);
    return label;
}

} // namespace kestrove::app
