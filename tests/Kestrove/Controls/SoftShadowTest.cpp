#include "Kestrove/Controls/SoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

// Where the ink of the shadow of `shape` sits, in points, to a fraction of a pixel, on a canvas of
// `canvas` points.
QPointF inkCentre(const SoftShadow& shadow, double ratio, const QRectF& shape = QRectF(30, 30, 60, 40),
                  QSizeF canvas = QSizeF(120, 120))
{
    QImage image((canvas * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawSoftShadow(painter, shape, 10, shadow);
    }
    double ink = 0;
    QPointF weighted;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double alpha = qAlpha(image.pixel(x, y));
            ink += alpha;
            // A pixel's ink stands at its middle.
            weighted += alpha * QPointF(x + 0.5, y + 0.5);
        }
    return weighted / ink / ratio;
}

double inkMiddle(const SoftShadow& shadow, double ratio) { return inkCentre(shadow, ratio).y(); }

// A shadow moved by a fraction of a point is drawn moved by that fraction, not by a whole pixel
// or none: a small blur drawn from a picture of its own size as well as a wide one drawn scaled up,
// on a plain screen and on a sharp one.
TEST(SoftShadow, AFractionalOffsetMovesTheShadowByThatFraction)
{
    for (const double radius : {8.0, 30.0})
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " at " << ratio << "x");
            const double rest = inkMiddle({0.16, radius, QPointF(0, 0)}, ratio);
            for (const double offset : {0.25, 0.5, 0.75, 1.0, 2.4}) {
                SCOPED_TRACE(offset);
                EXPECT_NEAR(inkMiddle({0.16, radius, QPointF(0, offset)}, ratio) - rest, offset, 0.12);
            }
        }
}

// A shadow is centred under its shape, moved by its offset, at whatever size and place the shape
// has between pixels: a wide blur drawn scaled up from a smaller picture as well as a small one, on
// a plain screen, a sharp one and one between.
TEST(SoftShadow, AShadowIsCentredUnderItsShapeAtEveryRatio)
{
    const QRectF shapes[] = {{80, 80, 60, 40}, {80.25, 79.5, 101.5, 61.75}, {80.4, 80.1, 97.3, 23.35}};
    for (const double radius : {8.0, 20.0, 30.0})
        for (const double ratio : {1.0, 1.5, 2.0})
            for (const QRectF& shape : shapes) {
                SCOPED_TRACE(testing::Message() << "radius " << radius << " at " << ratio << "x, shape " << shape.width()
                                                << "x" << shape.height() << " at " << shape.x() << "," << shape.y());
                const QPointF offset(0, 3);
                const QPointF centre = inkCentre({0.5, radius, offset}, ratio, shape, QSizeF(300, 260));
                EXPECT_NEAR(centre.x(), shape.center().x() + offset.x(), 0.02);
                EXPECT_NEAR(centre.y(), shape.center().y() + offset.y(), 0.02);
            }
}


// A long shape's shadow is a short one's drawn out: the same ends, each where its end of the shape
// is, and between them every column alike, at every blur, screen and place between pixels. The
// shapes differ by 240 points, whole cells of the blurred picture at every blur and ratio.
TEST(SoftShadow, ALongShapesShadowIsAShortOnesDrawnOut)
{
    const auto drawn = [](const SoftShadow& shadow, double ratio, const QRectF& shape) {
        QImage image((QSizeF(560, 200) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawSoftShadow(painter, shape, 10, shadow);
        return image;
    };
    for (const double radius : {8.0, 30.0})
        for (const double ratio : {1.0, 1.5, 2.0})
            for (const QPointF at : {QPointF(60, 50), QPointF(60.3, 49.75)}) {
                SCOPED_TRACE(testing::Message() << "radius " << radius << " at " << ratio << "x, " << at.x() << ","
                                                << at.y());
                const SoftShadow shadow{1, radius, QPointF(0, 3)};
                const QImage shortShadow = drawn(shadow, ratio, QRectF(at, QSizeF(150, 100)));
                const QImage longShadow = drawn(shadow, ratio, QRectF(at, QSizeF(390, 100)));
                const int middle = static_cast<int>((at.x() + 75) * ratio);
                const int longer = static_cast<int>(240 * ratio);
                int differing = 0;
                for (int y = 0; y < longShadow.height(); ++y)
                    for (int x = 0; x < longShadow.width(); ++x) {
                        const int from = x < middle ? x : x < middle + longer ? middle : x - longer;
                        if (qAlpha(longShadow.pixel(x, y)) != qAlpha(shortShadow.pixel(from, y))) ++differing;
                    }
                EXPECT_EQ(differing, 0);
            }
}

// A shadow that moves between pixels is the same blur placed again: drawn where it stood after
// being drawn elsewhere, it is the very picture it was when first made there, at a small blur and a
// wide one, on a plain screen and a sharp one.
TEST(SoftShadow, AShadowDrawnAgainWhereItStoodIsThePictureFirstMadeThere)
{
    const auto drawn = [](const SoftShadow& shadow, double ratio, const QRectF& shape) {
        QImage image((QSizeF(260, 200) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawSoftShadow(painter, shape, 9, shadow);
        return image;
    };
    for (const double radius : {8.0, 30.0})
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " at " << ratio << "x");
            const SoftShadow shadow{0.8, radius, QPointF(0, 3)};
            // A size no other test draws, so that the first picture is made from nothing.
            const QRectF there(QPointF(61.3, 47.6), QSizeF(117, 83));
            const QImage first = drawn(shadow, ratio, there);
            drawn(shadow, ratio, there.translated(0.45, -0.7));
            QPixmapCache::clear();
            EXPECT_TRUE(drawn(shadow, ratio, there) == first);
        }
}

} // namespace
} // namespace kestrove::app
