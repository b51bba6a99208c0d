#pragma once

// The drawing shared by every split-flap tile: two halves on their backgrounds, turning flaps,
// the seam, the hairline edge and the hard shadow.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QTransform>

#include <string>

class QPainter;

namespace kestrove::app {

// A turn by `degrees` about the horizontal line through the middle of `box`, seen from a vanishing
// point `perspective` times nearer than the box's longer side is far (1 places the eye one side
// away): the edge that tips towards the viewer widens and the one that tips away narrows.
QTransform turnSeenInDepth(const QRectF& box, double degrees, double perspective);

struct FlapFace {
    QRectF box;
    double radius = 2;
    QFont font;
    QColor ink;
    QColor top;
    QColor bottom;
    QColor seam;
    // In points: one device pixel is 1 / the screen's scale.
    double seamHeight = 1;
    QColor edge;
    double edgeWidth = 0.5;

    // Black at 35 %, 1 point down, unblurred; drawn first.
    void drawShadow(QPainter& painter) const;
    // Everything after this is cut to the rounded tile.
    void clipToTile(QPainter& painter) const;
    // The upper or lower half of `text` over its background.
    void drawHalf(QPainter& painter, const std::string& text, bool upper, const QColor& background) const;
    // A half turned by `degrees` about the middle line, darkened by `darken` (0...1).
    void drawTurned(QPainter& painter, const std::string& text, bool upper, double degrees, double perspective,
                    double darken) const;
    void drawSeamAndEdge(QPainter& painter) const;
};

} // namespace kestrove::app
