#pragma once

// The frames of a motion a view draws itself (a flap falling, a block rising): stepped by Qt's
// animation driver with every other motion on screen, so each frame shows where that motion has
// got to on the driver's clock (a test's virtual animation clock included), and runs nothing once
// the motion is over.

#include <QAbstractAnimation>

#include <functional>

class QWidget;

namespace kestrove::app {

class MotionFrames final : public QAbstractAnimation {
    Q_OBJECT

public:
    // Runs `frame` at each frame while it plays; it belongs to `owner` and goes with it.
    MotionFrames(QObject& owner, std::function<void()> frame);
    // Frames that only repaint `view`.
    static MotionFrames* repainting(QWidget& view);

    // Plays from its start for `seconds` (at least a millisecond), over any play still running;
    // `done` runs when it reaches its end, not when it is halted or played again.
    void play(double seconds, std::function<void()> done = {});
    // Stops where it stands, without `done`.
    void halt();
    bool playing() const { return state() == Running; }
    // Seconds played since the last play, the whole length once it has ended.
    double elapsed() const { return currentTime() / 1000.0; }

    int duration() const override { return milliseconds_; }

protected:
    void updateCurrentTime(int) override;

private:
    std::function<void()> frame_;
    std::function<void()> done_;
    int milliseconds_ = 1;
};

} // namespace kestrove::app
