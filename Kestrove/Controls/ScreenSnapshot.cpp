/*
 * Takes a widget's pixels once, as a pixmap, and paints them from a plain widget that stands in
 * for it. The constructor picks one of the capture routes; after that no setter touches the
 * pixels, each only changes how `paintEvent` lays them down and asks for a repaint.
 * `fadeOutSnapshot` ties this together: it builds the snapshot, drives `setOpacity` from an
 * animation, then hides and deletes it.
 */
#include "Kestrove/Controls/ScreenSnapshot.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Motion.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace kestrove::app {

QPixmap shownArea(const QWidget& window, const QRect& area)
{
    if (area.isEmpty() || !window.windowHandle() || !window.windowHandle()->isExposed()) return {};
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    // The cast below holds only for a raster store, whose paint device is a QImage.
    if (!device || device->devType() != QInternal::Image) return {};
    const auto& image = *static_cast<const QImage*>(device);
    const double ratio = image.devicePixelRatio();
    // Rounded outwards to whole device pixels: at ratio 1.5, a 5 wide area at x = 3 spans 4.5 to
    // 12 and is copied as pixels 4 to 12.
    const QRect pixels = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
    // `copy` would pad what lies beyond the image with blank pixels, so an area only partly inside
    // gives no picture at all.
    if (!image.rect().contains(pixels)) return {};
    QPixmap picture = QPixmap::fromImage(image.copy(pixels));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QPixmap partPicture(QWidget& view)
{
    const double ratio = view.devicePixelRatioF();
    const QSize pixels = (QSizeF(view.size()) * ratio).toSize();
    if (pixels.isEmpty()) return {};
    QPixmap picture(pixels);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined until filled. Leaving `DrawWindowBackground` out of the
    // render flags then keeps bare places transparent.
    picture.fill(Qt::transparent);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    return picture;
}

QPixmap shownPicture(QWidget& view)
{
    QWidget* window = view.window();
    if (!view.isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed()) return view.grab();
    // The window's store holds the frame the screen shows: what is due and not yet painted has not
    // been seen, and painting it for a view about to go would be wasted.
    QPixmap picture = shownArea(*window, QRect(view.mapTo(window, QPoint(0, 0)), view.size()));
    return picture.isNull() ? view.grab() : picture;
}

namespace {

// The part of `screen` its children cover; the whole screen where that part would not start on a
// device pixel, since the picture drawn there would then be resampled.
QRect childrenArea(const QWidget& screen)
{
    const double ratio = screen.devicePixelRatioF();
    const QRect area = screen.childrenRect() & screen.rect();
    const QPointF corner = QPointF(area.topLeft()) * ratio;
    // At ratio 1.5, a corner at x = 4 falls on pixel 6 and keeps the smaller area; one at x = 3
    // falls on 4.5 and takes the whole screen.
    return corner == corner.toPoint() ? area : screen.rect();
}

} // namespace

ScreenSnapshot::ScreenSnapshot(QWidget& screen, QWidget* parent, Picture picture) : QWidget(parent)
{
    switch (picture) {
    case Picture::shown: pixmap_ = shownPicture(screen); break;
    case Picture::children: {
        const QRect area = childrenArea(screen);
        at_ = area.topLeft();
        // With no visible children the pixmap stays null, and `paintEvent` draws nothing.
        if (!area.isEmpty()) pixmap_ = screen.grab(area);
        break;
    }
    case Picture::drawn: pixmap_ = screen.grab(); break;
    case Picture::part: pixmap_ = partPicture(screen); break;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Relative to the screen's own parent, so the two coincide only where `parent` has the same
    // origin.
    setGeometry(screen.geometry());
    // A picture of a screen that is leaving: the screen it stands for is no longer there to read.
    AccessibleActions::on(*this).hidden();
}

QRect ScreenSnapshot::pictureArea() const
{
    return QRect(at_, pixmap_.deviceIndependentSize().toSize());
}

void ScreenSnapshot::setPictureAt(QPoint at)
{
    if (at == at_) return;
    at_ = at;
    update();
}

void ScreenSnapshot::setOpacity(double opacity)
{
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void ScreenSnapshot::setDimming(double dimming)
{
    if (dimming == dimming_) return;
    dimming_ = dimming;
    update();
}

void ScreenSnapshot::setScale(double scale)
{
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void ScreenSnapshot::paintEvent(QPaintEvent*)
{
    if (opacity_ * dimming_ <= 0 || pixmap_.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(opacity_ * dimming_);
    if (scale_ != 1) {
        // Scaling about the centre: at 0.9 in a width of 100, the left edge moves from 0 to 5.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale_, scale_);
        painter.translate(-centre);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawPixmap(at_, pixmap_);
}

// The returned snapshot deletes itself when the fade ends, so a caller that keeps the pointer has
// to guard it.
ScreenSnapshot* fadeOutSnapshot(QWidget& leaving, QWidget& parent, const Animation& animation,
                                ScreenSnapshot::Picture picture)
{
    auto* snapshot = new ScreenSnapshot(leaving, &parent, picture);
    snapshot->show();
    snapshot->raise();
    // Guarded because the snapshot can go before its fade ends, for instance with `parent`.
    const QPointer<ScreenSnapshot> fading(snapshot);
    animate(
        snapshot, animation, 0, 1, 0,
        [fading](double opacity) {
            if (fading) fading->setOpacity(opacity);
        },
        [fading] {
            if (!fading) return;
            fading->hide();
            fading->deleteLater();
        });
    return snapshot;
}

} // namespace kestrove::app
