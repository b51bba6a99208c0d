/*
 * Draws one citation as a capsule-shaped button and builds the tooltip and spoken name that go
 * with it. The constructor derives the button text, tooltip and accessible name from the citation
 * once, and nothing here changes the citation afterwards. The size hint and the painting measure
 * the same three texts in the same fonts with the same gaps, so the two must be changed together.
 * The enter and leave events keep the hover flag that the painting reads.
 */
#include "Kestrove/Knowledge/CitationChip.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

QFont chipMarkFont() { return systemFont(9, QFont::DemiBold); }
QFont citationReferenceFont() { return systemFont(10, QFont::DemiBold, FontDesign::monospaced); }
QFont citationTitleFont() { return systemFont(11); }

} // namespace

const QString& citationQuoteMark()
{
    static const QString mark = QStringLiteral("\u201C");
    return mark;
}

std::string citationChipHelp(const KnowledgeCitation& citation)
{
    // Presence decides, not emptiness: a locator that is present but empty still wins over the
    // title. With the quote "Ship it" and the locator "p. 4" the result is “Ship it” · p. 4.
    const std::string& where = citation.locator ? *citation.locator : citation.sourceTitle;
    if (!citation.quote) return where;
    return "\u201C" + *citation.quote + "\u201D \u00B7 " + where;
}

std::string citationChipAccessibleName(const KnowledgeCitation& citation)
{
    return "Source " + Copy::SourceReader::spokenReference(citation.reference) + ", " + citation.sourceTitle;
}

CitationChip::CitationChip(KnowledgeCitation citation, std::function<void()> open, QWidget* parent)
    : QAbstractButton(parent), citation_(std::move(citation))
{
    new FocusMarkOver(*this, 9);
    setObjectName(QStringLiteral("citationChip"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setLiteralText(*this, qt(citation_.sourceTitle));
    setToolTip(qt(citationChipHelp(citation_)));
    setAccessibleName(qt(citationChipAccessibleName(citation_)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The handler owns the moved-in action, and an empty one makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

QSize CitationChip::sizeHint() const
{
    const double mark = QFontMetricsF(chipMarkFont()).horizontalAdvance(citationQuoteMark());
    const double reference = QFontMetricsF(citationReferenceFont()).horizontalAdvance(qt(citation_.reference));
    const double title = QFontMetricsF(citationTitleFont()).horizontalAdvance(qt(citation_.sourceTitle));
    // Padding and gaps add 7 * 2 + 5 + 5 = 24. Texts of 5.2, 20.5 and 60.1 then make 109.8, which
    // is rounded up to 110; rounding down would leave the title too little room and cut it.
    const double width = padding * 2 + mark + spacing + reference + spacing + title;
    return {static_cast<int>(std::ceil(width)), height};
}

void CitationChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const bool lit = hovered_ && isEnabled();
    QPainterPath capsule;
    const QRectF body(rect());
    // Half the height as radius gives fully round ends, 10.5 at a height of 21.
    capsule.addRoundedRect(body, body.height() / 2, body.height() / 2);
    painter.fillPath(capsule, resolve(lit ? P::pressed : P::hover, *this));

    const QColor ink = resolve(lit ? P::text1 : P::text2, *this);
    painter.setPen(ink);
    double x = padding;
    // Draws at x and moves x past the text and one gap, so the order of the calls is the order on
    // screen. The baseline centres the text: ascent 10 and descent 3 give (21 + 10 - 3) / 2 = 14,
    // with 4 free above and below.
    const auto drawPart = [&](const QString& text, const QFont& font) {
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double baseline = (height + metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(x, baseline), text);
        x += metrics.horizontalAdvance(text) + spacing;
    };
    drawPart(citationQuoteMark(), chipMarkFont());
    drawPart(qt(citation_.reference), citationReferenceFont());
    // The title takes what is left and is cut at the end.
    painter.setFont(citationTitleFont());
    const QFontMetricsF metrics(citationTitleFont());
    // x already includes the gap after the reference. A chip squeezed narrower than its first
    // parts would give a negative room, hence the floor of zero.
    const double room = std::max(0.0, width() - padding - x);
    const double baseline = (height + metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(x, baseline), metrics.elidedText(qt(citation_.sourceTitle), Qt::ElideRight, room));
}

void CitationChip::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void CitationChip::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void CitationChip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The enabled state feeds both the opacity and the lit colours.
    if (event->type() == QEvent::EnabledChange) update();
}

} // namespace kestrove::app
