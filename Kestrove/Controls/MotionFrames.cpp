#include "Kestrove/Controls/MotionFrames.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

MotionFrames::MotionFrames(QObject& owner, std::function<void()> frame) : QAbstractAnimation(&owner), frame_(std::move(frame))
{
    connect(this, &QAbstractAnimation::finished, this, [this] {
        if (auto done = std::exchange(done_, {})) done();
    });
}

MotionFrames* MotionFrames::repainting(QWidget& view)
{
    return new MotionFrames(view, [view = QPointer<QWidget>(&view)] {
        if (view) view->update();
    });
}

void MotionFrames::play(double seconds, std::function<void()> done)
{
    done_ = {};
    stop();
    milliseconds_ = std::max(1, static_cast<int>(std::lround(seconds * 1000)));
    setCurrentTime(0);
    done_ = std::move(done);
    start();
}

void MotionFrames::halt()
{
    done_ = {};
    stop();
}

void MotionFrames::updateCurrentTime(int)
{
    if (frame_) frame_();
}

} // namespace kestrove::app
