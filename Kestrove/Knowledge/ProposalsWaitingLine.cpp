#include "Kestrove/Knowledge/ProposalsWaitingLine.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

QFont waitingFont() { return systemFont(13); }
QFont linkFont() { return systemFont(13, QFont::Medium); }

} // namespace

ProposalsWaitingLine::ProposalsWaitingLine(int count, std::function<void()> open, QWidget* parent)
    : QAbstractButton(parent), waiting_(K::proposalsWaiting(count))
{
    setObjectName(QStringLiteral("proposalsWaitingLine"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(qt(waiting_));
    setAccessibleName(qt(waiting_ + ". " + std::string(K::reviewInWaitingOnYou)));
    fade_ = new HoverFade(this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

double ProposalsWaitingLine::hoverLevel() const noexcept { return fade_->level(); }

double ProposalsWaitingLine::linkWidth() const
{
    return QFontMetricsF(linkFont()).horizontalAdvance(qt(K::reviewInWaitingOnYou)) + linkSpacing + arrowSize;
}

QSize ProposalsWaitingLine::sizeHint() const
{
    const QFontMetricsF metrics(waitingFont());
    const double gap = minimumGap + 2 * spacing;
    const double width = sideInset * 2 + iconSize + spacing + metrics.horizontalAdvance(text()) + gap + linkWidth();
    const double line = std::max({metrics.height(), QFontMetricsF(linkFont()).height(), iconSize});
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(line + verticalInset * 2))};
}

QSize ProposalsWaitingLine::minimumSizeHint() const
{
    // The count may shorten; the way there stays whole.
    const QSize ideal = sizeHint();
    const double width = sideInset * 2 + iconSize + spacing + minimumGap + 2 * spacing + linkWidth();
    return {static_cast<int>(std::ceil(width)), ideal.height()};
}

void ProposalsWaitingLine::setHovered(bool hovered)
{
    if (hovered == hovered_) return;
    hovered_ = hovered;
    fade_->setOn(hovered);
}

void ProposalsWaitingLine::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void ProposalsWaitingLine::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

bool ProposalsWaitingLine::hitButton(const QPoint& pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    return shape.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void ProposalsWaitingLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double level = fade_->level();
    paintRoundedBody(painter, QRectF(rect()), radius, *this, mix(P::surface, P::raised, level), P::line, 1);

    const double middle = height() / 2.0;
    double x = sideInset;
    drawSymbol(painter, "circle.dashed", QRectF(x, middle - iconSize / 2, iconSize, iconSize),
               resolve(P::text2, *this), 1.15);
    x += iconSize + spacing;

    // The way there sits at the trailing edge; the count takes what is left before it.
    const QColor linkInk = resolve(mix(P::text2, P::text1, level), *this);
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
    const double room = std::max(0.0, linkLeft - minimumGap - 2 * spacing - x);
    painter.setFont(waitingFont());
    painter.setPen(resolve(P::text1, *this));
    painter.drawText(QRectF(x, 0, room + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, room));
}

} // namespace kestrove::app
