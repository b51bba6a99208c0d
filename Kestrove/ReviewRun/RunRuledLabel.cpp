/*
 * Lays a label and an optional trailing widget in one row and paints a line in the gap between
 * them. The paint reads the geometry the layout gave the two, so no position is stored.
 */
#include "Kestrove/ReviewRun/RunRuledLabel.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrove::app {

RunRuledLabel::RunRuledLabel(std::string text, bool heavy, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    label_ = new ThemedLabel(QString(), heavy ? Tokens::Palette::text1 : Tokens::Palette::text3, this);
    QFont font = systemFont(11, heavy ? QFont::Bold : QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.66);
    label_->setFont(font);
    setCapitalsText(*label_, text);
    readAsHeading(*label_);
    row->addWidget(label_);
    row->addStretch(1);
    setFixedHeight(20);
}

QString RunRuledLabel::text() const { return label_->accessibleName(); }

void RunRuledLabel::setTrailing(QWidget* trailing)
{
    // Deleting the former note also takes it out of the layout; null then lets the rule run to the
    // edge.
    delete trailing_;
    trailing_ = trailing;
    if (trailing_) static_cast<QHBoxLayout*>(layout())->addWidget(trailing_);
    update();
}

void RunRuledLabel::paintEvent(QPaintEvent*)
{
    // The rule runs from the label to the trailing note (or the edge).
    const double start = label_->geometry().right() + 10;
    // With the label's right() at 99 and a note starting at 300, the rule runs from 109 to 290;
    // without a note it ends at the widget's width. No gap left means no rule.
    const double end = trailing_ ? trailing_->geometry().left() - 10 : width();
    if (end <= start) return;
    QPainter painter(this);
    const double y = label_->geometry().center().y() + 0.5;
    painter.fillRect(QRectF(start, y, end - start, 1), resolve(Tokens::Palette::line, *this));
}

} // namespace kestrove::app
