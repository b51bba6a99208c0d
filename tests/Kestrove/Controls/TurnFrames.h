#pragma once

// What the frames of a glyph that changes between two ends show: whether it was caught at an angle
// between them (it turned) or only where one end or the other draws (the two cross-faded).

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kestrove::test {

// Where the glyph's ink lies in `image`, drawn over a plain ground.
inline QImage inkOf(const QImage& image)
{
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
    const QRgb ground = drawn.pixel(0, 0);
    QImage ink(drawn.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb at = drawn.pixel(x, y);
            const int off = std::max({std::abs(qRed(at) - qRed(ground)), std::abs(qGreen(at) - qGreen(ground)),
                                      std::abs(qBlue(at) - qBlue(ground))});
            ink.setPixel(x, y, qRgb(off, off, off));
        }
    return ink;
}

struct TurnSeen {
    // Pixels inked where neither end draws: the glyph caught at an angle between them.
    int between = 0;
    // A frame drew both ends at once, one fading out as the other faded in.
    bool bothEnds = false;
};

// `from` and `to` are the ends at rest and `frames` what was drawn between, all as `inkOf` gives them.
inline TurnSeen turnSeen(const QImage& from, const QImage& to, const std::vector<QImage>& frames)
{
    TurnSeen seen;
    for (const QImage& frame : frames) {
        bool fromSeen = false;
        bool toSeen = false;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const int ink = qGray(frame.pixel(x, y));
                const int was = qGray(from.pixel(x, y));
                const int now = qGray(to.pixel(x, y));
                if (ink > std::max(was, now) + 24) ++seen.between;
                if (ink > 24 && was > 96 && now < 8) fromSeen = true;
                if (ink > 24 && now > 96 && was < 8) toSeen = true;
            }
        seen.bothEnds = seen.bothEnds || (fromSeen && toSeen);
    }
    return seen;
}

} // namespace kestrove::test
