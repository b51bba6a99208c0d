#pragma once

// A view drawn a fraction of a point above its place, without moving it in its layout: a hover's
// lift that rises frame by frame on its curve, where moving the widget could only take a whole
// point at once, and laying it out again would cost a pass each frame.
//
// A widget takes one effect at a time. The lift belongs to the view, not to an effect: an effect
// that draws the view meanwhile (a fade, a glide) draws it lifted too, and once that effect ends
// the view goes on drawn lifted.

#include <QGraphicsEffect>

class QPainter;
class QPixmap;
class QPointF;
class QRectF;
class QWidget;

namespace kestrove::app {

// An effect that draws its view (its parent) as that view's lift has it, whatever else it draws.
class LiftingEffect : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    // The view's lift changed: repaints where it was and is.
    void liftChanged();

protected:
    // How far the view is drawn lifted now.
    double lift() const;
    // `bounds` taking in where the lift draws them.
    QRectF lifted(const QRectF& bounds) const;
    QRectF boundingRectFor(const QRectF& rect) const override { return lifted(rect); }
    // Draws `picture`, whose top left stands at `at` at rest, lifted and between pixels.
    void drawLifted(QPainter& painter, const QPointF& at, const QPixmap& picture) const;
};

// Draws `view` and what it holds `lift` points higher; 0 leaves it a plain view. False while it is
// drawn through an effect that knows no lift (an opacity, a drop shadow): it is drawn lifted again
// once `dropEffect` ends that one.
bool setDrawnLift(QWidget& view, double lift);
// How far `view` is drawn lifted now.
double drawnLift(const QWidget& view);
// Whether `view` is drawn through no effect but its lift's: one may give it an effect of its own.
bool drawnPlain(const QWidget& view);
// Ends the effect `view` is drawn through; it is drawn lifted on, as its lift has it.
void dropEffect(QWidget& view);

// Draws `picture` with its top left at `at`, sampled between pixels: Qt's raster engine rounds a
// picture moved only by a translation to whole pixels, so a place of 0.4 points would show at 0.
void drawBetweenPixels(QPainter& painter, const QPointF& at, const QPixmap& picture);
// The same, `picture` filling `target`.
void drawBetweenPixels(QPainter& painter, const QRectF& target, const QPixmap& picture);

} // namespace kestrove::app
