#include "Kestrove/Controls/SoftShadow.h"

#include "Kestrove/Controls/DrawnLift.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kestrove::app {
namespace {

// std::lround clamped to 0..255, without its library call for every pixel of a picture: a float
// plus a half is exact in a double, and a cut toward zero of what is not negative is its floor.
int roundedLevel(float level)
{
    if (!(level > 0)) return 0;
    return std::min(255, static_cast<int>(static_cast<double>(level) + 0.5));
}

// Three sigmas: what a Gaussian leaves beyond is under half a percent of its strength.
double blurReach(double radius) { return std::ceil(1.5 * std::max(0.0, radius)); }

// How many device pixels a cell of a shadow's picture stands for.
int shadowShrink(double radius, double ratio) { return std::clamp(static_cast<int>(radius * ratio / 2 / 4), 1, 4); }

// The device pixels across a shadow's picture (its phase's pixel aside): whole cells over the shape
// of `shape` pixels and `reach` beyond it each way.
int shadowExtent(int shape, int reach, int shrink) { return (shape + 2 * reach + shrink - 1) / shrink * shrink; }

// The blurred shape, black at full strength, at least `reach` device pixels beyond the shape on
// every side, before it is placed between pixels: `width` by `height` cells, each standing for
// `shrink` device pixels. A wide blur is made at a fraction of the size (it has no detail to lose).
struct SoftShadowCells {
    int width = 0;
    int height = 0;
    int shrink = 1;
    std::vector<float> cells;
};

SoftShadowCells blurredCells(QSize shape, double corner, double radius, int reach, double ratio)
{
    const int shrink = shadowShrink(radius, ratio);
    const double box = radius * ratio / 2;
    // The shape stands in the middle of whole cells, which the scaling up leaves where they are.
    const int width = shadowExtent(shape.width(), reach, shrink) / shrink;
    const int height = shadowExtent(shape.height(), reach, shrink) / shrink;
    const QPointF lead((width * shrink - shape.width()) / 2.0, (height * shrink - shape.height()) / 2.0);
    // Drawn at whole device pixels, where its edges are drawn exactly, and each cell the mean of
    // the pixels it stands for: drawn straight at a fraction of the size, its edges would fall
    // between the cells and be drawn a little off their places.
    QImage drawn(width * shrink, height * shrink, QImage::Format_Alpha8);
    drawn.fill(0);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(lead, QSizeF(shape)), corner * ratio, corner * ratio);
    }
    SoftShadowCells blurred{width, height, shrink, {}};
    std::vector<float>& cells = blurred.cells;
    cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const float perCell = 255.0f * static_cast<float>(shrink * shrink);
    // Each row of pixels read once, its cells' sums gathered across it.
    std::vector<int> sums(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = y * shrink; row < (y + 1) * shrink; ++row) {
            const uchar* line = drawn.constScanLine(row);
            for (int x = 0; x < width; ++x)
                for (int column = x * shrink; column < (x + 1) * shrink; ++column)
                    sums[static_cast<std::size_t>(x)] += line[column];
        }
        float* out = cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) out[x] = static_cast<float>(sums[static_cast<std::size_t>(x)]) / perCell;
    }
    const int boxRadius = static_cast<int>(std::lround(box / shrink));
    if (boxRadius > 0)
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(cells, width, height, boxRadius, true);
            boxBlur(cells, width, height, boxRadius, false);
        }
    return blurred;
}

// The blur of a shape is the same wherever it stands between pixels: a shadow that moves by a
// fraction of a pixel each frame (a card rising with its hover) places the same cells again. The
// last few made are kept.
const SoftShadowCells& keptBlurredCells(QSize shape, double corner, double radius, int reach, double ratio)
{
    struct Kept {
        QSize shape;
        double corner;
        double radius;
        int reach;
        double ratio;
        SoftShadowCells blurred;
    };
    constexpr std::size_t most = 8;
    thread_local std::vector<Kept> kept;
    for (auto at = kept.begin(); at != kept.end(); ++at)
        if (at->shape == shape && at->corner == corner && at->radius == radius && at->reach == reach &&
            at->ratio == ratio) {
            std::rotate(at, at + 1, kept.end());
            return kept.back().blurred;
        }
    if (kept.size() == most) kept.erase(kept.begin());
    kept.push_back({shape, corner, radius, reach, ratio, blurredCells(shape, corner, radius, reach, ratio)});
    return kept.back().blurred;
}

