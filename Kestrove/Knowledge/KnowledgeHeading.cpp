/*
 * Lays out a section heading as one row of title, count and optional note, and paints a hairline
 * in the margin kept below it. The constructor builds everything once; afterwards just the count
 * changes, through setCount. tellName joins title, count and note into the row's spoken name and
 * has to run after each change of countValue_. paintEvent also records that the heading has been
 * seen, which setCount uses to choose between a fade and a plain change.
 */
#include "Kestrove/Knowledge/KnowledgeHeading.h"

#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

// The members take copies of text and note, because the parameters are still read in the body.
KnowledgeHeading::KnowledgeHeading(std::string text, int count, std::optional<std::string> note, QWidget* parent)
    : QWidget(parent), text_(text), noteText_(note), countValue_(count)
{
    setObjectName(QStringLiteral("knowledgeHeading"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    // The hairline is painted in the gap kept for it under the row.
    column->setContentsMargins(0, 0, 0, spacing + 1 + spaceBelow);
    column->setSpacing(0);

    row_ = new QWidget(this);
    row_->setObjectName(QStringLiteral("knowledgeHeadingRow"));
    row_->setMinimumHeight(rowHeight);
    auto* across = new QHBoxLayout(row_);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(rowSpacing);
    auto* title = new ThemedLabel(QString(), P::text1, row_);
    // The label gets the capitals form, while text_ keeps the words as given for the spoken name.
    setCapitalsText(*title, text);
    title->setObjectName(QStringLiteral("knowledgeHeadingText"));
    title->setFont(spacedBrandFont(BrandFace::medium, 11, letterSpacing));
    across->addWidget(title, 0, Qt::AlignVCenter);
    auto* counted = new ThemedLabel(QString::number(count), P::text3, row_);
    counted->setObjectName(QStringLiteral("knowledgeHeadingCount"));
    counted->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    count_ = counted;
    across->addWidget(counted, 0, Qt::AlignVCenter);
    // Spacers take no layout spacing beside them: the spacer holds the gaps on both its sides.
    across->addItem(new QSpacerItem(noteGap + 2 * rowSpacing, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    // Without a note note_ stays null, and the spacer ends the row, keeping title and count at its
    // start.
    if (note) {
        auto* noted = new ThemedLabel(qt(*note), P::text3, row_);
        noted->setObjectName(QStringLiteral("knowledgeHeadingNote"));
        noted->setFont(systemFont(12));
        noted->setElided(true);
        note_ = noted;
        across->addWidget(noted, 0, Qt::AlignVCenter);
    }
    tellName();
    AccessibleActions::on(*row_).oneElement(QAccessible::Heading);
    column->addWidget(row_);
}

// An unchanged count starts no fade. Until the first paint there is no old number on screen to
// fade from, so the text is set directly.
void KnowledgeHeading::setCount(int count, const Animation& animation)
{
    if (count == countValue_) return;
    countValue_ = count;
    if (drawn_)
        crossFadeText(*count_, QString::number(count), animation);
    else
        count_->setText(QString::number(count));
    tellName();
}

// The text \"Rules\" with count 4 and note \"from calls\" is spoken as \"Rules 4, from calls\";
// without a note it ends after the number.
void KnowledgeHeading::tellName()
{
    std::string spoken = text_ + " " + std::to_string(countValue_);
    if (noteText_) spoken += ", " + *noteText_;
    row_->setAccessibleName(qt(spoken));
}

void KnowledgeHeading::paintEvent(QPaintEvent*)
{
    // Set on the first paint and not reset afterwards.
    drawn_ = true;
    QPainter painter(this);
    // QRect::bottom() is the last row of pixels inside, hence the + 1. A row 28 high at the top
    // has bottom 27, so the line is at 27 + 1 + 12 = 40; with its own pixel and the 4 below, the
    // heading is 45 high, which matches the bottom margin of 17 set in the constructor.
    const double y = row_->geometry().bottom() + 1 + spacing;
    painter.fillRect(QRectF(0, y, width(), 1), resolve(P::line, *this));
}

} // namespace kestrove::app
