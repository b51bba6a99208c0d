/*
 * Draws a clickable card with a dashed circle and a count at the left and a link with an arrow at
 * the right, and runs the given callback on a click. setCount() keeps the count's words as the
 * button's text, which sizeHint() measures and paintEvent() shortens to fit. Both add up the same
 * insets and gaps, so a change to one sum has to be made in the other. Painting takes its colours
 * from fade().current(), not straight from lookNow().
 */
#include "Kestrove/Knowledge/ProposalsWaitingLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

// Measuring and painting both ask these two helpers for their fonts. A font set in one place only
// would make the measured widths disagree with the drawn words.
QFont waitingFont() { return systemFont(13); }
QFont linkFont() { return systemFont(13, QFont::Medium); }

} // namespace

ProposalsWaitingLine::ProposalsWaitingLine(int count, std::function<void()> open, QWidget* parent)
    : ControlButton(parent)
{
    setObjectName(QStringLiteral("proposalsWaitingLine"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCount(count);
    // The callback is moved into the handler and lives as long as the connection. An empty one is
    // allowed: the click then does nothing.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
    followState();
}

// The new words can be wider or narrower, so the layout is told to ask for the size again as well
// as to repaint. The accessible name joins the count and the link's words with a full stop, since
// both are painted rather than being child widgets.
void ProposalsWaitingLine::setCount(int count)
{
    count_ = count;
    waiting_ = K::proposalsWaiting(count);
    setText(qt(waiting_));
    setAccessibleName(qt(waiting_ + ". " + std::string(K::reviewInWaitingOnYou)));
    updateGeometry();
    update();
}

ControlLook ProposalsWaitingLine::lookNow() const
{
    ControlLook look;
    look.fill = hovered() ? P::raised : P::surface;
    look.border = P::line;
    // This ink reaches only the link and its arrow; the circle and the count are painted in fixed
    // colours.
    look.ink = hovered() ? P::text1 : P::text2;
    return look;
}

// Words, space and arrow together: link words 120 wide give 120 + 6 + 10 = 136.
double ProposalsWaitingLine::linkWidth() const
{
    return QFontMetricsF(linkFont()).horizontalAdvance(qt(K::reviewInWaitingOnYou)) + linkSpacing + arrowSize;
}

QSize ProposalsWaitingLine::sizeHint() const
{
    const QFontMetricsF metrics(waitingFont());
    // The same 12 + 2 * 12 = 36 is taken off in paintEvent(). With a count 150 wide and a link
    // part of 136, the width is 28 + 13 + 12 + 150 + 36 + 136 = 375, at which painting has exactly
    // 150 left for the count.
    const double gap = minimumGap + 2 * spacing;
    const double width = sideInset * 2 + iconSize + spacing + metrics.horizontalAdvance(text()) + gap + linkWidth();
    const double line = std::max({metrics.height(), QFontMetricsF(linkFont()).height(), iconSize});
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(line + verticalInset * 2))};
}

QSize ProposalsWaitingLine::minimumSizeHint() const
{
    // The count may shorten; the way there stays whole.
    const QSize ideal = sizeHint();
    // The ideal width without the count's words. At this width the room worked out in paintEvent()
    // is 0.
    const double width = sideInset * 2 + iconSize + spacing + minimumGap + 2 * spacing + linkWidth();
    return {static_cast<int>(std::ceil(width)), ideal.height()};
}

void ProposalsWaitingLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ControlLook& shown = fade().current();
    paintRoundedBody(painter, QRectF(rect()), radius, *this, shown.fill, shown.border, 1);

    const double middle = height() / 2.0;
    double x = sideInset;
    drawSymbol(painter, "circle.dashed", QRectF(x, middle - iconSize / 2, iconSize, iconSize),
               resolve(P::text2, *this), 1.15);
    x += iconSize + spacing;

    // The way there sits at the trailing edge; the count takes what is left before it.
    const QColor linkInk = resolve(shown.ink, *this);
    // Laid out from the right edge inwards. At width 375 with link words 120 wide, the arrow
    // starts at 375 - 14 - 10 = 351 and the words at 351 - 6 - 120 = 225.
    const double arrowLeft = width() - sideInset - arrowSize;
    drawSymbol(painter, "arrow.right", QRectF(arrowLeft, middle - arrowSize / 2, arrowSize, arrowSize), linkInk,
               1.3);
    const QFontMetricsF linkMetrics(linkFont());
    const QString link = qt(K::reviewInWaitingOnYou);
    const double linkLeft = arrowLeft - linkSpacing - linkMetrics.horizontalAdvance(link);
    painter.setFont(linkFont());
    painter.setPen(linkInk);
    painter.drawText(QRectF(linkLeft, 0, arrowLeft - linkLeft, height()), Qt::AlignLeft | Qt::AlignVCenter, link);

    const QFontMetricsF metrics(waitingFont());
    // Held at 0 for a line narrower than its minimum, where the difference would be negative.
    const double room = std::max(0.0, linkLeft - minimumGap - 2 * spacing - x);
    painter.setFont(waitingFont());
    painter.setPen(resolve(P::text1, *this));
    // The rectangle is one unit wider than the width the text was elided to, which leaves slack
    // for fractional glyph widths.
    painter.drawText(QRectF(x, 0, room + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, room));
    paintShownFocusMark(painter);
}

} // namespace kestrove::app
