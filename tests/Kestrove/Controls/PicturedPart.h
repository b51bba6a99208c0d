#pragma once

// Whether a view that goes is still seen where it stood as it fades: drawn there whole itself, or
// in the picture its container leaves, which must draw it as it was, not an empty box.

#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include "Kestrove/Controls/Motion.h"

#include <QImage>
#include <QPointF>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace kestrove::test {

// Whether `drawn` holds `was` at `area`, all but a hundredth of its pixels alike.
inline bool picturesPart(const QImage& drawn, const QRect& area, const QImage& was)
{
    if (!drawn.rect().contains(area) || area.size() != was.size()) return false;
    const QImage shown = drawn.copy(area);
    long differing = 0;
    for (int y = 0; y < was.height(); ++y)
        for (int x = 0; x < was.width(); ++x) {
            const QRgb one = was.pixel(x, y);
            const QRgb other = shown.pixel(x, y);
            const int worst = std::max({std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                                        std::abs(qBlue(one) - qBlue(other)), std::abs(qAlpha(one) - qAlpha(other))});
            differing += worst > 24;
        }
    return differing <= static_cast<long>(was.width()) * was.height() / 100;
}

// A leaving picture of a view that went, as it is drawn: how opaque, and how far its look has taken
// it from where the view stood.
struct GoingPicture {
    double opacity = 0;
    QPointF shift;
};

inline void PrintTo(const GoingPicture& seen, std::ostream* out)
{
    *out << "(" << seen.opacity << " at " << seen.shift.x() << "," << seen.shift.y() << ")";
}

// The leaving picture under `window` that holds `part` (a view's picture as it stood before it
// went) where that view stood (`stood`, in the window), its look's shift aside, and cut by nothing
// there; `moved` false asks for one drawn there with its look too, and cut nowhere. None found is
// seen nowhere.
inline GoingPicture goingPicture(QWidget& window, const QImage& part, const QRect& stood, bool moved = true)
{
    const QImage was = part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    GoingPicture seen;
    for (auto* picture : window.findChildren<QLabel*>(QStringLiteral("leavingPicture"))) {
        if (!picture->isVisible()) continue;
        const QPointF shift = app::motionLookOf(*picture).offset;
        const QPoint at = picture->mapTo(&window, moved ? QPoint() : shift.toPoint());
        const QRect area = stood.translated(-at);
        if (!picture->mask().isEmpty() && (!moved || !(QRegion(area) - picture->mask()).isEmpty())) continue;
        const QImage drawn = picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (picturesPart(drawn, area, was) && drawnOpacity(*picture) > seen.opacity)
            seen = {drawnOpacity(*picture), shift};
    }
    return seen;
}

// How opaque a leaving picture under `window` draws `part` (a view's picture as it stood before it
// went) where that view stood (`stood`, in the window); 0 where no picture there shows it.
inline double opacityPicturing(QWidget& window, const QImage& part, const QRect& stood)
{
    return goingPicture(window, part, stood, false).opacity;
}

// How opaque `going` is seen where it stood (`stood`, in its window, drawn as `part`): itself while
// it is drawn there whole, else a leaving picture of it.
inline double opacitySeenGoing(QWidget& window, const QPointer<QWidget>& going, const QImage& part, const QRect& stood)
{
    if (going && going->isVisible()) {
        const DrawnPart drawn = drawnPart(*going);
        if (drawn.drawn == stood && drawn.visible == stood) return drawnOpacity(*going);
    }
    return opacityPicturing(window, part, stood);
}

// Whether `image` draws anything at all.
inline bool drawsSomething(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(pixels.pixel(x, y)) > 0) return true;
    return false;
}

} // namespace kestrove::test
