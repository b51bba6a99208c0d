/*
 * Draws one citation as a small button on a rounded wash and runs a callback when it is clicked.
 * The constructor turns the citation into its label, tooltip and spoken texts. sizeHint() and
 * paintEvent() measure with the same two fonts, quote mark and spacings, so a change to one has to
 * be made in the other or the label is cut short. The enter and leave events keep the hovered flag
 * that paintEvent() picks its colours by.
 */
#include "Kestrove/Knowledge/SourceCitation.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Knowledge/CitationChip.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

QFont citationMarkFont() { return systemFont(SourceCitation::markSize, QFont::DemiBold); }
QFont citationLabelFont() { return systemFont(12, QFont::Medium); }

} // namespace

// content_ is built from the member citation_, as the parameter has been moved from by then;
// citation_ must therefore stay declared before content_.
SourceCitation::SourceCitation(KnowledgeCitation citation, std::function<void()> open, QWidget* parent)
    : QAbstractButton(parent), citation_(std::move(citation)), content_(sourceCitationContent(citation_))
{
    new FocusMarkOver(*this, 6);
    setObjectName(QStringLiteral("sourceCitation"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLiteralText(*this, qt(content_.label));
    setToolTip(qt(content_.help));
    // The reference's mark is heard as its word, not as the character's name.
    setAccessibleDescription(qt(Copy::SourceReader::spokenReference(content_.help)));
    setAccessibleName(qt(content_.accessibleName));
    // An empty callback leaves a button that does nothing when clicked.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

QSize SourceCitation::sizeHint() const
{
    const double mark = QFontMetricsF(citationMarkFont()).horizontalAdvance(citationQuoteMark());
    const double label = QFontMetricsF(citationLabelFont()).horizontalAdvance(text());
    // Rounded up so that a fraction of a pixel does not elide the label: 16 + 7.2 + 6 + 60.5 =
    // 89.7 gives 90.
    return {static_cast<int>(std::ceil(padding * 2 + mark + spacing + label)), height};
}

void SourceCitation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), radius, *this, hovered_ ? P::pressed : P::lineSoft,
                     ControlPalette::clear, 0);
    painter.setPen(resolve(hovered_ ? P::text1 : P::text2, *this));
    double x = padding;
    const auto baselineOf = [](const QFontMetricsF& metrics) {
        // Centres the text's ascent and descent in the height: with 10 and 3, (22 + 10 - 3) / 2 =
        // 14.5.
        return (height + metrics.ascent() - metrics.descent()) / 2;
    };
    const QFontMetricsF markMetrics(citationMarkFont());
    painter.setFont(citationMarkFont());
    painter.drawText(QPointF(x, baselineOf(markMetrics)), citationQuoteMark());
    x += markMetrics.horizontalAdvance(citationQuoteMark()) + spacing;
    const QFontMetricsF labelMetrics(citationLabelFont());
    painter.setFont(citationLabelFont());
    // Never negative, even when the button is narrower than the mark and its padding.
    const double room = std::max(0.0, width() - padding - x);
    painter.drawText(QPointF(x, baselineOf(labelMetrics)), labelMetrics.elidedText(text(), Qt::ElideRight, room));
}

void SourceCitation::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void SourceCitation::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

} // namespace kestrove::app
