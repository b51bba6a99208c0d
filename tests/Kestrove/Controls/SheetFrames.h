#pragma once

// What a sheet that fits its height shows frame by frame on the virtual clock.

#include "Kestrove/Controls/Motion.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QPoint>
#include <QWidget>

#include <chrono>
#include <vector>

namespace kestrove::test {

// Where `view` is drawn in `sheet`, from its top: its place and every glide up to the sheet.
inline double drawnTopIn(const QWidget& view, const QWidget& sheet)
{
    double top = view.mapTo(&sheet, QPoint(0, 0)).y();
    for (const QWidget* at = &view; at && at != &sheet; at = at->parentWidget()) top += app::motionLookOf(*at).offset.y();
    return top;
}

// The sheet's height and where `below` is drawn, as they stand and after each of `frames` 16 ms frames.
struct SheetFrames {
    std::vector<double> heights;
    std::vector<double> tops;
};
inline SheetFrames watchSheetFrames(const QWidget& sheet, const QWidget& below, ManualExecutor& executor,
                                    AnimationClock& animations, int frames = 30)
{
    using namespace std::chrono_literals;
    SheetFrames seen;
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) playFrame(executor, animations, 16ms);
        seen.heights.push_back(sheet.height());
        seen.tops.push_back(drawnTopIn(below, sheet));
    }
    return seen;
}

} // namespace kestrove::test
