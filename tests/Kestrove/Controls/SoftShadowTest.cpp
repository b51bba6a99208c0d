#include "Kestrove/Controls/SoftShadow.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

// Where the shadow's ink sits down the picture, to a fraction of a pixel.
double inkMiddle(const SoftShadow& shadow, double ratio)
{
    QImage image((QSizeF(120, 120) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawSoftShadow(painter, QRectF(30, 30, 60, 40), 10, shadow);
    }
    double ink = 0;
    double weighted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double alpha = qAlpha(image.pixel(x, y));
            ink += alpha;
            weighted += alpha * y;
        }
    return weighted / ink / ratio;
}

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

} // namespace
} // namespace kestrove::app
