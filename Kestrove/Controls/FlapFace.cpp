/*
 * Paints one split-flap tile in layers on the caller's painter. The shadow goes first, since
 * clipToTile cuts later drawing to the rounded box; halves and turned flaps follow, and
 * drawSeamAndEdge comes last because it switches clipping off. drawTurned reuses drawHalf under a
 * perspective transform, so flat and moving halves share one text layout.
 */
#include "Kestrove/Controls/FlapFace.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

QPainterPath rounded(const QRectF& box, double radius)
{
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

} // namespace

QTransform turnSeenInDepth(const QRectF& box, double degrees, double perspective)
{
    const QPointF axis = box.center();
    const double distance = std::max(box.width(), box.height()) / std::max(perspective, 0.01);
    const double radians = qDegreesToRadians(degrees);
    QTransform turn;
    turn.translate(axis.x(), axis.y());
    // The left factor applies first: a point is moved to the axis, turned, then moved back. For a
    // 13 by 18 box at perspective 0.3 the distance is 60, so at -90 degrees the top edge, 9 above
    // the axis, gets w = 1 - 9/60 = 0.85 and widens.
    turn = QTransform(1, 0, 0, 0, std::cos(radians), -std::sin(radians) / distance, 0, 0, 1) * turn;
    turn.translate(-axis.x(), -axis.y());
    return turn;
}

void FlapFace::drawShadow(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(box.translated(0, 1), radius), QColor(0, 0, 0, 89));
    painter.restore();
}

void FlapFace::clipToTile(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(rounded(box, radius), Qt::IntersectClip);
}

void FlapFace::drawHalf(QPainter& painter, const std::string& text, bool upper, const QColor& background) const
{
    const double half = box.height() / 2;
    const QRectF part(box.left(), upper ? box.top() : box.top() + half, box.width(), half);
    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    painter.fillRect(part, background);
    painter.setFont(font);
    painter.setPen(ink);
    // Centred in the whole box and cut only by the clip, so the two halves of a character meet at
    // the middle line.
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(text));
    painter.restore();
}

void FlapFace::drawTurned(QPainter& painter, const std::string& text, bool upper, double degrees, double perspective,
                          double darken) const
{
    painter.save();
    painter.setTransform(turnSeenInDepth(box, degrees, perspective), true);
    drawHalf(painter, text, upper, upper ? top : bottom);
    if (darken > 0) {
        const double half = box.height() / 2;
        const QRectF part(box.left(), upper ? box.top() : box.top() + half, box.width(), half);
        // Covers text and background alike, under the same turn; 0.18 gives alpha 45.
        painter.fillRect(part, QColor(0, 0, 0, static_cast<int>(std::clamp(darken, 0.0, 1.0) * 255)));
    }
    painter.restore();
}

void FlapFace::drawSeamAndEdge(QPainter& painter) const
{
    const QRectF bar(box.left(), box.center().y() - seamHeight / 2, box.width(), seamHeight);
    painter.fillRect(bar, seam);
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, edgeWidth));
    painter.setBrush(Qt::NoBrush);
    // Half the pen's width inwards keeps the stroke within the box.
    const double inset = edgeWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
}

} // namespace kestrove::app
