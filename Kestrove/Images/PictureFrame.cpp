/*
 * Paints an image cropped to fill a rounded frame of fixed aspect, with a symbol in its place
 * after a failed load. `setPicture` swaps the content and drives `opacity_` and `mark_`, by
 * animation or at once, and `paintPicture` reads both on each repaint. The layout comes from
 * `pictureFrameGeometry` at every paint, so a resize leaves nothing stale.
 */
#include "Kestrove/Images/PictureFrame.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Design/Tokens.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>
#include <utility>

namespace kestrove::app {

// Fits the frame inside the offered size, centred, then scales the picture until it covers the
// frame. Offered 200 × 200 at aspect 2, the frame is 200 × 100 at (0, 50); a 400 × 100 picture
// keeps its size and starts at x = -100, so its sides are cut. An empty offer or an aspect of zero
// or less leaves both rectangles empty, and an empty picture leaves only its own empty.
PictureFrameGeometry pictureFrameGeometry(QSizeF offered, double aspect, QSizeF picture)
{
    PictureFrameGeometry geometry;
    if (offered.isEmpty() || aspect <= 0) return geometry;
    const QSizeF fitted = QSizeF(aspect, 1).scaled(offered, Qt::KeepAspectRatio);
    geometry.frame = QRectF((offered.width() - fitted.width()) / 2, (offered.height() - fitted.height()) / 2,
                            fitted.width(), fitted.height());
    if (picture.isEmpty()) return geometry;
    const QSizeF filled = picture.scaled(fitted, Qt::KeepAspectRatioByExpanding);
    // A picture narrower in shape than the frame overflows downwards and is aligned to the top, so
    // only its lower part is lost. A 100 × 200 picture in that 200 × 100 frame becomes 200 × 400,
    // starting at y = 50.
    const bool showsTop = picture.height() > 0 && aspect > picture.width() / picture.height();
    const double x = geometry.frame.center().x() - filled.width() / 2;
    const double y = showsTop ? geometry.frame.top() : geometry.frame.center().y() - filled.height() / 2;
    geometry.picture = QRectF(x, y, filled.width(), filled.height());
    return geometry;
}

// The first content appears without a fade. `mark_` is worked out from the members, since
// `picture` has been moved from by then, so `picture_` and `failed_` must be declared before it.
PictureFrame::PictureFrame(TaskImageCache::Picture picture, bool failed, double aspect, double radius,
                           QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)), failed_(failed), aspect_(aspect), radius_(radius),
      mark_(!picture_ && failed_ ? 1 : 0)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setToolTip(!picture_ && failed_ ? qt(Copy::Images::couldNotLoad) : QString());
}

void PictureFrame::setPicture(TaskImageCache::Picture picture, bool failed, bool animated)
{
    picture_ = std::move(picture);
    failed_ = failed;
    setToolTip(!picture_ && failed_ ? qt(Copy::Images::couldNotLoad) : QString());
    // The mark of a failed load comes and goes on the same fade as a picture, which takes its
    // place over it.
    const double markTo = !picture_ && failed_ ? 1 : 0;
    // Starting from the current value lets a call in mid-fade go on without a jump: from 0.4
    // towards 0, half way gives 0.2.
    const double markFrom = mark_;
    const bool fadesIn = animated && picture_;
    opacity_ = fadesIn ? 0 : 1;
    // A fade still running from an earlier call would go on writing `opacity_` and `mark_` over
    // the new values.
    stopAnimations(*this);
    if (animated && (fadesIn || markFrom != markTo)) {
        // The guarded pointer turns null when the widget is destroyed, so a late frame does
        // nothing.
        QPointer<PictureFrame> self(this);
        animate(this, motion(Animation::quick(), reducesMotion()), 0, 0, 1,
                [self, fadesIn, markFrom, markTo](double level) {
                    if (!self) return;
                    self->opacity_ = fadesIn ? level : 1;
                    self->mark_ = markFrom + (markTo - markFrom) * level;
                    self->update();
                });
    } else {
        mark_ = markTo;
    }
    update();
}

int PictureFrame::heightForWidth(int width) const
{
    // At aspect 1.5 a width of 160 gives 107, rounded from 106.67. An aspect of zero or less falls
    // back to a square and avoids the division.
    return aspect_ > 0 ? static_cast<int>(std::lround(width / aspect_)) : width;
}

QSize PictureFrame::sizeHint() const
{
    return {160, heightForWidth(160)};
}

void PictureFrame::paintEvent(QPaintEvent*)
{
    // A face over it draws it, lifted as it is.
    if (LiftFace::of(*this)) return;
    QPainter painter(this);
    paintPicture(painter);
}

void PictureFrame::paintPicture(QPainter& painter) const
{
    namespace P = Tokens::Palette;
    const QSizeF pictureSize = picture_ ? QSizeF(picture_->size()) : QSizeF();
    const auto geometry = pictureFrameGeometry(QSizeF(size()), aspect_, pictureSize);
    if (geometry.frame.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(geometry.frame, radius_, radius_);
    // This inner save confines the clip to the fill, the mark and the picture; the edge is drawn
    // after its restore, unclipped.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(geometry.frame, resolve(P::sunken, *this));
    if (mark_ > 0) {
        const QPointF centre = geometry.frame.center();
        painter.setOpacity(mark_);
        drawSymbol(painter, "photo", QRectF(centre.x() - 9, centre.y() - 9, 18, 18), resolve(P::text3, *this));
        painter.setOpacity(1);
    }
    if (picture_) {
        painter.setOpacity(opacity_);
        painter.drawImage(geometry.picture, *picture_);
        painter.setOpacity(1);
    }
    painter.restore();
    QPainterPath edge;
    // Half a pixel inwards, the 1 wide pen covers exactly the outermost pixel of the frame instead
    // of straddling its border. The radius shrinks by the same half to stay parallel to the
    // corner, and stops at zero for radii below 0.5.
    edge.addRoundedRect(geometry.frame.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius_ - 0.5),
                        std::max(0.0, radius_ - 0.5));
    painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    painter.restore();
}

} // namespace kestrove::app