// The blurred cells, a device pixel to a pixel, moved right and down by `phase` (under a pixel
// each way, with a pixel more for it): drawn at a whole device pixel, it stands between pixels
// exactly as it was made, where Qt's sampling of a picture drawn between pixels or scaled moves it
// by a few hundredths of a pixel. A wide blur's cells are scaled up here.
QImage placedShadow(const SoftShadowCells& blurred, QPointF phase)
{
    const int width = blurred.width;
    const int height = blurred.height;
    const int shrink = blurred.shrink;
    const std::vector<float>& cells = blurred.cells;
    const int shownWidth = width * shrink + 1;
    const int shownHeight = height * shrink + 1;
    // Where a device pixel's middle falls among the cells, between which it is mixed.
    struct Between {
        std::size_t before;
        std::size_t after;
        float part;
    };
    const auto between = [shrink](int pixel, double moved, int cellCount) {
        const double at = std::clamp((pixel + 0.5 - moved) / shrink - 0.5, 0.0, double(cellCount - 1));
        const auto before = static_cast<std::size_t>(at);
        return Between{before, std::min(before + 1, static_cast<std::size_t>(cellCount - 1)), static_cast<float>(at - double(before))};
    };
    std::vector<Between> across;
    for (int x = 0; x < shownWidth; ++x) across.push_back(between(x, phase.x(), width));
    QImage shadow(shownWidth, shownHeight, QImage::Format_ARGB32_Premultiplied);
    const auto cell = [&cells, width](std::size_t row, std::size_t column) {
        return cells[row * static_cast<std::size_t>(width) + column];
    };
    for (int y = 0; y < shownHeight; ++y) {
        const Between down = between(y, phase.y(), height);
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < shownWidth; ++x) {
            const Between& side = across[static_cast<std::size_t>(x)];
            const float top = cell(down.before, side.before) + (cell(down.before, side.after) - cell(down.before, side.before)) * side.part;
            const float bottom = cell(down.after, side.before) + (cell(down.after, side.after) - cell(down.after, side.before)) * side.part;
            const float alpha = top + (bottom - top) * down.part;
            line[x] = qRgba(0, 0, 0, roundedLevel(alpha * 255));
        }
    }
    return shadow;
}

int boxRadiusOf(double radius, double ratio)
{
    return static_cast<int>(std::lround(radius * ratio / 2 / shadowShrink(radius, ratio)));
}

// Along one axis, the shadow of a shape's straight middle is the same at every place, far enough
// from its corners that neither they nor the picture's ends reach it through the blur.
struct Middle {
    // The first device pixel of the picture that is only middle.
    int from = 0;
    // How many device pixels of middle the picture can be made without, whole cells of it.
    int spared = 0;
};

Middle middleOf(int shape, int reach, double corner, double radius, double ratio)
{
    const int shrink = shadowShrink(radius, ratio);
    const int pad = (3 * boxRadiusOf(radius, ratio) + 2) * shrink + 2;
    const int margin = static_cast<int>(std::ceil(corner * ratio)) + 1 + pad;
    const int cells = (shape - 2 * margin - 2 * shrink) / shrink;
    if (cells <= 0) return {};
    const double lead = (shadowExtent(shape, reach, shrink) - shape) / 2.0;
    return {static_cast<int>(std::ceil(lead)) + margin, cells * shrink};
}

// The picture `narrow` is made for a shape shorter by `across.spared` and `down.spared` device
// pixels; its middles are drawn out to the whole shape's.
QImage drawnOut(const QImage& narrow, Middle across, Middle down)
{
    const int width = narrow.width() + across.spared;
    QImage shadow(width, narrow.height() + down.spared, QImage::Format_ARGB32_Premultiplied);
    const auto from = [](Middle middle, int at) {
        if (at < middle.from) return at;
        return at < middle.from + middle.spared ? middle.from : at - middle.spared;
    };
    for (int y = 0; y < shadow.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(narrow.constScanLine(from(down, y)));
        auto* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        std::copy(in, in + across.from, out);
        std::fill(out + across.from, out + across.from + across.spared, in[across.from]);
        std::copy(in + across.from, in + narrow.width(), out + across.from + across.spared);
    }
    return shadow;
}

