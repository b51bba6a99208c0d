#include "Kestrove/Controls/SoftShadow.h"

#include "Kestrove/Controls/DrawnLift.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kestrove::app {
namespace {

// Three sigmas: what a Gaussian leaves beyond is under half a percent of its strength.
double blurReach(double radius) { return std::ceil(1.5 * std::max(0.0, radius)); }

// The blurred shape, black at full strength, `reach` device pixels beyond the shape on every side.
// A wide blur is made at a fraction of the size (it has no detail to lose) and drawn scaled up.
QPixmap shadowPicture(QSize shape, double corner, double radius, int reach, double ratio)
{
    const QString key = QStringLiteral("softshadow:%1x%2:%3:%4:%5:%6")
                            .arg(shape.width())
                            .arg(shape.height())
                            .arg(corner)
                            .arg(radius)
                            .arg(reach)
                            .arg(ratio);
    QPixmap found;
    if (QPixmapCache::find(key, &found)) return found;
    const double box = radius * ratio / 2;
    const int shrink = std::clamp(static_cast<int>(box / 4), 1, 4);
    const int width = std::max(1, (shape.width() + 2 * reach) / shrink);
    const int height = std::max(1, (shape.height() + 2 * reach) / shrink);
    QImage drawn(width, height, QImage::Format_Alpha8);
    drawn.fill(0);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const double rounding = corner * ratio / shrink;
        painter.drawRoundedRect(QRectF(double(reach) / shrink, double(reach) / shrink, double(shape.width()) / shrink,
                                       double(shape.height()) / shrink),
                                rounding, rounding);
    }
    std::vector<float> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                drawn.constScanLine(y)[x] / 255.0f;
    const int boxRadius = static_cast<int>(std::lround(box / shrink));
    if (boxRadius > 0)
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(cells, width, height, boxRadius, true);
            boxBlur(cells, width, height, boxRadius, false);
        }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float alpha = cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            line[x] = qRgba(0, 0, 0, std::clamp(static_cast<int>(std::lround(alpha * 255)), 0, 255));
        }
    }
    QPixmap picture = QPixmap::fromImage(shadow);
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

SoftShadow SoftShadow::mixed(const SoftShadow& from, const SoftShadow& to, double level)
{
    const auto mix = [level](double a, double b) { return a + (b - a) * level; };
    return {mix(from.opacity, to.opacity), mix(from.radius, to.radius),
            QPointF(mix(from.offset.x(), to.offset.x()), mix(from.offset.y(), to.offset.y()))};
}

QMarginsF softShadowReach(const SoftShadow& shadow)
{
    if (shadow.opacity <= 0) return {};
    const double reach = blurReach(shadow.radius);
    const QPointF at = shadow.offset;
    return {std::max(0.0, reach - at.x()), std::max(0.0, reach - at.y()), std::max(0.0, reach + at.x()),
            std::max(0.0, reach + at.y())};
}

void drawSoftShadow(QPainter& painter, const QRectF& shape, double corner, const SoftShadow& shadow)
{
    if (shadow.opacity <= 0 || shape.isEmpty()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double reach = blurReach(shadow.radius);
    const int deviceReach = static_cast<int>(std::ceil(reach * ratio));
    const QSize deviceShape(std::max(1, static_cast<int>(std::lround(shape.width() * ratio))),
                            std::max(1, static_cast<int>(std::lround(shape.height() * ratio))));
    const QPixmap picture = shadowPicture(deviceShape, corner, shadow.radius, deviceReach, ratio);
    const double margin = deviceReach / ratio;
    const QRectF target = shape.translated(shadow.offset).adjusted(-margin, -margin, margin, margin);
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(1.0, shadow.opacity));
    // A fractional place is drawn between pixels, not rounded to one, a picture drawn at its own
    // size too.
    drawBetweenPixels(painter, target, picture);
    painter.restore();
}

void boxBlur(std::vector<float>& cells, int width, int height, int radius, bool alongRows)
{
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    std::vector<float> line(static_cast<std::size_t>(length));
    const auto at = [&](int lineIndex, int position) -> float& {
        const int x = alongRows ? position : lineIndex;
        const int y = alongRows ? lineIndex : position;
        return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    const float span = static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        for (int p = 0; p < length; ++p) line[static_cast<std::size_t>(p)] = at(l, p);
        float sum = 0;
        for (int p = -radius; p <= radius; ++p)
            if (p >= 0 && p < length) sum += line[static_cast<std::size_t>(p)];
        for (int p = 0; p < length; ++p) {
            at(l, p) = sum / span;
            const int leaving = p - radius;
            const int entering = p + radius + 1;
            if (leaving >= 0) sum -= line[static_cast<std::size_t>(leaving)];
            if (entering < length) sum += line[static_cast<std::size_t>(entering)];
        }
    }
}

} // namespace kestrove::app
