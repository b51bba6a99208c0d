#pragma once

// The soft shadow a rounded shape casts: black, blurred about a Gaussian of half its radius, moved
// by its offset. Drawn from a picture made once per shape and blur, at fractional places, so a
// shadow that moves or fades with a hover glides as its shape does.

#include <QMarginsF>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace kestrove::app {

struct SoftShadow {
    double opacity = 0;
    double radius = 0;
    QPointF offset;

    // `from` at 0, `to` at 1, every part alike.
    static SoftShadow mixed(const SoftShadow& from, const SoftShadow& to, double level);

    friend bool operator==(const SoftShadow&, const SoftShadow&) = default;
};

// How far the shadow reaches beyond its shape on each side, its offset included; nothing it draws
// lies farther out.
QMarginsF softShadowReach(const SoftShadow& shadow);
// Draws the shadow of the rounded rectangle `shape` (corner radius `corner`) under it.
void drawSoftShadow(QPainter& painter, const QRectF& shape, double corner, const SoftShadow& shadow);

// A box blur of one channel of `cells` (`width` by `height`), along rows or columns, `radius`
// cells each way; three passes each way approach a Gaussian of sigma `radius`.
void boxBlur(std::vector<float>& cells, int width, int height, int radius, bool alongRows);

} // namespace kestrove::app