QPixmap shadowPicture(QSize shape, double corner, double radius, int reach, double ratio, QPointF phase)
{
    const QString key = QStringLiteral("softshadow:%1x%2:%3:%4:%5:%6:%7:%8")
                            .arg(shape.width())
                            .arg(shape.height())
                            .arg(corner)
                            .arg(radius)
                            .arg(reach)
                            .arg(ratio)
                            .arg(phase.x())
                            .arg(phase.y());
    QPixmap found;
    if (QPixmapCache::find(key, &found)) return found;
    // A card's picture is mostly the middles of its edges: made for a shape as short as keeps its
    // corners apart, then drawn out, it is the same picture for a fraction of the blur's work.
    const Middle across = middleOf(shape.width(), reach, corner, radius, ratio);
    const Middle down = middleOf(shape.height(), reach, corner, radius, ratio);
    const QSize narrow(shape.width() - across.spared, shape.height() - down.spared);
    QImage shadow = placedShadow(keptBlurredCells(narrow, corner, radius, reach, ratio), phase);
    if (across.spared > 0 || down.spared > 0) shadow = drawnOut(shadow, across, down);
    QPixmap picture = QPixmap::fromImage(std::move(shadow));
    picture.setDevicePixelRatio(ratio);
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
    // The picture's shape, of whole device pixels, is centred on the shape.
    const int shrink = shadowShrink(shadow.radius, ratio);
    const QPointF topLeft = shape.center() + shadow.offset - QPointF(shadowExtent(deviceShape.width(), deviceReach, shrink),
                                                                     shadowExtent(deviceShape.height(), deviceReach, shrink)) /
                                                                 (2 * ratio);
    const QTransform toDevice = painter.deviceTransform();
    // Only moved and scaled by the screen's ratio, it is drawn at a whole device pixel, made between
    // pixels as it stands (to a 64th of a pixel).
    const bool onDevicePixels = toDevice.type() <= QTransform::TxScale && toDevice.m11() == ratio && toDevice.m22() == ratio;
    const QPointF device = toDevice.map(topLeft);
    const QPointF whole(std::floor(device.x()), std::floor(device.y()));
    const QPointF phase = onDevicePixels ? QPointF(std::round((device.x() - whole.x()) * 64) / 64,
                                                   std::round((device.y() - whole.y()) * 64) / 64)
                                         : QPointF();
    const QPixmap picture = shadowPicture(deviceShape, corner, shadow.radius, deviceReach, ratio, phase);
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(1.0, shadow.opacity));
    if (onDevicePixels) {
        painter.drawPixmap(toDevice.inverted().map(whole), picture);
    } else {
        // A fractional place is drawn between pixels, not rounded to one.
        drawBetweenPixels(painter, topLeft, picture);
    }
    painter.restore();
}

void boxBlur(std::vector<float>& cells, int width, int height, int radius, bool alongRows)
{
    // Every line sums its cells in the same order either way; the columns are walked side by side,
    // a row at a time, as a walk down each column strides across the whole picture.
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    if (length <= 0 || lines <= 0) return;
    const float span = static_cast<float>(2 * radius + 1);
    const auto cellsPerLine = static_cast<std::size_t>(lines);
    const std::vector<float> original = cells;
    // The cell at `position` of every line, a line after another: one row of a column pass.
    const auto rowOf = [&](const std::vector<float>& grid, int position) {
        return grid.data() + static_cast<std::size_t>(position) * cellsPerLine;
    };
    if (alongRows) {
        for (int l = 0; l < lines; ++l) {
            const float* in = original.data() + static_cast<std::size_t>(l) * static_cast<std::size_t>(width);
            float* out = cells.data() + static_cast<std::size_t>(l) * static_cast<std::size_t>(width);
            float sum = 0;
            for (int p = 0; p <= radius && p < length; ++p) sum += in[p];
            for (int p = 0; p < length; ++p) {
                out[p] = sum / span;
                const int leaving = p - radius;
                const int entering = p + radius + 1;
                if (leaving >= 0) sum -= in[leaving];
                if (entering < length) sum += in[entering];
            }
        }
        return;
    }
    std::vector<float> sums(cellsPerLine, 0.0f);
    for (int p = 0; p <= radius && p < length; ++p) {
        const float* in = rowOf(original, p);
        for (std::size_t l = 0; l < cellsPerLine; ++l) sums[l] += in[l];
    }
    for (int p = 0; p < length; ++p) {
        float* out = cells.data() + static_cast<std::size_t>(p) * cellsPerLine;
        for (std::size_t l = 0; l < cellsPerLine; ++l) out[l] = sums[l] / span;
        const int leaving = p - radius;
        const int entering = p + radius + 1;
        if (leaving >= 0) {
            const float* in = rowOf(original, leaving);
            for (std::size_t l = 0; l < cellsPerLine; ++l) sums[l] -= in[l];
        }
        if (entering < length) {
            const float* in = rowOf(original, entering);
            for (std::size_t l = 0; l < cellsPerLine; ++l) sums[l] += in[l];
        }
    }
}

} // namespace kestrove::app
