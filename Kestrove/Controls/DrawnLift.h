#pragma once

// A view drawn a fraction of a point above its place, without moving it in its layout: a hover's
// lift that rises frame by frame on its curve, where moving the widget could only take a whole
// point at once, and laying it out again would cost a pass each frame.
//
// A widget takes one effect at a time, and any effect put on it takes the place of the one before.
// The lift belongs to the view, not to an effect: the view's face (below) is drawn lifted by an
// effect of its own, which nothing else takes, whatever effect the view is given meanwhile.

#include <QGraphicsEffect>
#include <QWidget>

#include <functional>

class QPainter;
class QPixmap;
class QPointF;
class QRectF;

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

// What a lifted view draws and holds, in a widget of its own over the whole view: an effect put on
// the view from outside (an opacity, a drop shadow, a fade) draws the face lifted within it, and
// comes and goes without touching the lift. The view lays its parts out in the face and draws
// itself through `paint`, in the face's coordinates, which are its own.
class LiftFace final : public QWidget {
public:
    LiftFace(QWidget& view, std::function<void(QPainter&)> paint);

    // The face of `view`; none without one, which nothing lifts.
    static LiftFace* of(const QWidget& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> paint_;
};

// Draws `view`'s face and what it holds `lift` points higher; 0 leaves it drawn in its place.
void setDrawnLift(QWidget& view, double lift);
// How far `view` is drawn lifted now.
double drawnLift(const QWidget& view);
// Whether `view` is drawn through no effect: one may give it an effect of its own.
bool drawnPlain(const QWidget& view);
// Ends the effect `view` is drawn through; its face is drawn lifted on, as its lift has it.
void dropEffect(QWidget& view);
// A picture of `view` and what it holds at rest, neither lifted nor drawn through its effect.
QPixmap restingPicture(QWidget& view);

// Draws `picture` with its top left at `at`, sampled between pixels: Qt's raster engine rounds a
// picture moved only by a translation to whole pixels, so a place of 0.4 points would show at 0.
void drawBetweenPixels(QPainter& painter, const QPointF& at, const QPixmap& picture);
// The same, `picture` filling `target`.
void drawBetweenPixels(QPainter& painter, const QRectF& target, const QPixmap& picture);

} // namespace kestrove::app
