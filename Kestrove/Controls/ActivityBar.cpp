/*
 * Paints a faint rounded track and a stronger segment whose place follows from one phase between 0
 * and 1. A looping animation writes the phase and asks for a repaint, and painting turns the phase
 * into a position. Showing the widget starts the animation and hiding it stops it, so a hidden bar
 * asks for no repaints.
 */
#include "Kestrove/Controls/ActivityBar.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

// The segment's share of the track, and one sweep's length.
constexpr double segmentShare = 0.3;
constexpr int sweepMs = 1400;
constexpr double trackOpacity = 0.18;

} // namespace

ActivityBar::ActivityBar(ThemedColor tint, QWidget* parent) : QWidget(parent), tint_(tint)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(std::ceil(thickness)));
    sweep_ = new QVariantAnimation(this);
    sweep_->setStartValue(0.0);
    sweep_->setEndValue(1.0);
    sweep_->setDuration(sweepMs);
    sweep_->setEasingCurve(QEasingCurve::InOutSine);
    // A loop count of -1 repeats until hideEvent stops it.
    sweep_->setLoopCount(-1);
    connect(sweep_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toDouble();
        update();
    });
    // The words beside it say that work goes on.
    AccessibleActions::on(*this).hidden();
}

QSize ActivityBar::sizeHint() const { return {120, static_cast<int>(std::ceil(thickness))}; }

bool ActivityBar::sweeping() const { return sweep_->state() == QAbstractAnimation::Running; }

void ActivityBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sweep_->start();
}

void ActivityBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    sweep_->stop();
}

void ActivityBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, (height() - thickness) / 2, width(), thickness);
    const double radius = thickness / 2;
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, radius, radius);
    QColor tint = resolve(tint_, *this);
    QColor faint = tint;
    // Scales the tint's own alpha, so a tint at 0.5 gives a track at 0.09.
    faint.setAlphaF(tint.alphaF() * trackOpacity);
    painter.fillPath(trackShape, faint);

    // The segment enters from the leading edge and leaves past the trailing one, cut by the track.
    const double segment = track.width() * segmentShare;
    // On a track 100 wide the segment is 30: phase 0 puts its start at -30, 0.5 at 35 and 1 at
    // 100. It is out of sight at both ends, which hides the jump from 1 back to 0.
    const double start = -segment + phase_ * (track.width() + segment);
    const QRectF moving(std::max(track.left(), start), track.top(),
                        std::min(track.right(), start + segment) - std::max(track.left(), start), thickness);
    if (moving.width() <= 0) return;
    // A narrow slice at either end has corners of its own, so the track's shape cuts it to the
    // rounded end.
    painter.setClipPath(trackShape);
    QPainterPath segmentShape;
    segmentShape.addRoundedRect(moving, radius, radius);
    painter.fillPath(segmentShape, tint);
}

} // namespace kestrove::app
