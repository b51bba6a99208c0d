/*
 * Builds one list row wholly in its constructor: the Deliverable is reduced to a face of ready
 * texts, which are laid out as a bullet beside a column of title line, optional description and
 * owner line. The row has no setter, so another Deliverable or route colour needs a new row.
 * Assistive tools get the face's one text for the whole row instead of its labels.
 */
#include "Kestrove/Brief/DeliverableRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

ThemedLabel* deliverableRowText(const std::string& text, QFont font, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

} // namespace

DeliverableRow::DeliverableRow(Deliverable deliverable, RouteColour route, QWidget* parent)
    : QWidget(parent), face_(deliverableRowFace(deliverable))
{
    setObjectName(QStringLiteral("deliverableRow"));
    setAccessibleName(qt(face_.accessibleText));
    // One element: its parts say nothing on their own.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 14, 0, 14);
    row->setSpacing(16);
    row->addWidget(new LineBullet(face_.letter, route, 28, this), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(0);
    title_ = deliverableRowText(face_.title, systemFont(15, QFont::DemiBold), P::text1, this);
    title_->setWordWrap(true);
    // The title takes the spare width and wraps in it, while the count keeps its own width at the
    // right.
    titleLine->addWidget(title_, 1, Qt::AlignTop);
    titleLine->addSpacing(12);
    count_ = deliverableRowText(face_.taskCount, systemFont(11, QFont::Normal, FontDesign::monospaced), P::text3, this);
    count_->setObjectName(QStringLiteral("deliverableTaskCount"));
    // On the title's first baseline.
    const int baselineGap = QFontMetrics(title_->font()).ascent() - QFontMetrics(count_->font()).ascent();
    // With ascents of 14 and 10 the count moves down by 4; the clamp keeps the margin from going
    // negative.
    count_->setContentsMargins(0, std::max(0, baselineGap), 0, 0);
    titleLine->addWidget(count_, 0, Qt::AlignTop);
    column->addLayout(titleLine);
    if (face_.description) {
        description_ = deliverableRowText(*face_.description, systemFont(14), P::text2, this);
        description_->setObjectName(QStringLiteral("deliverableDescription"));
        description_->setWordWrap(true);
        // 3 points between lines, as the row's text style has it.
        description_->setTextFormat(Qt::RichText);
        // The text is escaped before its newlines become break tags, or those tags would show as
        // text. It is also the last argument filled in, so a percent sign and digit in a
        // description stay as written. A line spacing of 17 gives lines of 20.
        description_->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                                  .arg(QFontMetrics(description_->font()).lineSpacing() + 3)
                                  .arg(qt(*face_.description).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
        column->addWidget(description_);
    }
    owner_ = deliverableRowText(face_.ownerLine, systemFont(12), P::text3, this);
    owner_->setObjectName(QStringLiteral("deliverableOwnerLine"));
    owner_->setContentsMargins(0, 2, 0, 0);
    column->addWidget(owner_);
    // A row given more height than its texts need keeps them together at the top.
    column->addStretch(1);
    row->addLayout(column, 1);
}

} // namespace kestrove::app
