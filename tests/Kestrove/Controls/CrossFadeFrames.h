#pragma once

// How much of its old and its new words or symbols a view shows, frame by frame, as it changes them.

#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <string>
#include <cstdlib>
#include <vector>

namespace kestrove::test {

// How strongly `frame` draws the ink only `before` has and the ink only `after` has (0 none, 1 as
// drawn there), over pictures of the same place: ink both share, and a fill under it (a press's wash),
// barely count.
struct InkSeen {
    double before = 0;
    double after = 0;
};
// What the window shows where `view` is drawn now: its place, moved by its glide and those of what
// holds it.
inline QImage seenWhereDrawn(QWidget& view)
{
    QPointF at = view.mapTo(view.window(), QPoint(0, 0));
    for (const QWidget* step = &view; step && !step->isWindow(); step = step->parentWidget()) at += app::motionLookOf(*step).offset;
    return view.window()->grab(QRect(at.toPoint(), view.size())).toImage();
}

inline InkSeen inkSeen(const QImage& before, const QImage& after, const QImage& frame)
{
    const QImage was = before.convertToFormat(QImage::Format_RGB32);
    const QImage now = after.convertToFormat(QImage::Format_RGB32);
    const QImage seen = frame.convertToFormat(QImage::Format_RGB32);
    double weights[2] = {0, 0};
    double shown[2] = {0, 0};
    const int width = std::min({was.width(), now.width(), seen.width()});
    const int height = std::min({was.height(), now.height(), seen.height()});
    // What lies under the words: the grey the old picture shows most.
    std::vector<int> greys(256, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ++greys[qGray(was.pixel(x, y))];
    const int under = int(std::max_element(greys.begin(), greys.end()) - greys.begin());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int old = qGray(was.pixel(x, y));
            const int fresh = qGray(now.pixel(x, y));
            const int drawn = qGray(seen.pixel(x, y));
            const int contrast = std::abs(old - fresh);
            if (contrast < 48) continue;
            // Where the old ink stands the new picture shows what lies under it, and the other way.
            const bool oldInk = std::abs(old - under) > std::abs(fresh - under);
            const int ink = oldInk ? old : fresh;
            const int ground = oldInk ? fresh : old;
            const double strength = std::clamp(double(drawn - ground) / (ink - ground), 0.0, 1.0);
            weights[oldInk ? 0 : 1] += contrast;
            shown[oldInk ? 0 : 1] += contrast * strength;
        }
    return {weights[0] > 0 ? shown[0] / weights[0] : 0, weights[1] > 0 ? shown[1] / weights[1] : 0};
}

// Whether frames seen so cross-fade: the old ink fades out as the new ink fades in, never back, and
// neither takes more than three quarters of its way in one frame (a strong ease-out's first frame
// takes about half), so that frames on the way show some of both.
inline bool crossFades(const std::vector<InkSeen>& frames)
{
    if (frames.size() < 3) return false;
    const InkSeen& first = frames.front();
    const InkSeen& last = frames.back();
    if (first.before < 0.8 || first.after > 0.2 || last.before > 0.2 || last.after < 0.8) return false;
    bool both = false;
    for (std::size_t at = 1; at < frames.size(); ++at) {
        const double going = frames[at - 1].before - frames[at].before;
        const double coming = frames[at].after - frames[at - 1].after;
        if (going < -0.05 || coming < -0.05) return false;
        if (going > 0.75 * (first.before - last.before) || coming > 0.75 * (last.after - first.after)) return false;
        both = both || (frames[at].before > 0.15 && frames[at].after > 0.15);
    }
    return both;
}

// The frames as "old/new" percentages, for a failure's message.
inline std::string describeInk(const std::vector<InkSeen>& frames)
{
    std::string path;
    for (const InkSeen& frame : frames)
        path += std::to_string(int(100 * frame.before)) + "/" + std::to_string(int(100 * frame.after)) + " ";
    return path;
}

} // namespace kestrove::test
