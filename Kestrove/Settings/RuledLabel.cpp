/*
 * Lays out a capitals label with an optional widget at the row's end and paints a rule beneath
 * them. The rule isn't a widget: the layout leaves blank room under the row, and paintEvent fills
 * part of it.
 */
#include "Kestrove/Settings/RuledLabel.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QPainter>

namespace kestrove::app {

namespace P = Tokens::Palette;

QFont ruledLabelFont() { return spacedBrandFont(BrandFace::medium, 11, 2.42); }

RuledLabel::RuledLabel(std::string text, bool heavy, QWidget* trailing, QWidget* parent)
    : QWidget(parent), heavy_(heavy)
{
    setObjectName(QStringLiteral("ruledLabel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The rule is painted under the row, in the room the bottom margin leaves.
    column->setSpacing(0);

    row_ = new QWidget(this);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    text_ = new ThemedLabel(QString(), P::text1, row_);
    text_->setFont(ruledLabelFont());
    setText(text);
    readAsHeading(*text_);
    row->addWidget(text_, 0, Qt::AlignBaseline);
    row->addStretch(1);
    column->addWidget(row_);
    // A gap of 10, then 2 for the thicker rule. The hairline uses 1 of the 2, so the height is the
    // same for both.
    column->addSpacing(10 + 2);
    setTrailing(trailing);
}

void RuledLabel::setText(const std::string& text)
{
    setCapitalsText(*text_, text);
}

void RuledLabel::setTrailing(QWidget* trailing)
{
    if (trailing_ == trailing) return;
    // The guarded pointer is null if the old widget was already destroyed, and deleting null does
    // nothing.
    delete trailing_;
    trailing_ = trailing;
    if (!trailing) return;
    trailing->setParent(row_);
    static_cast<QHBoxLayout*>(row_->layout())->addWidget(trailing, 0, Qt::AlignBaseline);
    // Changing a widget's parent hides it, so it must be shown again.
    trailing->show();
}

void RuledLabel::setHeavy(bool heavy)
{
    if (heavy_ == heavy) return;
    heavy_ = heavy;
    // Repainting is enough, as the weight doesn't alter the layout.
    update();
}

void RuledLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // bottom() is the last line inside the row. For a row 20 high it is 19, so the rule starts at
    // 19 + 1 + 10 = 30.
    const int top = row_->geometry().bottom() + 1 + 10;
    painter.fillRect(QRect(0, top, width(), ruleHeight()), resolve(heavy_ ? P::text1 : P::line, *this));
}

RuledLabelNote::RuledLabelNote(const std::string& text, QWidget* parent)
    : ThemedLabel(QString(), P::text3, parent)
{
    setObjectName(QStringLiteral("ruledLabelNote"));
    setFont(ruledLabelFont());
    setCapitalsText(*this, text);
}

} // namespace kestrove::app
