#pragma once

// A view drawn a fraction of a point above its place, without moving it in its layout: a hover's
// lift that rises frame by frame on its curve, where moving the widget could only take a whole
// point at once, and laying it out again would cost a pass each frame.

class QPainter;
class QPixmap;
class QPointF;
class QWidget;

namespace kestrove::app {

// Draws `view` and what it holds `lift` points higher; 0 leaves it a plain view. A view already
// drawn through another effect (a fade, a glide) is left as it is: false.
bool setDrawnLift(QWidget& view, double lift);
// How far `view` is drawn lifted now.
double drawnLift(const QWidget& view);

// Draws `picture` with its top left at `at`, sampled between pixels: Qt's raster engine rounds a
// picture moved only by a translation to whole pixels, so a place of 0.4 points would show at 0.
void drawBetweenPixels(QPainter& painter, const QPointF& at, const QPixmap& picture);

} // namespace kestrove::app
